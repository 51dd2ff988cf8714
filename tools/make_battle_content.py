#!/usr/bin/env python3
"""Writes the battlefield's placeholder bundles "single/prefab/<name>": the four scene sets (scene, both
barricade rows, headquarters, enemy base, oil field) and the arrow towers of both sides for the nine
tower skins, and adds them to the manifest. Each bundle carries its own pictures, so none depends on
another. Run from anywhere; it rewrites these bundles and the manifest's entries for them."""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')
PREFIX = 'single/prefab/'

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
    # The hit box the shots and monsters find the base by, and the obstacle the base switches on while
    # someone stands close (off until then, so nobody is pushed at a battle start).
    components = [{"type": "TriggerEnter"},
                  {"type": "NavMeshObstacle", "shape": "Capsule", "radius": 1.2, "enabled": False}]
    b.save(node(name, (0, 0, 0), components, [
        node("mode", (0, 1.5, 0), [sprite(model, (2.5, 3.0), order=2)]),
        node("eff_hudun", (0, 1.5, 0), [sprite(shield, (3.6, 3.6), order=3)], active=False),
        node("effdead", (0, 1.5, 0), [sprite(boom, (3.4, 3.4), order=4)], active=False),
        hp_bar(b, "#3FBF4F" if side == "army" else "#E04040"),
        node("HpShowPoint", (0, 4.2, 0)),
    ]))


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
    # The hit box and the obstacle, both off until the tower is raised.
    b.save(node(name, (0, 0, 0), [{"type": "Animator", "controller": rise},
                                  {"type": "TriggerEnter"},
                                  {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0],
                                   "size": [1.3, 2.4, 1.3], "enabled": False},
                                  {"type": "NavMeshObstacle", "shape": "Capsule", "radius": 0.8,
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




def hud_panel():
    """The battle HUD "multi/kui_gamepanel": so far its top strip with the battle gold."""
    def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
        return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    panel = {"name": "KUI_GamePanel", "components": [
        rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "multi/ui_common:panel"}], "children": [
        {"name": "Top", "components": [rect((0.5, 1), (0.5, 1), (0, -230), (420, 96)),
                                       {"type": "Image", "color": "#10181FCC", "raycastTarget": False}],
         "children": [
            {"name": "Img_gold", "components": [rect((0.5, 0.5), (0.5, 0.5), (-150, 0), (72, 72)),
                                                {"type": "Image", "sprite": "multi/normalaltas:coinsp",
                                                 "raycastTarget": False}]},
            {"name": "Txt_GoldCount", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (40, 0), (280, 80)),
                {"type": "Text", "text": "0", "fontSize": 52, "color": "#FFE9A0", "alignment": "MiddleCenter",
                 "raycastTarget": False, "fontStyle": "Bold"}]}]}]}
    folder = os.path.join(ASSETS, 'multi', 'kui_gamepanel')
    write(os.path.join(folder, 'KUI_GamePanel.json'), panel)
    write(os.path.join(folder, 'bundle.json'),
          {"assets": [{"name": "KUI_GamePanel", "type": "prefab", "file": "KUI_GamePanel.json"}]})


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


def update_manifest(names):
    path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(path) as f:
        manifest = json.load(f)
    for name in names:
        manifest["bundles"][PREFIX + name] = []
    manifest["bundles"]["multi/kui_gamepanel"] = ["multi/normalaltas", "multi/ui_common"]
    write(path, manifest)


def main():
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
    for side in ("army", "monster"):
        for skin in range(TOWER_SKINS):
            arrow_tower(side, skin)
            names.append("eff_jianta_%s_%d" % (side, skin))
    for name, tag, side in TOWER_ARROWS:
        tower_arrow(name, tag, side)
        names.append(name)
    hud_panel()
    add_model_root()
    update_manifest(names)


if __name__ == '__main__':
    main()
