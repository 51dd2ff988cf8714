"""The reward flies and the advertisement overlay: the fly overlay "multi/kui_coins" (the burst engine with its
coin, stamina and ticket templates, the icon root and the two curves; the ticket template is drawn as a gem,
since every gem fly uses it), the desktop advertisement overlay "multi/ad_overlay" (self-contained: its own
shapes), the push-reward view "Root_PushReward" of the home panel with its two animator states, and their
language keys. Made with the helpers of tools/make_placeholder_content.py, which calls build() with its
globals after it has written the home panel."""
import json
import os

LANGUAGE = {
    # key: (English, Chinese)
    "push_title": ("Welcome back!", "欢迎回来！"),
    "push_get": ("Collect", "领取"),
}

# The easing of every icon move: slow start and end, so a burst spreads, hangs a moment, then streams in.
FLY_CURVE = [[0, 0, 0, 0], [1, 1, 0, 0]]


def fly_overlay(h):
    obj, at, img, stretch = h["obj"], h["at"], h["img"], h["stretch"]

    def template(name, sprite, size):
        return obj(name, [at(0, 0, size, size), img(sprite, raycast=False)], active=False)

    return obj("KUI_Coins", [stretch(), {"type": "CanvasGroup", "blocksRaycasts": False, "interactable": False},
                             {"type": "UI_Animation_FlyCoins", "coin": "Coin", "vit": "Vit", "ticket": "Ticket",
                              "root_parent": "Root", "curve1": "Curve1", "curve2": "Curve2", "unit": 96}], [
        obj("Root", [stretch()]),
        template("Coin", "coin", 72),
        template("Vit", "vit1", 64),
        template("Ticket", "gem", 72),
        obj("Curve1", [at(0, 0, 1, 1), {"type": "CurveMono", "curve": FLY_CURVE}]),
        obj("Curve2", [at(0, 0, 1, 1), {"type": "CurveMono", "curve": FLY_CURVE}]),
    ])


def ad_overlay():
    """A full-screen local advertisement of its own canvas, above every panel: a title, the countdown
    "Txt_Countdown" and the close button "Btn_Close"."""
    def rect(anchor_min, anchor_max, pos, size):
        return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": [0.5, 0.5]}

    def text(literal, size, color="#FFFFFF"):
        return {"type": "Text", "text": literal, "fontSize": size, "color": color, "alignment": "MiddleCenter",
                "raycastTarget": False, "fontStyle": "Bold", "outlineColor": "#000000A0", "outlineDistance": [2, -2]}

    def node(name, comps, children=None):
        o = {"name": name, "components": comps}
        if children:
            o["children"] = children
        return o

    return node("AdOverlay", [
        rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 1000},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5}], [
        node("BG", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                    {"type": "Image", "sprite": "ad_bg", "color": "#FFFFFF", "raycastTarget": True}]),
        node("Poster", [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (860, 860)),
                        {"type": "Image", "sprite": "ad_poster", "color": "#FFFFFF", "raycastTarget": False}]),
        node("Txt_Title", [rect((0.5, 0.5), (0.5, 0.5), (0, -430), (900, 120)),
                           text("\u5e7f\u544a \u00b7 Advertisement", 60)]),
        node("Txt_Countdown", [rect((0, 1), (0, 1), (130, -130), (140, 140)),
                               {"type": "Image", "sprite": "ad_timer", "color": "#FFFFFF", "raycastTarget": False},
                               text("5", 72)]),
        node("Btn_Close", [rect((1, 1), (1, 1), (-130, -130), (140, 140)),
                           {"type": "Image", "sprite": "ad_close", "color": "#FFFFFF", "raycastTarget": True},
                           {"type": "Button", "transition": "ColorTint"}]),
    ])


AD_SHAPES = [
    dict(name="ad_bg", shape="rect", width=16, height=16, fill="#101820F2", outline="#101820F2"),
    dict(name="ad_poster", shape="roundrect", width=256, height=256, fill="#3A7BD5", outline="#FFD54F",
         outlineWidth=10, cornerRadius=48, label="\u25B6", labelColor="#FFFFFF", labelSize=150),
    dict(name="ad_timer", shape="circle", width=128, height=128, fill="#00000000", outline="#FFD54F",
         outlineWidth=8),
    dict(name="ad_close", shape="circle", width=128, height=128, fill="#E5484D", outline="#FFFFFF",
         outlineWidth=8, label="\u2715", labelColor="#FFFFFF", labelSize=72),
]


def push_view(h):
    """The push reward: the amount "CoinCount", the coin picture "Prop" where the fly starts, the collect and
    close buttons; hidden until a notification launch."""
    obj, at, img, label, picture, button = h["obj"], h["at"], h["img"], h["label"], h["picture"], h["button"]
    # No canvas of its own: the view is the home panel's last child, drawn over the rest of the home.
    return obj("Root_PushReward", [h["stretch"](), img("dim"),
                                   {"type": "Animator", "controller": "multi/kui_compoundpanel:pushreward"}], [
        obj("BG", [at(0, 60, 820, 720), img("dialog_bg")], [
            label("Title", at(0, 250, 700, 110), "push_title", "", 64, "#3B2A14", outline=None)]),
        picture("Prop", at(0, 150, 200, 200), "coin"),
        label("CoinCount", at(0, -10, 700, 110), None, "+0", 80, "#F5C542", outline="#6B4F00"),
        button("Btn_Get", "btn_green", (0, -180), (380, 130), "push_get"),
        obj("Btn_Close", [at(360, 370, 100, 100), img("badge"), {"type": "Button", "transition": "ColorTint"}], [
            label("Text", h["stretch"](), None, "\u2715", 56)]),
    ], active=False)


def push_controller():
    return {"parameters": [], "states": [
        {"name": "Root_PushRewardAnim_1", "length": 0.3, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.8], [0.3, 1]], "interpolation": "smooth"},
            {"path": "", "property": "alpha", "curve": [[0, 0], [0.25, 1]]}]},
        {"name": "PushRewardExit", "length": 0.3, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.3, 0.8]]},
            {"path": "", "property": "alpha", "curve": [[0, 1], [0.3, 0]]}]},
    ]}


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
    # The fly overlay.
    write('multi/kui_coins/bundle.json', {"assets": [{"name": "KUI_Coins", "type": "prefab", "file": "KUI_Coins.json"}]})
    write('multi/kui_coins/KUI_Coins.json', fly_overlay(h))
    # The desktop advertisement overlay.
    write('multi/ad_overlay/bundle.json', {"assets": [dict(type="shape", **s) for s in AD_SHAPES] +
                                           [{"name": "AdOverlay", "type": "prefab", "file": "AdOverlay.json"}]})
    write('multi/ad_overlay/AdOverlay.json', ad_overlay())
    # The push view joins the home panel, with its controller in the home's bundle.
    home_path = os.path.join(root, 'multi', 'kui_compoundpanel', 'KUI_CompoundPanel.json')
    with open(home_path, encoding="utf-8") as f:
        home = json.load(f)
    home["children"] = [c for c in home["children"] if c["name"] != "Root_PushReward"] + [push_view(h)]
    write('multi/kui_compoundpanel/KUI_CompoundPanel.json', home)
    bundle_path = os.path.join(root, 'multi', 'kui_compoundpanel', 'bundle.json')
    with open(bundle_path, encoding="utf-8") as f:
        bundle = json.load(f)
    bundle["assets"] = [a for a in bundle["assets"] if a["name"] != "pushreward"] + [
        {"name": "pushreward", "type": "controller", "file": "pushreward.json"}]
    write('multi/kui_compoundpanel/bundle.json', bundle)
    write('multi/kui_compoundpanel/pushreward.json', push_controller())
    # The overlay's dependencies.
    manifest_path = os.path.join(root, 'StreamingAssets', 'manifest.json')
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    manifest["bundles"]["multi/kui_coins"] = ["multi/normalaltas", "multi/ui_common"]
    manifest["bundles"]["multi/ad_overlay"] = []
    write('StreamingAssets/manifest.json', manifest)
    add_language(root)
