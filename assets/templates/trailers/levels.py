#!/usr/bin/env python3
"""Writes the two trailer layouts, ../levels/Level6.json and ../levels/Level9.json, from the
pieces of ../levels/generate.py (run that one as 'generate.py 6 9' so it leaves these alone).

In both the car starts just ahead of a trailer standing in line behind it: it backs up until
its hitch point ("Connect_Trigger") meets the trailer's hitch trigger, which couples them and
moves the checkpoints on, then tows the trailer round the course into a long bay. The bay's
front corners and its front and back zones see the car (its "Front" and "Back" markers sit in
the front and back zones); its rear corners lie where only the trailer reaches, so a car that
leaves its trailer behind cannot complete the level.

Coordinates as in generate.py: metres, y up, a yaw of 0 faces +z.
"""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.normpath(os.path.join(HERE, "..", "levels"))
spec = importlib.util.spec_from_file_location("levelgen", os.path.join(LEVELS, "generate.py"))
g = importlib.util.module_from_spec(spec)
spec.loader.exec_module(g)
obj, box, r3 = g.obj, g.box, g.r3

# The hitch trigger sits this far ahead of the trailer's origin (trailers/Trailer.json).
HITCH_AHEAD = 2.55
# The bay for a car and its trailer, in its own frame (the car faces +z): the car's centre
# belongs at z = CAR_Z, the trailer then stands between about z = -3.4 and 0.1.
TBAY_W, TBAY_Z0, TBAY_Z1, CAR_Z = 3.2, -4.6, 6.0, 3.0


def trailer_bay(x, z, yaw):
    m = "@../../Manager#ParkingManager"

    def zone(name, cx, cz, sx, sz, comp):
        return obj(name, (cx, 1.0, cz), comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": r3([sx, 2.0, sz])}, comp])

    hw = TBAY_W / 2
    mid, length = (TBAY_Z0 + TBAY_Z1) / 2, TBAY_Z1 - TBAY_Z0
    kids = [
        obj("Pad", (0, 0.004, mid), scale=(TBAY_W - 0.2, 0.008, length - 0.2),
            comps=[g.mesh("Box", "White", False)]),
        obj("TrailerPad", (0, 0.006, -1.65), scale=(TBAY_W - 0.6, 0.008, 3.2),
            comps=[g.mesh("Box", "#9FC4E8", False)]),
        g.line("LineLeft", -hw, TBAY_Z0, -hw, TBAY_Z1, "Yellow", 0.15),
        g.line("LineRight", hw, TBAY_Z0, hw, TBAY_Z1, "Yellow", 0.15),
        g.line("LineEnd", -hw, TBAY_Z1, hw, TBAY_Z1, "Yellow", 0.15),
        g.coin(CAR_Z),
    ]
    # Front corners: the car's body; rear corners: the trailer's.
    for num, cx, cz in [(1, -0.72, 4.0), (2, 0.72, 4.0), (3, -0.62, -1.65), (4, 0.62, -1.65)]:
        kids.append(zone("Corner%d" % num, cx, cz, 0.55, 0.7,
                         {"type": "ParkingTrigger", "tNum": num, "tManager": m}))
    kids.append(zone("FrontZone", 0, CAR_Z + 1.8, 1.4, 1.7,
                     {"type": "TriggerFrontBack", "manager": m, "triggerType": "Front"}))
    kids.append(zone("BackZone", 0, CAR_Z - 1.7, 1.4, 1.7,
                     {"type": "TriggerFrontBack", "manager": m, "triggerType": "Back"}))
    return obj("Bay", (x, 0, z), (0, yaw, 0), children=kids)


def bay_car_point(x, z, yaw):
    """Where the car's centre stands when parked in a trailer bay at (x, z, yaw)."""
    fx, fz = g.fwd(yaw)
    return (x + fx * CAR_Z, z + fz * CAR_Z)


def pickup(hitch_z, zone_len=6.5):
    """The trailer standing on x = 0 facing +z with its hitch trigger at z = hitch_z, and the
    camera zone round it (the top camera helps backing up to it)."""
    trailer = {"template": "trailers/Trailer", "position": [0, 0.05, round(hitch_z - HITCH_AHEAD, 3)]}
    # A little off the centre line: a car lined up with the trailer would otherwise hold the
    # marker exactly between its indicators, which cancels the blinking every frame.
    marker = obj("PickUp", (0.4, 2.4, hitch_z - HITCH_AHEAD), children=[
        obj("Ring", scale=(1.2, 0.08, 1.2), comps=[g.mesh("Cylinder", "Green", False)])])
    # Points down at the trailer's hitch, low enough (below 1.9 m) that it stays under the chase
    # camera's view of the car at its start.
    arrow = obj("HelpArrow", (0, 1.45, hitch_z), (180, 0, 0), scale=(0.45, 0.7, 0.45),
                comps=[g.mesh("Cone", "Yellow", False)])
    guides = obj("PickUpGuides", children=[
        g.line("GuideL", -1.1, hitch_z - 0.5, -1.1, hitch_z + 3.5, "Green", 0.1),
        g.line("GuideR", 1.1, hitch_z - 0.5, 1.1, hitch_z + 3.5, "Green", 0.1)])
    zone = obj("TrailerZone", (0, 1, hitch_z - zone_len / 2 + 1.4), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [6, 2, zone_len]},
        {"type": "TrailerCamera", "cameraIndex": 2, "helpArrow": "@../HelpArrow",
         "checkPoints": "@../PickUpGuides"}])
    return trailer, marker, [arrow, guides, zone]


def checkpoints_with_pickup(marker, trailer, points):
    """Checkpoint 0 is the trailer itself (only the hitch moves past it); then the route's."""
    cps = g.checkpoints(points)
    for i, c in enumerate(cps["children"]):
        c["name"] = "Checkpoint%d" % (i + 1)
    cps["children"] = [marker, trailer] + cps["children"]
    cps["components"][0]["checkpoints"] = ["@PickUp"] + [
        "@Checkpoint%d" % (i + 1) for i in range(len(points))]
    return cps


def trailer_layout(n, title, minutes, pieces, bay_obj, legs, cps_obj):
    kids = list(pieces) + [bay_obj, cps_obj]
    kids.append(obj("Manager", tag="Manager", comps=[{
        "type": "ParkingManager", "minutes": minutes, "timeLimit": True,
        "ParkRenderer": "@../Bay/Pad#MeshRenderer", "clipLost": "Lost"}]))
    kids.append(obj("CarStart", (0, 0.05, 0), (0, 0, 0), comps=[
        {"type": "VehicleLoader", "Vehicle": g.cars()}]))
    kids.append(g.start_burst(0, 0))
    kids.append(g.route(legs))
    doc = obj("Level%d" % n, children=kids)
    return {"//": "Level %d: %s." % (n, title), **doc}


# The hitch trigger 4.7 m behind the start: every car's hitch point reaches it before the
# car's centre has backed up to HITCH_BACK.
HITCH_Z = -4.7
HITCH_BACK = HITCH_Z + 1.9


def level6():
    pieces = [g.road("Road", -8, -12, 32, 46)] + g.lot_walls(-8, -12, 32, 46)
    pieces += [g.cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(-4, 10), (-4, 18), (-4, 26), (5, 14), (5, 22), (17, 30), (30, 38), (19, 20), (29, 20)])]
    pieces += [g.parked_car("ParkedCar0", 20.3, 10, 180, "Blue"),
               g.parked_car("ParkedCar1", 27.7, 10, 180, "White")]
    trailer, marker, extra = pickup(HITCH_Z)
    bx, bz, byaw = 24, 12, 180
    cx, cz = bay_car_point(bx, bz, byaw)
    path = [(0, 6), (0, 30)] + g.arc(10, 30, 10, 180, 90) + [(14, 40)] + g.arc(
        14, 30, 10, 90, 0) + [(24, 24), (cx, cz + 1.5), (cx, cz)]
    legs = [([(0, HITCH_BACK)], True, 2.2), (path, False, 6)]
    cps = checkpoints_with_pickup(marker, trailer, [(0.5, 20, 0), (24.5, 27, 180)])
    return trailer_layout(6, "pick up the trailer and park it", 3, pieces + extra,
                          trailer_bay(bx, bz, byaw), legs, cps)


def level9():
    pieces = [g.road("Road", -42, -12, 6, 54)] + g.lot_walls(-42, -12, 6, 54)
    pieces += g.walls("Island", [(-4.5, 10), (-4.5, 33), (-11.5, 33), (-11.5, 10)])
    slalom = [12, 24]
    pieces += [g.cone("Slalom%d" % i, 0, z) for i, z in enumerate(slalom)]
    pieces += [g.cone("Cone%d" % i, x, z) for i, (x, z) in enumerate(
        [(4, 34), (-8, 50), (-20, 30), (-28, 14), (-40, 24), (-28, 42)])]
    bx, bz = -34, 10
    pieces += [g.parked_car("ParkedCar0", bx - 3.6, bz + 0.5, 0, "Black"),
               g.parked_car("ParkedCar1", bx + 3.6, bz + 0.5, 0, "Green")]
    trailer, marker, extra = pickup(HITCH_Z)
    px, pz = bay_car_point(bx, bz, 0)
    # North through the slalom, round the island, west past the top of the bay, north
    # again until car and trailer stand straight, then back the trailer down into the bay.
    forward = [(0, 4)] + g.weave(6, 32, slalom, 2.2, step=1.0) + [(0, 40)] + g.arc(
        -8, 40, 8, 0, 180) + [(-16, 28)] + g.arc(-24, 28, 8, 0, -90) + [(-26, 20)] + g.arc(
        -26, 28, 8, -90, -180) + [(-34, 36), (-34, 46)]
    back = [(-34, 40), (-34, 24), (px, pz + 0.4), (px, pz)]
    legs = [([(0, HITCH_BACK)], True, 2.2), (forward, False, 5.5), (back, True, 2.5)]
    cps = checkpoints_with_pickup(marker, trailer, [(0.5, 30, 0), (-16, 31.5, 180)])
    return trailer_layout(9, "tow the trailer round the island and back it into a bay", 3,
                          pieces + extra, trailer_bay(bx, bz, 0), legs, cps)


def main():
    docs = {n: make() for n, make in ((6, level6), (9, level9))}
    for n, doc in docs.items():
        g.assetgen.write_json(os.path.join(LEVELS, "Level%d.json" % n), g.dress(doc, "Level%d" % n), __file__)


if __name__ == "__main__":
    main()
