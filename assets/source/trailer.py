# The two-wheel box trailer: a planked bed in a galvanised frame, an A-frame drawbar with its
# coupling head at the hitch point, mudguards over the wheels, a lamp bar with plate at the
# back and a jockey wheel on its clamp. Sizes follow the trailer template (bed 1.7 x 2.6 m
# at 0.6 m, wheels at x = +-0.95, z = -0.2, coupling at z = 2.55, 0.45 m up); the wheels
# themselves are the shared tyre and the steel rim.
#   blender -b --python assets/source/trailer.py -- [--preview DIR]
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy, bmesh
import common as C


def build(preview_dir=None):
    C.reset()
    galv = C.material("Galvanised", (0.62, 0.64, 0.66), metallic=1.0, roughness=0.45)
    size = 512
    # Planks: stripes of wood-grain noise along the length.
    n = C.value_noise(size, 4, 11, 5)
    grain = C.value_noise(size, 16, 12, 3)
    v = np.clip(0.55 + 0.35 * n + 0.25 * np.sin(np.linspace(0, 90, size))[None, :] * grain, 0, 1)
    gap = (np.arange(size) % 64) < 3
    v[:, gap] *= 0.25
    wood = np.stack([0.42 * v, 0.29 * v, 0.17 * v], -1)
    wood_img = C.image("TrailerPlanks", C.rgba(wood), jpeg=True)
    wood_m = C.material("TrailerPlanks", (1, 1, 1), roughness=0.8, tex=wood_img)
    paint = C.material("TrailerPaint", (0.05, 0.16, 0.4), metallic=0.2, roughness=0.4, clearcoat=0.6)
    dark = C.material("TrailerDark", (0.03, 0.03, 0.03), roughness=0.7)
    red = C.material("BrakeLamp", (0.55, 0.02, 0.02), roughness=0.15, emission=(1.0, 0.05, 0.02), strength=0.5)
    amber = C.material("Indicator", (0.9, 0.45, 0.05), roughness=0.15, emission=(1, 0.5, 0.05), strength=0.2)
    white = C.material("ReverseLamp", (0.85, 0.85, 0.85), roughness=0.1, emission=(1, 1, 0.95), strength=0.0)
    plate = C.material("PlateRecess", (0.05, 0.05, 0.05), roughness=0.7)
    root = C.empty("Trailer", (0, 0, 0))
    P = []
    floor = C.box("Floor", (1.64, 0.05, 2.54), (0, 0.64, 0), wood_m)
    C.box_uv(floor, 0.4)
    P.append(floor)
    # Frame: a perimeter of galvanised sections under the bed and up the corners.
    P.append(C.box("FrameL", (0.06, 0.1, 2.6), (-0.8, 0.57, 0), galv, bevel=0.008))
    P.append(C.box("FrameR", (0.06, 0.1, 2.6), (0.8, 0.57, 0), galv, bevel=0.008))
    for z in (-1.27, -0.6, 0.2, 1.27):
        P.append(C.box("Cross", (1.66, 0.08, 0.06), (0, 0.57, z), galv, bevel=0.008))
    # Sides: painted boards with a galvanised top rail and corner posts.
    for (nm, sz, pos) in (("SideL", (0.04, 0.34, 2.6), (-0.83, 0.83, 0)), ("SideR", (0.04, 0.34, 2.6), (0.83, 0.83, 0)),
                          ("Front", (1.7, 0.34, 0.04), (0, 0.83, 1.29)), ("Tail", (1.7, 0.34, 0.04), (0, 0.83, -1.29))):
        P.append(C.box(nm, sz, pos, paint, bevel=0.01))
    for (sz, pos) in (((0.06, 0.04, 2.66), (-0.83, 1.01, 0)), ((0.06, 0.04, 2.66), (0.83, 1.01, 0)),
                      ((1.72, 0.04, 0.06), (0, 1.01, 1.3)), ((1.72, 0.04, 0.06), (0, 1.01, -1.3))):
        P.append(C.box("TopRail", sz, pos, galv, bevel=0.01))
    for sx in (-1, 1):
        for z in (-1.3, 1.3):
            P.append(C.box("Post", (0.06, 0.42, 0.06), (sx * 0.83, 0.8, z), galv, bevel=0.01))
        # Side stakes break up the long boards.
        for z in (-0.65, 0.0, 0.65):
            P.append(C.box("Stake", (0.05, 0.34, 0.05), (sx * 0.855, 0.83, z), galv, bevel=0.008))
        # Mudguards: a curved guard over each wheel on two stays.
        verts, faces = [], []
        R, segs = 0.4, 16
        for i in range(segs + 1):
            a = math.radians(15 + 150 * i / segs)
            for (dx, dr) in ((-0.14, 0.0), (0.14, 0.0), (0.14, 0.015), (-0.14, 0.015)):
                rr = R + dr
                verts.append((sx * 0.95 + dx, 0.33 + rr * math.sin(a), -0.2 + rr * math.cos(a)))
        for i in range(segs):
            for k in range(4):
                a0, a1 = i * 4 + k, i * 4 + (k + 1) % 4
                faces.append((a0 + 4, a1 + 4, a1, a0))
        P.append(C.mesh_object("Mudguard", verts, faces, [dark]))
        P.append(C.box("GuardStay", (0.14, 0.04, 0.04), (sx * 0.87, 0.7, -0.2), galv))
        # Axle stub and leaf spring.
        P.append(C.box("Spring", (0.06, 0.05, 0.9), (sx * 0.8, 0.45, -0.2), galv, bevel=0.01))
    P.append(C.box("Axle", (1.9, 0.06, 0.06), (0, 0.33, -0.2), galv, bevel=0.01))
    # A-frame drawbar meeting at the coupling head.
    for sx in (-1, 1):
        x0, z0, x1, z1 = sx * 0.75, 1.28, sx * 0.05, 2.35
        L = math.hypot(x1 - x0, z1 - z0)
        ang = math.degrees(math.atan2(x1 - x0, z1 - z0))
        P.append(C.box("Drawbar", (0.07, 0.09, L), ((x0 + x1) / 2, 0.52, (z0 + z1) / 2), galv, bevel=0.01, rot=(0, ang, 0)))
    P.append(C.box("Tongue", (0.09, 0.09, 0.35), (0, 0.5, 2.36), galv, bevel=0.01))
    head = C.box("CouplingHead", (0.12, 0.11, 0.24), (0, 0.5, 2.52), C.material("Coupling", (0.6, 0.05, 0.04), roughness=0.4), bevel=0.04, segs=3)
    P.append(head)
    P.append(C.box("Handle", (0.05, 0.05, 0.2), (0, 0.58, 2.45), dark, bevel=0.02, rot=(-15, 0, 0)))
    # Jockey wheel: clamp, post, fork and a small wheel.
    P.append(C.box("Clamp", (0.12, 0.1, 0.12), (0.09, 0.52, 2.2), galv, bevel=0.01))
    P.append(C.cylinder_x("Post", 0.03, 0.55, (0.09, 0.45, 2.2), galv, segs=16))
    P[-1].rotation_euler = (0, math.radians(90), 0)
    P.append(C.lathe("Crank", [(0.0, 0.0), (0.0, 0.04), (0.03, 0.04), (0.03, 0.0)], dark, segs=16))
    P[-1].rotation_euler = (0, math.radians(-90), 0)
    P[-1].location = C.G(0.09, 0.73, 2.2)
    P.append(C.box("Fork", (0.1, 0.12, 0.04), (0.09, 0.17, 2.2), galv))
    jw = C.lathe("JockeyWheel", [(-0.03, 0.04), (-0.035, 0.07), (-0.025, 0.095), (0.025, 0.095), (0.035, 0.07), (0.03, 0.04), (-0.03, 0.04)], dark, segs=24, flip=True)
    jw.location = C.G(0.09, 0.1, 2.2)
    P.append(jw)
    # Lamp bar and plate at the back.
    P.append(C.box("LampBar", (1.74, 0.1, 0.05), (0, 0.64, -1.34), dark, bevel=0.01))
    P.append(C.box("PlateBack", (0.54, 0.13, 0.01), (0, 0.62, -1.37), plate))
    body = C.join(P, "Body")
    body.parent = root
    for nm, x, m, sz in (("BrakeLampL", -0.7, red, (0.22, 0.08, 0.04)), ("BrakeLampR", 0.7, red, (0.22, 0.08, 0.04)),
                         ("ReverseLampL", -0.45, white, (0.08, 0.06, 0.03)), ("ReverseLampR", 0.45, white, (0.08, 0.06, 0.03)),
                         ("IndicatorL", -0.86, amber, (0.06, 0.06, 0.03)), ("IndicatorR", 0.86, amber, (0.06, 0.06, 0.03))):
        o = C.box(nm, sz, (x, 0.66, -1.37), m, bevel=0.01)
        C.apply_all(o)
        o.parent = root
    C.empty("Hitch", (0, 0.45, 2.55), root)
    C.empty("WheelL", (-0.95, 0.33, -0.2), root)
    C.empty("WheelR", (0.95, 0.33, -0.2), root)
    C.export("trailer/Trailer.glb", [root])
    if preview_dir:
        import wheels
        wheels.preview_wheel(-0.95, 0.33, -0.2, 0, 2, 0.33 / 0.34)
        wheels.preview_wheel(0.95, 0.33, -0.2, 0, 2, 0.33 / 0.34)
        C.preview(os.path.join(preview_dir, "trailer.png"), (3.2, 2.2, 4.5), (0, 0.5, 0.3))
        C.preview(os.path.join(preview_dir, "trailer_back.png"), (-2.6, 1.8, -4.0), (0, 0.5, 0))


import numpy as np

if __name__ == "__main__":
    a = C.args()
    pv = a[a.index("--preview") + 1] if "--preview" in a else None
    if pv:
        os.makedirs(pv, exist_ok=True)
    build(pv)
