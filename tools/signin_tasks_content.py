"""The seven-day sign-in pop-up "multi/kui_signinpanel" (seven tiles under "SignInList" in row order, the
claim button with its first-time hint, the debug day button and the close button), the sprites of its
tiles in the shared atlas, and its language keys. Made with the helpers of tools/make_placeholder_content.py,
which calls build() with its globals after the home's stand-in pop-ups are written (this replaces the
sign-in's)."""
import json
import os

LANGUAGE = {
    # key: (English, Chinese)
    "signin_title": ("Seven-day sign-in", "七日签到"),
    "signin_day1": ("Day 1", "第1天"),
    "signin_day2": ("Day 2", "第2天"),
    "signin_day3": ("Day 3", "第3天"),
    "signin_day4": ("Day 4", "第4天"),
    "signin_day5": ("Day 5", "第5天"),
    "signin_day6": ("Day 6", "第6天"),
    "signin_day7": ("Day 7", "第7天"),
    "signin_hint": ("Tap to claim!", "点击领取！"),
    "signin_nextday": ("Next day", "下一天"),
    "tasks_title": ("Daily tasks", "每日任务"),
    "tasks_tab_mer": ("Missions", "佣兵"),
    "mer_video": ("Claim x2", "双倍领取"),
    "mer_award_title": ("Reward", "奖励"),
    "mer_award_ok": ("Collect", "领取"),
    "guide_skin": ("New skins! Tap Heroes", "新皮肤！点击英雄"),
    "guide_box1": ("Every box can hold the jackpot", "每个盲盒都可能开出大奖"),
    "guide_box4": ("Buy a blind box", "购买一个盲盒"),
    "guide_box5": ("See your new skin with the heroes", "去英雄界面看看新皮肤"),
}

# Tile sprites: the green bar of an open or missed tile, the blue bar of a claimed one, the claimed stamp
# and the video stamp of a make-up.
SHAPES = [
    dict(name="lvtiao", shape="roundrect", width=128, height=48, fill="#3FAE5A", outline="#1D5A2C",
         outlineWidth=4, cornerRadius=20, border=[22, 22, 22, 22]),
    dict(name="lantiao", shape="roundrect", width=128, height=48, fill="#2F8FE0", outline="#164A7A",
         outlineWidth=4, cornerRadius=20, border=[22, 22, 22, 22]),
    dict(name="signinbtn_have", shape="circle", width=128, height=128, fill="#3FAE5A", outline="#FFFFFF",
         outlineWidth=6, label="\u2713", labelColor="#FFFFFF", labelSize=80),
    dict(name="shipin", shape="roundrect", width=128, height=96, fill="#AB47BC", outline="#FFD54F",
         outlineWidth=5, cornerRadius=20, label="\u25B6", labelColor="#FFFFFF", labelSize=56),
    # The task rows' claim button: locked (in progress), coins to claim, claimed; the tasks tab's picture
    # in Chinese and in English.
    dict(name="Skin_suo", shape="roundrect", width=160, height=96, fill="#56606B", outline="#2E343A",
         outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="Skin_CoinBtn", shape="roundrect", width=160, height=96, fill="#3FAE5A", outline="#1D5A2C",
         outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="Skin_hui", shape="roundrect", width=160, height=96, fill="#8A919A", outline="#4A4F56",
         outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]),
    dict(name="renwu_zhong", shape="roundrect", width=240, height=96, fill="#F0932B", outline="#8A4B0C",
         outlineWidth=6, cornerRadius=28, label="\u4efb\u52a1", labelColor="#FFFFFF", labelSize=44),
    dict(name="renwu_ying", shape="roundrect", width=240, height=96, fill="#F0932B", outline="#8A4B0C",
         outlineWidth=6, cornerRadius=28, label="Tasks", labelColor="#FFFFFF", labelSize=44),
    dict(name="signin_tile", shape="roundrect", width=160, height=200, fill="#2E4660", outline="#8FB3D9",
         outlineWidth=5, cornerRadius=24, border=[32, 32, 32, 32]),
]

TILE_W, TILE_H = 300, 300


def tile(h, k, pos, size):
    """Tile k: its own image is the press area; the bar "Di" carries the state text, the mask "ZheZhao"
    darkens a claimed tile under the stamp."""
    obj, at, img, label, picture, stretch = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["stretch"]
    w, hgt = size
    return obj("SignInItem%d" % k, [at(pos[0], pos[1], w, hgt), img("signin_tile", raycast=True),
                                     {"type": "Animator", "controller": "multi/kui_signinpanel:today", "enabled": False}], [
        label("Day", at(0, hgt / 2 - 34, w - 30, 54), "signin_day%d" % (k + 1), "", 40, "#F4EBDD"),
        picture("PropIcon", at(0, 35, 110, 110), "coin"),
        label("Coin", at(0, -48, w - 20, 50), None, "", 38, "#FFD54F"),
        obj("Di", [at(0, -hgt / 2 + 40, w - 40, 60), img("lvtiao", raycast=False)]),
        obj("ZheZhao", [stretch(), img(None, "#00000090", raycast=False)], active=False),
        obj("Img_Have", [at(0, -hgt / 2 + 40, w - 40, 60), img("signinbtn_have", raycast=False)], [
            label("Text", stretch(), None, "", 36, "#A7EEEF")], active=False),
    ])


def sliced(o):
    """Draws the tile's frame and its bars nine-sliced, so they keep their corners at any size."""
    for c in o["components"]:
        if c.get("type") == "Image" and c.get("sprite", "").endswith(("signin_tilesp", "lvtiaosp")):
            c["imageType"] = "Sliced"
    for child in o.get("children", []):
        sliced(child)


def panel(h):
    obj, at, img, label, button, rect, top = h["obj"], h["at"], h["img"], h["label"], h["button"], h["rect"], h["top"]
    tiles = []
    for k in range(6):
        col, row = k % 3, k // 3
        tiles.append(tile(h, k, ((col - 1) * (TILE_W + 30), 330 - row * (TILE_H + 30)), (TILE_W, TILE_H)))
    tiles.append(tile(h, 6, (0, 330 - 2 * (TILE_H + 30)), (3 * TILE_W + 60, TILE_H)))
    for t in tiles:
        sliced(t)
    hint = h["picture"]("TutorialTips1", at(0, 120, 96, 64), "pointer")
    hint["transform"] = {"rotation": [0, 0, -90]}
    claim = button("Btn_SignIn", "btn_green", (0, -590), (420, 130), None, "", textSize=50)
    claim["children"].append(hint)
    return h["panel_root"]("KUI_SignInPanel", [
        obj("Root", [rect((0, 0), (1, 1), (0, 15), (-40, -370)), img("dialog_bg", "#2A3C50", raycast=True)], [
            label("Txt_title", top(80, 0, 800, 100), "signin_title", "", 60, "#F4EBDD"),
            obj("SignInList", [at(0, 130, 3 * TILE_W + 60, 3 * TILE_H + 60)], tiles),
            claim,
            button("Btn_SignInIsTest", "btn_blue", (-380, -590), (220, 100), "signin_nextday", textSize=34),
            obj("Btn_Close", [at(440, 690, 100, 100), img("badge"), {"type": "Button", "transition": "ColorTint"}], [
                label("Text", h["stretch"](), None, "\u2715", 56)]),
        ])])


TASK_W, TASK_H, TASK_GAP = 940, 170, 16


def task_row(h):
    """A task row: the name and description block "Type" (raised by 14 when the progress shows), the
    progress with its fill "Value" (laid out by the panel from its offsets), the coins and the claim
    button."""
    obj, at, img, label, picture, rect = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["rect"]
    # Offsets -118.05 and 103.05 from the bar's centre: the panel moves the right edge with the progress.
    fill = obj("Value", [at(-7.5, 0, 221.1, 26), img("bar", "#3FAE5A", raycast=False)])
    return obj("taskitem", [at(0, 0, TASK_W, TASK_H), img("tile_bg", raycast=False)], [
        obj("Type", [at(-170, 14, 520, 110)], [
            label("Name", at(0, 28, 520, 52), None, "", 40, "#F4EBDD", "MiddleLeft"),
            label("Des", at(0, -24, 520, 44), None, "", 28, "#D8E2EC", "MiddleLeft", outline=None)]),
        obj("Progress", [at(-312, -58, 236, 34), img("bar", "#10181F", raycast=False)], [
            fill,
            label("CurCount", at(170, 0, 90, 40), None, "0", 30, "#FFFFFF", "MiddleRight"),
            label("Slash", at(225, 0, 20, 40), None, "/", 30),
            label("MaxCount", at(280, 0, 90, 40), None, "0", 30, "#FFFFFF", "MiddleLeft")]),
        picture("CoinIcon", at(130, 0, 60, 60), "coin"),
        label("CoinCount", at(225, 0, 120, 56), None, "", 36, "#FFD54F", "MiddleLeft"),
        obj("Btn_Claim", [at(370, 0, 180, 100), img("Skin_suo"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", h["stretch"](), None, "", 38)]),
    ])


def mer_row(h):
    """A timed-mission row of the hidden missions list."""
    obj, at, img, label, picture, stretch, button = (h["obj"], h["at"], h["img"], h["label"], h["picture"],
                                                     h["stretch"], h["button"])

    def award(k, x, sprite):
        return picture("Image%d" % k, at(x, 0, 90, 90), sprite, children=[
            label("Text", at(0, -60, 140, 40), None, "", 30, "#FFD54F")])

    return obj("meritem", [at(0, 0, TASK_W, 300), img("tile_bg", raycast=False)], [
        obj("Content", [stretch()], [
            label("titleName", at(-170, 100, 560, 60), None, "", 42, "#F4EBDD", "MiddleLeft"),
            label("matter", at(-170, 40, 560, 56), None, "", 28, "#D8E2EC", "MiddleLeft", outline=None),
            label("tasktime", at(-170, -10, 560, 44), None, "", 30, "#9FD8FF", "MiddleLeft"),
            obj("award", [at(-260, -80, 380, 110)], [obj("ImgContent", [stretch()], [
                award(1, -120, "coin"), award(2, 0, "gem"), award(3, 120, "army0_1")])]),
            button("StartButton", "lananniu", (335, 0), (230, 110), "mer_start", textSize=40),
            button("GetButton", "btn_green", (335, 60), (230, 100), "mer_claim", textSize=40),
            button("AdverButton", "super_ad", (335, -60), (230, 100), "mer_video", textSize=34),
            obj("Progress", [at(120, -90, 300, 40), img("bar", "#10181F", raycast=False)], [
                obj("bar", [stretch(), dict(img("bar", "#3FAE5A", raycast=False), imageType="Filled",
                                            fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
                label("CurCount", stretch(), None, "", 28, fit=False)], active=False),
        ]),
    ])


def task_panel(h):
    obj, at, img, label, button, rect, top, picture = (h["obj"], h["at"], h["img"], h["label"], h["button"],
                                                       h["rect"], h["top"], h["picture"])
    stretch = h["stretch"]

    def award(k, x, sprite, extra=None):
        return picture("Image%d" % k, at(x, 0, 160, 160), sprite, children=[
            label("Text", at(0, -110, 240, 56), None, "", 44, "#FFD54F")] + (extra or []))

    dialog = obj("Bg", [at(0, -40, 1000, 1330), img("dialog_bg", "#2A3C50", raycast=True)])
    return h["panel_root"]("KUI_TaskPanel", [
        dialog,
        obj("DayTaskBtn", [at(-380, 575, 220, 90), img("renwu_ying"), {"type": "Button", "transition": "ColorTint"}]),
        button("MerTaskBtn", "btn_grey", (-150, 575), (220, 90), "tasks_tab_mer", textSize=36),
        obj("Btn_Close", [at(390, 575, 180, 90), img("btn_grey"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", stretch(), "task_close", "", 36)]),
        obj("TaskList", [rect((0.5, 0.5), None, (0, 505), (TASK_W, 1230), (0.5, 1)), img(None, "#FFFFFF00", raycast=True),
                         {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True,
                          "movementType": "Elastic", "scrollSensitivity": 60}], [
            obj("Content", [stretch(), {"type": "GridLayoutGroup", "cellSize": [TASK_W, TASK_H],
                                        "spacing": [0, TASK_GAP], "constraint": "FixedColumnCount",
                                        "constraintCount": 1, "childAlignment": "UpperCenter"}])]),
        obj("MercenaryList", [rect((0.5, 0.5), None, (0, 505), (TASK_W, 1230), (0.5, 1))], [
            obj("Viewport", [stretch(), {"type": "RectMask2D"}], [
                obj("Content", [stretch(), {"type": "GridLayoutGroup", "cellSize": [TASK_W, 300],
                                            "spacing": [0, 24], "constraint": "FixedColumnCount",
                                            "constraintCount": 1, "childAlignment": "UpperCenter"}])])]),
        obj("AwardPanel", [stretch(), img("dim", raycast=True)], [
            obj("Content", [at(0, 0, 820, 640), img("dialog_bg")], [
                label("Title", at(0, 230, 700, 100), "mer_award_title", "", 60, "#3B2A14", outline=None),
                obj("ImageContent", [at(0, 40, 760, 260)], [
                    award(1, -270, "coin"), award(2, -90, "coin"), award(3, 90, "gem"),
                    award(4, 270, "army0_1", [label("Title", at(0, 110, 240, 50), None, "", 38, "#3B2A14",
                                                    outline=None)])]),
                button("Button", "btn_green", (0, -220), (360, 120), "mer_award_ok")])], active=False),
        obj("Img_origin", [at(0, 0, 420, 360), img("dialog_bg", raycast=False)], [
            picture("Img_heart", at(0, 40, 200, 200), "army0_1"),
            label("Text", at(0, -120, 300, 70), None, "Lv+1", 48, "#3B2A14", outline=None)], active=False),
    ], background="dim")


def find(node, path):
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def guide_overlays(h):
    """The bar's tutorial pointers and the blind-box guide's boxes, each a canvas group hidden until
    the bar shows it; the pointers' hands are moved onto their controls by the bar."""
    obj, at, img, label, picture, stretch, button = (h["obj"], h["at"], h["img"], h["label"], h["picture"],
                                                     h["stretch"], h["button"])

    def group(alpha=0):
        return {"type": "CanvasGroup", "alpha": alpha}

    def hand(name, children=None, degrees=-90):
        # The arrow sits above the spot it points at; "Click" (or the hand itself) takes the tap.
        arrow = h["pointing"](obj("Arrow", [at(0, 90, 96, 64), img("pointer", raycast=False)]), degrees)
        return obj(name, [at(0, 0, 200, 160), img(None, "#FFFFFF00", raycast=False)], [arrow] + (children or []))

    def click():
        return obj("Click", [stretch(), img(None, "#FFFFFF00", raycast=True)])

    def tip(key, y=260):
        return obj("Des", [at(0, y, 700, 110), img("hint_bg", raycast=False)], [
            label("Text", stretch(), key, "", 44, "#FFEB3B")])

    return [
        obj("Fight", [stretch(), img("dim", raycast=True), group()], [
            tip(None, -500), hand("Img_home", [click()])], active=False),
        obj("StartGame", [stretch(), img("dim", raycast=True), group(1)], [
            hand("TutorialTipsBtn", [obj("Btn_startGame", [stretch()], [
                obj("Img_home_bg", [stretch(), img(None, "#FFFFFF00", raycast=True)])])])], active=False),
        obj("Skin", [stretch(), img("dim", raycast=False), group()], [
            tip("guide_skin", -420), hand("Img_home", [click()])], active=False),
        obj("Box1", [stretch(), img("dim", raycast=True), group()], [
            obj("JackpotSubPanel", [at(0, 420, 700, 300), img("card_line", raycast=False)], [
                picture("JackpotIconShadow", at(0, 0, 200, 200), "gem", color="#00000080"),
                picture("JackpotIcon", at(0, 10, 200, 200), "gem")]),
            tip("guide_box1", 120)], active=False),
        obj("Box2", [stretch(), img("dim", raycast=True), group()], [
            obj("Item0", [at(0, 0, 300, 400)], [obj("Box1", [stretch(), img("card_line", raycast=True)])])],
            active=False),
        obj("Box4", [stretch(), img("dim", raycast=True), group()], [
            obj("Item0", [at(0, 200, 300, 400), img("card_line", raycast=False)]),
            obj("Btn_GouMai", [at(0, -330, 360, 130), img("btn_green"), {"type": "Button", "transition": "ColorTint"}], [
                picture("Coin", at(-110, 0, 70, 70), "coin"),
                label("Txt_Coin", at(40, 0, 220, 80), None, "", 44)]),
            h["pointing"](obj("Arrow", [at(0, -220, 96, 64), img("pointer", raycast=False)])),
            tip("guide_box4", -80)], active=False),
    ]


def add_guides(h, bar):
    """Moves the bar's tutorial pointers to the paths the bar looks up: the return pointer "Fight", the
    start pointer "StartGame", the hero-tab pointer "Skin", the blind-box pointer "Root_Top/Top/Box" and
    the boxes Box1, Box2, Box4 (Box5, the close of the guide, is the bar's own)."""
    bottom = find(bar, "Root_Bottom/Buttom")
    bottom["children"] = [c for c in bottom["children"] if c["name"] not in ("Tutorial_Skin", "Tutorial_Box")]
    home_tab = find(bottom, "Btn_Home")
    home_tab["children"] = [c for c in home_tab["children"] if c["name"] != "Tutorial_Fight"]
    box = find(bar, "Root_Top/Top/Box")
    box["components"] = [c for c in box["components"] if c.get("type") != "CanvasGroup"] + [
        {"type": "CanvasGroup", "alpha": 0}]
    tap = find(box, "Img_home")
    for c in tap["components"]:
        if c.get("type") == "Image":
            c["raycastTarget"] = True
    tap["children"] = [c for c in tap.get("children", []) if c["name"] != "Arrow"] + [
        h["pointing"](h["obj"]("Arrow", [h["at"](0, -100, 96, 64), h["img"]("pointer", raycast=False)]), 90)]
    names = {o["name"] for o in guide_overlays(h)}
    box5 = [c for c in bar["children"] if c["name"] == "Box5"]
    bar["children"] = [c for c in bar["children"] if c["name"] not in names | {"Box5"}] + guide_overlays(h)
    for b in box5:
        b["components"] = [c for c in b["components"] if c.get("type") != "CanvasGroup"] + [
            h["img"]("dim", raycast=True), {"type": "CanvasGroup", "alpha": 0}]
        b["children"] = [c for c in b["children"] if c["name"] != "Des"] + [
            h["obj"]("Des", [h["at"](0, 200, 700, 110), h["img"]("hint_bg", raycast=False)], [
                h["label"]("Text", h["stretch"](), "guide_box5", "", 44, "#FFEB3B")])]
    bar["children"] += box5
    return bar


def today_controller():
    """The highlight of today's tile: a slow pulse."""
    return {"parameters": [], "states": [
        {"name": "Today", "length": 1.0, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.5, 1.05], [1.0, 1]], "interpolation": "smooth"}]}]}


def reparent_paths(panel_obj):
    """Moves the tiles' list and buttons to the panel's top level, where the panel looks them up, keeping
    the dialog background behind them."""
    root = panel_obj["children"][0]
    moved = root["children"][1:]
    root["children"] = root["children"][:1]
    panel_obj["children"] += moved
    return panel_obj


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


def build(h):
    write, root = h["write"], h["root"]
    write('multi/kui_signinpanel/bundle.json', {"assets": [
        {"name": "KUI_SignInPanel", "type": "prefab", "file": "KUI_SignInPanel.json"},
        {"name": "today", "type": "controller", "file": "today.json"}]})
    write('multi/kui_signinpanel/KUI_SignInPanel.json', reparent_paths(panel(h)))
    write('multi/kui_signinpanel/today.json', today_controller())
    # The task panel and its two row templates.
    write('multi/kui_taskpanel/bundle.json', {"assets": [
        {"name": "KUI_TaskPanel", "type": "prefab", "file": "KUI_TaskPanel.json"}]})
    write('multi/kui_taskpanel/KUI_TaskPanel.json', task_panel(h))
    for name, row in (("taskitem", task_row(h)), ("meritem", mer_row(h))):
        write('single/prefab/%s/bundle.json' % name, {"assets": [
            {"name": name, "type": "prefab", "file": name + ".json"}]})
        write('single/prefab/%s/%s.json' % (name, name), row)
    manifest_path = os.path.join(root, 'StreamingAssets', 'manifest.json')
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    for name in ("taskitem", "meritem"):
        manifest["bundles"]["single/prefab/" + name] = ["multi/normalaltas", "multi/ui_common"]
    manifest["bundles"]["multi/kui_signinpanel"] = ["multi/normalaltas", "multi/ui_common"]
    write('StreamingAssets/manifest.json', manifest)
    bar_path = os.path.join(root, 'multi', 'kui_maininterfacebtn', 'KUI_MainInterfaceBtn.json')
    with open(bar_path, encoding="utf-8") as f:
        bar = json.load(f)
    write('multi/kui_maininterfacebtn/KUI_MainInterfaceBtn.json', add_guides(h, bar))
    atlas_path = os.path.join(root, 'multi', 'normalaltas', 'bundle.json')
    with open(atlas_path, encoding="utf-8") as f:
        atlas = json.load(f)
    names = {s["name"] for s in SHAPES}
    atlas["assets"] = [a for a in atlas["assets"] if a.get("name") not in names] + [
        dict(type="shape", **s) for s in SHAPES]
    write('multi/normalaltas/bundle.json', atlas)
    add_language(root)
