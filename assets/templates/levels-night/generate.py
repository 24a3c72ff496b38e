#!/usr/bin/env python3
"""Writes the night lot: five layouts (Night0.json .. Night4.json here), its pause menu
(NightPauseMenu.json) and the gameplay scene Scene2 (../../scenes/Scene2.json).

The layouts are built from the day layouts' pieces (../levels/generate.py: lanes, cones,
barriers, parked cars, the bay with its six zones, the autopilot's route), so both scenes
run the same level logic; some are mirrored to turn the other way, and each gets street
lamps, which are the only light worth having once the sun is down. Edit this file and run
it again rather than editing the JSON by hand.
"""

import copy
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))

_spec = importlib.util.spec_from_file_location(
    "day_levels", os.path.join(ASSETS, "templates", "levels", "generate.py"))
day = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(day)

obj, box, road, cone, route, arc, weave = (day.obj, day.box, day.road, day.cone, day.route,
                                           day.arc, day.weave)


def mirror(doc):
    """The layout reflected in the x = 0 plane: positions and route points change the sign of
    x, yaw turns the other way. Zones and colliders are symmetric, so the bay still works."""
    doc = copy.deepcopy(doc)

    def walk(o):
        if isinstance(o, dict):
            if "position" in o:
                o["position"][0] = -o["position"][0]
            if "rotation" in o:
                o["rotation"][1] = -o["rotation"][1]
                o["rotation"][2] = -o["rotation"][2]
            for c in o.get("components", []):
                if c.get("type") == "AutopilotRoute":
                    for p in c["points"]:
                        p[0] = -p[0]
                if c.get("type") == "BoxCollider" and "center" in c:
                    c["center"][0] = -c["center"][0]
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    walk(doc)
    return doc


def lamp(name, x, z, yaw=0):
    """A street lamp: a pole, a glowing head and a warm point light over the lane."""
    return obj(name, (x, 0, z), (0, yaw, 0), children=[
        obj("Pole", (0, 2.5, 0), scale=(0.16, 2.5, 0.16), comps=[day.mesh("Cylinder", "Grey")]),
        obj("Arm", (0, 4.95, 0.6), scale=(0.12, 0.12, 1.3), comps=[day.mesh("Box", "Grey")]),
        obj("Head", (0, 4.85, 1.2), scale=(0.6, 0.14, 0.4),
            comps=[day.mesh("Box", "#FFF1C4", False)]),
        obj("Light", (0, 4.6, 1.2), comps=[
            {"type": "Light", "color": [1, 0.84, 0.56], "intensity": 2.4, "range": 16}]),
        # The lamp's glow turns to the camera while seen and stretches sideways the further
        # off the camera is, as a wet night's lamps seem to through a windscreen.
        obj("Glow", (0, 4.72, 1.2), scale=(2, 2, 2), comps=[
            {"type": "MeshRenderer", "mesh": "Quad", "materials": ["Flare"], "castShadows": False,
             "receiveShadows": False},
            {"type": "SimpleFlare", "flareType": "Negative", "multiplier": 2, "FadeDist": 100}]),
        {"name": "Base", "position": [0, 0.4, 0], "scale": [0.6, 0.8, 0.6],
         "components": [day.mesh("Box", "Concrete"), {"type": "BoxCollider"},
                        {"type": "CollisionItem"}]}])


def start_pad(x, z, yaw):
    """A polished pad under the car's start: a mirror tile of dark stone in which the car
    stands reflected until it drives off."""
    return [obj("StartPadFrame", (x, 0.006, z), (0, yaw, 0), (3.6, 0.012, 6.4),
                [day.mesh("Box", "#B8BEC8", False)]),
            {"template": "effects/ReflectiveTile", "name": "StartPad",
             "position": [x, 0.014, z], "rotation": [0, yaw, 0], "scale": [0.34, 1, 0.62],
             # Dark stone blurs what it mirrors: a quarter of the tile's usual texels will do.
             "overrides": {"#MeshRenderer": {"materials": ["PolishedStone"]},
                           "#MirrorReflection": {"m_TextureSize": 256}}}]


def with_lamps(doc, n, title, spots):
    doc["name"] = "Night%d" % n
    doc["//"] = "Night layout %d: %s." % (n, title)
    doc["children"] = doc["children"] + [lamp("Lamp%d" % i, x, z, yaw)
                                         for i, (x, z, yaw) in enumerate(spots)]
    # One mirror a layout, under the car at its start: a mirror costs a second drawing of
    # the scene each frame it is seen, and the chase camera leaves this one behind.
    start = next(c for c in doc["children"] if c["name"] == "CarStart")
    doc["children"] += start_pad(start["position"][0], start["position"][2],
                                 start.get("rotation", [0, 0, 0])[1])
    return {"//": doc.pop("//"), **doc}


def night0():
    pieces = [road("Road", -6, -6, 6, 36)] + day.lot_walls(-6, -6, 6, 36)
    pieces += day.side_cones("Cone", [-3.4, 3.4], 6, 22, 8)
    pieces += [day.line("Centre%d" % i, 0, z, 0, z + 2) for i, z in enumerate(range(0, 22, 4))]
    doc = day.layout(0, "", 1, (0, 0, 0), pieces, day.bay(0, 30, 0),
                     route([([(0, 10), (0, 24), (0, 30)], False, 8)]))
    return with_lamps(doc, 0, "down a lit lane into the bay",
                      [(-5.2, 4, 90), (5.2, 14, -90), (-5.2, 24, 90), (5.2, 33, -90)])


def night1():
    doc = mirror(day.level1())
    return with_lamps(doc, 1, "a left turn into a bay between two parked cars",
                      [(5.2, 6, -90), (5.2, 18, -90), (-8, 30, 180), (-14, 30, 180)])


def night2():
    doc = mirror(day.level2())
    return with_lamps(doc, 2, "backing into a bay on the left",
                      [(5.2, 8, -90), (5.2, 22, -90), (-7, 33, 180), (-12, 12, 0)])


def night3():
    cz = [12, 24, 36]
    pieces = [road("Road", -7, -6, 7, 60)] + day.lot_walls(-7, -6, 7, 60)
    pieces += [cone("Slalom%d" % i, 0, z) for i, z in enumerate(cz)]
    pieces += day.side_cones("Edge", [-5.5, 5.5], 6, 46, 10)
    path = weave(0, 46, cz, 2.6) + [(0, 54)]
    doc = day.layout(3, "", 1, (0, 0, 0), pieces, day.bay(0, 54, 0),
                     route([(path, False, 6.5)]))
    return with_lamps(doc, 3, "a slalom between the lamps",
                      [(-6.2, 6, 90), (6.2, 18, -90), (-6.2, 30, 90), (6.2, 42, -90),
                       (-6.2, 54, 90)])


def night4():
    doc = mirror(day.level5())
    return with_lamps(doc, 4, "parallel parking on the left under a lamp",
                      [(5.8, 6, -90), (5.8, 20, -90), (5.8, 34, -90), (-6.5, 16, 90)])


# Off until the scene's SettingsLoader applies the stored choices; bloom catches the lamps.
CAMERA_EFFECTS = [
    {"type": "Bloom", "enabled": False, "threshold": 0.7, "intensity": 0.8, "iterations": 3},
    {"type": "SunShafts", "enabled": False, "intensity": 0.5, "maxRadius": 0.5},
    {"type": "MobileColorGrading", "enabled": False, "toneMapping": "ACES", "Exposure": 1.2,
     "Contrast": 1.05, "Saturation": 1.1, "vignetteIntensity": 0.35},
]

EFFECT_TYPES = {"Bloom", "SunShafts", "MobileColorGrading"}
DAY_ONLY = {"effects/TurningSky", "effects/SunFlare"}

LAYOUTS = [night0, night1, night2, night3, night4]


def scene2(count):
    """The night lot: Day_Car's gameplay set-up (controls, pause menu, HUD, autopilot) over
    the night layouts, with a moon, a dark sky and little ambient light."""
    doc = day.day_car(count)
    # Daylight dressing of the day scene has no place after dark.
    objs = [o for o in doc["objects"] if o.get("template") not in DAY_ONLY]
    for o in objs:
        if o.get("template") == "lights/Sun":
            o["rotation"] = [40, 150, 0]
            o["overrides"]["#Light"].update(
                {"intensity": 0.18, "color": [0.55, 0.65, 1.0], "shadows": "None"})
        elif o.get("name") == "Lighting":
            o["components"] = [{"type": "SceneLighting", "ambientLight": [0.1, 0.11, 0.17],
                                "fog": True, "fogColor": [0.03, 0.04, 0.08],
                                "fogDensity": 0.012}]
        elif o.get("name") == "Grass":
            o["components"][0]["materials"] = ["#1C2A1C"]
        elif o.get("name") == "LevelLoader":
            o["components"][0]["Levels"] = ["@/Levels/Night%d" % i for i in range(count)]
            # The night lot's results go under keys of their own, never over the day lot's.
            o["components"][0]["keyPrefix"] = "Night"
        elif o.get("name") == "Levels":
            for i, lv in enumerate(o["children"]):
                lv["template"] = "levels-night/Night%d" % i
            o["children"] = o["children"][:count]
        elif o.get("name") in ("MainCamera", "FarCamera", "TopCamera"):
            cam = o["components"][0]
            cam["clearFlags"] = "SolidColor"
            cam["clearColor"] = "#060912FF"
            if o["name"] == "MainCamera":
                # The effects the settings switch, in the order their passes run, tuned for
                # the dark (the day scene's own, if it has them, make way).
                o["components"] = [c for c in o["components"] if c["type"] not in EFFECT_TYPES]
                o["components"][1:1] = copy.deepcopy(CAMERA_EFFECTS)
        elif o.get("template") == "ui/DriveControls":
            o["children"] = [{"template": "levels-night/NightPauseMenu"}]
        elif o.get("template") == "effects/DayAmbience":
            o["template"] = "effects/NightAmbience"
    # The stored graphics settings apply when the level starts (the day scene may bring its own).
    if not any(c.get("type") == "SettingsLoader" for o in objs for c in o.get("components", [])):
        objs.append(obj("Settings", comps=[{"type": "SettingsLoader"}]))
    # The mode menu unlocks its level buttons from the count of night levels passed.
    objs.append(obj("ModeProgress", comps=[{"type": "ModeProgress"}]))
    return {"//": "The night lot: the mode menu's gameplay scene, five layouts lit by street "
                  "lamps.", "objects": objs}


def write(path, doc):
    stem = os.path.basename(path)[:-5]
    if stem.startswith("Night") and stem[5:].isdigit():
        day.dress(doc, stem)
    day.assetgen.write_json(path, doc, __file__)


def main():
    for n, make in enumerate(LAYOUTS):
        write(os.path.join(HERE, "Night%d.json" % n), make())
    # The night cameras clear to a dark colour and draw no sky, so there is none to pick.
    write(os.path.join(HERE, "NightPauseMenu.json"), day.pause_menu(len(LAYOUTS), skies=False))
    write(os.path.join(ASSETS, "scenes", "Scene2.json"), scene2(len(LAYOUTS)))


if __name__ == "__main__":
    main()
