"""The tutorial overlay "multi/kui_tutorialpanel": the tap catcher "BG", the step roots under "Root_Bottom"
(the step-1 picture, the highlights over the HUD's recruit cards and its Attack and super-soldier
buttons, the swipe hint, the home's Start and Strengthen highlights, the tap counter), and the scripted
results "Step5" (victory, keys, nine chests, the claim and the double-award view); the step-4 effect
"single/prefab/eff_step4tutorial"; and the overlay's pictures and texts. Called by make_battle_content.py
after the results screen and the HUD are written (the chests and card positions come from them)."""
import json
import os

import battle_content_results as results
from make_battle_content import ASSETS, Bundle, node, sprite, ui_at, ui_node, ui_rect, ui_text, write

FOLDER = os.path.join(ASSETS, 'multi', 'kui_tutorialpanel')
ATLAS = "multi/normalaltas:"

# "Root_Bottom" is laid out in the overlay's own units: its origin sits above the HUD's recruit bar and
# it is scaled so that the tap counter's places (x 10, 185, 365, 545) fall over the four cards.
SCALE = 1.45
ORIGIN = (135.5, 270.0)


def local(x, y):
    """A screen point (reference pixels, origin bottom-left) in Root_Bottom's units."""
    return ((x - ORIGIN[0]) / SCALE, (y - ORIGIN[1]) / SCALE)


def size(w, h):
    return (w / SCALE, h / SCALE)


def placed(name, screen, dims, comps=(), children=(), active=True):
    """A node of Root_Bottom at a screen point and a screen size."""
    x, y = local(*screen)
    w, h = size(*dims)
    return ui_node(name, ui_rect((0, 0), (0, 0), (x, y), (w, h)), comps, children, active)


def image(name=None, color="#FFFFFF", raycast=False, sliced=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if name:
        c["sprite"] = ATLAS + name + "sp"
    if sliced:
        c["imageType"] = "Sliced"
    return c


def group(alpha=1):
    return {"type": "CanvasGroup", "alpha": alpha}


def button_comp():
    return {"type": "Button", "transition": "None"}


def hand(y, w=96, h=64):
    """The guide's pointer above a highlight, pointing down at it."""
    return dict(ui_node("Hand", ui_at(0, y, w, h), [image("pointer")]), transform={"rotation": [0, 0, -90]})


def line(name, y, key, w=420, text_size=30, x=0):
    return ui_text(name, ui_at(x, y, w, 90), "", text_size, "#FFEB3B", key)


# The HUD's recruit cards (screen centres) and its stance and super-soldier buttons.
CARDS = [(150, 131), (410, 131), (670, 131), (930, 131)]
CARD_SIZE = (250, 160)
ATTACK = (1012.5, 470)
SUPER = (1012.5, 750)

LANGUAGE = {
    "tut_step1": ("Tap the screen to begin the battle!", "点击屏幕，开始战斗！"),
    "tut_attack": ("Tap to attack!", "点击进攻！"),
    "tut_start": ("Tap to fight the next battle", "点击开始下一场战斗"),
    "tut_strengthen": ("Strengthen your army", "强化你的军队"),
    "tut_super": ("Summon the super soldiers!", "召唤超级士兵！"),
    "tut_claim": ("Claim", "领取"),
    "tut_skin": ("Dress your army in a skin", "为军队换上皮肤"),
    "tut_box": ("Open a blind box", "打开盲盒"),
}


def highlight(name, card, active=False):
    """A highlight over recruit card `card`: a bright frame that takes the tap, and the pointer."""
    return placed(name, CARDS[card], CARD_SIZE, [image("hint_bg", "#FFEB3B60", raycast=True, sliced=True),
                                                 button_comp(), group(0)], [hand(75)], active)


def attack_highlight(name, active=False):
    return placed(name, ATTACK, (150, 150), [image("hint_bg", "#FFEB3B60", raycast=True, sliced=True),
                                             button_comp(), group(0)], [
        hand(70), line("Text", 0, "tut_attack", 260, 28, x=-170)], active)


def root_bottom():
    step1 = placed("Step1", (540, 1000), (900, 260), [image("hint_bg", "#000000A0", sliced=True)], [
        ui_text("Text", ui_at(0, 20, 560, 90), "", 40, "#FFEB3B", "tut_step1"),
        dict(ui_node("Hand", ui_at(0, -60, 80, 54), [image("pointer")]), transform={"rotation": [0, 0, -90]})],
        active=False)
    step2 = ui_node("Step2", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], [
        highlight("createarmyitem0", 0, True), highlight("createarmyitem1", 1)], active=False)
    step3 = ui_node("Step3", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [group()], [
        placed("Btn_Attack", ATTACK, (150, 150), [image("hint_bg", "#FFEB3B60", raycast=True, sliced=True),
                                                 button_comp()], [
            hand(70), line("Text", 0, "tut_attack", 260, 28, x=-170)])], active=False)
    step4 = ui_node("Step4", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [group(0)], [
        placed("welcome", (540, 900), (360, 120), [image("huadong")])], active=False)
    step6 = ui_node("Step6", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], [
        ui_node("TutorialTipsBtn", ui_at(0, 0, 0, 0), [], [
            ui_node("Btn_startGame", ui_at(0, 0, *size(320, 130)), [], [
                # A copy of the home's Start button above the darkened screen.
                ui_node("Img_home_bg", ui_at(0, 0, *size(300, 110)),
                        [image("btn_orange", raycast=True, sliced=True), button_comp()], [
                    ui_text("Text", ui_at(0, 0, *size(280, 90)), "", 36, key="home_start")]),
                hand(size(0, 120)[1]),
                ui_text("Text", ui_at(-size(150, 0)[0], size(0, -100)[1], *size(520, 70)), "", 26, "#FFEB3B",
                        "tut_start")])],
            active=False)], active=False)
    step8 = ui_node("Step8", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [group(0)], [
        ui_node("TutorialTips", ui_at(0, 0, 0, 0), [], [
            # A copy of the bar's Strengthen tab above the darkened screen.
            ui_node("Img_home_bg", ui_at(0, 0, *size(300, 140)), [image("tab", raycast=True), button_comp()], [
                ui_text("Text", ui_at(0, 0, *size(280, 120)), "", 30, key="tab_upgrade")]),
            hand(size(0, 130)[1]),
            ui_text("Text", ui_at(-size(180, 0)[0], size(0, 190)[1], *size(520, 70)), "", 26, "#FFEB3B",
                    "tut_strengthen")], active=False)], active=False)
    step6_1 = ui_node("Step6_1", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], [
        highlight("createarmyitem0", 2), attack_highlight("Attack")], active=False)
    step6_2 = ui_node("Step6_2", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], [
        highlight("createarmyitem0", 3), attack_highlight("Attack")], active=False)
    step7 = ui_node("Step7", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], [
        placed("Super", SUPER, (150, 150), [image("hint_bg", "#FFEB3B60", raycast=True, sliced=True), button_comp()],
               [hand(70), line("Text", 0, "tut_super", 300, 28, x=-190)])], active=False)
    count = ui_node("Count", ui_rect((0, 0), (0, 0), (10, 0), (150, 60)), [], [
        ui_text("Txt_Count", ui_at(0, -8, 120, 40), "", 30, "#FFFFFF"),
        ui_text("Des", ui_at(0, 42, 170, 60), "", 22, "#FFEB3B")])
    mask_bg = ui_node("StepMaskBg", ui_rect((0, 0), (0, 0), (0, 0), (0, 0)), [], active=False)
    return dict(ui_node("Root_Bottom", ui_rect((0, 0), (0, 0), ORIGIN, size(1080, 1920), (0, 0)), [], [
        mask_bg, step1, step2, step3, step4, step6, step8, step6_1, step6_2, step7, count]),
        transform={"scale": [SCALE, SCALE, 1]})


def succeed_box():
    keys = ui_node("Key", ui_at(0, 385, 300, 90), [], [
        ui_node("Item%d" % k, ui_at((k - 1) * 95, 0, 80, 80), [image("end_boxkey")]) for k in range(3)])
    claim = ui_node("Btn_Normal", ui_at(0, -440, 420, 120), [image("btn_orange", raycast=True, sliced=True),
                                                            {"type": "Button", "transition": "ColorTint"}], [
        ui_text("Text", ui_at(0, 0, 390, 100), "", 44, key="tut_claim"),
        dict(ui_node("TutorialTips", ui_at(0, 110, 96, 64), [image("pointer")], active=False),
             transform={"rotation": [0, 0, -90]})])
    return ui_node("SucceedBox", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [
        ui_node("zi", ui_at(0, 610, 500, 163), [image("shengli_victory")]),
        results.row("Txt_Time", "end_time", "Time", -190, 455),
        results.row("Txt_Harm", "end_harm", "harm", 190, 455),
        keys,
        ui_node("BoxList", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [results.chest(i) for i in range(9)]),
        claim])


def step5():
    first = results.chest(0)
    x, y = first["components"][0]["anchoredPosition"]
    lead = ui_node("BG", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("dim", "#00000080", raycast=True),
                                                                  group()], [
        ui_node("BoxItem", ui_at(x, y + 70, 230, 230), [image(None, "#FFFFFF00", raycast=True), button_comp()])])
    double = ui_node("DoubleAward", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("dim", raycast=True)], [
        ui_node("Double", ui_at(0, 120, 760, 420), [image("dialog_bg", sliced=True)], [
            results.label("Title", ui_at(0, 130, 700, 80), "end_gold", "", 52),
            ui_node("Icon", ui_at(-170, -10, 120, 120), [image("signinicon_coin")]),
            results.label("double_txt", ui_at(60, -10, 340, 110), None, "0", 72, "#8A4B0C")]),
        ui_node("BG", ui_at(0, -200, 460, 130), [group()], [
            results.button("Btn_Video", "btn_green", 0, 0, 460, 130, "end_double")]),
        results.button("Btn_Close", "btn_grey", 0, -360, 380, 110, "end_no_thanks", text_size=40)], active=False)
    box = ui_node("EndSucceedBox", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)),
                  [{"type": "Animator", "controller": "multi/kui_tutorialpanel:succeedbox"}], [
        ui_node("Card", ui_at(0, 70, 920, 1320), [image("dialog_bg", sliced=True)]),
        succeed_box()])
    return ui_node("Step5", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("dim")], [box, lead, double],
                   active=False)


def succeedbox_controller():
    return {"parameters": [], "states": [
        {"name": "KUI_EndPanelAnim_SucceedBox", "length": 0.35, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 0.9], [0.2, 1.03], [0.35, 1]]}]},
        {"name": "Exit", "length": 0.2, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 0.92]]}]}]}


def panel():
    return {"name": "KUI_TutorialPanel", "components": [ui_rect((0, 0), (1, 1), (0, 0), (0, 0))], "children": [
        ui_node("BG", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [image(None, "#00000001", raycast=True), button_comp()],
                active=False),
        ui_node("Root_Top", ui_rect((0, 0), (1, 1), (0, 0), (0, 0))),
        root_bottom(),
        step5()]}


def step4_effect():
    """The step-4 effect on the field: a golden ring with a double arrow along the lane."""
    b = Bundle("eff_step4tutorial")
    ring = b.shape("ring", shape="circle", width=128, height=128, fill="#FFEB3B30", outline="#FFEB3B",
                   outlineWidth=8)
    arrows = b.shape("arrows", shape="roundrect", width=256, height=96, fill="#00000000", outline="#00000000",
                     outlineWidth=0, label="\u2191 \u2193", labelColor="#FFEB3B", labelSize=72)
    b.save(node("eff_step4tutorial", (0, 0, 0), None, [
        node("ring", (0, 0.05, 0), [sprite(ring, (4, 4), order=5)]),
        node("arrows", (0, 1.2, 0), [sprite(arrows, (3, 1.1), order=6)])]))
    return "eff_step4tutorial"


def add_language():
    """The overlay's keys, one block at the end of each language table."""
    folder = os.path.join(ASSETS, '..', 'resources', 'language')
    for column, table in ((0, "English.txt"), (1, "Chinese.txt")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        keys = {entry.split("=", 1)[0] for entry in lines if "=" in entry}
        lines += ["%s=%s" % (key, texts[column]) for key, texts in LANGUAGE.items() if key not in keys]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def build():
    add_language()
    write(os.path.join(FOLDER, 'KUI_TutorialPanel.json'), panel())
    write(os.path.join(FOLDER, 'succeedbox.json'), succeedbox_controller())
    write(os.path.join(FOLDER, 'bundle.json'), {"assets": [
        {"name": "succeedbox", "type": "controller", "file": "succeedbox.json"},
        {"name": "KUI_TutorialPanel", "type": "prefab", "file": "KUI_TutorialPanel.json"}]})
    effect = step4_effect()
    path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(path) as f:
        manifest = json.load(f)
    manifest["bundles"]["multi/kui_tutorialpanel"] = ["multi/normalaltas", "multi/kui_endpanel"]
    manifest["bundles"]["single/prefab/" + effect] = []
    write(path, manifest)
