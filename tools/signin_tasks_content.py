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
    atlas_path = os.path.join(root, 'multi', 'normalaltas', 'bundle.json')
    with open(atlas_path, encoding="utf-8") as f:
        atlas = json.load(f)
    names = {s["name"] for s in SHAPES}
    atlas["assets"] = [a for a in atlas["assets"] if a.get("name") not in names] + [
        dict(type="shape", **s) for s in SHAPES]
    write('multi/normalaltas/bundle.json', atlas)
    add_language(root)
