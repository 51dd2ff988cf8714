"""The results screen "multi/kui_endpanel": the victory view (title, battle time and damage, the common
reward of coins or gems, or the nine reward chests with their keys and buttons), the double-award view
over it, and the defeat view (title, hint, time, damage and coins, the collect button and the ways home
or to the upgrade view); the panel's animations, the chests' animations and the scrolling bar's
material; and the results' pictures in the shared atlas "multi/normalaltas". Called by
make_placeholder_content.py after it has written the atlas."""
import json
import os

from make_battle_content import ASSETS, ui_at, ui_node, ui_rect, ui_text, write

FOLDER = os.path.join(ASSETS, 'multi', 'kui_endpanel')
ATLAS = "multi/normalaltas:"
INK = "#3B2A14"

# The results' pictures: (shape name; the sprite is the name and "sp"), drawn as placeholder shapes.
SHAPES = [
    dict(name="end_boxkey", shape="diamond", width=96, height=96, fill="#FFC928", outline="#8A6D00", outlineWidth=6,
         label="\u2726", labelColor="#6B4F00", labelSize=52),
    dict(name="end_unboxkey", shape="diamond", width=96, height=96, fill="#9AA1A9", outline="#5A6068", outlineWidth=6,
         label="\u2726", labelColor="#5A6068", labelSize=52),
    dict(name="shengli", shape="roundrect", width=520, height=170, fill="#FFC928", outline="#8A4B0C", outlineWidth=8,
         cornerRadius=60, label="\u80dc\u5229", labelColor="#8A2A0C", labelSize=110),
    dict(name="shengli_victory", shape="roundrect", width=520, height=170, fill="#FFC928", outline="#8A4B0C",
         outlineWidth=8, cornerRadius=60, label="VICTORY", labelColor="#8A2A0C", labelSize=96),
    dict(name="shibai", shape="roundrect", width=520, height=170, fill="#8D99A6", outline="#39424D", outlineWidth=8,
         cornerRadius=60, label="\u5931\u8d25", labelColor="#FFFFFF", labelSize=110),
    dict(name="shibai_Defeat", shape="roundrect", width=520, height=170, fill="#8D99A6", outline="#39424D",
         outlineWidth=8, cornerRadius=60, label="DEFEAT", labelColor="#FFFFFF", labelSize=96),
    dict(name="huode", shape="roundrect", width=420, height=90, fill="#E5484D", outline="#7A1418", outlineWidth=6,
         cornerRadius=40, label="\u83b7\u5f97", labelColor="#FFFFFF", labelSize=56),
    dict(name="huode _ying", shape="roundrect", width=420, height=90, fill="#E5484D", outline="#7A1418",
         outlineWidth=6, cornerRadius=40, label="Obtained", labelColor="#FFFFFF", labelSize=52),
    dict(name="signinicon_coin", shape="circle", width=96, height=96, fill="#F5C542", outline="#9C7414",
         outlineWidth=7, label="$", labelColor="#7A5A0A", labelSize=54),
    dict(name="vit1", shape="roundrect", width=72, height=100, fill="#3FAE5A", outline="#1F5E2E", outlineWidth=6,
         cornerRadius=18, label="\u26A1", labelColor="#FFFFFF", labelSize=60),
    dict(name="end_superarmy", shape="star", width=110, height=96, fill="#AB47BC", outline="#FFD54F", outlineWidth=6,
         label="S", labelColor="#FFFFFF", labelSize=44),
    dict(name="zhuanshi", shape="diamond", width=100, height=80, fill="#4FC3F7", outline="#1A6E94", outlineWidth=6),
    dict(name="Skin_Item0", shape="roundrect", width=105, height=148, fill="#FF6EC7", outline="#7A1E5C",
         outlineWidth=6, cornerRadius=20),
    dict(name="suipian1", shape="hexagon", width=93, height=82, fill="#FF9ED8", outline="#7A1E5C", outlineWidth=5,
         label="\u2726", labelColor="#FFFFFF", labelSize=40),
    dict(name="end_levelup", shape="arrow", width=96, height=83, fill="#7CFC00", outline="#2E6B00", outlineWidth=5),
    dict(name="end_box", shape="roundrect", width=180, height=160, fill="#B8733A", outline="#5A3210", outlineWidth=8,
         cornerRadius=24, label="?", labelColor="#FFE9A0", labelSize=80),
    dict(name="end_award", shape="roundrect", width=180, height=180, fill="#FFF4D8", outline="#C9A25A", outlineWidth=6,
         cornerRadius=28),
    dict(name="end_progress", shape="roundrect", width=128, height=32, fill="#FFD54F", outline="#C98F00",
         outlineWidth=3, cornerRadius=14, label="\u00BB \u00BB \u00BB", labelColor="#8A4B0C", labelSize=26),
]

LANGUAGE = {
    # key: (English, Chinese)
    "21": ("Need a key", "需要钥匙"),
    "end_get": ("Collect", "领取"),
    "end_key_video": ("\u25B6 +3 keys", "\u25B6 +3 钥匙"),
    "end_double": ("\u25B6 Double", "\u25B6 双倍领取"),
    "end_no_thanks": ("Just collect", "直接领取"),
    "end_gold": ("Coins", "金币"),
    "end_home": ("Back home", "返回家园"),
}


def sprite(name):
    return ATLAS + name + "sp"


def image(name=None, color="#FFFFFF", raycast=False, sliced=False, extra=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if name:
        c["sprite"] = sprite(name)
    if sliced:
        c["imageType"] = "Sliced"
    if extra:
        c.update(extra)
    return c


def label(name, rect, key=None, literal="", size=40, color=INK):
    node = ui_text(name, rect, literal, size, color, key)
    if color == INK:
        node["components"][1].pop("outlineColor")
        node["components"][1].pop("outlineDistance")
    return node


def button(name, picture, x, y, w, h, key=None, children=(), active=True, text_size=44):
    kids = [ui_text("Text", ui_at(0, 0, w - 30, h - 20), "", text_size, key=key)] if key else []
    return ui_node(name, ui_at(x, y, w, h), [image(picture, raycast=True, sliced=True),
                                             {"type": "Button", "transition": "ColorTint"}],
                   kids + list(children), active)


def row(name, key, value_name, x, y, w=360):
    """A label and its value to the right, on the card."""
    return ui_node(name, ui_at(x, y, w, 60), [], [
        label("Label", ui_rect((0, 0), (0.5, 1), (0, 0), (0, 0)), key, "", 34),
        label(value_name, ui_rect((0.5, 0), (1, 1), (0, 0), (0, 0)), None, "0", 40, "#8A4B0C")])


def stretch():
    return ui_rect((0, 0), (1, 1), (0, 0), (0, 0))


def chest(i):
    """One reward chest: closed ("Box" with its animator "Box/Box" and the need-a-key text), opened
    ("Award": icon with the level-up overlay, text, a short glow) and the guide pointer."""
    x, y = (i % 3 - 1) * 240, 225 - (i // 3) * 235
    glow = ui_node("Eff", ui_at(0, 0, 210, 210), [image("firework", "#FFF36BA0"), {"type": "GameAwardEffState"}],
                   active=False)
    return ui_node("EndBoxItem%d" % i, ui_at(x, y, 210, 210),
                   [image(None, "#FFFFFF00", raycast=True), {"type": "EndBoxItem"}], [
        ui_node("Box", stretch(), [], [
            ui_node("Box", ui_at(0, 0, 180, 160), [image("end_box"),
                                                  {"type": "Animator", "controller": "multi/kui_endpanel:chest"}], [
                label("NeedKey", ui_at(0, -95, 220, 44), None, "", 30, "#B3261E")])]),
        ui_node("Award", stretch(), [image("end_award")], [
            glow,
            ui_node("Icon", ui_at(0.9, 13.9, 93.8, 80.9), [image("signinicon_coin")], [
                ui_node("LevelUp", ui_at(43.9, -4.6, 96.3, 83), [image("end_levelup")], active=False)]),
            label("Des", ui_at(0, -70, 200, 50), None, "", 26)], active=False),
        dict(ui_node("TutorialTips", ui_at(0, 125, 96, 64), [image("pointer")], active=False),
             transform={"rotation": [0, 0, -90]})])


def chest_controller():
    """The chest's four animations: rest, the idle shake, the opening and the tap."""
    return {"parameters": [], "states": [
        {"name": "Btn_CountAwardAnim_1_zc", "length": 1.0, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [1, 1]]}]},
        {"name": "Btn_CountAwardAnim_1", "length": 0.6, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.15, 1.08], [0.3, 0.95], [0.45, 1.05], [0.6, 1]]}]},
        {"name": "Btn_CountAwardAnim_1_open", "length": 0.25, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 1.2], [0.25, 1.2]]}]},
        {"name": "Btn_CountAwardAnim_1_dianji", "length": 0.15, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.07, 0.9], [0.15, 1]]}]},
    ]}


def panel_controller():
    """The panel's entry and exit, and the two result states, which show the parts of their result."""
    def shown(won):
        on, off = [[0, 1], [0.5, 1]], [[0, 0], [0.5, 0]]
        tracks = [{"path": "SucceedBox", "property": "active", "keys": on if won else off},
                  {"path": "Failed", "property": "active", "keys": off if won else on}]
        for path in ("Txt_Time", "Txt_Harm", "Txt_Goid"):
            tracks.append({"path": path, "property": "active", "keys": off if won else on})
        tracks.append({"path": "Card", "property": "scale", "keys": [[0, 0.9], [0.2, 1.03], [0.35, 1], [0.5, 1]]})
        return tracks
    return {"parameters": [], "states": [
        {"name": "Enter", "length": 0.25, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.92], [0.25, 1]], "interpolation": "smooth"},
            {"path": "", "property": "alpha", "curve": [[0, 0], [0.2, 1]]}]},
        {"name": "Update", "length": 1, "loop": True},
        {"name": "Exit", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 0.92]]},
            {"path": "", "property": "alpha", "curve": [[0, 1], [0.2, 0]]}]},
        {"name": "KUI_EndPanelAnim_SucceedBox", "length": 0.5, "tracks": shown(True)},
        {"name": "EndPanelAnim_Failed", "length": 0.5, "tracks": shown(False)},
    ]}


def reward_common():
    def reward(name, icon, text_name):
        return ui_node(name, ui_at(0, 250, 420, 90), [image("huode")], [
            ui_node("Icon", ui_at(0, -120, 130, 130), [image(icon)]),
            label(text_name, ui_at(0, -240, 420, 80), None, "+0", 64, "#8A4B0C")])
    return ui_node("RewardCommon", stretch(), [], [
        reward("RewardCommonCoin", "signinicon_coin", "RewardCommonCoinTxt"),
        reward("RewardCommonDiamond", "zhuanshi", "RewardCommonDiamondTxt"),
        button("BtnVideoCommon", "btn_green", 0, -140, 460, 130, "end_double"),
        button("BtnCloseCommon", "btn_grey", 0, -300, 380, 110, "end_get", text_size=40)])


def succeed_box():
    keys = ui_node("Key", ui_at(0, 385, 300, 90), [], [
        ui_node("Item%d" % k, ui_at((k - 1) * 95, 0, 80, 80), [image("end_boxkey")]) for k in range(3)])
    key_button = button("Btn_Key", "btn_green", -200, -440, 380, 120, "end_key_video", text_size=40)
    key_button["components"].append({"type": "Animator", "controller": "multi/kui_endpanel:pulse"})
    return ui_node("SucceedBox", stretch(), [], [
        ui_node("zi", ui_at(0, 610, 500, 163), [image("shengli_victory")]),
        ui_node("Progress", ui_at(0, 500, 640, 26), [image("end_progress", extra={"material": "progress"}),
                                                     {"type": "EndProgressAnim"}]),
        row("Txt_Time", "end_time", "Time", -190, 455),
        row("Txt_Harm", "end_harm", "harm", 190, 455),
        keys,
        ui_node("BoxList", stretch(), [], [chest(i) for i in range(9)]),
        reward_common(),
        key_button,
        button("Btn_Normal", "btn_grey", 200, -440, 340, 120, "end_get", text_size=40),
        button("Btn_Get", "btn_orange", 0, -440, 420, 120, "end_get", text_size=44)])


def double_award():
    return ui_node("DoubleAward", stretch(), [image("dim", raycast=True), {"type": "Canvas", "overrideSorting": True,
                                                                         "sortingOrder": 10}], [
        ui_node("Double", ui_at(0, 120, 760, 420), [image("dialog_bg", sliced=True)], [
            label("Title", ui_at(0, 130, 700, 80), "end_gold", "", 52),
            ui_node("Icon", ui_at(-170, -10, 120, 120), [image("signinicon_coin")]),
            label("double_txt", ui_at(60, -10, 340, 110), None, "+0", 72, "#8A4B0C")]),
        button("Btn_Video", "btn_green", 0, -200, 460, 130, "end_double"),
        button("Btn_Close", "btn_grey", 0, -360, 380, 110, "end_no_thanks", text_size=40)], active=False)


def failed():
    coin = ui_node("Coin", ui_at(-120, 0, 60, 60), [image("signinicon_coin")])
    normal = ui_node("Btn_Normal", ui_at(0, -300, 420, 120), [image("btn_green", raycast=True, sliced=True),
                                                             {"type": "Button", "transition": "ColorTint"}], [
        ui_text("Text", ui_at(40, 0, 200, 90), "", 44, key="end_get"), coin,
        label("CoinCount", ui_at(-50, 0, 80, 60), None, "0", 36, "#FFE9A0")])
    back = ui_node("Btn_Retun", ui_at(0, -450, 420, 110), [], [
        ui_node("bianqiang", stretch(), [image("btn_orange", raycast=True, sliced=True),
                                         {"type": "Button", "transition": "ColorTint"}], [
            ui_text("txt", ui_at(0, 0, 380, 90), "", 42)]),
        ui_node("Fillback", stretch(), [image("btn_blue", raycast=True, sliced=True),
                                        {"type": "Button", "transition": "ColorTint"}], [
            ui_text("Text", ui_at(0, 0, 380, 90), "", 42, key="end_home")])])
    return ui_node("Failed", stretch(), [], [
        ui_node("zi", ui_at(0, 600, 500, 163), [image("shibai_Defeat")]),
        label("Text", ui_at(0, 450, 800, 110), None, "", 40, "#B3261E"),
        normal, back], active=False)


def panel():
    return {"name": "KUI_EndPanel", "components": [
        stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "multi/kui_endpanel:endpanel"},
        image("dim", raycast=True)], "children": [
        ui_node("Card", ui_at(0, 70, 920, 1320), [image("dialog_bg", sliced=True)]),
        succeed_box(),
        failed(),
        row("Txt_Time", "end_time", "Time", 0, 320, 560),
        row("Txt_Harm", "end_harm", "harm", 0, 240, 560),
        row("Txt_Goid", "end_gold", "harm", 0, 160, 560),
        double_award()]}


def pulse_controller():
    return {"parameters": [], "states": [
        {"name": "Pulse", "length": 0.8, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.4, 1.06], [0.8, 1]]}]}]}


def add_shapes():
    path = os.path.join(ASSETS, 'multi', 'normalaltas', 'bundle.json')
    with open(path) as f:
        bundle = json.load(f)
    names = {a["name"] for a in bundle["assets"]}
    bundle["assets"] += [dict(type="shape", **s) for s in SHAPES if s["name"] not in names]
    write(path, bundle)


def add_language():
    """The results' keys, one block at the end of each language table."""
    folder = os.path.join(ASSETS, '..', 'resources', 'language')
    for column, table in ((0, "English.txt"), (1, "Chinese.txt")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys = {line.split("=", 1)[0] for line in lines if "=" in line}
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in keys]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def build():
    add_shapes()
    add_language()
    write(os.path.join(FOLDER, 'KUI_EndPanel.json'), panel())
    write(os.path.join(FOLDER, 'endpanel.json'), panel_controller())
    write(os.path.join(FOLDER, 'chest.json'), chest_controller())
    write(os.path.join(FOLDER, 'pulse.json'), pulse_controller())
    write(os.path.join(FOLDER, 'progress.json'), {"shader": "Default", "textureOffset": [0, 0]})
    write(os.path.join(FOLDER, 'bundle.json'), {"assets": [
        {"name": "endpanel", "type": "controller", "file": "endpanel.json"},
        {"name": "chest", "type": "controller", "file": "chest.json"},
        {"name": "pulse", "type": "controller", "file": "pulse.json"},
        {"name": "progress", "type": "material", "file": "progress.json"},
        {"name": "KUI_EndPanel", "type": "prefab", "file": "KUI_EndPanel.json"}]})
