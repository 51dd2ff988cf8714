#!/usr/bin/env python3
"""Writes the battlefield's placeholder bundles "single/prefab/<name>": the four scene sets (scene, both
barricade rows, headquarters, enemy base, oil field) and the arrow towers of both sides for the nine
tower skins; every unit and boss model the battle can ask for, the bomber and the appearance effect; the
sound player's three audio templates and its sounds "single/sound/<name>" (synthesised placeholders); the
grey screen, the portal and red-line markers and the battle HUD "multi/kui_gamepanel"; and adds them to
the manifest. Each bundle carries its own pictures, so none depends on another. Run from
anywhere; it rewrites these bundles and the manifest's entries for them."""
import json
import os
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')
PREFIX = 'single/prefab/'
SOUND_PREFIX = 'single/sound/'

# The player's side is blue, the monsters' side red, everywhere.
ARMY = ("#3A7BD5", "#1E3F73")
MONSTER = ("#D64541", "#6E1F1A")

# The looks of the scene sets by template name: ground, lane, scenery colours and the scenery's shape.
SCENES = {
    "scene0": dict(title="1", ground="#5E9E45", edge="#3F6E2E", lane="#9C7A4E", prop="#2F7A32",
                   propEdge="#1B4A1D", prop2="#7A5A3A", shape="circle", hill="#4C8A5A"),
    "scene2": dict(title="2", ground="#D9B66C", edge="#A8873F", lane="#B88E55", prop="#5E9E4A",
                   propEdge="#35632A", prop2="#A87B4A", shape="roundrect", hill="#C49A58"),
    "scene3": dict(title="3", ground="#DCE6EF", edge="#A9B9C8", lane="#9FAFBF", prop="#2F6A5A",
                   propEdge="#1A3F35", prop2="#FFFFFF", shape="diamond", hill="#B8C8D8"),
    "scene1": dict(title="4", ground="#5A3A34", edge="#3A2420", lane="#7E4E3E", prop="#E0652A",
                   propEdge="#7A2A10", prop2="#2A1A18", shape="star", hill="#6E3A30"),
}
OILFIELDS = {"scene0_oilfield": "scene0", "scene2_oilfield": "scene2", "scene3_oilfield": "scene3",
             "scene1_oilfield": "scene1"}
TOWER_SKINS = 9
# Below this depth the scenery on the right (+x) would stand behind the home board only.
NEAR_Z = 20
FENCES = 7


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


class Bundle:
    """One bundle "single/prefab/<name>": its shapes, controllers and the prefab of the same name."""

    def __init__(self, name):
        self.name = name
        self.assets = []
        self.files = {}

    def shape(self, name, **fields):
        self.assets.append(dict(type="shape", name=name, **fields))
        return PREFIX + self.name + ":" + name + "sp"

    def controller(self, name, doc):
        self.assets.append({"name": name, "type": "controller", "file": name + ".json"})
        self.files[name + ".json"] = doc
        return PREFIX + self.name + ":" + name

    def save(self, prefab):
        folder = os.path.join(ASSETS, PREFIX + self.name)
        self.assets.append({"name": self.name, "type": "prefab", "file": self.name + ".json"})
        self.files[self.name + ".json"] = prefab
        for file, doc in self.files.items():
            write(os.path.join(folder, file), doc)
        write(os.path.join(folder, "bundle.json"), {"assets": self.assets})


def sprite(ref, size, billboard=True, order=0, color="#FFFFFF"):
    return {"type": "SpriteRenderer", "sprite": ref, "size": list(size), "color": color, "billboard": billboard,
            "sortingOrder": order}


def node(name, position=(0, 0, 0), components=None, children=None, active=True, rotation=None):
    o = {"name": name, "transform": {"position": list(position)}}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def flat(name, ref, position, size, order):
    """A sprite lying on the ground (its x-y plane turned flat), length along z."""
    return node(name, position, [sprite(ref, size, billboard=False, order=order)], rotation=(90, 0, 0))


def strips(name, ref, x, width, z_from, z_to, y, order):
    """Flat tiles of ground covering x +- width / 2 and z_from to z_to, laid at most 5 apart across and 10
    along, each 1.5 larger than its step: the software path draws a tile as a parallelogram, and the
    overlap hides the slivers in which that differs from the true shape."""
    across = max(1, int(-(-width // 5)))
    step = width / across
    tiles = []
    for i, z in enumerate(range(z_from, z_to, 10)):
        for j in range(across):
            cx = x - width / 2 + step * (j + 0.5)
            tiles.append(flat("%s_%d_%d" % (name, i, j), ref, (round(cx, 3), y, z + 5),
                              (round(step + 1.5, 3), 11.5), order))
    return tiles


def hp_bar(b, fill):
    back = b.shape("hp_back", shape="rect", width=64, height=12, fill="#202020", outline="#000000", outlineWidth=2)
    front = b.shape("hp_fill", shape="rect", width=64, height=12, fill=fill, outline=fill)
    return node("HpShow", (0, 3.6, 0), [sprite(back, (2.4, 0.3), order=6)], [
        node("hpProgress", (0, 0, 0), [sprite(front, (2.4, 0.3), order=7)])], active=False)


def scene_set(name):
    look = SCENES[name]
    b = Bundle(name)
    ground = b.shape("ground", shape="rect", width=64, height=64, fill=look["ground"], outline=look["ground"])
    lane = b.shape("lane", shape="rect", width=64, height=64, fill=look["lane"], outline=look["lane"])
    hill = b.shape("hill", shape="circle", width=256, height=128, fill=look["hill"], outline=look["edge"],
                   outlineWidth=6)
    tree = b.shape("prop", shape=look["shape"], width=96, height=128, fill=look["prop"], outline=look["propEdge"],
                   outlineWidth=6)
    rock = b.shape("rock", shape="hexagon", width=96, height=64, fill=look["prop2"], outline=look["edge"],
                   outlineWidth=5)
    flag = b.shape("flag", shape="roundrect", width=160, height=96, fill="#F4EBD0", outline=look["edge"],
                   outlineWidth=6, cornerRadius=18, label=look["title"], labelColor="#3B2A14", labelSize=64)
    children = [
        # The battlefield: the ground and the lane from behind the headquarters to past the enemy base.
        # The battle camera looks down the lane from its player's end, so it never sees the near ground
        # at x beyond 3.5; the home camera looks across from +x and sees that ground only behind the
        # board. That corner is left out, the ground's far right part comes separately.
    ]
    # In tiles: a camera looking along the ground sees each tile small and undistorted, and the tiles
    # out of its view cost nothing.
    children += strips("ground", ground, -6.75, 20.5, -20, 90, -0.02, -30)
    children += strips("ground_far", ground, 10.25, 13.5, NEAR_Z, 90, -0.02, -30)
    children += strips("lane", lane, 0, 7, -15, 85, -0.01, -29)
    # Hills along both sides of the lane and scenery between them and the lane; at home the camera
    # looks across the lane from +x, so the row at negative x is the backdrop.
    for i, z in enumerate(range(-12, 90, 8)):
        for side in (-1, 1) if z >= NEAR_Z else (-1,):
            children.append(node("hill_%s%d" % ("l" if side < 0 else "r", i), (side * 11, 1.4, z + (i % 2) * 3),
                                 [sprite(hill, (7, 3.5), order=-20)]))
    for i, z in enumerate(range(-9, 90, 5)):
        for side in (-1, 1) if z >= NEAR_Z else (-1,):
            x = side * (5.5 + (i % 3) * 0.9)
            if i % 3 == 1:
                children.append(node("rock_%s%d" % ("l" if side < 0 else "r", i), (x, 0.35, z),
                                     [sprite(rock, (1.2, 0.8), order=-10)]))
            else:
                children.append(node("prop_%s%d" % ("l" if side < 0 else "r", i), (x, 0.9, z),
                                     [sprite(tree, (1.4, 1.9), order=-10)]))
    # The set's banner: its number, on a post behind the home screen's skirmish.
    children.append(node("banner", (-3.2, 0.8, -5.0), [sprite(flag, (1.4, 0.85), order=-9)]))
    children.append(ground_trigger())
    b.save(node(name, (0, 0, 0), None, children))


def base(name, side, set_name):
    fill, outline = ARMY if side == "army" else MONSTER
    look = SCENES[set_name]
    b = Bundle(name)
    label = ("HQ" if side == "army" else "BASE") + look["title"]
    model = b.shape("mode", shape="roundrect", width=160, height=192, fill=fill, outline=look["edge"],
                    outlineWidth=10, cornerRadius=20, label=label, labelColor="#FFFFFF", labelSize=40)
    shield = b.shape("shield", shape="circle", width=160, height=160, fill="#7FD3FF55", outline="#7FD3FF",
                     outlineWidth=6)
    boom = b.shape("boom", shape="star", width=160, height=160, fill="#FFB030", outline="#A04010", outlineWidth=6)
    # The hit box the shots and monsters find the base by (tagged below), and the obstacle the base
    # switches on while someone stands close (off until then, so nobody is pushed at a battle start).
    # Its radius and a unit's (0.12) stay under 1, so a miner walking in reaches the line 1 ahead of the
    # base where it pays its load.
    components = [{"type": "NavMeshObstacle", "shape": "Capsule", "radius": 0.7, "enabled": False}]
    b.save(tagged(node(name, (0, 0, 0), components, [
        node("mode", (0, 1.5, 0), [sprite(model, (2.5, 3.0), order=2)]),
        node("eff_hudun", (0, 1.5, 0), [sprite(shield, (3.6, 3.6), order=3)], active=False),
        node("effdead", (0, 1.5, 0), [sprite(boom, (3.4, 3.4), order=4)], active=False),
        hp_bar(b, "#3FBF4F" if side == "army" else "#E04040"),
        node("HpShowPoint", (0, 4.2, 0)),
    ]), "playGuard" if side == "army" else "monterGuard", (2.6, 3.2, 2.0), center=(0, 1.5, 0)))


def small_bar(b, fill, width, y):
    """The bar of a barricade or an arrow tower: `width` wide, `y` above its object, hidden. The code
    shrinks its fill toward the left end."""
    back = b.shape("small_hp_back", shape="rect", width=64, height=8, fill="#202020", outline="#000000",
                   outlineWidth=2)
    front = b.shape("small_hp_fill", shape="rect", width=64, height=8, fill=fill, outline=fill)
    return node("HpShow", (0, y, 0), [sprite(back, (width, 0.12), order=6)], [
        node("hpProgress", (0, 0, 0), [sprite(front, (width, 0.12), order=7)])], active=False)


def fence_bar(b):
    """A barricade's bar: one unit wide, as the bar's code expects, with a white fill that the barricade
    tints in its side's colour."""
    return small_bar(b, "#FFFFFF", 1.0, 0.95)


def fence_row(name, side):
    fill, outline = ARMY if side == "army" else MONSTER
    b = Bundle(name)
    fence = b.shape("fence", shape="rect", width=96, height=64, fill=fill, outline=outline, outlineWidth=6,
                    label="#", labelColor="#FFFFFF", labelSize=40)
    spark = b.shape("spark", shape="star", width=64, height=64, fill="#FFE08A", outline="#A07010", outlineWidth=4)
    # The fences across the lane, then the hit effects of its left and right halves (not fences). Each
    # fence carries its hit box (tagged "jidi", which the hit routing tests on the box itself), its
    # navigation obstacle and its HP bar.
    children = []
    for i in range(FENCES):
        fence_node = node("zhalan_%d" % i, (-3.0 + i, 0.45, 0), [
            sprite(fence, (0.95, 0.7), order=1),
            {"type": "TriggerEnter"},
            {"type": "BoxCollider", "isTrigger": True, "size": [0.95, 0.9, 0.5]},
            {"type": "NavMeshObstacle", "shape": "Box", "size": [0.95, 0.9, 0.5]}], [fence_bar(b)])
        fence_node["tag"] = "jidi"
        children.append(fence_node)
    children.append(node("eff_left", (-1.5, 0.8, 0), [sprite(spark, (0.8, 0.8), order=2)], active=False))
    children.append(node("eff_right", (2.0, 0.8, 0), [sprite(spark, (0.8, 0.8), order=2)], active=False))
    b.save(node(name, (0, 0, 0), None, children))


def oilfield(name):
    look = SCENES[OILFIELDS[name]]
    b = Bundle(name)
    ore = b.shape("ore", shape="hexagon", width=128, height=96, fill="#E8C040", outline=look["edge"],
                  outlineWidth=8, label=look["title"], labelColor="#5A3A08", labelSize=40)
    b.save(node(name, (0, 0, 0), None, [node("mode", (0, 0.5, 0), [sprite(ore, (1.5, 1.1), order=1)])]))


def tower_controller(event):
    return {
        "parameters": [{"name": "Attack", "type": "bool", "default": False}],
        "states": [
            {"name": "Idle", "length": 1.0, "loop": True, "tracks": []},
            {"name": "Attack", "length": 0.8, "loop": True, "tracks": [
                {"path": "", "property": "scale", "keys": [[0, 1], [0.2, 1.15], [0.8, 1]]}],
             "events": [{"time": 0.2, "function": event}]},
        ],
        "transitions": [
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]},
        ],
    }


def rise_controller():
    # The tower's own animator: its appearance, rising out of the ground.
    return {"parameters": [], "states": [
        {"name": "Idle", "length": 1.0, "loop": True, "tracks": []},
        {"name": "eff_jianta_chuxian", "length": 0.5, "tracks": [
            {"path": "jianta", "property": "position", "keys": [[0, [0, -1.0, 0]], [0.5, [0, 1.2, 0]]]}]},
    ]}


def arrow_tower(side, skin):
    name = "eff_jianta_%s_%d" % (side, skin)
    fill, outline = ARMY if side == "army" else MONSTER
    b = Bundle(name)
    model = b.shape("jianta", shape="roundrect", cornerRadius=16, width=96, height=160, fill=fill, outline=outline, outlineWidth=8,
                    label=str(skin + 1), labelColor="#FFFFFF", labelSize=44)
    bow = b.shape("gongjian", shape="diamond", width=64, height=64, fill="#C89A5A", outline="#5A3A14",
                  outlineWidth=5)
    boom = b.shape("boom", shape="star", width=128, height=128, fill="#FFB030", outline="#A04010", outlineWidth=6)
    bow_anim = b.controller("gongjian_anim", tower_controller("Shout" if side == "army" else "ShoutMonter"))
    rise = b.controller("jianta_anim", rise_controller())
    children = [
        node("effdead", (0, 1.2, 0), [sprite(boom, (2.2, 2.2), order=4)], active=False),
        small_bar(b, "#3FBF4F" if side == "army" else "#E04040", 1.4, 3.05),
        node("jianta", (0, 1.2, 0), [sprite(model, (1.3, 2.2), order=2)]),
    ]
    if side == "army":
        shield = b.shape("shield", shape="circle", width=128, height=128, fill="#7FD3FF55", outline="#7FD3FF",
                         outlineWidth=6)
        children.append(node("eff_hudun", (0, 1.2, 0), [sprite(shield, (2.6, 2.6), order=3)], active=False))
    # The bow turns to its target; its attack clip's event fires the tower's arrows.
    children.append(node("gongjian", (0, 2.5, 0), [sprite(bow, (0.6, 0.6), order=3),
                                                     {"type": "Animator", "controller": bow_anim},
                                                     {"type": "AnimationEvent"}]))
    # The hit box and the obstacle, both off until the tower is raised. The obstacle is narrower than the
    # model: the formation's outer slots stand beside the tower, and between the tower and the barricade
    # row a unit still finds its way round the row's end.
    b.save(node(name, (0, 0, 0), [{"type": "Animator", "controller": rise},
                                  {"type": "TriggerEnter"},
                                  {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0],
                                   "size": [1.3, 2.4, 1.3], "enabled": False},
                                  {"type": "NavMeshObstacle", "shape": "Capsule", "radius": 0.3,
                                   "enabled": False}], children))


# The arrows of the player's and the enemy's arrow towers: template name and the tag the hit routing
# reads.
TOWER_ARROWS = (("fangyutagongjianplay", "playjianta", "army"), ("fangyutagongjianmonter", "monterjianta", "monster"))


def tower_arrow(name, tag, side):
    fill, outline = ARMY if side == "army" else MONSTER
    b = Bundle(name)
    head = b.shape("arrow", shape="diamond", width=32, height=64, fill="#F4EBD0", outline=outline, outlineWidth=4)
    # A small moving trigger: a kinematic body, so that the physics step sweeps it between frames.
    arrow = node(name, (0, 0, 0), [sprite(head, (0.25, 0.5), order=5, color=fill),
                                   {"type": "JianMove"},
                                   {"type": "SphereCollider", "isTrigger": True, "radius": 0.25},
                                   {"type": "Rigidbody", "isKinematic": True}])
    arrow["tag"] = tag
    b.save(arrow)




# ---- hits: the hit boxes' tags, the ground trigger and the hit and explosion effects

def tagged(obj, tag, size, center=(0, 0, 0)):
    """obj as a hit box: tagged, with a trigger box of full extents `size` and the hit-box component."""
    obj["tag"] = tag
    obj.setdefault("components", []).extend([
        {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)},
        {"type": "TriggerEnter"}])
    return obj


def ground_trigger():
    """The battlefield's ground as a trigger, its top just above the ground: arrows lying on it end and
    bombs explode; shots launched 0.15 above the ground start clear of it."""
    return node("TriggerBow", (0, -0.09, 35), [
        {"type": "BoxCollider", "isTrigger": True, "size": [24, 0.22, 120]}, {"type": "TriggerBow"}])


def hit_effects():
    """The hit spark "eff", which returns itself to its pool after playing, and the bombs' explosion
    "eff_zhadanbaozha", which the ground trigger returns."""
    b = Bundle("eff")
    spark = b.shape("spark", shape="star", width=64, height=64, fill="#FFF0A0", outline="#E08020", outlineWidth=4)
    b.save(node("eff", (0, 0, 0), [{"type": "Skill", "time": 0.4, "isPool": True}],
                [node("spark", (0, 0, 0), [sprite(spark, (0.6, 0.6), order=5)])]))
    b = Bundle("eff_zhadanbaozha")
    boom = b.shape("boom", shape="star", width=128, height=128, fill="#FFB030", outline="#A04010", outlineWidth=6)
    smoke = b.shape("smoke", shape="circle", width=128, height=128, fill="#50505080", outline="#303030")
    b.save(node("eff_zhadanbaozha", (0, 0, 0), None, [
        node("smoke", (0, 0.6, 0), [sprite(smoke, (2.0, 2.0), order=4)]),
        node("boom", (0, 0.6, 0), [sprite(boom, (1.6, 1.6), order=5)])]))
    return ["eff", "eff_zhadanbaozha"]


def sword_bomber_shots():
    """The swords' run-through waves "eff_attack6_army_0" to "_2" (one per army-level band, each a sliding
    hit collider tagged "Special" that sweeps the monsters it passes) and the bombers' bomb "zhadan_1" (a
    ballistic shot tagged "zhadan1" that the ground trigger detonates). Shots carry kinematic bodies so the
    step sweeps them."""
    names = []
    for n, (fill, width) in enumerate((("#9FD8FF", 1.6), ("#7FB8FF", 2.0), ("#B08CFF", 2.4))):
        name = "eff_attack6_army_%d" % n
        b = Bundle(name)
        wave = b.shape("wave", shape="roundrect", width=192, height=96, fill=fill + "C0", outline="#FFFFFF",
                       outlineWidth=6, cornerRadius=40)
        shot = node(name, (0, 0, 0), [{"type": "Rigidbody", "isKinematic": True}, {"type": "Radar"}], [
            node("wave", (0, 0.8, 0), [sprite(wave, (width, 1.0), order=4)])])
        shot["tag"] = "Special"
        shot["components"].insert(0, {"type": "BoxCollider", "isTrigger": True, "size": [width, 1.2, 0.8],
                                      "center": [0, 0.6, 0]})
        b.save(shot)
        names.append(name)
    for n, (fill, width) in enumerate((("#FF9F9F", 1.6), ("#FF7F7F", 2.0), ("#FF5FA0", 2.4))):
        # The sword monsters' run-through: the same sweep the other way, tagged for the player's hit boxes.
        name = "eff_attack6_monster_%d" % n
        b = Bundle(name)
        wave = b.shape("wave", shape="roundrect", width=192, height=96, fill=fill + "C0", outline="#FFFFFF",
                       outlineWidth=6, cornerRadius=40)
        shot = node(name, (0, 0, 0), [{"type": "Rigidbody", "isKinematic": True}, {"type": "Radar"}], [
            node("wave", (0, 0.8, 0), [sprite(wave, (width, 1.0), order=4)])])
        shot["tag"] = "SpecialMonter"
        shot["components"].insert(0, {"type": "BoxCollider", "isTrigger": True, "size": [width, 1.2, 0.8],
                                      "center": [0, 0.6, 0]})
        b.save(shot)
        names.append(name)
    b = Bundle("zhadan_1")
    ball = b.shape("bomb", shape="circle", width=64, height=64, fill="#303030", outline="#FF8020", outlineWidth=6)
    bomb = node("zhadan_1", (0, 0, 0), [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.1},
        {"type": "Rigidbody", "isKinematic": True}, {"type": "Radar"}], [
        node("ball", (0, 0, 0), [sprite(ball, (0.4, 0.4), order=5)])])
    bomb["tag"] = "zhadan1"
    b.save(bomb)
    names.append("zhadan_1")
    return names


def ui_rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def ui_text(name, rect, text="", size=40, color="#FFFFFF", key=None):
    comps = [rect, {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": "MiddleCenter",
                    "raycastTarget": False, "fontStyle": "Bold", "outlineColor": "#00000090",
                    "outlineDistance": [2, -2], "bestFit": True, "minSize": max(12, size // 2), "maxSize": size}]
    if key:
        comps.append({"type": "LocalizitionText", "key": key})
    return {"name": name, "components": comps}


def ui_button(name, sprite, pos, size, key=None, anchor=(0.5, 0.5), children=None, label_y=0, text_size=44):
    """A button of the common atlas with its label "Text" (a language key), and more children."""
    label = ui_text("Text", ui_rect((0.5, 0.5), (0.5, 0.5), (0, label_y), (size[0] - 20, 70)), size=text_size,
                    key=key)
    return {"name": name, "components": [
        ui_rect(anchor, anchor, pos, size),
        {"type": "Image", "sprite": "multi/normalaltas:" + sprite + "sp", "imageType": "Sliced",
         "color": "#FFFFFF", "raycastTarget": True},
        {"type": "Button", "transition": "ColorTint"}], "children": [label] + (children or [])}


ARMY_KEYS = ("hud_sword", "hud_archer", "hud_mage", "hud_miner")
# The army kind of each recruit card, left to right (miner, sword, archer, mage).
CARD_ARMY = (3, 0, 1, 2)
LEVEL_INFO = ("Army1", "Army2", "Army3", "Monster1Info", "Monster2Info", "Monster3Info", "ArmySuper1", "ArmySuper2",
              "ArmySuper3", "MonsterSuper1Info", "MonsterSuper2Info", "MonsterSuper3Info", "TowerInfo", "OtherInfo")
HINTS = ("Boss", "Boss1", "Leader", "SneakAttack", "CallHelp", "ModeTypeEnd", "AttackTips", "AttackBackTips",
         "AttackTowerTips")


def ui_node(name, rect, comps=(), children=(), active=True):
    o = {"name": name, "components": [rect] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def ui_image(sprite, color="#FFFFFF", raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "multi/normalaltas:" + sprite + "sp"
    return c


def ui_at(x, y, w, h, anchor=(0.5, 0.5)):
    return ui_rect(anchor, anchor, (x, y), (w, h))


def ui_icon_button(name, sprite, x, y, size, children=(), active=True, anchor=(0.5, 0.5), comps=()):
    return ui_node(name, ui_at(x, y, size[0], size[1], anchor),
                   [ui_image(sprite, raycast=True), {"type": "Button", "transition": "ColorTint"}] + list(comps),
                   children, active)


def fading(name, rect, children, active=False):
    return ui_node(name, rect, [{"type": "CanvasGroup", "alpha": 0}], children, active)


def stance_controller():
    """The stance buttons' animation: a slow pulse while the order is in force."""
    return {"parameters": [], "states": [
        {"name": "Pulse", "length": 0.8, "loop": True, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1], [0.4, 1.08], [0.8, 1]], "interpolation": "smooth"}]}]}


def hud_panel():
    """The battle HUD "multi/kui_gamepanel": the top bar (coins, crystals, the population, the pause
    button), the recruit bar of four cards along the bottom edge, the stance, speed and super-soldier
    buttons at the right edge above it, the soft-tutorial prompts, the banners and tips (hidden until the
    battle asks for them) and the debug information. The way home stays top left. The lane between is
    left free for the camera drag behind the panel."""
    stance = "multi/kui_gamepanel:stance"
    cards = []
    for i, army in enumerate(CARD_ARMY):
        price = ui_text("Txt_Price", ui_rect((0.5, 0.5), (0.5, 0.5), (0, -35), (200, 56)), "0", 42, "#FFE9A0")
        cards.append(ui_button("createarmyitem%d" % i, "btn_blue", (-390 + 260 * i, 35.9), (240, 150),
                               ARMY_KEYS[army], children=[price], label_y=28, text_size=40))
    prompt = lambda: ui_text("TutorialTips", ui_at(-190, 0, 220, 70), "", 36, "#FFEB3B", key="hud_tip_stance")
    top = ui_node("Top", ui_rect((0.5, 1), (0.5, 1), (0, -200), (1080, 150)), [], [
        ui_node("Bg", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [ui_image(None, "#10181FCC")]),
        ui_node("Coin", ui_at(-400, 0, 230, 100), [ui_image(None, "#FFFFFF00", raycast=True),
                                                  {"type": "Button", "transition": "None"}], [
            ui_node("CoinBg", ui_at(-60, 0, 72, 72), [ui_image("coin")], [
                ui_node("eff_light", ui_at(0, 0, 110, 110), [ui_image("badge", "#FFF36B80")], active=False)]),
            ui_text("CoinCount", ui_at(40, 0, 150, 70), "0", 40, "#FFE9A0")]),
        ui_node("Gold", ui_at(-90, 0, 280, 100), [], [
            ui_node("Img_GoldCount", ui_at(-90, 0, 72, 72), [ui_image("gem")]),
            ui_text("Txt_GoldCount", ui_at(30, 0, 170, 80), "0", 52, "#BDF0FF"),
            ui_icon_button("Info", "btn_grey", 150, 0, (60, 60), active=False)]),
        ui_node("Hero", ui_at(190, 0, 260, 100), [], [
            ui_node("Img_HeroCount", ui_at(-80, 0, 72, 72), [ui_image("army_icon")]),
            ui_text("Txt_HeroCount", ui_at(30, 0, 170, 80), "0/50", 48)]),
        ui_icon_button("Btn_Pause", "pause", 440, 0, (96, 96)),
        ui_node("HpShow", ui_at(0, -130, 700, 60), [], [
            ui_node("hpBar", ui_at(0, 0, 700, 40), [ui_image("bar", "#E5484D")])]),
        ui_node("DefencePro", ui_at(0, -120, 700, 80), [], [
            ui_node("Progress", ui_at(0, 0, 600, 24), [ui_image("bar", "#3FAE5A")]),
            ui_node("Play", ui_at(-260, -65, 48, 48), [ui_image("badge"), {"type": "Animator"}]),
            ui_node("Qizi", ui_at(250, 0, 48, 48), [ui_image("badge", "#FFD54F")])], active=False)])
    create = ui_node("CreateList", ui_rect((0, 0), (1, 0), (0, 0), (0, 600), (0.5, 0)), [], [
        ui_node("BG", ui_rect((0.5, 0), (0.5, 0), (0, 95), (1080, 190)), [], [
            ui_node("Bg", ui_at(0, 0, 1080, 190), [ui_image(None, "#10181F99")]),
            ui_node("Content", ui_at(0, 0, 1080, 190), [], cards)]),
        ui_node("GameState", ui_rect((1, 0), (1, 0), (0, 330), (0, 0)), [], [
            ui_icon_button("Btn_Guard", "gamestate_offguard", -67.5, 0, (120, 120), [prompt()],
                           comps=[{"type": "Animator", "controller": stance}]),
            ui_icon_button("Btn_Attack", "gamestate_offattack", -67.5, 140, (120, 120), [prompt()],
                           comps=[{"type": "Animator", "controller": stance}]),
            ui_icon_button("Btn_Speed", "speed", -67.5, 280, (110, 110)),
            ui_icon_button("Btn_Ad", "super_ad", -67.5, 420, (110, 110), active=False),
            ui_icon_button("Btn_Skip", "btn_grey", -200, 280, (100, 80), active=False),
            ui_icon_button("Btn_Clear", "btn_grey", -200, 420, (100, 80), active=False),
            fading("Tutorial_Attack", ui_at(-230, 140, 260, 80), [
                ui_text("Text", ui_at(0, 0, 260, 80), "", 40, "#FFEB3B", key="hud_tip_attack")])]),
        ui_node("Tutorial", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [
            fading("DragCamera", ui_rect((0.5, 0), (0.5, 0), (0, 900), (360, 120)), [
                ui_node("welcome", ui_at(0, 0, 360, 120), [ui_image("huadong")])])]),
        ui_node("TimeLimitMode", ui_rect((0.5, 1), (0.5, 1), (0, -80), (600, 80)), [{"type": "Animator"}], [
            ui_node("ProressTime", ui_at(0, 0, 600, 80), [{"type": "Animator"}]),
            ui_text("TimeForward", ui_at(-120, 0, 100, 60), "", 40),
            ui_text("TimeMiddle", ui_at(0, 0, 100, 60), "", 40),
            ui_text("TimeEnd", ui_at(120, 0, 100, 60), "", 40),
            ui_node("ProressBg", ui_at(0, -40, 600, 20), [ui_image("bar", "#10181F")], [
                ui_node("ProressValue", ui_at(0, 0, 600, 20), [ui_image("bar", "#FFD54F")])])], active=False),
        ui_icon_button("Btn_Failed", "renshu", 257, 260, (160, 96), active=False)])
    info = ui_node("LevelInfo", ui_rect((0, 1), (0, 1), (300, -700), (560, 900)), [ui_image(None, "#000000A0")],
                   [ui_text(name, ui_at(0, 420 - 64 * k, 540, 60), "", 22) for k, name in enumerate(LEVEL_INFO)],
                   active=False)
    hints = ui_node("Hint", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [
        ui_text(name, ui_at(0, 300, 800, 90), "", 48, "#FF6B6B") for name in HINTS])
    for h in hints["children"]:
        h["active"] = False
    panel = {"name": "KUI_GamePanel", "components": [
        ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "multi/ui_common:panel"}], "children": [
        ui_node("Root_Top", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [top]),
        create,
        ui_node("RootFlyTxt", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [
            ui_text("FlyTxtPrefab", ui_at(0, 0, 200, 60), "", 40, "#FFE9A0"),
            ui_text("FlyTxtPrefab_1", ui_at(0, 0, 200, 60), "", 40, "#FF6B6B")]),
        hints,
        ui_node("hongkuang", ui_rect((0, 0), (1, 1), (0, 0), (0, 0)), [ui_image(None, "#FF000030")], active=False),
        ui_node("TipsNewMonster", ui_rect((0.5, 1), (0.5, 1), (0, -420), (420, 200)), [], [
            ui_node("BG", ui_at(0, 0, 420, 200), [ui_image("hint_bg")], [
                ui_node("Icon", ui_at(-120, 0, 144, 163.5), [ui_image("army_icon")]),
                ui_text("Text", ui_at(70, 0, 240, 80), "", 36)])], active=False),
        info,
        ui_text("FailedHint", ui_at(0, 200, 900, 80), "", 40, "#FF6B6B"),
        fading("Restrain", ui_rect((0.5, 0), (0.5, 0), (0, 640), (520, 120)), [
            ui_node("Content", ui_at(0, 0, 520, 120), [], [
                ui_node("Icon%d" % k, ui_at(-180 + 120 * k, 0, 100, 100), [ui_image("army_icon")])
                for k in range(4)])]),
        ui_button("Btn_Home", "btn_grey", (-400, -330), (200, 90), "hud_home", anchor=(0.5, 1), text_size=40)]}
    folder = os.path.join(ASSETS, 'multi', 'kui_gamepanel')
    write(os.path.join(folder, 'KUI_GamePanel.json'), panel)
    write(os.path.join(folder, 'stance.json'), stance_controller())
    write(os.path.join(folder, 'bundle.json'),
          {"assets": [{"name": "KUI_GamePanel", "type": "prefab", "file": "KUI_GamePanel.json"},
                      {"name": "stance", "type": "controller", "file": "stance.json"}]})


def grey_screen():
    """The grey screen "grayscreen" (tagged so): its hidden child "Quad" is a grey quad over the whole
    view, at rest (colour, not darkened) until the battle's fall greys it."""
    b = Bundle("grayscreen")
    material = {"shader": "Grey", "floats": {"_LuminosityAmount": 0.0, "_Darken": 1.0, "_IosSwitch": 0.0}}
    screen = node("grayscreen", (0, 0, 0), None, [
        node("Quad", (0, 0, 0), [{"type": "BackdropQuad", "material": material}], active=False)])
    screen["tag"] = "grayscreen"
    b.save(screen)
    return ["grayscreen"]


def markers():
    """The battle's markers beyond the enemy base: the monsters' portal "heidong", its second ring
    "heidong_2" and the red warning line "eff_xiantiao" across the lane."""
    b = Bundle("heidong")
    ring = b.shape("ring", shape="circle", width=128, height=128, fill="#2A1040", outline="#9B4DFF", outlineWidth=10)
    b.save(node("heidong", (0, 0, 0), None, [node("ring", (0, 0, 0), [sprite(ring, (3.2, 3.2), order=3)])]))
    b = Bundle("heidong_2")
    core = b.shape("core", shape="circle", width=128, height=128, fill="#6A2AB060", outline="#E0B0FF", outlineWidth=6)
    b.save(node("heidong_2", (0, 0, 0), None, [node("core", (0, 0, 0), [sprite(core, (2.2, 2.2), order=4)])]))
    b = Bundle("eff_xiantiao")
    line = b.shape("line", shape="rect", width=128, height=16, fill="#E0302A", outline="#FF8070", outlineWidth=2)
    b.save(node("eff_xiantiao", (0, 0, 0), None, [flat("line", line, (0, 0.05, 0), (10, 0.4), 2)]))
    return ["heidong", "heidong_2", "eff_xiantiao"]


def add_model_root():
    """The main scene's root "GameModelRoot", under which the scene sets hang, right after the home
    screen's skirmish strip."""
    path = os.path.join(ASSETS, '..', 'scenes', 'Main.json')
    with open(path) as f:
        scene = json.load(f)
    objects = scene["objects"]
    if any(o["name"] == "GameModelRoot" for o in objects):
        return
    at = next((i + 1 for i, o in enumerate(objects) if o["name"] == "AttackShow"), len(objects))
    objects.insert(at, {"name": "GameModelRoot", "transform": {"position": [0, 0, 0]}})
    write(path, scene)


def add_ore_producer():
    """The main scene's object "StartCreateOre", which holds the opening production of miners, right after
    the stamina tick's object."""
    path = os.path.join(ASSETS, '..', 'scenes', 'Main.json')
    with open(path) as f:
        scene = json.load(f)
    objects = scene["objects"]
    if any(o["name"] == "StartCreateOre" for o in objects):
        return
    at = next((i + 1 for i, o in enumerate(objects) if o["name"] == "ShakeCamera"), len(objects))
    objects.insert(at, {"name": "StartCreateOre", "components": [{"type": "StartCreateOre"}]})
    write(path, scene)


# ---- unit models, bosses, effects and the sound player's templates and clips

# The animator flags of every unit model (GameManager::AnimatorName), each the name of its state.
FLAGS = ["Idle", "Move", "Move1", "Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Dead", "Dead1",
         "Dead2", "Dead3", "Win", "Win1", "Win2", "Win3", "JiTui", "JiFei", "Super0", "Super1", "Super2"]
ATTACKS = ["Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Super0", "Super1", "Super2"]
DEATHS = ["Dead", "Dead1", "Dead2", "Dead3"]
KNOCKS = ["JiTui", "JiFei"]
# States named apart from the flag that plays them: the falling-back run, whose name the battle's
# footstep scan looks for.
STATE_OF_FLAG = {"Move1": "moveBeak"}
# The monsters' attack states are named for the effects their clips start (the sword monster's "EventStart"
# looks the state up): the blows, the run-through and the three supers.
MONSTER_STATE_OF_FLAG = dict(STATE_OF_FLAG, **{
    "Attack1": "MonterAttack1", "Attack3": "MonterAttack6", "Attack2": "MonterAttack_7",
    "Attack4": "MonterAttack_8", "Super0": "Super_0_0", "Super1": "Super_0_1", "Super2": "Super_0_2"})
# Army types by their model word: the board's symbol and a shape of their own.
ARMY_TYPES = [("sword", "\u2694", "roundrect"), ("shooter", "\u27b6", "diamond"), ("master", "\u2726", "circle"),
              ("mill", "\u2692", "hexagon")]
PLAYER_LEVELS = 9
MONSTER_LEVELS = 6
BOSSES = [("monster_01_yuanren_boss", "B1"), ("monster_01_jianshi_boss", "B2"), ("monster_01_penghuo_boss", "B3")]
UNIT_SIZE = 1.4  # the billboard's width and height
MODE_Y = 0.8  # its centre above the ground
# Clip events of the attack clips by side: (event, fraction of the clip).
PLAYER_ATTACK_EVENTS = [("Shout", 0.4), ("NewShout", 0.95)]
MONSTER_ATTACK_EVENTS = [("EventStart", 0.02), ("ShoutMonter", 0.4), ("NewMonterShout", 0.9),
                         ("MonterAttackEnd", 0.95)]
DISSOLVE = "unit_dissolve"
# Monster templates stand behind the enemy lines, where a dead monster's copy waits in its pool, so that a
# monster made without a place of its own (a raider) enters from there whether its copy is new or reused.
MONSTER_TEMPLATE_POS = (0, 0, 80)


def mode_pose(y, times, ys=None, zs=None, scales=None):
    """Tracks for the child "mode" standing at height y: its local position (0, y, z) and its scale at each
    key time."""
    ys = ys or [y] * len(times)
    zs = zs or [0] * len(times)
    scales = scales or [1] * len(times)
    return [
        {"path": "mode", "property": "position", "keys": [[t, [0, y, z]] for t, y, z in zip(times, ys, zs)]},
        {"path": "mode", "property": "scale", "keys": [[t, sc] for t, sc in zip(times, scales)]},
    ]


def timed(events, length):
    return [{"time": round(length * at, 3), "function": name} for name, at in events]


def unit_controller(player, bomber=False, y=MODE_Y):
    """The 21 flags and their states: a flag set plays its state, cleared it goes back to "Idle". Attack
    clips carry the side's attack events, death clips "Dead" and "PlayMontrDead", knock clips
    "PlayMonterJitui"."""
    attack_events = PLAYER_ATTACK_EVENTS if player else MONSTER_ATTACK_EVENTS
    state_of = STATE_OF_FLAG if player else MONSTER_STATE_OF_FLAG
    lunge = 0.45  # forward: a walking model turns to face where it goes
    states = []
    for flag in FLAGS:
        if flag == "Idle":
            states.append({"name": flag, "length": 1.0, "loop": True,
                           "tracks": mode_pose(y, [0, 0.5, 1.0], scales=[1, 1.04, 1])})
        elif flag in ("Move", "Move1"):
            states.append({"name": state_of.get(flag, flag), "length": 0.4, "loop": True,
                           "tracks": mode_pose(y, [0, 0.2, 0.4], ys=[y, y + 0.18, y])})
        elif flag in ATTACKS:
            k = ATTACKS.index(flag)
            length = [0.6, 0.5, 0.55, 0.6, 0.6, 1.25, 0.6, 0.8][k]
            grow = 1.35 if flag.startswith("Super") else 1.2
            states.append({"name": state_of.get(flag, flag), "length": length, "loop": True,
                           "tracks": mode_pose(y, [0, round(length * 0.4, 3), length],
                                               ys=[y, y + 0.1 * (k % 3), y],
                                               zs=[0, lunge, 0], scales=[1, grow, 1]),
                           "events": timed(attack_events, length)})
        elif flag in DEATHS:
            length = 0.8
            events = [("Dead", 0.1), ("PlayMontrDead", 1.0)]
            if bomber:
                events.append(("GameFlase", 1.0))
            # The body sinks and falls back, away from its enemy, so that it dissolves in view.
            fall = {"Dead": (0.7, -1.2), "Dead1": (0.6, -1.0), "Dead2": (0.65, -0.6), "Dead3": (0.75, -1.4)}[flag]
            states.append({"name": flag, "length": length, "tracks": [
                {"path": "mode", "property": "position",
                 "keys": [[0, [0, y, 0]], [length, [0, round(y * fall[0], 3), fall[1]]]]},
                {"path": "mode", "property": "scale", "keys": [[0, 1], [length, [1.1, 0.75, 1]]]}],
                "events": timed(events, length)})
        elif flag.startswith("Win"):
            states.append({"name": flag, "length": 0.6, "loop": True,
                           "tracks": mode_pose(y, [0, 0.3, 0.6], ys=[y, y + 0.5, y])})
        elif flag in KNOCKS:
            length = 0.5
            up = 0.8 if flag == "JiFei" else 0.1
            states.append({"name": flag, "length": length, "tracks": mode_pose(
                y, [0, 0.25, length], ys=[y, y + up, y], zs=[0, -lunge * 0.5, 0]),
                "events": timed([("PlayMonterJitui", 1.0)], length)})
    transitions = []
    for flag in FLAGS:
        transitions.append({"from": "Any", "to": state_of.get(flag, flag), "canTransitionToSelf": False,
                            "conditions": [{"parameter": flag, "mode": "If"}]})
    for flag in FLAGS[1:]:
        transitions.append({"from": state_of.get(flag, flag), "to": "Idle", "conditions": [{"parameter": flag, "mode": "IfNot"}]})
    return {"parameters": [{"name": f, "type": "bool", "default": False} for f in FLAGS],
            "states": states, "transitions": transitions}


def effect_children(b, player):
    """The effects every unit model carries, hidden: blood drop, death, elite mark, counter hints."""
    drop = b.shape("effdiaoxue", shape="diamond", width=48, height=64, fill="#E02020", outline="#700000",
                   outlineWidth=4)
    dead = b.shape("eff_dead", shape="star", width=128, height=128, fill="#FFFFFFB0", outline="#A0A0A0",
                   outlineWidth=4)
    elite = b.shape("eff_jingyingguai", shape="circle", width=128, height=128, fill="#00000000",
                    outline="#FFD700", outlineWidth=10)
    zhong = b.shape("eff_kezhi_zhong", shape="roundrect", width=160, height=80, fill="#F5C542", outline="#8A4B0C",
                    outlineWidth=5, cornerRadius=24, label="\u514b\u5236", labelColor="#6B2A00", labelSize=40)
    ying = b.shape("eff_kezhi_ying", shape="roundrect", width=192, height=80, fill="#F5C542", outline="#8A4B0C",
                   outlineWidth=5, cornerRadius=24, label="Counter!", labelColor="#6B2A00", labelSize=34)
    return [
        node("effdiaoxue", (0, 1.9, 0), [sprite(drop, (0.35, 0.45), order=3)], active=False),
        node("eff_dead", (0, 0.5, 0), [sprite(dead, (1.2, 1.2), order=0)], active=False),
        node("eff_jingyingguai", (0, 0.05, 0), [sprite(elite, (1.4, 1.4), billboard=False, order=0)],
             active=False, rotation=(90, 0, 0)),
        node("eff_kezhi_zhong", (0, 1.9, 0), [sprite(zhong, (1.4, 0.7), order=4)], active=False),
        node("eff_kezhi_ying", (0, 1.9, 0), [sprite(ying, (1.6, 0.7), order=4)], active=False),
    ]


# The battle sets the acceleration of its units (20) itself; the home skirmish walks at full speed at once.
def unit_components(b, player, bomber=False, speed=5, radius=0.12, y=MODE_Y):
    anim = b.controller("unit", unit_controller(player, bomber, y))
    return [
        {"type": "NavMeshAgent", "speed": speed, "radius": radius, "stoppingDistance": 0,
         "updateRotation": True},
        {"type": "Animator", "controller": anim},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 5, "maxDistance": 60,
         "rolloff": "Linear"},
        # The hit box: shots and swings (which carry kinematic bodies) touch this trigger.
        {"type": "BoxCollider", "isTrigger": True, "size": [0.7, 1.4, 0.7], "center": [0, 0.7, 0]},
        {"type": "TriggerEnter"},
        {"type": "AnimationEvent"},
        {"type": "MonsterTag"},
    ]


def dissolve_material(b):
    b.assets.append({"name": DISSOLVE, "type": "material", "file": DISSOLVE + ".json"})
    b.files[DISSOLVE + ".json"] = {"shader": "Dissolve", "floats": {"_Die_off": 0},
                                   "colors": {"_EdgeColor": "#FFB040FF"}}


def mode_height(size):
    return round(MODE_Y * size[1] / UNIT_SIZE, 3)


def model_body(b, picture, size, order=1):
    """Children 0 and 1: the billboard "mode" drawn with its dissolve material, and its shadow; then the
    weapon bone."""
    shadow = b.shape("shadow", shape="circle", width=96, height=48, fill="#00000070", outline="#00000000")
    dissolve_material(b)
    mode_sprite = sprite(picture, size, order=order)
    mode_sprite["material"] = DISSOLVE
    return [
        node("mode", (0, mode_height(size), 0), [mode_sprite]),
        node("shadow", (0, 0.02, 0), [sprite(shadow, (size[0] * 0.8, size[0] * 0.38), billboard=False)],
             rotation=(90, 0, 0)),
        node("Bip01", (0, 0.9, 0), None, [node("Bip01 Prop1", (0.3, 0, 0), None, [node("R_weapon", (0.2, 0, 0.3))])]),
    ]


def monster_children(b):
    """What a monster shows beside the unit effects: the coin it drops and the award strike's flash."""
    coin = b.shape("eff_jinbi", shape="circle", width=64, height=64, fill="#FFD23F", outline="#A87400",
                   outlineWidth=6, label="$", labelColor="#7A5200", labelSize=40)
    flash = b.shape("eff_shouji", shape="star", width=128, height=128, fill="#FFFFFFC0", outline="#FFE060",
                    outlineWidth=6)
    return [node("eff_jinbi", (0, 2.1, 0), [sprite(coin, (0.5, 0.5), order=5)], active=False),
            node("eff_shouji", (0, MODE_Y, 0), [sprite(flash, (1.6, 1.6), order=5)], active=False)]


# The sword monster's clip effects: the blows' slashes (the elite's "_1" variants), the run-through's
# charge and the three supers' bursts.
SWORD_MONSTER_EFFECTS = [("eff_attack", "#FFB0B0"), ("eff_attack_1", "#FFD700"), ("eff_attack6", "#FFD700"),
                         ("eff_attack6_1", "#FF8080"), ("eff_attack7", "#FF8080"), ("eff_attack7_1", "#FFD700"),
                         ("eff_attack8", "#FFB0B0"), ("eff_attack8_1", "#FFD700")]


def sword_monster_effects(b):
    slash = b.shape("eff_slash", shape="diamond", width=128, height=48, fill="#FFFFFFB0", outline="#FFFFFF",
                    outlineWidth=4)
    glow = b.shape("eff_super", shape="star", width=128, height=128, fill="#FF6060A0", outline="#FFC000",
                   outlineWidth=5)
    children = [node(name, (0, MODE_Y, -0.4), [sprite(slash, (1.2, 0.45), order=4, color=colour)], active=False)
                for name, colour in SWORD_MONSTER_EFFECTS]
    children += [node("eff_super_%d" % k, (0, MODE_Y, 0), [sprite(glow, (1.8 + 0.3 * k, 1.8 + 0.3 * k), order=0)],
                      active=False) for k in (0, 1, 2)]
    return children


def unit_model(name, player, word, symbol, form, level):
    fill, outline = ARMY if player else MONSTER
    b = Bundle(name)
    # The side by colour, the type by shape and symbol, the level by the number and a thicker ring.
    picture = b.shape("model", shape=form, width=128, height=128, fill=fill, outline=outline,
                      outlineWidth=5 + level, cornerRadius=20, label="%s%d" % (symbol, level),
                      labelColor="#FFFFFF", labelSize=50)
    children = model_body(b, picture, (UNIT_SIZE, UNIT_SIZE)) + effect_children(b, player)
    if not player:
        children += monster_children(b)
    if word == "sword" and not player:
        children += sword_monster_effects(b)
    elif word in ("sword", "shooter"):
        glow = b.shape("eff_super", shape="star", width=128, height=128, fill="#FFF2A0A0", outline="#FFC000",
                       outlineWidth=5)
        for k in ((0, 1, 2) if word == "sword" else (2,)):
            children.append(node("eff_super_%d" % k, (0, MODE_Y, 0), [sprite(glow, (1.8, 1.8), order=0)],
                                 active=False))
    b.save(node(name, (0, 0, 0) if player else MONSTER_TEMPLATE_POS, unit_components(b, player), children))


def bomber_model(name):
    fill, outline = ARMY
    b = Bundle(name)
    picture = b.shape("model", shape="circle", width=128, height=128, fill=fill, outline=outline, outlineWidth=6,
                      label="B!", labelColor="#FFFFFF", labelSize=56)
    bomb = b.shape("bomb", shape="circle", width=64, height=64, fill="#303030", outline="#FF8020", outlineWidth=6)
    children = model_body(b, picture, (UNIT_SIZE, UNIT_SIZE)) + effect_children(b, True)
    children.append(node("Bip001", (0, 0.9, 0)))
    children.append(node("Role_zhdan", (0.45, 0.6, 0), [sprite(bomb, (0.5, 0.5), order=2)]))
    b.save(node(name, (0, 0, 0), unit_components(b, True, bomber=True), children))


def boss_model(name, label):
    fill, outline = MONSTER
    b = Bundle(name)
    picture = b.shape("model", shape="star", width=192, height=192, fill=fill, outline="#FFD700", outlineWidth=10,
                      label=label, labelColor="#FFFFFF", labelSize=64)
    children = model_body(b, picture, (3.0, 3.0)) + effect_children(b, False)
    b.save(node(name, MONSTER_TEMPLATE_POS,
                unit_components(b, False, speed=3, radius=0.5, y=mode_height((3.0, 3.0))), children))


def appearance_effect(name):
    b = Bundle(name)
    ring = b.shape("ring", shape="circle", width=128, height=128, fill="#FFFFFF40", outline="#80E0FF",
                   outlineWidth=10)
    pulse = b.controller("pulse", {"parameters": [], "states": [
        {"name": "Show", "length": 0.6, "loop": True,
         "tracks": [{"path": "ring", "property": "scale", "keys": [[0, 0.6], [0.3, 1.2], [0.6, 0.6]]}]}]})
    b.save(node(name, (0, 0, 0), [{"type": "Animator", "controller": pulse}],
                [node("ring", (0, 0.05, 0), [sprite(ring, (2.0, 2.0), billboard=False, order=0)],
                      rotation=(90, 0, 0))]))


def audio_template(name, spatial, loop):
    source = {"type": "AudioSource", "playOnAwake": False, "loop": loop, "spatialBlend": spatial}
    if spatial:
        source.update({"minDistance": 5, "maxDistance": 60, "rolloff": "Linear"})
    Bundle(name).save(node(name, (0, 0, 0), [source]))


# The sounds of the game as placeholders: (wave, pitch in Hz, seconds) by kind of sound.
SOUND_KINDS = [
    ("onclick", ("sine", 880, 0.08)),
    ("baozha", ("noise", 110, 0.7)),  # explosions
    ("dead", ("noise", 220, 0.45)),
    ("xiaoshi", ("triangle", 330, 0.6)),
    ("jizhong", ("square", 180, 0.12)),
    ("shengli", ("square", 523, 1.2)),
    ("shibai", ("triangle", 196, 1.2)),
    ("paobu", ("noise", 300, 0.4)),
    ("zoulu", ("noise", 150, 0.5)),
    ("jinbi", ("sine", 1320, 0.3)),
    ("sound_", ("triangle", 440, 0.6)),  # voices
]
SOUNDS = [
    "onclick", "baozha", "soure_xiaorendead", "soure_zhadanrenbaozha", "soure_siwangxiaoshi", "soure_shuijingchuxian",
    "soure_wofangwuzi", "soure_jizhong", "soure_shuijingtabaozha", "soure_wuziduibaozha", "soure_shenglinahan",
    "soure_zhadanrenbenpao", "soure_qiaojishuijing", "soure_daohuiji", "soure_zhangaiwubaozha",
    "soure_xiangqianpaobu", "soure_xiangqianpaobu1", "soure_xiangqianpaobu2", "soure_xiangqianpaobu3",
    "soure_xiangqianpaobu4", "soure_fanhuipaobu", "soure_fanhuipaobu1", "soure_fanhuipaobu2",
    "soure_fanhuipaobu3", "soure_fanhuipaobu4", "soure_pengzhuang", "soure_leidianmofa", "soure_huoyanmufa",
    "soure_gongjiansheji", "soure_daorenjinqi", "soure_bosszoulu", "soure_bosszoulu1", "soure_bosszoulu2",
    "soure_bosszoulu3", "soure_bosschuixiong",
    "soure_bosslaixi", "soure_bosspugong", "soure_bosszhongji", "soure_xiaoxintouxi", "soure_shengli",
    "soure_shibai", "soure_shaoliangjinbi", "soure_daliangjinbi", "soure_kapaizuhe", "soure_kapaichuxian",
    "soure_kapaishengji", "soure_bingzhongshengji", "sound_dashu1", "sound_dashu2", "sound_qingnian1",
    "sound_qingnian2", "sound_shaonian1", "sound_shaonian2", "sound_shaonv1", "sound_shaonv2", "sound_yeye",
    "sound_zhengtai1", "sound_zhengtai2",
]


def sound(name):
    wave, pitch, length = next((k for word, k in SOUND_KINDS if word in name), ("sine", 660, 0.35))
    # Sounds of one kind differ a little in pitch, by a fixed function of the name.
    pitch = round(pitch * (1 + (zlib.crc32(name.encode()) % 9) / 24.0), 1)
    folder = os.path.join(ASSETS, SOUND_PREFIX + name)
    write(os.path.join(folder, "bundle.json"), {"assets": [
        {"name": name, "type": "audio", "wave": wave, "pitch": pitch, "length": length, "volume": 0.5,
         "fade": 0.01}]})


def unit_content():
    """Every model GameModeManager::GetObj and GetBoss can name, the bomber, the appearance effect, the
    audio templates and the sounds; returns the prefab names and the sound names."""
    names = []
    for player, prefix, levels in ((True, "play_", PLAYER_LEVELS), (False, "monter_", MONSTER_LEVELS)):
        for word, symbol, form in ARMY_TYPES:
            for level in range(1, (1 if word == "mill" else levels) + 1):
                name = "%s%s%d" % (prefix, word, level)
                unit_model(name, player, word, symbol, form, level)
                names.append(name)
    for name, label in BOSSES:
        boss_model(name, label)
        names.append(name)
    bomber_model("play_zhadanren")
    names.append("play_zhadanren")
    appearance_effect("eff_chuxian")
    names.append("eff_chuxian")
    for name, spatial, loop in (("audio", 1, False), ("audio2d", 0, False), ("audio_xuanhuan", 0, True)):
        audio_template(name, spatial, loop)
        names.append(name)
    for name in SOUNDS:
        sound(name)
    return names, SOUNDS


# ---- the archers' arrows, volleys and super shots and the mages' spells

# The mage skins that have a spell effect "effskill_<n>": their colours.
SPELL_COLOURS = ["#8FD3FF", "#B48CFF", "#FF8CC6", "#7CFFB0", "#FFD36B", "#FF7A5C", "#6BE0FF", "#D0FF6B", "#FFFFFF"]


def moving_trigger(radius):
    """A moving trigger: a kinematic body, so that the physics step sweeps it between frames."""
    return [{"type": "SphereCollider", "isTrigger": True, "radius": radius}, {"type": "Rigidbody", "isKinematic": True}]


def archer_mage_content():
    """The archer's arrow "bow" (tag "playBow", a ballistic shot), its volleys "bow_army1" to "bow_army3"
    (a shot on the parent, particles tagged "lizi" below it), its super shots "eff_super_play2_0" and
    "_1"; the mage's spell effects "effskill_0" to "effskill_8" with their damage zones, its super blast
    "eff_super_play3_0" (which removes itself) and super shots "eff_super_play3_1" and "_2". Returns the
    prefab names."""
    names = []
    fill, outline = ARMY
    b = Bundle("bow")
    head = b.shape("arrow", shape="diamond", width=32, height=64, fill="#F4EBD0", outline=outline, outlineWidth=4)
    # The arrow leaves 0.15 above its launch point: a trigger of 0.1 starts clear of the ground's (top at
    # 0.02), so the arrow is not spent on the ground before it flies.
    arrow = node("bow", (0, 0, 0), [sprite(head, (0.25, 0.5), order=5, color=fill), {"type": "Radar"}]
                 + moving_trigger(0.1))
    arrow["tag"] = "playBow"
    b.save(arrow)
    names.append("bow")
    for n in (1, 2, 3):
        name = "bow_army%d" % n
        # A burst of arrows flying down the lane along the parent's forward; each ends on what it touches.
        rain = node("lizi", (0, 0, 0), [{"type": "ParticleSystem", "duration": 1.0, "looping": False,
                                         "playOnAwake": True, "startLifetime": 1.4, "startSpeed": 9 + n,
                                         "startSize": 0.2 + 0.05 * n, "startColor": "#F4EBD0",
                                         "gravityModifier": 0.25, "rateOverTime": 0, "burstCount": 6 + 4 * n,
                                         "coneAngle": 10 + 2 * n, "simulationSpace": "World", "collision": True}])
        rain["tag"] = "lizi"
        Bundle(name).save(node(name, (0, 0, 0), [{"type": "Radar"}], [rain]))
        names.append(name)
    for k, colour in ((0, "#7FE8FF"), (1, "#FFE27F")):
        name = "eff_super_play2_%d" % k
        b = Bundle(name)
        bolt = b.shape("bolt", shape="star", width=96, height=96, fill=colour + "C0", outline="#FFFFFF", outlineWidth=5)
        b.save(node(name, (0, 0, 0), [{"type": "Radar"}] + moving_trigger(0.6),
                    [node("bolt", (0, 0.5, 0), [sprite(bolt, (1.2, 1.2), order=6)])]))
        names.append(name)
    for n, colour in enumerate(SPELL_COLOURS):
        name = "effskill_%d" % n
        b = Bundle(name)
        ring = b.shape("ring", shape="circle", width=128, height=128, fill=colour + "50", outline=colour, outlineWidth=8)
        spark = b.shape("spark", shape="star", width=96, height=96, fill=colour + "C0", outline="#FFFFFF", outlineWidth=4)
        b.save(node(name, (0, 0, 0), [{"type": "SkillMessage", "time": 2.0}], [
            node("ring", (0, 0.05, 0), [sprite(ring, (2.6, 2.6), billboard=False, order=0)], rotation=(90, 0, 0)),
            node("spark", (0, 0.9, 0), [sprite(spark, (1.0, 1.0), order=6)])]))
        names.append(name)
    b = Bundle("eff_super_play3_0")
    blast = b.shape("blast", shape="circle", width=128, height=128, fill="#B48CFF60", outline="#E0C8FF", outlineWidth=10)
    b.save(node("eff_super_play3_0", (0, 0, 0), [{"type": "Skill", "time": 1.5, "isPool": True}],
                [node("blast", (0, 0.05, 0), [sprite(blast, (5.6, 5.6), billboard=False, order=0)],
                      rotation=(90, 0, 0))]))
    names.append("eff_super_play3_0")
    for k, colour in ((1, "#B48CFF"), (2, "#FF8CC6")):
        name = "eff_super_play3_%d" % k
        b = Bundle(name)
        orb = b.shape("orb", shape="circle", width=96, height=96, fill=colour + "C0", outline="#FFFFFF", outlineWidth=5)
        b.save(node(name, (0, 0, 0), [{"type": "Radar"}] + moving_trigger(0.8),
                    [node("orb", (0, 0.6, 0), [sprite(orb, (1.4, 1.4), order=6)])]))
        names.append(name)
    return names


def update_manifest(names, sounds=()):
    path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(path) as f:
        manifest = json.load(f)
    for name in names:
        manifest["bundles"][PREFIX + name] = []
    for name in sounds:
        manifest["bundles"][SOUND_PREFIX + name] = []
    manifest["bundles"]["multi/kui_gamepanel"] = ["multi/normalaltas", "multi/ui_common"]
    write(path, manifest)


def main():
    # The feature modules import this one for its helpers, so they are imported only once it has loaded.
    import battle_content_bosses
    import battle_content_chat
    import battle_content_counters
    import battle_content_enemy_miner
    import battle_content_ranged
    import battle_content_recruit
    import battle_content_warnings

    names = []
    for name in SCENES:
        scene_set(name)
        names.append(name)
    for name, side in (("new_zhalan_army", "army"), ("new_zhalan_monster", "monster")):
        fence_row(name, side)
        names.append(name)
    for template, set_name in (("scene0", "scene0"), ("scene1", "scene2"), ("scene3", "scene3")):
        for side in ("army", "monster"):
            name = "%s_tower_%s" % (template, side)
            base(name, side, set_name)
            names.append(name)
    for name in OILFIELDS:
        oilfield(name)
        names.append(name)
    hit_effects()
    names += ["eff", "eff_zhadanbaozha"]
    # The time limit's missile explosion is written by hand (content/assets/single/prefab/eff_daodanbaozha).
    names.append("eff_daodanbaozha")
    for side in ("army", "monster"):
        for skin in range(TOWER_SKINS):
            arrow_tower(side, skin)
            names.append("eff_jianta_%s_%d" % (side, skin))
    names += sword_bomber_shots()
    units, sounds = unit_content()
    names += units
    for name, tag, side in TOWER_ARROWS:
        tower_arrow(name, tag, side)
        names.append(name)
    names += archer_mage_content()
    names += battle_content_bosses.build()
    names += battle_content_ranged.build()
    names += battle_content_enemy_miner.build()
    hud_panel()
    battle_content_warnings.build()
    battle_content_counters.build()
    battle_content_recruit.build()
    names += grey_screen()
    names += markers()
    add_model_root()
    add_ore_producer()
    update_manifest(names, sounds)
    battle_content_chat.build()
    __import__('battle_content_tutorial').build()
    __import__('battle_content_prepare').build()
    # The skin screen, the blind box and the shop (tools/skins_shop_content.py), over the unit models.
    __import__('skins_shop_content').build()


if __name__ == '__main__':
    main()
