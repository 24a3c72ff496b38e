# The two rooms a player stands in between levels: the garage (a workshop with shelving,
# a tool wall and bench, a roll cabinet, tyre stacks, a lift, ceiling lights and floor
# markings) and the accessory shop (a bright showroom with a rim wall, shelves, a counter
# and neon). Both wrap the turntable at the origin: x from -10 to 10, z from -9 to 9.
#   blender -b --python assets/source/rooms.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
import common as C
import textures as T
import wheels as Wh

X, Z, H = 10.0, 9.0, 6.5


def shell(P, floor_mat, lower, upper, ceiling, floor_uv=0.25):
    f = C.box("Floor", (2 * X, 0.1, 2 * Z), (0, -0.05, 0), floor_mat)
    C.apply_all(f)
    C.box_uv(f, floor_uv)
    P.append(f)
    for (sz, pos) in (((2 * X, H, 0.3), (0, H / 2, Z + 0.15)), ((2 * X, H, 0.3), (0, H / 2, -Z - 0.15)),
                      ((0.3, H, 2 * Z), (-X - 0.15, H / 2, 0)), ((0.3, H, 2 * Z), (X + 0.15, H / 2, 0))):
        w = C.box("Wall", sz, pos, upper)
        C.apply_all(w)
        C.box_uv(w, 0.33)
        P.append(w)
    # A painted dado round the lower walls.
    for (sz, pos) in (((2 * X, 1.3, 0.05), (0, 0.65, Z - 0.02)), ((2 * X, 1.3, 0.05), (0, 0.65, -Z + 0.02)),
                      ((0.05, 1.3, 2 * Z), (-X + 0.02, 0.65, 0)), ((0.05, 1.3, 2 * Z), (X - 0.02, 0.65, 0))):
        P.append(C.box("Dado", sz, pos, lower))
    P.append(C.box("Ceiling", (2 * X, 0.2, 2 * Z), (0, H + 0.1, 0), ceiling))


def lights(P, mat, housing, rows=((-4, -4), (-4, 4), (4, -4), (4, 4), (0, 0))):
    for (x, z) in rows:
        P.append(C.box("LightHousing", (1.4, 0.12, 0.5), (x, H - 0.06, z), housing, bevel=0.02))
        P.append(C.box("LightPanel", (1.3, 0.03, 0.4), (x, H - 0.13, z), mat))


def shelving(P, x, z, rot, steel, wood, seed):
    """A steel shelving unit 2 m wide with boxes and cans on it."""
    import random
    r = random.Random(seed)
    colours = [(0.55, 0.4, 0.22), (0.6, 0.45, 0.25), (0.1, 0.2, 0.5), (0.7, 0.1, 0.08), (0.12, 0.35, 0.15), (0.8, 0.6, 0.1)]
    ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def at(lx, ly, lz):
        return (x + lx * ca + lz * sa, ly, z - lx * sa + lz * ca)

    for lx in (-1.0, 1.0):
        for lz in (-0.3, 0.3):
            P.append(C.box("Upright", (0.05, 2.4, 0.05), at(lx, 1.2, lz), steel, rot=(0, rot, 0)))
    for ly in (0.15, 0.8, 1.45, 2.1):
        P.append(C.box("Shelf", (2.05, 0.04, 0.65), at(0, ly, 0), wood, rot=(0, rot, 0)))
        lx = -0.9
        while lx < 0.85:
            wdt = r.uniform(0.22, 0.45)
            hgt = r.uniform(0.2, 0.5)
            if r.random() < 0.3:
                can = C.cylinder_x("Can", 0.09, hgt * 0.8, at(lx + 0.1, ly + 0.02 + hgt * 0.4, 0.05), C.material(f"Can{seed % 3}", colours[(seed + 3) % 6], metallic=0.6, roughness=0.35), segs=12)
                can.rotation_euler = (0, math.radians(90), 0)
                P.append(can)
                lx += 0.25
                continue
            m = C.material(f"Carton{r.randint(0, 5)}", colours[r.randint(0, 5)], roughness=0.8)
            P.append(C.box("Carton", (wdt, hgt, 0.5), at(lx + wdt / 2, ly + 0.02 + hgt / 2, 0), m, bevel=0.01, rot=(0, rot + r.uniform(-4, 4), 0)))
            lx += wdt + 0.05


def tyre_stack(P, x, z, n, seed):
    for i in range(n):
        t = Wh.tyre(name="StackTyre")
        t.rotation_euler = (0, math.radians(-90), math.radians(seed * 37 + i * 21))
        t.scale = (1.0, 1.0, 1.0)
        t.location = C.G(x, 0.12 + i * 0.245, z)
        P.append(t)


def garage():
    P = []
    floor = C.material("GarageFloor", (1, 1, 1), roughness=0.35, tex=T.epoxy())
    lower = C.material("WallPanel", (0.16, 0.18, 0.22), roughness=0.6)
    upper = C.material("GarageBrick", (1, 1, 1), roughness=0.9, tex=T.brick((0.52, 0.5, 0.5), "GarageBrick"))
    ceiling = C.material("Ceiling", (0.25, 0.26, 0.28), roughness=0.9)
    steel = C.material("SteelBlue", (0.1, 0.25, 0.55), metallic=0.6, roughness=0.4)
    galv = C.material("Galvanised", (0.62, 0.64, 0.66), metallic=1.0, roughness=0.45)
    wood = C.material("Ply", (0.62, 0.48, 0.3), roughness=0.8)
    yellow = C.material("FloorYellow", (0.95, 0.7, 0.05), roughness=0.5)
    black = C.material("Black", (0.03, 0.03, 0.03), roughness=0.6)
    red = C.material("ChestRed", (0.7, 0.06, 0.05), metallic=0.4, roughness=0.3, clearcoat=1.0)
    chrome = C.material("Chrome", (0.95, 0.95, 0.95), metallic=1.0, roughness=0.12)
    panel = C.material("LightPanel", (1, 1, 1), emission=(1.0, 0.97, 0.92), strength=3.0)
    shell(P, floor, lower, upper, ceiling)
    lights(P, panel, galv)
    # Beams under the ceiling.
    for x in (-6.0, 0.0, 6.0):
        P.append(C.box("Beam", (0.3, 0.45, 2 * Z), (x, H - 0.25, 0), steel))
    # Floor markings: a yellow frame round the stage and hazard stripes at the door.
    for (sz, pos) in (((8.4, 0.01, 0.12), (0, 0.005, 4.2)), ((8.4, 0.01, 0.12), (0, 0.005, -4.2)),
                      ((0.12, 0.01, 8.4), (4.2, 0.005, 0)), ((0.12, 0.01, 8.4), (-4.2, 0.005, 0))):
        P.append(C.box("Marking", sz, pos, yellow))
    for i in range(16):
        P.append(C.box("Hazard", (0.35, 0.01, 0.7), (-3.8 + i * 0.5, 0.006, -Z + 0.6), yellow if i % 2 else black, rot=(0, 35, 0)))
    # Roller door in the front wall.
    P.append(C.box("DoorFrame", (6.4, 4.6, 0.1), (0, 2.3, -Z + 0.06), galv))
    for i in range(20):
        P.append(C.box("Slat", (6.0, 0.21, 0.08), (0, 0.12 + i * 0.22, -Z + 0.12), C.material("DoorSlat", (0.7, 0.72, 0.74), metallic=0.7, roughness=0.4), bevel=0.02))
    # Back wall: pegboard with tools above a workbench.
    P.append(C.box("Pegboard", (4.5, 1.6, 0.04), (-4.0, 2.2, Z - 0.05), C.material("Pegboard", (1, 1, 1), roughness=0.8, tex=T.pegboard())))
    for i in range(12):
        x = -6.0 + i * 0.36
        ln = 0.25 + 0.05 * (i % 4)
        P.append(C.box("Spanner", (0.04, ln, 0.02), (x, 2.6, Z - 0.09), chrome, bevel=0.008))
        P.append(C.box("Head", (0.09, 0.05, 0.02), (x, 2.6 + ln / 2, Z - 0.09), chrome, bevel=0.01))
    for i in range(5):
        x = -5.6 + i * 0.8
        P.append(C.box("Handle", (0.06, 0.18, 0.04), (x, 1.85, Z - 0.1), red if i % 2 else black, bevel=0.015))
        P.append(C.box("Shaft", (0.02, 0.2, 0.02), (x, 1.66, Z - 0.1), chrome))
    P.append(C.box("BenchTop", (4.5, 0.08, 0.8), (-4.0, 0.95, Z - 0.45), wood, bevel=0.01))
    for x in (-6.1, -1.9):
        for z in (Z - 0.1, Z - 0.8):
            P.append(C.box("BenchLeg", (0.06, 0.92, 0.06), (x, 0.46, z), steel))
    P.append(C.box("Vice", (0.2, 0.18, 0.3), (-2.5, 1.08, Z - 0.5), steel, bevel=0.02))
    P.append(C.box("Toolbox", (0.6, 0.3, 0.3), (-5.3, 1.14, Z - 0.45), red, bevel=0.02))
    # Roll cabinet.
    P.append(C.box("Chest", (1.4, 1.0, 0.6), (3.0, 0.6, Z - 0.4), red, bevel=0.02))
    for i in range(5):
        P.append(C.box("DrawerLine", (1.3, 0.01, 0.01), (3.0, 0.3 + i * 0.18, Z - 0.7), black))
        P.append(C.box("Pull", (0.5, 0.025, 0.03), (3.0, 0.36 + i * 0.18, Z - 0.72), chrome, bevel=0.008))
    for x in (2.4, 3.6):
        P.append(C.cylinder_x("Castor", 0.05, 0.04, (x, 0.05, Z - 0.4), black, segs=12))
    # A sign over the bench.
    P.append(C.box("Sign", (3.0, 0.6, 0.05), (3.0, 4.2, Z - 0.05), C.material("SignBlue", (0.05, 0.2, 0.6), roughness=0.4)))
    P.append(C.box("SignStrip", (2.8, 0.06, 0.06), (3.0, 4.2, Z - 0.09), C.material("Neon", (0.6, 0.9, 1.0), emission=(0.3, 0.8, 1.0), strength=4.0)))
    # Left wall: shelving; right wall: tyres, a lift and an oil drum.
    for z in (-5.0, -2.6, 2.6, 5.0):
        shelving(P, -X + 0.45, z, 90, steel, wood, int(z * 10) % 7 + 5)
    for (z, n) in ((-5.5, 4), (-4.6, 3), (-3.7, 5)):
        tyre_stack(P, X - 0.6, z, n, n)
    for z in (2.0, 5.5):
        P.append(C.box("LiftPost", (0.35, 3.6, 0.35), (X - 0.6, 1.8, z), C.material("LiftRed", (0.75, 0.1, 0.06), metallic=0.3, roughness=0.4), bevel=0.03))
        P.append(C.box("LiftArm", (1.6, 0.1, 0.15), (X - 1.4, 0.35, z), steel, bevel=0.02))
    drum = C.cylinder_x("Drum", 0.3, 0.9, (X - 0.7, 0.45, -1.2), C.material("DrumBlue", (0.05, 0.2, 0.6), metallic=0.5, roughness=0.4), segs=24)
    drum.rotation_euler = (0, math.radians(90), 0)
    P.append(drum)
    return C.join(P, "GarageRoom")


def shop():
    P = []
    floor = C.material("ShopTiles", (1, 1, 1), roughness=0.15, tex=T.tiles())
    lower = C.material("ShopDado", (0.1, 0.1, 0.12), roughness=0.4)
    upper = C.material("ShopWall", (0.9, 0.9, 0.92), roughness=0.7)
    ceiling = C.material("ShopCeiling", (0.95, 0.95, 0.95), roughness=0.9)
    panel = C.material("LightPanel", (1, 1, 1), emission=(1.0, 0.98, 0.95), strength=3.0)
    dark = C.material("ShopDark", (0.06, 0.06, 0.07), roughness=0.35)
    wood = C.material("ShopOak", (0.6, 0.42, 0.25), roughness=0.5)
    neon = C.material("ShopNeon", (1.0, 0.3, 0.7), emission=(1.0, 0.2, 0.65), strength=5.0)
    blue = C.material("ShopNeonBlue", (0.3, 0.7, 1.0), emission=(0.2, 0.6, 1.0), strength=5.0)
    shell(P, floor, lower, upper, ceiling, 0.25)
    lights(P, panel, dark, ((-5, -4), (-5, 4), (5, -4), (5, 4), (0, -4), (0, 4)))
    # Neon lines round the room at head height.
    for (sz, pos, m) in (((2 * X - 0.4, 0.05, 0.05), (0, 3.6, Z - 0.1), neon), ((0.05, 0.05, 2 * Z - 0.4), (-X + 0.1, 3.6, 0), blue),
                         ((0.05, 0.05, 2 * Z - 0.4), (X - 0.1, 3.6, 0), blue)):
        P.append(C.box("NeonLine", sz, pos, m))
    # Rim wall: a grid of display rims on the back wall.
    for i in range(6):
        for j in range(2):
            rr = Wh.rim(i + 5 * j if i + 5 * j < 11 else i)
            rr.rotation_euler = (0, 0, math.radians(90))
            rr.scale = (1.4, 1.4, 1.4)
            rr.location = C.G(-6.5 + i * 1.3, 1.8 + j * 1.2, Z - 0.2)
            P.append(rr)
    P.append(C.box("RimBoard", (8.4, 2.6, 0.06), (-3.25, 2.4, Z - 0.04), dark))
    # Shelves of parts on the right, a counter on the left.
    for z in (-4.0, -1.5, 1.5, 4.0):
        shelving(P, X - 0.45, z, -90, dark, wood, int(abs(z) * 10) % 9 + 11)
    P.append(C.box("Counter", (1.0, 1.05, 4.0), (-X + 1.6, 0.525, -3.0), wood, bevel=0.03))
    P.append(C.box("CounterTop", (1.1, 0.05, 4.1), (-X + 1.6, 1.075, -3.0), dark, bevel=0.01))
    P.append(C.box("Till", (0.4, 0.3, 0.35), (-X + 1.6, 1.25, -2.0), dark, bevel=0.03))
    P.append(C.box("Screen", (0.03, 0.3, 0.4), (-X + 1.45, 1.5, -3.5), C.material("ScreenGlow", (0.2, 0.5, 0.9), emission=(0.2, 0.5, 0.9), strength=2.0)))
    # A podium ring round the turntable.
    P.append(C.lathe("Podium", [(0.0, 3.35), (0.12, 3.35), (0.12, 3.6), (0.0, 3.9)], dark, segs=64, flip=True))
    P[-1].rotation_euler = (0, math.radians(-90), 0)
    P.append(C.box("Banner", (5.0, 1.0, 0.05), (4.0, 4.6, Z - 0.05), C.material("Banner", (0.85, 0.1, 0.2), roughness=0.5)))
    return C.join(P, "ShopRoom")


ITEMS = {"rooms/Garage.glb": garage, "rooms/Shop.glb": shop}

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
            nm = os.path.basename(path).replace(".glb", "")
            C.preview(os.path.join(pv, nm + ".png"), (4.2, 2.3, -6.2), (0, 1.2, 3), size=(640, 360), sun=False, world=(0.3, 0.3, 0.32))
            C.preview(os.path.join(pv, nm + "_back.png"), (-4.6, 1.6, 5.2), (0, 1.0, -3), size=(640, 360), sun=False, world=(0.3, 0.3, 0.32))
