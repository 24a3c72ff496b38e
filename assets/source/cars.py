# The ten car bodies: a lofted half body (sections along the length, each a rounded side,
# shoulder, greenhouse and roof), mirrored, subdivided once, wheel arches and the pickup's bed
# cut with booleans; then bumpers, grille, lamps, mirrors, plate recesses, the tow hitch and a
# cabin with seats behind real glass. Measurements come from the car templates' generator, so
# the bodies fit the colliders and wheel positions the cars drive with.
#   blender -b --python assets/source/cars.py -- [car numbers] [--preview DIR]
import ast, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
from mathutils import Vector
import common as C

GEN = os.path.join(C.ROOT, "assets", "templates", "cars", "generate.py")
# How far the plates stand out of the body's ends (they hang on the bumpers).
PLATE_OUT = 0.05


def tables():
    """SHAPES and CARS from the template generator, read without running it."""
    tree = ast.parse(open(GEN).read())
    out = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name) and node.targets[0].id in ("SHAPES", "CARS", "BASE_GEARS"):
            src = ast.get_source_segment(open(GEN).read(), node.value)
            out[node.targets[0].id] = eval(src, {"BASE_GEARS": out.get("BASE_GEARS")})
    return out["SHAPES"], out["CARS"]


SHAPES, CARS = tables()

# Per car: kind-specific touches. grille: 'bars' | 'mesh' | 'wide' | 'slim'; trim: bumpers in
# black plastic (True) or paint; pillar: B-pillar split of the side glass; interior colour.
STYLE = {
    0: dict(grille="slim", trim=False, bpillar=0.45, seat=(0.09, 0.09, 0.1), lamp="wide", hatch=True),
    1: dict(grille="mesh", trim=False, bpillar=0.5, seat=(0.12, 0.12, 0.14), lamp="round", hatch=True),
    2: dict(grille="bars", trim=False, bpillar=0.45, seat=(0.2, 0.16, 0.12), lamp="wide", rails=True),
    3: dict(grille="mesh", trim=False, bpillar=None, seat=(0.35, 0.05, 0.04), lamp="slim"),
    4: dict(grille="bars", trim=True, bpillar=0.45, seat=(0.1, 0.1, 0.1), lamp="wide", flares=True, rails=True),
    5: dict(grille="wide", trim=True, bpillar=None, seat=(0.14, 0.12, 0.1), lamp="wide", flares=True),
    6: dict(grille="bars", trim=False, bpillar=0.5, seat=(0.28, 0.22, 0.16), lamp="slim"),
    7: dict(grille="wide", trim=False, bpillar=None, seat=(0.06, 0.05, 0.05), lamp="round", stripes=True, scoop=True),
    8: dict(grille="bars", trim=True, bpillar=0.3, seat=(0.12, 0.12, 0.13), lamp="wide"),
    9: dict(grille="slim", trim=False, bpillar=None, seat=(0.85, 0.85, 0.85), lamp="round", hatch=True),
}


def srgb(hexs):
    """A '#RRGGBB' colour as linear values (Blender's and glTF's base colours are linear)."""
    v = [int(hexs[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    return tuple(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in v)


def mats(n):
    M = {}
    M["Paint"] = C.material("Paint", srgb(CARS[n][1]), metallic=0.3, roughness=0.32, clearcoat=1.0)
    M["Glass"] = C.material("Glass", (0.08, 0.1, 0.12), metallic=0.0, roughness=0.05, alpha=0.35)
    M["Trim"] = C.material("Trim", (0.035, 0.035, 0.04), roughness=0.6)
    M["Under"] = C.material("Underbody", (0.02, 0.02, 0.02), roughness=0.9)
    M["Chrome"] = C.material("Chrome", (0.95, 0.95, 0.95), metallic=1.0, roughness=0.12)
    M["Head"] = C.material("HeadLamp", (0.9, 0.92, 0.95), metallic=0.2, roughness=0.08, emission=(1.0, 0.97, 0.9), strength=0.6)
    M["Brake"] = C.material("BrakeLamp", (0.55, 0.02, 0.02), roughness=0.15, emission=(1.0, 0.05, 0.02), strength=0.5)
    M["Reverse"] = C.material("ReverseLamp", (0.85, 0.85, 0.85), roughness=0.1, emission=(1, 1, 0.95), strength=0.0)
    M["Indicator"] = C.material("Indicator", (0.9, 0.45, 0.05), roughness=0.15, emission=(1, 0.5, 0.05), strength=0.2)
    M["Mirror"] = C.material("Mirror", (0.9, 0.92, 0.95), metallic=1.0, roughness=0.02)
    M["PlateRecess"] = C.material("PlateRecess", (0.05, 0.05, 0.05), roughness=0.7)
    M["Cabin"] = C.material("Cabin", (0.07, 0.07, 0.075), roughness=0.85)
    return M


def smooth01(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


class Body:
    """The body's section functions for one car."""

    def __init__(self, n):
        (self.L, self.W, self.c, self.nose, self.tail, self.belt, self.sb, self.rb, self.rf, self.rbk,
         self.rh, self.inset, self.bed) = SHAPES[n]
        self.n = n
        self.h, self.hw = self.L / 2, self.W / 2
        self.bot = self.c + 0.04
        wheel = CARS[n][9]
        self.zf, self.zr, self.tx, self.r = wheel
        if STYLE[n].get("hatch"):
            # A hatchback's rear glass runs down to the tailgate, past the cab collider's end.
            self.rb = min(self.rb, -self.h + 0.26)
        self.paint = CARS[n][1]

    def surf_z(self, x, y, front=True):
        """Where the body's end surface is at (x, y): the outermost station whose section
        still holds that point."""
        s = self.h if front else -self.h
        step = -0.005 if front else 0.005
        for _ in range(200):
            pts, top, g = self.ring(s)
            hws = max(px for px, _ in pts[:9])
            if abs(x) <= hws - 0.01 and pts[0][1] + 0.01 < y < top - 0.005:
                return s
            s += step
        return s

    def top(self, s):
        h = self.h
        if s >= self.sb:
            t = (s - self.sb) / (h - self.sb)
            y = lerp(self.belt, self.nose, t ** 1.3)
        elif s >= self.rb:
            y = self.belt + 0.025 * (self.sb - s) / max(0.1, self.sb - self.rb)
        else:
            t = (self.rb - s) / (h + self.rb)
            y = lerp(self.belt + 0.025, self.tail, t ** 0.8)
        return y

    def roof(self, s):
        """Height of the greenhouse's top at station s (equal to top() outside the cabin)."""
        top = self.top(s)
        crown = 0.03
        if self.rf <= s <= self.sb:
            t = (self.sb - s) / max(0.05, self.sb - self.rf)
            g = lerp(self.top(self.sb), self.rh, math.sin(t * math.pi / 2) ** 1.15)
        elif self.rbk <= s <= self.rf:
            t = (s - self.rbk) / max(0.05, self.rf - self.rbk)
            g = self.rh + crown * math.sin(t * math.pi) * 0.5
        elif self.rb <= s <= self.rbk:
            t = (s - self.rb) / max(0.05, self.rbk - self.rb)
            g = lerp(self.top(self.rb), self.rh, math.sin(t * math.pi / 2) ** 0.9)
        else:
            g = top
        return max(g, top)

    def ring(self, s):
        """Half section at station s, from the bottom centre round to the roof centre."""
        hw, bot = self.hw, self.bot
        top, g = self.top(s), self.roof(s)
        # Rounded ends in plan and in elevation.
        rcf, rcr = 0.42, 0.36
        d = 0.0
        if s > self.h - rcf:
            d = (s - (self.h - rcf)) / rcf
            k = 0.16
        elif s < -self.h + rcr:
            d = ((-self.h + rcr) - s) / rcr
            k = 0.13
        d = min(1.0, d)
        pinch = 1 - math.sqrt(max(0.0, 1 - d * d))
        hws = hw - k * pinch if d > 0 else hw
        top_s = top - 0.09 * pinch
        bot_s = bot + 0.14 * pinch
        inset = self.inset
        gx0 = hws - inset
        tumble = 0.1 + 0.04 * (g - top)
        xr = gx0 - tumble
        hood = 0.02
        cab = g - top_s
        side = [
            (0.0, bot_s), (hws * 0.55, bot_s), (hws - 0.09, bot_s + 0.005), (hws - 0.025, bot_s + 0.04),
            (hws, bot_s + 0.12), (hws + 0.012, lerp(bot_s, top_s, 0.5)), (hws, top_s - 0.1),
            (hws - 0.03, top_s - 0.025), (hws - inset * 0.55, top_s - 0.002),
        ]
        gh = []
        if cab < 0.015:
            # Bonnet or boot lid: the greenhouse points lie flat on it with a slight crown.
            xs = [gx0, lerp(gx0, xr, 0.33), lerp(gx0, xr, 0.66), lerp(gx0, xr, 0.9), xr, xr - 0.06, xr * 0.5, 0.0]
            for x in xs:
                gh.append((x, top_s + hood * (1 - (x / hws) ** 2) + cab))
        else:
            for f in (0.0, 0.34, 0.67, 0.92):
                gh.append((lerp(gx0, xr + 0.02, f), top_s + f * cab))
            gh.append((xr, g - 0.004))
            gh.append((xr - 0.07, g + 0.008))
            gh.append((xr * 0.5, g + 0.02))
            gh.append((0.0, g + 0.024))
        return side + gh, top_s, g

    def stations(self):
        h = self.h
        out = []
        n = 40
        for i in range(n + 1):
            t = i / n
            # Denser at the ends where the body rounds off.
            u = 0.5 - 0.5 * math.cos(math.pi * t)
            s = lerp(-h, h, 0.5 * t + 0.5 * u)
            out.append(s)
        for extra in (self.sb, self.rb, self.rf, self.rbk):
            if -h < extra < h:
                out.append(extra)
        out = sorted(set(round(s, 4) for s in out))
        pruned = [out[0]]
        for s in out[1:]:
            if s - pruned[-1] > 0.035:
                pruned.append(s)
        pruned[-1] = h
        return pruned


def build_body(b, M, st):
    ss = b.stations()
    rings = [b.ring(s) for s in ss]
    K = len(rings[0][0])
    verts, faces, fm = [], [], []
    for s, (pts, _, _) in zip(ss, rings):
        # The two end sections close in towards their centre to round the bumpers.
        for (x, y) in pts:
            verts.append((x, y, s))
    cabin_len = b.sb - b.rb
    for i in range(len(ss) - 1):
        sm = 0.5 * (ss[i] + ss[i + 1])
        _, top, g = b.ring(sm)
        for k in range(K - 1):
            a = i * K + k
            faces.append((a, a + 1, a + K + 1, a + K))
            mat = 0
            if k <= 2:
                mat = 3
            elif 9 <= k <= 11:
                glass = (b.rb + 0.04 < sm < b.sb - 0.08) and (g - top) > 0.14
                bp = st["bpillar"]
                if glass and bp is not None and cabin_len > 1.5:
                    pz = lerp(b.rb, b.sb, bp)
                    if abs(sm - pz) < 0.055:
                        glass = False
                if glass and (b.rf - 0.02 < sm or sm < b.rbk + 0.02):
                    # Under the sloping screens the side glass follows the pillar down.
                    glass = (g - top) > 0.2 + 0.1 * (k - 9)
                if b.bed and sm < b.rb + 0.06:
                    glass = False
                mat = 1 if glass else 0
            elif 13 <= k <= K - 2:
                if (b.rf + 0.03 < sm < b.sb - 0.04) or (b.rb + 0.03 < sm < b.rbk - 0.03):
                    mat = 1 if k >= 14 else 0
            fm.append(mat)
    # End caps (half polygons; the mirror closes them).
    faces.append(tuple(range(K - 1, -1, -1)))
    fm.append(0)
    last = (len(ss) - 1) * K
    faces.append(tuple(last + k for k in range(K)))
    fm.append(0)
    o = C.mesh_object("Body", verts, faces, [M["Paint"], M["Glass"], M["Trim"], M["Under"]], face_mats=fm)
    mir = o.modifiers.new("Mirror", "MIRROR")
    mir.use_axis = (True, False, False)
    mir.use_clip = True
    mir.use_mirror_merge = True
    mir.merge_threshold = 0.002
    sub = o.modifiers.new("Subsurf", "SUBSURF")
    sub.levels = 1
    sub.render_levels = 1
    C.apply_all(o)
    return o


def arch_cutter(b, M):
    """Four short cylinders at the wheels, reaching from outside into the body: the difference
    leaves wheel wells with inner walls (which take the cutter's black)."""
    parts = []
    depth = 0.36
    for z in (b.zf, b.zr):
        for sx in (-1, 1):
            x = sx * (b.hw + 0.2 - depth / 2 - 0.02)
            c = C.cylinder_x("cut", b.r + 0.07, depth + 0.04, (x, b.r + 0.02, z), M["Under"], segs=28)
            parts.append(c)
    return C.join(parts, "ArchCutter")


def arch_flares(b, M, body):
    """Black wheel-arch mouldings for the off-road kinds: half-rings around each arch."""
    out = []
    for z in (b.zf, b.zr):
        for sx in (-1, 1):
            prof = []
            R = b.r + 0.07
            segs = 20
            verts, faces = [], []
            for i in range(segs + 1):
                a = math.pi * (0.02 + 0.96 * i / segs)
                ca, sa = math.cos(a), math.sin(a)
                for (dr, dx) in ((0.0, 0.0), (0.07, 0.0), (0.07, 0.04), (0.0, 0.05)):
                    rr = R + dr
                    verts.append((sx * (b.hw + dx - 0.015), b.r + 0.02 + rr * sa, z + rr * ca))
            for i in range(segs):
                for k in range(4):
                    a0 = i * 4 + k
                    a1 = i * 4 + (k + 1) % 4
                    f = (a0, a1, a1 + 4, a0 + 4)
                    faces.append(f if sx > 0 else f[::-1])
            o = C.mesh_object("Flare", verts, faces, [M["Trim"]])
            out.append(o)
    return out


def details(b, M, st, root, body):
    """Everything bolted to the shell; returns the parts to join into the body and the named
    nodes kept apart."""
    P = []
    h, hw, bot = b.h, b.hw, b.bot
    trimmat = M["Trim"] if st["trim"] else M["Paint"]
    # Bumpers: a rounded bar across each end, black plastic on the working kinds.
    fy = bot + 0.17
    P.append(C.box("BumperF", (b.W - 0.06, 0.2, 0.22), (0, fy, h - 0.07), trimmat, bevel=0.06, segs=2))
    P.append(C.box("BumperR", (b.W - 0.06, 0.2, 0.2), (0, fy, -h + 0.06), trimmat, bevel=0.06, segs=2))
    P.append(C.box("LipF", (b.W - 0.3, 0.05, 0.1), (0, bot + 0.04, h - 0.12), M["Trim"], bevel=0.015))
    P.append(C.box("Diffuser", (b.W - 0.4, 0.06, 0.14), (0, bot + 0.05, -h + 0.08), M["Trim"], bevel=0.015))
    # Sills along the sides.
    P.append(C.box("SillL", (0.06, 0.08, b.zf - b.zr - 2 * b.r - 0.2), (-hw + 0.01, bot + 0.06, (b.zf + b.zr) / 2), M["Trim"], bevel=0.02))
    P.append(C.box("SillR", (0.06, 0.08, b.zf - b.zr - 2 * b.r - 0.2), (hw - 0.01, bot + 0.06, (b.zf + b.zr) / 2), M["Trim"], bevel=0.02))
    # Grille between the headlamps, and an intake in the bumper.
    gy0, gy1 = max(fy + 0.12, b.nose - 0.3), b.nose - 0.09
    gw = {"slim": 0.7, "mesh": 0.8, "bars": 0.95, "wide": 1.25}[st["grille"]] * (b.W / 1.85)
    gz = h - 0.03
    P.append(C.box("GrilleBack", (gw, gy1 - gy0, 0.1), (0, (gy0 + gy1) / 2, gz - 0.02), M["Under"], bevel=0.02))
    P.append(C.box("GrilleFrame", (gw + 0.04, gy1 - gy0 + 0.04, 0.04), (0, (gy0 + gy1) / 2, gz + 0.02), M["Chrome"] if st["grille"] in ("bars", "wide") else M["Trim"], bevel=0.015))
    if st["grille"] in ("bars", "wide", "slim"):
        nb = 3 if st["grille"] == "slim" else 5
        for i in range(nb):
            y = lerp(gy0 + 0.03, gy1 - 0.03, (i + 0.5) / nb)
            P.append(C.box("Bar", (gw - 0.03, 0.018, 0.03), (0, y, gz + 0.035), M["Chrome"] if st["grille"] != "slim" else M["Trim"], bevel=0.006, segs=1))
    else:
        for i in range(7):
            x = lerp(-gw / 2 + 0.05, gw / 2 - 0.05, i / 6)
            P.append(C.box("Mesh", (0.015, gy1 - gy0 - 0.02, 0.03), (x, (gy0 + gy1) / 2, gz + 0.03), M["Trim"], rot=(0, 0, 35)))
    P.append(C.box("Intake", (b.W * 0.55, 0.07, 0.05), (0, fy - 0.02, h + 0.03), M["Under"], bevel=0.02))
    nodes = []
    # Headlamps at the front corners, tail, reversing lamps and indicators at the back.
    lw = {"wide": 0.36, "slim": 0.4, "round": 0.2}[st["lamp"]]
    lh = {"wide": 0.12, "slim": 0.075, "round": 0.17}[st["lamp"]]
    ly = b.nose - 0.11
    for nm, sx in (("L", -1), ("R", 1)):
        x = sx * (hw - 0.12 - lw / 2)
        lz = b.surf_z(x + sx * lw * 0.3, ly, True) - 0.06
        lamp = C.box(f"HeadLamp{nm}", (lw, lh, 0.16), (x, ly, lz), M["Head"], bevel=min(lw, lh) * 0.45 if st["lamp"] == "round" else 0.025, segs=3)
        nodes.append(lamp)
        bezel = C.box("Bezel", (lw + 0.03, lh + 0.03, 0.12), (x, ly, lz - 0.02), M["Chrome"], bevel=min(lw, lh) * 0.45 if st["lamp"] == "round" else 0.02, segs=2)
        P.append(bezel)
        ind = C.box(f"IndicatorF{nm}", (0.1, 0.05, 0.08), (sx * (hw - 0.2), fy + 0.03, b.surf_z(sx * (hw - 0.16), fy + 0.03, True) + 0.0), M["Indicator"], bevel=0.015)
        nodes.append(ind)
    ty = (b.tail if not b.bed else b.belt + 0.0) - 0.13
    if not b.bed:
        # A dark band joins the lamp clusters across the back.
        bz = b.surf_z(0, ty, False) + 0.02
        P.append(C.box("TailBand", (b.W - 0.5, 0.07, 0.06), (0, ty, bz), M["Trim"] if not st["trim"] else M["Chrome"], bevel=0.015))
    for nm, sx in (("L", -1), ("R", 1)):
        x = sx * (hw - 0.24)
        if b.bed:
            # The pickup's lamps stand upright at the bed's back corners.
            t = C.box(f"TailLamp{nm}", (0.1, 0.3, 0.08), (sx * (hw - 0.07), b.belt - 0.22, -h + 0.04), M["Brake"], bevel=0.02, segs=2)
            nodes.append(t)
            nodes.append(C.box(f"ReverseLamp{nm}", (0.08, 0.07, 0.06), (sx * (hw - 0.07), b.belt - 0.42, -h + 0.035), M["Reverse"], bevel=0.012))
            nodes.append(C.box(f"IndicatorR{nm}", (0.08, 0.07, 0.06), (sx * (hw - 0.07), b.belt - 0.02, -h + 0.035), M["Indicator"], bevel=0.012))
            continue
        tz = b.surf_z(x + sx * 0.12, ty, False) + 0.03
        t = C.box(f"TailLamp{nm}", (0.4, 0.14, 0.1), (x, ty, tz), M["Brake"], bevel=0.03, segs=2)
        nodes.append(t)
        rv = C.box(f"ReverseLamp{nm}", (0.1, 0.06, 0.06), (sx * (hw - 0.53), ty - 0.02, b.surf_z(sx * (hw - 0.5), ty - 0.02, False) + 0.02), M["Reverse"], bevel=0.015)
        nodes.append(rv)
        ib = C.box(f"IndicatorR{nm}", (0.09, 0.05, 0.06), (sx * (hw - 0.22), ty + 0.095, b.surf_z(sx * (hw - 0.17), ty + 0.095, False) + 0.025), M["Indicator"], bevel=0.012)
        nodes.append(ib)
    # Number-plate recesses, centred where the plate pictures sit.
    py = b.c + 0.3
    P.append(C.box("PlateRecessF", (0.58, 0.16, 0.012), (0, py, h + PLATE_OUT - 0.009), M["PlateRecess"], bevel=0.004))
    P.append(C.box("PlateRecessR", (0.58, 0.16, 0.012), (0, py, -h - PLATE_OUT + 0.009), M["PlateRecess"], bevel=0.004))
    # Door handles and seams.
    for sx in (-1, 1):
        P.append(C.box("Handle", (0.025, 0.03, 0.14), (sx * (hw + 0.012), b.top(0) - 0.12, b.sb - 0.95), M["Chrome"], bevel=0.01))
        for zz in (b.sb - 0.05, lerp(b.rb, b.sb, st["bpillar"] or 0.0) if st["bpillar"] else None):
            if zz is None or zz < b.zr + b.r + 0.1:
                continue
            P.append(C.box("Seam", (0.008, b.top(zz) - bot - 0.22, 0.008), (sx * (hw + 0.01), (b.top(zz) + bot + 0.1) / 2, zz), M["Under"]))
    # Exhaust and tow hitch: a bar under the back and a ball at the trailer's coupling height.
    P.append(C.cylinder_x("Exhaust", 0.035, 0.2, (hw - 0.45, bot + 0.03, -h + 0.02), M["Chrome"], segs=16))
    P[-1].rotation_euler = (0, 0, math.radians(90))
    hz = -2.2 if b.n == 0 else -h - 0.1
    P.append(C.box("TowBar", (0.08, 0.07, abs(hz) - h + 0.3), (0, 0.4, (hz - h + 0.3) / 2 - 0.1 + 0.05), M["Under"], bevel=0.01))
    hitch = C.empty("Hitch", (0, 0.45, hz), root)
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=0.04)
    ball = C.from_bmesh("HitchBall", bm, [M["Chrome"]])
    ball.location = C.G(0, 0.45, hz)
    P.append(ball)
    P.append(C.box("BallNeck", (0.03, 0.06, 0.03), (0, 0.41, hz), M["Chrome"]))
    # Mirrors where the templates put them: housing on a stalk, glass as its own node.
    my, mz = b.belt + 0.06, b.sb - 0.22
    for nm, sx in (("L", -1), ("R", 1)):
        mx = sx * (hw + 0.06)
        P.append(C.box("MirrorStalk", (0.12, 0.04, 0.06), (sx * (hw - 0.02), my - 0.05, mz + 0.05), M["Trim"], bevel=0.01))
        # The glass faces back just in front of where the templates' reflecting mirror plane
        # sits (z = mz), so that plane shows over it whenever mirrors are drawn.
        P.append(C.box("MirrorHousing", (0.27, 0.16, 0.1), (mx, my, mz + 0.065), M["Paint"], bevel=0.03, segs=2, rot=(0, -sx * 12, 0)))
        g = C.box(f"MirrorGlass{nm}", (0.24, 0.13, 0.01), (mx + sx * 0.005, my, mz + 0.012), M["Mirror"], bevel=0.004, segs=1, rot=(0, -sx * 12, 0))
        nodes.append(g)
    # Estate and SUV roof rails.
    if st.get("rails"):
        for sx in (-1, 1):
            x = sx * (hw - b.inset - 0.16)
            P.append(C.box("Rail", (0.035, 0.035, (b.rf - b.rbk) + 0.2), (x, b.rh + 0.06, (b.rf + b.rbk) / 2), M["Trim"], bevel=0.012))
            for zz in (b.rf + 0.05, b.rbk - 0.05):
                P.append(C.box("RailFoot", (0.04, 0.06, 0.08), (x, b.rh + 0.03, zz), M["Trim"], bevel=0.01))
    if st.get("scoop"):
        P.append(C.box("Scoop", (0.5, 0.07, 0.6), (0, b.top(b.sb + 0.6) + 0.03, b.sb + 0.6), M["Paint"], bevel=0.03, segs=2))
        P.append(C.box("ScoopMouth", (0.42, 0.04, 0.02), (0, b.top(b.sb + 0.6) + 0.04, b.sb + 0.91), M["Under"]))
    if st.get("stripes"):
        for sx in (-0.14, 0.14):
            for (z0, z1) in ((b.sb, h - 0.05), (b.rbk, b.rf), (-h + 0.08, b.rb)):
                zs = [lerp(z0, z1, t / 10) for t in range(11)]
                verts, faces = [], []
                for z in zs:
                    y = (b.roof(z) if b.rbk <= z <= b.rf else b.top(z)) + (0.026 if b.rbk <= z <= b.rf else 0.024)
                    verts += [(sx - 0.07, y, z), (sx + 0.07, y, z)]
                for i in range(10):
                    faces.append((2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2)[::-1])
                P.append(C.mesh_object("Stripe", verts, faces, [C.material("Stripe", (0.92, 0.92, 0.92), roughness=0.35, clearcoat=1.0)]))
    if b.n == 8:
        # The van's sliding-door rail and side seam.
        for sx in (-1, 1):
            P.append(C.box("DoorRail", (0.02, 0.03, 1.2), (sx * (hw + 0.01), b.roof(-0.5) - 0.28, -0.6), M["Trim"], bevel=0.008))
    if st.get("flares"):
        P += arch_flares(b, M, body)
    # Antenna on the roof's back.
    P.append(C.box("Antenna", (0.03, 0.04, 0.1), (0.0, b.roof(b.rbk + 0.1) + 0.02, b.rbk + 0.1), M["Trim"], bevel=0.012))
    return P, nodes


def cabin(b, M, st):
    """What the glass shows: door cards, a floor, a dashboard, seats and the headliner."""
    P = []
    seat = C.material(f"Seat{b.n}", st["seat"], roughness=0.8)
    cm = M["Cabin"]
    z0, z1 = b.rb + 0.05, b.sb - 0.05
    if b.bed:
        z0 = b.rb + 0.05
    zc = (z0 + z1) / 2
    fl = b.bot + 0.22
    ix = b.hw - b.inset - 0.05
    P.append(C.box("Floor", (2 * ix, 0.04, z1 - z0 + 0.4), (0, fl, zc), cm))
    P.append(C.box("DoorCardL", (0.04, b.top(zc) - fl, z1 - z0), (-ix, (b.top(zc) + fl) / 2, zc), cm))
    P.append(C.box("DoorCardR", (0.04, b.top(zc) - fl, z1 - z0), (ix, (b.top(zc) + fl) / 2, zc), cm))
    head_y = b.rh - 0.07
    P.append(C.box("Headliner", (2 * (ix - b.inset - 0.12), 0.02, max(0.3, b.rf - b.rbk - 0.15)), (0, head_y, (b.rf + b.rbk) / 2), C.material("Headliner", (0.5, 0.48, 0.45), roughness=0.9)))
    dz = b.sb - 0.1
    P.append(C.box("Dash", (2 * ix, 0.2, 0.45), (0, b.top(dz) - 0.08, dz), cm, bevel=0.05, segs=2))
    P.append(C.box("Console", (0.22, 0.16, 0.8), (0, fl + 0.1, dz - 0.6), cm, bevel=0.03))
    # Front seats, and a bench behind where the cabin is long enough.
    fz = b.sb - 1.0
    rows = [(fz, [-0.4, 0.4])]
    if b.sb - b.rb > 2.0:
        rows.append((fz - 0.8, [0.0]))
    for (z, xs) in rows:
        for x in xs:
            w = 0.5 if len(xs) > 1 else 2 * ix - 0.2
            sy = fl + 0.18
            P.append(C.box("Cushion", (w, 0.12, 0.5), (x * (ix / 0.75), sy, z), seat, bevel=0.04, segs=2))
            top = min(b.roof(z - 0.25) - 0.2, sy + 0.62, b.rh - 0.24)
            P.append(C.box("Back", (w, top - sy, 0.12), (x * (ix / 0.75), (top + sy) / 2 + 0.05, z - 0.28), seat, bevel=0.04, segs=2, rot=(-10, 0, 0)))
            if len(xs) > 1:
                P.append(C.box("HeadRest", (0.24, 0.14, 0.09), (x * (ix / 0.75), min(top + 0.1, b.rh - 0.17), z - 0.33), seat, bevel=0.03, segs=1))
    return P


def build_car(n, preview_dir=None):
    C.reset()
    M = mats(n)
    st = STYLE[n]
    b = Body(n)
    # The nodes sit at the file's top level: a template names the model on its "Body" object
    # and reaches the parts as Body/Shell, Body/HeadLampL, Body/MirrorGlassL and so on.
    root = None
    body = build_body(b, M, st)
    cutter = arch_cutter(b, M)
    C.boolean(body, cutter)
    if b.bed:
        bed = C.box("BedCut", (b.W - 0.16, 0.6, -b.rb - 0.08 - (-b.h + 0.1)), (0, b.belt - 0.45 + 0.3 + 0.1, (b.rb - 0.08 + (-b.h + 0.1)) / 2), M["Trim"])
        C.boolean(body, bed)
    parts, nodes = details(b, M, st, root, body)
    parts += cabin(b, M, st)
    body = C.join([body] + parts, "Shell")
    for o in nodes:
        C.apply_all(o)
    # Named mount points and wheel centres (the wheels are separate models).
    for nm, (x, z) in (("WheelFL", (-b.tx, b.zf)), ("WheelFR", (b.tx, b.zf)), ("WheelRL", (-b.tx, b.zr)), ("WheelRR", (b.tx, b.zr))):
        C.empty(nm, (x, b.r, z), root)
    C.empty("RoofMount", (0, b.rh, (b.rf + b.rbk) / 2), root)
    C.empty("PlateFront", (0, b.c + 0.3, b.h + PLATE_OUT), root)
    C.empty("PlateBack", (0, b.c + 0.3, -b.h - PLATE_OUT), root)
    C.smart_uv(body, angle=60, margin=0.004)
    # Ambient occlusion with stand-in tyres in the arches, so the wells and sills darken.
    M["Block"] = C.material("Blocker", (0.1, 0.1, 0.1))
    blockers = [C.cylinder_x("Blocker", b.r, 0.24, (x, b.r, z), M["Block"], segs=24)
                for (x, z) in ((-b.tx, b.zf), (b.tx, b.zf), (-b.tx, b.zr), (b.tx, b.zr))]
    blockers.append(C.box("GroundBlocker", (12, 0.02, 12), (0, -0.01, 0), M["Block"]))
    C.bake_ao(body, f"Car{n}AO", size=int(os.environ.get("CARPARK_AO_SIZE", "1024")), blockers=blockers)
    bpy.data.materials.remove(M["Block"])
    tris = C.export(f"cars/Car{n}.glb")
    import wheels
    for nm, (x, z) in (("FL", (-b.tx, b.zf)), ("FR", (b.tx, b.zf)), ("RL", (-b.tx, b.zr)), ("RR", (b.tx, b.zr))):
        wheels.preview_wheel(x, b.r, z, n, k=0 if n in PARKED else None, scale=b.r / wheels.R_TYRE)
    if preview_dir:
        C.preview(os.path.join(preview_dir, f"car{n}.png"), (b.W * 2.2, 1.6, b.h * 1.55), (0, 0.7, 0))
        C.preview(os.path.join(preview_dir, f"car{n}_back.png"), (-b.W * 1.9, 2.1, -b.h * 2.1), (0, 0.7, 0))
    if n in PARKED:
        parked(n)
    return tris


# Cars that also stand parked in the layouts, as one mesh with its wheels: a parked car is
# scenery, so it costs one renderer, and its own lamps are the layouts' alarm lamps.
PARKED = (0, 1)


def parked(n):
    objs = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    for m in bpy.data.materials:
        # The body's occlusion picture does not fit the wheels' and lamps' UVs once joined.
        nt = m.node_tree
        if nt:
            for node in [x for x in nt.nodes if x.type == "GROUP" or x.name == "Occlusion"]:
                nt.nodes.remove(node)
    for o in objs:
        o.parent = None
    body = C.join(objs, f"Parked{n}")
    # Scenery seen from a few metres: half the triangles do.
    d = body.modifiers.new("Decimate", "DECIMATE")
    d.ratio = 0.45
    for o in [o for o in bpy.context.scene.objects if o.type == "EMPTY"]:
        bpy.data.objects.remove(o)
    C.export(f"cars/Parked{n}.glb", [body])


if __name__ == "__main__":
    a = C.args()
    pv = None
    if "--preview" in a:
        i = a.index("--preview")
        pv = a[i + 1]
        del a[i:i + 2]
        os.makedirs(pv, exist_ok=True)
    cars = [int(x) for x in a] or list(range(10))
    for n in cars:
        build_car(n, pv)
