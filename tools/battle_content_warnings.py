"""The battle HUD's warnings and floating numbers: the banners under "Hint/" (each with its pop-in
animation, the tower-attack banner with its "BG" and its exit state "AttackBackTipsExitAnim_1"), the red
frame "hongkuang" with its blink and its exit "hongkunagExit", the new-enemy tip's animation, the
floating texts' templates, and the two bitmap fonts of the floating numbers (a glyph per digit; the
crystal font has a plus, the damage font a minus)."""

import json
import os

import make_battle_content as mbc

PANEL = os.path.join(mbc.ASSETS, 'multi', 'kui_gamepanel')

# Banner child name, its language key.
BANNERS = (("Boss", "hint_boss"), ("Boss1", "hint_boss_rage"), ("Leader", "hint_leader"),
           ("SneakAttack", "hint_sneak_attack"), ("CallHelp", "hint_call_help"), ("ModeTypeEnd", "hint_mode_end"),
           ("AttackTips", "hint_attack_tips"), ("AttackBackTips", "hint_attack_back"),
           ("AttackTowerTips", "hint_attack_tower"))
# The floating numbers' fonts: the letters UIStringCounter writes and the digits they stand for.
FONTS = (
    {"name": "font_crystal", "type": "bitmapfont", "glyphs": "abcdefghijk", "labels": "0123456789+",
     "cellWidth": 60, "cellHeight": 84, "labelSize": 72, "fill": "#7FE7FF", "outline": "#0B3B55",
     "outlineWidth": 5},
    {"name": "font_damage", "type": "bitmapfont", "glyphs": "PQRSTUVWXYZ", "labels": "0123456789-",
     "cellWidth": 60, "cellHeight": 84, "labelSize": 72, "fill": "#FF5A3C", "outline": "#3A0A05",
     "outlineWidth": 5},
)

def banner_controller():
    """A banner pops in, holds and fades away."""
    return {"parameters": [], "states": [
        {"name": "Show", "length": 3.0, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.6], [0.2, 1.12], [0.35, 1], [3.0, 1]],
             "interpolation": "smooth"},
            {"path": "", "property": "alpha", "keys": [[0, 0], [0.15, 1], [2.5, 1], [3.0, 0]]}]}]}


def tower_banner_controller():
    """The tower-attack banner stays until the raid is over, then leaves by its exit state."""
    return {"parameters": [], "states": [
        {"name": "Show", "length": 0.35, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.6], [0.2, 1.12], [0.35, 1]], "interpolation": "smooth"},
            {"path": "", "property": "alpha", "keys": [[0, 0], [0.15, 1]]}]},
        {"name": "AttackBackTipsExitAnim_1", "length": 0.4, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.4, 0.7]]},
            {"path": "", "property": "alpha", "keys": [[0, 1], [0.4, 0]]}]}]}


def red_frame_controller():
    """The red frame blinks until it leaves by "hongkunagExit"."""
    return {"parameters": [], "states": [
        {"name": "Blink", "length": 1.0, "loop": True, "tracks": [
            {"path": "", "property": "alpha", "keys": [[0, 0.35], [0.5, 1], [1.0, 0.35]], "interpolation": "smooth"}]},
        {"name": "hongkunagExit", "length": 0.5, "loop": False, "tracks": [
            {"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}]}


def tip_controller():
    """The new-enemy tip slides in, holds and fades away."""
    return {"parameters": [], "states": [
        {"name": "Show", "length": 4.0, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.5], [0.25, 1.08], [0.4, 1], [4.0, 1]],
             "interpolation": "smooth"},
            {"path": "", "property": "alpha", "keys": [[0, 0], [0.2, 1], [3.5, 1], [4.0, 0]]}]}]}


def banner(name, key, controller):
    rect = mbc.ui_at(0, 330, 860, 120)
    children = [mbc.ui_node("BG", mbc.ui_at(0, 0, 860, 120), [mbc.ui_image("hint_bg")]),
                mbc.ui_text("Text", mbc.ui_at(0, 0, 800, 100), "", 54, "#FF6B6B", key=key)]
    return mbc.ui_node(name, rect, [{"type": "CanvasGroup"}, {"type": "Animator", "controller": controller}],
                       children, active=False)


def red_frame(controller):
    """Four red strips along the screen's edges."""
    edge = lambda name, amin, amax, size, pivot: mbc.ui_node(
        name, mbc.ui_rect(amin, amax, (0, 0), size, pivot), [mbc.ui_image(None, "#FF1E1EB0")])
    return mbc.ui_node("hongkuang", mbc.ui_rect((0, 0), (1, 1), (0, 0), (0, 0)),
                       [{"type": "CanvasGroup"}, {"type": "Animator", "controller": controller}], [
                           edge("Top", (0, 1), (1, 1), (0, 36), (0.5, 1)),
                           edge("Bottom", (0, 0), (1, 0), (0, 36), (0.5, 0)),
                           edge("Left", (0, 0), (0, 1), (36, 0), (0, 0.5)),
                           edge("Right", (1, 0), (1, 1), (36, 0), (1, 0.5))], active=False)


def find(children, name):
    return next(c for c in children if c["name"] == name)


def build():
    """Rewrites the HUD panel written by make_battle_content.hud_panel with the warnings' content."""
    path = os.path.join(PANEL, 'KUI_GamePanel.json')
    with open(path) as f:
        panel = json.load(f)
    with open(os.path.join(PANEL, 'bundle.json')) as f:
        bundle = json.load(f)
    assets = bundle["assets"]
    controllers = {"banner": banner_controller(), "banner_tower": tower_banner_controller(),
                   "hongkuang": red_frame_controller(), "tips_new": tip_controller()}
    for name, doc in controllers.items():
        mbc.write(os.path.join(PANEL, name + '.json'), doc)
    ref = lambda name: "multi/kui_gamepanel:" + name
    children = panel["children"]
    hints = find(children, "Hint")
    hints["children"] = [banner(name, key, ref("banner_tower" if name == "AttackTowerTips" else "banner"))
                         for name, key in BANNERS]
    children[children.index(find(children, "hongkuang"))] = red_frame(ref("hongkuang"))
    tip = find(children, "TipsNewMonster")
    tip["components"] += [{"type": "CanvasGroup"}, {"type": "Animator", "controller": ref("tips_new")}]
    # The floating numbers: big templates, as a number's copy is made at a third of their size.
    fly = find(children, "RootFlyTxt")
    for text in fly["children"]:
        rect = text["components"][0]
        comp = text["components"][1]
        if text["name"] == "FlyTxtPrefab":
            rect["sizeDelta"] = [600, 200]
            comp.update({"fontSize": 220, "maxSize": 220, "minSize": 60, "bestFit": False})
        else:
            rect["sizeDelta"] = [400, 80]
            comp.update({"fontSize": 44, "maxSize": 44, "bestFit": False, "horizontalOverflow": "Overflow"})
    mbc.write(path, panel)
    # Fonts load before the panel, so that its texts find them.
    names = {a["name"] for a in assets}
    fonts = [dict(f) for f in FONTS if f["name"] not in names]
    controllers_entries = [{"name": n, "type": "controller", "file": n + ".json"} for n in controllers
                           if n not in names]
    bundle["assets"] = fonts + assets + controllers_entries
    mbc.write(os.path.join(PANEL, 'bundle.json'), bundle)
