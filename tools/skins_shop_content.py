"""The skin screen, the blind box and the shop: their panels ("kui_skinpanel", "kui_blindbox",
"kui_shoppanel"), their sprites in the shared atlas, the preview stage "SkinShow" of the main scene and
the choose effect "eff_skin" of every skin model. Run by tools/make_battle_content.py after the unit
models are made."""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')
ATLAS = "multi/normalaltas:"
# The stage's own layer: only its camera sees it, the main camera does not.
STAGE_LAYER = 8

LANGUAGE = {
    "skin_tab0": ("Warrior", "勇士"),
    "skin_tab1": ("Archer", "弓箭手"),
    "skin_tab2": ("Mage", "魔法师"),
    "skin_tab3": ("Defense Tower", "防御塔"),
    "skin_buy_tips": ("Own the skin before", "需先拥有上一个皮肤"),
    "skin_trial": ("Try 10 min", "试用10分钟"),
    "skin_exchange": ("Exchange", "兑换"),
    "skin_bonus": ("Skin bonuses", "皮肤加成"),
    "skin_drag": ("Drag to turn", "拖动旋转"),
    "skin_guide_wear": ("Tap to wear", "点击穿戴"),
    "skin_guide_choose": ("A new skin! Wear it", "获得新皮肤！穿上试试"),
    "skin_guide_info": ("Skins add to your army's strength", "皮肤会提升部队的属性"),
    "skin_guide_fragments": ("Exchange fragments from the blind box for a skin", "用盲盒中的碎片兑换皮肤"),
    "skin_guide_lock": ("Buy the next skin or try it for free", "购买下一个皮肤或免费试用"),
    "box_title": ("Blind Box", "盲盒"),
    "box_buy": ("Open", "开启"),
    "box_again": ("Again", "再来一次"),
    "box_new": ("New cards", "换一批"),
    "box_jackpot": ("Today's jackpot", "今日大奖"),
    "box_shards": ("Shards", "碎片"),
    "box_close": ("Close", "关闭"),
    "box_tips": ("Repeated skins turn into shards", "重复的皮肤会变成碎片"),
    "shop_free_coins": ("Free coins", "免费金币"),
    "shop_free_gems": ("Free gems", "免费钻石"),
    "shop_box_coins": ("Blind box", "盲盒"),
    "shop_box_gems": ("Blind box", "盲盒"),
    "shop_pack": ("Coin pack", "金币礼包"),
    "shop_video": ("Watch", "观看"),
    "shop_title": ("Shop", "商店"),
}

RARITY = [("#6FAA05", "#3C5E02"), ("#2892A6", "#134A55"), ("#8C49C6", "#452266"), ("#C5690A", "#6A3805")]
ARMY = [("#D9534F", "\u2694"), ("#4CAF50", "\u27B6"), ("#7E57C2", "\u2726"), ("#8D99A6", "\u265C")]


def write(path, obj):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


def read(path):
    with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
        return json.load(f)


# ---- UI helpers (reference 1080 x 1920).
def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def top(y, x, w, h):
    return rect((0.5, 1), None, (x, -y), (w, h))


def at(x, y, w, h):
    return rect((0.5, 0.5), None, (x, y), (w, h))


def img(sprite=None, color="#FFFFFF", raycast=False, sliced=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = ATLAS + sprite + "sp"
        if sliced:
            c["imageType"] = "Sliced"
    return c


def text(key=None, literal="", size=36, color="#FFFFFF", align="MiddleCenter"):
    c = {"type": "Text", "text": literal, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "fontStyle": "Bold", "outlineColor": "#00000090", "outlineDistance": [2, -2],
         "bestFit": True, "minSize": max(12, size // 2), "maxSize": size}
    comps = [c]
    if key:
        comps.append({"type": "LocalizitionText", "key": key})
    return comps


def obj(name, comps, children=None, active=True, layer=None):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    return o


def label(name, r, key=None, literal="", size=36, color="#FFFFFF", align="MiddleCenter", active=True):
    return obj(name, [r] + text(key, literal, size, color, align), active=active)


def picture(name, r, sprite, color="#FFFFFF", children=None, active=True, raycast=False, sliced=False):
    return obj(name, [r, img(sprite, color, raycast, sliced)], children, active)


def button(name, r, sprite, children=None, active=True):
    return obj(name, [r, img(sprite, raycast=True, sliced=True), {"type": "Button", "transition": "ColorTint"}],
               children, active)


def panel_root(name, children, background=None):
    comps = [stretch(), {"type": "CanvasGroup"}, {"type": "Animator", "controller": "multi/ui_common:panel"}]
    if background:
        comps.append(img(background, raycast=True))
    return obj(name, comps, children)


# ---- Sprites of the shared atlas.
def shapes():
    s = []
    for n in range(1, 5):
        for k in range(9):
            s.append(dict(name="army%d_%d_Lock" % (n, k), shape="circle" if n < 4 else "roundrect", width=128,
                          height=128, fill="#4A5058", outline="#2A2E33", outlineWidth=5, cornerRadius=28,
                          label="%s?" % ARMY[n - 1][1], labelColor="#9AA1A9", labelSize=40))
    for c, (fill, dark) in enumerate(RARITY):
        s.append(dict(name="Skin_Item%d" % c, shape="roundrect", width=128, height=128, fill=fill, outline=dark,
                      outlineWidth=6, cornerRadius=22, border=[28, 28, 28, 28]))
        s.append(dict(name="Skin_ItemInfoBg%d" % c, shape="roundrect", width=160, height=64, fill=fill,
                      outline=dark, outlineWidth=4, cornerRadius=24, border=[26, 26, 26, 26]))
    s += [
        dict(name="Skin_Item4", shape="roundrect", width=128, height=128, fill="#3A4048", outline="#23272C",
             outlineWidth=6, cornerRadius=22, border=[28, 28, 28, 28]),
        dict(name="Skin_Coin", shape="roundrect", width=160, height=96, fill="#3FAE5A", outline="#1F5E2E",
             outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
        dict(name="Skin_Hide", shape="roundrect", width=160, height=96, fill="#7D8590", outline="#3E434A",
             outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
        dict(name="Skin_Trial", shape="roundrect", width=160, height=96, fill="#AB47BC", outline="#4A148C",
             outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
        dict(name="zhuanshi", shape="diamond", width=72, height=72, fill="#4FC3F7", outline="#1A6E94",
             outlineWidth=5),
        dict(name="jingbi", shape="circle", width=72, height=72, fill="#F5C542", outline="#9C7414", outlineWidth=6,
             label="$", labelColor="#7A5A0A", labelSize=40),
        dict(name="saizi", shape="roundrect", width=128, height=128, fill="#FFFFFF", outline="#B71C1C",
             outlineWidth=6, cornerRadius=24, label="\u76f2\u76d2", labelColor="#B71C1C", labelSize=40),
        dict(name="saizi_ying", shape="roundrect", width=128, height=128, fill="#FFFFFF", outline="#B71C1C",
             outlineWidth=6, cornerRadius=24, label="BOX", labelColor="#B71C1C", labelSize=40),
        dict(name="skin_panel_bg", shape="rect", width=64, height=64, fill="#1D2A38", outline="#1D2A38"),
        dict(name="skin_stage_bg", shape="roundrect", width=160, height=160, fill="#2C4058", outline="#5B7897",
             outlineWidth=5, cornerRadius=30, border=[40, 40, 40, 40]),
        dict(name="skin_select", shape="roundrect", width=128, height=128, fill="#00000000", outline="#FFF36B",
             outlineWidth=9, cornerRadius=24, border=[32, 32, 32, 32]),
        dict(name="skin_worn", shape="circle", width=48, height=48, fill="#3FAE5A", outline="#FFFFFF",
             outlineWidth=4, label="\u2713", labelColor="#FFFFFF", labelSize=30),
        dict(name="skin_time", shape="roundrect", width=120, height=40, fill="#AB47BCE0", outline="#4A148C",
             outlineWidth=3, cornerRadius=16, border=[18, 18, 18, 18]),
        dict(name="Card_back", shape="roundrect", width=200, height=280, fill="#34495E", outline="#F4EBDD",
             outlineWidth=8, cornerRadius=26, label="?", labelColor="#F4EBDD", labelSize=120,
             border=[40, 40, 40, 40]),
        dict(name="shop_row", shape="roundrect", width=160, height=120, fill="#24384C", outline="#4F6F8F",
             outlineWidth=5, cornerRadius=24, border=[32, 32, 32, 32]),
        dict(name="box_icon", shape="roundrect", width=128, height=128, fill="#B71C1C", outline="#FFD54F",
             outlineWidth=6, cornerRadius=24, label="?", labelColor="#FFD54F", labelSize=80),
        dict(name="video_icon", shape="roundrect", width=96, height=72, fill="#AB47BC", outline="#4A148C",
             outlineWidth=4, cornerRadius=16, label="\u25B6", labelColor="#FFFFFF", labelSize=40),
    ]
    for colour, (fill, dark) in zip(("green", "blue", "purple", "yellow"), RARITY):
        s.append(dict(name="Card_%s" % colour, shape="roundrect", width=200, height=280, fill=fill, outline=dark,
                      outlineWidth=8, cornerRadius=26, border=[40, 40, 40, 40]))
    return s


def add_shapes():
    bundle = read('multi/normalaltas/bundle.json')
    new = shapes()
    names = {s["name"] for s in new}
    bundle["assets"] = [a for a in bundle["assets"] if a.get("name") not in names] + \
        [dict(type="shape", **s) for s in new]
    write('multi/normalaltas/bundle.json', bundle)


# ---- The skin panel.
TILE_W, TILE_H = 168, 160


def skin_tile(k):
    # Skin k of a page: "Item0", then "Item0 (1)" ... "Item0 (8)".
    name = "Item0" if k == 0 else "Item0 (%d)" % k
    c, r = k % 5, k // 5
    return obj(name, [at(-424 + 212 * c, 82 - 176 * r, TILE_W, TILE_H), img("Skin_Item4", raycast=True, sliced=True),
                      {"type": "Button", "transition": "ColorTint"}], [
        picture("Info", stretch(), "Skin_Item4", sliced=True),
        picture("Icon", at(0, 8, 112, 112), "army1_0", children=[
            picture("LevelBg", at(0, -62, 96, 34), "skin_time", children=[
                label("Level", stretch(), None, "Lv", 24)])]),
        picture("TimeBg", at(0, 58, 130, 40), "skin_time", active=False, children=[
            label("Time", stretch(), None, "10:00", 26)]),
        picture("Eff", rect((0, 0), (1, 1), (0, 0), (16, 16)), "skin_select", active=False, sliced=True),
        picture("XuanZhong", at(60, 56, 44, 44), "skin_worn", active=False),
    ])


def skin_page(p):
    tiles = [skin_tile(k) for k in range(9)]
    return obj("SkinItemList%d" % p, [stretch()], [obj("Content_SkinArmy", [stretch()], tiles)], active=(p == 0))


def skin_tab(p):
    return obj("Btn_SkinArmy%d" % p, [at(-390 + 260 * p, 0, 250, 90), img("tab", raycast=True, sliced=True),
                                     {"type": "Toggle", "isOn": p == 0, "group": ".."}], [
        label("Text", stretch(), "skin_tab%d" % p, "", 34)])


def price_button(name, x, sprite, children):
    return button(name, at(x, -172, 330, 100), sprite, children)


def skin_panel():
    root_top = obj("Root_Top", [top(460, 0, 1080, 520)], [
        obj("Root_Skin", [stretch()], [
            obj("ItemInfo", [at(-255, 20, 530, 440)], [
                picture("ItemInfoBg", top(40, 0, 300, 64), "Skin_ItemInfoBg0", sliced=True, children=[
                    label("Text", stretch(), None, "", 36)]),
                picture("Bg", top(250, 0, 520, 340), "skin_stage_bg", sliced=True, children=[
                    label("Title", top(30, 0, 480, 44), "skin_bonus", "", 30, "#FFE082"),
                    label("Info2", rect((0, 1), None, (20, -60), (300, 200), (0, 1)), None, "", 26, "#D8E2EC",
                          "UpperLeft"),
                    label("Info0", rect((1, 1), None, (-20, -60), (180, 200), (1, 1)), None, "", 26, "#FFFFFF",
                          "UpperRight"),
                    label("Info1", rect((0.5, 0), None, (0, 14), (480, 60), (0.5, 0)), None, "", 24, "#B9F6CA"),
                    picture("eff", stretch(), "skin_select", active=False, sliced=True)]),
            ]),
            obj("SkinInfo", [at(270, -170, 480, 110)], [
                picture("DebrisBg", stretch(), "hint_bg", sliced=True, children=[
                    label("Count", at(-90, 0, 260, 70), None, "0/4", 38),
                    button("Bg", at(140, 0, 180, 80), "btn_blue", [
                        label("Text", stretch(), "skin_exchange", "", 32)])])]),
        ]),
        button("Btn_BlindBox", at(430, 170, 150, 150), "tab", [
            picture("saizi", at(0, 0, 120, 120), "saizi")]),
    ])
    root_item = obj("Root_Item", [top(1475, 0, 1080, 470)], [
        obj("ContentBg", [at(0, 40, 1060, 360)], [obj("BgMask", [stretch()], [skin_page(p) for p in range(4)])]),
        price_button("Btn_Coin", -350, "Skin_Coin", [
            picture("Coin", at(-90, 0, 38.6, 41.4), "jingbi", children=[
                label("CoinCount", rect((0, 0.5), None, (40, 0), (200, 70), (0, 0.5)), None, "0", 40, "#FFFFFF",
                      "MiddleLeft")]),
            label("Tips", at(0, 68, 330, 40), "skin_buy_tips", "", 24, "#FFCDD2", active=False)]),
        price_button("Btn_Video", 0, "Skin_Trial", [
            picture("Icon", at(-110, 0, 72, 54), "video_icon"),
            label("Text", at(40, 0, 220, 80), "skin_trial", "", 34)]),
        price_button("Btn_Choose", 350, "Skin_Coin", [label("Tips", stretch(), None, "", 36)]),
        picture("ItemInfoBg", at(0, 0, 420, 220), "hint_bg", sliced=True, active=False, children=[
            label("Text", rect((0, 0), (1, 1), (0, 0), (-30, -20)), None, "", 24)]),
    ])
    root_bottom = obj("Root_Bottom", [stretch()], [
        obj("SkinBg", [top(925, 0, 1080, 410)], [
            obj("SkinIcon", [stretch(), img(None, "#FFFFFF00", raycast=True)], [
                label("Hint", rect((0.5, 0), None, (0, 16), (400, 40), (0.5, 0)), "skin_drag", "", 26, "#9FB3C8")])]),
        obj("Root_Btn", [top(1190, 0, 1060, 96), {"type": "ToggleGroup"}], [skin_tab(p) for p in range(4)]),
        root_item,
    ])
    # The first-visit guide's overlays (hidden until the guide shows one): a dim backdrop that takes the
    # taps, with highlighted copies of the controls the step is about, moved onto them by the panel.
    dim = img(None, "#000000A0", raycast=True)
    guide = [
        obj("Choose", [stretch(), dim], [
            picture("Item0", at(0, 0, TILE_W, TILE_H), "Skin_Item4", sliced=True, children=[
                picture("Icon", at(0, 8, 112, 112), "army1_1", children=[
                    picture("LevelBg", at(0, -62, 96, 34), "skin_time", children=[
                        label("Level", stretch(), None, "", 24)])])]),
            button("Btn_Choose", at(0, 0, 330, 100), "Skin_Coin", [
                label("Tips", stretch(), "skin_guide_wear", "", 36)]),
            label("Des", at(0, 260, 800, 100), "skin_guide_choose", "", 34, "#FFE082")], active=False),
        obj("Info", [stretch(), {"type": "CanvasGroup"}, dim], [
            obj("ItemInfo", [at(0, 0, 530, 440)], [
                picture("Bg", top(250, 0, 520, 340), "skin_stage_bg", sliced=True, children=[
                    label("Title", top(30, 0, 480, 44), "skin_bonus", "", 30, "#FFE082"),
                    label("Info2", rect((0, 1), None, (20, -60), (300, 200), (0, 1)), None, "", 26, "#D8E2EC",
                          "UpperLeft"),
                    label("Info0", rect((1, 1), None, (-20, -60), (180, 200), (1, 1)), None, "", 26, "#FFFFFF",
                          "UpperRight")]),
                label("Des", top(520, 0, 700, 80), "skin_guide_info", "", 32, "#FFE082")])], active=False),
        obj("Guide", [stretch(), dim], [
            obj("Root_Btn", [stretch()], [button("Btn_SkinArmy1", at(0, 0, 250, 90), "tab", [
                label("Text", stretch(), "skin_tab1", "", 34)])]),
            label("Des", at(0, 300, 800, 120), "skin_guide_fragments", "", 32, "#FFE082"),
            obj("SkinInfo", [at(0, 0, 480, 110)], [obj("DebrisBg", [stretch()], [
                button("Bg", at(140, 0, 180, 80), "btn_blue", [label("Text", stretch(), "skin_exchange", "", 32)])])])],
            active=False),
        obj("Lock", [stretch(), dim], [
            button("Btn_Coin", at(0, 0, 330, 100), "Skin_Coin", [
                picture("Coin", at(-90, 0, 38.6, 41.4), "jingbi", children=[
                    label("CoinCount", rect((0, 0.5), None, (40, 0), (200, 70), (0, 0.5)), None, "", 40, "#FFFFFF",
                          "MiddleLeft")])]),
            button("Btn_Video", at(0, 0, 330, 100), "Skin_Trial", [
                picture("Icon", at(-110, 0, 72, 54), "video_icon"),
                label("Text", at(40, 0, 220, 80), "skin_trial", "", 34)]),
            label("Des", at(0, -400, 800, 100), "skin_guide_lock", "", 32, "#FFE082")], active=False),
    ]
    # The preview area stays clear: the stage's camera draws the model there, under the interface.
    backs = [picture("Bg_Top", top(360, 0, 1080, 722), "skin_panel_bg", raycast=True),
             picture("Bg_Bottom", top(1525, 0, 1080, 790), "skin_panel_bg", raycast=True)]
    return panel_root("KUI_SkinPanel", backs + [root_top, root_bottom] + guide)


# ---- The preview stage of the main scene.
def add_stage():
    path = os.path.join(ASSETS, '..', 'scenes', 'Main.json')
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objects = scene["objects"]
    for o in objects:
        if o.get("name") == "Main Camera":
            for c in o["components"]:
                if c.get("type") == "Camera":
                    c["cullingMask"] = ~(1 << STAGE_LAYER) & 0x7FFFFFFF
    # The stage's camera sees only its layer, over the skin screen's preview area (between world and
    # interface: the interface camera draws at depth 1), looking down at the models' ground.
    stage = {"name": "SkinShow", "layer": STAGE_LAYER, "transform": {"position": [0, 0, 0]}, "children": [
        {"name": "Camera", "layer": STAGE_LAYER, "transform": {"position": [0, 2.75, 10002 - 4.41], "rotation": [28, 0, 0]},
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 1.45, "depth": 0.5,
                         "clearFlags": "SolidColor", "clearColor": "#2C4058", "cullingMask": 1 << STAGE_LAYER,
                         "rect": [0, 0.411, 1, 0.214]}]},
        {"name": "Light", "layer": STAGE_LAYER, "transform": {"position": [0, 3, 10000], "rotation": [50, -30, 0]},
         "components": [{"type": "Light", "intensity": 1.1, "cullingMask": 1 << STAGE_LAYER}]},
    ]}
    objects[:] = [o for o in objects if o.get("name") != "SkinShow"]
    at_index = next((i + 1 for i, o in enumerate(objects) if o["name"] == "Main Camera"), len(objects))
    objects.insert(at_index, stage)
    with open(path, 'w', encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=2)
        f.write('\n')


def model_names():
    names = ["play_sword%d" % n for n in range(1, 10)] + ["play_shooter%d" % n for n in range(1, 10)] + \
        ["play_master%d" % n for n in range(1, 10)] + ["eff_jianta_army_%d" % n for n in range(5)]
    return names


def patch_models():
    """Every skin model gets its choose effect "eff_skin" (hidden), a ring under the model."""
    for name in model_names():
        folder = 'single/prefab/' + name
        bundle = read(folder + '/bundle.json')
        if not any(a["name"] == "eff_skin_ring" for a in bundle["assets"]):
            at_prefab = next(i for i, a in enumerate(bundle["assets"]) if a["type"] == "prefab")
            bundle["assets"].insert(at_prefab, {"type": "shape", "name": "eff_skin_ring", "shape": "star", "width": 128,
                                                "height": 128, "fill": "#FFF36B80", "outline": "#FFD54F",
                                                "outlineWidth": 4})
            write(folder + '/bundle.json', bundle)
        prefab = read(folder + '/' + name + '.json')
        prefab["children"] = [c for c in prefab.get("children", []) if c["name"] != "eff_skin"] + [{
            "name": "eff_skin", "active": False, "transform": {"position": [0, 0.6, 0]},
            "components": [{"type": "SpriteRenderer", "sprite": folder + ":eff_skin_ringsp", "size": [1.6, 1.6], "billboard": True,
                            "sortingOrder": 5}]}]
        write(folder + '/' + name + '.json', prefab)


def add_language():
    folder = os.path.join(ASSETS, '..', 'resources', 'language')
    for column, table in ((0, "English.txt"), (1, "Chinese.txt")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys = {line.split("=", 1)[0] for line in lines if "=" in line}
        lines = [("%s=%s" % (line.split("=", 1)[0], LANGUAGE[line.split("=", 1)[0]][column])
                  if "=" in line and line.split("=", 1)[0] in LANGUAGE else line) for line in lines]
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in keys]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def add_panel(name, prefab, extra_assets=()):
    bundle = name.lower()
    write('multi/%s/bundle.json' % bundle, {"assets": list(extra_assets) + [
        {"name": name, "type": "prefab", "file": name + ".json"}]})
    write('multi/%s/%s.json' % (bundle, name), prefab)
    manifest = read('StreamingAssets/manifest.json')
    manifest["bundles"]["multi/" + bundle] = ["multi/normalaltas", "multi/ui_common"]
    write('StreamingAssets/manifest.json', manifest)


# ---- The blind box.
def card_controller():
    """The card's states; their clips call the card's methods by message."""
    return {"parameters": [], "states": [
        {"name": "Boxclose", "length": 0.4, "tracks": [
            {"path": "Card", "property": "active", "keys": [[0, 1]]},
            {"path": "Card/CardIcon", "property": "active", "keys": [[0, 0]]},
            {"path": "Ren", "property": "scale", "keys": [[0, 0]]},
            {"path": "DebrisBG", "property": "active", "keys": [[0, 0]]}],
         "events": [{"time": 0.0, "function": "ResetState"}, {"time": 0.4, "function": "ShowContent"}]},
        {"name": "Boxpeek", "length": 0.3, "tracks": [
            {"path": "Card/CardIcon", "property": "active", "keys": [[0, 1]]},
            {"path": "Card", "property": "scale", "keys": [[0, 0.9], [0.3, 1]]}]},
        {"name": "Boxopen", "length": 0.35, "tracks": [
            {"path": "Ren", "property": "scale", "keys": [[0, 0], [0.35, 1]]}],
         "events": [{"time": 0.35, "function": "SetAnim", "argument": 0}]},
        {"name": "BoxDebrisBG", "length": 0.35, "tracks": [
            {"path": "Ren", "property": "scale", "keys": [[0, 0], [0.35, 0.8]]},
            {"path": "DebrisBG", "property": "scale", "keys": [[0, 0], [0.35, 1]]}],
         "events": [{"time": 0.35, "function": "SetAnim", "argument": 0}]},
        {"name": "Boxdianji", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.95], [0.2, 1]]}]},
    ]}


def box_card(i):
    return obj("Item%d" % i, [at(0, 0, 300, 420), img("Card_back", raycast=True, sliced=True),
                              {"type": "Button", "transition": "None"},
                              {"type": "Animator", "controller": "multi/kui_blindbox:card"}], [
        picture("Ren", at(0, 40, 200, 200), "army1_0"),
        picture("Card", stretch(), "Card_green", sliced=True, children=[
            picture("CardIcon", at(0, 50, 170, 170), "army1_0"),
            label("Name", top(40, 0, 280, 50), None, "", 34),
            label("Level", rect((0.5, 0), None, (0, 110), (260, 40)), None, "", 28, "#FFF59D"),
            label("Effect", rect((0.5, 0), None, (0, 50), (280, 70)), None, "", 22, "#E0F7FA")]),
        picture("DebrisBG", at(0, -130, 200, 60), "hint_bg", sliced=True, active=False, children=[
            label("DebrisNumber", stretch(), None, "0", 34, "#FFD54F")]),
        obj("DebugRoot", [at(0, -240, 300, 60)], [label("Txt_DebugInfo", stretch(), None, "", 20)]),
    ])


def looping(keys):
    return {"keys": keys, "preWrap": "Loop", "postWrap": "Loop"}


def reward_popup(name, children):
    return obj(name, [stretch(), img(None, "#000000B0", raycast=True)], [
        picture("Bg", at(0, 60, 760, 620), "dialog_bg", sliced=True, raycast=True, children=children)], active=False)


def blind_box():
    # Three cards 1/3 apart on the ring; x = curve(t) x 660 - 260 puts the centre (t 0.5) at 0 and the two
    # others at -330 and 330.
    carousel = obj("EnhanceScrollView", [top(880, 0, 1080, 520), {
        "type": "EnhanceScrollView", "startCenterIndex": 0, "cellWidth": 100, "lerpDuration": 0.2,
        "depthFactor": 5, "factor": 0.0015,
        "positionCurve": looping([[0, 0.394 - 0.75, 1.5, 1.5], [1, 0.394 + 0.75, 1.5, 1.5]]),
        "scaleCurve": looping([[0, 0.6], [1 / 6, 0.8], [0.5, 1], [5 / 6, 0.8], [1, 0.6]]),
        "depthCurve": looping([[0, 0], [0.5, 1], [1, 0]])}], [box_card(i) for i in (1, 2, 3)])
    children = [
        label("Title", top(250, 0, 800, 90), "box_title", "", 60, "#FFE082"),
        obj("JackpotSubPanel", [top(430, 0, 420, 220)], [
            picture("JackpotBg", stretch(), "hint_bg", sliced=True),
            label("Text", top(30, 0, 400, 44), "box_jackpot", "", 30, "#FFD54F"),
            picture("JackpotIconShadow", at(6, -24, 130, 130), "army1_6", color="#00000080"),
            picture("JackpotIcon", at(0, -18, 130, 130), "army1_6")]),
        obj("Shards", [top(250, 400, 220, 70)], [
            picture("Icon", at(-70, 0, 60, 60), "gem"),
            label("SuiPianCountTxt", at(30, 0, 130, 60), None, "0", 38)]),
        carousel,
        label("Txt_Time", top(1195, 0, 700, 50), None, "", 32, "#D8E2EC"),
        obj("Select", [top(1310, 0, 420, 120)], [
            button("Btn_GouMai", stretch(), "btn_green", [
                label("Text", at(-80, 0, 160, 80), "box_buy", "", 40),
                picture("CoinIcon", at(40, 0, 56, 56), "jingbi"),
                label("Txt_Coin", at(130, 0, 140, 70), None, "", 38)])]),
        button("Btn_HuanYiPi", top(1450, 0, 360, 100), "btn_blue", [
            picture("Icon", at(-130, 0, 72, 54), "video_icon"),
            label("Text", at(30, 0, 260, 80), "box_new", "", 36)]),
        button("Btn_Close", top(1590, 0, 300, 96), "btn_orange", [label("Text", stretch(), "box_close", "", 40)]),
        label("Tips_Debris", top(1660, 0, 800, 50), "box_tips", "", 28, active=False),
        button("Btn_Debug", top(250, -420, 120, 80), "btn_grey", active=False),
        obj("DebugInfoRoot", [top(600, 0, 900, 300)], [label("Txt_DebugTotalInfo", stretch(), None, "", 24)], active=False),
        reward_popup("SkinRewardSubPanel", [
            picture("SkinRewardIcon", at(0, 120, 240, 240), "army1_1"),
            label("Txt_Reward", at(0, -60, 700, 80), None, "", 40, "#6B4F2A"),
            button("OnceAgainBtn", at(-170, -220, 300, 100), "btn_green", [label("Text", stretch(), "box_again", "", 38)]),
            button("Btn_SkinRewardClose", at(170, -220, 300, 100), "btn_orange",
                   [label("Text", stretch(), "box_close", "", 38)])]),
        reward_popup("SkinRewardSuiPian", [
            picture("Icon", at(0, 120, 200, 200), "gem"),
            label("Txt_DebrisReward", at(0, -60, 700, 80), None, "", 40, "#6B4F2A"),
            button("OnceAgainBtn1", at(0, -220, 300, 100), "btn_green", [label("Text", stretch(), "box_again", "", 38)])]),
    ]
    return panel_root("KUI_BlindBox", children, "skin_panel_bg")


# ---- The shop: ten rows under "Shop/Content", in table order.
SHOP_ROWS = [("shop_free_coins", "coin", True), ("shop_free_gems", "gem", True), ("shop_box_coins", "box_icon", False),
             ("shop_box_gems", "box_icon", False)] + [("shop_pack", "coin", False)] * 6
PACK_GEMS = [5, 10, 50, 100, 500, 1000]


def shop_row(i, key, icon, video):
    if video:
        buy = [picture("Icon", at(-60, 0, 72, 54), "video_icon"), label("Text", at(40, 0, 140, 70), "shop_video", "", 34)]
    elif i == 2:
        buy = [picture("Icon", at(-70, 0, 52, 52), "jingbi"), label("Text", at(30, 0, 150, 70), None, "", 34)]
    else:
        gems = 2 if i == 3 else PACK_GEMS[i - 4]
        buy = [picture("Icon", at(-70, 0, 52, 52), "zhuanshi"), label("Text", at(30, 0, 150, 70), None, str(gems), 34)]
    amount = "+3" if i == 1 else ""
    return obj("Item%d" % i, [rect((0.5, 1), None, (0, -60 - 130 * i), (1000, 120)), img("shop_row", sliced=True)], [
        obj("Image", [at(-380, 0, 110, 110), img(icon)], [
            label("Text0", rect((0, 0.5), None, (130, 0), (360, 70), (0, 0.5)), None, amount, 38, "#FFE082", "MiddleLeft")]),
        label("Name", at(40, 24, 360, 50), key, "", 32),
        button("Btn_Buy", at(360, 0, 250, 96), "btn_green" if not video else "btn_blue", buy),
    ])


def shop_panel():
    rows = [shop_row(i, *r) for i, r in enumerate(SHOP_ROWS)]
    part0 = obj("Part0", [rect((0.5, 1), None, (0, -5), (1000, 1)) ], [
        label("CoinTxt", rect((0.5, 1), None, (40, -79), (160, 36)), None, "0/5", 26, "#D8E2EC"),
        label("DiamondTxt", rect((0.5, 1), None, (40, -209), (160, 36)), None, "0/5", 26, "#D8E2EC"),
        button("Btn_Coin", rect((0.5, 1), None, (-300, -20), (100, 40)), "btn_grey", active=False),
        button("Btn_Diamond", rect((0.5, 1), None, (-180, -20), (100, 40)), "btn_grey", active=False)])
    content = obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, 1360), (0.5, 1))], rows + [part0])
    scroll = obj("Shop", [top(1010, 0, 1080, 1420), {"type": "ScrollRect", "content": "Content", "horizontal": False,
                                                     "vertical": True}, img(None, "#00000001", raycast=True)], [content])
    return panel_root("KUI_ShopPanel", [
        label("Title", top(245, 0, 800, 80), "shop_title", "", 56, "#FFE082"), scroll], "skin_panel_bg")


def build():
    add_shapes()
    add_panel("KUI_SkinPanel", skin_panel())
    add_panel("KUI_BlindBox", blind_box(), [{"name": "card", "type": "controller", "file": "card.json"}])
    write('multi/kui_blindbox/card.json', card_controller())
    add_panel("KUI_ShopPanel", shop_panel())
    add_stage()
    patch_models()
    add_language()
