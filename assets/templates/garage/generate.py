#!/usr/bin/env python3
# Writes the garage's UI templates beside this file (Wallet, CarSelection, CustomizePanel,
# GarageStage, ShopPanel) and the scene assets/scenes/Shop.json. The Garage scene itself is
# shared with the menus and edited in place.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
import assetgen  # noqa: E402
from assetgen import PAINT as PALETTE, NEON, rgb, call  # noqa: E402
ROOT = assetgen.ASSETS
CAR_NAMES = ["Hatch", "Sprint", "Estate", "Coupe GT", "Trail SUV", "Pickup", "Saloon", "Muscle", "Cargo Van", "City Mini"]
CAR_PRICES = [0, 1000, 1800, 2500, 3200, 4000, 3000, 4500, 3800, 1200]
ENGINE = [100, 150, 200, 250, 300, 400, 500, 600, 800, 1000]
SPEED = [120, 170, 220, 270, 330, 420, 520, 640, 820, 1050]
BRAKE = [80, 120, 160, 200, 250, 320, 400, 500, 650, 850]
RING_PRICE = [0, 200, 250, 300, 300, 350, 400, 300, 450, 500, 600]
ROOF_PRICE = [0, 250, 400, 350, 300]
SPOILER_PRICE = [0, 200, 350, 600, 300]
PANEL = [0.08, 0.09, 0.12, 0.82]
BTN = [0.16, 0.36, 0.78, 1]
GREEN = [0.12, 0.55, 0.2, 1]
RED = [0.75, 0.12, 0.1, 1]

def rect(x, y, w, h, anchor=(0, 0)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": [x, y], "sizeDelta": [w, h]}
def place(ax, ay, x, y, w, h, pivot=None):
    """A rectangle pinned at (ax, ay) of its parent, so it keeps to its edge or corner on every
    screen; y anchors of 0.9 sit just under the banner strip at the top (a tenth of the height)."""
    r = {"type": "UiRect", "anchorMin": [ax, ay], "anchorMax": [ax, ay], "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    if pivot: r["pivot"] = list(pivot)
    return r
TOP = 0.9  # the banner's strip is the top tenth of every screen
GOLD = [1, 0.84, 0.25, 1]
def icon(name, x, y, size, kind, color=(1, 1, 1, 1)):
    return {"name": name, "components": [rect(x, y, size, size), {"type": "Image", "icon": kind, "color": list(color), "raycastTarget": False}]}
def money(name, x, y, w, h, t, size=30, color=(1, 0.85, 0.2, 1), align="MiddleLeft"):
    """A price or balance: the coin stands for the currency, so the text's " $" is not drawn."""
    o = text(name, x, y, w, h, t, size, color, align)
    o["components"][1]["dropSuffix"] = " $"
    return o
def modal(name, w, h, children, active=False):
    """A message over the dimmed screen: the whole screen catches the touch, the card holds
    the message in the middle."""
    o = {"name": name, "components": [fill(), {"type": "Image", "color": [0.02, 0.03, 0.05, 0.7]}],
         "children": [panel("Box", 0, 0, w, h, children, at=place(0.5, 0.5, 0, 0, w, h), radius=22)]}
    o["children"][0]["components"].append({"type": "UiGroup"})  # fades and slides in
    if not active: o["active"] = False
    return o
def fill():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
def text(name, x, y, w, h, t, size=22, color=(1, 1, 1, 1), align="MiddleCenter", anchor=(0, 0)):
    return {"name": name, "components": [rect(x, y, w, h, anchor), {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align, "horizontalOverflow": "Overflow"}]}
def label(t, size=22, color=(1, 1, 1, 1)):
    return {"name": "Label", "components": [fill(), {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False}]}
def button(name, x, y, w, h, t, calls, color=BTN, size=24, children=(), active=True, at=None, radius=14):
    o = {"name": name, "components": [at or rect(x, y, w, h), {"type": "Image", "color": list(color), "cornerRadius": radius, "shadow": 6}, {"type": "Button", "onClick": calls}],
         "children": ([label(t, size)] if t else []) + list(children)}
    if not active: o["active"] = False
    return o
def panel(name, x, y, w, h, children, color=PANEL, active=True, at=None, radius=16):
    o = {"name": name, "components": [at or rect(x, y, w, h), {"type": "Image", "color": list(color), "cornerRadius": radius, "shadow": 10}], "children": children}
    if not active: o["active"] = False
    return o
def group(name, children, active=True):
    o = {"name": name, "components": [fill()], "children": children}
    if not active: o["active"] = False
    return o
def save(path, obj):
    assetgen.write_json(os.path.join(ROOT, path), obj, __file__)

# ---- wallet --------------------------------------------------------------------------
wallet = {"//": "The garage's coin wallet: the balance display at the top left, the purchase and refusal sounds and the offer window shown when an accessory lacks coins. Keyed on \"Coins\" like the rest of the game.",
  "name": "Wallet",
  "components": [fill(), {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
                 {"type": "T_Money", "totalMoneyKey": "Coins", "totalMoneyText": "@Balance/Amount#Text", "showOfferWindow": "@OfferWindow",
                  "buyClip": "Buy", "errorClip": "Error"},
                 {"type": "PanelSwitch"}],
  "children": [
    panel("Balance", 0, 0, 240, 56, [icon("Coin", 30, 28, 40, "coin", GOLD), money("Amount", 140, 28, 170, 50, "0 $", 32)],
          at=place(0, TOP, 16, -10, 240, 56, pivot=(0, 1)), radius=28),
    modal("OfferWindow", 520, 240, [
        text("Title", 260, 170, 480, 50, "Not enough coins", 32),
        text("Body", 260, 115, 480, 40, "Win levels to earn more coins.", 24, (0.85, 0.85, 0.85, 1)),
        button("Close", 260, 45, 200, 56, "OK", [call("@../../..#PanelSwitch", "SetFalse", "@../../../OfferWindow")])]),
  ]}
save("templates/garage/Wallet.json", wallet)

# ---- car selection -------------------------------------------------------------------
sel = {"//": "The car selection: next/previous, price, lock, buy, select, and the way to customising and to the accessory shop. Scenes give it /Stage/CarPoint (where the car stands), /Canvas/Wallet (the wallet) and /Canvas/Customize (the customise panel).",
  "name": "CarSelection",
  "components": [fill(), {"type": "VehicleSelect",
     "vehicles": [f"template:cars/Car{n}" for n in range(10)], "point": "@/Stage/CarPoint", "Values": CAR_PRICES,
     "Lock": "@Lock", "Shop": "@NoCoins", "Buy": "@MainMenu/Buy", "vehiclePriceText": "@Price/Amount#Text",
     "Loading": "@Loading", "tMoney": "@/Canvas/Wallet#T_Money", "mainMenu": "@MainMenu", "customizeMenu": "@/Canvas/Customize",
     "selectButtons": "@SelectButtons"}, {"type": "PanelSwitch"},
     {"type": "CarInfo", "select": "@#VehicleSelect", "names": CAR_NAMES, "nameText": "@MainMenu/Info/Name#Text",
      "pricePanel": "@Price", "ownedBadge": "@MainMenu/Owned",
      "engineBar": "@MainMenu/Info/EngineBar#Image", "speedBar": "@MainMenu/Info/SpeedBar#Image", "brakeBar": "@MainMenu/Info/BrakeBar#Image"}],
  "children": [
    group("SelectButtons", [
        button("Previous", 0, 0, 90, 120, "<", [call("@../..#VehicleSelect", "PrevCar")], size=48, at=place(0, 0.5, 70, 0, 90, 120)),
        button("Next", 0, 0, 90, 120, ">", [call("@../..#VehicleSelect", "NextCar")], size=48, at=place(1, 0.5, -70, 0, 90, 120))]),
    panel("Price", 0, 0, 230, 56, [icon("Coin", 30, 28, 40, "coin", GOLD), money("Amount", 135, 28, 160, 50, "0 $", 32)],
          at=place(0.5, TOP, 0, -10, 230, 56, pivot=(0.5, 1)), radius=28),
    # A padlock, not a word, beside the price of a car not yet bought.
    panel("Lock", 0, 0, 56, 56, [icon("Padlock", 28, 28, 36, "padlock", (1, 0.45, 0.4, 1))], color=[0.25, 0.02, 0.02, 0.9],
          at=place(0.5, TOP, -150, -10, 56, 56, pivot=(0.5, 1)), radius=28),
    group("MainMenu", [
        # A car already bought has no price to show: a badge says so instead (with the
        # garage controls, so customising does not repeat it).
        panel("Owned", 0, 0, 230, 56, [text("Text", 115, 28, 210, 50, "OWNED", 30, (0.55, 0.95, 0.6, 1))], color=[0.06, 0.22, 0.1, 0.9],
              active=False, at=place(0.5, TOP, 0, -10, 230, 56, pivot=(0.5, 1)), radius=28),
        # What the car on show is: its name and its figures as bars (CarInfo fills them).
        panel("Info", 0, 0, 300, 176, [
            {"name": "Name", "components": [rect(150, 146, 280, 40), {"type": "Text", "text": "", "font": "Display", "fontSize": 34, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}] +
            [c for k, (nm, t) in enumerate((("Engine", "ENGINE"), ("Speed", "TOP SPEED"), ("Brake", "BRAKES")))
               for c in (text(f"{nm}Label", 76, 100 - k * 38, 130, 32, t, 22, (0.75, 0.82, 0.9, 1), align="MiddleLeft"),
                         {"name": f"{nm}BarBack", "components": [rect(218, 100 - k * 38, 140, 16), {"type": "Image", "color": [0.2, 0.22, 0.28, 1], "cornerRadius": 8}]},
                         {"name": f"{nm}Bar", "components": [rect(218, 100 - k * 38, 140, 16), {"type": "Image", "color": [0.95, 0.64, 0.05, 1], "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]})],
            at=place(1, TOP, -16, -10, 300, 176, pivot=(1, 1))),
        button("Buy", 0, 0, 200, 64, "BUY", [call("@../..#VehicleSelect", "BuyCar")], color=GREEN, size=30, at=place(0.5, 0, -110, 60, 200, 64)),
        button("Select", 0, 0, 200, 64, "SELECT", [call("@../..#VehicleSelect", "SelectCar")], size=30, at=place(0.5, 0, 110, 60, 200, 64)),
        button("Customize", 0, 0, 260, 60, "CUSTOMIZE",
               [call("@../..#VehicleSelect", "OpenCustomizeMenu"), call("@/Canvas/Customize#UpgradeSystem", "LoadUpgrade")],
               at=place(1, 0, -150, 140, 260, 60)),
        button("ToShop", 0, 0, 260, 60, "ACCESSORY SHOP", [call("@../..#VehicleSelect", "buyFromShop")], at=place(1, 0, -150, 60, 260, 60))]),
    modal("NoCoins", 520, 220, [
        text("Title", 260, 150, 480, 50, "Not enough coins", 32),
        button("Close", 260, 50, 200, 56, "OK", [call("@../../..#PanelSwitch", "SetFalse", "@../../../NoCoins")])]),
    panel("Loading", 640, 360, 400, 120, [text("Text", 200, 60, 380, 60, "Loading...", 36)], active=False, at=place(0.5, 0.5, 0, 0, 400, 120)),
  ]}
save("templates/garage/CarSelection.json", sel)

# ---- customise panel ------------------------------------------------------------------
# One card at a time in a column on the left, under the wallet: paint and neon, or the
# upgrades. Tabs at the card's top switch them (the upgrade menu opens only for an owned
# car), so the rest of the screen is the car's.
CARD_W, CARD_H = 530, 300
SOFT = [0.22, 0.24, 0.3, 1]
WHITE = [0.96, 0.96, 0.96, 1]
def tabs(active, other_calls):
    """The card's two tabs: the card's own lit and still, the other a button to it."""
    names = (("Paint", "PAINT & NEON"), ("Upgrades", "UPGRADES"))
    kids = []
    for k, (nm, t) in enumerate(names):
        x = 135 + k * 260
        if nm == active:
            kids.append(panel(f"{nm}Tab", x, 268, 250, 48, [label(t, 24)], color=BTN, radius=12))
        else:
            kids.append(button(f"{nm}Tab", x, 268, 250, 48, t, other_calls, color=SOFT, size=24, radius=12))
    return kids
rows = []
for i, (nm, op, txt, pr) in enumerate((("Engine", "EngineUpgrade", "ENGINE", ENGINE), ("Speed", "SpeedUpgrade", "SPEED", SPEED), ("Brake", "BrakeUpgrade", "BRAKE", BRAKE))):
    y = 200 - i * 66
    rows += [
        text(f"{nm}Name", 66, y, 110, 44, txt, 24, align="MiddleLeft"),
        {"name": f"{nm}BarBack", "components": [rect(205, y, 130, 18), {"type": "Image", "color": [0.2, 0.2, 0.25, 1], "cornerRadius": 9}]},
        {"name": f"{nm}Bar", "components": [rect(205, y, 130, 18), {"type": "Image", "color": [0.2, 0.8, 0.35, 1], "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]},
        text(f"{nm}Level", 314, y, 76, 44, "0 /10", 24),
        icon(f"{nm}Coin", 366, y, 24, "coin", GOLD),
        money(f"{nm}Price", 424, y, 80, 44, "0 $", 24),
        button(f"{nm}Up", 486, y, 48, 46, "+", [call("@../..#UpgradeSystem", op)], color=GREEN, size=34),
    ]
PAINT_Y, NEON_Y = 162, 52
def ring(name, x, y):
    """The mark of the chosen colour: drawn before the swatches, a little larger, so it
    shows round the chosen one."""
    return {"name": name, "active": False, "components": [rect(x, y, 62, 62), {"type": "Image", "color": WHITE, "cornerRadius": 31, "raycastTarget": False}]}
paint = [button(f"Paint{i}", 44 + i * 60, PAINT_Y, 50, 50, "", [call("@../..#ColorPicker", "SetColor", i)], color=rgb(c), radius=25) for i, c in enumerate(PALETTE)]
neon = [button(f"Neon{i}", 44 + i * 60, NEON_Y, 50, 50, "", [call("@../..#NeonColorPicker", "SetColor", i)], color=rgb(c), radius=25) for i, c in enumerate(NEON)]
# The paint steppers of the panel walk the car's own palette one colour at a time.
steppers = [button("PaintPrevious", 412, 212, 52, 40, "<", [call("@../..#CustomizeCar", "PevColor")], color=SOFT, size=28, radius=12),
            button("PaintNext", 476, 212, 52, 40, ">", [call("@../..#CustomizeCar", "NextColor")], color=SOFT, size=28, radius=12)]
colours = panel("Colours", 0, 0, CARD_W, CARD_H,
    [ring("PaintRing", 44, PAINT_Y), ring("NeonRing", 44, NEON_Y)] +
    tabs("Paint", [call("@../..#UpgradeSystem", "OpenUpgrade")]) +
    [text("PaintTitle", 120, 212, 200, 30, "PAINT", 24, (0.7, 0.85, 1, 1), align="MiddleLeft"),
     text("NeonTitle", 120, 104, 200, 30, "NEON", 24, (0.7, 0.85, 1, 1), align="MiddleLeft")] + steppers + paint + neon,
    at=place(0, TOP, 16, -76, CARD_W, CARD_H, pivot=(0, 1)))
colours["components"] += [
    {"type": "ChoiceMark", "ring": "@PaintRing", "tiles": [f"@Paint{i}" for i in range(len(PALETTE))], "choice": "Paint"},
    {"type": "ChoiceMark", "ring": "@NeonRing", "tiles": [f"@Neon{i}" for i in range(len(NEON))], "choice": "Neon"}]
# Back to paint: the upgrade menu's own toggle, on both cards.
upgrades = panel("Upgrades", 0, 0, CARD_W, CARD_H,
    tabs("Upgrades", [call("@../..#UpgradeSystem", "ToggleUpgradeMenu", "@../../Upgrades"),
                      call("@../..#UpgradeSystem", "ToggleUpgradeMenu", "@../../Colours")]) + rows,
    active=False, at=place(0, TOP, 16, -76, CARD_W, CARD_H, pivot=(0, 1)))
cust = {"//": "The customise panel: paint and neon buttons with the chosen ones ringed, paint steppers, and the engine, speed and brake upgrades 0 to 10 with their prices, one card at a time on the left; the number plate the car wears in the top-right corner (a tap chooses a picture where the device has a picker). The car shows between them. Hidden until the car selection opens it.",
  "name": "Customize", "active": False,
  "components": [fill(),
     {"type": "UpgradeSystem", "EngineTXT": "@Upgrades/EngineLevel#Text", "SpeedTXT": "@Upgrades/SpeedLevel#Text", "BrakeTXT": "@Upgrades/BrakeLevel#Text",
      "enginePrice": ENGINE, "speedPrice": SPEED, "brakePrice": BRAKE,
      "enginePriceText": "@Upgrades/EnginePrice#Text", "speedPriceText": "@Upgrades/SpeedPrice#Text", "brakePriceText": "@Upgrades/BrakePrice#Text",
      "boxSound": "@UpgradeSound#AudioSource", "Shop": "@NoCoins", "upgradeMenu": "@Upgrades", "controlls": "@Colours",
      "engineBar": "@Upgrades/EngineBar#Image", "speedBar": "@Upgrades/SpeedBar#Image", "brakeBar": "@Upgrades/BrakeBar#Image"},
     {"type": "ColorPicker", "Colors": [rgb(c) for c in PALETTE]},
     {"type": "NeonColorPicker", "Colors": [rgb(c) for c in NEON]},
     {"type": "CustomizeCar", "carColor": [rgb(c) for c in PALETTE]},
     {"type": "PanelSwitch"}],
  "children": [
     {"name": "UpgradeSound", "components": [{"type": "AudioSource", "clip": "Success", "playOnAwake": False, "spatialBlend": 0}]},
     colours, upgrades,
     panel("PlatePreview", 0, 0, 300, 168, [text("Title", 150, 146, 280, 30, "NUMBER PLATE", 24, (0.7, 0.85, 1, 1)),
        {"name": "Picture", "components": [rect(150, 92, 260, 60), {"type": "Image", "sprite": "PlateDefault"},
                                           {"type": "ImageLoader", "Plate": "@#Image", "hint": "@../Hint#Text"},
                                           {"type": "Button", "onClick": [call("@#ImageLoader", "ChoosePicture")]}]},
        {"name": "Hint", "components": [rect(150, 32, 284, 52), {"type": "Text", "text": "Drop PNG/JPEG files in the Plate folder", "fontSize": 22, "color": [0.8, 0.8, 0.8, 1], "alignment": "MiddleCenter", "lineSpacing": 0.9}]}],
        at=place(1, TOP, -16, -10, 300, 168, pivot=(1, 1))),
     button("Back", 0, 0, 240, 60, "BACK", [call("@/Canvas/CarSelection#VehicleSelect", "CloseCustomizeMenu")], at=place(1, 0, -16, 16, 240, 60, pivot=(1, 0))),
     modal("NoCoins", 520, 220, [
        text("Title", 260, 150, 480, 50, "Not enough coins", 32),
        button("Close", 260, 50, 200, 56, "OK", [call("@../../..#PanelSwitch", "SetFalse", "@../../../NoCoins")])]),
  ]}
save("templates/garage/CustomizePanel.json", cust)

# ---- stage ----------------------------------------------------------------------------
def light(name, pos, color, intensity, rng, typ="Point", rot=None, **kw):
    o = {"template": "lights/Sun", "name": name, "position": pos, "overrides": {"#Light": dict({"type": typ, "color": color, "intensity": intensity, "range": rng}, **kw)}}
    if rot: o["rotation"] = rot
    return o
def stage(room, blurb):
    return {"//": blurb,
  "name": "Stage",
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30], "components": [{"type": "BoxCollider"}]},
    {"name": "Room", "model": room},
    {"name": "Turntable", "position": [0, -0.04, 0], "components": [{"type": "Turntable", "speed": 12}],
     "children": [{"name": "Disc", "scale": [6.2, 0.05, 6.2], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["#50545C"], "castShadows": False}]},
                  {"name": "Rim", "position": [0, -0.01, 0], "scale": [6.5, 0.045, 6.5], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["#E0A020"], "castShadows": False}]}]},
    {"name": "CarPoint", "position": [0, 0.05, 0], "rotation": [0, 210, 0],
     "//": "Shows the chosen car on the stage from the start; the car selection takes over when it opens.",
     "components": [{"type": "VehicleLoader", "Vehicle": [f"template:cars/Car{n}" for n in range(10)]}]},
    light("KeyLight", [0, 7, -2], [1, 0.96, 0.88], 1.1, 0, "Directional", rot=[62, 20, 0], shadows="Soft"),
    light("LampLeft", [-3.5, 4.5, -1], [1, 0.95, 0.85], 1.0, 9),
    light("LampRight", [3.5, 4.5, -1], [1, 0.95, 0.85], 1.0, 9),
    light("LampBack", [0, 4.5, 4], [0.85, 0.9, 1], 0.9, 9),
  ]}
save("templates/garage/GarageStage.json", stage("models/rooms/Garage.glb", "The garage room (a workshop model round the stage), a turning stage under ceiling lamps, and CarPoint where the car on show stands."))
save("templates/garage/ShopStage.json", stage("models/rooms/Shop.glb", "The accessory shop's showroom round the same turning stage, lamps and CarPoint as the garage's."))


def camera(points, look=0.75, covers=()):
    """The garage camera over its viewpoints; with `covers` (the panels' rectangles) it frames
    the car in the part of the screen they leave."""
    cam = {"type": "GarageCamera", "target": "@/CamLook", "points": [f"@/CamPoints/P{i}" for i in range(len(points))], "smoothTime": 2.5}
    if covers:
        # Inside the room's walls (20 x 18 m, 6.5 m high), with room to spare.
        cam.update({"frameCar": True, "covers": list(covers), "maxDistance": 10.5, "roomMin": [-9.3, 0.4, -8.3], "roomMax": [9.3, 6.0, 8.3]})
    return [{"name": "MainCamera", "tag": "MainCamera", "position": points[0],
             "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200, "clearFlags": "SolidColor", "clearColor": [0.1, 0.11, 0.13, 1]},
                            {"type": "AudioListener"}, cam]},
            {"name": "CamLook", "position": [0, look, 0]},
            {"name": "CamPoints", "children": [{"name": f"P{i}", "position": p} for i, p in enumerate(points)]}]

garage = {"objects": [
    {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0.42, 0.43, 0.48]}]},
    {"template": "garage/GarageStage"},
  ] + camera([[4.2, 2.3, -6.2], [-4.6, 1.6, 5.2], [0, 5.5, -0.01]]) + [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [{"template": "garage/Wallet"}, {"template": "garage/CarSelection"}, {"template": "garage/CustomizePanel"}]},
  ]}
# Garage.json is shared with the menus now: edit it in place, never regenerate it.
# save("scenes/Garage.json", garage)

# ---- shop -----------------------------------------------------------------------------
TILE_W, TILE_H, STEP_X, STEP_Y = 112, 92, 118, 98
# A name too wide for its tile at the smallest readable size ("White aero") takes two lines
# in the space above the price rather than running into the next tile.
NAME_Y, NAME_W, NAME_H = 63, TILE_W - 10, 50
def item_row(kind, op, prices, y, title, labels, per_row=6):
    """A titled block of tiles from `y` (its top) down, at most `per_row` a row: each tile
    names its part and its price, with a padlock over the ones not yet bought."""
    kids = [text(f"{kind}Title", 138, y - 14, 240, 28, title, 24, (0.7, 0.85, 1, 1), align="MiddleLeft")]
    for i, p in enumerate(prices):
        x = 72 + (i % per_row) * STEP_X
        ty = y - 28 - TILE_H / 2 - (i // per_row) * STEP_Y
        kids.append(button(f"{kind}{i}", x, ty, TILE_W, TILE_H, "", [call(f"@/Canvas/Shop#T_{'Ring' if kind=='Rim' else kind}Selection", op, i)], color=[0.22, 0.24, 0.3, 1],
            children=[{"name": "Name", "components": [rect(TILE_W / 2, NAME_Y, NAME_W, NAME_H), {"type": "Text", "text": labels[i], "fontSize": 22, "color": [1, 1, 1, 1], "alignment": "MiddleCenter", "horizontalOverflow": "Wrap", "lineSpacing": 0.9, "raycastTarget": False}]},
                      icon("Coin", 28, 24, 24, "coin", GOLD),
                      {"name": "Price", "components": [rect(74, 24, 64, 30), {"type": "Text", "text": str(p), "fontSize": 22, "color": [1, 0.85, 0.2, 1], "alignment": "MiddleLeft", "horizontalOverflow": "Overflow", "raycastTarget": False}]},
                      {"name": "Lock", "components": [rect(56, 46, TILE_W, TILE_H), {"type": "Image", "color": [0, 0, 0, 0.5], "cornerRadius": 14, "raycastTarget": False}],
                       "children": [icon("Padlock", 96, 24, 24, "padlock", (1, 0.5, 0.45, 1))]}]))
    return kids
# As the models look (assets/source/wheels.py and accessories.py).
RIM_NAMES = ["Stock", "Ten", "Steel", "Mesh", "Gold Y", "Red dish", "Turbine", "Gold split", "White aero", "Black 8", "Blue 7"]
ROOF_NAMES = ["None", "Rails", "Box", "Lights", "Board"]
SPOILER_NAMES = ["None", "Lip", "Wing", "Ducktail", "Swan wing"]
tiles = (item_row("Rim", "SelectRing", RING_PRICE, 500, "RIMS", RIM_NAMES) +
         item_row("Roof", "SelectRoof", ROOF_PRICE, 500 - 28 - 2 * STEP_Y, "ROOFS", ROOF_NAMES) +
         item_row("Spoiler", "SelectSpoiler", SPOILER_PRICE, 500 - 2 * 28 - 3 * STEP_Y, "SPOILERS", SPOILER_NAMES))
# The part fitted to the car is ringed: one ring a kind, drawn before every tile so the
# tiles sit on it.
KINDS = (("Rim", RING_PRICE), ("Roof", ROOF_PRICE), ("Spoiler", SPOILER_PRICE))
rings = [{"name": f"{kind}Ring", "active": False, "components": [rect(0, 0, TILE_W + 8, TILE_H + 8), {"type": "Image", "color": GOLD, "cornerRadius": 18, "raycastTarget": False}]}
         for kind, _ in KINDS]
marks = [{"type": "ChoiceMark", "ring": f"@{kind}Ring", "tiles": [f"@{kind}{i}" for i in range(len(prices))], "choice": kind} for kind, prices in KINDS]
shop_ui = {"//": "The accessory shop: rims, roofs and spoilers of the car on show with prices and locks, the purchase window, and the way back to the garage. Needs /Canvas/Wallet.",
  "name": "Shop",
  "components": [fill(),
     {"type": "T_Shop", "shopWindow": "@BuyWindow", "boxSound": "@BoxSound#AudioSource",
      "ringPrice": RING_PRICE, "ringLocks": [f"@Items/Rim{i}/Lock" for i in range(11)], "ringPriceTexts": [f"@Items/Rim{i}/Price#Text" for i in range(11)],
      "roofPrice": ROOF_PRICE, "roofLocks": [f"@Items/Roof{i}/Lock" for i in range(5)], "roofPriceTexts": [f"@Items/Roof{i}/Price#Text" for i in range(5)],
      "spoilerPrice": SPOILER_PRICE, "spoilerLocks": [f"@Items/Spoiler{i}/Lock" for i in range(5)], "spoilerPriceTexts": [f"@Items/Spoiler{i}/Price#Text" for i in range(5)],
      "tMoney": "@/Canvas/Wallet#T_Money"},
     {"type": "T_RingSelection"}, {"type": "T_RoofSelection"}, {"type": "T_SpoilerSelection"}, {"type": "PanelSwitch"}],
  "children": [
     {"name": "BoxSound", "components": [{"type": "AudioSource", "clip": "Success", "playOnAwake": False, "spatialBlend": 0}]},
     # A block in the bottom-left corner, under the wallet, with the car beside it.
     {"name": "Items", "components": [place(0, 0, 0, 0, 740, 500, pivot=(0, 0))] + marks,
      "children": rings + tiles},
     # Names the part and its price ("Buy Turbine rims for" over the coin and 400). In the top
     # corner, so the car with the part on trial stays in view below it.
     panel("BuyWindow", 0, 0, 440, 230, [
        text("Title", 220, 190, 420, 44, "Buy this part?", 30),
        icon("Coin", 175, 136, 36, "coin", GOLD),
        money("Price", 245, 136, 100, 44, "0 $", 32),
        button("BuyItem", 115, 55, 180, 60, "BUY", [call("@../..#T_Shop", "BuyItem")], color=GREEN, size=28),
        button("Cancel", 325, 55, 180, 60, "CANCEL", [call("@../..#T_Shop", "ShowWindow", False)], color=RED, size=24)], active=False,
        at=place(1, TOP, -16, -86, 440, 230, pivot=(1, 1))),
     panel("Loading", 640, 360, 400, 120, [text("Text", 200, 60, 380, 60, "Loading...", 36)], active=False, at=place(0.5, 0.5, 0, 0, 400, 120)),
     button("Back", 0, 0, 200, 60, "GARAGE", [call("@..#PanelSwitch", "SetTrue", "@../Loading"), call("@..#PanelSwitch", "LoadScene", "Garage")],
            at=place(1, TOP, -16, -10, 200, 60, pivot=(1, 1))),
  ]}
buy = next(c for c in shop_ui["children"] if c["name"] == "BuyWindow")
buy["components"].append({"type": "ShopOffer", "title": "@Title#Text", "price": "@Price#Text",
                          "ringNames": RIM_NAMES, "roofNames": ROOF_NAMES, "spoilerNames": SPOILER_NAMES})
save("templates/garage/ShopPanel.json", shop_ui)
# What hides part of the shop's screen: the tiles, the way back and the wallet. The purchase
# window is not one: the camera holds still while the player looks at the part on trial.
SHOP_COVERS = ["@/Canvas/Shop/Items", "@/Canvas/Shop/Back", "@/Canvas/Wallet/Balance"]
shop = {"objects": [
    {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0.42, 0.43, 0.48]}]},
    {"name": "Settings", "components": [{"type": "SettingsLoader"}]},
    {"template": "garage/ShopStage", "overrides": {"Turntable#Turntable": {"speed": 8}}},
  ] + camera([[3.9, 3.0, -6.2], [-4.6, 1.6, 5.2]], look=-0.5, covers=SHOP_COVERS) + [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [{"template": "garage/Wallet"}, {"template": "garage/ShopPanel"}]},
  ]}
save("scenes/Shop.json", shop)
print("ok")
