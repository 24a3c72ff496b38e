#!/usr/bin/env python3
"""Writes the eleven parking layouts (Level0.json .. Level10.json here), the level HUD
templates (../hud/*.json) and the gameplay scene (../../scenes/Day_Car.json).

The layouts are data, but their geometry hangs together (a bay's zones, the lane it sits on,
the parked cars beside it and the autopilot's route into it), so they are laid out here from
a few numbers per level and written out; edit this file and run it again rather than editing
the JSON by hand. Levels 6 and 9 are written once and then kept out of the loop (SKIP) when
the trailer layouts take them over.

Coordinates: metres, y up, a yaw of 0 faces +z and 90 faces +x. A bay is 3.0 m by 6.0 m,
sized for cars from 3.1 m to 4.8 m long and up to 2.0 m wide: its corner zones are touched
and its front and back zones hold the car's end markers when such a car stands within about
0.3 m of the bay's centre, facing the bay's +z.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
import assetgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))
# Layouts taken over by other work; leave their files alone.
SKIP = {6, 9} | set(int(a) for a in sys.argv[1:] if a.isdigit())


cars = assetgen.car_templates


def r3(v):
    return [round(float(x), 3) for x in v]


def fwd(yaw):
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(m, mat, shadows=True):
    c = {"type": "MeshRenderer", "mesh": m, "materials": mat if isinstance(mat, list) else [mat]}
    if not shadows:
        c["castShadows"] = False
    return c


def box(name, x, y, z, sx, sy, sz, mat, yaw=0, collider=False, shadows=True, extra=None, tag=None):
    comps = [mesh("Box", mat, shadows)]
    if collider:
        comps.append({"type": "BoxCollider"})
    if extra:
        comps += extra
    return obj(name, (x, y, z), (0, yaw, 0) if yaw else None, (sx, sy, sz), comps, tag=tag)


# --- pieces of a layout ---------------------------------------------------------------------

def road(name, x0, z0, x1, z1):
    """Asphalt (tagged Road) from corner (x0, z0) to (x1, z1); its top is at y = 0."""
    return box(name, (x0 + x1) / 2, -0.5, (z0 + z1) / 2, abs(x1 - x0), 1, abs(z1 - z0),
               "Asphalt", collider=True, shadows=False, tag="Road")


def line(name, x0, z0, x1, z1, mat="White", width=0.12):
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return box(name, (x0 + x1) / 2, 0.005, (z0 + z1) / 2, width, 0.01, length, mat, yaw=yaw,
               shadows=False)


def cone(name, x, z):
    return dict(obj(name, (x, 0, z), comps=[
        {"type": "RigidBody", "mass": 2.5, "angularDrag": 0.5},
        {"type": "BoxCollider", "center": [0, 0.37, 0], "size": [0.4, 0.74, 0.4]},
        {"type": "CollisionItem"}]), model="models/props/Cone.glb")


def barrier(name, x0, z0, x1, z1):
    """A concrete barrier 0.8 m high and 0.3 m thick from (x0, z0) to (x1, z1)."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return obj(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), (0, yaw, 0), comps=[
        {"type": "BoxCollider", "center": [0, 0.4, 0], "size": r3([0.3, 0.8, length])},
        {"type": "CollisionItem"}], children=[
        obj("Block", (0, 0.4, 0), scale=(0.3, 0.8, length), comps=[mesh("Box", "Concrete")]),
        obj("Stripe", (0, 0.62, 0), scale=(0.32, 0.12, length), comps=[mesh("Box", "Red", False)])])


def walls(prefix, pts, closed=False):
    out = []
    n = len(pts) if closed else len(pts) - 1
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        out.append(barrier("%s%d" % (prefix, i), a[0], a[1], b[0], b[1]))
    return out


PAINTS = ["Blue", "White", "Grey", "Green", "Yellow", "Black", "Red"]


def glb_box(path, name):
    """Centre and size of node `name` of a committed .glb under assets/, in our frame (a file's
    x is mirrored)."""
    with open(os.path.join(ASSETS, path), "rb") as f:
        head = f.read(20)
        doc = json.loads(f.read(int.from_bytes(head[12:16], "little")))
    node = next(nd for nd in doc["nodes"] if nd.get("name") == name)
    acc = doc["accessors"][doc["meshes"][node["mesh"]]["primitives"][0]["attributes"]["POSITION"]]
    t, lo, hi = node.get("translation", [0, 0, 0]), acc["min"], acc["max"]
    return ([-(t[0] + (lo[0] + hi[0]) / 2), t[1] + (lo[1] + hi[1]) / 2, t[2] + (lo[2] + hi[2]) / 2],
            [hi[i] - lo[i] for i in range(3)])


# Parked cars are the two car models no longer than their colliders (4.1 m), as one mesh each.
PARKED = (0, 1)


def parked_car(name, x, z, yaw, paint):
    model = PARKED[PAINTS.index(paint) % len(PARKED)] if paint in PAINTS else PARKED[0]
    wheels = []
    lamps = []
    # The alarm lamps' lit lenses sit on the model's indicators.
    for ln, part in (("AlarmFL", "IndicatorFL"), ("AlarmFR", "IndicatorFR"), ("AlarmRL", "IndicatorRL"),
                     ("AlarmRR", "IndicatorRR")):
        (lx, ly, lz), size = glb_box("models/cars/Car%d.glb" % model, part)
        out = 1 if lz > 0 else -1
        lamps.append(obj(ln, (r3([lx])[0], r3([ly])[0], r3([lz + out * (size[2] / 2 + 0.004)])[0]), comps=[
            {"type": "Light", "enabled": False, "color": [1, 0.6, 0.05], "intensity": 2.5,
             "range": 4}], children=[
            obj("Glow", scale=r3([size[0], size[1], 0.006]), comps=[mesh("Box", "IndicatorLamp", False)])]))
    return obj(name, (x, 0, z), (0, yaw, 0), comps=[
        {"type": "BoxCollider", "center": [0, 0.72, 0.05], "size": [1.76, 0.52, 4.1]},
        {"type": "BoxCollider", "center": [0, 1.2, -0.25], "size": [1.5, 0.46, 2.1]},
        {"type": "AudioSource", "clip": "CarAlarm", "playOnAwake": False, "loop": False,
         "spatialBlend": 1, "minDistance": 4},
        {"type": "CollisionItemCar", "AlarmLights": ["@%s#Light" % l["name"] for l in lamps],
         "AlarmDelay": 0.5}],
        children=[{"name": "Body", "model": "models/cars/Parked%d.glb" % model}] + wheels + lamps)


# The bay in its own frame: the parked car faces +z, centred on the origin.
BAY_W, BAY_L = 3.0, 6.0


def coin(z=0.0, height=2.1):
    """The prize over a bay: a gold coin spinning on the vertical, high enough that the car
    parks under it, so a player sees from the start where the level wants them."""
    return obj("Coin", (0, height, z), comps=[{"type": "Rotator", "dir": [0, 1, 0], "speed": 120}],
               children=[
        obj("Rim", rot=(90, 0, 0), scale=(0.9, 0.05, 0.9), comps=[mesh("Cylinder", "CoinGold")]),
        obj("Face", rot=(90, 0, 0), scale=(0.66, 0.065, 0.66),
            comps=[mesh("Cylinder", "CoinFace", False)])])


def start_burst(x, z, yaw=0):
    """Columns of light rising at the car's four corners while "Get ready..." is on: a
    one-shot effect that removes itself as the fade lifts and the car may go (3 s)."""
    def sparks(i, cx, cz):
        return obj("Sparks%d" % i, (cx, 0.05, cz), (-90, 0, 0), comps=[
            {"type": "ParticleSystem", "rate": 70, "burst": 20, "lifetime": 0.8, "speed": 2.6,
             "spread": 8, "gravity": 1.5, "drag": 0.2, "startColor": [0.55, 0.9, 1, 1],
             "endColor": [0.2, 0.5, 1, 0], "colorVariation": [1, 1, 1, 1],
             "startSize": 0.13, "endSize": 0.03, "additive": True, "maxParticles": 80,
             "seed": 7 + i}])
    corners = [(-1.3, 2.5), (1.3, 2.5), (-1.3, -2.5), (1.3, -2.5)]
    return obj("StartBurst", (x, 0, z), (0, yaw, 0),
               comps=[{"type": "TimedObjectDetroyer", "destroyTime": 3}],
               children=[sparks(i, cx, cz) for i, (cx, cz) in enumerate(corners)])


def bay(x, z, yaw, closed_end="front"):
    m = "@../../Manager#ParkingManager"

    def zone(name, cx, cz, sx, sz, comp):
        return obj(name, (cx, 1.0, cz), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": r3([sx, 2.0, sz])}, comp])

    hw, hl = BAY_W / 2, BAY_L / 2
    kids = [
        obj("Pad", (0, 0.004, 0), scale=(BAY_W - 0.2, 0.008, BAY_L - 0.2),
            comps=[mesh("Box", "White", False)]),
        line("LineLeft", -hw, -hl, -hw, hl, "Yellow", 0.15),
        line("LineRight", hw, -hl, hw, hl, "Yellow", 0.15),
    ]
    if closed_end in ("front", "back"):
        end = hl if closed_end == "front" else -hl
        kids.append(line("LineEnd", -hw, end, hw, end, "Yellow", 0.15))
    kids.append(coin())
    # Corner zones: tNum 1..4 drive t0..t3 of the level's controller.
    corners = [(1, -0.72, 1.45), (2, 0.72, 1.45), (3, -0.72, -1.45), (4, 0.72, -1.45)]
    for num, cx, cz in corners:
        kids.append(zone("Corner%d" % num, cx, cz, 0.55, 0.7,
                         {"type": "ParkingTrigger", "tNum": num, "tManager": m}))
    kids.append(zone("FrontZone", 0, 1.85, 1.4, 1.7,
                     {"type": "TriggerFrontBack", "manager": m, "triggerType": "Front"}))
    kids.append(zone("BackZone", 0, -1.85, 1.4, 1.7,
                     {"type": "TriggerFrontBack", "manager": m, "triggerType": "Back"}))
    return obj("Bay", (x, 0, z), (0, yaw, 0), children=kids)


def checkpoints(points):
    kids = []
    for i, (x, z, yaw) in enumerate(points):
        kids.append(obj("Checkpoint%d" % i, (x, 0, z), (0, yaw, 0), comps=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [6, 3, 1.2]},
            {"type": "Checkpoint"}], children=[
            obj("PostL", (-3.2, 1.3, 0), scale=(0.3, 1.3, 0.3), comps=[mesh("Cylinder", "Orange")]),
            obj("PostR", (3.2, 1.3, 0), scale=(0.3, 1.3, 0.3), comps=[mesh("Cylinder", "Orange")]),
            obj("Banner", (0, 2.7, 0), scale=(6.7, 0.35, 0.12), comps=[mesh("Box", "Green", False)]),
            obj("Stripe", (0, 0.006, 0), scale=(6, 0.01, 0.5), comps=[mesh("Box", "Green", False)])]))
    return obj("Checkpoints", comps=[{"type": "CheckpointManager",
                                      "checkpoints": ["@Checkpoint%d" % i for i in range(len(points))]}],
               children=kids)


# --- routes -----------------------------------------------------------------------------------

def arc(cx, cz, r, a0, a1, step=10):
    """Points on a circle round (cx, cz), angles in degrees measured from +x towards +z,
    from a0 to a1 (excluding a0)."""
    n = max(2, int(abs(a1 - a0) / step))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cz + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(1, n + 1)]


def weave(z0, z1, cones_z, amp, x=0.0, step=1.0):
    """A slalom from (x, z0) to (x, z1) passing the cones at cones_z alternately on the left
    and the right, as a smooth curve."""
    pts = []
    marks = [(z0, 0.0)] + [(cz, (-amp if i % 2 == 0 else amp)) for i, cz in enumerate(cones_z)] + [
        (z1, 0.0)]
    for (za, xa), (zb, xb) in zip(marks, marks[1:]):
        n = max(2, int((zb - za) / step))
        for i in range(1, n + 1):
            t = i / n
            s = (1 - math.cos(math.pi * t)) / 2
            pts.append((x + xa + (xb - xa) * s, za + (zb - za) * t))
    return pts


def route(legs):
    """legs: [(points, reverse, mph)]"""
    pts, rev, mph = [], [], []
    for points, r, v in legs:
        for p in points:
            pts.append([round(p[0], 3), 0, round(p[1], 3)])
            rev.append(r)
            mph.append(v)
    return obj("AutopilotRoute", comps=[
        {"type": "AutopilotRoute", "points": pts, "reverse": rev, "speeds": mph}])


# --- the layouts -----------------------------------------------------------------------------

def layout(n, title, minutes, start, pieces, bay_obj, rt, cps=None):
    kids = list(pieces)
    kids.append(bay_obj)
    if cps:
        kids.append(checkpoints(cps))
    kids.append(obj("Manager", tag="Manager", comps=[{
        "type": "ParkingManager", "minutes": minutes, "timeLimit": True,
        "ParkRenderer": "@../Bay/Pad#MeshRenderer", "clipLost": "Lost"}]))
    kids.append(obj("CarStart", (start[0], 0.05, start[1]), (0, start[2], 0), comps=[
        {"type": "VehicleLoader", "Vehicle": cars()}]))
    kids.append(start_burst(start[0], start[1], start[2]))
    kids.append(rt)
    doc = obj("Level%d" % n, children=kids)
    doc = {"//": "Level %d: %s." % (n, title), **doc}
    return doc


def lot_walls(x0, z0, x1, z1, prefix="Wall"):
    return walls(prefix, [(x0, z0), (x1, z0), (x1, z1), (x0, z1)], closed=True)


def side_cones(prefix, xs, z0, z1, spacing):
    out = []
    i = 0
    z = z0
    while z <= z1 + 1e-6:
        for x in xs:
            out.append(cone("%s%d" % (prefix, i), x, z))
            i += 1
        z += spacing
    return out


def level0():
    pieces = [road("Road", -6, -6, 6, 38)] + lot_walls(-6, -6, 6, 38)
    pieces += side_cones("Cone", [-3.6, 3.6], 4, 24, 5)
    pieces += [line("Centre%d" % i, 0, z, 0, z + 2) for i, z in enumerate(range(0, 24, 4))]
    return layout(0, "straight ahead into the bay", 1, (0, 0, 0), pieces, bay(0, 32, 0),
                  route([([(0, 10), (0, 26), (0, 32)], False, 9)]))


def level1():
    pieces = [road("Road", -6, -6, 16, 31)] + lot_walls(-6, -6, 16, 31)
    pieces += [parked_car("ParkedCar0", 11, 22.7, 90, "Blue"),
               parked_car("ParkedCar1", 11, 29.3, 90, "White")]
    pieces += side_cones("Cone", [-3.8], 4, 24, 5)
    path = [(0, 8), (0, 20)] + arc(5, 20, 5, 180, 90) + [(8, 26), (11, 26)]
    return layout(1, "a right turn into a bay between two parked cars", 1, (0, 0, 0), pieces,
                  bay(11, 26, 90), route([(path, False, 7)]))


def level2():
    pieces = [road("Road", -6, -6, 14, 34)] + lot_walls(-6, -6, 14, 34)
    pieces += [parked_car("ParkedCar0", 10.5, 16.7, -90, "Grey"),
               parked_car("ParkedCar1", 10.5, 23.3, -90, "Red")]
    pieces += side_cones("Cone", [-4], 4, 28, 6)
    fwd_leg = [(0, 10), (0, 25)]
    back = arc(5, 25, 5, 180, 270) + [(7, 20), (10.5, 20)]
    # Backing in: the bay faces -x, its open end towards the lane.
    return layout(2, "backing into a bay", 1, (0, 0, 0), pieces,
                  bay(10.5, 20, -90, closed_end="back"),
                  route([(fwd_leg, False, 7), (back, True, 4)]))


def level3():
    cz = [12, 24, 36, 48]
    pieces = [road("Road", -7, -6, 7, 72)] + lot_walls(-7, -6, 7, 72)
    pieces += [cone("Slalom%d" % i, 0, z) for i, z in enumerate(cz)]
    pieces += side_cones("Edge", [-5.5, 5.5], 6, 58, 8)
    path = weave(0, 58, cz, 2.6) + [(0, 66)]
    return layout(3, "a cone slalom", 1, (0, 0, 0), pieces, bay(0, 66, 0),
                  route([(path, False, 7)]))


def level4():
    c = 20
    pieces = [road("Road", -6, -6, 16, 38)] + lot_walls(-6, -6, 16, 38)
    a = arc(7, c, 7, 180, 135)
    ex, ez = a[-1]
    d = 0.7071
    bx, bz = ex + 5 * d, ez + 5 * d
    pieces += [parked_car("ParkedCar0", bx + 3.3 * d, bz - 3.3 * d, 45, "Green"),
               parked_car("ParkedCar1", bx - 3.3 * d, bz + 3.3 * d, 45, "Yellow")]
    pieces += side_cones("Cone", [-3.8], 4, 28, 6)
    path = [(0, 8), (0, c)] + a + [(ex + 2 * d, ez + 2 * d), (bx, bz)]
    return layout(4, "an angled bay", 1, (0, 0, 0), pieces, bay(bx, bz, 45),
                  route([(path, False, 7)]))


def parallel(z_gap, x_car=3.2, x_lane=0.2, r=5.0):
    """Parked cars in front of and behind a gap centred on z_gap, the bay between them and the
    reversing S-curve into it; returns (pieces, bay, forward leg end, reverse leg)."""
    front_z, back_z = z_gap + 8.5, z_gap - 7.0
    dx = x_car - x_lane
    phi = math.acos(1 - dx / (2 * r))
    dz = 2 * r * math.sin(phi)
    end_s = z_gap + 1.2
    zs = end_s + dz
    a1 = arc(x_lane + r, zs, r, 180, 180 + math.degrees(phi))
    a2 = arc(x_car - r, end_s, r, math.degrees(phi), 0)
    rev = a1 + a2 + [(x_car, z_gap)]
    pieces = [parked_car("ParkedFront", x_car, front_z, 0, "White"),
              parked_car("ParkedBack", x_car, back_z, 0, "Blue")]
    pieces.append(line("Kerb", x_car + 1.9, back_z - 3, x_car + 1.9, front_z + 3, "Yellow", 0.2))
    return pieces, bay(x_car, z_gap, 0, closed_end="none"), (x_lane, zs), rev


def level5():
    pieces = [road("Road", -6, -6, 7, 40)] + lot_walls(-6, -6, 7, 40)
    p, b, (lx, lz), rev = parallel(16)
    pieces += p
    pieces += side_cones("Cone", [-4.2], 4, 32, 7)
    return layout(5, "parallel parking between two cars", 1, (0.2, 0, 0), pieces, b,
                  route([([(lx, 8), (lx, lz)], False, 6), (rev, True, 3.5)]))


def level6():
    pieces = [road("Road", -6, -6, 46, 46)] + lot_walls(-6, -6, 46, 46)
    pieces += walls("Island", [(6, 6), (34, 6), (34, 30), (6, 30)], closed=True)
    pieces += [parked_car("ParkedCar0", 36.7, 2, 180, "Red"),
               parked_car("ParkedCar1", 43.3, 2, 180, "Grey")]
    pieces += [cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(-4, 36), (-2, 42), (4, 44), (36, 44), (42, 42), (44, 36)])]
    path = [(0, 10), (0, 30)] + arc(8, 30, 8, 180, 90) + [(20, 38), (32, 38)] + arc(
        32, 30, 8, 90, 0) + [(40, 20), (40, 8), (40, 2)]
    return layout(6, "a round trip through checkpoints", 2, (0, 0, 0), pieces,
                  bay(40, 2, 180), route([(path, False, 8)]),
                  cps=[(0, 20, 0), (20, 38, 90), (40, 20, 180)])


def level7():
    centre = [(0, -4), (0, 20), (20, 20), (20, 46)]
    left = [(-3, -4), (-3, 23), (17, 23), (17, 46)]
    right = [(3, -4), (3, 17), (23, 17), (23, 46)]
    pieces = [road("Road", -6, -6, 26, 48)]
    pieces += walls("WallL", left) + walls("WallR", right)
    pieces += [barrier("WallEnd", 17, 46, 23, 46), barrier("WallStart", -3, -4, 3, -4)]
    pieces += [cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(-2.3, 8), (2.3, 12), (9, 22.3), (12, 17.7), (22.3, 30)])]
    path = [(0, 6), (0, 15)] + arc(5, 15, 5, 180, 90) + [(10, 20), (15, 20)] + arc(
        15, 25, 5, 270, 360) + [(20, 32), (20, 42)]
    return layout(7, "tight turns in a walled lane", 1, (0, 0, 0), pieces, bay(20, 42, 0),
                  route([(path, False, 6)]))


def level8():
    pieces = [road("Road", -7, -6, 8, 96)] + lot_walls(-7, -6, 8, 96)
    cz = [24, 36]
    pieces += [cone("Slalom%d" % i, 0, z) for i, z in enumerate(cz)]
    p, b, (lx, lz), rev = parallel(72)
    pieces += p
    pieces += side_cones("Edge", [-5.2], 8, 56, 8)
    path = [(0, 8)] + weave(12, 48, cz, 2.4) + [(lx, 60), (lx, lz)]
    return layout(8, "checkpoints, a slalom and parallel parking", 2, (0, 0, 0), pieces, b,
                  route([(path, False, 7), (rev, True, 3.5)]),
                  cps=[(0, 12, 0), (0, 50, 0)])


def level9():
    pieces = [road("Road", -30, -6, 6, 58)] + lot_walls(-30, -6, 6, 58)
    pieces += walls("Island", [(-4.5, 10), (-4.5, 42), (-13.5, 42), (-13.5, 10)])
    pieces += [parked_car("ParkedCar0", -21.3, 4, 180, "Black"),
               parked_car("ParkedCar1", -14.7, 4, 180, "Green")]
    pieces += [cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(3.5, 20), (3.5, 34), (-1, 54), (-17, 54), (-22, 30)])]
    path = [(0, 10), (0, 42)] + arc(-9, 42, 9, 0, 180) + [(-18, 30), (-18, 12), (-18, 4)]
    return layout(9, "a U-turn round an island", 2, (0, 0, 0), pieces, bay(-18, 4, 180),
                  route([(path, False, 8)]), cps=[(0, 30, 0), (-9, 51, -90)])


def level10():
    pieces = [road("Road", -6, -6, 40, 52)]
    pieces += walls("Wall", [(-6, -6), (6, -6), (6, 30), (40, 30), (40, 52), (-6, 52)], closed=True)
    cz = [12, 24]
    pieces += [cone("Slalom%d" % i, 0, z) for i, z in enumerate(cz)]
    bx, bz = 24, 45
    pieces += [parked_car("ParkedCar0", bx - 3.3, bz, 180, "Red"),
               parked_car("ParkedCar1", bx + 3.3, bz, 180, "Yellow"),
               parked_car("ParkedCar2", bx + 9.9, bz, 180, "Blue")]
    pieces += [cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(-4.5, 40), (10, 49), (36, 33), (-4.5, 30)])]
    r = 5
    xs = bx + r
    path = weave(0, 30, cz, 2.4) + arc(6, 30, 6, 180, 90) + [(14, 36), (xs, 36)]
    back = arc(xs, 36 + r, r, -90, -180) + [(bx, 43), (bx, bz)]
    return layout(10, "a slalom, a turn and backing into a row", 2, (0, 0, 0), pieces,
                  bay(bx, bz, 180, closed_end="back"),
                  route([(path, False, 7), (back, True, 3.5)]))


# --- the level's screens ----------------------------------------------------------------------

def rect(amin, amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    c = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        c["pivot"] = list(pivot)
    return c


def ui(name, r, comps=(), children=(), active=None):
    return obj(name, comps=[r] + list(comps), children=list(children) or None, active=active)


def text(s, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": list(color), "alignment": align,
            "horizontalOverflow": "Overflow"}


def image(color, **kw):
    d = {"type": "Image", "color": list(color)}
    d.update(kw)
    return d


TOP = 0.9  # the banner's strip is the top tenth of every screen: nothing goes above this line


def icon(name, kind, amin, pos, box, color=(1, 1, 1, 1)):
    return ui(name, rect(amin, pos=pos, size=box), [image(color, icon=kind, raycastTarget=False)])


FULL = dict(amin=(0, 0), amax=(1, 1))
# Opaque: the HUD bar and the "PARKED!" sign behind a result card must not show through it.
PANEL = (0.08, 0.1, 0.16, 1.0)


def label(name, s, size, amin, pos, box, color=(1, 1, 1, 1), align="MiddleCenter", active=None):
    return ui(name, rect(amin, pos=pos, size=box), [text(s, size, color, align)], active=active)


def button(name, caption, calls, amin, pos, box, color=(0.2, 0.55, 0.95, 1), size=30):
    return ui(name, rect(amin, pos=pos, size=box),
              [image(color, cornerRadius=14, shadow=6), {"type": "Button", "onClick": calls}],
              [ui("Label", rect((0, 0), (1, 1)), [text(caption, size)])])


call = assetgen.call


def complete_panel():
    s = "@../..#Success"
    stars = [label("Stars%d" % n, "\u2605" * n + "\u2606" * (3 - n), 84, (0.5, 0.5), (0, 110),
                   (420, 100), (1, 0.85, 0.1, 1), active=False) for n in (1, 2, 3)]
    return ui("CompletePanel", rect((0, 0), (1, 1)), [image((0, 0, 0, 0.55))], [
        # Left of the middle: the medium banner placed with this panel takes the bottom-right
        # corner.
        ui("Window", rect((0.5, 0.5), pos=(-60, 0), size=(620, 480)),
           [image(PANEL, cornerRadius=22, shadow=18), {"type": "UiGroup"}], [
            label("Title", "LEVEL COMPLETE", 48, (0.5, 0.5), (0, 190), (600, 70),
                  (0.45, 1, 0.45, 1))] + stars + [
            label("Coins", "Awarded Coins : 0", 34, (0.5, 0.5), (0, 52), (600, 50)),
            label("BestTime", "Best Time : 00:00", 30, (0.5, 0.5), (0, 8), (600, 40)),
            label("CurrentTime", "CurrentTime : 00:00", 30, (0.5, 0.5), (0, -32), (600, 40)),
            button("Next", "Next", [call(s.replace("../..", "../../.."), "Continue")],
                   (0.5, 0.5), (190, -160), (170, 76), (0.2, 0.7, 0.3, 1)),
            button("Retry", "Retry", [call(s.replace("../..", "../../.."), "Retry")],
                   (0.5, 0.5), (0, -160), (170, 76)),
            button("Exit", "Exit", [call(s.replace("../..", "../../.."), "Exit")],
                   (0.5, 0.5), (-190, -160), (170, 76), (0.75, 0.3, 0.25, 1)),
            button("Replay", "\u25B6 REPLAY", [call("@/ReplayHud#ReplayViewer", "Play")],
                   (0.5, 0.5), (0, -88), (240, 48), (0.45, 0.3, 0.8, 1), 26)])],
        active=False)


def replay_hud():
    """The replay bar (pause, speeds, cameras, the replay clock) and the ghost's label, on a
    canvas of their own above the HUD."""
    v = "@../..#ReplayViewer"
    grey, red = (0.1, 0.14, 0.2, 0.85), (0.85, 0.2, 0.2, 1)
    # Bottom left, clear of the medium banner that the complete panel leaves in the
    # bottom-right corner.
    bar = ui("Bar", rect((0, 0), pos=(16, 16), size=(900, 92), pivot=(0, 0)),
             [image((0, 0, 0, 0.55), cornerRadius=18)], [
        ui("Dot", rect((0, 0.5), pos=(36, 0), size=(22, 22)), [image(red)]),
        label("Title", "REPLAY", 30, (0, 0.5), (110, 12), (130, 40), (1, 1, 1, 1)),
        label("Clock", "0:00 / 0:00", 22, (0, 0.5), (110, -20), (150, 30), (0.8, 0.85, 0.9, 1)),
        button("Pause", "PAUSE", [call(v, "TogglePause")], (0.5, 0.5), (-205, 0), (150, 64), grey, 26),
        button("Slower", "0.5\u00D7", [call(v, "Slower")], (0.5, 0.5), (-85, 0), (90, 64), grey, 26),
        button("Normal", "1\u00D7", [call(v, "Normal")], (0.5, 0.5), (10, 0), (90, 64), grey, 26),
        button("Faster", "2\u00D7", [call(v, "Faster")], (0.5, 0.5), (105, 0), (90, 64), grey, 26),
        label("Speed", "1\u00D7", 30, (0.5, 0.5), (190, 0), (70, 40), (1, 0.85, 0.2, 1)),
        button("Camera", "", [call(v, "NextCamera")], (1, 0.5), (-116, 0), (200, 64),
               (0.2, 0.55, 0.95, 1)),
    ], active=False)
    bar["children"][-1]["children"][0]["components"][1]["text"] = "AS PLAYED"
    # Under the countdown, on a dark pill of its own so it reads over any scenery.
    ghost = ui("GhostLabel", rect((0.5, 1), pos=(-280, -186), size=(200, 36)),
               [image((0, 0, 0, 0.45))],
               [label("Text", "GHOST", 24, (0, 0), (0, 0), (0, 0), (0.55, 0.85, 1, 1))])
    ghost["children"][0]["components"][0] = rect((0, 0), (1, 1))
    return {"//": "The replay bar, shown while a recorded attempt plays back, and the ghost's "
                  "time against the best pass. Include it at the scene's root as \"ReplayHud\".",
            **obj("ReplayHud", comps=[
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                 "sortingOrder": 25},
                {"type": "ReplayViewer", "bar": "@Bar", "pauseText": "@Bar/Pause/Label#Text",
                 "speedText": "@Bar/Speed#Text", "cameraText": "@Bar/Camera/Label#Text",
                 "clockText": "@Bar/Clock#Text", "cameras": "@/Controls#CameraManager",
                 "hideWhileWatching": ["@/Controls/DriveOverlay", "@/HUD/Play"]},
                {"type": "GhostCar", "deltaText": "@GhostLabel/Text#Text",
                 "label": "@GhostLabel"}], children=[bar, ghost])}


def failed_panel():
    pm = "@/Controls#PauseMen"
    # FailReason says which of the two ended the attempt.
    return ui("FailedPanel", rect((0, 0), (1, 1)), [image((0.15, 0, 0, 0.55)),
        {"type": "FailReason", "reasonText": "@Window/Hint#Text"}], [
        ui("Window", rect((0.5, 0.5), pos=(-60, 0), size=(620, 360)),
           [image(PANEL, cornerRadius=22, shadow=18), {"type": "UiGroup"}], [
            label("Title", "LEVEL FAILED", 52, (0.5, 0.5), (0, 110), (600, 80), (1, 0.4, 0.35, 1)),
            label("Hint", "Too many collisions or the time ran out.", 26, (0.5, 0.5), (0, 30),
                  (600, 40), (0.85, 0.85, 0.9, 1)),
            button("Retry", "Retry", [call(pm, "Retry")], (0.5, 0.5), (110, -100), (190, 80)),
            button("Exit", "Exit", [call(pm, "Exit")], (0.5, 0.5), (-110, -100), (190, 80),
                   (0.75, 0.3, 0.25, 1))])], active=False)


def confetti(count=18):
    colours = [(1, 0.3, 0.3, 1), (1, 0.85, 0.1, 1), (0.3, 0.6, 1, 1), (0.4, 1, 0.4, 1),
               (1, 0.5, 0.1, 1), (0.9, 0.3, 1, 1), (0.3, 1, 0.9, 1), (1, 1, 1, 1)]
    bits = []
    rng = random.Random(22)  # a fixed scatter: the same file every time it is written
    while len(bits) < count:
        x = 0.05 + 0.9 * rng.random()
        y = 0.25 + 0.6 * rng.random()
        if 0.2 < x < 0.8 and 0.6 < y:  # the PARKED! sign's place
            continue
        i = len(bits)
        w, h = ((12, 26), (18, 18), (10, 22))[i % 3]
        spin = (140 + 37 * (i % 6)) * (1 if i % 2 else -1)
        bits.append(ui("Bit%d" % i, rect((round(x, 3), round(y, 3)), pos=(0, 0), size=(w, h)),
                       [image(colours[i % len(colours)], cornerRadius=2, raycastTarget=False),
                        {"type": "Rotator", "dir": [0, 0, 1], "speed": spin}]))
        bits[-1]["rotation"] = [0, 0, (i * 47) % 360]
    return bits


def level_hud():
    celebration = [
        ui("Parked", rect((0.5, 0.5), pos=(0, 170), size=(700, 120)),
           [text("PARKED!", 96, (0.4, 1, 0.4, 1)),
            {"type": "AudioSource", "clip": "Success", "playOnAwake": True, "spatialBlend": 0}],
           active=False),
        # Paper bits that spin where they were thrown, round the sign rather than over it;
        # they are cleared just before the complete panel comes up over them.
        ui("Confetti", rect((0, 0), (1, 1)), [{"type": "TimedObjectDetroyer", "destroyTime": 6.8}],
           confetti(), active=False),
        # And in the lot, four confetti cannons at the car's corners (ConfettiCannons moves
        # them to the car), each firing once, up and back towards the chase camera, in its
        # own two colours; the paper tumbles and flutters down between the car and the player.
        obj("ConfettiCannons", comps=[{"type": "ConfettiCannons"}], children=[
            obj("Cannon%d" % i, pos=(x, 0.4, z), rot=(-60, yaw, 0), comps=[
                {"type": "MeshRenderer", "materials": ["Confetti"], "castShadows": False,
                 "receiveShadows": False},
                {"type": "ParticleSystem", "rate": 0, "burst": 70, "lifetime": 4.5, "speed": 11,
                 "spread": 26, "gravity": -5, "drag": 2.4, "startColor": list(a) + [1],
                 "colorVariation": list(b) + [1], "endColor": [1, 1, 1, 0], "fadeOnly": True,
                 "startSize": 0.17, "endSize": 0.17, "spinSpeed": 540, "maxParticles": 70,
                 "seed": 31 + i}])
            for i, (x, z, yaw, a, b) in enumerate([
                (-1.3, 1.9, -150, (1, 0.2, 0.3), (1, 0.85, 0.1)),
                (1.3, 1.9, 150, (0.15, 0.5, 1), (0.3, 1, 0.55)),
                (-1.3, -1.9, -160, (0.2, 0.9, 1), (1, 0.55, 0.1)),
                (1.3, -1.9, 160, (1, 0.3, 0.85), (0.55, 0.3, 1))])],
            active=False)]
    # One dark rounded bar under the banner strip; labels light enough to read over the sky.
    top = ui("TopBar", rect((0.5, TOP), pos=(-50, -46), size=(600, 76)),
             [image((0.04, 0.06, 0.1, 0.78), cornerRadius=20, shadow=8)], [
        label("TimeLabel", "TIME", 22, (0, 0.5), (70, 17), (120, 30), (0.85, 0.9, 0.95, 1)),
        label("Countdown", "00:00", 36, (0, 0.5), (70, -12), (160, 40)),
        label("CollisionsLabel", "COLLISIONS", 22, (0.5, 0.5), (0, 17), (200, 30),
              (0.85, 0.9, 0.95, 1)),
        label("Collisions", "0", 36, (0.5, 0.5), (0, -12), (120, 40), (1, 0.75, 0.3, 1)),
        label("CoinsLabel", "COINS", 22, (1, 0.5), (-80, 17), (140, 30), (0.85, 0.9, 0.95, 1)),
        ui("Coins", rect((1, 0.5), pos=(-80, -12), size=(160, 40)),
           [text("0", 36, (1, 0.85, 0.1, 1)), {"type": "CoinsScript"}])])
    return obj("HUD", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 20},
        {"type": "Success", "LoadingTXT": "@LoadingText#Text", "loadingPsign": "@ParkSign",
         "Completepanel": "@CompletePanel", "Next_BUtton": "@CompletePanel/Window/Next",
         "particles": ["@Parked", "@Confetti", "@ConfettiCannons"], "garageName": "Garage"}], children=[
        top,
        ui("Play", rect((0, 0), (1, 1)), [], [
            button("Pause", "II", [call("@/Controls#PauseMen", "Pause")], (1, 1), (-180, -140),
                   (96, 96), (0, 0, 0, 0.5), 40),
            button("Help", "?", [call("@../..#Success", "ActiveHelper")], (1, 1), (-290, -140),
                   (96, 96), (0, 0, 0, 0.5), 40)]),
        # Wide enough for the longer line at the smallest readable size, and low enough to
        # clear the pause and help buttons above it on a narrow screen.
        ui("HelpPanel", rect((0.5, 1), pos=(0, -250), size=(800, 110)), [image((0, 0, 0, 0.6))], [
            label("Text", "Drive into the marked bay and stop with the whole car inside it,\n"
                  "facing the bay's closed end. Each hit counts; the fourth fails the level.",
                  22, (0.5, 0.5), (0, 0), (780, 100))], active=False),
        ui("ParkSign", rect((0.5, 0.5), pos=(0, 40), size=(220, 220)),
           [{"type": "Image", "color": [0.15, 0.45, 1, 0.9], "imageType": "Filled",
             "fillMethod": "Radial360", "fillAmount": 0}],
           [label("P", "P", 140, (0.5, 0.5), (0, 0), (200, 200))], active=False),
    ] + celebration + [
        complete_panel(),
        failed_panel(),
        ui("StartFade", rect((0, 0), (1, 1)), [image((0, 0, 0, 0.45))],
           [label("Text", "Get ready...", 48, (0.5, 0.5), (0, 0), (600, 80))]),
        label("LoadingText", "", 48, (0.5, 0.5), (0, -250), (700, 70)),
    ])


# The skies a player may pick in the pause menu, by the picker's option: the day lot's own
# turning sky first, as the scene starts with it.
SKIES = [("Day", "TurningSky"), ("Sunset", "SunsetSky"), ("Overcast", "OvercastSky")]


def sky_picker():
    """The pause menu's sky choice: a list of the skies and a button that steps to the next
    one (after the last, the first)."""
    return ui("Sky", rect((0.5, TOP), pos=(375, -92), size=(270, 120)),
              [{"type": "SkyboxChanger", "_dropdown": "@Choice#Dropdown",
                "Skyboxes": [m for _, m in SKIES]}], [
        label("Title", "SKY", 22, (0.5, 1), (0, -14), (270, 30), (0.85, 0.9, 1, 1)),
        ui("Choice", rect((0, 0), pos=(100, 35), size=(190, 70)),
           [image((0.16, 0.24, 0.4, 1), cornerRadius=14, shadow=6),
            {"type": "Dropdown", "options": [n for n, _ in SKIES], "captionText": "@Caption#Text",
             "onValueChanged": [call("@..#SkyboxChanger", "ChangeSkybox")], "itemHeight": 48,
             "itemFontSize": 26}], [
            ui("Caption", rect((0, 0), (1, 1), pos=(-14, 0)), [text(SKIES[0][0], 28)]),
            label("Arrow", "\u25BE", 26, (1, 0.5), (-22, 0), (30, 40), (0.85, 0.9, 1, 1))]),
        button("Next", "\u25B6", [call("@..#SkyboxChanger", "NextSkybox")], (0, 0), (235, 35),
               (70, 70), (0.16, 0.24, 0.4, 1), 28)])


def pause_menu(count, skies=True):
    ls = "@../..#LevelSelect"
    cells = []
    for i in range(count):
        col, row = i % 6, i // 6
        x, y = -337.5 + col * 135, 68 - row * 140
        cells.append(ui("Level%d" % i, rect((0.5, 0.5), pos=(x, y), size=(124, 130)),
                        [image((0.2, 0.45, 0.85, 1), cornerRadius=14),
                         {"type": "Button", "interactable": False,
                          "onClick": [call("@..#LevelSelect", "SelectLevel", i),
                                      call("@..#LevelSelect", "SelectLevelNow")]}], [
            label("Number", str(i + 1), 44, (0.5, 0.5), (0, 18), (120, 60)),
            label("Star1", "\u2605", 26, (0.5, 0.5), (-30, -22), (36, 36), (1, 0.85, 0.1, 1), active=False),
            label("Star2", "\u2605", 26, (0.5, 0.5), (0, -22), (36, 36), (1, 0.85, 0.1, 1), active=False),
            label("Star3", "\u2605", 26, (0.5, 0.5), (30, -22), (36, 36), (1, 0.85, 0.1, 1), active=False),
            # A level never passed has no time yet: "--:--" is drawn for its "00:00".
            ui("Best", rect((0.5, 0.5), pos=(0, -48), size=(120, 28)),
               [dict(text("00:00", 22, (0.85, 0.9, 1, 1)), placeholder="00:00", placeholderShown="--:--")]),
            ui("Lock", rect((0, 0), (1, 1)), [image((0.05, 0.05, 0.08, 0.8), cornerRadius=14)],
               [icon("Padlock", "padlock", (0.5, 0.5), (40, 42), (30, 30), (0.75, 0.75, 0.8, 1))])]))
    # Bottom of the screen and left of the middle, clear of the medium banner placed with
    # the pause menu in the bottom-right corner.
    grid = ui("Levels", rect((0.5, 0), pos=(-150, 170), size=(820, 300)), [
        {"type": "LevelSelect", "inGarage": False, "levelName": "Day_Car",
         "Locks": ["@Level%d/Lock" % i for i in range(count)],
         "buttons": ["@Level%d#Button" % i for i in range(count)],
         "star1Level": ["@Level%d/Star1" % i for i in range(count)],
         "star2Level": ["@Level%d/Star2" % i for i in range(count)],
         "star3Level": ["@Level%d/Star3" % i for i in range(count)],
         "bestTime": ["@Level%d/Best#Text" % i for i in range(count)],
         "loading": "@../../Loading"}], cells)
    pm = "@/Controls#PauseMen"
    return obj("PauseCanvas", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
         "sortingOrder": 40}], children=[
        ui("PausePanel", rect((0, 0), (1, 1)), [image((0.02, 0.04, 0.1, 0.82))], [
            label("Title", "PAUSED", 52, (0.5, TOP), (-150, -40), (600, 70)),
            button("Resume", "Resume", [call(pm, "Resume")], (0.5, TOP), (-380, -120), (200, 70),
                   (0.2, 0.7, 0.3, 1)),
            button("Retry", "Retry", [call(pm, "Retry")], (0.5, TOP), (-150, -120), (200, 70)),
            button("Exit", "Exit", [call(pm, "Exit")], (0.5, TOP), (80, -120), (200, 70),
                   (0.75, 0.3, 0.25, 1)),
            label("Choose", "Choose a level", 28, (0.5, TOP), (-150, -188), (600, 40),
                  (0.85, 0.9, 1, 1)),
            grid] + ([sky_picker()] if skies else []), active=False),
        ui("Loading", rect((0, 0), (1, 1)), [image((0, 0, 0, 0.85))],
           [label("Text", "Loading...", 52, (0.5, 0.5), (0, 0), (600, 80))], active=False)])


def day_car(count):
    """The gameplay scene: every layout (hidden; the level loader shows the chosen one), the
    cameras, the driving controls with the pause menu, the HUD and the autopilot."""
    hud = "@/HUD"
    manager = {
        "FailedMenu": hud + "/FailedPanel", "Controller": hud + "/Play",
        "CollistionCountText": hud + "/TopBar/Collisions#Text",
        "FinishScoreText": hud + "/CompletePanel/Window/Coins#Text",
        "Helper": hud + "/HelpPanel", "AlarmSound": "@/Sounds/Alarm#AudioSource",
        "star1": hud + "/CompletePanel/Window/Stars1", "star2": hud + "/CompletePanel/Window/Stars2",
        "star3": hud + "/CompletePanel/Window/Stars3",
        "bestTime": hud + "/CompletePanel/Window/BestTime#Text",
        "currentTime": hud + "/CompletePanel/Window/CurrentTime#Text",
        "_text": hud + "/TopBar/Countdown#Text"}
    levels = [{"template": "levels/Level%d" % i, "active": False,
               "overrides": {"Manager#ParkingManager": manager}} for i in range(count)]
    cams = [
        obj("MainCamera", (0, 3, -8), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 60, "farClipPlane": 600}, {"type": "AudioListener"},
            {"type": "SmoothFollow", "distance": 7, "height": 2.8, "offset": [0, 0.8, 0]},
            # Switched on and off from the saved settings (all off on a fresh save).
            {"type": "Bloom", "threshold": 0.9, "intensity": 0.7, "iterations": 2},
            {"type": "SunShafts", "sunTransform": "@/SunFlare", "intensity": 0.6, "maxRadius": 0.4},
            {"type": "MobileColorGrading", "toneMapping": "None", "Exposure": 1.0,
             "Contrast": 1.05, "Saturation": 1.2, "vignetteIntensity": 0.4}]),
        obj("FarCamera", (0, 8, -14), comps=[
            {"type": "Camera", "enabled": False, "fieldOfView": 55, "farClipPlane": 600},
            {"type": "SmoothFollow2", "distance": 14, "height": 7, "damping": 3}]),
        obj("TopCamera", (0, 22, -4), comps=[
            {"type": "Camera", "enabled": False, "fieldOfView": 50, "farClipPlane": 600},
            {"type": "SmoothFollow2", "distance": 3, "height": 20, "damping": 4}]),
        obj("Camera-4-Orbit", (0, 3, -6), (20, 0, 0), comps=[
            {"type": "Camera", "enabled": False, "fieldOfView": 60, "farClipPlane": 600},
            {"type": "CameraMove", "distance": 7, "minDistance": 4, "maxDistance": 14,
             "yOffset": 1, "pinchSpeed": 0.5, "canDrag": True, "newXValue": -15}])]
    objects = [
        {"template": "lights/Sun", "rotation": [50, -30, 0], "overrides": {"#Light": {
            "type": "Directional", "intensity": 1.1, "color": [1, 0.97, 0.9], "shadows": "Soft"}}},
        obj("Lighting", comps=[{"type": "SceneLighting", "ambientLight": [0.45, 0.47, 0.52],
                                "skybox": "TurningSky"}]),
        box("Grass", 0, -0.52, 20, 400, 1, 400, "Grass", collider=True, shadows=False),
        obj("LevelLoader", comps=[{"type": "LevelLoader",
                                   "Levels": ["@/Levels/Level%d" % i for i in range(count)]}]),
        {"name": "Levels", "children": levels},
    ] + cams + [
        {"template": "ui/DriveControls",
         "components": [{"type": "PauseMen", "PauseMenu": "@PauseCanvas/PausePanel",
                         "mobileControlls": "@DriveOverlay", "startFade": "@/HUD/StartFade",
                         "LoadingText": "@/HUD/LoadingText#Text", "garageName": "Garage"}],
         "children": [{"template": "hud/PauseMenu"}],
         "overrides": {"#CameraManager": {"camerasName": ["MainCamera", "FarCamera", "TopCamera",
                                                           "Camera-4-Orbit", "CockpitCamera"]}}},
        {"template": "hud/LevelHud"},
        {"template": "hud/ReplayHud"},
        # Scenery round the lot (every layout lies within x -30..40, z -32..104). The sun
        # shafts take the flare low ahead of the lot as their sun: the light's own sun is
        # behind the chase camera.
        {"template": "effects/TurningSky"},
        # The town beyond the lots' walls (assets/source/town.py keeps it clear of every layout).
        {"name": "Town", "model": "models/town/Town.gltf"},
        {"template": "effects/WaterPlane", "name": "Sea", "position": [-95, -0.01, 40],
         "scale": [10, 1, 20]},
        obj("SeaSwitch", comps=[{"type": "SeaSwitch", "sea": "@/Sea"}]),
        {"template": "effects/SunFlare", "name": "SunFlare", "position": [-90, 10, 340]},
        obj("Lamps", children=[{"template": "effects/LampPost", "name": "Lamp%d" % i,
                                "position": [-36, 0, z], "rotation": [0, 90, 0]}
                               for i, z in enumerate([0, 25, 50, 75, 100])]),
        # The stored graphics settings (effects, frame counter, vsync, quality) apply here.
        obj("Settings", comps=[{"type": "SettingsLoader"}]),
        obj("Sounds", children=[obj("Alarm", comps=[
            {"type": "AudioSource", "clip": "Warning", "playOnAwake": False, "spatialBlend": 0}])]),
        # Wind, birds, far traffic and the sea, switched by the Ambient sound setting.
        {"template": "effects/DayAmbience"},
        obj("Autopilot", comps=[{"type": "Autopilot", "inputSystem": "@/Controls#InputSystem",
                                 "nextButton": hud + "/CompletePanel/Window/Next#Button",
                                 "retryButton": hud + "/CompletePanel/Window/Retry#Button",
                                 "failedRetryButton": hud + "/FailedPanel/Window/Retry#Button"}]),
    ]
    return {"//": "The parking levels: one scene for all of them.", "objects": objects}


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


# Boxes the layout's dressing model (models/levels/NAME.gltf, made by assets/source/levels.py
# from these very boxes) draws instead: asphalt, concrete, red bands and painted lines. Their
# renderers are switched off and their colliders stay; the bay's markings, which the parking
# rules recolour, stay drawn by their own renderers.
DRESSED = {"Asphalt", "Concrete", "Red", "White", "Yellow"}


def dress(doc, stem):
    def walk(o, in_bay):
        in_bay = in_bay or o.get("name") == "Bay"
        for c in o.get("components", []):
            if (c.get("type") == "MeshRenderer" and c.get("mesh") == "Box" and not in_bay
                    and c.get("materials", [""])[0] in DRESSED):
                c["enabled"] = False
        for ch in o.get("children", []):
            walk(ch, in_bay)
    walk(doc, False)
    doc.setdefault("children", []).insert(0, {"name": "Dressing", "model": "models/levels/%s.gltf" % stem})
    return doc


def write(path, doc):
    stem = os.path.basename(path)[:-5]
    if stem.startswith("Level") and stem[5:].isdigit():
        dress(doc, stem)
    assetgen.write_json(path, doc, __file__)


def main():
    for n, make in enumerate(LEVELS):
        if n in SKIP:
            continue
        write(os.path.join(HERE, "Level%d.json" % n), make())
    hud_dir = os.path.join(ASSETS, "templates", "hud")
    os.makedirs(hud_dir, exist_ok=True)
    write(os.path.join(hud_dir, "LevelHud.json"), level_hud())
    write(os.path.join(hud_dir, "ReplayHud.json"), replay_hud())
    write(os.path.join(hud_dir, "PauseMenu.json"), pause_menu(len(LEVELS)))
    write(os.path.join(ASSETS, "scenes", "Day_Car.json"), day_car(len(LEVELS)))


if __name__ == "__main__":
    main()
