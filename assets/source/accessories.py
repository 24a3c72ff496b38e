# Roof items and spoilers for the accessory shop. Each is modelled on a unit footprint
# (x and z from -0.5 to 0.5, y up from the mount point), because the car templates scale
# the mount's children to each car's roof or boot width.
#   blender -b --python assets/source/accessories.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
import common as C


def extrude_x(name, prof, x0, x1, mat, parent=None):
    """A bar of cross-section prof ((y, z) points, counter-clockwise seen from +x) from x0 to x1."""
    n = len(prof)
    verts = [(x0, y, z) for (y, z) in prof] + [(x1, y, z) for (y, z) in prof]
    faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((i, j, n + j, n + i))
    o = C.mesh_object(name, verts, faces, [mat])
    b = o.modifiers.new("Bevel", "BEVEL")
    b.width = 0.006
    b.segments = 2
    b.limit_method = "ANGLE"
    return o


def airfoil(chord, thick, camber=0.02, n=12):
    """A cambered blade section in (y, z), leading edge toward +z (the car's front)."""
    top, bot = [], []
    for i in range(n + 1):
        t = i / n
        yt = 5 * thick * (0.2969 * math.sqrt(t) - 0.126 * t - 0.3516 * t * t + 0.2843 * t ** 3 - 0.1036 * t ** 4)
        yc = camber * 4 * t * (1 - t)
        z = chord / 2 - t * chord
        top.append((yc + yt, z))
        bot.append((yc - yt, z))
    return top + bot[::-1][1:-1]


def roof(k):
    dark = C.material("RoofDark", (0.03, 0.03, 0.032), roughness=0.45)
    chrome = C.material("Chrome", (0.95, 0.95, 0.95), metallic=1.0, roughness=0.12)
    P = []
    if k == 1:  # rails with two chrome cross bars
        for sx in (-1, 1):
            P.append(C.box("Rail", (0.05, 0.04, 1.0), (sx * 0.46, 0.08, 0), dark, bevel=0.015))
            for z in (-0.46, 0.46):
                P.append(C.box("Foot", (0.06, 0.08, 0.08), (sx * 0.46, 0.04, z), dark, bevel=0.015))
        for z in (-0.25, 0.25):
            P.append(extrude_x("Bar", [(0.09, 0.02), (0.085, -0.02), (0.115, -0.02), (0.12, 0.02)], -0.47, 0.47, chrome))
            P[-1].location.y = -z
    elif k == 2:  # a streamlined cargo box
        body = C.box("Box", (0.8, 0.26, 0.96), (0, 0.2, 0), C.material("CargoBox", (0.02, 0.02, 0.022), roughness=0.25, clearcoat=1.0), bevel=0.09, segs=4)
        P.append(body)
        P.append(C.box("Seam", (0.81, 0.012, 0.97), (0, 0.2, 0), C.material("CargoSeam", (0.1, 0.1, 0.1), roughness=0.6), bevel=0.005))
        for z in (-0.3, 0.3):
            P.append(C.box("Clamp", (0.84, 0.05, 0.06), (0, 0.05, z), dark, bevel=0.01))
        P.append(C.box("Lock", (0.08, 0.05, 0.02), (0.3, 0.2, 0.48), chrome, bevel=0.008))
    elif k == 3:  # a light bar with four spot lamps
        lamp = C.material("SpotLamp", (1.0, 0.85, 0.35), roughness=0.1, emission=(1.0, 0.82, 0.3), strength=1.5)
        P.append(C.box("Bar", (0.98, 0.06, 0.06), (0, 0.16, 0.3), dark, bevel=0.015))
        for sx in (-1, 1):
            P.append(C.box("Leg", (0.04, 0.16, 0.04), (sx * 0.46, 0.08, 0.3), dark, bevel=0.01))
            P.append(C.box("Rail", (0.04, 0.03, 0.9), (sx * 0.46, 0.03, -0.1), dark, bevel=0.01))
        for i in range(4):
            x = -0.33 + 0.22 * i
            cup = C.lathe("Cup", [(0.0, 0.0), (0.0, 0.05), (0.02, 0.065), (0.08, 0.065), (0.09, 0.0)], dark, segs=24)
            cup.rotation_euler = (0, 0, math.radians(-90))
            cup.location = C.G(x, 0.25, 0.28)
            P.append(cup)
            face = C.lathe("Lens", [(0.0, 0.0), (0.004, 0.03), (0.0, 0.058)], lamp, segs=24)
            face.rotation_euler = (0, 0, math.radians(-90))
            face.location = C.G(x, 0.25, 0.37)
            P.append(face)
    elif k == 4:  # a basket rack carrying a board
        board = C.material("Board", (0.1, 0.33, 0.9), roughness=0.3, clearcoat=1.0)
        for sx in (-1, 1):
            P.append(C.box("Side", (0.03, 0.06, 0.98), (sx * 0.45, 0.1, 0), dark, bevel=0.01))
            for z in (-0.45, 0.45):
                P.append(C.box("Foot", (0.05, 0.08, 0.05), (sx * 0.45, 0.04, z), dark, bevel=0.01))
        for z in (-0.45, -0.15, 0.15, 0.45):
            P.append(C.box("Cross", (0.9, 0.025, 0.025), (0, 0.08, z), dark, bevel=0.008))
        b = C.box("Board", (0.4, 0.06, 1.3), (0, 0.17, 0.05), board, bevel=0.03, segs=2, subdiv=2)
        P.append(b)
        P.append(C.box("Stripe", (0.06, 0.065, 1.1), (0, 0.17, 0.05), C.material("BoardStripe", (0.95, 0.95, 0.95), roughness=0.3), bevel=0.01, subdiv=1))
        for z in (-0.25, 0.35):
            P.append(C.box("Strap", (0.44, 0.075, 0.04), (0, 0.17, z), C.material("Strap", (0.9, 0.5, 0.05), roughness=0.7), bevel=0.005))
    return C.join(P, f"Roof{k}")


def spoiler(k):
    # Gloss black and white rather than the body colour: the paint colour belongs to the car's
    # own paint material, which a separate model cannot share.
    paint = C.material("SpoilerGloss", (0.02, 0.02, 0.022), metallic=0.2, roughness=0.2, clearcoat=1.0)
    white = C.material("SpoilerWhite", (0.9, 0.9, 0.9), metallic=0.1, roughness=0.25, clearcoat=1.0)
    dark = C.material("SpoilerDark", (0.025, 0.025, 0.028), roughness=0.35, clearcoat=0.6)
    carbon = C.material("SpoilerCarbon", (0.06, 0.06, 0.065), metallic=0.3, roughness=0.3, clearcoat=1.0)
    P = []
    if k == 1:  # a lip in the body colour
        P.append(extrude_x("Lip", [(0.0, 0.05), (0.0, -0.14), (0.06, -0.2), (0.045, 0.05)], -0.48, 0.48, paint))
    elif k == 2:  # a tall wing on two uprights with end plates
        P.append(extrude_x("Blade", [(y + 0.3, z - 0.08) for (y, z) in airfoil(0.28, 0.1)], -0.5, 0.5, dark))
        for sx in (-1, 1):
            P.append(C.box("Upright", (0.03, 0.3, 0.1), (sx * 0.32, 0.15, -0.05), dark, bevel=0.01, rot=(12, 0, 0)))
            P.append(C.box("Plate", (0.015, 0.14, 0.32), (sx * 0.505, 0.31, -0.09), dark, bevel=0.01))
    elif k == 3:  # a ducktail with a gurney strip
        P.append(extrude_x("Duck", [(0.0, 0.08), (0.0, -0.16), (0.1, -0.2), (0.11, -0.17), (0.03, 0.08)], -0.5, 0.5, carbon))
        P.append(C.box("Gurney", (1.0, 0.03, 0.015), (0, 0.115, -0.195), dark))
    elif k == 4:  # a swan-neck wing in the body colour
        P.append(extrude_x("Blade", [(y + 0.24, z - 0.12) for (y, z) in airfoil(0.36, 0.09, 0.03)], -0.5, 0.5, paint))
        P.append(extrude_x("Flap", [(y + 0.29, z - 0.32) for (y, z) in airfoil(0.1, 0.12)], -0.5, 0.5, dark))
        for sx in (-1, 1):
            prof = [(0.0, 0.06), (0.0, -0.06), (0.26, -0.14), (0.26, -0.05)]
            o = C.mesh_object("Neck", [(sx * 0.25 - 0.012, y, z) for (y, z) in prof] + [(sx * 0.25 + 0.012, y, z) for (y, z) in prof],
                              [(3, 2, 1, 0), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)], [dark], smooth=False)
            P.append(o)
            P.append(C.box("EndPlate", (0.012, 0.12, 0.4), (sx * 0.5, 0.25, -0.14), white, bevel=0.006))
    return C.join(P, f"Spoiler{k}")


def build(preview_dir=None):
    for k in range(1, 5):
        C.reset()
        o = roof(k)
        C.export(f"accessories/Roof{k}.glb", [o])
        if preview_dir:
            C.preview(os.path.join(preview_dir, f"roof{k}.png"), (1.3, 1.0, 1.5), (0, 0.1, 0), size=(320, 240))
        C.reset()
        o = spoiler(k)
        C.export(f"accessories/Spoiler{k}.glb", [o])
        if preview_dir:
            C.preview(os.path.join(preview_dir, f"spoiler{k}.png"), (1.0, 0.7, -1.3), (0, 0.12, -0.1), size=(320, 240))


if __name__ == "__main__":
    a = C.args()
    pv = a[a.index("--preview") + 1] if "--preview" in a else None
    if pv:
        os.makedirs(pv, exist_ok=True)
    build(pv)
