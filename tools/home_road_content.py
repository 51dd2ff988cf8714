"""The road into a battle on the home panel "KUI_CompoundPanel": the level strip "Root_Level" (six slots,
boss and chest icons, the recommended army level "Tishi"), the chapter path "Root_Lv/Content" (ten nodes
with their coin, chest and chapter-end marks), the next-battle bonus rows "Btn_EndBuff", the endless-ticket
counter's text and the not-enough-stamina pop-up "Root_NoEnoughVits", with the sprites and texts they use.

Called by tools/home_content.py with the layout helpers and the home prefab before it is written.
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')

# Language keys of the road: English, Chinese.
LANGUAGE = {
    "vits_watch": ("Watch", "观看"),
    "vits_back": ("Back", "返回"),
    "level_path_title": ("Chapter", "章节"),
}

SHAPES = [
    dict(name="guan1", shape="circle", width=96, height=96, fill="#8FD3E8", outline="#09546A", outlineWidth=6),
    dict(name="guan2", shape="circle", width=96, height=96, fill="#F5A623", outline="#FFFFFF", outlineWidth=8),
    dict(name="guan3", shape="circle", width=96, height=96, fill="#C9CDD2", outline="#343333", outlineWidth=6),
    dict(name="level_boss", shape="hexagon", width=96, height=96, fill="#B71C1C", outline="#3E0A0A", outlineWidth=6, label="\u2620", labelColor="#FFFFFF", labelSize=52),
    dict(name="jinbi3", shape="circle", width=64, height=64, fill="#F5C542", outline="#9C7414", outlineWidth=5, label="$", labelColor="#7A5A0A", labelSize=40),
    dict(name="awardbox1_normal", shape="roundrect", width=80, height=72, fill="#42A5F5", outline="#0D3C61", outlineWidth=5, cornerRadius=12, label="\u25A3", labelColor="#FFFFFF", labelSize=40),
    dict(name="awardbox2_normal", shape="roundrect", width=80, height=72, fill="#E53935", outline="#5A0F0E", outlineWidth=5, cornerRadius=12, label="\u25A3", labelColor="#FFFFFF", labelSize=40),
    dict(name="level_slot", shape="roundrect", width=96, height=96, fill="#1B2735D0", outline="#F4EBDD", outlineWidth=4, cornerRadius=18),
    dict(name="level_slot_now", shape="roundrect", width=96, height=96, fill="#F5A623", outline="#FFFFFF", outlineWidth=5, cornerRadius=18),
    dict(name="chapter_flag", shape="star", width=64, height=64, fill="#FFD54F", outline="#8A6D00", outlineWidth=4),
    dict(name="video", shape="roundrect", width=64, height=64, fill="#FFFFFF", outline="#1F5E2E", outlineWidth=4, cornerRadius=12, label="\u25B6", labelColor="#1F5E2E", labelSize=36),
]


def _write(path, obj):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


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
        seen = set()
        for i, line in enumerate(lines):
            key = line.split("=", 1)[0]
            if "=" in line and key in LANGUAGE:
                lines[i] = "%s=%s" % (key, LANGUAGE[key][column])
                seen.add(key)
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in seen]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def level_controller():
    # The strip at rest; the home plays "normal" on every refresh.
    return {"parameters": [], "states": [
        {"name": "normal", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 1]]}]},
    ]}


def _child(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def build(g, home):
    obj, rect, stretch, img, label, picture, top, at, button, modal, hidden_scale = (
        g["obj"], g["rect"], g["stretch"], g["img"], g["label"], g["picture"], g["top"], g["at"], g["button"],
        g["modal"], g["hidden_scale"])
    add_shapes()
    add_language()

    # ---- The level strip, in the lower left of the battlefield band under the top bar.
    def slot(k):
        size = 104 if k == 2 else 84
        sprite = "level_slot_now" if k == 2 else "level_slot"
        number = label("txt_level", stretch(), None, str(k + 2), 40 if k == 2 else 34, "#FFFFFF", fit=False)
        if k >= 1:
            number["children"] = [picture("level_award", at(0, 0, 80, 80), "level_boss", active=False)]
        children = [number]
        if 2 <= k <= 4:
            children.append(obj("Image", [at(30, 34, 56, 50)], [
                picture("baoxiang", stretch(), "awardbox2_normal")], active=False))
        return obj("Item%d" % k, [at(-235 + 92 * k + (10 if k > 2 else 0), 0, size, size), img(sprite, raycast=False)],
                   children)

    root_level = obj("Root_Level", [top(372, -250, 560, 110), {"type": "Animator",
                                                             "controller": "multi/kui_compoundpanel:level"}],
                     [slot(k) for k in range(6)] + [
                         label("Tishi", at(545, 25, 480, 40), None, "", 28, "#FFFFFF", "MiddleRight", fit=False)])
    # The recommended level's text sits in the strip; "Root_Tips" marks the region of the hints under it.
    root_tips = obj("Root_Tips", [top(520, -250, 560, 40)])

    # ---- The chapter path: ten nodes in two rows of five, snaking, over the folded board.
    def node(n):
        row, col = divmod(n - 1, 5)
        x = -360 + 180 * (col if row == 0 else 4 - col)
        y = 120 - 220 * row
        marks = obj("Marks", [at(0, 70, 80, 80)], [
            picture("Coin", stretch(), "jinbi3", active=False),
            picture("Chest", stretch(), "awardbox2_normal", active=False),
            picture("End", stretch(), "chapter_flag", active=False)], active=False)
        number = label("Text", at(0, 0, 96, 96), None, str(n), 40, "#343333", fit=False)
        number["components"].append({"type": "Outline", "effectColor": "#09546AFF", "effectDistance": [3, -3],
                                     "enabled": False})
        return obj("Node%d" % n, [at(x, y, 110, 110), img("guan3", raycast=False)], [marks, number])

    root_lv = obj("Root_Lv", [at(0, 80, 1000, 560)], [
        obj("Content", [stretch()], [node(n) for n in range(1, 11)])])

    # ---- The not-enough-stamina pop-up: dimmed screen, a box with the gain, the title, the day's
    # remaining videos, the video button and the back button.
    vits = hidden_scale(obj("Root_NoEnoughVits", [stretch()], [
        obj("Mask", [stretch(), img("dim", raycast=True), modal()]),
        obj("Root_scale", [at(0, 80, 860, 720), img("dialog_bg", raycast=True), modal()], [
            obj("vitBgContent", [at(20, 90, 400, 200)], [
                picture("Bg0", stretch(), "hint_bg"),
                picture("Bg1", stretch(), "hint_bg", active=False)]),
            label("Txt_itle1", top(90, 0, 780, 110), None, "", 48, "#3B2A14", outline=None),
            picture("Img_vit", at(-60, 90, 130, 130), "vit"),
            label("Text", at(90, 90, 160, 90), None, "X15", 56, "#1F5E2E", outline=None, fit=False),
            label("Number", at(0, -60, 700, 70), None, "", 38, "#3B2A14", outline=None),
            button("Btn_adRecv", "btn_green", (170, 90), (340, 120), "vits_watch", anchor=(0.5, 0), textSize=44),
            button("Btn_back", "btn_grey", (-170, 90), (300, 120), "vits_back", anchor=(0.5, 0), textSize=44),
        ]),
    ]))
    _child(_child(vits, "Root_scale"), "Btn_adRecv")["children"].append(
        picture("Img_video", at(-120, 0, 56, 56), "video"))

    children = home["children"]
    index = [c["name"] for c in children].index("Root_NoEnoughVits")
    children[index] = vits
    # Under the board, which covers the path when it unfolds; the strip sits in the band above it.
    board = [c["name"] for c in children].index("CompositeBG")
    children[board:board] = [root_lv, root_level, root_tips]

    # ---- The bottom row: the bonus rows of one to four icons beside the start button.
    buttom = _child(_child(home, "Root_Bottom"), "Buttom")
    row = buttom["children"]
    for i, c in enumerate(row):
        if c["name"] == "Btn_EndBuff":
            rows = []
            for k in range(4):
                n = k + 1
                rows.append(obj("Row%d" % n, [stretch()], [
                    picture("Icon%d" % i2, at(-31 * (n - 1) + 62 * i2, 0, 56, 56), "chaobuff") for i2 in range(n)],
                    active=False))
            c["components"] = [at(50, 1190, 260, 70)]
            c["children"] = rows

    # ---- The endless-ticket counter's text on the home's own top row.
    endless = _child(_child(_child(home, "Root_Top"), "Top"), "Root_endless")
    for c in endless["children"]:
        if c["name"] == "Text":
            c["name"] = "EndlessText"

    _write('multi/kui_compoundpanel/level.json', level_controller())
    return {"name": "level", "type": "controller", "file": "level.json"}
