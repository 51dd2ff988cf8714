"""The bosses' content: the three boss models with their blow, roar and idle states, their blow, rage
and shield effects, and the ape's slam "yuanren_boss_attack1" and the fire-breather's pool
"penghuo_boss_attack1". Called by make_battle_content.main(); returns the prefab names it wrote."""
import copy

import make_battle_content as mbc
from make_battle_content import Bundle, node, sprite

# The bosses' blows by flag: their states keep the flag's name (the behaviours test "Attack", "Attack1"
# and "Attack2"), and "JiFei" leads into the roar "BaoZou". Lengths in seconds.
BOSS_BLOWS = {"Attack": 0.8, "Attack1": 1.0, "Attack2": 0.9}
ROAR = ("JiFei", "BaoZou", 1.2)
# The effect children of every boss model, hidden: the two forward blows' slashes, the rage glow and the
# shield.
BOSS_EFFECTS = [("eff_attack", "diamond", "#FFFFFFB0", (2.4, 0.8), (0, 1.2, -1.6)),
                ("eff_attack2", "diamond", "#FFE080B0", (2.8, 0.9), (0, 1.0, -1.6)),
                ("eff_kuangbao", "star", "#FF303080", (3.6, 3.6), (0, 1.4, 0.1)),
                ("eff_dun", "circle", "#80D0FF70", (3.4, 3.4), (0, 1.4, -0.2))]


def boss_controller():
    """The monster controller with the boss's state names: blows named as their flags, the roar "BaoZou"
    through "JiFei", each raising "ShoutMonter" before "NewMonterShout"."""
    doc = copy.deepcopy(mbc.unit_controller(False, y=mbc.mode_height((3.0, 3.0))))
    renames = {mbc.MONSTER_STATE_OF_FLAG[flag]: flag for flag in BOSS_BLOWS if flag in mbc.MONSTER_STATE_OF_FLAG}
    renames[ROAR[0]] = ROAR[1]
    for state in doc["states"]:
        old = state["name"]
        state["name"] = renames.get(old, old)
        length = BOSS_BLOWS.get(state["name"]) or (ROAR[2] if state["name"] == ROAR[1] else None)
        if length is None:
            continue
        state["length"] = length
        events = mbc.MONSTER_ATTACK_EVENTS
        if state["name"] == ROAR[1]:
            # The roar stands where the knock-up was: it ends a knock as that clip did.
            events = events + [("PlayMonterJitui", 1.0)]
        state["events"] = mbc.timed(events, length)
        for track in state["tracks"]:
            last = track["keys"][-1]
            last[0] = length
            track["keys"][1][0] = round(length * 0.4, 3)
    for transition in doc["transitions"]:
        for end in ("from", "to"):
            transition[end] = renames.get(transition[end], transition[end])
    return doc


def boss_model(name, label):
    fill, _ = mbc.MONSTER
    b = Bundle(name)
    picture = b.shape("model", shape="star", width=192, height=192, fill=fill, outline="#FFD700", outlineWidth=10,
                      label=label, labelColor="#FFFFFF", labelSize=64)
    children = mbc.model_body(b, picture, (3.0, 3.0)) + mbc.effect_children(b, False)
    for child, form, colour, size, at in BOSS_EFFECTS:
        pic = b.shape(child, shape=form, width=128, height=128, fill=colour, outline="#FFFFFF", outlineWidth=5)
        children.append(node(child, at, [sprite(pic, size, order=4)], active=False))
    components = mbc.unit_components(b, False, speed=3, radius=0.5, y=mbc.mode_height((3.0, 3.0)))
    b.files["unit.json"] = boss_controller()
    b.save(node(name, mbc.MONSTER_TEMPLATE_POS, components, children))


def ground_effect(name, fill, outline, radius, pulse):
    """A flat ring on the ground of the given radius, pulsing while it is shown."""
    b = Bundle(name)
    ring = b.shape("ring", shape="circle", width=128, height=128, fill=fill, outline=outline, outlineWidth=10)
    anim = b.controller("pulse", {"parameters": [], "states": [
        {"name": "Show", "length": pulse, "loop": True,
         "tracks": [{"path": "ring", "property": "scale", "keys": [[0, 0.9], [pulse / 2, 1.05], [pulse, 0.9]]}]}]})
    b.save(node(name, (0, 0, 0), [{"type": "Animator", "controller": anim}],
                [node("ring", (0, 0.06, 0), [sprite(ring, (radius * 2, radius * 2), billboard=False, order=0)],
                      rotation=(90, 0, 0))]))


def build():
    for name, label in mbc.BOSSES:
        boss_model(name, label)
    ground_effect("yuanren_boss_attack1", "#C8A06060", "#FFE0A0", 2.0, 0.5)
    ground_effect("penghuo_boss_attack1", "#FF501070", "#FFB030", 2.5, 0.3)
    return ["yuanren_boss_attack1", "penghuo_boss_attack1"]
