#!/usr/bin/env python3
# Writes the ten car templates Car0.json .. Car9.json beside this file (body measurements,
# tuning, wheels, lamps, markers, accessory holders, paint, neon and plates) and the body
# table src/garage/CarBodies.h that the garage builds the body meshes from, both from
# SHAPES, so the meshes and the templates' sizes cannot drift apart.
# Run it after editing; edit the JSON by hand only for a one-off experiment.
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
import assetgen  # noqa: E402
from assetgen import PAINT as PALETTE, NEON  # noqa: E402
OUT = os.path.dirname(os.path.abspath(__file__))
rgb = assetgen.rgb

# (length, width, clearance, nose, tail, belt, screenBase, rearBase, roofFront, roofBack, roofHeight, inset, bed)
SHAPES = {
 0: (4.2, 1.8, 0.3, 0.8, 0.85, 0.97, 1.0, -1.45, 0.25, -1.0, 1.45, 0.16, False),
 1: (3.7, 1.72, 0.3, 0.82, 0.9, 1.0, 0.85, -1.5, 0.15, -1.35, 1.52, 0.14, False),
 2: (4.5, 1.8, 0.3, 0.8, 0.92, 0.98, 1.05, -2.1, 0.3, -2.0, 1.48, 0.15, False),
 3: (4.4, 1.9, 0.22, 0.62, 0.78, 0.8, 0.75, -1.3, 0.0, -0.65, 1.18, 0.2, False),
 4: (4.6, 1.95, 0.42, 1.02, 1.08, 1.18, 1.05, -2.1, 0.45, -1.95, 1.78, 0.12, False),
 5: (4.68, 1.95, 0.4, 0.98, 1.0, 1.12, 1.0, -0.45, 0.5, -0.35, 1.8, 0.12, True),
 6: (4.66, 1.85, 0.28, 0.8, 0.88, 0.96, 0.95, -1.35, 0.25, -0.85, 1.44, 0.15, False),
 7: (4.66, 1.95, 0.26, 0.78, 0.86, 0.92, 0.55, -1.5, -0.15, -1.0, 1.3, 0.18, False),
 8: (4.6, 1.9, 0.35, 0.95, 1.0, 1.08, 1.65, -2.2, 1.0, -2.15, 1.92, 0.1, False),
 9: (3.2, 1.6, 0.28, 0.82, 0.9, 0.98, 0.8, -1.45, 0.3, -1.4, 1.55, 0.12, False),
}
# name blurb, colour, mass, engine, maxSpeed, brake, maxSteer, COM, gears, wheel (zf, zr, track, radius), spoiler mount, pitch
BASE_GEARS = [1.0, 0.8, 0.66, 0.56, 0.48, 0.42, 0.37, 0.33, 0.3, 0.27]
CARS = {
 0: ("A red hatch: the free first car, even-tempered.", "#CC1410", 1250, 1400, 74, 1400, 43, [0, 0.3, 0.1], BASE_GEARS, (1.3, -1.28, 0.8, 0.34), "roof", (0.4343, 1.7)),
 1: ("A lighter, livelier blue small hatch: a quicker engine for its weight and a tighter lock.", "#1A40BF", 1100, 1400, 70, 1400, 40, [0, 0.3, 0.1], [1.1, 0.88, 0.72, 0.6, 0.52, 0.45, 0.4, 0.36, 0.32, 0.29], (1.18, -1.12, 0.76, 0.32), "roof", (0.45, 1.75)),
 2: ("A heavier yellow estate: more weight and stronger brakes, softer gears.", "#F2CC1A", 1450, 1400, 72, 1600, 43, [0, 0.34, 0.05], [1.15, 0.9, 0.72, 0.6, 0.5, 0.43, 0.38, 0.34, 0.3, 0.27], (1.4, -1.4, 0.8, 0.34), "roof", (0.38, 1.55)),
 3: ("A low green coupe: strong engine, high top speed, sharp brakes, less steering lock.", "#26992E", 1200, 1900, 95, 1800, 38, [0, 0.22, 0.0], BASE_GEARS, (1.38, -1.32, 0.82, 0.33), "boot", (0.5, 1.9)),
 4: ("A tall white SUV: heavy, high centre of mass, big wheels and a big engine.", "#E8E8E8", 1800, 2300, 78, 2000, 40, [0, 0.45, 0.1], BASE_GEARS, (1.45, -1.4, 0.85, 0.38), "roof", (0.36, 1.5)),
 5: ("An orange pickup: the longest car, a cab and an open load bed.", "#FF6B0D", 1900, 2400, 76, 2000, 38, [0, 0.42, 0.3], BASE_GEARS, (1.55, -1.55, 0.85, 0.38), "bed", (0.34, 1.45)),
 6: ("A purple saloon: long and calm, a three-box shape with a boot.", "#6B2FA8", 1400, 1650, 82, 1600, 41, [0, 0.3, 0.05], BASE_GEARS, (1.48, -1.45, 0.8, 0.34), "boot", (0.42, 1.65)),
 7: ("A black muscle car: a long bonnet, the strongest engine for its weight.", "#141414", 1550, 2300, 92, 1700, 39, [0, 0.28, 0.15], BASE_GEARS, (1.5, -1.42, 0.84, 0.35), "boot", (0.33, 1.5)),
 8: ("A silver van: one tall box, heavy and slow to stop.", "#A8ACB4", 1850, 2200, 70, 1900, 42, [0, 0.5, 0.2], BASE_GEARS, (1.52, -1.48, 0.82, 0.35), "roof", (0.37, 1.45)),
 9: ("A pink city car: the shortest, lightest and slowest, with the tightest lock.", "#E86AA8", 950, 1150, 65, 1200, 45, [0, 0.28, 0.05], [1.15, 0.9, 0.74, 0.62, 0.52, 0.45, 0.4, 0.36, 0.32, 0.29], (1.0, -0.98, 0.7, 0.3), "roof", (0.5, 1.85)),
}

def light(color, intensity=0, rng=4, **kw):
    d = {"type": "Light", "color": color, "intensity": intensity, "range": rng}
    d.update(kw)
    return d

def mr(mesh, mats, shadows=True):
    d = {"type": "MeshRenderer", "mesh": mesh, "materials": mats}
    if not shadows: d["castShadows"] = False
    return d

def spot(color, intensity=0, rng=10, angle=60):
    return {"type": "Spot", "color": color, "intensity": intensity, "range": rng, "spotAngle": angle}

# Headlights: warm white, a wide dipped beam reaching well down the lane; the lamps light
# only after dark (HeadLamps). Reversing lamps: a wider, shorter beam behind, lit while
# reversing by the car's own lamp logic (intensity 1).
HEAD_COLOR = [1, 0.93, 0.8]
HEAD_BEAM = {"rng": 24, "angle": 64}
HEAD_AIM = [7, 0, 0]
HEAD_LIT = 4.5
REVERSE_BEAM = {"rng": 9, "angle": 110}
REVERSE_AIM = [28, 180, 0]
# Smoke: soft grey puffs that swell and thin as they rise (tyres), a faint trickle from
# the tail pipe (exhaust); both see-through, not glowing.
TYRE_SMOKE = {"rate": 40, "lifetime": 1.8, "speed": 1.0, "spread": 60, "gravity": 0.35, "drag": 1.2,
              "startColor": [0.9, 0.9, 0.92, 0.6], "endColor": [0.82, 0.82, 0.85, 0], "startSize": 0.4, "endSize": 2.6,
              "maxParticles": 90, "emitting": False}
EXHAUST = {"rate": 14, "lifetime": 1.1, "speed": 1.3, "spread": 14, "gravity": 0.25, "drag": 1.5,
           "startColor": [0.75, 0.76, 0.8, 0.28], "endColor": [0.8, 0.8, 0.82, 0], "startSize": 0.07, "endSize": 0.55,
           "maxParticles": 40}

def particles(settings, seed):
    return [{"type": "MeshRenderer", "materials": ["SmokePuff"], "castShadows": False, "receiveShadows": False},
            {"type": "ParticleSystem", **settings, "seed": seed}]

MODEL = "models/cars/Car%d.glb"
PLATE_OUT = 0.052  # the plates hang on the bumpers, just proud of the models' plate recesses


def glb_doc(path):
    """The JSON part of a committed .glb under assets/."""
    with open(os.path.join(OUT, "..", "..", path), "rb") as f:
        head = f.read(20)
        size = int.from_bytes(head[12:16], "little")
        return json.loads(f.read(size))


def glb_material(path, name):
    """The index of the material called `name` in a model."""
    return [m.get("name") for m in glb_doc(path).get("materials", [])].index(name)


def glb_box(path, name):
    """Centre and size of node `name` in a model, in our frame (a file's x is mirrored)."""
    doc = glb_doc(path)
    node = next(nd for nd in doc["nodes"] if nd.get("name") == name)
    acc = doc["accessors"][doc["meshes"][node["mesh"]]["primitives"][0]["attributes"]["POSITION"]]
    t = node.get("translation", [0, 0, 0])
    lo, hi = acc["min"], acc["max"]
    centre = [-(t[0] + (lo[0] + hi[0]) / 2), t[1] + (lo[1] + hi[1]) / 2, t[2] + (lo[2] + hi[2]) / 2]
    return centre, [hi[i] - lo[i] for i in range(3)]


def car(n):
    L, W, c, nose, tail, belt, sb, rb, rf, rbk, rh, inset, bed = SHAPES[n]
    blurb, paint, mass, eng, vmax, brake, steer, com, gears, (zf, zr, tx, r), mount, (pmin, pmax) = CARS[n]
    h, w = L / 2, W / 2
    wy = round(r + 0.13, 3)  # wheel collider mount height
    comps = [
        {"type": "RigidBody", "mass": mass, "drag": 0.1, "angularDrag": 0.05, "interpolate": True},
    ]
    if n == 0:
        comps += [{"type": "BoxCollider", "center": [0, 0.72, 0.05], "size": [1.76, 0.52, 4.1]},
                  {"type": "BoxCollider", "center": [0, 1.2, -0.25], "size": [1.5, 0.46, 2.1]}]
    else:
        top = max(belt, nose, tail)
        bot = c + 0.16
        cab_top = rh if not bed else rh
        comps += [{"type": "BoxCollider", "center": [0, round((bot + top) / 2, 3), 0], "size": [round(W - 0.04, 3), round(top - bot, 3), round(L - 0.1, 3)]},
                  {"type": "BoxCollider", "center": [0, round((belt + cab_top) / 2, 3), round((sb + rb) / 2, 3)], "size": [round(W - 2 * inset - 0.1, 3), round(cab_top - belt, 3), round(sb - rb, 3)]}]
    comps += [
        {"type": "AudioSource", "clip": "EngineLoop", "loop": True, "playOnAwake": False, "spatialBlend": 1, "minDistance": 3},
        {"type": "VehicleController2017",
         "Wheel_Colliders": ["@WheelFL#WheelCollider", "@WheelFR#WheelCollider", "@WheelRL#WheelCollider", "@WheelRR#WheelCollider"],
         "Wheel_Transforms": ["@WheelFLMesh", "@WheelFRMesh", "@WheelRLMesh", "@WheelRRMesh"],
         "steeringWheel": "@SteeringWheel", "enginePower": eng, "brakePower": brake, "maxSteer": steer, "maxSpeed": vmax,
         "gearsPower": gears, "COM": com, "numberOfGears": 10, "GearShiftDelay": 0.3, "nextGearSpeed": 300,
         "brakeLights": ["@BrakeLampL#Light", "@BrakeLampR#Light"], "reverseLights": ["@ReverseLampL#Light", "@ReverseLampR#Light"],
         "lightMaterial": "BrakeLamp"},
        {"type": "VehicleAudio2017", "EngineSound": "EngineLoop", "gearShiftClip": "GearShift", "crashSound": "@CrashSound#AudioSource", "PitchMin": pmin, "PitchMax": pmax,
         "//": "Silent in the accessory shop as in the garage (any scene whose name contains Garage).", "garageSceneName": "Shop"},
        {"type": "UpgradeLoader",
         "enginePower": [round(eng * (1 + 0.06 * i)) for i in range(11)],
         "maxSpeed": [vmax + 3 * i for i in range(11)],
         "brakeUpgrade": [round(brake * (1 + 0.05 * i)) for i in range(11)]},
        {"type": "T_Rings", "carID": n, **{f"Ring_{k}": [f"@Wheel{p}Mesh/Rim{k}" for p in ("FL", "FR", "RL", "RR")] for k in range(11)}},
        {"type": "T_Roof", "carID": n, "Roofs": [f"@Roofs/Roof{k}" for k in range(5)]},
        {"type": "T_Spoiler", "carID": n, "Spoilers": [f"@Spoilers/Spoiler{k}" for k in range(5)]},
        {"type": "ColorLoader", "Colors": [rgb(p) for p in PALETTE], "mat": "%s#material:%d" % (MODEL % n, glb_material(MODEL % n, "Paint")), "carIndex": n},
        {"type": "PlateLoader", "target1": "@PlateFront", "target2": "@PlateBack", "FileIndex": 0},
        {"type": "FlashLight", "flashLights": ["@IndicatorL#Light", "@IndicatorR#Light"]},
        {"type": "LampGlow", "lamps": ["@ReverseLampL#Light", "@ReverseLampR#Light"]},
        {"type": "HeadLamps", "lamps": ["@HeadLightL#Light", "@HeadLightR#Light"], "litIntensity": HEAD_LIT},
    ]
    # The body, lamps, mirror glass and plate recesses come from the car's model (its parts are
    # Body/Shell, Body/HeadLampL, ...); the wheels, rims, roof items and spoilers from theirs.
    ch = [{"name": "Body", "model": MODEL % n}]
    wheels = {"FL": (-tx, zf), "FR": (tx, zf), "RL": (-tx, zr), "RR": (tx, zr)}
    for p, (x, z) in wheels.items():
        ch.append({"name": f"Wheel{p}", "position": [x, wy, z], "components": [{
            "type": "WheelCollider", "radius": r, "mass": 20, "suspensionDistance": 0.25, "suspensionSpring": round(38000 * mass / 1250),
            "suspensionDamper": round(4200 * mass / 1250), "targetPosition": 0.5, "forwardStiffness": 1.6, "sidewaysStiffness": 1.4}]})
    for p, (x, z) in wheels.items():
        side = -1 if x < 0 else 1
        # The tyre and rim models are made for a 0.34 m wheel; a rim faces +x, so the left
        # side's are turned round.
        ws = round(r / 0.34, 3)
        kids = [{"name": "Tyre", "scale": [1, ws, ws], "model": "models/wheels/Tyre.glb"}]
        for k in range(11):
            o = {"name": f"Rim{k}", "position": [round(side * 0.1, 3), 0, 0], "scale": [1, ws, ws], "model": f"models/wheels/Rim{k}.glb"}
            if side < 0:
                o["rotation"] = [0, 180, 0]
            if k: o["active"] = False
            kids.append(o)
        ch.append({"name": f"Wheel{p}Mesh", "position": [x, r, z], "children": kids})
    ch.append({"name": "SteeringWheel", "position": [round(-w * 0.42, 3), round(belt + 0.05, 3), round(sb - 0.58, 3)], "rotation": [34, 0, 0],
               "children": [{"name": "Rim", "rotation": [90, 0, 0], "scale": [0.36, 0.02, 0.36], "components": [mr("Cylinder", ["Black"])]}]})
    # Each lamp's lit lens is a thin glowing box over the back face of the model's lamp. The
    # brake lamps glow red on the ground as point lamps; the reversing lamps are spot lamps
    # aimed back and down, lighting the way behind while the car reverses.
    for nm, part, mat, col in (("BrakeLampL", "TailLampL", "BrakeLamp", [1, 0.05, 0.02]), ("BrakeLampR", "TailLampR", "BrakeLamp", [1, 0.05, 0.02]),
                               ("ReverseLampL", "ReverseLampL", "ReverseLamp", [1, 1, 0.95]), ("ReverseLampR", "ReverseLampR", "ReverseLamp", [1, 1, 0.95])):
        (lx, ly, lz), (sx_, sy_, sz_) = glb_box(MODEL % n, part)
        o = {"name": nm, "position": [round(lx, 3), round(ly, 3), round(lz - sz_ / 2 - 0.004, 3)],
             "children": [{"name": "Glow", "scale": [round(sx_ - 0.01, 3), round(sy_ - 0.01, 3), 0.006], "components": [mr("Box", [mat], shadows=False)]}]}
        if nm.startswith("Reverse"):
            o = {"template": "lights/Lamp", **o, "rotation": REVERSE_AIM, "overrides": {"#Light": spot(col, **REVERSE_BEAM)}}
        else:
            o["components"] = [light(col)]
        ch.append(o)
    # Headlights: spot lamps just ahead of the model's lamp lenses, dipped onto the road.
    for nm, part in (("HeadLightL", "HeadLampL"), ("HeadLightR", "HeadLampR")):
        (lx, ly, lz), (_, _, sz_) = glb_box(MODEL % n, part)
        ch.append({"template": "lights/Lamp", "name": nm, "position": [round(lx, 3), round(ly, 3), round(lz + sz_ / 2 + 0.02, 3)],
                   "rotation": HEAD_AIM, "overrides": {"#Light": spot(HEAD_COLOR, **HEAD_BEAM)}})
    for nm, x in (("IndicatorL", -(w - 0.08)), ("IndicatorR", w - 0.08)):
        ch.append({"name": nm, "position": [round(x, 3), round(nose - 0.12, 3), round(h - 0.12, 3)],
                   "components": [light([1, 0.55, 0.05], 0, 3)]})
    for p, (x, z) in wheels.items():
        ch.append({"name": f"Skid{p}", "position": [x, 0.0, z], "components": [
            {"type": "AudioSource", "clip": "Skid", "loop": True, "playOnAwake": False, "spatialBlend": 1, "minDistance": 3, "volume": 0.6},
            {"type": "SkidMarks", "CorrespondingCollider": f"@../Wheel{p}#WheelCollider", "skidSound": "@#AudioSource",
             "skidMarkPrefab": "template:skidmarks/SkidMark", "roadFX": "template:skidmarks/RoadMark"}],
            "children": [{"name": "Smoke", "rotation": [-90, 0, 0], "components": [
                {"type": "TyreSmoke", "skid": "@..#SkidMarks", "smoke": "@#ParticleSystem"}] + particles(TYRE_SMOKE, 11 + len(ch))}]})
    hz = -2.2 if n == 0 else round(-h - 0.1, 3)
    ch.append({"name": "Connect_Trigger", "position": [0, 0.45, hz], "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.3, 0.3]}]})
    # Side mirrors and the driver's view (visual only: no collider reaches past the body).
    mz = round(sb - 0.22, 3)
    my_ = round(belt + 0.06, 3)
    # The housings are the model's; the template keeps the reflecting glass.
    ch.append({"template": "effects/SideMirror", "name": "MirrorL", "position": [round(-w - 0.06, 3), my_, mz], "overrides": {"Glass": {"rotation": [-87, -16, 0]}, "Housing": {"active": False}}})
    ch.append({"template": "effects/SideMirror", "name": "MirrorR", "position": [round(w + 0.06, 3), my_, mz], "overrides": {"Glass": {"rotation": [-87, 16, 0]}, "Housing": {"active": False}}})
    ch.append({"template": "effects/CockpitCamera", "position": [round(-w * 0.4, 3), round(belt + 0.15, 3), round(sb - 1.15, 3)]})
    # The tail pipe under the rear bumper on the right, blowing back and a little down.
    ch.append({"name": "Exhaust", "position": [round(w * 0.55, 3), round(c + 0.12, 3), round(-h - 0.04, 3)], "rotation": [8, 180, 0],
               "components": [{"type": "ExhaustSmoke", "car": "@..#VehicleController2017", "smoke": "@#ParticleSystem"}] + particles(EXHAUST, 7)})
    ch.append({"name": "CrashSound", "components": [{"type": "AudioSource", "clip": "Crash", "playOnAwake": False, "spatialBlend": 0}]})
    my = 0.72 if n == 0 else round((c + 0.16 + belt) / 2, 3)
    fz, bz = (1.9, -1.8) if n == 0 else (round(h - 0.2, 3), round(-h + 0.3, 3))
    ch.append({"name": "FrontMarker", "tag": "Front", "position": [0, my, fz], "components": [{"type": "BoxCollider", "size": [0.4, 0.3, 0.3]}]})
    ch.append({"name": "BackMarker", "tag": "Back", "position": [0, my, bz], "components": [{"type": "BoxCollider", "size": [0.4, 0.3, 0.3]}]})
    # Roof items
    rw = round(W - 2 * inset - 0.35, 3)
    rl = round(max(0.7, (rf - rbk) - 0.1), 3)
    roofs = [{"name": "Roof0"}] + [{"name": f"Roof{k}", "active": False, "scale": [rw, 1, rl], "model": f"models/accessories/Roof{k}.glb"} for k in range(1, 5)]
    ch.append({"name": "Roofs", "position": [0, rh, round((rf + rbk) / 2, 3)], "children": roofs})
    if mount == "roof":
        sp_pos = [0, round(rh - 0.02, 3), round(rbk + 0.1, 3)]
    elif mount == "boot":
        sp_pos = [0, round(tail, 3), round(-h + 0.22, 3)]
    else:
        sp_pos = [0, round(belt + 0.32, 3), round(-h + 0.1, 3)]
    sw = round((W - 2 * inset - 0.1) if mount == "roof" else W - 0.2, 3)
    spoilers = [{"name": "Spoiler0"}] + [{"name": f"Spoiler{k}", "active": False, "scale": [sw, 1, 1], "model": f"models/accessories/Spoiler{k}.glb"} for k in range(1, 5)]
    ch.append({"name": "Spoilers", "position": sp_pos, "children": spoilers})
    ch.append({"name": "Neon", "tag": "Neon", "position": [0, round(c - 0.03, 3), 0], "scale": [round(W + 0.04, 3), 1, round(L - 0.5, 3)],
               "components": [mr("NeonStrip", ["Neon"], shadows=False),
                              {"type": "NeonColorLoader", "Colors": [rgb(p) for p in NEON], "mat": "Neon", "CarID": str(n)}],
               "children": [{"name": "Glow", "position": [0, -0.1, 0], "components": [light(rgb(NEON[0])[:3], 3.0, 4.0)]}]})
    ch.append({"name": "PlateFront", "position": [0, round(c + 0.3, 3), round(h + PLATE_OUT, 3)], "rotation": [0, 180, 0], "components": [mr("Plate", ["Plate"], shadows=False)]})
    ch.append({"name": "PlateBack", "position": [0, round(c + 0.3, 3), round(-h - PLATE_OUT, 3)], "components": [mr("Plate", ["Plate"], shadows=False)]})
    return {"//": blurb, "name": f"Car{n}", "tag": "Player", "components": comps, "children": ch}

def bodies_header():
    """SHAPES as the C++ table of CarShape values (src/garage/CarShapes.h), by car number."""
    def num(v):
        return ("true" if v else "false") if isinstance(v, bool) else repr(float(v)) + "f"
    rows = "\n".join("    {%s}," % ", ".join(num(v) for v in SHAPES[n]) for n in sorted(SHAPES))
    return f"""// The car bodies by car number: hatch, small hatch, estate, coupe, SUV, pickup, saloon,
// muscle car, van, city car. Lengths stay within the level bays (4.8 x 2.0 m).
// {assetgen.written_by(__file__)} Edit SHAPES there and run it again.
#pragma once

#include "garage/CarShapes.h"

namespace carpark {{

inline constexpr int kCarBodyCount = {len(SHAPES)};
// clang-format off
inline constexpr CarShape kCarBodies[kCarBodyCount] = {{
{rows}
}};
// clang-format on

}}  // namespace carpark
"""

for n in range(10):
    assetgen.write_json(os.path.join(OUT, f"Car{n}.json"), car(n), __file__)
with open(os.path.join(assetgen.ROOT, "src", "garage", "CarBodies.h"), "w") as f:
    f.write(bodies_header())
print("ok")
