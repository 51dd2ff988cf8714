import json, os
root = '/work/main/content/assets'
def write(path, obj):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')

# The dependency manifest.
write('StreamingAssets/bundle.json', {"assets": [{"name": "AssetBundleManifest", "type": "manifest", "file": "manifest.json"}]})
panel_deps = ["multi/normalaltas", "multi/ui_common"]
write('StreamingAssets/manifest.json', {"bundles": {
    "multi/kui_compoundpanel": panel_deps,
    "multi/kui_hintpanel": panel_deps,
    "multi/kui_maininterfacebtn": panel_deps,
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

# Chat texts of the battle bubbles: three '|'-separated fields a row.
os.makedirs(os.path.join(root, 'multi/chatinfo'), exist_ok=True)
write('multi/chatinfo/bundle.json', {"assets": [{"name": "chat0", "type": "text", "file": "chat0.txt"}]})
with open(os.path.join(root, 'multi/chatinfo/chat0.txt'), 'w') as f:
    f.write("1|冲啊！|Charge!\n2|守住防线！|Hold the line!\n3|胜利属于我们！|Victory is ours!\n")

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
def panel_root(name, children, background=None):
    comps = [stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "multi/ui_common:panel"}]
    if background: comps.append(img(background, raycast=True))
    return obj(name, comps, children)

cells = [obj("cell%d" % i, [rect(size=(220, 220)), img("cell")], [obj("Item", [rect((0, 0), (1, 1), size=(0, 0))])]) for i in range(16)]
home = panel_root("KUI_CompoundPanel", [
    obj("Top", [rect((0, 1), (1, 1), (0, -175), (0, 170), (0.5, 1))], [
        obj("Title", [stretch()] + text("home_title", "", 88, "#F4EBDD", bold=True, outline="#00000090"))]),
    obj("CompositeBG", [rect((0.5, 0.5), None, (0, 70), (980, 980)), img("board_bg")], [
        obj("CompositeBoard", [rect((0.5, 0.5), None, (0, 0), (940, 940)),
                               {"type": "GridLayoutGroup", "cellSize": [220, 220], "spacing": [12, 12],
                                "childAlignment": "MiddleCenter", "constraint": "FixedColumnCount", "constraintCount": 4}], cells)]),
    button("Btn_Start", "btn_orange", (0, 400), (520, 150), "home_start", anchor=(0.5, 0), textSize=60),
    obj("Root_Language", [rect((0.5, 0), None, (0, 250), (700, 110))], [
        button("Btn_Chinese", "btn_blue", (-180, 0), (320, 100), "lang_chinese"),
        button("Btn_English", "btn_blue", (180, 0), (320, 100), "lang_english")]),
], background="panel_bg")
write('multi/kui_compoundpanel/bundle.json', {"assets": [{"name": "KUI_CompoundPanel", "type": "prefab", "file": "KUI_CompoundPanel.json"}]})
write('multi/kui_compoundpanel/KUI_CompoundPanel.json', home)

def counter(name, icon, x):
    return obj(name, [rect((0, 0.5), None, (x, 0), (300, 90)), img("hint_bg")], [
        obj("Icon", [rect((0, 0.5), None, (45, 0), (72, 72)), img(icon, sliced=False)]),
        obj("Text", [rect((0, 0), (1, 1), (40, 0), (-90, 0))] + text(None, "0", 44, "#FFFFFF", "MiddleCenter", True))])
def tab(name, key, x):
    return obj(name, [rect((0.5, 0.5), None, (x, 0), (300, 140)), img("tab"), {"type": "Button", "transition": "ColorTint"}],
               [obj("Text", [stretch()] + text(key, "", 44, "#F4EBDD", bold=True))])
bar = panel_root("KUI_MainInterfaceBtn", [
    obj("Top", [rect((0, 1), (1, 1), (0, 0), (0, 150), (0.5, 1)), img("top_bar")], [
        counter("Coins", "coin", 190), counter("Diamond", "gem", 530)]),
    obj("Bottom", [rect((0, 0), (1, 0), (0, 0), (0, 180), (0.5, 0)), img("tab_bar")], [
        tab("Btn_shop", "tab_shop", -340), tab("Btn_home", "tab_home", 0), tab("Btn_upgrade", "tab_upgrade", 340)]),
])
write('multi/kui_maininterfacebtn/bundle.json', {"assets": [{"name": "KUI_MainInterfaceBtn", "type": "prefab", "file": "KUI_MainInterfaceBtn.json"}]})
write('multi/kui_maininterfacebtn/KUI_MainInterfaceBtn.json', bar)

hint = panel_root("KUI_HintPanel", [
    obj("Hint", [rect((0.5, 0.5), None, (0, 200), (860, 170)), img("hint_bg", raycast=False)], [
        obj("Text", [rect((0, 0), (1, 1), (0, 0), (-40, 0))] + text(None, "", 48))]),
    obj("ExitMask", [stretch(), img("dim")]),
    obj("ExitGame", [rect((0.5, 0.5), None, (0, 0), (860, 560)), img("dialog_bg")], [
        obj("Text", [rect((0.5, 1), None, (0, -170), (760, 220))] + text("exit_game_question", "", 52, "#3B2A14", bold=True)),
        button("Btn_Sure", "btn_orange", (-190, 100), (320, 120), "exit_sure", anchor=(0.5, 0)),
        button("Btn_Cancel", "btn_grey", (190, 100), (320, 120), "exit_cancel", anchor=(0.5, 0))]),
])
write('multi/kui_hintpanel/bundle.json', {"assets": [{"name": "KUI_HintPanel", "type": "prefab", "file": "KUI_HintPanel.json"}]})
write('multi/kui_hintpanel/KUI_HintPanel.json', hint)
print("ok")
