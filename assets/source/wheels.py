# The tyre and the eleven rims. Every wheel part turns about the x axis; sizes are for a
# 0.34 m tyre 0.24 m wide (the templates scale them to each car's wheel radius). A rim's
# face is at x = 0 facing +x, its barrel reaching inboard: the templates put it at the
# wheel's outer side and turn it round on the left.
#   blender -b --python assets/source/wheels.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
from mathutils import Vector, Matrix
import common as C

R_TYRE, W_TYRE, R_RIM = 0.34, 0.24, 0.225

RIM_COLOURS = [
    ("RimChrome", (0.95, 0.95, 0.95), 1.0, 0.1),
    ("RimSilver", (0.75, 0.76, 0.78), 1.0, 0.25),
    ("RimBlack", (0.02, 0.02, 0.02), 0.2, 0.25),
    ("RimChrome", (0.95, 0.95, 0.95), 1.0, 0.1),
    ("RimGold", (0.83, 0.63, 0.09), 1.0, 0.2),
    ("RimRed", (0.75, 0.08, 0.1), 0.0, 0.25),
    ("RimChrome", (0.95, 0.95, 0.95), 1.0, 0.1),
    ("RimGold", (0.83, 0.63, 0.09), 1.0, 0.2),
    ("RimWhite", (0.94, 0.94, 0.94), 0.0, 0.3),
    ("RimBlack", (0.02, 0.02, 0.02), 0.2, 0.25),
    ("RimBlue", (0.12, 0.35, 0.85), 0.3, 0.25),
]


def rim_mat(k):
    nm, col, met, ro = RIM_COLOURS[k]
    return C.material(nm, col, metallic=met, roughness=ro, clearcoat=0.5 if met < 0.5 else 0.0)


def tyre(parent=None, name="Tyre"):
    rub = C.material("Tyre", (0.035, 0.035, 0.037), roughness=0.85)
    side = C.material("TyreWall", (0.05, 0.05, 0.052), roughness=0.7)
    hw = W_TYRE / 2
    prof = [(-hw + 0.02, R_RIM - 0.01), (-hw, R_RIM + 0.02), (-hw - 0.005, 0.28), (-hw + 0.005, 0.315), (-hw + 0.03, R_TYRE - 0.004),
            (-0.06, R_TYRE), (-0.045, R_TYRE - 0.008), (-0.035, R_TYRE), (0.035, R_TYRE), (0.045, R_TYRE - 0.008), (0.06, R_TYRE),
            (hw - 0.03, R_TYRE - 0.004), (hw - 0.005, 0.315), (hw + 0.005, 0.28), (hw, R_RIM + 0.02), (hw - 0.02, R_RIM - 0.01)]
    pm = [1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1]
    segs = 40
    verts, faces, fm = [], [], []
    n = len(prof)
    for i in range(segs):
        a = 2 * math.pi * i / segs
        for k, (x, r) in enumerate(prof):
            # Tread blocks: alternate blocks stand proud across the shoulders.
            if 4 <= k <= 11 and r > R_TYRE - 0.005:
                r += 0.004 if (i + (k > 7)) % 2 == 0 else -0.002
            verts.append((x, r * math.cos(a), r * math.sin(a)))
    for i in range(segs):
        j = (i + 1) % segs
        for k in range(n - 1):
            faces.append((j * n + k, j * n + k + 1, i * n + k + 1, i * n + k))
            fm.append(pm[k])
    return C.mesh_object(name, verts, faces, [rub, side], face_mats=fm, parent=parent)


def barrel(m, dish=0.0, lip=0.018, name="Barrel"):
    """The rim's outer lip and barrel (x from the face inboard)."""
    prof = [(-0.2, R_RIM - 0.005), (-0.205, R_RIM + 0.008), (-0.19, R_RIM - 0.012), (-0.03, R_RIM - 0.02),
            (-0.012 - dish, R_RIM - 0.024 - lip), (-0.006 - dish, R_RIM - 0.03 - lip), (0.0, R_RIM - 0.012), (0.006, R_RIM + 0.004),
            (0.0, R_RIM + 0.012), (-0.012, R_RIM + 0.01)]
    return C.lathe(name, prof, m, segs=36)


def hub(m, x=0.0, r=0.07, name="Hub", cap=None):
    prof = [(x - 0.05, r), (x - 0.005, r), (x, r - 0.008), (x + 0.008, r * 0.55), (x + 0.012, 0.02), (x + 0.013, 0.0)]
    o = C.lathe(name, prof, m, segs=24)
    parts = [o]
    # Five wheel nuts.
    nut = C.material("Nut", (0.7, 0.7, 0.72), metallic=1.0, roughness=0.3)
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.3
        c = C.cylinder_x("Nut", 0.011, 0.02, (x + 0.005, 0.045 * r / 0.07 * math.cos(a), 0.045 * r / 0.07 * math.sin(a)), nut, segs=6)
        parts.append(c)
    if cap:
        c = C.lathe("Cap", [(x + 0.008, 0.03), (x + 0.016, 0.026), (x + 0.02, 0.0)], cap, segs=16)
        parts.append(c)
    return parts


def spoke(a, r0, r1, w0, w1, x0, x1, m, twist=0.0, xr0=None, xr1=None, name="Spoke"):
    """A tapered bar from radius r0 to r1 at angle a (radians) about x; x0..x1 its depth at the
    hub end, xr0..xr1 at the rim end (for dished faces); twist skews the rim end round."""
    xr0 = x0 if xr0 is None else xr0
    xr1 = x1 if xr1 is None else xr1
    pts = []
    for (r, w, xa, xb, da) in ((r0, w0, x0, x1, 0.0), (r1, w1, xr0, xr1, twist)):
        for (xx, sgn) in ((xa, -1), (xa, 1), (xb, 1), (xb, -1)):
            ang = a + da
            # Across the spoke: perpendicular to its radius.
            pr = Vector((0, r * math.cos(ang), r * math.sin(ang)))
            t = Vector((0, -math.sin(ang), math.cos(ang)))
            v = pr + t * (sgn * w / 2)
            pts.append((xx, v.y, v.z))
    faces = [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    o = C.mesh_object(name, pts, faces, [m], smooth=False)
    return o


def bevelled(o, w=0.004):
    b = o.modifiers.new("Bevel", "BEVEL")
    b.width = w
    b.segments = 1
    b.limit_method = "ANGLE"
    return o


def disc(m, x, r0, r1, name="Disc", depth=0.012, segs=36):
    prof = [(x - depth, r0), (x, r0), (x, r1), (x - depth, r1)]
    return C.lathe(name, prof, m, segs=segs)


def holes(o, n, r, size, x, ovalish=1.0, phase=0.0):
    """Punch n round (or stretched) holes through a disc at radius r."""
    cut = []
    for i in range(n):
        a = 2 * math.pi * i / n + phase
        c = C.cylinder_x("hole", size, 0.2, (x, r * math.cos(a), r * math.sin(a)), C.material("Cut", (0, 0, 0)), segs=12)
        if ovalish != 1.0:
            c.scale = (1, ovalish, 1)
            c.rotation_euler = (a, 0, 0)
        cut.append(c)
    C.boolean(o, C.join(cut, "Holes"))
    return o


def rim(k):
    """Rim k: its parts joined into one mesh named Rim{k}."""
    m = rim_mat(k)
    chrome = C.material("Chrome", (0.95, 0.95, 0.95), metallic=1.0, roughness=0.12)
    dark = C.material("RimInner", (0.03, 0.03, 0.03), metallic=0.5, roughness=0.5)
    P = []
    if k == 0:  # five classic spokes
        P.append(barrel(m))
        for i in range(5):
            P.append(bevelled(spoke(2 * math.pi * i / 5, 0.05, R_RIM - 0.02, 0.075, 0.05, -0.03, 0.0, m, xr0=-0.035, xr1=-0.012)))
        P += hub(m, 0.0, 0.075, cap=chrome)
    elif k == 1:  # ten thin spokes
        P.append(barrel(m, dish=0.01))
        for i in range(10):
            P.append(bevelled(spoke(2 * math.pi * i / 10, 0.05, R_RIM - 0.02, 0.032, 0.024, -0.025, 0.0, m, xr0=-0.04, xr1=-0.02), 0.003))
        P += hub(m, 0.0, 0.07, cap=chrome)
    elif k == 2:  # pressed steel wheel with round holes
        P.append(barrel(m, dish=0.0))
        d = disc(m, -0.015, 0.0, R_RIM - 0.02, depth=0.015)
        P.append(holes(d, 8, 0.14, 0.026, -0.015))
        P.append(C.lathe("Ridge", [(-0.015, 0.09), (-0.005, 0.1), (-0.015, 0.112)], m, segs=36))
        P += hub(chrome, -0.01, 0.06)
    elif k == 3:  # cross-laced mesh
        P.append(barrel(m, dish=0.02, lip=0.012))
        for i in range(14):
            for tw in (0.5, -0.5):
                P.append(spoke(2 * math.pi * i / 14, 0.07, R_RIM - 0.025, 0.014, 0.012, -0.03 + (0.008 if tw > 0 else 0), -0.018 + (0.008 if tw > 0 else 0), m, twist=tw))
        P += hub(m, -0.01, 0.08, cap=chrome)
    elif k == 4:  # six Y spokes
        P.append(barrel(m))
        for i in range(6):
            a = 2 * math.pi * i / 6
            P.append(bevelled(spoke(a, 0.05, 0.13, 0.05, 0.04, -0.028, -0.004, m)))
            for d in (-0.22, 0.22):
                P.append(bevelled(spoke(a, 0.12, R_RIM - 0.02, 0.03, 0.026, -0.025, -0.004, m, twist=d, xr0=-0.03, xr1=-0.012), 0.003))
        P += hub(m, -0.002, 0.07, cap=chrome)
    elif k == 5:  # deep dish with four broad spokes
        P.append(barrel(m, dish=0.06, lip=0.035))
        P.append(C.lathe("DishLip", [(-0.01, R_RIM - 0.065), (0.0, R_RIM - 0.06), (0.004, R_RIM - 0.02), (0.0, R_RIM - 0.015)], chrome, segs=36))
        for i in range(4):
            P.append(bevelled(spoke(2 * math.pi * i / 4 + math.pi / 4, 0.05, R_RIM - 0.06, 0.1, 0.085, -0.09, -0.065, m, xr0=-0.075, xr1=-0.055), 0.006))
        P += hub(m, -0.065, 0.08, cap=chrome)
    elif k == 6:  # turbine blades
        P.append(barrel(m, dish=0.005))
        for i in range(18):
            P.append(spoke(2 * math.pi * i / 18, 0.075, R_RIM - 0.02, 0.022, 0.03, -0.03, -0.008, m, twist=0.35, xr0=-0.035, xr1=-0.02))
        P.append(disc(dark, -0.04, 0.06, R_RIM - 0.015, depth=0.01))
        P += hub(m, -0.005, 0.08, cap=chrome)
    elif k == 7:  # split five: pairs of slim spokes
        P.append(barrel(m, dish=0.015))
        for i in range(5):
            for d in (-0.07, 0.07):
                P.append(bevelled(spoke(2 * math.pi * i / 5 + d * 0.4, 0.06, R_RIM - 0.02, 0.026, 0.02, -0.028, -0.004, m, twist=d, xr0=-0.04, xr1=-0.02), 0.003))
        P += hub(m, -0.004, 0.075, cap=chrome)
    elif k == 8:  # aero disc with slots
        P.append(barrel(m, dish=0.0))
        d = disc(m, -0.005, 0.0, R_RIM - 0.018, depth=0.015)
        P.append(holes(d, 5, 0.15, 0.03, -0.005, ovalish=1.9, phase=0.2))
        P.append(C.lathe("AeroRing", [(-0.005, 0.11), (0.004, 0.115), (-0.005, 0.12)], dark, segs=36))
        P += hub(chrome, 0.0, 0.055)
    elif k == 9:  # eight concave spokes
        P.append(barrel(m, dish=0.03))
        for i in range(8):
            P.append(bevelled(spoke(2 * math.pi * i / 8, 0.055, R_RIM - 0.02, 0.045, 0.035, -0.015, 0.008, m, xr0=-0.05, xr1=-0.03)))
        P += hub(m, 0.004, 0.07, cap=chrome)
    elif k == 10:  # seven-hole disc
        P.append(barrel(m, dish=0.01))
        d = disc(m, -0.01, 0.0, R_RIM - 0.02, depth=0.02)
        P.append(holes(d, 7, 0.14, 0.038, -0.01, phase=0.1))
        P += hub(m, -0.005, 0.06, cap=chrome)
    # A dark inner face so the brake side never shows through.
    P.append(disc(dark, -0.12, 0.0, R_RIM - 0.02, depth=0.01, segs=24))
    P.append(C.lathe("Brake", [(-0.09, 0.06), (-0.085, 0.17), (-0.06, 0.17), (-0.055, 0.06)], C.material("BrakeDisc", (0.35, 0.35, 0.36), metallic=1.0, roughness=0.45), segs=24))
    o = C.join(P, f"Rim{k}")
    return o


def preview_wheel(x, y, z, car, k=None, scale=1.0):
    """A tyre and a rim at a game position, for the car previews."""
    k = car % 11 if k is None else k
    t = tyre(name="PTyre")
    t.location = C.G(x, y, z)
    t.scale = (1, scale, scale)
    rr = rim(k)
    rr.scale = (1, scale, scale)
    side = 1 if x > 0 else -1
    rr.location = C.G(x + side * 0.1, y, z)
    if side < 0:
        rr.rotation_euler = (0, 0, math.radians(180))


def build(preview_dir=None):
    C.reset()
    t = tyre()
    C.export("wheels/Tyre.glb", [t])
    for k in range(11):
        C.reset()
        o = rim(k)
        C.export(f"wheels/Rim{k}.glb", [o])
        if preview_dir:
            tt = tyre()
            tt.location = C.G(-0.1, 0, 0)
            C.preview(os.path.join(preview_dir, f"rim{k}.png"), (0.75, 0.1, 0.25), (0, 0, 0), size=(320, 320), lens=50)


if __name__ == "__main__":
    a = C.args()
    pv = a[a.index("--preview") + 1] if "--preview" in a else None
    if pv:
        os.makedirs(pv, exist_ok=True)
    build(pv)
