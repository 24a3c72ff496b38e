# Town buildings for beyond the lots' walls: a brick block of flats, a row of shops with
# awnings, an office with a glass front and a house with a pitched roof. Each stands on
# y = 0 with its front facing +z, centred on its footprint.
#   blender -b --python assets/source/buildings.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
import common as C
import textures as T


def window_grid(P, w, d, floors, per, y0, fh, mat, frame, sill):
    """Windows proud of the front face z = d/2: a pane with a frame and a sill each."""
    for f in range(floors):
        for i in range(per):
            x = -w / 2 + (i + 0.5) * w / per
            y = y0 + f * fh + fh * 0.5
            P.append(C.box("Frame", (w / per * 0.56, fh * 0.6, 0.06), (x, y, d / 2 + 0.01), frame, bevel=0.01))
            P.append(C.box("Pane", (w / per * 0.5, fh * 0.54, 0.06), (x, y, d / 2 + 0.02), mat))
            P.append(C.box("Sill", (w / per * 0.62, 0.06, 0.16), (x, y - fh * 0.31, d / 2 + 0.05), sill, bevel=0.01))


def flats():
    w, d, floors, fh = 14.0, 10.0, 4, 3.0
    # The windows are painted into the facade picture (one per 3 m bay): a town of these costs
    # a few hundred triangles a building.
    br = C.material("FlatFacade", (1, 1, 1), roughness=0.85, tex=T.facade())
    white = C.material("Stone", (0.82, 0.8, 0.75), roughness=0.7)
    P = []
    body = C.box("Walls", (w, floors * fh, d), (0, floors * fh / 2 + 0.6, 0), br)
    C.apply_all(body)
    C.box_uv(body, 1 / 3)
    P.append(body)
    P.append(C.box("Parapet", (w + 0.3, 0.3, d + 0.3), (0, floors * fh + 0.75, 0), white, bevel=0.03))
    P.append(C.box("Plinth", (w + 0.1, 0.6, d + 0.1), (0, 0.3, 0), white))
    for f in range(1, floors):
        P.append(C.box("Band", (w + 0.12, 0.15, d + 0.12), (0, f * fh + 0.3, 0), white))
    # A door and a canopy in the middle of the front.
    P.append(C.box("Door", (1.6, 2.3, 0.1), (0, 1.45, d / 2 + 0.03), C.material("DoorWood", (0.25, 0.14, 0.08), roughness=0.6)))
    P.append(C.box("Canopy", (2.4, 0.12, 1.2), (0, 2.8, d / 2 + 0.6), white, bevel=0.02))
    for x in (-4.0, 3.0):
        P.append(C.box("Vent", (1.0, 0.8, 1.0), (x, floors * fh + 1.0, -1.5), C.material("Vent", (0.55, 0.56, 0.58), metallic=0.8, roughness=0.4), bevel=0.03))
    return C.join(P, "Flats")


def shops():
    w, d = 18.0, 8.0
    br = C.material("BrickLight", (1, 1, 1), roughness=0.9, tex=T.brick((0.7, 0.55, 0.38), "BrickLight"))
    glass = C.material("ShopGlass", (0.3, 0.38, 0.45), roughness=0.05, metallic=0.6)
    white = C.material("Stone", (0.82, 0.8, 0.75), roughness=0.7)
    upper = C.material("FlatWindows", (1, 1, 1), roughness=0.15, metallic=0.1, tex=T.windows("FlatWindows", 131))
    P = []
    body = C.box("Walls", (w, 7.0, d), (0, 3.5, 0), br)
    C.apply_all(body)
    C.box_uv(body, 0.33)
    P.append(body)
    P.append(C.box("Cornice", (w + 0.3, 0.35, d + 0.3), (0, 7.1, 0), white, bevel=0.03))
    colours = [(0.75, 0.1, 0.1), (0.1, 0.4, 0.2), (0.1, 0.25, 0.6), (0.85, 0.55, 0.1)]
    for i in range(4):
        x = -w / 2 + (i + 0.5) * w / 4
        P.append(C.box("Front", (w / 4 - 0.6, 2.6, 0.1), (x, 1.6, d / 2 + 0.02), glass))
        P.append(C.box("Fascia", (w / 4 - 0.3, 0.7, 0.15), (x, 3.3, d / 2 + 0.06), C.material(f"Fascia{i}", colours[i], roughness=0.5), bevel=0.02))
        # Awning: a sloped striped sheet on the fascia.
        aw = C.box("Awning", (w / 4 - 0.5, 0.05, 1.4), (x, 2.8, d / 2 + 0.75), C.material(f"Awning{i}", tuple(c * 1.1 for c in colours[i]), roughness=0.8), rot=(20, 0, 0))
        P.append(aw)
        P.append(C.box("Pane", (w / 4 - 1.5, 1.6, 0.06), (x, 5.2, d / 2 + 0.02), upper))
    return C.join(P, "Shops")


def office():
    w, d, h = 12.0, 12.0, 18.0
    glass = C.material("Curtain", (1, 1, 1), roughness=0.08, metallic=0.5, tex=T.windows("OfficeWindows", 141, 0.0))
    con = C.material("OfficeConcrete", (1, 1, 1), roughness=0.8, tex=T.concrete())
    P = []
    core = C.box("Glass", (w, h, d), (0, h / 2, 0), glass)
    C.apply_all(core)
    C.box_uv(core, 0.25)
    P.append(core)
    for f in range(7):
        P.append(C.box("Slab", (w + 0.3, 0.35, d + 0.3), (0, f * 3.0, 0), con))
    for x in (-w / 2, -w / 6, w / 6, w / 2):
        for z in (-d / 2, d / 2):
            P.append(C.box("Fin", (0.3, h, 0.3), (x, h / 2, z), con))
    P.append(C.box("Roof", (w + 0.4, 0.5, d + 0.4), (0, h + 0.25, 0), con))
    P.append(C.box("Plant", (3.0, 1.5, 3.0), (1.5, h + 1.2, -1.0), C.material("Vent", (0.55, 0.56, 0.58), metallic=0.8, roughness=0.4), bevel=0.05))
    return C.join(P, "Office")


def house():
    w, d = 8.0, 7.0
    render = C.material("HouseFacade", (1, 1, 1), roughness=0.85, tex=T.facade("HouseFacade", (0.86, 0.82, 0.72), 161))
    tile = C.material("RoofTile", (0.45, 0.16, 0.1), roughness=0.7)
    glass = C.material("FlatWindows", (1, 1, 1), roughness=0.15, metallic=0.1, tex=T.windows("FlatWindows", 131))
    white = C.material("Stone", (0.82, 0.8, 0.75), roughness=0.7)
    walls = C.box("Walls", (w, 5.4, d), (0, 2.7, 0), render)
    C.apply_all(walls)
    C.box_uv(walls, 1 / 3)
    P = [walls]
    # Pitched roof: a prism over the walls, with a chimney.
    rh = 2.6
    verts = [(-w / 2 - 0.4, 5.4, -d / 2 - 0.4), (w / 2 + 0.4, 5.4, -d / 2 - 0.4), (w / 2 + 0.4, 5.4, d / 2 + 0.4), (-w / 2 - 0.4, 5.4, d / 2 + 0.4),
             (-w / 2 - 0.4, 5.4 + rh, 0), (w / 2 + 0.4, 5.4 + rh, 0)]
    faces = [(0, 4, 5, 1), (2, 5, 4, 3), (0, 1, 2, 3), (0, 3, 4), (1, 5, 2)]
    roof = C.mesh_object("Roof", verts, faces, [tile], smooth=False)
    P.append(roof)
    P.append(C.box("Chimney", (0.8, 2.2, 0.8), (2.2, 7.3, -1.0), C.material("Brick", (1, 1, 1), roughness=0.9, tex=T.brick())))
    P.append(C.box("Door", (1.1, 2.2, 0.1), (0, 1.1, d / 2 + 0.04), C.material("DoorGreen", (0.1, 0.3, 0.2), roughness=0.5)))
    return C.join(P, "House")


ITEMS = {"buildings/Flats.glb": flats, "buildings/Shops.glb": shops, "buildings/Office.glb": office, "buildings/House.glb": house}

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
            C.preview(os.path.join(pv, os.path.basename(path).replace(".glb", ".png")), (16, 8, 26), (0, 5, 0), size=(400, 300))
