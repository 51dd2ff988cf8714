import json, os
# The content folder of the checkout this script lives in.
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')
def write(path, obj):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')

# The dependency manifest. tools/make_battle_content.py adds the battlefield's bundles to it: run that
# after this.
write('StreamingAssets/bundle.json', {"assets": [{"name": "AssetBundleManifest", "type": "manifest", "file": "manifest.json"}]})
panel_deps = ["multi/normalaltas", "multi/ui_common"]
write('StreamingAssets/manifest.json', {"bundles": {
    "multi/kui_compoundpanel": panel_deps,
    "multi/kui_hintpanel": panel_deps,
    "multi/kui_maininterfacebtn": panel_deps,
    "multi/kui_noenoughcoins": panel_deps,
    "multi/kui_taskpanel": panel_deps,
    "multi/kui_gamepanel": panel_deps,
    "multi/kui_pausepanel": panel_deps,
    "multi/kui_endpanel": panel_deps,
    "multi/attackshow": [],
    "multi/normalaltas": [], "multi/ui_common": [], "multi/chatinfo": [], "multi/config": []}})

# The shared atlas of placeholder shapes.
shapes = [
    dict(name="panel_bg", shape="rect", width=64, height=64, fill="#1B2735", outline="#1B2735"),
    dict(name="board_bg", shape="roundrect", width=256, height=256, fill="#2E4A3A", outline="#17261D", outlineWidth=8, cornerRadius=40, border=[48, 48, 48, 48]),
    dict(name="cell", shape="roundrect", width=128, height=128, fill="#3D6B50", outline="#264533", outlineWidth=5, cornerRadius=20, border=[26, 26, 26, 26]),
    dict(name="top_bar", shape="rect", width=64, height=64, fill="#10181FE6", outline="#10181F"),
    dict(name="tab_bar", shape="rect", width=64, height=64, fill="#10181FF0", outline="#10181F"),
    dict(name="btn_blue", shape="roundrect", width=160, height=96, fill="#3A7BD5", outline="#1E3F73", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="btn_green", shape="roundrect", width=160, height=96, fill="#3FAE5A", outline="#1F5E2E", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="btn_orange", shape="roundrect", width=160, height=96, fill="#F0932B", outline="#8A4B0C", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="btn_grey", shape="roundrect", width=160, height=96, fill="#7D8590", outline="#3E434A", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="tab", shape="roundrect", width=120, height=120, fill="#2B3A4A", outline="#56708A", outlineWidth=5, cornerRadius=24, border=[30, 30, 30, 30]),
    dict(name="coin", shape="circle", width=72, height=72, fill="#F5C542", outline="#9C7414", outlineWidth=6, label="$", labelColor="#7A5A0A", labelSize=40),
    dict(name="gem", shape="diamond", width=72, height=72, fill="#4FC3F7", outline="#1A6E94", outlineWidth=5),
    dict(name="hint_bg", shape="roundrect", width=160, height=96, fill="#000000C0", outline="#FFFFFF40", outlineWidth=3, cornerRadius=30, border=[36, 36, 36, 36]),
    dict(name="dialog_bg", shape="roundrect", width=200, height=200, fill="#F4EBDD", outline="#6B4F2A", outlineWidth=8, cornerRadius=36, border=[48, 48, 48, 48]),
    dict(name="dim", shape="rect", width=16, height=16, fill="#000000A0", outline="#000000A0"),
]
# The board's pictures. Board types in order: miner, civilian (sword), guner (archer), sorcerer (mage);
# type 4 is the defence tower. Each type has its own colour, outline shape and symbol, so two cards of
# different types never look alike even at a glance.
ARMY = [
    dict(fill="#E8B33A", dark="#7A5510", shape="hexagon", symbol="\u2692"),   # miner: gold hexagon, hammer and pick
    dict(fill="#D9534F", dark="#6E1E1C", shape="roundrect", symbol="\u2694"), # civilian: red square, crossed swords
    dict(fill="#4CAF50", dark="#1E5A22", shape="diamond", symbol="\u27B6"),   # guner: green diamond, arrow
    dict(fill="#7E57C2", dark="#33206A", shape="circle", symbol="\u2726"),    # sorcerer: purple circle, spark
    dict(fill="#8D99A6", dark="#39424D", shape="roundrect", symbol="\u265C"), # tower: grey, rook
]
shapes.append(dict(name="card_blank", shape="roundrect", width=160, height=160, fill="#F4EBDD", outline="#6B4F2A",
                   outlineWidth=8, cornerRadius=30, border=[40, 40, 40, 40]))
for t, a in enumerate(ARMY[:4]):
    shapes.append(dict(name="card%d" % t, shape=a["shape"], width=160, height=160, fill=a["fill"], outline=a["dark"],
                       outlineWidth=8, cornerRadius=30, label=a["symbol"], labelColor="#FFFFFF", labelSize=76))
# Portraits: the number (1..6 by army level, or the chosen skin) brightens the ring and is printed
# under the symbol.
RINGS = ["#5A4632", "#B87333", "#C0C0C0", "#E6C200", "#4FC3F7", "#FF6EC7", "#FF3B30", "#7CFC00", "#FFFFFF", "#FFA500"]
for t, a in enumerate(ARMY):
    for n in range(10):
        shapes.append(dict(name="army%d_%d" % (t, n), shape="circle" if t < 4 else "roundrect", width=128, height=128,
                           fill=a["fill"], outline=RINGS[n], outlineWidth=4 + n, cornerRadius=28,
                           label="%s%d" % (a["symbol"], n), labelColor="#FFFFFF", labelSize=40))
for k, c in enumerate([("#6B7683", "#3A414A"), ("#3E8E5A", "#1D4D2E"), ("#3A6FB5", "#1C3A63"), ("#8E4FB8", "#4A2163")]):
    shapes.append(dict(name="Itembg%d" % k, shape="roundrect", width=128, height=128, fill=c[0], outline=c[1],
                       outlineWidth=6, cornerRadius=24, border=[30, 30, 30, 30]))
shapes += [
    dict(name="huianniu", shape="roundrect", width=160, height=96, fill="#8A919A", outline="#4A4F56", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="lananniu", shape="roundrect", width=160, height=96, fill="#2F8FE0", outline="#164A7A", outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="lv_plate", shape="roundrect", width=96, height=48, fill="#FFFFFF", outline="#00000070", outlineWidth=3, cornerRadius=20, border=[22, 22, 22, 22]),
    dict(name="card_line", shape="roundrect", width=128, height=128, fill="#00000000", outline="#FFF36B", outlineWidth=9, cornerRadius=24, border=[32, 32, 32, 32]),
    dict(name="heart", shape="circle", width=128, height=128, fill="#E5484D", outline="#7A1418", outlineWidth=6, label="\u2764", labelColor="#FFFFFF", labelSize=64),
    dict(name="heart_grey", shape="circle", width=128, height=128, fill="#6D737A", outline="#3A3E43", outlineWidth=6, label="?", labelColor="#D0D4D8", labelSize=64),
    dict(name="bin", shape="roundrect", width=128, height=128, fill="#B5473A", outline="#5C1F18", outlineWidth=6, cornerRadius=22, label="\u267B", labelColor="#FFFFFF", labelSize=72),
    dict(name="badge", shape="circle", width=64, height=64, fill="#E53935", outline="#FFFFFF", outlineWidth=4),
    dict(name="firework", shape="star", width=128, height=128, fill="#FFD54F", outline="#FF8F00", outlineWidth=4),
    dict(name="express", shape="roundrect", width=128, height=128, fill="#A1887F", outline="#4E342E", outlineWidth=6, cornerRadius=20, label="\u2708", labelColor="#FFFFFF", labelSize=64),
    dict(name="auto_btn", shape="circle", width=128, height=128, fill="#F0932B", outline="#8A4B0C", outlineWidth=6, label="\u27F3", labelColor="#FFFFFF", labelSize=56),
    dict(name="double_btn", shape="circle", width=128, height=128, fill="#AB47BC", outline="#4A148C", outlineWidth=6, label="\u00D75", labelColor="#FFFFFF", labelSize=48),
    dict(name="board_icon", shape="roundrect", width=96, height=96, fill="#3D6B50", outline="#F4EBDD", outlineWidth=5, cornerRadius=16, label="\u2692\u2694", labelColor="#F4EBDD", labelSize=34),
    dict(name="tile_bg", shape="roundrect", width=160, height=120, fill="#24384C", outline="#4F6F8F", outlineWidth=5, cornerRadius=24, border=[32, 32, 32, 32]),
    dict(name="show_tile", shape="roundrect", width=128, height=128, fill="#1B2735C0", outline="#56708A", outlineWidth=4, cornerRadius=22, border=[28, 28, 28, 28]),
    dict(name="pointer", shape="arrow", width=96, height=64, fill="#FFEB3B", outline="#8A6D00", outlineWidth=4),
    dict(name="lock", shape="roundrect", width=128, height=96, fill="#000000B0", outline="#000000B0", cornerRadius=24, border=[30, 30, 30, 30]),
    # The game-mode chooser's cards (campaign, endless, coming soon) and the task rows' progress bar.
    dict(name="mode_normal", shape="roundrect", width=170, height=220, fill="#3A7BD5", outline="#F4EBDD", outlineWidth=6, cornerRadius=26, label="\u2694", labelColor="#FFFFFF", labelSize=90),
    dict(name="mode_endless", shape="roundrect", width=170, height=220, fill="#7E57C2", outline="#F4EBDD", outlineWidth=6, cornerRadius=26, label="\u221E", labelColor="#FFFFFF", labelSize=100),
    dict(name="mode_soon", shape="roundrect", width=170, height=220, fill="#56606B", outline="#9AA4AE", outlineWidth=6, cornerRadius=26, label="?", labelColor="#D0D4D8", labelSize=90),
    dict(name="bar", shape="rect", width=16, height=16, fill="#FFFFFF", outline="#FFFFFF"),
    # The battle HUD's stance buttons (lit while the order is in force, dull otherwise), the surrender
    # button and the drag prompt in both languages.
    dict(name="gamestate_guard", shape="roundrect", width=128, height=128, fill="#3FAE5A", outline="#FFF36B", outlineWidth=7, cornerRadius=26, label="\u265C", labelColor="#FFFFFF", labelSize=64),
    dict(name="gamestate_offguard", shape="roundrect", width=128, height=128, fill="#2F5A3A", outline="#1F3A26", outlineWidth=5, cornerRadius=26, label="\u265C", labelColor="#9FB8A6", labelSize=64),
    dict(name="gamestate_attack", shape="roundrect", width=128, height=128, fill="#E5484D", outline="#FFF36B", outlineWidth=7, cornerRadius=26, label="\u2694", labelColor="#FFFFFF", labelSize=64),
    dict(name="gamestate_offattack", shape="roundrect", width=128, height=128, fill="#6E2A2C", outline="#42191A", outlineWidth=5, cornerRadius=26, label="\u2694", labelColor="#C8A0A2", labelSize=64),
    dict(name="renshu", shape="roundrect", width=160, height=96, fill="#7D8590", outline="#3E434A", outlineWidth=6, cornerRadius=28, label="\u8ba4\u8f93", labelColor="#FFFFFF", labelSize=40),
    dict(name="renshu_ying", shape="roundrect", width=160, height=96, fill="#7D8590", outline="#3E434A", outlineWidth=6, cornerRadius=28, label="Give up", labelColor="#FFFFFF", labelSize=34),
    dict(name="huadong", shape="roundrect", width=360, height=120, fill="#000000A0", outline="#FFEB3B", outlineWidth=4, cornerRadius=30, label="\u2195 \u6ed1\u52a8\u6218\u573a", labelColor="#FFEB3B", labelSize=48),
    dict(name="huadong_ying", shape="roundrect", width=360, height=120, fill="#000000A0", outline="#FFEB3B", outlineWidth=4, cornerRadius=30, label="\u2195 Drag the field", labelColor="#FFEB3B", labelSize=42),
    dict(name="speed", shape="circle", width=128, height=128, fill="#3A7BD5", outline="#1E3F73", outlineWidth=6, label="\u00BB", labelColor="#FFFFFF", labelSize=72),
    dict(name="pause", shape="circle", width=96, height=96, fill="#10181FCC", outline="#F4EBDD", outlineWidth=5, label="\u2016", labelColor="#F4EBDD", labelSize=52),
    dict(name="super_ad", shape="roundrect", width=128, height=128, fill="#AB47BC", outline="#FFD54F", outlineWidth=6, cornerRadius=26, label="\u25B6", labelColor="#FFFFFF", labelSize=56),
    dict(name="army_icon", shape="circle", width=72, height=72, fill="#4FC3F7", outline="#1A6E94", outlineWidth=6, label="\u265F", labelColor="#FFFFFF", labelSize=44),
]
write('multi/normalaltas/bundle.json', {"assets": [dict(type="shape", **s) for s in shapes]})

# The panel animations shared by every panel.
panel_controller = {
    "parameters": [],
    "states": [
        {"name": "Enter", "length": 0.25, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.92], [0.25, 1]], "interpolation": "smooth"},
            {"path": "", "property": "alpha", "curve": [[0, 0], [0.2, 1]]}]},
        {"name": "Update", "length": 1, "loop": True},
        {"name": "Exit", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 0.92]]},
            {"path": "", "property": "alpha", "curve": [[0, 1], [0.2, 0]]}]},
    ],
}
write('multi/ui_common/bundle.json', {"assets": [{"name": "panel", "type": "controller", "file": "panel.json"}]})
write('multi/ui_common/panel.json', panel_controller)

# The chat texts of the battle bubbles (bundle "multi/chatinfo") are written by battle_content_chat.py.

ATLAS = "multi/normalaltas:"
def rect(anchorMin=(0.5, 0.5), anchorMax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchorMin), "anchorMax": list(anchorMax or anchorMin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))
def image(sprite=None, color="#FFFFFF", sliced=True, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = ATLAS + sprite + "sp"
        c["type_"] = None
        c.pop("type_")
        if sliced: c["type"] = "Image"; c["imageType"] = "Sliced"
    return c
SLICED = {"board_bg", "cell", "btn_blue", "btn_green", "btn_orange", "btn_grey", "tab", "hint_bg", "dialog_bg"}
def img(sprite=None, color="#FFFFFF", sliced=True, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = ATLAS + sprite + "sp"
        if sliced and sprite in SLICED: c["imageType"] = "Sliced"
    return c
def text(key=None, literal="", size=40, color="#FFFFFF", align="MiddleCenter", bold=False, outline=None):
    c = {"type": "Text", "text": literal, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold: c["fontStyle"] = "Bold"
    if outline: c["outlineColor"] = outline; c["outlineDistance"] = [2, -2]
    comps = [c]
    if key: comps.append({"type": "LocalizitionText", "key": key})
    return comps
def obj(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if children: o["children"] = children
    if not active: o["active"] = False
    return o
def button(name, sprite, pos, size, key=None, literal="", anchor=(0.5, 0.5), textSize=44):
    return obj(name, [rect(anchor, None, pos, size), img(sprite), {"type": "Button", "transition": "ColorTint"}],
               [obj("Text", [stretch()] + text(key, literal, textSize, "#FFFFFF", bold=True, outline="#00000080"))])
# Modal pop-ups draw (and take touches) above every panel: their own canvas pass, sorted above the
# panels' shared one, so that the tab bar's tutorial pointers and the hint toasts stay under them.
MODAL_ORDER = 10
def modal():
    return {"type": "Canvas", "overrideSorting": True, "sortingOrder": MODAL_ORDER}
def panel_root(name, children, background=None):
    comps = [stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "multi/ui_common:panel"}]
    if background: comps.append(img(background, raycast=True))
    return obj(name, comps, children)

SLICED |= {"huianniu", "lananniu", "lv_plate", "card_line", "tile_bg", "show_tile", "lock"} | {"Itembg%d" % k for k in range(4)}

def top(y, x, w, h):
    # A rectangle placed by its centre, y measured down from the top of the parent (reference pixels).
    return rect((0.5, 1), None, (x, -y), (w, h))
def at(x, y, w, h):
    # A rectangle placed by its centre relative to the parent's centre (so local position = (x, y)).
    return rect((0.5, 0.5), None, (x, y), (w, h))
def label(name, r, key=None, literal="", size=36, color="#FFFFFF", align="MiddleCenter", bold=True,
          outline="#00000090", fit=True, active=True):
    comps = [r] + text(key, literal, size, color, align, bold, outline)
    if fit: comps[1].update({"bestFit": True, "minSize": max(12, size // 2), "maxSize": size})
    return obj(name, comps, active=active)
def picture(name, r, sprite, raycast=False, color="#FFFFFF", children=None, active=True, extra=None):
    comps = [r, img(sprite, color, raycast=raycast)] + (extra or [])
    return obj(name, comps, children, active)
def hidden_scale(o):
    o["transform"] = {"scale": [0, 0, 0]}
    return o
def pointing(o, degrees=-90):
    # The arrow sprite points right; guide markers point down at what they mark (or up, with 90).
    o["transform"] = {"rotation": [0, 0, degrees]}
    return o
def click_area(name="Button", children=None):
    # A transparent press target covering its parent, carrying the Button.
    return obj(name, [stretch(), img(None, "#FFFFFF00"), {"type": "Button", "transition": "ColorTint"}], children)

# A board slot: the slot's image is the press target; its child "Item" (free to move, no layout) is the
# cell with the card's face, outline, level plate and income text.
SLOT, GAP = 180, 12
def slot(i):
    x = (i % 4 - 1.5) * (SLOT + GAP)
    y = (1.5 - i // 4) * (SLOT + GAP)
    card = obj("Img_bg", [stretch(), img("card_blank", raycast=False)], [
        picture("Img_line", stretch(), "card_line", active=False),
        picture("Img_lv_bg", rect((0.5, 0), None, (0, 22), (112, 44)), "lv_plate", children=[
            label("Txt_level", stretch(), None, "1", 28, "#1B2735", outline=None)]),
        label("Txt_coin", at(0, 40, 170, 44), None, "", 32, "#FFE066", fit=False),
    ])
    item = obj("Item", [rect((0, 0), (1, 1), (0, 0), (-8, -8)), {"type": "NewCompositeItem"}], [card], active=False)
    return obj(str(i), [at(x, y, SLOT, SLOT), img("cell"), {"type": "SliderJudgeItem"}], [item])

# An army display tile above the board: level badge, income text, heart (portrait) with power, firework.
def show_tile(t):
    return obj(str(t), [at((t - 1.5) * 245, 0, 230, 210), img("show_tile", raycast=False)], [
        picture("Img_hint", at(-82, 72, 64, 64), "badge", children=[
            label("Txt_level", stretch(), None, "1", 30, outline=None)]),
        obj("Root_heart", [at(0, 10, 230, 200)], [
            picture("Img_heartHui", at(0, 10, 120, 120), "heart_grey"),
            picture("Img_heart", at(0, 10, 120, 120), "army%d_1" % t, raycast=True),
            label("Txt_power", at(0, -78, 220, 44), None, "0", 32, "#FFE066"),
        ]),
        label("Txt_coin", at(0, 90, 200, 40), None, "", 30, "#FFE066", fit=False),
        picture("eff_lihua", at(0, 20, 180, 180), "firework", active=False),
    ])

board_bg = obj("CompositeBG", [top(1025, 0, 1080, 1010)], [
    obj("Root_itemShow", [at(0, 395, 1000, 220)], [show_tile(t) for t in range(4)]),
    obj("CompositeBoard", [at(0, -115, 4 * SLOT + 3 * GAP + 24, 4 * SLOT + 3 * GAP + 24), img("board_bg", raycast=False)],
        [slot(i) for i in range(16)]),
    obj("RecycleBin", [at(-465, -100, 140, 190)], [
        obj("RecycleBin", [at(0, 20, 130, 130), img("bin"), {"type": "SlideJudgeRecycle"}]),
        obj("RecycleBin1", [at(0, -65, 140, 50), img("hint_bg"), {"type": "SlideJudgeRecycle"}], [
            label("Text", stretch(), "board_bin", "", 30)]),
    ]),
    obj("Btn_back", [at(-465, 180, 140, 100), img("btn_grey"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "board_fold", "", 32)]),
    obj("Btn_AutoComposite", [at(465, 180, 140, 190), {"type": "Button", "transition": "ColorTint"}], [
        picture("Image", at(0, 25, 120, 120), "auto_btn", raycast=True),
        label("Txt_timer", at(0, 25, 110, 50), None, "", 36, active=False, fit=False),
        label("Txt_doub", at(0, -65, 150, 50), "board_auto", "", 28),
        label("Txt_IOS", at(0, -65, 150, 50), "board_auto", "", 28, active=False),
    ]),
    obj("Btn_double", [at(465, -100, 140, 190), {"type": "Button", "transition": "ColorTint"}], [
        picture("Image", at(0, 25, 120, 120), "double_btn", raycast=True),
        label("Txt_timer", at(0, 25, 110, 50), None, "", 36, active=False, fit=False),
        label("Txt_doub", at(0, -65, 150, 50), "board_double", "", 28),
    ]),
])

spawn = obj("Btn_spawn", [at(0, 0, 380, 170), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
    picture("Img_hui", stretch(), "btn_grey", active=False),
    label("Text", at(0, 45, 340, 56), "board_spawn", "", 44),
    label("Txt_LV", at(-110, -30, 130, 48), None, "Lv.1", 34, "#F4EBDD"),
    picture("Img_coin", at(-10, -30, 48, 48), "coin"),
    label("Txt_coins", at(90, -30, 160, 48), None, "0", 36, "#FFE066", "MiddleLeft"),
    pointing(picture("Compound_ZhiShi", at(0, 130, 96, 64), "pointer", active=False)),
])
# The bottom row: board button, spawn button, shop and upgrade buttons. The airdrop button belongs to the
# row but floats over the battlefield band, where it does not crowd the row.
ROW_Y = 1645
bottom = obj("Root_Bottom", [rect((0, 0), (1, 0), (0, 180), (0, 190), (0.5, 0))], [
    obj("Buttom", [stretch()], [
        obj("BG_Compound", [at(-400, 0, 200, 170)], [
            obj("Btn_Compound", [at(0, 0, 150, 116), img("btn_blue"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Image", at(0, 14, 62, 62), "board_icon"),
                label("Text", at(0, -38, 146, 40), "home_board", "", 26)])]),
        spawn,
        obj("Root_express", [at(-420, ROW_Y - 440, 140, 150), img("express"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", at(0, -60, 160, 40), "board_express", "", 26)]),
        obj("Btn_shop", [at(285, 0, 150, 150), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", rect((0, 0), (1, 1), (0, 0), (-12, 0)), "upgrade_open", "", 30),
            pointing(picture("Tutorial_Shop", at(0, 120, 96, 64), "pointer", active=False))]),
        obj("Btn_upgrade", [at(450, 0, 150, 150), img("btn_blue"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", rect((0, 0), (1, 1), (0, 0), (-12, 0)), "tab_upgrade", "", 30),
            picture("Img_shopTip", at(60, 60, 40, 40), "badge", active=False)]),
    ]),
])

army_info = obj("Root_ArmyInfo", [top(700, 0, 760, 300), img("dialog_bg", raycast=False),
                                  {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False}], [
    picture("Img_ArmyIcon", at(-240, 20, 190, 190), "army1_1"),
    picture("Img_ArmyLevelBg", at(-240, -105, 130, 50), "lv_plate", children=[
        label("Txt_ArmyLevel", stretch(), None, "1", 32, "#1B2735", outline=None)]),
    label("Txt_ArmyInfo0", at(120, 80, 460, 60), None, "", 40, "#3B2A14", "MiddleLeft", outline=None),
    label("Txt_ArmyInfo1", at(120, 0, 460, 60), None, "", 40, "#3B2A14", "MiddleLeft", outline=None),
    label("Txt_ArmyInfo2", at(120, -80, 460, 60), None, "", 40, "#3B2A14", "MiddleLeft", outline=None),
], active=False)

# ---- The upgrade screen: 4 hero tiles, free coins, spawn level, tower, then a spacer (see README).
TILE_W, TILE_H, TILE_STEP = 1000, 180, 194
def tile_at(i):
    return rect((0.5, 1), None, (0, -(TILE_H / 2 + i * TILE_STEP)), (TILE_W, TILE_H))
def buy_root(name, sprite, price=True, key=None, literal="", active=True):
    # The price button's root: its image takes the grey or active sprite; a price root is pressed through
    # its child "Button", the other roots (free, MAX, locked) carry their own Button.
    if price:
        return obj(name, [stretch(), img(sprite, raycast=False)], [
            click_area(), picture("Img_coin", at(-70, 0, 48, 48), "coin"),
            label("Txt_coins", at(30, 0, 150, 56), None, "0", 38, "#FFFFFF", "MiddleLeft")], active)
    return obj(name, [stretch(), img(sprite), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), key, literal, 36)], active)
def hero_tile(t):
    stats = [("Txt_attack", 45), ("Txt_attackSpeed", 0), ("Txt_hp", -45)]
    return obj("Shop_item (%d)" % t, [tile_at(t), img("tile_bg", raycast=False)], [
        picture("bg_kuanggong", at(-400, 0, 164, 164), "Itembg0"),
        picture("Root_unLock", at(-400, 0, 140, 140), "army%d_1" % t, children=[
            label("Txt_name", at(240, 50, 240, 50), "army_name%d" % t, "", 36, "#F4EBDD", "MiddleLeft"),
            label("Txt_level", at(240, -5, 240, 50), None, "LV.1", 34, "#FFE066", "MiddleLeft"),
        ] + [label(n, at(470, y, 220, 44), None, "", 30, "#D8E2EC", "MiddleLeft", outline=None) for n, y in stats] + [
            obj("Btn_buy", [at(720, 0, 250, 110)], [
                buy_root("Root_unlock", "lananniu"),
                buy_root("Root_adFree", "btn_green", price=False, key="upgrade_free", active=False),
                buy_root("Root_MAX", "huianniu", price=False, literal="MAX", active=False),
                buy_root("Root_lock", "huianniu", price=False, key="upgrade_locked", active=False),
            ])]),
        obj("Root_lock", [stretch(), img("lock", raycast=False)], [
            label("Text", at(0, 0, 600, 60), "upgrade_locked", "", 40)], active=False),
        picture("eff", at(-400, 0, 180, 180), "firework", active=False),
    ])
free_coins = obj("Shop_item (4)", [tile_at(4), img("tile_bg", raycast=False)], [
    picture("bg_kuanggong", at(-400, 0, 164, 164), "Itembg1"),
    picture("Image", at(-400, 0, 120, 120), "coin"),
    label("Txt_title", at(-60, 30, 440, 56), "upgrade_free_coins", "", 38, "#F4EBDD", "MiddleLeft"),
    label("Txt_coins", at(-60, -30, 440, 50), None, "0", 34, "#FFE066", "MiddleLeft"),
    obj("Root_unlock", [at(320, 0, 250, 110), img("btn_green")], [
        click_area(), label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "upgrade_watch", "", 34)]),
    obj("Root_lock", [at(320, 0, 250, 110), img("huianniu")], [
        label("Txt_countDown", stretch(), None, "", 34)], active=False),
])
spawn_tile = obj("Shop_item (5)", [tile_at(5), img("tile_bg", raycast=False)], [
    picture("bg_kuanggong", at(-400, 0, 164, 164), "Itembg2"),
    picture("Image", at(-400, 0, 130, 130), "card2"),
    obj("Root_unlock", [stretch()], [
        label("Txt_title", at(-130, 45, 380, 50), "upgrade_spawn_level", "", 36, "#F4EBDD", "MiddleLeft"),
        label("Txt_level", at(-130, -5, 380, 46), None, "LV.1", 34, "#FFE066", "MiddleLeft"),
        picture("Img_coin", at(-300, -50, 40, 40), "coin"),
        label("Txt_coins", at(-110, -50, 340, 44), None, "0", 30, "#D8E2EC", "MiddleLeft", outline=None),
        obj("Button", [at(320, 0, 290, 120), img("lananniu"), {"type": "Button", "transition": "ColorTint"}]),
        label("Text", at(320, 0, 270, 100), None, "", 32),
        obj("Btn_upLevel", [at(120, 0, 90, 90), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", stretch(), None, "+", 48)], active=False),
        obj("Btn_upLevel1", [at(120, 0, 90, 90), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", stretch(), None, "+", 48)], active=False),
    ]),
    obj("Root_lock", [stretch(), img("lock", raycast=False)], [
        label("Text", at(0, 0, 700, 60), "upgrade_unlock_all", "", 38)], active=False),
    obj("Root_unLock", [at(120, 0, 90, 90)], [
        pointing(picture("Tutorial_UpLevel", at(0, 90, 96, 64), "pointer", active=False))]),
])
tower_tile = obj("Shop_item (6)", [tile_at(6), img("tile_bg", raycast=False)], [
    picture("bg_kuanggong", at(-400, 0, 164, 164), "Itembg0"),
    picture("Root_floor", at(-400, 0, 140, 140), "army4_1", children=[
        label("Txt_name", at(240, 50, 240, 50), "army_name4", "", 36, "#F4EBDD", "MiddleLeft"),
        label("Txt_level", at(240, -5, 240, 50), None, "LV.0", 34, "#FFE066", "MiddleLeft"),
        label("Txt_attack", at(470, 30, 220, 44), None, "", 30, "#D8E2EC", "MiddleLeft", outline=None),
        label("Txt_hp", at(470, -30, 220, 44), None, "", 30, "#D8E2EC", "MiddleLeft", outline=None)]),
    obj("Root_mianFei", [at(320, 0, 250, 110), img("lananniu")], [
        click_area(), picture("Img_coin", at(-70, 0, 48, 48), "coin"),
        label("Txt_coins", at(30, 0, 150, 56), None, "0", 38, "#FFFFFF", "MiddleLeft")]),
    obj("Root_unlock", [at(320, 0, 250, 110), img("huianniu")], [
        label("Txt_countDown", stretch(), None, "", 34)], active=False),
    obj("Root_updates", [at(320, 0, 250, 110), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
        picture("Img_coin", at(-70, 0, 48, 48), "coin"),
        label("Txt_coins", at(30, 0, 150, 56), None, "0", 38, "#FFFFFF", "MiddleLeft")], active=False),
    obj("Root_MAX", [at(320, 0, 250, 110), img("huianniu"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", stretch(), None, "MAX", 40)], active=False),
    picture("eff", at(-400, 0, 180, 180), "firework", active=False),
])
upgrade_list = obj("List", [rect((0.5, 1), None, (0, -290), (TILE_W, 7 * TILE_STEP + 20), (0.5, 1))],
                   [hero_tile(t) for t in range(4)] + [free_coins, spawn_tile, tower_tile,
                    obj("Spacer", [tile_at(7)])])
# Drawn over the list's type-1 tile; the upgrade screen moves it there again when it shows it.
tutorial_tile = obj("Shop_item", [top(290 + TILE_H / 2 + TILE_STEP, 0, TILE_W, TILE_H), img("tile_bg", raycast=False)], [
    picture("Image", at(-400, 0, 140, 140), "army1_1", raycast=True),
    label("Txt_name", at(-160, 0, 300, 60), "army_name1", "", 38, "#F4EBDD", "MiddleLeft"),
    obj("Btn_buy", [at(320, 0, 250, 110)], [
        obj("Root_unlock", [stretch(), img("lananniu"), {"type": "Button", "transition": "ColorTint"}], [
            picture("Img_coin", at(-70, 0, 48, 48), "coin"),
            label("Txt_coins", at(30, 0, 150, 56), None, "0", 38, "#FFFFFF", "MiddleLeft")])]),
    pointing(picture("Img_finger", at(320, -80, 96, 64), "pointer"), 90),
], active=False)
intensify = hidden_scale(obj("Root_Intensify", [stretch()], [
    obj("Img_mask", [stretch(), img("dim")]),
    obj("BG", [rect((0, 0), (1, 1), (0, 15), (-30, -310)), img("dialog_bg", "#2A3C50", raycast=True)]),
    label("Txt_title", top(225, -120, 600, 80), "upgrade_title", "", 56, "#F4EBDD"),
    obj("Btn_Intensify", [top(225, 380, 200, 90), img("btn_grey"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "upgrade_back", "", 36)]),
    upgrade_list,
    obj("Txt_hintRoot", [at(0, 120, 900, 130)], [
        obj("BG", [stretch(), img("hint_bg", raycast=False)], [
            label("Txt_hint", rect((0, 0), (1, 1), (0, 0), (-40, 0)), None, "", 38)], active=False)]),
    tutorial_tile,
]))


# ---- The game-mode chooser over the folded board: a ring carousel of four cards (see README).
def mode_card(name, sprite, key, locked, lock_key):
    return obj(name, [at(0, 28, 340, 440), img(sprite), {"type": "Button", "transition": "ColorTint"},
                      {"type": "MyKUIEnhanceItem"}, {"type": "UDragEnhanceView"}], [
        # The first child is the lock overlay: active while the mode is locked.
        obj("Img_lock", [stretch(), img("lock", raycast=False)], [
            label("Text", at(0, -150, 320, 60), lock_key, "", 30)], active=locked),
        obj("eff", [stretch()]),
        picture("eff_xuanzhong", rect((0, 0), (1, 1), (0, 0), (24, 24)), "card_line", active=False),
        label("Text", at(0, 160, 320, 70), key, "", 44),
    ])
def looping(keys):
    return {"keys": keys, "preWrap": "Loop", "postWrap": "Loop"}
# x = positionCurve(t) x 880 - 440 (4 cards of cellWidth 100): the centre (t 0.5) at 0, the sides (0.25,
# 0.75) at -300 and 300, the far side (t 0 and 1) at -600 / 600, off the screen, where the card that
# changes sides has shrunk to nothing.
SIDE = 300 / 880
game_mode = obj("Root_GameMode", [stretch()], [
    label("Txt_title", top(640, 0, 800, 80), "mode_title", "", 52),
    obj("GameModeView", [top(1010, 0, 1080, 520), {
        "type": "EnhanceScrollView", "startCenterIndex": 0, "cellWidth": 100, "lerpDuration": 0.2,
        "depthFactor": 5, "factor": 0.0015,
        "positionCurve": looping([[0, 0.5 - 2 * SIDE, 4 * SIDE, 4 * SIDE], [1, 0.5 + 2 * SIDE, 4 * SIDE, 4 * SIDE]]),
        "scaleCurve": looping([[0, 0], [0.25, 0.72], [0.5, 1], [0.75, 0.72], [1, 0]]),
        "depthCurve": looping([[0, 0], [0.5, 1], [1, 0]])}], [
        mode_card("Btn_Normal", "mode_normal", "mode_normal", False, "mode_endless_locked"),
        mode_card("Btn_Endless", "mode_endless", "mode_endless", True, "mode_endless_locked"),
        mode_card("Btn_Soon1", "mode_soon", "mode_soon_name", True, "mode_soon_short"),
        mode_card("Btn_Soon2", "mode_soon", "mode_soon_name", True, "mode_soon_short"),
    ]),
    button("Btn_Left", "btn_grey", (-470, -1010), (100, 150), None, "<", anchor=(0.5, 1), textSize=60),
    button("Btn_Right", "btn_grey", (470, -1010), (100, 150), None, ">", anchor=(0.5, 1), textSize=60),
], active=False)

def placeholder(name, scale0=False):
    o = obj(name, [stretch()])
    return hidden_scale(o) if scale0 else o

# The home panel and the bar (tools/home_content.py).
__import__('home_content').build(globals())

# ---- The not-enough-coins offer.
no_coins = panel_root("KUI_NoEnoughCoins", [
    obj("Img_mask", [stretch(), img("dim"), modal()]),
    obj("Root", [at(0, 60, 860, 600), img("dialog_bg"), modal()], [
        label("Text", top(90, 0, 760, 90), "no_coins_text", "", 56, "#3B2A14", outline=None),
        picture("Img_coin", at(-90, 70, 110, 110), "coin"),
        label("Txt_offer", at(70, 70, 260, 100), None, "", 60, "#8A4B0C", outline=None),
        label("Txt_hint", at(0, -60, 760, 100), "no_coins_hint", "", 38, "#3B2A14", outline=None),
        button("Btn_video", "btn_green", (-190, 90), (340, 120), "no_coins_video", anchor=(0.5, 0), textSize=44),
        button("Btn_close", "btn_grey", (190, 90), (340, 120), "no_coins_close", anchor=(0.5, 0), textSize=44)]),
])
write('multi/kui_noenoughcoins/bundle.json', {"assets": [{"name": "KUI_NoEnoughCoins", "type": "prefab", "file": "KUI_NoEnoughCoins.json"}]})
write('multi/kui_noenoughcoins/KUI_NoEnoughCoins.json', no_coins)


# ---- The task panel: the mercenary missions, one row a mission in a vertical scroll list. The rows are
# copies of "Root/MerItem", made by the panel into "Root/Scroll/Grid", which it then grows to fit them.
ROW_W, ROW_H, ROW_GAP = 940, 300, 24
mer_row = obj("MerItem", [at(0, 0, ROW_W, ROW_H), img("tile_bg", raycast=False)], [
    picture("Img_icon", at(-370, 20, 150, 150), "coin"),
    label("Txt_name", at(-50, 100, 460, 60), None, "", 42, "#F4EBDD", "MiddleLeft"),
    label("Txt_miaoshu", at(-50, 40, 460, 56), None, "", 28, "#D8E2EC", "MiddleLeft", outline=None),
    label("Txt_jiangli", at(-50, -20, 460, 50), None, "", 34, "#FFE066", "MiddleLeft"),
    obj("Img_progressBg", [at(-50, -90, 460, 44), img("bar", "#10181F", raycast=False)], [
        obj("Img_progress", [stretch(), dict(img("bar", "#3FAE5A", raycast=False), imageType="Filled",
                                             fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
    label("Txt_time", at(-50, -90, 460, 44), None, "", 30, fit=False),
    obj("Btn_start", [at(335, 0, 230, 120), img("lananniu"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "mer_start", "", 40)]),
    obj("Btn_claim", [at(335, 0, 230, 120), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "mer_claim", "", 40)], active=False),
], active=False)
task_panel = panel_root("KUI_TaskPanel", [
    obj("Root", [at(0, -40, 1000, 1330), img("dialog_bg", "#2A3C50", raycast=True)], [
        label("Txt_title", top(85, -90, 640, 90), "task_title", "", 56, "#F4EBDD"),
        obj("Btn_close", [top(85, 370, 200, 90), img("btn_grey"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", rect((0, 0), (1, 1), (0, 0), (-16, 0)), "task_close", "", 36)]),
        obj("Scroll", [rect((0.5, 1), None, (0, -170), (ROW_W, 1100), (0.5, 1)), img(None, "#FFFFFF00", raycast=True),
                       {"type": "RectMask2D"},
                       {"type": "ScrollRect", "content": "Grid", "horizontal": False, "vertical": True,
                        "movementType": "Elastic", "scrollSensitivity": 60}], [
            obj("Grid", [stretch(), {"type": "GridLayoutGroup", "cellSize": [ROW_W, ROW_H], "spacing": [0, ROW_GAP],
                                     "constraint": "FixedColumnCount", "constraintCount": 1,
                                     "childAlignment": "UpperCenter"}])]),
        mer_row,
        obj("Img_Origin", [at(0, 0, 420, 360), img("dialog_bg", raycast=False)], [
            picture("Img_army", at(0, 40, 200, 200), "army0_1"),
            label("Txt_level", at(0, -120, 300, 70), None, "Lv+1", 48, "#3B2A14", outline=None)], active=False),
    ]),
], background="dim")
write('multi/kui_taskpanel/bundle.json', {"assets": [{"name": "KUI_TaskPanel", "type": "prefab", "file": "KUI_TaskPanel.json"}]})
write('multi/kui_taskpanel/KUI_TaskPanel.json', task_panel)



hint = panel_root("KUI_HintPanel", [
    # The toast, the typewriter line and the level banner, each hidden until a hint shows it.
    obj("Normal_Hint", [at(0, 100, 860, 170), img("hint_bg", raycast=False)], [
        obj("Txt_Hint", [rect((0, 0), (1, 1), (0, 0), (-40, 0))] + text(None, "", 32))], active=False),
    obj("Game_CreateHint", [at(0, 0, 900, 90)], [
        obj("Txt_Hint", [stretch()] + text(None, "", 40, "#FFFFFF", bold=True, outline="#000000C0"))]),
    obj("Level_StartHint", [at(0, 380, 900, 200), img("hint_bg", raycast=False),
                            {"type": "Animator", "controller": "multi/ui_common:panel"}], [
        obj("Txt_Hint", [stretch()] + text("hint_time_limit", "", 72, "#FFD54F", bold=True, outline="#000000C0"),
            active=False),
        obj("Txt_Hint2", [stretch()] + text(None, "", 80, "#FFFFFF", bold=True, outline="#000000C0"))],
        active=False),
    obj("ExitMask", [stretch(), img("dim"), modal()]),
    obj("Exit_Game", [stretch(), modal()], [
        obj("BG", [rect((0.5, 0.5), None, (0, 0), (860, 560)), img("dialog_bg")], [
            obj("Text", [rect((0.5, 1), None, (0, -170), (760, 220))] + text("exit_game_question", "", 52, "#3B2A14", bold=True)),
            button("Btn_Exit", "btn_orange", (-190, 100), (320, 120), "exit_sure", anchor=(0.5, 0)),
            button("Btn_BackGame", "btn_grey", (190, 100), (320, 120), "exit_cancel", anchor=(0.5, 0))])]),
    # The endless-mode reminder: play (spends a ticket when due) or cancel.
    obj("Root_EndLess", [stretch(), img("dim"), modal(), {"type": "Animator", "controller": "multi/ui_common:panel"}], [
        obj("BG", [at(0, 0, 860, 560), img("dialog_bg")], [
            obj("Text", [rect((0.5, 1), None, (0, -170), (760, 220))] + text("endless_reminder", "", 46, "#3B2A14", bold=True))]),
        button("Btn_Sure", "btn_orange", (-190, -180), (320, 120), "endless_play"),
        button("Btn_Cancel", "btn_grey", (190, -180), (320, 120), "exit_cancel")], active=False),
])
# The battle's pause, revive and quit dialogs.
import battle_content_dialogs
battle_content_dialogs.build(globals())
write('multi/kui_hintpanel/bundle.json', {"assets": [{"name": "KUI_HintPanel", "type": "prefab", "file": "KUI_HintPanel.json"}]})
write('multi/kui_hintpanel/KUI_HintPanel.json', hint)

# The results screen (tools/battle_content_results.py).
__import__('battle_content_results').build()
# The reward flies, the advertisement overlay and the push view (tools/rewards_content.py).
__import__('rewards_content').build(globals())
# The sign-in pop-up and its tile sprites (tools/signin_tasks_content.py).
__import__('signin_tasks_content').build(globals())
print("ok")

# The home's rewards: chests, air drop, offline and online rewards, not-enough-coins (tools/home_rewards_content.py).
__import__('home_rewards_content').build(globals())
