"""The home frame's content: the home panel "KUI_CompoundPanel" and the bar "KUI_MainInterfaceBtn" (top bar
with coins, gems, stamina or endless tickets, bottom bar with five tabs), their animator controllers, the
settings window, the language chooser and the menu, the five pop-up panels that stand in for the shop,
skins, blind box, sign-in and online rewards, the home and battle music, the logo sound and the sprites
and texts they use.

Called by tools/make_placeholder_content.py with its globals (the layout helpers and the board's parts).
Reference layout 1080 x 1920; y of `top()` counts down from the top of the parent.
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')


def _write(path, obj):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


# Language keys of the frame: English, Chinese.
LANGUAGE = {
    "tab_shop": ("Shop", "商店"),
    "tab_mode": ("Modes", "模式"),
    "tab_home": ("Home", "主页"),
    "tab_hero": ("Heroes", "英雄"),
    "tab_upgrade": ("Upgrade", "强化"),
    "home_top_set": ("Settings", "设置"),
    "home_top_signin": ("Sign in", "签到"),
    "home_top_task": ("Tasks", "任务"),
    "home_top_box": ("Blind box", "盲盒"),
    "home_top_online": ("Reward", "奖励"),
    "home_top_menu": ("Menu", "菜单"),
    "home_menu_rank": ("Ranking", "排行"),
    "home_shop_button": ("Shop", "商店"),
    "set_title": ("Settings", "设置"),
    "set_sound_on": ("Sound: on", "声音：开"),
    "set_sound_off": ("Sound: off", "声音：关"),
    "set_privacy": ("Privacy policy", "隐私政策"),
    "set_language": ("Language", "语言"),
    "set_close": ("Close", "关闭"),
    "lang_title": ("Language", "选择语言"),
}

SHAPES = [
    dict(name="vit", shape="circle", width=72, height=72, fill="#66BB6A", outline="#1B5E20", outlineWidth=6, label="\u26A1", labelColor="#FFFFFF", labelSize=40),
    dict(name="ticket", shape="roundrect", width=72, height=72, fill="#AB47BC", outline="#4A148C", outlineWidth=6, cornerRadius=14, label="\u221E", labelColor="#FFFFFF", labelSize=44),
    dict(name="plus", shape="circle", width=64, height=64, fill="#3FAE5A", outline="#1F5E2E", outlineWidth=5, label="+", labelColor="#FFFFFF", labelSize=48),
    dict(name="tab_plate", shape="roundrect", width=120, height=120, fill="#FFFFFF", outline="#C8D2DC", outlineWidth=5, cornerRadius=26, border=[30, 30, 30, 30]),
    dict(name="icon_shop", shape="circle", width=96, height=96, fill="#F0932B", outline="#8A4B0C", outlineWidth=5, label="$", labelColor="#FFFFFF", labelSize=56),
    dict(name="icon_mode", shape="diamond", width=96, height=96, fill="#7E57C2", outline="#33206A", outlineWidth=5, label="\u2694", labelColor="#FFFFFF", labelSize=44),
    dict(name="icon_home", shape="roundrect", width=96, height=96, fill="#3FAE5A", outline="#1F5E2E", outlineWidth=5, cornerRadius=20, label="\u2302", labelColor="#FFFFFF", labelSize=60),
    dict(name="icon_hero", shape="hexagon", width=96, height=96, fill="#D9534F", outline="#6E1E1C", outlineWidth=5, label="\u265E", labelColor="#FFFFFF", labelSize=56),
    dict(name="icon_upgrade", shape="circle", width=96, height=96, fill="#3A7BD5", outline="#1E3F73", outlineWidth=5, label="\u25B2", labelColor="#FFFFFF", labelSize=50),
    dict(name="icon_set", shape="circle", width=96, height=96, fill="#56606B", outline="#2B3036", outlineWidth=5, label="\u2699", labelColor="#FFFFFF", labelSize=60),
    dict(name="icon_signin", shape="roundrect", width=96, height=96, fill="#E5484D", outline="#7A1418", outlineWidth=5, cornerRadius=18, label="\u2713", labelColor="#FFFFFF", labelSize=60),
    dict(name="icon_task", shape="roundrect", width=96, height=96, fill="#3FAE5A", outline="#1F5E2E", outlineWidth=5, cornerRadius=18, label="\u2630", labelColor="#FFFFFF", labelSize=54),
    dict(name="icon_online", shape="circle", width=96, height=96, fill="#F5C542", outline="#9C7414", outlineWidth=5, label="\u25F7", labelColor="#7A5A0A", labelSize=60),
    dict(name="icon_menu", shape="roundrect", width=96, height=96, fill="#10181FCC", outline="#F4EBDD", outlineWidth=5, cornerRadius=18, label="\u2261", labelColor="#F4EBDD", labelSize=64),
    dict(name="icon_rank", shape="circle", width=96, height=96, fill="#FFD54F", outline="#8A6D00", outlineWidth=5, label="\u265B", labelColor="#5A4200", labelSize=56),
    dict(name="icon_sale", shape="star", width=96, height=96, fill="#FF6EC7", outline="#8A1F5E", outlineWidth=5),
    # The blind box's dice in the two languages, and the next-battle bonus icon.
    dict(name="saizi", shape="roundrect", width=96, height=96, fill="#FFFFFF", outline="#7E57C2", outlineWidth=6, cornerRadius=18, label="\u76F2\u76D2", labelColor="#4A2163", labelSize=30),
    dict(name="saizi_ying", shape="roundrect", width=96, height=96, fill="#FFFFFF", outline="#7E57C2", outlineWidth=6, cornerRadius=18, label="BOX", labelColor="#4A2163", labelSize=30),
    dict(name="chaobuff", shape="star", width=96, height=96, fill="#FFB300", outline="#8A4B0C", outlineWidth=5, label="\u2191", labelColor="#FFFFFF", labelSize=40),
    dict(name="logo", shape="roundrect", width=380, height=110, fill="#1B2735C0", outline="#F5C542", outlineWidth=5, cornerRadius=30, border=[36, 36, 36, 36]),
]
SLICED_HERE = {"tab_plate", "logo"}


def add_shapes():
    path = os.path.join(ASSETS, 'multi', 'normalaltas', 'bundle.json')
    with open(path) as f:
        bundle = json.load(f)
    names = {a["name"] for a in bundle["assets"]}
    bundle["assets"] += [dict(type="shape", **s) for s in SHAPES if s["name"] not in names]
    _write(os.path.join('multi', 'normalaltas', 'bundle.json'), bundle)


def add_language():
    folder = os.path.join(ASSETS, '..', 'resources', 'language')
    for column, table in ((0, "English.txt"), (1, "Chinese.txt")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        # A key already in the table keeps its line with the frame's text; the others are appended.
        seen = set()
        for i, line in enumerate(lines):
            key = line.split("=", 1)[0]
            if "=" in line and key in LANGUAGE:
                lines[i] = "%s=%s" % (key, LANGUAGE[key][column])
                seen.add(key)
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in seen]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


# ---- Animator controllers (bundle "multi/kui_maininterfacebtn" and "multi/kui_compoundpanel").
GOLD, DIM = "#D9A520", "#2B3A4A"


def tab_controller():
    # The tab's plate "Img_home_bg" is at rest at scale 1 in both states and grows into place while a
    # state starts, so the Home tab (which only answers at scale 1) ignores presses mid-change. The selected
    # tab is lifted and gold, the others are plain.
    # The entry state animates nothing, so enabling the animator again keeps the tab's pose.
    return {"parameters": [], "states": [
        {"name": "Btn_HomeAnim_Idle", "length": 0.1},
        {"name": "Btn_HomeAnim_zhengchang1", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1.06], [0.2, 1]]},
            {"path": "Img_home_bg", "property": "scale", "keys": [[0, 0.85], [0.2, 1]], "interpolation": "linear"},
            {"path": "Img_home_bg", "property": "color", "keys": [[0, DIM], [0.2, DIM]]},
            {"path": "Img_home", "property": "position", "keys": [[0, [0, 26, 0]], [0.2, [0, 18, 0]]]}]},
        {"name": "Btn_HomeAnim_1", "length": 0.25, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.25, 1.06]]},
            {"path": "Img_home_bg", "property": "scale", "keys": [[0, 0.85], [0.25, 1]], "interpolation": "linear"},
            {"path": "Img_home_bg", "property": "color", "keys": [[0, GOLD], [0.25, GOLD]]},
            {"path": "Img_home", "property": "position", "keys": [[0, [0, 18, 0]], [0.25, [0, 30, 0]]]}]},
    ]}


def slide_controller(enter, exit_, dy):
    return {"parameters": [], "states": [
        {"name": enter, "length": 0.25, "tracks": [
            {"path": "", "property": "position", "keys": [[0, [0, dy, 0]], [0.25, [0, 0, 0]]]}]},
        {"name": exit_, "length": 0.2, "tracks": [
            {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [0.2, [0, dy, 0]]]}]},
    ]}


def window_controller():
    # The settings window and the language chooser: "Enter" pops the box in, "Exit" shrinks it.
    return {"parameters": [], "states": [
        {"name": "Enter", "length": 0.25, "tracks": [
            {"path": "SetBg", "property": "scale", "keys": [[0, 0.6], [0.25, 1]]}]},
        {"name": "Exit", "length": 0.2, "tracks": [
            {"path": "SetBg", "property": "scale", "keys": [[0, 1], [0.2, 0.6]]}]},
    ]}


def menu_controller():
    # Closed ("Tingzhi"), opening ("_1": the list and the catcher around it show) and closing.
    return {"parameters": [], "states": [
        {"name": "Root_MenuAnim_Tingzhi", "length": 0.1, "tracks": [
            {"path": "Menu_BG", "property": "active", "keys": [[0, False], [0.1, False]]},
            {"path": "Btn_Bg", "property": "active", "keys": [[0, False], [0.1, False]]}]},
        {"name": "Root_MenuAnim_1", "length": 0.2, "tracks": [
            {"path": "Menu_BG", "property": "active", "keys": [[0, True], [0.2, True]]},
            {"path": "Btn_Bg", "property": "active", "keys": [[0, True], [0.2, True]]},
            {"path": "Menu_BG", "property": "scale", "keys": [[0, [1, 0, 1]], [0.2, [1, 1, 1]]]}]},
        {"name": "Root_MenuAnim_Exit", "length": 0.2, "tracks": [
            {"path": "Menu_BG", "property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [1, 0, 1]]]},
            {"path": "Menu_BG", "property": "active", "keys": [[0, True], [0.2, False]]},
            {"path": "Btn_Bg", "property": "active", "keys": [[0, False], [0.2, False]]}]},
    ]}


def intensify_controller():
    # The upgrade view slides by its own tweens; its states only mark the moments.
    return {"parameters": [], "states": [
        {"name": "Root_IntensifyIdle", "length": 0.1},
        {"name": "Root_IntensifyEnter", "length": 0.3},
        {"name": "Root_IntensifyExit", "length": 0.3},
        {"name": "Exit", "length": 0.3},
    ]}


def build(g):
    obj, rect, stretch, img, text, label, picture, top, at, button = (
        g["obj"], g["rect"], g["stretch"], g["img"], g["text"], g["label"], g["picture"], g["top"], g["at"],
        g["button"])
    g["SLICED"] |= SLICED_HERE
    add_shapes()
    add_language()

    def animator(controller):
        return {"type": "Animator", "controller": controller}

    def btn():
        return {"type": "Button", "transition": "ColorTint"}

    def red_dot(active=False):
        return obj("Img_red", [rect((1, 1), None, (-14, -14), (38, 38)), img("badge", raycast=False)], active=active)

    # ---- Counters of the top bar (and, behind it, of the home page).
    def counter(name, x, icon_name, sprite, text_name, buy=None, extra=(), active=True):
        children = [obj("BG", [stretch(), img("hint_bg", raycast=True)]),
                    picture(icon_name, rect((0, 0.5), None, (44, 0), (68, 68)), sprite),
                    label(text_name, rect((0, 0), (1, 1), (14, 0), (-150, 0)), None, "0", 40, fit=False)]
        children += list(extra)
        if buy:
            children.append(obj(buy, [rect((1, 0.5), None, (-36, 0), (60, 60)), img("plus"), btn()]))
        return obj(name, [at(x, 0, 330, 92)], children, active=active)

    COUNTER_X = (-360, 0, 360)

    def bar_counters(with_buy):
        vit_extra = [picture("vit_anim", rect((0, 0.5), None, (44, 0), (68, 68)), "vit", active=False),
                     obj("eff_viticonn", [rect((0, 0), (1, 1), (14, 0), (-150, 0))], [
                         label("Text", stretch(), None, "", 40, fit=False)], active=False)]
        # The home page's counters are coins, stamina and tickets; the bar's add the gems.
        gems = [counter("Root_diamond", COUNTER_X[1], "Img_diamond", "gem", "Txt_diamond", "Btn_DiamondBuy")]
        return [
            counter("Root_coins", COUNTER_X[0], "Img_coin", "coin", "Txt_coins", "Btn_CoinBuy" if with_buy else None),
        ] + (gems if with_buy else []) + [
            counter("Root_Vit", COUNTER_X[2], "viticonn", "vit", "VitText", "Btn_VitBuy" if with_buy else None,
                    vit_extra),
            counter("Root_endless", COUNTER_X[2], "viticonn", "ticket", "Text", None, active=False),
        ]

    # ---- The bar.
    def tab(name, key, icon, x, extra=()):
        children = [obj("Img_home_bg", [rect((0.5, 0.5), None, (0, 0), (200, 164)), img("tab_plate", DIM, raycast=True)]),
                    picture("Img_home", at(0, 18, 92, 92), icon, children=[red_dot()] if name in ("Btn_shop", "Btn_QiangHua") else None),
                    label("Text", at(0, -56, 200, 46), key, "", 34, "#F4EBDD")]
        return obj(name, [at(x, 0, 210, 170), animator("multi/kui_maininterfacebtn:tab")], children + list(extra))

    tutorial_fight = obj("Tutorial_Fight", [rect((0.5, 1), None, (0, 90), (260, 120)), {"type": "CanvasGroup", "alpha": 0}], [
        g["pointing"](obj("Arrow", [rect((0.5, 0), None, (0, -10), (96, 64)), img("pointer", raycast=False)])),
        obj("Text", [rect((0.5, 1), None, (0, 0), (260, 56))] + text(None, "", 40, "#FFEB3B", bold=True, outline="#000000C0"))],
        active=False)
    def bar_pointer(name, x, key):
        # A tutorial pointer above a tab: its arrow and line take the tap.
        return obj(name, [rect((0.5, 1), None, (x, 90), (300, 120)), img(None, "#FFFFFF00", raycast=True),
                          {"type": "Button", "transition": "None"}, {"type": "CanvasGroup", "alpha": 0}], [
            g["pointing"](obj("Arrow", [rect((0.5, 0), None, (0, -10), (96, 64)), img("pointer", raycast=False)])),
            obj("Text", [rect((0.5, 1), None, (0, 0), (400, 56))] + text(key, "", 30, "#FFEB3B", bold=True, outline="#000000C0"))],
            active=False)

    vit_cost = obj("eff_viticonn", [at(60, 60, 110, 50), img("hint_bg", raycast=False)], [
        picture("Icon", rect((0, 0.5), None, (22, 0), (40, 40)), "vit"),
        label("Text", rect((0, 0), (1, 1), (20, 0), (-40, 0)), None, "-5", 30, "#FFEB3B", fit=False)], active=False)
    TAB_X = (-432, -216, 0, 216, 432)
    bar = g["panel_root"]("KUI_MainInterfaceBtn", [
        # Both bars have their pivot in the middle, so their animated child rests at local position 0.
        obj("Root_Top", [rect((0, 1), (1, 1), (0, -75), (0, 150), (0.5, 0.5))], [
            obj("Top", [stretch(), img("top_bar"), animator("multi/kui_maininterfacebtn:bar_top")], bar_counters(True) + [
                obj("Box", [at(0, -120, 100, 100)], [picture("Img_home", stretch(), "tab_plate", children=[
                    picture("saizi", at(0, 0, 80, 80), "saizi")])], active=False)])]),
        obj("Root_Bottom", [rect((0, 0), (1, 0), (0, 90), (0, 180), (0.5, 0.5))], [
            obj("Buttom", [stretch(), img("tab_bar"), animator("multi/kui_maininterfacebtn:bar_bottom")], [
                tab("Btn_shop", "tab_shop", "icon_shop", TAB_X[0]),
                tab("Btn_GameMode", "tab_mode", "icon_mode", TAB_X[1]),
                tab("Btn_Home", "tab_home", "icon_home", TAB_X[2], [vit_cost, tutorial_fight]),
                tab("Btn_Hero", "tab_hero", "icon_hero", TAB_X[3]),
                tab("Btn_QiangHua", "tab_upgrade", "icon_upgrade", TAB_X[4]),
                # The tutorial's pointers at the skin entry (the hero tab) and the blind box (the shop).
                bar_pointer("Tutorial_Skin", -340, "tut_skin"),
                bar_pointer("Tutorial_Box", 0, "tut_box"),
            ])]),
        # The blind-box tutorial's last step (its close button).
        obj("Box5", [stretch()], [button("Btn_Close", "btn_grey", (0, 0), (260, 100), "set_close")], active=False),
    ])
    _write('multi/kui_maininterfacebtn/bundle.json', {"assets": [
        {"name": "KUI_MainInterfaceBtn", "type": "prefab", "file": "KUI_MainInterfaceBtn.json"},
        {"name": "tab", "type": "controller", "file": "tab.json"},
        {"name": "bar_top", "type": "controller", "file": "bar_top.json"},
        {"name": "bar_bottom", "type": "controller", "file": "bar_bottom.json"}]})
    _write('multi/kui_maininterfacebtn/KUI_MainInterfaceBtn.json', bar)
    _write('multi/kui_maininterfacebtn/tab.json', tab_controller())
    _write('multi/kui_maininterfacebtn/bar_top.json', slide_controller("Root_TopAnim_Enit", "Root_TopAnim_Exit", 150))
    _write('multi/kui_maininterfacebtn/bar_bottom.json', slide_controller("Root_Bottom_Enit", "Root_Bottom_Exit", -180))

    # ---- The home panel.
    def top_button(name, x, y, icon, key, extra=(), active=True):
        return obj(name, [top(y, x, 116, 116), img(icon, raycast=True), btn()], [
            label("Label", rect((0.5, 0), None, (0, -22), (150, 40)), key, "", 26, "#FFFFFF", outline="#000000C0")]
            + list(extra), active=active)

    TOP_Y = 222
    online_text = label("OnlineRewardsCoin_Txt", rect((0.5, 1), None, (0, 20), (150, 36)), None, "", 24, "#FFE066", fit=False)
    root_top = obj("Root_Top", [stretch()], [
        # The home page's own counters lie under the bar's (the bar is drawn over the home panel).
        obj("Top", [rect((0, 1), (1, 1), (0, 0), (0, 150), (0.5, 1))], bar_counters(False)),
        top_button("Btn_Set", -470, TOP_Y, "icon_set", "home_top_set"),
        top_button("Btn_SignIn", -345, TOP_Y, "icon_signin", "home_top_signin", [red_dot()]),
        top_button("Btn_Task", -220, TOP_Y, "icon_task", "home_top_task", [red_dot()]),
        top_button("Btn_BlindBox", 345, TOP_Y, "tab_plate", "home_top_box", [
            picture("saizi", at(0, 0, 92, 92), "saizi")]),
        top_button("Btn_OnlineRewards", 220, TOP_Y, "icon_online", "home_top_online", [online_text]),
        top_button("Btn_OnlineReward", 220, TOP_Y + 150, "icon_online", "home_top_online", active=False),
        top_button("Btn_ShouChong", 95, TOP_Y + 150, "icon_sale", "home_top_online", active=False),
        top_button("Btn_OnSale", -95, TOP_Y + 150, "icon_sale", "home_shop_button", active=False),
    ])
    logo = obj("Logo", [top(TOP_Y - 8, 0, 320, 100), img("logo", raycast=False)], [
        obj("Title", [rect((0, 0), (1, 1), (0, 0), (-24, -8))] + text("home_title", "", 60, "#F4EBDD", bold=True, outline="#00000090"))])
    logo["children"][0]["components"][1].update({"bestFit": True, "minSize": 30, "maxSize": 60})

    menu = obj("Root_Menu", [stretch(), {"type": "CanvasGroup"}, animator("multi/kui_compoundpanel:menu")], [
        # The catcher around the open menu closes it; it is on only while the menu is open.
        obj("Btn_Bg", [stretch(), img(None, "#00000040", raycast=True)], active=False),
        obj("Btn_Menu", [top(TOP_Y, 470, 116, 116), img("icon_menu", raycast=True), btn()], [
            label("Label", rect((0.5, 0), None, (0, -22), (150, 40)), "home_top_menu", "", 26, outline="#000000C0"),
            red_dot()]),
        obj("Menu_BG", [top(TOP_Y + 175, 470, 140, 180), img("dialog_bg", "#2A3C50", raycast=True)], [
            obj("buttom", [stretch()], [
                obj("Btn_Rank", [at(0, 10, 110, 110), img("icon_rank", raycast=True), btn()], [
                    label("Label", rect((0.5, 0), None, (0, -20), (140, 36)), "home_menu_rank", "", 24),
                    red_dot()])])], active=False),
    ])

    def window(name, title_key, children, active=False):
        return obj(name, [stretch(), animator("multi/kui_compoundpanel:window")], [
            obj("Mask", [stretch(), img("dim", raycast=True)]),
            obj("SetBg", [at(0, 80, 800, 860), img("dialog_bg", "#2A3C50", raycast=True)], [
                label("Txt_title", top(80, 0, 700, 90), title_key, "", 56, "#F4EBDD")] + children)], active=active)

    def wide(name, y, key, sprite="btn_blue", active=True):
        o = button(name, sprite, (0, y), (560, 120), key, textSize=44)
        if not active:
            o["active"] = False
        return o

    settings = window("Root_Set1", "set_title", [
        wide("Btn_Sound_on", 180, "set_sound_on", "btn_green"),
        wide("Btn_Sound_off", 180, "set_sound_off", "btn_grey", active=False),
        wide("Btn_Yinsi", 30, "set_privacy"),
        wide("Btn_language", -120, "set_language"),
        wide("Btn_Close", -300, "set_close", "btn_orange"),
    ])
    language = window("Root_Language", "lang_title", [
        wide("Btn_Chinese_on", 150, "lang_chinese", "btn_green"),
        wide("Btn_Chinese_off", 150, "lang_chinese", "btn_grey", active=False),
        wide("Btn_English_on", 0, "lang_english", "btn_green", active=False),
        wide("Btn_English_off", 0, "lang_english", "btn_grey"),
        wide("Btn_Close", -300, "set_close", "btn_orange"),
    ])

    # The bottom row of the board (spawn, board, shop, upgrade) and the battle start, which stays where the
    # earlier start button was (top right of the battlefield band).
    buttom = g["bottom"]["children"][0]
    row = buttom["children"]
    for child in row:
        if child["name"] == "Btn_upgrade":
            child["name"] = "Btn_QiangHua"
        if child["name"] == "Btn_shop":
            child["children"][0]["components"][2]["key"] = "home_shop_button"
    ROW_Y = 1645
    start = obj("Btn_startGame", [at(360, ROW_Y - 455, 300, 110), img("btn_orange"), btn()], [
        label("Label", at(-30, 0, 200, 90), "home_start", "", 48),
        picture("Img_vit", at(100, -30, 40, 40), "vit"),
        label("Text", at(132, -30, 70, 40), None, " 5", 28, "#FFEB3B", "MiddleLeft", fit=False)])
    row += [
        start,
        g["pointing"](picture("Tutorial_StartGame", at(360, ROW_Y - 455 + 100, 96, 64), "pointer", active=False)),
        obj("Btn_NewNomalGame", [at(360, ROW_Y - 455, 300, 110), img("btn_orange"), btn()], [
            label("Text", stretch(), "home_start", "", 48)], active=False),
        obj("Btn_Hero", [at(-280, ROW_Y - 455, 120, 120), img("icon_hero", raycast=True)], active=False),
        obj("Btn_GameMode", [at(-140, ROW_Y - 455, 120, 120), img("icon_mode", raycast=True)], active=False),
        obj("Btn_EndBuff", [at(120, ROW_Y - 455, 90, 90), img("chaobuff", raycast=False)], active=False),
    ]

    intensify = g["intensify"]
    intensify["components"].append(animator("multi/kui_compoundpanel:intensify"))

    home = g["panel_root"]("KUI_CompoundPanel", [
        # The band under the top bar stays see-through so the fight show behind the UI shows; the lower part
        # is opaque behind the board.
        obj("Img_bg", [stretch()], [
            obj("BG_field", [rect((0, 1), (1, 1), (0, -150), (0, 370), (0.5, 1)), img("panel_bg", "#FFFFFF30", raycast=False)]),
            obj("BG_board", [rect((0, 0), (1, 1), (0, -260), (0, -520)), img("panel_bg", raycast=False)])]),
        logo,
        root_top,
        g["game_mode"],
        g["board_bg"],
        g["bottom"],
        g["army_info"],
        intensify,
        g["placeholder"]("Root_OutLine", True),
        g["placeholder"]("Root_NoEnoughVits", True),
        menu,
        settings,
        language,
    ])
    road = __import__('home_road_content').build(g, home)  # the level strip, path and stamina pop-up
    _write('multi/kui_compoundpanel/bundle.json', {"assets": [road,
        {"name": "KUI_CompoundPanel", "type": "prefab", "file": "KUI_CompoundPanel.json"},
        {"name": "menu", "type": "controller", "file": "menu.json"},
        {"name": "window", "type": "controller", "file": "window.json"},
        {"name": "intensify", "type": "controller", "file": "intensify.json"}]})
    _write('multi/kui_compoundpanel/KUI_CompoundPanel.json', home)
    _write('multi/kui_compoundpanel/menu.json', menu_controller())
    _write('multi/kui_compoundpanel/window.json', window_controller())
    _write('multi/kui_compoundpanel/intensify.json', intensify_controller())

    # ---- Music and the logo sound (synthesised placeholders).
    sounds = {"single/bg_sound/bg_start": ("bg_start", "sine", 262.0, 4.0),
              "single/bg_sound/bg_fight": ("bg_fight", "square", 196.0, 4.0),
              "single/sound/logo_chuxian": ("logo_chuxian", "sine", 880.0, 0.5)}
    for folder, (name, wave, pitch, length) in sounds.items():
        _write(folder + '/bundle.json', {"assets": [
            {"name": name, "type": "audio", "wave": wave, "pitch": pitch, "length": length, "volume": 0.4,
             "fade": 0.2 if length > 1 else 0.01}]})

    # The manifest lists the new bundles.
    manifest_path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(manifest_path) as f:
        manifest = json.load(f)
    deps = ["multi/normalaltas", "multi/ui_common"]
    for folder in sounds:
        manifest["bundles"][folder] = []
    _write(os.path.join('StreamingAssets', 'manifest.json'), manifest)

    # The music plays from an audio source on the home scene's main camera.
    scene_path = os.path.join(ASSETS, '..', 'scenes', 'Main.json')
    with open(scene_path) as f:
        scene = json.load(f)
    for o in scene.get("objects", scene.get("roots", [])):
        if o.get("name") == "Main Camera":
            if not any(c.get("type") == "AudioSource" for c in o["components"]):
                o["components"].append({"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.5})
    with open(scene_path, 'w') as f:
        json.dump(scene, f, ensure_ascii=False, indent=2)
        f.write('\n')
