# The dressing of every parking layout: textured asphalt for each road slab, concrete barriers
# with their red band, and worn painted lines, built over the boxes the layout templates
# already place (their own renderers are switched off; their colliders stay as they are), so
# the dressing cannot block anything the layouts do not. One file per layout, one mesh per
# material, so a layout costs a handful of draw calls.
#   blender -b --python assets/source/levels.py -- [Level0 Night2 ...] [--preview DIR]
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
from mathutils import Matrix, Vector
import common as C
import textures as T

TEMPLATES = os.path.join(C.ROOT, "assets", "templates")


def euler(rx, ry, rz):
    """A rotation as the engine composes its Euler angles (z, then x, then y)."""
    return (Matrix.Rotation(math.radians(ry), 4, "Y") @ Matrix.Rotation(math.radians(rx), 4, "X")
            @ Matrix.Rotation(math.radians(rz), 4, "Z"))


def local(o):
    p = Vector(o.get("position", [0, 0, 0]))
    r = o.get("rotation", [0, 0, 0])
    s = o.get("scale", [1, 1, 1])
    return Matrix.Translation(p) @ euler(*r) @ Matrix.Diagonal(Vector((s[0], s[1], s[2], 1)))


def boxes(o, parent=Matrix.Identity(4), out=None):
    """Every box renderer of the layout, switched on or off, with its world matrix (in the
    game's frame) and its material."""
    out = [] if out is None else out
    m = parent @ local(o)
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer" and c.get("mesh") == "Box":
            out.append((o.get("name", ""), m, c.get("materials", [""])[0]))
    for ch in o.get("children", []):
        if "template" not in ch:
            boxes(ch, m, out)
    return out


class Builder:
    """Collects faces per material in the game's frame."""

    def __init__(self):
        self.parts = {}

    def quad(self, mat, pts, uvs):
        v, f, u = self.parts.setdefault(mat, ([], [], []))
        b = len(v)
        v.extend(pts)
        f.append((b, b + 1, b + 2, b + 3))
        u.extend(uvs)

    def box(self, mat, m, uv_scale, top_only=False, inset=0.0):
        """The unit box under matrix m; UVs in metres times uv_scale, projected per face."""
        h = 0.5
        faces = [((0, 1, 0), [(-h, h, -h), (-h, h, h), (h, h, h), (h, h, -h)])]
        if not top_only:
            faces += [((0, -1, 0), [(-h, -h, -h), (h, -h, -h), (h, -h, h), (-h, -h, h)]),
                      ((1, 0, 0), [(h, -h, -h), (h, h, -h), (h, h, h), (h, -h, h)]),
                      ((-1, 0, 0), [(-h, -h, -h), (-h, -h, h), (-h, h, h), (-h, h, -h)]),
                      ((0, 0, 1), [(-h, -h, h), (h, -h, h), (h, h, h), (-h, h, h)]),
                      ((0, 0, -1), [(-h, -h, -h), (-h, h, -h), (h, h, -h), (h, -h, -h)])]
        for n, pts in faces:
            w = [m @ Vector(p) for p in pts]
            nn = (m.to_3x3() @ Vector(n)).normalized()
            ax = max(range(3), key=lambda i: abs(nn[i]))
            if ax == 1:
                uv = [(p.x * uv_scale, p.z * uv_scale) for p in w]
            elif ax == 0:
                uv = [(p.z * uv_scale, p.y * uv_scale) for p in w]
            else:
                uv = [(p.x * uv_scale, p.y * uv_scale) for p in w]
            self.quad(mat, [tuple(p) for p in w], uv)

    def strip(self, mat, m, repeat_len):
        """A painted line: the top of a thin box, its picture along the length."""
        h = 0.5
        pts = [m @ Vector(p) for p in ((-h, h, -h), (-h, h, h), (h, h, h), (h, h, -h))]
        length = (m.to_3x3() @ Vector((0, 0, 1))).length
        rep = max(1.0, round(length / repeat_len))
        self.quad(mat, [tuple(p) for p in pts], [(0, 0), (0, rep), (1, rep), (1, 0)])

    def objects(self, mats):
        out = []
        for name, (v, f, u) in self.parts.items():
            o = C.mesh_object(name, v, f, [mats[name]], smooth=False)
            uv = o.data.uv_layers.new(name="UVMap")
            for li in range(len(u)):
                uv.data[li].uv = u[li]
            out.append(o)
        return out


def materials():
    return {
        # No normal map: the lot fills most of the picture, and on a software renderer each
        # extra picture read across it costs more than its grain shows.
        "Asphalt": C.material("LotAsphalt", (1, 1, 1), roughness=0.9, tex=T.asphalt()),
        "Concrete": C.material("LotConcrete", (1, 1, 1), roughness=0.85, tex=T.concrete()),
        "Red": C.material("LotRed", (0.62, 0.05, 0.04), roughness=0.6),
        "White": _decal("LotLineWhite", (1, 1, 1)),
        "Yellow": _decal("LotLineYellow", (1.0, 0.78, 0.1)),
    }


def _decal(name, colour):
    m = C.material(name, colour, roughness=0.6, tex=T.line_decal(), alpha=1.0)
    nt = m.node_tree
    p = nt.nodes["Principled BSDF"]
    t = [n for n in nt.nodes if n.type == "TEX_IMAGE"][0]
    nt.links.new(t.outputs["Alpha"], p.inputs["Alpha"])
    return m


# Boxes the dressing redraws, by material; everything else (the bay's pad and lines, which the
# parking rules recolour, cones, parked cars) keeps its own renderer.
DRESSED = {"Asphalt", "Concrete", "Red", "White", "Yellow"}


def dressed(name, mat, path):
    if mat not in DRESSED:
        return False
    # The bay's markings stay the layout's own: the parking rules recolour them.
    return "/Bay/" not in path


def build(tmpl, preview_dir=None):
    C.reset()
    doc = json.load(open(os.path.join(TEMPLATES, tmpl + ".json")))
    found = []

    def walk(o, parent, path):
        m = parent @ local(o)
        p = path + "/" + o.get("name", "")
        for c in o.get("components", []):
            if c.get("type") == "MeshRenderer" and c.get("mesh") == "Box":
                mat = c.get("materials", [""])[0]
                if dressed(o.get("name", ""), mat, p + "/"):
                    found.append((o.get("name", ""), m, mat))
        for ch in o.get("children", []):
            if "template" not in ch:
                walk(ch, m, p)

    walk(doc, Matrix.Identity(4), "")
    b = Builder()
    for name, m, mat in found:
        if mat == "Asphalt":
            b.box("Asphalt", m, 0.2, top_only=True)
        elif mat == "Concrete":
            b.box("Concrete", m, 0.5)
        elif mat == "Red":
            b.box("Red", m, 0.5)
        else:
            b.strip(mat, m @ Matrix.Translation((0, 0.02, 0)), 4.0)
    objs = b.objects(materials())
    name = os.path.basename(tmpl)
    tris = C.export(f"levels/{name}.gltf", objs)
    if preview_dir:
        C.preview(os.path.join(preview_dir, name + ".png"), (18, 26, -14), (0, 0, 16), size=(480, 360))
    return tris


def layouts():
    out = []
    for folder in ("levels", "levels-night"):
        for f in sorted(os.listdir(os.path.join(TEMPLATES, folder))):
            stem = f[:-5]
            if f.endswith(".json") and (stem.startswith("Level") or (stem.startswith("Night") and stem[5:].isdigit())):
                out.append(f"{folder}/{stem}")
    return out


if __name__ == "__main__":
    a = C.args()
    pv = None
    if "--preview" in a:
        i = a.index("--preview")
        pv = a[i + 1]
        del a[i:i + 2]
        os.makedirs(pv, exist_ok=True)
    todo = layouts()
    if a:
        todo = [t for t in todo if os.path.basename(t) in a]
    for t in todo:
        build(t, pv)
