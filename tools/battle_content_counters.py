"""The battle HUD's counters in "multi/kui_gamepanel": the boss bar (a multi-line bar "MultiHpBar" on
"Root_Top/Top/HpShow/hpBar" with its layers, line colours and line text), the defence progress bar with
its marker's animation (bool "IsPlay"), and the time-limit display with its intro animation and its
loop, whose state "End" plays for the last minute. make_battle_content.py calls build() after it has
written the panel."""
import json
import os

from make_battle_content import ASSETS, ui_at, ui_image, ui_node, ui_rect, ui_text, write

FOLDER = os.path.join(ASSETS, 'multi', 'kui_gamepanel')
PANEL = os.path.join(FOLDER, 'KUI_GamePanel.json')
BUNDLE = os.path.join(FOLDER, 'bundle.json')
KEY = "multi/kui_gamepanel:"
# The boss bar's line colours, from the top line down; they repeat past the fifth.
BOSS_LINES = ["#E5484D", "#F08C2E", "#E8C630", "#4CB963", "#3A9BDC"]


def child(obj, path):
    for name in path.split("/"):
        obj = next(c for c in obj["children"] if c["name"] == name)
    return obj


def filled(name, rect, color, amount=1.0):
    image = dict(ui_image("bar", color), imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                 fillAmount=amount)
    return ui_node(name, rect, [image])


def boss_bar():
    """"HpShow": the label and the bar; the bar's layers from the back: the frame, the next line, the
    trailing layer, the current line; the line text over them."""
    full = ui_rect((0, 0), (1, 1), (0, 0), (-8, -8))
    bar = ui_node("hpBar", ui_at(0, -6, 580, 44), [
        {"type": "MultiHpBar", "mColors": BOSS_LINES, "mBlackImage": "Black", "mDownImage": "Down",
         "mBloodImage": "Blood", "mUpImage": "Up", "mLevelText": "Level", "mHpBarSpeed": 1000,
         "mBloodSpeed": 1000, "mMaxSpeedRate": 3, "mIsAutoHide": False, "mHideTime": 2, "mHideSpeed": 2}], [
        ui_node("Black", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [ui_image("bar", "#10181F")]),
        filled("Down", full, BOSS_LINES[1]),
        filled("Blood", full, "#FFFFFFD0"),
        filled("Up", full, BOSS_LINES[0]),
        ui_text("Level", ui_rect((1, 0.5), (1, 0.5), (-70, 0), (120, 40)), "1/1", 30)])
    label = ui_text("Label", ui_at(0, 40, 400, 40), "", 30, "#FFD0D0", key="hud_boss")
    return ui_node("HpShow", ui_at(20, -150, 580, 100), [], [label, bar])


def defence_progress():
    """"DefencePro": a track with the bar growing from its left end, the running marker "Play" and the
    flag "Qizi" at the last stage."""
    return ui_node("DefencePro", ui_at(0, -130, 820, 120), [], [
        ui_node("Track", ui_at(0, 0, 820, 30), [ui_image("bar", "#10181FCC")]),
        ui_node("Progress", ui_rect((0.5, 0.5), (0.5, 0.5), (-400, 0), (0, 30), (0, 0.5)),
                [ui_image("bar", "#3FAE5A")]),
        ui_node("Play", ui_at(-260, -65, 56, 56), [ui_image("badge", "#FFFFFF"),
                                                 {"type": "Animator", "controller": KEY + "defenceplay"}]),
        ui_node("Qizi", ui_at(400, 30, 48, 64), [ui_image("badge", "#FFD54F")])], active=False)


def play_controller():
    """The defence marker bounces while it runs to its stage."""
    return {"parameters": [{"name": "IsPlay", "type": "bool", "default": False}],
            "states": [
                {"name": "Idle", "length": 1.0, "loop": True, "tracks": []},
                {"name": "Run", "length": 0.3, "loop": True, "tracks": [
                    {"path": "", "property": "scale", "keys": [[0, 1], [0.15, 1.2], [0.3, 1]]}]}],
            "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsPlay", "mode": "If"}]},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "IsPlay", "mode": "IfNot"}]}]}


def time_limit_controller():
    """The time-limit display's intro: it grows in once."""
    return {"parameters": [], "states": [
        {"name": "Enter", "length": 0.5, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.6], [0.3, 1.1], [0.5, 1]]}]}]}


def time_limit_loop_controller():
    """The countdown's loop: a calm glow, and "End" for the last minute, a red blink."""
    return {"parameters": [], "states": [
        {"name": "Loop", "length": 2.0, "loop": True, "tracks": [
            {"path": "Glow", "property": "active", "keys": [[0, 0]]}]},
        {"name": "End", "length": 0.6, "loop": True, "tracks": [
            {"path": "Glow", "property": "active", "keys": [[0, 1]]},
            {"path": "Glow", "property": "alpha", "keys": [[0, 0.2], [0.3, 0.9], [0.6, 0.2]]}]}]}


def time_limit(old):
    """"TimeLimitMode": the minutes, a colon and the seconds over the draining bar, and its label."""
    clock = "#FFFFFF"
    return ui_node("TimeLimitMode", ui_rect((0.5, 1), (0.5, 1), (0, -120), (600, 150)),
                   [{"type": "Animator", "controller": KEY + "timelimit"}], [
        ui_node("ProressTime", ui_at(0, 10, 600, 90), [{"type": "Animator", "controller": KEY + "timelimitloop"}], [
            ui_node("Glow", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [ui_image("bar", "#FF3030")], active=False)]),
        ui_text("Label", ui_at(0, 60, 400, 36), "", 28, "#FFE9A0", key="hud_time_limit"),
        ui_text("TimeForward", ui_at(-70, 10, 110, 70), "", 56, clock),
        ui_text("TimeMiddle", ui_at(0, 14, 30, 70), ":", 56, clock),
        ui_text("TimeEnd", ui_at(70, 10, 110, 70), "", 56, clock),
        ui_node("ProressBg", ui_at(0, -50, 600, 22), [ui_image("bar", "#10181F")], [
            filled("ProressValue", ui_rect((0, 0), (1, 1), (0, 0), (-4, -4)), "#FFD54F")])],
                   active=old.get("active", True))


def replace(parent, new):
    index = next(i for i, c in enumerate(parent["children"]) if c["name"] == new["name"])
    parent["children"][index] = new


def build():
    with open(PANEL) as f:
        panel = json.load(f)
    top = child(panel, "Root_Top/Top")
    replace(top, boss_bar())
    replace(top, defence_progress())
    create = child(panel, "CreateList")
    replace(create, time_limit(child(create, "TimeLimitMode")))
    write(PANEL, panel)
    with open(BUNDLE) as f:
        bundle = json.load(f)
    controllers = {"defenceplay": play_controller(), "timelimit": time_limit_controller(),
                   "timelimitloop": time_limit_loop_controller()}
    names = {a["name"] for a in bundle["assets"]}
    for name, doc in controllers.items():
        write(os.path.join(FOLDER, name + ".json"), doc)
        if name not in names:
            bundle["assets"].append({"name": name, "type": "controller", "file": name + ".json"})
    write(BUNDLE, bundle)
