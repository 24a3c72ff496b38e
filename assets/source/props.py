# Car-park props and ground: cones, barriers, kerbs, bollards, a lamp post, the parking sign,
# trees, a bush, a fence panel, ground tiles and painted decals. Each sits on y = 0 at its
# origin, at the size the level templates' colliders give it.
#   blender -b --python assets/source/props.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
import common as C
import textures as T


def cone():
    orange = C.material("ConeOrange", (0.95, 0.25, 0.02), roughness=0.45)
    white = C.material("ConeBand", (0.92, 0.92, 0.92), roughness=0.25, metallic=0.1)
    base = C.material("ConeBase", (0.03, 0.03, 0.03), roughness=0.8)
    # Profile up the cone (x is height here, turned upright below); bands by face.
    prof = [(0.03, 0.16), (0.2, 0.13), (0.28, 0.118), (0.36, 0.105), (0.44, 0.092), (0.5, 0.082), (0.68, 0.045), (0.72, 0.03), (0.73, 0.0)]
    pm = [0, 0, 1, 0, 1, 0, 0, 0]
    c = C.lathe("Cone", prof, orange, segs=32, mats=[orange, white], prof_mats=pm, flip=True)
    c.rotation_euler = (0, math.radians(-90), 0)
    b = C.box("Base", (0.4, 0.04, 0.4), (0, 0.02, 0), base, bevel=0.03, segs=2)
    return C.join([c, b], "Cone")


def jersey(length=2.0):
    """A concrete barrier section (its profile swept along z)."""
    con = C.material("BarrierConcrete", (1, 1, 1), roughness=0.85, tex=T.concrete())
    prof = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.08), (0.16, 0.3), (0.09, 0.8), (-0.09, 0.8), (-0.16, 0.3), (-0.3, 0.08)]
    n = len(prof)
    verts = [(x, y, -length / 2) for (x, y) in prof] + [(x, y, length / 2) for (x, y) in prof]
    faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((j, n + j, n + i, i))
    o = C.mesh_object("Jersey", verts, faces, [con])
    b = o.modifiers.new("Bevel", "BEVEL")
    b.width = 0.02
    b.segments = 2
    b.limit_method = "ANGLE"
    C.apply_all(o)
    C.box_uv(o, 0.5)
    red = C.material("BarrierRed", (0.7, 0.05, 0.04), roughness=0.5)
    s = C.box("Stripe", (0.2, 0.1, length - 0.02), (0, 0.62, 0), red)
    return C.join([o, s], "Jersey")


def barrier():
    """A red and white plastic barrier board on two feet, 2 m long."""
    red = C.material("BarrierRed", (0.7, 0.05, 0.04), roughness=0.5)
    white = C.material("BarrierWhite", (0.92, 0.92, 0.92), roughness=0.4)
    P = []
    for i in range(8):
        P.append(C.box("Board", (0.04, 0.22, 0.25), (0, 0.75, -0.875 + 0.25 * i), red if i % 2 else white, bevel=0.008))
    for z in (-0.85, 0.85):
        P.append(C.box("Leg", (0.05, 0.9, 0.05), (0, 0.45, z), white, bevel=0.01))
        P.append(C.box("Foot", (0.5, 0.08, 0.14), (0, 0.04, z), C.material("Rubber", (0.05, 0.05, 0.05), roughness=0.9), bevel=0.02))
    return C.join(P, "Barrier")


def kerb(length=1.0):
    con = C.material("KerbConcrete", (1, 1, 1), roughness=0.85, tex=T.concrete())
    o = C.box("Kerb", (0.3, 0.15, length - 0.01), (0, 0.075, 0), con, bevel=0.03, segs=2)
    C.apply_all(o)
    C.box_uv(o, 0.5)
    return o


def bollard():
    steel = C.material("BollardYellow", (0.9, 0.65, 0.05), roughness=0.4, metallic=0.2)
    refl = C.material("Reflector", (0.9, 0.9, 0.9), roughness=0.15, metallic=0.5)
    prof = [(0.0, 0.08), (0.85, 0.08), (0.9, 0.06), (0.92, 0.0)]
    o = C.lathe("Post", prof, steel, segs=24, flip=True)
    o.rotation_euler = (0, math.radians(-90), 0)
    band = C.lathe("Band", [(0.7, 0.082), (0.78, 0.082)], refl, segs=24, flip=True)
    band.rotation_euler = (0, math.radians(-90), 0)
    return C.join([o, band], "Bollard")


def lamp_post():
    grey = C.material("PoleGrey", (0.45, 0.47, 0.5), metallic=0.8, roughness=0.4)
    dark = C.material("LampHead", (0.16, 0.17, 0.19), metallic=0.5, roughness=0.35)
    lens = C.material("LampLens", (1.0, 0.95, 0.84), roughness=0.1, emission=(1.0, 0.93, 0.78), strength=2.0)
    pole = C.lathe("Pole", [(0.0, 0.14), (0.3, 0.12), (0.32, 0.09), (5.9, 0.07), (6.0, 0.05)], grey, segs=20, flip=True)
    pole.rotation_euler = (0, math.radians(-90), 0)
    arm = C.box("Arm", (0.06, 0.06, 0.5), (0, 5.98, 0.25), grey, bevel=0.02)
    head = C.box("Head", (0.45, 0.12, 0.85), (0, 6.05, 0.42), dark, bevel=0.05, segs=3)
    base = C.box("Base", (0.36, 0.3, 0.36), (0, 0.15, 0), C.material("Footing", (1, 1, 1), roughness=0.85, tex=T.concrete()), bevel=0.03)
    body = C.join([pole, arm, head, base], "LampPost")
    l = C.box("Lens", (0.36, 0.03, 0.6), (0, 5.98, 0.45), lens, bevel=0.01)
    C.apply_all(l)
    l.parent = body
    return body


def parking_sign():
    grey = C.material("PoleGrey", (0.45, 0.47, 0.5), metallic=0.8, roughness=0.4)
    face = C.material("ParkingSign", (1, 1, 1), roughness=0.3, tex=T.parking_sign())
    post = C.cylinder_x("Post", 0.035, 2.6, (0, 1.3, 0), grey, segs=16)
    post.rotation_euler = (0, math.radians(90), 0)
    back = C.box("Back", (0.62, 0.62, 0.03), (0, 2.3, 0.02), grey, bevel=0.01)
    # The face: a quad whose picture fills it, facing +z.
    q = C.mesh_object("Face", [(-0.3, 2.0, 0.036), (0.3, 2.0, 0.036), (0.3, 2.6, 0.036), (-0.3, 2.6, 0.036)], [(0, 1, 2, 3)], [face], smooth=False)
    uv = q.data.uv_layers.new(name="UVMap")
    for li, (u, v) in zip(range(4), ((0, 0), (1, 0), (1, 1), (0, 1))):
        uv.data[li].uv = (u, v)
    return C.join([post, back, q], "ParkingSign")


def blob(name, radius, pos, mat, seed, subdiv=3, strength=0.25):
    """A leafy mass: an icosphere pushed about by a cloud texture."""
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=radius)
    o = C.from_bmesh(name, bm, [mat])
    o.location = C.G(*pos)
    tex = bpy.data.textures.new(f"Clouds{seed}", "CLOUDS")
    tex.noise_scale = radius * 0.6
    d = o.modifiers.new("Displace", "DISPLACE")
    d.texture = tex
    d.strength = radius * strength
    d.mid_level = 0.5
    d.texture_coords = "LOCAL"
    return o


def tree(kind):
    bark = C.material("Bark", (1, 1, 1), roughness=0.9, tex=T.bark())
    if kind == 0:
        leaves = C.material("Leaves", (1, 1, 1), roughness=0.8, tex=T.leaves())
        trunk = C.lathe("Trunk", [(0.0, 0.22), (0.3, 0.16), (2.2, 0.12), (2.8, 0.08)], bark, segs=12, flip=True)
        trunk.rotation_euler = (0, math.radians(-90), 0)
        P = [trunk]
        for i, (x, y, z, r) in enumerate(((0, 3.6, 0, 1.6), (0.9, 3.1, 0.3, 1.1), (-0.8, 3.2, -0.4, 1.15), (0.2, 4.4, -0.3, 1.1), (-0.3, 3.0, 0.9, 1.0))):
            b = blob("Crown", r, (x, y, z), leaves, i, subdiv=2, strength=0.3)
            C.apply_all(b)
            C.smart_uv(b)
            P.append(b)
        return C.join(P, "TreeRound")
    leaves = C.material("Needles", (1, 1, 1), roughness=0.85, tex=T.leaves("Needles", (0.06, 0.2, 0.08), 85))
    trunk = C.lathe("Trunk", [(0.0, 0.18), (1.2, 0.12), (2.0, 0.06)], bark, segs=10, flip=True)
    trunk.rotation_euler = (0, math.radians(-90), 0)
    P = [trunk]
    for i, (y, r, h) in enumerate(((1.0, 1.5, 1.8), (2.1, 1.15, 1.6), (3.1, 0.8, 1.4), (4.0, 0.45, 1.1))):
        prof = [(0.0, 0.0), (0.05, r), (h * 0.25, r * 0.8), (h, 0.0)]
        c = C.lathe("Tier", prof, leaves, segs=14, flip=True)
        c.rotation_euler = (0, math.radians(-90), 0)
        c.location = C.G(0, y, 0)
        d = c.modifiers.new("Displace", "DISPLACE")
        tex = bpy.data.textures.new(f"Tier{i}", "CLOUDS")
        tex.noise_scale = 0.4
        d.texture = tex
        d.strength = 0.15
        C.apply_all(c)
        C.smart_uv(c)
        P.append(c)
    return C.join(P, "TreeConifer")


def bush():
    leaves = C.material("BushLeaves", (1, 1, 1), roughness=0.8, tex=T.leaves("BushLeaves", (0.1, 0.26, 0.06), 87))
    P = []
    for i, (x, y, z, r) in enumerate(((0, 0.45, 0, 0.6), (0.55, 0.35, 0.1, 0.45), (-0.5, 0.38, -0.1, 0.48), (0.1, 0.35, 0.45, 0.4))):
        b = blob("Bush", r, (x, y, z), leaves, 10 + i, subdiv=2, strength=0.3)
        C.apply_all(b)
        C.smart_uv(b)
        P.append(b)
    return C.join(P, "Bush")


def fence():
    """A 2.5 m timber fence panel between two posts."""
    wood = C.material("FenceWood", (0.45, 0.3, 0.18), roughness=0.8)
    P = []
    for x in (-1.25, 1.25):
        P.append(C.box("Post", (0.1, 1.5, 0.1), (x, 0.75, 0), wood, bevel=0.01))
        P.append(C.box("Cap", (0.13, 0.04, 0.13), (x, 1.52, 0), wood, bevel=0.01))
    for y in (0.35, 1.15):
        P.append(C.box("Rail", (2.4, 0.08, 0.04), (0, y, -0.05), wood))
    for i in range(10):
        x = -1.12 + i * (2.24 / 9)
        h = 1.28 + 0.04 * math.sin(i * 0.9)
        P.append(C.box("Pale", (0.16, h, 0.02), (x, h / 2 + 0.05, 0.0), wood))
    return C.join(P, "Fence")


def ground(name, img, size=10.0, repeat=2.0, rough=0.85, normal=None):
    """A flat square tile (size metres) with its picture repeated `repeat` times across."""
    m = C.material(name, (1, 1, 1), roughness=rough, tex=img, normal=normal)
    h = size / 2
    o = C.mesh_object(name, [(-h, 0, -h), (h, 0, -h), (h, 0, h), (-h, 0, h)], [(3, 2, 1, 0)], [m], smooth=False)
    uv = o.data.uv_layers.new(name="UVMap")
    for li, (u, v) in zip(range(4), ((0, repeat), (repeat, repeat), (repeat, 0), (0, 0))):
        uv.data[li].uv = (u, v)
    return o


def decal(name, img, w, l):
    """A painted marking lying on the ground (w across, l along z), blended over the asphalt."""
    m = C.material(name, (1, 1, 1), roughness=0.6, tex=img, alpha=1.0)
    nt = m.node_tree
    p = nt.nodes["Principled BSDF"]
    t = [n for n in nt.nodes if n.type == "TEX_IMAGE"][0]
    nt.links.new(t.outputs["Alpha"], p.inputs["Alpha"])
    hw, hl = w / 2, l / 2
    o = C.mesh_object(name, [(-hw, 0.0, -hl), (hw, 0.0, -hl), (hw, 0.0, hl), (-hw, 0.0, hl)], [(3, 2, 1, 0)], [m], smooth=False)
    uv = o.data.uv_layers.new(name="UVMap")
    for li, (u, v) in zip(range(4), ((0, 1), (1, 1), (1, 0), (0, 0))):
        uv.data[li].uv = (u, v)
    return o


ITEMS = {
    "props/Cone.glb": cone, "props/Jersey.glb": jersey, "props/Barrier.glb": barrier, "props/Kerb.glb": kerb,
    "props/Bollard.glb": bollard, "props/LampPost.glb": lamp_post, "props/ParkingSign.glb": parking_sign,
    "props/TreeRound.glb": lambda: tree(0), "props/TreeConifer.glb": lambda: tree(1), "props/Bush.glb": bush,
    "props/Fence.glb": fence,
    "ground/Asphalt.glb": lambda: ground("Asphalt", T.asphalt(), 10, 2, 0.9, T.asphalt_normal()),
    "ground/Concrete.glb": lambda: ground("ConcreteGround", T.concrete(), 10, 4, 0.85),
    "ground/Grass.glb": lambda: ground("Grass", T.grass(), 10, 4, 0.95),
    "decals/Line.glb": lambda: decal("LineDecal", T.line_decal(), 1.0, 1.0),
    "decals/Arrow.glb": lambda: decal("ArrowDecal", T.arrow_decal(), 1.0, 1.0),
}

VIEW = {"props/LampPost.glb": ((4, 4, 6), (0, 3, 0)), "props/TreeRound.glb": ((6, 3, 8), (0, 2.5, 0)),
        "props/TreeConifer.glb": ((6, 3, 8), (0, 2.5, 0)), "props/Fence.glb": ((2.5, 1.5, 3.5), (0, 0.7, 0)),
        "props/ParkingSign.glb": ((1.5, 2.2, 3.0), (0, 1.8, 0)), "ground/Asphalt.glb": ((0, 9, 4), (0, 0, 0))}

if __name__ == "__main__":
    a = C.args()
    pv = a[a.index("--preview") + 1] if "--preview" in a else None
    if pv:
        os.makedirs(pv, exist_ok=True)
    for path, fn in ITEMS.items():
        C.reset()
        o = fn()
        C.export(path, [o])
        if pv:
            cam, tgt = VIEW.get(path, ((1.6, 1.2, 2.2), (0, 0.4, 0)))
            C.preview(os.path.join(pv, os.path.basename(path).replace(".glb", ".png")), cam, tgt, size=(320, 240))
