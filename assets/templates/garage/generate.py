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
def fill():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
def text(name, x, y, w, h, t, size=22, color=(1, 1, 1, 1), align="MiddleCenter", anchor=(0, 0)):
    return {"name": name, "components": [rect(x, y, w, h, anchor), {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align, "horizontalOverflow": "Overflow"}]}
def label(t, size=22, color=(1, 1, 1, 1)):
    return {"name": "Label", "components": [fill(), {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False}]}
def button(name, x, y, w, h, t, calls, color=BTN, size=22, children=(), active=True):
    o = {"name": name, "components": [rect(x, y, w, h), {"type": "Image", "color": list(color)}, {"type": "Button", "onClick": calls}],
         "children": ([label(t, size)] if t else []) + list(children)}
    if not active: o["active"] = False
    return o
def panel(name, x, y, w, h, children, color=PANEL, active=True):
    o = {"name": name, "components": [rect(x, y, w, h), {"type": "Image", "color": list(color)}], "children": children}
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
    panel("Balance", 150, 680, 260, 54, [text("Amount", 130, 27, 240, 50, "0 $", 30, (1, 0.85, 0.2, 1))]),
    panel("OfferWindow", 640, 360, 520, 240, [
        text("Title", 260, 170, 480, 50, "Not enough coins", 32),
        text("Body", 260, 115, 480, 40, "Win levels to earn more coins.", 22, (0.85, 0.85, 0.85, 1)),
        button("Close", 260, 45, 200, 56, "OK", [call("@../..#PanelSwitch", "SetFalse", "@../../OfferWindow")])], active=False),
  ]}
save("templates/garage/Wallet.json", wallet)

# ---- car selection -------------------------------------------------------------------
sel = {"//": "The car selection: next/previous, price, lock, buy, select, and the way to customising and to the accessory shop. Scenes give it /Stage/CarPoint (where the car stands), /Canvas/Wallet (the wallet) and /Canvas/Customize (the customise panel).",
  "name": "CarSelection",
  "components": [fill(), {"type": "VehicleSelect",
     "vehicles": [f"template:cars/Car{n}" for n in range(10)], "point": "@/Stage/CarPoint", "Values": CAR_PRICES,
     "Lock": "@Lock", "Shop": "@NoCoins", "Buy": "@MainMenu/Buy", "vehiclePriceText": "@Price/Amount#Text",
     "Loading": "@Loading", "tMoney": "@/Canvas/Wallet#T_Money", "mainMenu": "@MainMenu", "customizeMenu": "@/Canvas/Customize",
     "selectButtons": "@SelectButtons"}, {"type": "PanelSwitch"}],
  "children": [
    group("SelectButtons", [
        button("Previous", 70, 360, 90, 120, "<", [call("@../..#VehicleSelect", "PrevCar")], size=48),
        button("Next", 1210, 360, 90, 120, ">", [call("@../..#VehicleSelect", "NextCar")], size=48)]),
    panel("Price", 640, 680, 240, 54, [text("Amount", 120, 27, 220, 50, "0 $", 30)]),
    panel("Lock", 640, 610, 240, 60, [text("Text", 120, 30, 220, 56, "LOCKED", 32, (1, 0.3, 0.25, 1))], color=[0.25, 0.02, 0.02, 0.85]),
    group("MainMenu", [
        button("Buy", 520, 70, 200, 64, "BUY", [call("@../..#VehicleSelect", "BuyCar")], color=GREEN, size=28),
        button("Select", 760, 70, 200, 64, "SELECT", [call("@../..#VehicleSelect", "SelectCar")], size=28),
        button("Customize", 1130, 150, 240, 60, "CUSTOMIZE",
               [call("@../..#VehicleSelect", "OpenCustomizeMenu"), call("@/Canvas/Customize#UpgradeSystem", "LoadUpgrade")]),
        button("ToShop", 1130, 70, 240, 60, "ACCESSORY SHOP", [call("@../..#VehicleSelect", "buyFromShop")])]),
    panel("NoCoins", 640, 360, 520, 220, [
        text("Title", 260, 150, 480, 50, "Not enough coins", 32),
        button("Close", 260, 50, 200, 56, "OK", [call("@../..#PanelSwitch", "SetFalse", "@../../NoCoins")])], active=False),
    panel("Loading", 640, 360, 400, 120, [text("Text", 200, 60, 380, 60, "Loading...", 36)], active=False),
  ]}
save("templates/garage/CarSelection.json", sel)

# ---- customise panel ------------------------------------------------------------------
rows = []
for i, (nm, op, txt, pr) in enumerate((("Engine", "EngineUpgrade", "ENGINE", ENGINE), ("Speed", "SpeedUpgrade", "SPEED", SPEED), ("Brake", "BrakeUpgrade", "BRAKE", BRAKE))):
    y = 560 - i * 70
    rows += [
        text(f"{nm}Name", 110, y, 140, 50, txt, 24, align="MiddleLeft"),
        {"name": f"{nm}BarBack", "components": [rect(300, y, 220, 22), {"type": "Image", "color": [0.2, 0.2, 0.25, 1]}]},
        {"name": f"{nm}Bar", "components": [rect(300, y, 220, 22), {"type": "Image", "color": [0.2, 0.8, 0.35, 1], "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]},
        text(f"{nm}Level", 460, y, 90, 50, "0 /10", 22),
        text(f"{nm}Price", 580, y, 150, 50, "0 $", 22, (1, 0.85, 0.2, 1)),
        button(f"{nm}Up", 700, y, 70, 54, "+", [call("@../..#UpgradeSystem", op)], color=GREEN, size=34),
    ]
paint = [button(f"Paint{i}", 80 + i * 64, 290, 54, 54, "", [call("@../..#ColorPicker", "SetColor", i)], color=rgb(c)) for i, c in enumerate(PALETTE)]
neon = [button(f"Neon{i}", 80 + i * 64, 185, 54, 54, "", [call("@../..#NeonColorPicker", "SetColor", i)], color=rgb(c)) for i, c in enumerate(NEON)]
cust = {"//": "The customise panel: engine, speed and brake upgrades 0 to 10 with their prices, the paint and neon buttons and the number-plate preview. Hidden until the car selection opens it.",
  "name": "Customize", "active": False,
  "components": [fill(),
     {"type": "UpgradeSystem", "EngineTXT": "@Upgrades/EngineLevel#Text", "SpeedTXT": "@Upgrades/SpeedLevel#Text", "BrakeTXT": "@Upgrades/BrakeLevel#Text",
      "enginePrice": ENGINE, "speedPrice": SPEED, "brakePrice": BRAKE,
      "enginePriceText": "@Upgrades/EnginePrice#Text", "speedPriceText": "@Upgrades/SpeedPrice#Text", "brakePriceText": "@Upgrades/BrakePrice#Text",
      "boxSound": "@UpgradeSound#AudioSource", "Shop": "@NoCoins", "upgradeMenu": "@Upgrades", "controlls": "@Colours",
      "engineBar": "@Upgrades/EngineBar#Image", "speedBar": "@Upgrades/SpeedBar#Image", "brakeBar": "@Upgrades/BrakeBar#Image"},
     {"type": "ColorPicker", "Colors": [rgb(c) for c in PALETTE]},
     {"type": "NeonColorPicker", "Colors": [rgb(c) for c in NEON]},
     {"type": "PanelSwitch"}],
  "children": [
     {"name": "UpgradeSound", "components": [{"type": "AudioSource", "clip": "Success", "playOnAwake": False, "spatialBlend": 0}]},
     panel("Upgrades", 610, 480, 700, 240, [text("Title", 350, 215, 680, 40, "UPGRADES", 26, (0.7, 0.85, 1, 1))] +
           [dict(r, components=[dict(r["components"][0], anchoredPosition=[r["components"][0]["anchoredPosition"][0] - 60, r["components"][0]["anchoredPosition"][1] - 370])] + r["components"][1:]) for r in rows]),
     panel("Colours", 300, 240, 560, 230, [text("PaintTitle", 280, 210, 540, 30, "PAINT", 22, (0.7, 0.85, 1, 1)),
                                          text("NeonTitle", 280, 105, 540, 30, "NEON", 22, (0.7, 0.85, 1, 1))] +
           [dict(b, components=[dict(b["components"][0], anchoredPosition=[b["components"][0]["anchoredPosition"][0] - 20, b["components"][0]["anchoredPosition"][1] - 125])] + b["components"][1:]) for b in paint + neon]),
     panel("PlatePreview", 1110, 635, 300, 150, [text("Title", 150, 125, 280, 30, "NUMBER PLATE", 22, (0.7, 0.85, 1, 1)),
        {"name": "Picture", "components": [rect(150, 65, 260, 60), {"type": "Image", "sprite": "PlateDefault"}, {"type": "ImageLoader", "Plate": "@../Picture#Image"}]},
        text("Hint", 150, 15, 280, 24, "Drop PNG/JPEG files in the Plate folder", 13, (0.8, 0.8, 0.8, 1))]),
     button("Back", 1130, 70, 240, 60, "BACK", [call("@/Canvas/CarSelection#VehicleSelect", "CloseCustomizeMenu")]),
     panel("NoCoins", 640, 360, 520, 220, [
        text("Title", 260, 150, 480, 50, "Not enough coins", 32),
        button("Close", 260, 50, 200, 56, "OK", [call("@../..#PanelSwitch", "SetFalse", "@../../NoCoins")])], active=False),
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


def camera(points, look=0.75):
    return [{"name": "MainCamera", "tag": "MainCamera", "position": points[0],
             "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200, "clearFlags": "SolidColor", "clearColor": [0.1, 0.11, 0.13, 1]},
                            {"type": "AudioListener"},
                            {"type": "GarageCamera", "target": "@/CamLook", "points": [f"@/CamPoints/P{i}" for i in range(len(points))], "smoothTime": 2.5}]},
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
def item_row(kind, op, prices, y, title, labels):
    kids = [text(f"{kind}Title", 125, y + 52, 200, 26, title, 20, (0.7, 0.85, 1, 1), align="MiddleLeft")]
    for i, p in enumerate(prices):
        x = 60 + i * 78
        kids.append(button(f"{kind}{i}", x, y, 70, 70, "", [call(f"@/Canvas/Shop#T_{'Ring' if kind=='Rim' else kind}Selection", op, i)], color=[0.22, 0.24, 0.3, 1],
            children=[{"name": "Name", "components": [rect(35, 45, 66, 22), {"type": "Text", "text": labels[i], "fontSize": 14, "color": [1, 1, 1, 1], "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False}]},
                      {"name": "Price", "components": [rect(35, 18, 66, 22), {"type": "Text", "text": str(p), "fontSize": 16, "color": [1, 0.85, 0.2, 1], "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False}]},
                      {"name": "Lock", "components": [rect(35, 35, 70, 70), {"type": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": False}],
                       "children": [{"name": "Text", "components": [rect(35, 56, 66, 20), {"type": "Text", "text": "LOCKED", "fontSize": 12, "color": [1, 0.4, 0.35, 1], "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "raycastTarget": False}]}]}]))
    return kids
# As the models look (assets/source/wheels.py and accessories.py).
RIM_NAMES = ["Stock", "Ten", "Steel", "Mesh", "Gold Y", "Red dish", "Turbine", "Gold split", "White aero", "Black 8", "Blue 7"]
ROOF_NAMES = ["None", "Rails", "Box", "Lights", "Board"]
SPOILER_NAMES = ["None", "Lip", "Wing", "Ducktail", "Swan wing"]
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
     group("Items", item_row("Rim", "SelectRing", RING_PRICE, 250, "RIMS", RIM_NAMES) +
                    item_row("Roof", "SelectRoof", ROOF_PRICE, 150, "ROOFS", ROOF_NAMES) +
                    item_row("Spoiler", "SelectSpoiler", SPOILER_PRICE, 50, "SPOILERS", SPOILER_NAMES)),
     panel("BuyWindow", 1040, 420, 400, 200, [
        text("Title", 200, 150, 380, 50, "Buy this part?", 30),
        button("BuyItem", 105, 55, 170, 60, "BUY", [call("@../..#T_Shop", "BuyItem")], color=GREEN, size=28),
        button("Cancel", 295, 55, 170, 60, "CANCEL", [call("@../..#T_Shop", "ShowWindow", False)], color=RED, size=24)], active=False),
     panel("Loading", 640, 360, 400, 120, [text("Text", 200, 60, 380, 60, "Loading...", 36)], active=False),
     button("Back", 1150, 670, 200, 60, "GARAGE", [call("@..#PanelSwitch", "SetTrue", "@../Loading"), call("@..#PanelSwitch", "LoadScene", "Garage")]),
  ]}
save("templates/garage/ShopPanel.json", shop_ui)
shop = {"objects": [
    {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": [0.42, 0.43, 0.48]}]},
    {"name": "Settings", "components": [{"type": "SettingsLoader"}]},
    {"template": "garage/ShopStage", "overrides": {"Turntable#Turntable": {"speed": 8}}},
  ] + camera([[3.9, 3.0, -6.2], [-4.6, 1.6, 5.2]], look=-0.5) + [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [{"template": "garage/Wallet"}, {"template": "garage/ShopPanel"}]},
  ]}
save("scenes/Shop.json", shop)
print("ok")
