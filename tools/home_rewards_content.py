"""The home's rewards: the chest pop-up "Root_BoxPopup" (countdown and reward views), the chest shelf
"Root_BoxProp" with its two BoxPropItem buttons, the air-drop pop-up "Root_Exress", the offline-reward
pop-up "Root_OutLine", the air-drop button's press target and attention states, the online-reward pop-up
button's state "Btn_OnlineRewards", the coin pile "single/prefab/jinbi_eff", the panels
"kui_onlinerewardspanel" and "kui_noenoughcoins", the upgrade screen's free-coins tile and their language
keys. Made with the helpers of tools/make_placeholder_content.py, which calls build() with its globals
after the home panel, the stand-ins and the not-enough-coins panel are written."""
import json
import os

LANGUAGE = {
    # key: (English, Chinese)
    "chest_time_hint": ("Opens in", "开启倒计时"),
    "chest_open_title": ("Chest opened!", "宝箱已开启！"),
    "chest_open": ("Open", "打开"),
    "shelf_ready": ("Ready!", "可开启"),
    "shelf_none": ("Empty", "空"),
    "express_title": ("Air drop", "空投宝箱"),
    "express_text": ("Supplies have landed!", "补给已送达！"),
    "express_free": ("Collect", "领取"),
    "offline_title": ("Welcome back!", "欢迎回来！"),
    "offline_text": ("Your army earned while you were away", "离线期间你的军队获得了"),
    "offline_claim": ("Collect", "领取"),
    "online_title": ("Coin income", "金币收益"),
    "online_text": ("Watch a video for 3 hours of income", "观看视频获得3小时收益"),
    "online_count": ("Claimed this hour", "本小时已领取"),
    "nocoins_title": ("Not enough coins", "金币不足"),
    "nocoins_text": ("Get coins for a video", "观看视频获得金币"),
    "nocoins_shop": ("Shop", "商店"),
    "nocoins_back": ("Close", "关闭"),
    "free_coins_watch": ("Free", "免费"),
}

SHAPES = [
    dict(name="awardbox1_normal", shape="roundrect", width=128, height=112, fill="#4A90D9", outline="#1F4E85",
         outlineWidth=6, cornerRadius=18, label="\u25A3", labelColor="#FFE066", labelSize=56),
    dict(name="awardbox2_normal", shape="roundrect", width=128, height=112, fill="#D9534F", outline="#7A1F1C",
         outlineWidth=6, cornerRadius=18, label="\u25A3", labelColor="#FFE066", labelSize=56),
    dict(name="ad_icon", shape="roundrect", width=64, height=48, fill="#FFFFFF", outline="#1F5E2E",
         outlineWidth=4, cornerRadius=10, label="\u25B6", labelColor="#1F5E2E", labelSize=30),
]


def controllers():
    pop = {"parameters": [], "states": [
        {"name": "Enter", "length": 0.25, "tracks": [
            {"path": "Root_scale", "property": "scale", "keys": [[0, 0.6], [0.25, 1]]}]},
        {"name": "Exit", "length": 0.2, "tracks": [
            {"path": "Root_scale", "property": "scale", "keys": [[0, 1], [0.2, 0.6]]}]}]}
    # The air-drop button's attention: a wobble or a hop; scale stays free for the board's fold.
    drop = {"parameters": [], "states": [
        {"name": "Idle", "length": 1.0, "tracks": []},
        {"name": "Btn_expressAnim_1", "length": 0.8, "tracks": [
            {"path": "Btn_express", "property": "scale", "keys": [[0, 1], [0.2, 1.15], [0.4, 0.95], [0.8, 1]]}]},
        {"name": "Btn_expressAnim_3", "length": 0.8, "tracks": [
            {"path": "Btn_express", "property": "scale", "keys": [[0, 1], [0.3, 0.9], [0.5, 1.1], [0.8, 1]]}]}]}
    # The online-reward button stays up for one run of this state.
    online = {"parameters": [], "states": [
        {"name": "Btn_OnlineRewards", "length": 30.0, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.6], [0.3, 1.1], [0.45, 1], [29.7, 1], [30, 0.8]]}]}]}
    return {"rewardpopup": pop, "expressbutton": drop, "onlinereward": online}


def chest_popup(h):
    obj, at, img, label, picture, button, stretch, top = (h[k] for k in (
        "obj", "at", "img", "label", "picture", "button", "stretch", "top"))
    close = lambda: obj("Btn_Close", [at(360, 390, 100, 100), img("badge"), {"type": "Button", "transition": "ColorTint"}], [
        label("Text", stretch(), None, "\u2715", 56)])
    time_view = obj("TimeBg", [at(0, 60, 820, 880), img("dialog_bg")], [
        label("Txt_title", top(90, 0, 700, 100), None, "", 60, "#3B2A14", outline=None),
        picture("BoxProp", at(0, 130, 260, 230), "awardbox1_normal"),
        label("Txt_hint", at(0, -50, 700, 60), "chest_time_hint", "", 38, "#6B4F2A", outline=None),
        label("Time", at(0, -130, 700, 100), None, "", 72, "#8A4B0C", outline=None),
        obj("Btn_Video", [at(0, -300, 440, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
            picture("Img_ad", at(-170, 0, 64, 48), "ad_icon"),
            label("Text", at(40, 0, 320, 110), None, "", 44)]),
        close(),
    ])
    free_view = obj("FreeBg", [at(0, 60, 820, 880), img("dialog_bg")], [
        label("Txt_title", top(90, 0, 700, 100), "chest_open_title", "", 60, "#3B2A14", outline=None),
        obj("Award_Coin", [at(0, 80, 400, 300)], [
            picture("Icon", at(0, 50, 170, 170), "coin"),
            label("Count", at(0, -100, 400, 90), None, "+0", 64, "#8A4B0C", outline=None)]),
        obj("Award_Diamond", [at(0, 80, 400, 300)], [
            picture("Icon", at(0, 50, 170, 170), "gem"),
            label("Count", at(0, -100, 400, 90), None, "+0", 64, "#1A6E94", outline=None)], active=False),
        button("Btn_Open", "btn_orange", (0, -300), (440, 130), "chest_open"),
        close(),
    ], active=False)
    return obj("Root_BoxPopup", [stretch(), img("dim", raycast=True), h["modal"]()], [time_view, free_view],
               active=False)


def shelf(h):
    obj, at, img, label, picture = h["obj"], h["at"], h["img"], h["label"], h["picture"]

    def item(i, sprite, x):
        return obj("BoxProp%d" % i, [at(x, 0, 170, 190), img(None, "#FFFFFF00"), {"type": "BoxPropItem", "mId": i}], [
            picture("Icon", at(0, 20, 130, 114), sprite),
            label("Count", at(55, 70, 80, 44), None, "x0", 30, "#FFFFFF"),
            obj("RootTime", [at(0, -70, 170, 46), img("hint_bg", raycast=False)], [
                label("Time", h["stretch"](), None, "", 28, "#FFE066")]),
            label("Open", at(0, -70, 170, 46), "shelf_ready", "", 30, "#7CFC7C", active=False),
            label("None", at(0, -70, 170, 46), "shelf_none", "", 26, "#D8E2EC", active=False),
        ], active=False)

    # On the battlefield band, under the battle button.
    return obj("Root_BoxProp", [h["top"](500, 170, 360, 200)], [
        obj("Bg", [h["stretch"]()], [item(0, "awardbox1_normal", -90), item(1, "awardbox2_normal", 90)])])


def express_popup(h):
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    return obj("Root_Exress", [stretch(), {"type": "Animator", "controller": "multi/kui_compoundpanel:rewardpopup"},
                               h["modal"]()], [
        obj("Mask", [stretch(), img("dim", raycast=True)]),
        obj("Root_scale", [at(0, 60, 820, 900), img("dialog_bg")], [
            obj("Txt_title", [h["top"](90, 0, 700, 100)] + h["text"]("express_title", "", 60, "#3B2A14", bold=True), [
                label("Txt_title1", at(0, -90, 700, 60), "express_text", "", 38, "#6B4F2A", outline=None)]),
            picture("Img_box", at(0, 150, 220, 200), "express"),
            obj("Root_coins", [at(0, -20, 600, 100)], [
                picture("Img_coin", at(-150, 0, 80, 80), "coin"),
                label("Txt_coins", at(60, 0, 300, 90), None, "+0", 60, "#8A4B0C", "MiddleLeft", outline=None)]),
            label("Number", at(0, -110, 300, 60), None, "0/5", 40, "#6B4F2A", outline=None),
            obj("Root_btn", [at(0, -270, 800, 200)], [
                obj("Btn_express", [at(-190, 0, 340, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                    picture("Img_ad", at(-120, 0, 64, 48), "ad_icon"),
                    label("Txt_desc", at(40, 0, 220, 100), None, "0", 44),
                    obj("Img_mark", [at(140, 60, 110, 60), img("badge")], [
                        label("Txt_mark", h["stretch"](), None, "x3", 30)])]),
                obj("Btn_back", [at(190, 0, 340, 130), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
                    label("Txt_recv", h["stretch"](), "express_free", "", 44)])]),
        ]),
    ], active=False)


def offline_popup(h):
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    return h["hidden_scale"](obj("Root_OutLine", [stretch(), h["modal"]()], [
        obj("Mask", [stretch(), img("dim", raycast=True)]),
        obj("Root_scale", [at(0, 60, 820, 860), img("dialog_bg")], [
            label("Txt_title", h["top"](90, 0, 700, 100), "offline_title", "", 60, "#3B2A14", outline=None),
            label("Txt_text", at(0, 220, 740, 70), "offline_text", "", 38, "#6B4F2A", outline=None),
            picture("Img_coin", at(0, 80, 170, 170), "coin"),
            label("Txt_coins", at(0, -60, 600, 100), None, "+0", 70, "#8A4B0C", outline=None),
            obj("Btn_ad", [at(-190, -260, 340, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Img_ad", at(-120, 0, 64, 48), "ad_icon"),
                label("Txt_desc", at(40, 0, 220, 100), None, "0", 44),
                obj("Img_mark", [at(140, 60, 110, 60), img("badge")], [
                    label("Txt_mark", h["stretch"](), None, "5X", 30)])]),
            obj("Btn_back", [at(190, -260, 340, 130), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
                label("Text", h["stretch"](), "offline_claim", "", 44)]),
        ]),
    ]))


def online_panel(h):
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    return h["panel_root"]("KUI_OnlineRewardsPanel", [
        obj("Mask", [stretch(), img("dim", raycast=True)]),
        obj("BG", [at(0, 60, 820, 880), img("dialog_bg")], [
            label("Txt_title", h["top"](90, 0, 700, 100), "online_title", "", 60, "#3B2A14", outline=None),
            label("Txt_text", at(0, 250, 740, 60), "online_text", "", 36, "#6B4F2A", outline=None),
            picture("Img_coin", at(0, 120, 170, 170), "coin"),
            label("Txt_Coin", at(0, -10, 600, 100), None, "0", 70, "#8A4B0C", outline=None),
            label("Txt_count", at(-90, -100, 400, 56), "online_count", "", 34, "#6B4F2A", outline=None),
            label("HoraryCoinNumber", at(170, -100, 140, 56), None, "0/5", 40, "#8A4B0C", outline=None),
            label("HoraryCoin", at(0, -170, 700, 56), None, "", 36, "#3B2A14", outline=None),
            obj("Btn_OnlineRewardsAD", [at(0, -310, 440, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Img_ad", at(-150, 0, 64, 48), "ad_icon"),
                label("Text", at(40, 0, 300, 100), None, "x3", 48)]),
            obj("Btn_Close", [at(360, 390, 100, 100), img("badge"), {"type": "Button", "transition": "ColorTint"}], [
                label("Text", stretch(), None, "\u2715", 56)]),
        ]),
    ])


def no_coins_panel(h):
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    return h["panel_root"]("KUI_NoEnoughCoins", [
        obj("Mask", [stretch(), img("dim"), h["modal"]()]),
        obj("Root_scale", [at(0, 60, 860, 820), img("dialog_bg"), h["modal"]()], [
            label("Txt_title", h["top"](90, 0, 760, 100), "nocoins_title", "", 60, "#3B2A14", outline=None),
            label("Txt_text", at(0, 230, 760, 60), "nocoins_text", "", 38, "#6B4F2A", outline=None),
            picture("Img_coin", at(-110, 100, 130, 130), "coin"),
            label("Txt_itle4", at(90, 100, 300, 100), None, "+0", 64, "#8A4B0C", "MiddleLeft", outline=None),
            label("Number", at(0, -20, 300, 60), None, "0/5", 40, "#6B4F2A", outline=None),
            obj("Btn_adRecv", [at(0, -150, 460, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Img_ad", at(-160, 0, 64, 48), "ad_icon"),
                label("Txt_cotent", at(30, 0, 300, 100), None, "0", 48),
                obj("Img_mark", [at(190, 60, 110, 60), img("badge")], [
                    label("Txt_mark", stretch(), None, "x3", 30)])]),
            obj("Btn_inShop", [at(-200, -320, 320, 120), img("btn_orange"), {"type": "Button", "transition": "ColorTint"}], [
                label("Text", stretch(), "nocoins_shop", "", 44)]),
            obj("Btn_back", [at(200, -320, 320, 120), img("btn_grey"), {"type": "Button", "transition": "ColorTint"}], [
                label("Text", stretch(), "nocoins_back", "", 44)]),
        ]),
    ])


def free_coins_tile(h, tile):
    """The free-coins tile of the upgrade screen, by the paths its view reads."""
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    keep = [c for c in tile.get("children", []) if c["name"] in ("bg_kuanggong", "Image", "Txt_title")]
    tile["children"] = keep + [
        label("Txt_name", at(-60, -30, 440, 50), None, "0", 34, "#FFE066", "MiddleLeft"),
        obj("Btn_buy", [at(320, 0, 250, 110)], [
            obj("Root_unlock", [stretch(), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Img_ad", at(-80, 0, 56, 42), "ad_icon"),
                label("Text", at(30, 0, 150, 90), "free_coins_watch", "", 34)]),
            obj("Root_lock", [stretch(), img("huianniu")], [
                label("Txt_time", stretch(), None, "00:10:00", 34)], active=False)]),
    ]


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def add_language(root):
    folder = os.path.join(root, '..', 'resources', 'language')
    for column, table in ((0, "English.txt"), (1, "Chinese.txt")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys = {line.split("=", 1)[0] for line in lines if "=" in line}
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in keys]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def load(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return json.load(f)


def build(h):
    write, root = h["write"], h["root"]
    home = load(root, 'multi/kui_compoundpanel/KUI_CompoundPanel.json')
    children = home["children"]
    # The offline pop-up takes the place of the empty root; the others come over the home's views.
    names = {"Root_BoxPopup", "Root_BoxProp", "Root_Exress"}
    children[:] = [c for c in children if c["name"] not in names]
    for i, c in enumerate(children):
        if c["name"] == "Root_OutLine":
            children[i] = offline_popup(h)
    # The shelf lies under the upgrade view; the pop-ups come before the push view.
    at_upgrade = next((i for i, c in enumerate(children) if c["name"] == "Root_Intensify"), len(children))
    children[at_upgrade:at_upgrade] = [shelf(h)]
    at_push = next((i for i, c in enumerate(children) if c["name"] == "Root_PushReward"), len(children))
    children[at_push:at_push] = [express_popup(h), chest_popup(h)]
    # The air-drop button: a press target and the attention animations.
    express = find(home, "Root_express")
    express["components"] = [c for c in express["components"] if c.get("type") not in ("Button", "Animator")] + [
        {"type": "Animator", "controller": "multi/kui_compoundpanel:expressbutton"}]
    express["children"] = [c for c in express.get("children", []) if c["name"] != "Btn_express"] + [
        h["obj"]("Btn_express", [h["stretch"](), h["img"](None, "#FFFFFF00"), {"type": "Button", "transition": "ColorTint"}])]
    # The online-reward button pops up for one run of its state.
    online = find(home, "Btn_OnlineReward")
    online["components"] = [c for c in online["components"] if c.get("type") != "Animator"] + [
        {"type": "Animator", "controller": "multi/kui_compoundpanel:onlinereward"}]
    free_coins_tile(h, find(home, "Shop_item (4)"))
    write('multi/kui_compoundpanel/KUI_CompoundPanel.json', home)

    bundle = load(root, 'multi/kui_compoundpanel/bundle.json')
    made = controllers()
    bundle["assets"] = [a for a in bundle["assets"] if a["name"] not in made] + [
        {"name": name, "type": "controller", "file": name + ".json"} for name in made]
    write('multi/kui_compoundpanel/bundle.json', bundle)
    for name, controller in made.items():
        write('multi/kui_compoundpanel/%s.json' % name, controller)

    atlas = load(root, 'multi/normalaltas/bundle.json')
    have = {a["name"] for a in atlas["assets"]}
    atlas["assets"] += [dict(type="shape", **s) for s in SHAPES if s["name"] not in have]
    write('multi/normalaltas/bundle.json', atlas)

    write('multi/kui_onlinerewardspanel/bundle.json', {"assets": [
        {"name": "KUI_OnlineRewardsPanel", "type": "prefab", "file": "KUI_OnlineRewardsPanel.json"}]})
    write('multi/kui_onlinerewardspanel/KUI_OnlineRewardsPanel.json', online_panel(h))
    write('multi/kui_noenoughcoins/bundle.json', {"assets": [
        {"name": "KUI_NoEnoughCoins", "type": "prefab", "file": "KUI_NoEnoughCoins.json"}]})
    write('multi/kui_noenoughcoins/KUI_NoEnoughCoins.json', no_coins_panel(h))

    # The coin pile of the fight show, a bundle of its own: three coins that fall, bounce and go out.
    drops = []
    for i, (x, z) in enumerate([(-0.25, 0), (0.2, 0.15), (0.05, -0.2)]):
        start = 0.1 * i
        drops.append({"path": "coin%d" % i, "property": "position", "keys": [
            [0, [x, 1.6, z]], [start + 0.35, [x, 0.2, z]], [start + 0.5, [x, 0.45, z]], [start + 0.65, [x, 0.2, z]]]})
    drops.append({"path": "", "property": "active", "keys": [[0, 1], [1.39, 1], [1.4, 0]], "interpolation": "constant"})
    key = 'single/prefab/jinbi_eff:'
    write('single/prefab/jinbi_eff/bundle.json', {"assets": [
        dict(type="shape", name="jinbi", shape="circle", width=64, height=64, fill="#F5C542", outline="#9C7414",
             outlineWidth=6, label="$", labelColor="#7A5A0A", labelSize=36),
        {"name": "jinbi_drop", "type": "controller", "file": "jinbi_drop.json"},
        {"name": "jinbi_eff", "type": "prefab", "file": "jinbi_eff.json"}]})
    write('single/prefab/jinbi_eff/jinbi_drop.json',
          {"parameters": [], "states": [{"name": "Drop", "length": 1.4, "tracks": drops}]})
    write('single/prefab/jinbi_eff/jinbi_eff.json', {
        "name": "jinbi_eff", "components": [{"type": "Animator", "controller": "jinbi_drop"}],
        "children": [{"name": "coin%d" % i, "transform": {"position": [0, 1.6, 0]},
                      "components": [{"type": "SpriteRenderer", "sprite": key + "jinbisp", "size": [0.45, 0.45],
                                      "color": "#FFFFFF", "billboard": True, "sortingOrder": 3}]} for i in range(3)]})

    manifest = load(root, 'StreamingAssets/manifest.json')
    deps = ["multi/normalaltas", "multi/ui_common"]
    manifest["bundles"]["multi/kui_onlinerewardspanel"] = deps
    manifest["bundles"]["multi/kui_noenoughcoins"] = deps
    manifest["bundles"]["single/prefab/jinbi_eff"] = []
    write('StreamingAssets/manifest.json', manifest)
    add_language(root)
