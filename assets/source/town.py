# The town beyond the lots' walls: streets with pavements, rows of buildings, trees, bushes,
# fences and street lamps on three sides of the ground every layout uses (the sea side stays
# open). Everything stands well clear of every layout (x -45..42, z -14..98), so nothing of
# it can block a drive. Copies of the building and prop models are merged into one mesh per
# material, so the whole town costs a handful of draw calls.
#   blender -b --python assets/source/town.py -- [--preview DIR]
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy
from mathutils import Matrix, Vector
import common as C
import buildings as B
import props as Pr
import textures as T


def placed(src, x, z, yaw, out, scale=1.0):
    """A copy of src at (x, z) turned by yaw degrees (the engine's sense: 90 turns +z to +x)."""
    o = src.copy()
    o.data = src.data.copy()
    C.link(o)
    # In Blender's frame the game's y axis is z, and the game's yaw turns the other way round.
    o.matrix_world = Matrix.Translation(C.G(x, 0, z)) @ Matrix.Rotation(math.radians(-yaw), 4, "Z") @ Matrix.Scale(scale, 4)
    out.append(o)


def street(P, mats, x0, z0, x1, z1, along_z):
    """A strip of asphalt with a dashed centre line and pavements on both sides."""
    asph, pave, line = mats
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    r = C.box("Street", (sx, 0.06, sz), (cx, 0.0, cz), asph)
    C.apply_all(r)
    C.box_uv(r, 0.2)
    P.append(r)
    w = 3.0
    for s in (-1, 1):
        if along_z:
            p = C.box("Pavement", (w, 0.18, sz), (cx + s * (sx / 2 + w / 2), 0.06, cz), pave, bevel=0.02)
        else:
            p = C.box("Pavement", (sx, 0.18, w), (cx, 0.06, cz + s * (sz / 2 + w / 2)), pave, bevel=0.02)
        C.apply_all(p)
        C.box_uv(p, 0.5)
        P.append(p)
    n = int((sz if along_z else sx) // 6)
    for i in range(n):
        t = -0.5 + (i + 0.5) / n
        if along_z:
            P.append(C.box("Dash", (0.15, 0.01, 2.5), (cx, 0.035, cz + t * sz), line))
        else:
            P.append(C.box("Dash", (2.5, 0.01, 0.15), (cx + t * sx, 0.035, cz), line))


def build(preview_dir=None):
    C.reset()
    rnd = random.Random(7)
    kinds = {"flats": (B.flats(), 14.0), "shops": (B.shops(), 18.0), "office": (B.office(), 12.0), "house": (B.house(), 8.0)}
    props = {"tree": Pr.tree(0), "conifer": Pr.tree(1), "bush": Pr.bush(), "fence": Pr.fence(), "lamp": Pr.lamp_post()}
    lamp = props["lamp"]
    props["lamp"] = C.join([lamp] + list(lamp.children), "LampPost")
    for o in list(props.values()) + [k[0] for k in kinds.values()]:
        C.apply_all(o)
    mats = (C.material("TownAsphalt", (1, 1, 1), roughness=0.9, tex=T.asphalt()),
            C.material("TownPavement", (1, 1, 1), roughness=0.85, tex=T.concrete()),
            C.material("TownLine", (0.95, 0.95, 0.9), roughness=0.6))
    P = []
    # Streets: east of the lots, and across the far and near ends.
    street(P, mats, 48, -40, 56, 130, True)
    street(P, mats, -44, 106, 48, 114, False)
    street(P, mats, -44, -30, 48, -22, False)
    order = ["flats", "shops", "office", "house", "flats", "house", "shops", "office"]

    def row(start, end, fixed, along_z, yaw, setback):
        """Buildings along a street side, fronts toward the lots."""
        pos = start
        i = rnd.randint(0, 7)
        while pos < end:
            k = order[i % len(order)]
            i += 1
            src, width = kinds[k]
            c = pos + width / 2
            if along_z:
                placed(src, fixed + setback, c, yaw, P)
            else:
                placed(src, c, fixed + setback, yaw, P)
            pos += width + rnd.uniform(2.0, 5.0)

    # Building depths run 7-12 m; set each back from the pavement by half of that and a bit.
    row(-38, 128, 59.0, True, -90, 7.0)
    row(-40, 46, 117.0, False, 180, 7.0)
    row(-40, 46, -33.0, False, 0, -7.0)
    # Trees, bushes and lamps on the pavements and verges facing the lots.
    for z in range(-20, 104, 9):
        placed(props["tree" if (z // 9) % 2 else "conifer"], 45.0, z + rnd.uniform(-1, 1), 0, P, rnd.uniform(0.85, 1.15))
        placed(props["bush"], 45.5 + rnd.uniform(-0.5, 0.5), z + 4.5, rnd.uniform(0, 360), P)
    for z in range(-30, 130, 25):
        placed(props["lamp"], 57.3, z, -90, P)
    for x in range(-40, 46, 10):
        placed(props["tree"], x + rnd.uniform(-1, 1), 103.0, 0, P, rnd.uniform(0.9, 1.2))
        placed(props["tree" if x % 20 else "conifer"], x + 5, -19.0, 0, P, rnd.uniform(0.9, 1.2))
    # A timber fence marks the lots' ground off from the verges.
    for i in range(46):
        placed(props["fence"], 43.5, -16 + 2.5 * i + 1.25, 90, P)
    for k in list(kinds.values()):
        bpy.data.objects.remove(k[0])
    for o in props.values():
        bpy.data.objects.remove(o)
    town = C.join(P, "Town")
    tris = C.export("town/Town.gltf", [town])
    if preview_dir:
        C.preview(os.path.join(preview_dir, "town.png"), (0, 60, -60), (30, 0, 40), size=(640, 400), lens=28)
    return tris


if __name__ == "__main__":
    a = C.args()
    pv = a[a.index("--preview") + 1] if "--preview" in a else None
    if pv:
        os.makedirs(pv, exist_ok=True)
    build(pv)
