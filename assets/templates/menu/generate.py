#!/usr/bin/env python3
"""Writes the menu screens: the garage menu and the settings panel (GarageMenu.json and
SettingsPanel.json here), the mode menu over its night lot (../../scenes/ModeMenu.json) and
the start-up scene (../../scenes/StartUp.json).

Menus are many widgets placed on a 1280x720 canvas (it scales to other screens); they are
laid out here from a few helpers and written out, so edit this file and run it again rather
than editing the JSON by hand. Colours: ACCENT for the main action, BLUE for ways on, GREY
for the rest, RED for leaving.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
import assetgen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..")) + "/"

DIM = "#05080CB0"
BOX = "#141C26F0"
ACCENT = "#F2A20CFF"
DARK = "#1A1A1AFF"
BLUE = "#2D7FD3FF"
RED = "#C8402EFF"
GREY = "#3A4654FF"
NIGHT = "#7FB2FFFF"

# --- widgets ----------------------------------------------------------------------------------

def rect(anchor=(0.5,0.5), pos=(0,0), size=(100,100), anchorMax=None, pivot=None):
    r = {"type":"UiRect","anchorMin":list(anchor),"anchorMax":list(anchorMax or anchor),
         "anchoredPosition":list(pos),"sizeDelta":list(size)}
    if pivot: r["pivot"]=list(pivot)
    return r

def stretch(inset=0):
    return {"type":"UiRect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-2*inset,-2*inset],"anchoredPosition":[0,0]}

def obj(name, components=None, children=None, active=None, **kw):
    o = {"name":name}
    if active is not None: o["active"]=active
    o.update(kw)
    if components: o["components"]=components
    if children: o["children"]=children
    return o

def image(color, **kw):
    d={"type":"Image","color":color}; d.update(kw); return d

def text(t, size=30, color="#FFFFFFFF", align="MiddleCenter", **kw):
    d={"type":"Text","text":t,"fontSize":size,"color":color,"alignment":align}
    d.update(kw); return d

def label(name, t, r, size=30, color="#FFFFFFFF", align="MiddleCenter", **kw):
    return obj(name, [r, text(t,size,color,align,**kw)])

call = assetgen.call

def button(name, t, r, calls, color="#F2A20CFF", textColor="#1A1A1AFF", size=30, interactable=None, children=None, active=None, radius=14, icon_=None):
    """A rounded button with its label; `icon_` puts that icon at its left end, in the
    label's colour, and the label takes the rest of the button."""
    b={"type":"Button","onClick":calls}
    if interactable is not None: b["interactable"]=interactable
    kids=[]
    if icon_:
        side=round(size*1.25)
        kids.append(icon("Icon", icon_, rect((0,0.5),(side//2+14,0),(side,side)), textColor))
        # Inset on both sides, so the label stays centred like its neighbours' and clear of
        # the icon.
        inset=side+14
        lab=label("Label", t, {"type":"UiRect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-2*inset,0],"anchoredPosition":[0,0]}, size, textColor)
        kids.append(lab)
    elif t:
        kids=[label("Label", t, stretch(), size, textColor)]
    if children: kids += children
    return obj(name, [r, image(color, cornerRadius=radius, shadow=6), b], kids, active=active)

TOP = 0.9  # the banner's strip is the top tenth of every screen: nothing goes above this line

def box(name, r, children, active=None):
    """A modal's card: rounded, with a soft shadow; it fades and slides in as it opens."""
    return obj(name, [r, image(BOX, cornerRadius=22, shadow=18), {"type":"UiGroup"}], children, active=active)

def icon(name, kind, r, color="#FFFFFFFF"):
    return obj(name, [r, image(color, icon=kind, raycastTarget=False)])

def panel(name, r, color, children, active=None, extra=None):
    comps=[r]
    if color: comps.append(image(color))
    if extra: comps += extra
    return obj(name, comps, children, active=active)

def canvas(name, children, order=5, extra=None):
    comps=[{"type":"Canvas","referenceResolution":[1280,720],"matchWidthOrHeight":0.5,"sortingOrder":order}]
    if extra: comps+=extra
    return obj(name, comps, children)

def toggle(name, t, r, calls, onColor="#F2A20CFF", icon_=None):
    # A row: the label on the left (after its icon, if it has one), a box on the right with
    # the check mark inside.
    # The icon sits beside the box it belongs to, so every label starts on the column's line.
    lead=[icon("Icon", icon_, rect((1,0.5),(-98,0),(36,36)), "#FFFFFFFF")] if icon_ else []
    return obj(name, [r, image("#00000000"), {"type":"Toggle","graphic":"@Box/Check#Image","targetGraphic":"@Box#Image","onValueChanged":calls}],
      lead+[label("Label", t, rect((0,0.5),(16,0),(320 if icon_ else 340,56),pivot=(0,0.5)), 30, "#FFFFFFFF","MiddleLeft"),
       obj("Box",[rect((1,0.5),(-40,0),(46,46)), image("#FFFFFF33", cornerRadius=10)],
           [obj("Check",[rect((0.5,0.5),(0,0),(32,32)), image(onColor, cornerRadius=7)])])])

def write(path, data):
    assetgen.write_json(path, data, __file__, indent=2)

# --- the garage menu and the settings panel ------------------------------------------------

def build_settings():
    # Paths relative to each widget: toggles sit at Root/Box/<Row>, so the root is "@../.."
    kids=[icon("Gear","gear",rect((0.5,1),(-114,-46),(46,46)),ACCENT),
          label("Title","SETTINGS",rect((0.5,1),(24,-46),(220,64)),44,ACCENT,font="Display")]
    # A row is (object, label, operation[, component, icon]); the component defaults to
    # Settings. Add a row here and the columns, the panel's height and its close button follow.
    rows=[("AmbientSoundToggle","Ambient sound","Set_AmbientSound","Settings","sound"),
          ("ShaftToggle","Light shafts","Set_Shaft"),
          ("ColorGradingToggle","Colour grading","Set_colorGrading"),
          ("BloomToggle","Bloom","Set_bloom"),
          ("FpsToggle","Frame-time counter","Set_ShowFPS"),
          ("VSyncToggle","Vertical sync","Set_vSync")]
    # Two columns of rows, so the panel keeps within the screen below the banner however many
    # switches it gains: switches fill the left column first, the steppers end the right one.
    # The best pass driving beside the player; its own key, kept by its own switch.
    rows=rows+[("GhostToggle","Ghost of the best run","Set_Ghost","GhostSwitch")]
    steps=[("AntiAliasing","AaLabel","Anti-aliasing","Off","Next_AntiAliasing"),
           ("TextureQuality","TexLabel","Texture quality","Full","Next_TextureSampler"),
           ("QualityTier","QualityLabel","Graphics quality","Medium","Next_QualityTier","QualitySwitch")]
    per_col=max(3,(len(rows)+len(steps)+1)//2)
    def slot(k):
        col,row=divmod(k,per_col)
        return (-250 if col==0 else 250), -110-row*62
    for k,(name,t,op,*more) in enumerate(rows):
        x,y=slot(k)
        target=more[0] if more else "Settings"
        kids.append(toggle(name,t,rect((0.5,1),(x,y),(460,56)),[call("@../..#"+target,op),call("@../../Tap#AudioSource","Play")],icon_=more[1] if len(more)>1 else None))
    for k,(name,lab,t,value,op,*target) in enumerate(steps):
        x,y=slot(len(rows)+k)
        # Its left edge on the switches' label line (a row's left edge plus 16).
        kids.append(label(lab,t,rect((0.5,1),(x-54,y),(320,56)),30,"#FFFFFFFF","MiddleLeft"))
        kids.append(button(name,"",rect((0.5,1),(x+150,y),(150,50)),[call("@../..#"+(target[0] if target else "Settings"),op),call("@../../Tap#AudioSource","Play")],GREY,children=[label("Value",value,stretch(),28,"#FFFFFFFF")]))
    rows_used=max(per_col,1)
    height=110+rows_used*62+90
    kids.append(button("Close","CLOSE",rect((0.5,0),(0,48),(260,62)),[call("@../..#PhoneMenu","SetFalse","@../.."),call("@../../Tap#AudioSource","Play")],ACCENT,DARK,32))
    root=obj("SettingsPanel",[stretch(),image(DIM),
        {"type":"Settings","AmbientSound":"@Box/AmbientSoundToggle#Toggle","Shaft":"@Box/ShaftToggle#Toggle",
         "colorGrading":"@Box/ColorGradingToggle#Toggle","bloom":"@Box/BloomToggle#Toggle",
         "ShowFPS":"@Box/FpsToggle#Toggle","vSync":"@Box/VSyncToggle#Toggle",
         "antiAliasingText":"@Box/AntiAliasing/Value#Text","textureText":"@Box/TextureQuality/Value#Text"},
        {"type":"GhostSwitch","toggle":"@Box/GhostToggle#Toggle"},
        {"type":"QualitySwitch","valueText":"@Box/QualityTier/Value#Text"},
        {"type":"PhoneMenu"}],
        [obj("Tap",[{"type":"AudioSource","clip":"Click","playOnAwake":False,"volume":0.7}]),
         box("Box",rect((0.5,0.45),(0,0),(1000,height)),kids)])
    root["//"]="The settings panel: switches for the light shafts, colour grading, bloom, the frame-time counter and vertical sync (a sound switch that does nothing), and buttons stepping anti-aliasing, texture quality and the graphics quality tier. Every choice is stored at once and applied to the main camera of the scene's SettingsLoader and to the quality settings. Include it under a canvas; it starts as the scene file says (usually hidden)."
    write(ASSETS+"templates/menu/"+"SettingsPanel.json",root)


def level_grid(n, me, cols=6):
    """Level buttons with lock, stars and best time; `me` is the LevelSelect reference seen
    from a button."""
    buttons=[]; 
    rows=[list(range(0,cols)), list(range(cols,n))]
    for r,row in enumerate(rows):
        w=len(row); 
        for k,i in enumerate(row):
            x=(k-(w-1)/2)*185; y=80-r*205
            stars=[obj("Star%d"%(s+1),[rect((0.5,0),( (s-1)*34, 32),(34,34)), text("\u2605",30,"#FFD21FFF")]) for s in range(3)]
            kids=[label("Number",str(i+1),rect((0.5,0.5),(0,22),(150,70)),54,"#FFFFFFFF"),
                  *stars,
                  # A level never passed has no time yet: "--:--" is drawn for its "00:00".
                  label("Best","00:00",rect((0.5,0),(0,-18),(160,30)),24,"#FFFFFFFF",placeholder="00:00",placeholderShown="--:--"),
                  obj("Lock",[rect((0.5,0.5),(0,0),(164,164)),image("#000000B8",cornerRadius=14)],
                      [icon("Padlock","padlock",rect((0.5,0.5),(0,-38),(52,52)),"#FFFFFFDD")])]
            buttons.append(button("Level%d"%i,"",rect((0.5,0.5),(x,y),(164,164)),
                [call(me,"SelectLevel",i),call(me,"PlayLevel"),call("@../../../Tap#AudioSource","Play")],
                BLUE, interactable=False, children=kids))
    return buttons

def build_garage_menu(n_levels=11):
    tapc=lambda depth: call("@"+"../"*depth+"Tap#AudioSource","Play")
    MU=lambda depth: "@"+"../"*depth+"#MainUtility"
    # depth: button -> panel -> Canvas -> GarageMenu root = 3
    # The column and the title card keep their width on every screen (1280 units across at
    # 5:3 and 16:9), so they are narrow enough to leave the car over a third of it between them.
    def mbtn(name,t,y,calls,color=ACCENT,tc=DARK,icon_=None):
        return button(name,t,rect((1,0.5),(-175,y),(290,68)),calls+[tapc(3)],color,tc,32,icon_=icon_)
    main=panel("MainMenu",stretch(),None,[
        # Below the wallet, so the balance is not dimmed.
        obj("Shade",[rect((0,0),(0,-38),(512,-76),anchorMax=(0,TOP),pivot=(0,0.5)),image("#0A0F16A0",cornerRadius=18)]),
        label("Title","CAR PARKING",rect((0,TOP),(40,-122),(640,90),pivot=(0,0.5)),64,ACCENT,"MiddleLeft",font="Display"),
        label("Subtitle","Garage",rect((0,TOP),(44,-182),(500,50),pivot=(0,0.5)),32,"#FFFFFFDD","MiddleLeft"),
        label("Hint","Park every car without a scratch",rect((0,TOP),(44,-226),(500,40),pivot=(0,0.5)),24,"#FFFFFFAA","MiddleLeft"),
        # On the left under the title: the right-hand column is full below the banner strip.
        button("Stats","STATS",rect((0,TOP),(40,-270),(200,60),pivot=(0,1)),[call(MU(3),"SetTrue","@../../StatsPanel"),tapc(3)],GREY,"#FFFFFFFF",28,icon_="trophy"),
        mbtn("Play","PLAY",170,[call(MU(3),"playButton")]),
        mbtn("NightLot","NIGHT LOT",80,[call(MU(3),"LoadLevel","ModeMenu")],BLUE,"#FFFFFFFF"),
        mbtn("Shop","SHOP",-10,[call(MU(3),"LoadLevel","Shop")],BLUE,"#FFFFFFFF"),
        mbtn("Settings","SETTINGS",-100,[call(MU(3),"SetTrue","@../../SettingsPanel")],GREY,"#FFFFFFFF",icon_="gear"),
        mbtn("Controls","CONTROLS",-190,[call(MU(3),"Controls_panel")],GREY,"#FFFFFFFF"),
        mbtn("Exit","EXIT",-280,[call(MU(3),"Exit_panel")],RED,"#FFFFFFFF"),
        button("Rate","RATE US",rect((0,0),(91,48),(150,52)),[call(MU(3),"OpenURL","https://carpark.example.org/rate"),tapc(3)],GREY,"#FFFFFFFF",22),
        button("Privacy","PRIVACY",rect((0,0),(250,48),(150,52)),[call(MU(3),"OpenURL","https://carpark.example.org/privacy"),tapc(3)],GREY,"#FFFFFFFF",22),
        button("MoreGames","MORE GAMES",rect((0,0),(419,48),(170,52)),[call(MU(3),"OpenURL","https://carpark.example.org/games"),tapc(3)],GREY,"#FFFFFFFF",22),
    ])
    # Under the wallet, and out of the way while the customise panel (which has its own way
    # back) is open.
    cars=panel("CarSelection",stretch(),None,[
        button("Back","BACK",rect((0,TOP),(16,-76),(200,60),pivot=(0,1)),[call(MU(3),"BackMainmenu"),tapc(3)],GREY,"#FFFFFFFF",30),
        button("Next","PLAY",rect((0,0),(170,60),(300,84)),[call(MU(3),"LevelSelection"),tapc(3)],ACCENT,DARK,40),
    ],active=False,extra=[{"type":"PanelCover","cover":"@/Canvas/Customize"}])
    me="@../..#LevelSelect"  # from a level button: button -> Grid -> LevelSelection
    grid=level_grid(n_levels, me)
    # stars/locks/times arrays from the panel's point of view
    levels=panel("LevelSelection",stretch(),"#05080CC8",[
        label("Title","SELECT LEVEL",rect((0.5,TOP),(0,-44),(700,80)),52,ACCENT,font="Display"),
        obj("Grid",[stretch()],grid),
        button("Back","BACK",rect((0,0),(130,60),(220,72)),[call("@../../..#MainUtility","SetFalse","@.."),call("@../../..#MainUtility","playButton"),tapc(3)],GREY,"#FFFFFFFF",32),
    ],active=False,extra=[{"type":"LevelSelect",
        "Locks":["@Grid/Level%d/Lock"%i for i in range(n_levels)],
        "buttons":["@Grid/Level%d#Button"%i for i in range(n_levels)],
        "star1Level":["@Grid/Level%d/Star1"%i for i in range(n_levels)],
        "star2Level":["@Grid/Level%d/Star2"%i for i in range(n_levels)],
        "star3Level":["@Grid/Level%d/Star3"%i for i in range(n_levels)],
        "bestTime":["@Grid/Level%d/Best#Text"%i for i in range(n_levels)],
        "loading":"@../Loading","inGarage":True,"levelName":"Day_Car"}])
    # level buttons are three deep under the panel's canvas: fix their tap path (button->Grid->Panel->Canvas->root)
    for b in grid:
        b["components"][2]["onClick"][2]=call("@../../../../Tap#AudioSource","Play")
    loading=panel("Loading",stretch(),"#070B10FF",[
        label("Text","Loading...",rect((0.5,0.5),(0,40),(600,80)),48,"#FFFFFFFF"),
        obj("BarBack",[rect((0.5,0.5),(0,-40),(640,26)),image("#FFFFFF30")]),
        obj("Bar",[rect((0.5,0.5),(0,-40),(640,26)),image(ACCENT,imageType="Filled",fillMethod="Horizontal",fillOrigin=0,fillAmount=0)]),
    ],active=False,extra=[{"type":"Filling","loadingfill":"@Bar","Fillvalue":0.2}])
    controls=panel("Controls",stretch(),DIM,[
        # Left of the middle: the medium banner that comes with this panel takes the
        # bottom-right corner.
        box("Box",rect((0.5,0.5),(-60,-10),(640,460)),[
            label("Title","CONTROLS",rect((0.5,1),(0,-50),(600,70)),44,ACCENT,font="Display"),
            label("Hint","How do you want to steer?",rect((0.5,1),(0,-110),(600,40)),26,"#FFFFFFCC"),
            button("Wheel","STEERING WHEEL",rect((0.5,1),(0,-180),(420,64)),[call("@../..#ControllSelection","SelectControl",0),tapc(4)],BLUE,"#FFFFFFFF",30),
            button("Arrows","ARROW BUTTONS",rect((0.5,1),(0,-256),(420,64)),[call("@../..#ControllSelection","SelectControl",1),tapc(4)],BLUE,"#FFFFFFFF",30),
            button("Tilt","TILT",rect((0.5,1),(0,-332),(420,64)),[call("@../..#ControllSelection","SelectControl",3),tapc(4)],BLUE,"#FFFFFFFF",30),
            button("Close","CLOSE",rect((0.5,0),(0,50),(240,60)),[call("@../../../..#MainUtility","OffControls_panel"),tapc(4)],ACCENT,DARK,30),
        ])],active=False,extra=[{"type":"ControllSelection"}])
    exitp=panel("ExitPanel",stretch(),DIM,[
        box("Box",rect((0.5,0.5),(-60,0),(600,300)),[
            label("Title","Leave the game?",rect((0.5,1),(0,-70),(560,80)),44,"#FFFFFFFF"),
            button("Yes","YES",rect((0.5,0),(-130,70),(220,70)),[call("@../../../..#MainUtility","Exit"),tapc(4)],RED,"#FFFFFFFF",34),
            button("No","NO",rect((0.5,0),(130,70),(220,70)),[call("@../../../..#MainUtility","ExitNO"),tapc(4)],ACCENT,DARK,34),
        ])],active=False)
    # The player's record: passes, failures, levels won, collisions, coins and experience.
    def stat(name, title, y, coin=False):
        # Money keeps its " $" in the text; the coin after the number stands for it.
        value=label("Value","0",rect((1,0.5),(-44 if coin else 0,0),(160 if coin else 200,48),pivot=(1,0.5)),30,"#FFFFFFFF","MiddleRight",**({"dropSuffix":" $"} if coin else {}))
        kids=[label("Title",title,rect((0,0.5),(0,0),(320,48),pivot=(0,0.5)),28,"#FFFFFFCC","MiddleLeft"),value]
        if coin: kids.append(icon("Coin","coin",rect((1,0.5),(-18,0),(34,34)),"#FFD640FF"))
        return obj(name,[rect((0.5,1),(0,y),(520,48))],kids)
    stats=panel("StatsPanel",stretch(),DIM,[
        box("Box",rect((0.5,0.45),(0,0),(640,520)),[
            icon("Trophy","trophy",rect((0.5,1),(-136,-46),(50,50)),ACCENT),
            label("Title","STATISTICS",rect((0.5,1),(26,-46),(250,70)),44,ACCENT,font="Display"),
            stat("Passed","Levels passed",-105),
            stat("Failed","Attempts failed",-149),
            stat("Won","New levels won",-193),
            stat("Collisions","Collisions",-237),
            stat("Coins","Coins",-281,coin=True),
            stat("Experience","Experience",-325),
            obj("XpBar",[rect((0.5,1),(0,-370),(520,20)),image("#FFFFFF30"),
                         {"type":"Slider","fillRect":"@Fill#UiRect","minValue":0,"maxValue":1000,
                          "wholeNumbers":True,"interactable":False}],
                [obj("Fill",[stretch(),image(ACCENT)])]),
            button("Close","CLOSE",rect((0.5,0),(0,40),(240,60)),[call("@../../../..#MainUtility","SetFalse","@../.."),tapc(4)],ACCENT,DARK,30),
        ])],active=False,extra=[{"type":"Statistics",
            "TotalPassed":"@Box/Passed/Value#Text","TotalFailed":"@Box/Failed/Value#Text",
            "PassedLevels":"@Box/Won/Value#Text","TotalCollisions":"@Box/Collisions/Value#Text",
            "TotalScores":"@Box/Coins/Value#Text","levelXpTXT":"@Box/Experience/Value#Text",
            "levelXP":"@Box/XpBar#Slider"}])
    settings={"template":"menu/SettingsPanel","active":False}
    canvas_=canvas("Canvas",[main,cars,levels,loading,controls,exitp,stats,settings],order=5)
    root=obj("GarageMenu",[
        {"type":"MainUtility","Loading":"@Canvas/Loading","exitMenu":"@Canvas/ExitPanel",
         "Car_Selection":"@Canvas/CarSelection","main_menu":"@Canvas/MainMenu",
         "Level_Selection":"@Canvas/LevelSelection","Control_panel":"@Canvas/Controls"},
        {"type":"SettingsLoader"}],
        [obj("Tap",[{"type":"AudioSource","clip":"Click","playOnAwake":False,"volume":0.7}]),
         obj("Music",[{"type":"AudioSource","clip":"MenuMusic","loop":True,"playOnAwake":True,"volume":0.45}]),
         canvas_])
    root["//"]="The garage menu: MainUtility with its panels (main menu, car-selection bar, level selection with locks, stars and best times, loading bar, controls, exit, settings), the tap sound and the menu music, and the SettingsLoader of the scene. Include it once in the garage scene; the garage's own car controls can be placed under Canvas/CarSelection or named by overriding MainUtility's Car_Selection."
    write(ASSETS+"templates/menu/"+"GarageMenu.json",root)


# --- the mode menu and the start-up scene ----------------------------------------------------

cars = assetgen.car_templates

M="@/ModeMenu#Mainmenu1"; TAP=call(M,"buttonsound"); PM="@/ModeMenu#PhoneMenu"; VS="@/Stage/CarSelection#VehicleSelect"

def light(name, pos, color, intensity, rng, kind="Point", rot=None, **kw):
    # A light's kind can only be set through an override of the light template.
    o={"template":"lights/Sun","name":name,"position":pos,"overrides":{"#Light":dict({"type":kind,"color":color,"intensity":intensity,"range":rng,"shadows":"None"},**kw)}}
    if rot: o["rotation"]=rot
    return o

def world(n_lamps=6):
    objs=[{"template":"lights/Sun","rotation":[35,140,0],"overrides":{"#Light":{"type":"Directional","intensity":0.25,"color":[0.55,0.65,1.0],"shadows":"None"}}},
          obj("Lighting",[{"type":"SceneLighting","ambientLight":[0.09,0.1,0.16],"fog":True,"fogColor":[0.03,0.04,0.08],"fogDensity":0.02}])]
    lamps=[]
    for i,(x,z) in enumerate([(-6,4),(6,4),(-6,-6),(6,-6),(-14,10),(14,10)][:n_lamps]):
        lamps.append(obj("Lamp%d"%i,position=[x,0,z],children=[
            obj("Pole",[{"type":"MeshRenderer","mesh":"Cylinder","materials":["Grey"]}],position=[0,2.5,0],scale=[0.15,2.5,0.15]),
            obj("Head",[{"type":"MeshRenderer","mesh":"Box","materials":["#FFF4C8"],"castShadows":False}],position=[0,5.0,0],scale=[0.7,0.15,0.4]),
            obj("Light",[{"type":"Light","color":[1,0.85,0.55],"intensity":2.2,"range":15}],position=[0,4.7,0])]))
    stage=obj("Stage",children=[
        obj("Ground",[{"type":"MeshRenderer","mesh":"Box","materials":["Asphalt"],"castShadows":False},{"type":"BoxCollider"}],position=[0,-0.5,0],scale=[80,1,80]),
        # The turntable under the chosen car: a disc with a lit rim and two stripes, so the
        # turning reads even where the car hides most of it.
        obj("Turntable",[{"type":"Turntable","speed":14}],position=[0,0,0],children=[
            obj("Pad",[{"type":"MeshRenderer","mesh":"Cylinder","materials":["#30343CFF"],"castShadows":False}],position=[0,0.02,0],scale=[7,0.02,7]),
            obj("Rim",[{"type":"MeshRenderer","mesh":"Cylinder","materials":["#7FB2FFFF"],"castShadows":False}],position=[0,0.012,0],scale=[7.3,0.012,7.3]),
            *[obj("Stripe%d"%i,[{"type":"MeshRenderer","mesh":"Box","materials":["#4A5262FF"],"castShadows":False}],position=[0,0.045,0],rotation=[0,a,0],scale=[6.6,0.01,0.18]) for i,a in enumerate([0,90])]]),
        *[obj("Line%d"%i,[{"type":"MeshRenderer","mesh":"Box","materials":["White"],"castShadows":False}],position=[x,0.01,10],scale=[0.12,0.01,5.5]) for i,x in enumerate([-9,-6,-3,3,6,9])],
        obj("Point",position=[0,0.05,0],rotation=[0,-145,0]),
        # The car the garage has chosen, with its paint and parts, from the first frame; the
        # car selection puts its own in its place when it opens.
        obj("CarPoint",[{"type":"VehicleLoader","Vehicle":cars()}],position=[0,0.05,0],rotation=[0,-145,0]),
        # Lit for the camera: a warm key from the camera's side, a cool rim from behind and
        # a soft fill from the left, so paint and outline read against the dark lot.
        light("StageKey",[5.5,6.5,-6.5],[1,0.95,0.86],3.2,18,"Spot",rot=[42,-40,0],spotAngle=46),
        light("StageRim",[-2,4.5,6],[0.62,0.75,1],2.4,14,"Spot",rot=[35,160,0],spotAngle=60),
        light("StageFill",[-6,3,-3],[0.75,0.8,1],1.0,12),
        obj("CarSelection",[{"type":"VehicleSelect","vehicles":cars(),"point":"@../Point","Values":[0,3000,6000,9000,12000,15000,18000,21000,24000,27000][:len(cars())],
              "Lock":"@/Canvas/CarSelectionPanel/Lock","Shop":"@/Canvas/CarSelectionPanel/NoCoins","Buy":"@/Canvas/CarSelectionPanel/Buy",
              "vehiclePriceText":"@/Canvas/CarSelectionPanel/PriceBox/Price#Text"},
             {"type":"T_Money","totalMoneyKey":"Coins","totalMoneyText":"@/Canvas/CarSelectionPanel/WalletBox/Wallet#Text","buyClip":"Buy","errorClip":"Error"},
             {"type":"AudioSource","playOnAwake":False}],
            active=False,children=[obj("Spot",[{"type":"Light","color":[0.8,0.9,1],"intensity":4,"range":16,"spotAngle":50}],position=[0,7,-3],rotation=[65,0,0])]),
        *lamps])
    cam=obj("MainCamera",[{"type":"Camera","fieldOfView":50,"farClipPlane":300,"clearFlags":"SolidColor","clearColor":"#070A14FF"},
        {"type":"Bloom","enabled":False,"threshold":0.7,"intensity":0.8,"iterations":3},
        {"type":"SunShafts","enabled":False,"intensity":0.5,"maxRadius":0.5},
        {"type":"MobileColorGrading","enabled":False,"toneMapping":"ACES","Exposure":1.2,"Contrast":1.05,"Saturation":1.1,"vignetteIntensity":0.35},
        {"type":"AudioListener"}],
            # Turned a little right of the stage, so the turntable sits left of the buttons'
            # column even on a 5:3 screen, yet near enough the middle for the car selection.
            tag="MainCamera",position=[4.5,2.25,-6.9],rotation=[10,-28,0])
    # Cloud drifting across the night behind the stage, in the camera's view.
    clouds={"template":"effects/NightClouds","position":[-17.6,9,27.2],"rotation":[0,-33,0]}
    return objs+[stage,cam,clouds]

def ui_():
    def big(name,t,pos,calls,color=ACCENT,tc=DARK,size=(360,72),fs=34,anchor=(1,0.5)):
        return button(name,t,rect(anchor,pos,size),calls+[TAP],color,tc,fs)
    notice=panel("Notice",stretch(),DIM,[obj("Box",[rect((0.5,0.5),(0,0),(760,420)),image(BOX)],[
        label("Title","WELCOME TO THE NIGHT LOT",rect((0.5,1),(0,-60),(720,70)),42,NIGHT),
        label("Body","Park in the dark, lit only by the lamps.\nEvery knock costs a star; the fourth ends the level.\nWatch a short video for free coins.",rect((0.5,0.5),(0,10),(740,170)),26,"#FFFFFFE0"),
        button("Accept","ACCEPT",rect((0.5,0),(0,70),(280,76)),[call(M,"SetInt"),TAP],ACCENT,DARK,36)])])
    loading=panel("Loading",stretch(),"#070A14FF",[
        label("Title","NIGHT LOT",rect((0.5,0.5),(0,120),(800,100)),72,NIGHT),
        label("Text","Loading...",rect((0.5,0.5),(0,10),(600,70)),40,"#FFFFFFFF"),
        obj("BarBack",[rect((0.5,0.5),(0,-60),(640,24)),image("#FFFFFF30")]),
        obj("Bar",[rect((0.5,0.5),(0,-60),(640,24)),image(NIGHT,imageType="Filled",fillMethod="Horizontal",fillAmount=0)])],active=False)
    # The phone-style clock opens over the dimmed menu, in the middle below the banner.
    phone=panel("Phone",stretch(),DIM,[box("Card",rect((0.5,0.45),(0,0),(300,500)),[
        obj("Screen",[rect((0.5,0.5),(0,0),(276,476)),image("#1B2740FF",cornerRadius=16)],[
            label("Time","0 : 0",rect((0.5,1),(0,-60),(260,70)),54,"#FFFFFFFF"),
            label("Date","",rect((0.5,1),(0,-110),(270,36)),22,"#FFFFFFB0"),
            button("Garage","GARAGE",rect((0.5,1),(0,-190),(220,60)),[call(PM,"LoadLevel","Garage"),TAP],BLUE,"#FFFFFFFF",28),
            button("Settings","SETTINGS",rect((0.5,1),(0,-265),(220,60)),[call(PM,"SetTrue","@/Canvas/SettingsPanel"),TAP],GREY,"#FFFFFFFF",28,icon_="gear"),
            button("Close","CLOSE",rect((0.5,0),(0,44),(160,54)),[call(PM,"SetFalse","@/Canvas/MainMenu/Phone"),TAP],RED,"#FFFFFFFF",26)])])],active=False,
        extra=[{"type":"PhoneTime","timeTXT":"@Card/Screen/Time#Text","dateTXT":"@Card/Screen/Date#Text"}])
    main=panel("MainMenu",stretch(),None,[
        # A card behind the title block only: a band down the whole screen would cut the
        # turntable in two.
        obj("Shade",[rect((0,TOP),(16,-110),(540,214),pivot=(0,0.5)),image("#04060CB0",cornerRadius=22)]),
        label("Title","NIGHT LOT",rect((0,TOP),(40,-60),(600,90),pivot=(0,0.5)),66,NIGHT,"MiddleLeft",font="Display"),
        label("Subtitle","Parking after dark",rect((0,TOP),(44,-120),(500,44),pivot=(0,0.5)),30,"#FFFFFFD0","MiddleLeft"),
        # This menu's own reward balance (not the garage's wallet), with the coin beside it.
        obj("CoinBox",[rect((0,TOP),(40,-170),(240,56),pivot=(0,0.5)),image("#00000080",cornerRadius=28)],[
            icon("Coin","coin",rect((0,0.5),(32,0),(40,40)),"#FFD640FF"),
            label("Value","0",rect((0,0.5),(64,0),(160,50),pivot=(0,0.5)),34,"#FFD21FFF","MiddleLeft")]),
        big("Play","PLAY",(-230,150),[call(M,"Playbutton")]),
        big("FreeCoins","FREE COINS",(-230,60),[call(M,"RewardedAd")],BLUE,"#FFFFFFFF"),
        big("Garage","GARAGE",(-230,-30),[call("@/ModeMenu#MainMenu","LoadLevel","Garage")],GREY,"#FFFFFFFF"),
        big("PhoneButton","PHONE",(-230,-120),[call(PM,"ToggleObject","@/Canvas/MainMenu/Phone")],GREY,"#FFFFFFFF"),
        big("Exit","EXIT",(-230,-210),[call(M,"Exitpanel")],RED,"#FFFFFFFF"),
        button("Rate","RATE US",rect((0,0),(104,50),(172,56)),[call(M,"Rateus"),TAP],GREY,"#FFFFFFFF",24),
        button("Privacy","PRIVACY",rect((0,0),(288,50),(172,56)),[call(M,"privacy"),TAP],GREY,"#FFFFFFFF",24),
        button("MoreGames","MORE GAMES",rect((0,0),(472,50),(172,56)),[call(M,"Moregames"),TAP],GREY,"#FFFFFFFF",24),
        phone],active=False)
    modes=panel("Modes",stretch(),"#04060C90",[
        label("Title","CHOOSE A MODE",rect((0.5,1),(0,-125),(800,80)),52,NIGHT),
        button("Parking","PARKING",rect((0.5,0.5),(-220,0),(380,200)),[call(PM,"SetFalse","@/Canvas/Modes"),call(M,"carSelections"),call(M,"CarselectionMusicON"),TAP],ACCENT,DARK,44),
        button("TimeAttack","TIME ATTACK",rect((0.5,0.5),(220,0),(380,200)),[call(M,"TimeAttackMode"),call(M,"carSelections"),call(M,"CarselectionMusicON"),TAP],BLUE,"#FFFFFFFF",44),
        button("Back","BACK",rect((0,0),(130,60),(220,72)),[call(PM,"SetFalse","@/Canvas/Modes"),call(PM,"SetTrue","@/Canvas/MainMenu"),TAP],GREY,"#FFFFFFFF",32)],active=False)
    carsel=panel("CarSelectionPanel",stretch(),None,[
        label("Title","CHOOSE YOUR CAR",rect((0.5,1),(0,-125),(800,70)),46,NIGHT),
        # The garage's wallet and the car's price, each with the coin for its " $"; a padlock
        # beside the price of a car not yet bought.
        obj("WalletBox",[rect((1,TOP),(-16,-10),(240,56),pivot=(1,1)),image("#00000080",cornerRadius=28)],[
            icon("Coin","coin",rect((0,0.5),(32,0),(40,40)),"#FFD640FF"),
            label("Wallet","0 $",rect((0,0.5),(64,0),(170,50),pivot=(0,0.5)),32,"#FFD21FFF","MiddleLeft",dropSuffix=" $")]),
        obj("PriceBox",[rect((0.5,0),(0,200),(220,54)),image("#00000080",cornerRadius=27)],[
            icon("Coin","coin",rect((0,0.5),(32,0),(40,40)),"#FFD640FF"),
            label("Price","0 $",rect((0,0.5),(64,0),(150,50),pivot=(0,0.5)),34,"#FFFFFFFF","MiddleLeft",dropSuffix=" $")]),
        obj("Lock",[rect((0.5,0),(-150,200),(54,54)),image("#3A0A0AE0",cornerRadius=27)],[icon("Padlock","padlock",rect((0.5,0.5),(0,0),(34,34)),"#FF8070FF")]),
        button("Prev","<",rect((0.5,0.5),(-420,0),(110,110)),[call(VS,"PrevCar"),TAP],GREY,"#FFFFFFFF",60),
        button("Next",">",rect((0.5,0.5),(420,0),(110,110)),[call(VS,"NextCar"),TAP],GREY,"#FFFFFFFF",60),
        button("Buy","BUY",rect((0.5,0),(0,120),(240,70)),[call(VS,"BuyCar"),TAP],BLUE,"#FFFFFFFF",34),
        obj("NoCoins",[rect((0.5,0.5),(0,0),(560,200)),image(BOX)],[
            label("Text","Not enough coins",rect((0.5,1),(0,-50),(520,60)),36,"#FFFFFFFF"),
            button("Ok","OK",rect((0.5,0),(0,40),(180,60)),[call(PM,"SetFalse","@/Canvas/CarSelectionPanel/NoCoins"),TAP],ACCENT,DARK,30)],active=False),
        button("Select","SELECT",rect((1,0),(-170,60),(280,80)),[call(VS,"SelectCar"),call(PM,"SetFalse","@/Canvas/CarSelectionPanel"),call(PM,"SetTrue","@/Canvas/Levels"),call(M,"CarselectionMusicOff"),TAP],ACCENT,DARK,38),
        button("Back","BACK",rect((0,0),(130,60),(220,72)),[call(M,"Backmodeelection"),call(M,"CarselectionMusicOff"),TAP],GREY,"#FFFFFFFF",32)],active=False)
    lvl_buttons=[]; locks=[]
    for i in range(5):
        x=(i-2)*200
        kids=[label("Number",str(i+1),rect((0.5,0.5),(0,10),(160,90)),64,"#FFFFFFFF"),
              label("Caption","LEVEL",rect((0.5,0),(0,26),(160,30)),22,"#FFFFFFB0")]
        if i>0: kids.append(obj("Lock",[rect((0.5,0.5),(0,0),(180,180)),image("#000000C0",cornerRadius=14)],[icon("Padlock","padlock",rect((0.5,0.5),(56,56),(40,40)),"#FFFFFFC0")]))
        lvl_buttons.append(button("Level%d"%i,"",rect((0.5,0.5),(x,0),(180,180)),[call(M,"Enablegameplay",i),TAP],BLUE,interactable=(i==0),children=kids))
    levels=panel("Levels",stretch(),"#04060C90",[
        label("Title","SELECT LEVEL",rect((0.5,1),(0,-125),(800,80)),52,NIGHT),
        obj("Row",[stretch()],lvl_buttons),
        button("Back","BACK",rect((0,0),(130,60),(220,72)),[call(M,"Backcarselection"),TAP],GREY,"#FFFFFFFF",32)],active=False)
    exitp=panel("ExitPanel",stretch(),DIM,[obj("Box",[rect((0.5,0.5),(0,0),(600,300)),image(BOX)],[
            label("Title","Leave the game?",rect((0.5,1),(0,-70),(560,80)),44,"#FFFFFFFF"),
            button("Yes","YES",rect((0.5,0),(-130,70),(220,70)),[call(M,"Exitgame"),TAP],RED,"#FFFFFFFF",34),
            button("No","NO",rect((0.5,0),(130,70),(220,70)),[call(M,"ExitpanelOff"),TAP],ACCENT,DARK,34)])],active=False)
    return canvas("Canvas",[main,modes,carsel,levels,notice,loading,exitp,{"template":"menu/SettingsPanel","active":False}],order=5)

def menu_obj():
    return obj("ModeMenu",[
        {"type":"Mainmenu1","noticepanel":"@/Canvas/Notice","mainmenu":"@/Canvas/MainMenu","ExitPanel":"@/Canvas/ExitPanel",
         "Modeselectionpanel":"@/Canvas/Modes","Level_Selection":"@/Canvas/Levels","Loadingpanel":"@/Canvas/Loading",
         "CarSelection":"@/Stage/CarSelection","CarSelection_panel":"@/Canvas/CarSelectionPanel",
         "CarSelectionsound":"@CarMusic#AudioSource","Tapsound":"@Tap#AudioSource","BG_Music":"@Music#AudioSource",
         "LoadingFillimage":"@/Canvas/Loading/Bar",
         "LevelButton":["@/Canvas/Levels/Row/Level%d#Button"%i for i in range(5)],
         "Lockimg":["@/Canvas/Levels/Row/Level%d/Lock"%i for i in range(1,5)],
         "Cointext":"@/Canvas/MainMenu/CoinBox/Value#Text"},
        {"type":"MainMenu","Loading":"@/Canvas/Loading"},
        {"type":"PhoneMenu"},
        {"type":"SettingsLoader"}],
        [obj("Tap",[{"type":"AudioSource","clip":"Click","playOnAwake":False,"volume":0.7}]),
         obj("Music",[{"type":"AudioSource","clip":"MenuMusic","loop":True,"playOnAwake":False,"volume":0.45}]),
         obj("CarMusic",[{"type":"AudioSource","clip":"MenuMusic","loop":True,"playOnAwake":False,"volume":0.55,"pitch":1.26}])])

def build_mode_menu():
    scene={"//":"The mode menu: a night lot behind a one-time notice, a loading screen, the main menu (with a phone-style clock screen), mode and car selection with its own music, five level buttons that lead into Scene2, and a coin reward for watching a video.",
           "objects":[menu_obj()]+world()+[ui_()]}
    write(ASSETS+"scenes/ModeMenu.json",scene)

    startup={"//":"The first scene of the build: shows a loading line for one frame and hands over to the first menu scene (build index 1).",
      "objects":[obj("Camera",[{"type":"Camera","clearFlags":"SolidColor","clearColor":"#070A14FF"}],tag="MainCamera"),
                 obj("StartUp",[{"type":"StartUp","nextScene":1}]),
                 canvas("Canvas",[label("Title","CAR PARKING",rect((0.5,0.5),(0,40),(800,100)),64,ACCENT),
                                  label("Text","Loading...",rect((0.5,0.5),(0,-40),(600,60)),36,"#FFFFFFFF")])]}
    write(ASSETS+"scenes/StartUp.json",startup)


def main():
    build_settings()
    build_garage_menu()
    build_mode_menu()


if __name__ == "__main__":
    main()
