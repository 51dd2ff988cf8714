"""The battle HUD's recruit bar: the children of the four recruit cards "CreateList/BG/Content/createarmyitem0"
to "3" (icon, name, level and price badges, training mask, count badge, cancel button, markers and effects),
the cards' press animation, and the card pictures of the shared atlas "multi/normalaltas": the locked
portraits "army<t>_<s>_Lock" beside the atlas's "army<t>_<s>", the locked archer and mage cards
"gamecreateun2lv1" and "gamecreateun3lv1", and the backgrounds "GameCreateArmyBG0" to "4" (skin rarity 0-3,
then unusable) and "GameCreateArmyBGLock". Called by make_battle_content.py after the HUD is written."""
import json
import os

from make_battle_content import (ARMY_KEYS, ASSETS, CARD_ARMY, SOUNDS, ui_at, ui_image, ui_node, ui_rect,
                                 ui_text, write)

ATLAS = os.path.join(ASSETS, 'multi', 'normalaltas', 'bundle.json')
HUD = os.path.join(ASSETS, 'multi', 'kui_gamepanel')
# What a recruit card plays: the click and the type's level-up on the board.
RECRUIT_SOUNDS = ("onclick", "soure_bingzhongshengji")
# Board types in card order (miner, sword, archer, mage): the symbol of each, as the atlas's portraits.
SYMBOLS = ("\u2692", "\u2694", "\u27B6", "\u2726")
# Card backgrounds: skin rarity 0 to 3, then the unusable card; the locked card is darker still.
BACKGROUNDS = [("#3A7BD5", "#1E3F73"), ("#8E4FB8", "#4A2163"), ("#F0932B", "#8A4B0C"), ("#E5484D", "#7A1418"),
               ("#4A5058", "#2A2E33")]
LOCKED_BG = ("#262B31", "#15181B")
SKINS = 9


def card_shapes():
    """The recruit cards' pictures: locked portraits, locked cards, backgrounds and the card's badges."""
    shapes = []

    def locked(name, label):
        shapes.append(dict(name=name, shape="circle", width=128, height=128, fill="#5F656C", outline="#3A3E43",
                           outlineWidth=6, label=label, labelColor="#B8BDC2", labelSize=40))

    locked("army0_0_Lock", "%s0" % SYMBOLS[0])
    for t in (1, 2, 3):
        for s in range(SKINS):
            locked("army%d_%d_Lock" % (t, s), "%s%d" % (SYMBOLS[t], s))
    for t, level in ((2, 2), (3, 3)):
        shapes.append(dict(name="gamecreateun%dlv1" % t, shape="circle", width=128, height=128, fill="#2E3338",
                           outline="#4A5058", outlineWidth=6, label="Lv%d" % level, labelColor="#8A9096",
                           labelSize=40))
    for k, (fill, dark) in enumerate(BACKGROUNDS):
        shapes.append(dict(name="GameCreateArmyBG%d" % k, shape="roundrect", width=160, height=96, fill=fill,
                           outline=dark, outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]))
    shapes.append(dict(name="GameCreateArmyBGLock", shape="roundrect", width=160, height=96, fill=LOCKED_BG[0],
                       outline=LOCKED_BG[1], outlineWidth=6, cornerRadius=28, border=[36, 36, 36, 36]))
    shapes += [
        dict(name="card_mask", shape="roundrect", width=160, height=96, fill="#000000FF", outline="#000000FF",
             cornerRadius=28, border=[36, 36, 36, 36]),
        dict(name="card_count", shape="circle", width=64, height=64, fill="#FFD54F", outline="#8A6D00",
             outlineWidth=4),
        dict(name="card_cancel", shape="circle", width=64, height=64, fill="#E5484D", outline="#FFFFFF",
             outlineWidth=4, label="\u00D7", labelColor="#FFFFFF", labelSize=44),
        dict(name="card_new", shape="roundrect", width=96, height=48, fill="#E53935", outline="#FFFFFF",
             outlineWidth=3, cornerRadius=20, label="NEW", labelColor="#FFFFFF", labelSize=30),
        dict(name="card_limit", shape="roundrect", width=128, height=56, fill="#B71C1CE0", outline="#FFCDD2",
             outlineWidth=3, cornerRadius=22, label="MAX", labelColor="#FFFFFF", labelSize=36),
        dict(name="card_buff", shape="arrow", width=64, height=64, fill="#7CFC00", outline="#2E7D32",
             outlineWidth=4),
        dict(name="card_tip", shape="arrow", width=96, height=64, fill="#FFEB3B", outline="#8A6D00",
             outlineWidth=4),
    ]
    return shapes


def add_atlas_shapes():
    with open(ATLAS) as f:
        atlas = json.load(f)
    ours = card_shapes()
    names = {s["name"] for s in ours}
    atlas["assets"] = [a for a in atlas["assets"] if a.get("name") not in names] + [dict(type="shape", **s)
                                                                                     for s in ours]
    write(ATLAS, atlas)


def card_controller():
    """A card's press: its icon swells and settles."""
    return {"parameters": [], "states": [
        {"name": "Create", "length": 0.25, "tracks": [
            {"path": "Icon", "property": "scale", "keys": [[0, 1], [0.12, 1.2], [0.25, 1]],
             "interpolation": "smooth"}]}]}


def card(index, army):
    """Card `index` (240 x 150, the place of the earlier recruit button) of army kind `army`."""
    image = ui_image("GameCreateArmyBG0", raycast=True)
    image["imageType"] = "Sliced"
    mask = ui_image("card_mask", "#000000A0")
    mask.update({"imageType": "Filled", "fillMethod": "Vertical", "fillOrigin": 0, "fillAmount": 1})
    children = [
        ui_node("Icon", ui_at(-62, 8, 100, 100), [ui_image("army%d_0" % index)]),
        ui_text("Txt_Name", ui_at(52, 40, 130, 50), "", 32, key=ARMY_KEYS[army]),
        ui_node("LevelBg", ui_at(-62, -52, 84, 36), [ui_image("lv_plate", "#10181FC0")]),
        ui_text("Txt_Level", ui_at(-62, -52, 80, 34), "", 26),
        ui_node("GoldBg", ui_at(10, -30, 44, 44), [ui_image("gem")]),
        ui_text("Txt_Price", ui_at(75, -30, 90, 56), "", 40, "#FFE9A0"),
        ui_node("Img_Mask", ui_at(0, 0, 240, 150), [mask], active=False),
        ui_node("CountBg", ui_at(-104, 62, 58, 58), [ui_image("card_count")], [
            ui_text("Txt_Count", ui_at(0, 0, 56, 50), "", 32, "#3B2A14")], active=False),
        ui_node("Btn_Cancel", ui_at(104, 62, 62, 62), [ui_image("card_cancel", raycast=True),
                                                       {"type": "Button", "transition": "ColorTint"}], active=False),
        ui_node("TipsNew", ui_at(0, 75, 96, 44), [ui_image("card_new")], active=False),
        ui_node("Limit", ui_at(0, 0, 150, 60), [ui_image("card_limit")], active=False),
        ui_node("TutorialTips", ui_at(0, 120, 80, 64), [ui_image("card_tip")], active=False),
        ui_node("eff_jiantou", ui_at(95, 8, 44, 44), [ui_image("card_buff")], active=False),
        ui_node("eff_shengji", ui_at(-62, 8, 130, 130), [ui_image("firework", "#FFD54FC0")], active=False),
    ]
    return ui_node("createarmyitem%d" % index, ui_at(-390 + 260 * index, 35.9, 240, 150),
                   [image, {"type": "Animator", "controller": "multi/kui_gamepanel:card"}], children)


def build():
    """Rewrites the HUD's recruit cards with their children and adds the cards' pictures to the atlas."""
    missing = [s for s in RECRUIT_SOUNDS if s not in SOUNDS]
    assert not missing, "recruit sounds missing from the battle's sounds: %s" % missing
    add_atlas_shapes()
    path = os.path.join(HUD, 'KUI_GamePanel.json')
    with open(path) as f:
        panel = json.load(f)
    create = next(c for c in panel["children"] if c["name"] == "CreateList")
    bar = next(c for c in create["children"] if c["name"] == "BG")
    content = next(c for c in bar["children"] if c["name"] == "Content")
    content["children"] = [card(i, army) for i, army in enumerate(CARD_ARMY)]
    write(path, panel)
    write(os.path.join(HUD, 'card.json'), card_controller())
    bundle_path = os.path.join(HUD, 'bundle.json')
    with open(bundle_path) as f:
        bundle = json.load(f)
    if not any(a["name"] == "card" for a in bundle["assets"]):
        bundle["assets"].append({"name": "card", "type": "controller", "file": "card.json"})
    write(bundle_path, bundle)
