"""The preparation before a battle, "multi/kui_preparepanel": the battle crystals and the coins on top,
the recommended army level, three buff cards (the first the free one), the level's enemy types, the
start button with its guide pointer, the first-opening guide overlay with its copy of the free card,
and the debug re-draw button; the cards' animation; the buff pictures of the shared atlas
"multi/normalaltas". And the black cover of the fade into a battle, "multi/kui_interimpanel". Called by
make_battle_content.py at the end of its main()."""
import json
import os

from make_battle_content import ASSETS, ui_at, ui_node, ui_rect, ui_text, write

PREPARE = os.path.join(ASSETS, 'multi', 'kui_preparepanel')
INTERIM = os.path.join(ASSETS, 'multi', 'kui_interimpanel')
ATLAS = "multi/normalaltas:"
PANEL_DEPS = ["multi/normalaltas", "multi/ui_common"]


def button_shape(name, fill, outline, label=None, label_size=40):
    s = dict(name=name, shape="roundrect", width=160, height=96, fill=fill, outline=outline, outlineWidth=6,
             cornerRadius=28, border=[36, 36, 36, 36])
    if label:
        s.update(label=label, labelColor="#FFFFFF", labelSize=label_size)
    return s


# The buffs' icons by buff id: reinforce, tower shield, attack, free ore, production, HP.
ICONS = [("\u271A", "#3A7BD5"), ("\u265C", "#8D99A6"), ("\u2694", "#E5484D"), ("\u25C6", "#B36BFF"),
         ("\u00BB", "#F0932B"), ("\u2764", "#3FAE5A")]
# The enemy types of the level: sword, shooter, mage monsters and the boss.
ENEMIES = [("\u2694", "hexagon"), ("\u27B6", "diamond"), ("\u2726", "circle"), ("\u265B", "star")]

SHAPES = [dict(name="Prepare_Icon%d" % i, shape="circle", width=160, height=160, fill=fill, outline="#FFFFFF",
               outlineWidth=8, label=symbol, labelColor="#FFFFFF", labelSize=84)
          for i, (symbol, fill) in enumerate(ICONS)]
SHAPES += [
    # The free card's background is gold, the coin cards' a pale blue.
    dict(name="Prepare_ItemBff0", shape="roundrect", width=200, height=300, fill="#FFE08A", outline="#B8860B",
         outlineWidth=10, cornerRadius=30, border=[44, 44, 44, 44]),
    dict(name="Prepare_ItemBff1", shape="roundrect", width=200, height=300, fill="#DCE6F0", outline="#56708A",
         outlineWidth=8, cornerRadius=30, border=[44, 44, 44, 44]),
    button_shape("Skin_CoinBtn", "#3FAE5A", "#1F5E2E"),
    button_shape("Skin_ItemInfoTimeBg0", "#2F8FE0", "#164A7A"),
    button_shape("Prepare_Btn2", "#7D8590", "#3E434A"),
    dict(name="Prepare_Select", shape="circle", width=96, height=96, fill="#3FAE5A", outline="#FFFFFF",
         outlineWidth=6, label="\u2714", labelColor="#FFFFFF", labelSize=56),
    dict(name="Prepare_Crystal", shape="diamond", width=72, height=72, fill="#B36BFF", outline="#5A2A8A",
         outlineWidth=5),
]
SHAPES += [dict(name="Prepare_Monster%d" % i, shape=form, width=128, height=128, fill="#D64541",
                outline="#6E1F1A", outlineWidth=7, label=symbol, labelColor="#FFFFFF", labelSize=60)
           for i, (symbol, form) in enumerate(ENEMIES)]
SLICED = {"Prepare_ItemBff0", "Prepare_ItemBff1", "Skin_CoinBtn", "Skin_ItemInfoTimeBg0", "Prepare_Btn2",
          "btn_orange", "btn_grey", "dialog_bg", "hint_bg"}

LANGUAGE = {
    # key: (English, Chinese)
    "prepare_title": ("Pick your battle buffs", "选择开局增益"),
    "prepare_enemies": ("Enemies of this level", "本关敌人"),
    "prepare_start": ("Start", "开始战斗"),
    "prepare_guide": ("Your first buff is free: tap it!", "第一个增益免费，点击领取！"),
    "prepare_redraw": ("Redraw", "重抽"),
    "prepare_free": ("Free", "免费"),
}


def image(name=None, color="#FFFFFF", raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if name:
        c["sprite"] = ATLAS + name + "sp"
        if name in SLICED:
            c["imageType"] = "Sliced"
    return c


def stretch():
    return ui_rect((0, 0), (1, 1), (0, 0), (0, 0))


def label(name, rect, key=None, literal="", size=40, color="#FFFFFF", active=True):
    node = ui_text(name, rect, literal, size, color, key)
    if not active:
        node["active"] = False
    return node


def button(name, sprite, x, y, w, h, key=None, children=(), active=True, text_size=44):
    kids = [label("Text", ui_at(0, 0, w - 30, h - 20), key, "", text_size)] if key else []
    return ui_node(name, ui_at(x, y, w, h), [image(sprite, raycast=True), {"type": "Button", "transition": "ColorTint"}],
                   kids + list(children), active)


def pointer(name, x, y, active=False):
    """The guide arrow, pointing down at what it marks."""
    return dict(ui_node(name, ui_at(x, y, 96, 64), [image("pointer")], active=active),
                transform={"rotation": [0, 0, -90]})


def card(i, x=None):
    """One buff card: background with the card's animator, icon, description, the button with its text,
    coin price and video mark, the taken mark and the debug button."""
    x = (i - 1) * 320 if x is None else x
    price = ui_node("CoinText", ui_at(22, 0, 150, 70), [
        {"type": "Text", "text": "0", "fontSize": 40, "color": "#FFFFFF", "alignment": "MiddleCenter",
         "raycastTarget": False, "fontStyle": "Bold", "outlineColor": "#00000090", "outlineDistance": [2, -2],
         "bestFit": True, "minSize": 20, "maxSize": 40}], [
        ui_node("Img_coin", ui_at(-100, 0, 46, 46), [image("coin")])])
    btn = ui_node("Btn", ui_at(0, -180, 250, 100), [image("Skin_ItemInfoTimeBg0", raycast=True),
                                                     {"type": "Button", "transition": "ColorTint"}], [
        label("Text", ui_at(0, 0, 230, 80), None, "", 42),
        price,
        ui_node("Video", ui_at(0, 0, 84, 84), [image("super_ad")], active=False)])
    bg = ui_node("BG", stretch(), [image("Prepare_ItemBff1"),
                                   {"type": "Animator", "controller": "multi/kui_preparepanel:card"}], [
        ui_node("Icon", ui_at(0, 125, 170, 170), [image("Prepare_Icon0")]),
        btn])
    return ui_node("Item%d" % i, ui_at(x, 0, 290, 500), [{"type": "PrepareBuffItem"}], [
        bg,
        label("Des", ui_at(0, -40, 270, 120), None, "", 36, "#1B2735"),
        ui_node("Select", ui_at(105, 215, 90, 90), [image("Prepare_Select")], active=False),
        button("Test1", "btn_grey", 0, 280, 200, 56, "prepare_free", active=False, text_size=28)])


def card_controller():
    """The card's one animation: a slow pulse, run on the free card and stopped on the others."""
    return {"parameters": [], "states": [
        {"name": "Prepare_Item", "length": 1.2, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.6, 1.05], [1.2, 1]], "interpolation": "smooth"}]}]}


def counter(name, icon, x, text_name):
    return ui_node(name, ui_rect((0.5, 0.5), (0.5, 0.5), (x, 0), (330, 90)), [image("hint_bg")], [
        ui_node("Icon", ui_at(-120, 0, 64, 64), [image(icon)]),
        label(text_name, ui_at(35, 0, 230, 80), None, "0", 44)])


def prepare_panel():
    top = ui_node("Root_Top", ui_rect((0, 1), (1, 1), (0, -30), (0, 110), (0.5, 1)), [], [
        ui_node("Top", stretch(), [], [
            counter("Root_Gold", "Prepare_Crystal", -250, "Txt_Gold"),
            counter("Root_coins", "coin", 250, "Txt_coins")])])
    restrain = ui_node("Restrain", ui_at(0, -205, 900, 230), [image("hint_bg")], [
        label("Title", ui_at(0, 70, 860, 60), "prepare_enemies", "", 38),
        ui_node("Content", ui_at(0, -30, 640, 130), [], [
            ui_node("Icon%d" % i, ui_at(-225 + 150 * i, 0, 120, 120), [image("Prepare_Monster%d" % i)])
            for i in range(4)])])
    start = button("Btn_StartGame", "btn_orange", 0, -500, 460, 140, "prepare_start",
                   children=[pointer("Tutorial_StartGame", 0, 130)], text_size=56)
    bg_panel = ui_node("BGPanel", ui_at(0, -60, 1020, 1320), [image("dialog_bg", "#2A3C50")], [
        label("Title", ui_at(0, 580, 900, 80), "prepare_title", "", 52, "#F4EBDD"),
        ui_node("Root_Buff", ui_at(0, 220, 980, 540), [], [
            ui_node("Content", ui_at(0, 0, 960, 520), [], [card(i) for i in range(3)])]),
        restrain,
        start])
    super_root = ui_node("Root_Super", stretch(), [], [
        label("Tishi", ui_at(0, 750, 1000, 70), None, "", 46),
        bg_panel])
    # The guide of the first opening: a dim veil that lets taps through, the guide text, the free card's
    # copy over the real first card (the code moves its row onto the real one) and a pointer at it.
    tutorial = ui_node("Root_Tutorial", stretch(), [{"type": "CanvasGroup", "alpha": 0}], [
        ui_node("Mask", stretch(), [image("dim", "#FFFFFFA0")]),
        label("Text", ui_at(0, 640, 980, 90), "prepare_guide", "", 50, "#FFEB3B"),
        ui_node("Root_Buff", ui_at(0, 160, 980, 540), [], [
            ui_node("Content", ui_at(0, 0, 960, 520), [], [card(0, -320), pointer("Finger", -320, 320, True)])])],
        active=False)
    test = button("Test1", "btn_grey", -400, 850, 200, 80, "prepare_redraw", active=False, text_size=36)
    return {"name": "KUI_PreparePanel", "components": [
        stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "multi/ui_common:panel"},
        image("panel_bg", "#1B2735E8", raycast=True)], "children": [top, super_root, tutorial, test]}


def interim_panel():
    """The black cover over everything, drawn on a canvas pass of its own above the modal pop-ups."""
    cover = ui_node("Img_interim", stretch(), [image(None, "#000000FF", raycast=True),
                                               {"type": "Canvas", "overrideSorting": True, "sortingOrder": 30}],
                    active=False)
    return {"name": "KUI_InterimPanel", "components": [stretch()], "children": [cover]}


def add_shapes():
    path = os.path.join(ASSETS, 'multi', 'normalaltas', 'bundle.json')
    with open(path) as f:
        bundle = json.load(f)
    names = {a["name"] for a in bundle["assets"]}
    bundle["assets"] += [dict(type="shape", **s) for s in SHAPES if s["name"] not in names]
    write(path, bundle)


def add_language():
    """The preparation's keys, one block at the end of each language table."""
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
    write(os.path.join(PREPARE, 'KUI_PreparePanel.json'), prepare_panel())
    write(os.path.join(PREPARE, 'card.json'), card_controller())
    write(os.path.join(PREPARE, 'bundle.json'), {"assets": [
        {"name": "card", "type": "controller", "file": "card.json"},
        {"name": "KUI_PreparePanel", "type": "prefab", "file": "KUI_PreparePanel.json"}]})
    write(os.path.join(INTERIM, 'KUI_InterimPanel.json'), interim_panel())
    write(os.path.join(INTERIM, 'bundle.json'), {"assets": [
        {"name": "KUI_InterimPanel", "type": "prefab", "file": "KUI_InterimPanel.json"}]})
    manifest_path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(manifest_path) as f:
        manifest = json.load(f)
    manifest["bundles"]["multi/kui_preparepanel"] = PANEL_DEPS
    manifest["bundles"]["multi/kui_interimpanel"] = PANEL_DEPS
    write(manifest_path, manifest)
