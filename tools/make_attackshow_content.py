#!/usr/bin/env python3
"""Writes the bundle multi/attackshow: the placeholder unit models of the home screen's skirmish show
(army types 0 sword, 1 shooter, 2 mage for both sides), their animator controller and dissolve material,
the coin-drop effect and the pictures of the battlefield strip. Run from anywhere; it rewrites the folder's
files and nothing else."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets', 'multi', 'attackshow')
KEY = 'multi/attackshow:'

# The animator flags every unit model carries (GameManager::AnimatorName).
FLAGS = ["Idle", "Move", "Move1", "Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Dead", "Dead1",
         "Dead2", "Dead3", "Win", "Win1", "Win2", "Win3", "JiTui", "JiFei", "Super0", "Super1", "Super2"]

TYPES = [("sword", "hexagon", "S"), ("shooter", "diamond", "A"), ("mage", "star", "M")]
SIDES = [("Player", "p", "#3A7BD5", "#1E3F73"), ("Enemy", "e", "#D64541", "#6E1F1A")]
MODE_Y = 0.9  # the sprite's centre above the ground


def write(name, obj):
    with open(os.path.join(ROOT, name), 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


def shape(name, **fields):
    return dict(type="shape", name=name, **fields)


def sprite_ref(name):
    # A shape gives a texture and a sprite of the same name; the loaded bundle keys the sprite "<name>sp".
    return KEY + name + "sp"


def mode_pose(times, ys=None, zs=None, scales=None):
    """Tracks for the child "mode": its local position (x 0, y, z) and its scale at each key time."""
    ys = ys or [MODE_Y] * len(times)
    zs = zs or [0] * len(times)
    scales = scales or [1] * len(times)
    return [
        {"path": "mode", "property": "position", "keys": [[t, [0, y, z]] for t, y, z in zip(times, ys, zs)]},
        {"path": "mode", "property": "scale", "keys": [[t, s] for t, s in zip(times, scales)]},
    ]


def looping(name, length, **pose):
    return {"name": name, "length": length, "loop": True, "tracks": mode_pose(**pose)}


def unit_controller():
    states = [
        looping("Idle", 1.0, times=[0, 0.5, 1.0], scales=[1, 1.04, 1]),
        looping("Move", 0.4, times=[0, 0.2, 0.4], ys=[MODE_Y, MODE_Y + 0.18, MODE_Y]),
        # Attacks lunge toward the enemy (the model faces where it walked) and swell.
        looping("Attack", 0.6, times=[0, 0.15, 0.6], zs=[0, 0.45, 0], scales=[1, 1.2, 1]),
        looping("Attack1", 0.5, times=[0, 0.12, 0.5], zs=[0, 0.5, 0], scales=[1, 1.15, 1]),
        looping("Attack2", 0.55, times=[0, 0.2, 0.55], ys=[MODE_Y, MODE_Y + 0.3, MODE_Y], zs=[0, 0.4, 0]),
        looping("Super0", 1.25, times=[0, 0.4, 0.8, 1.25], ys=[MODE_Y, MODE_Y + 0.6, MODE_Y, MODE_Y],
                zs=[0, 0.2, 0.7, 0], scales=[1, 1.3, 1.4, 1]),
        looping("Super1", 0.6, times=[0, 0.3, 0.6], zs=[0, 0.6, 0], scales=[1, 1.35, 1]),
        {"name": "Dead", "length": 0.5, "tracks": [
            {"path": "mode", "property": "position", "keys": [[0, [0, MODE_Y, 0]], [0.5, [0, 0.45, -0.3]]]},
            {"path": "mode", "property": "scale", "keys": [[0, 1], [0.5, [1.25, 0.55, 1]]]}]},
    ]
    played = ["Dead", "Move", "Attack", "Attack1", "Attack2", "Super0", "Super1"]
    transitions = []
    for flag in played:
        transitions.append({"from": "Any", "to": flag, "canTransitionToSelf": False,
                            "conditions": [{"parameter": flag, "mode": "If"}]})
    for flag in played:
        transitions.append({"from": flag, "to": "Idle", "conditions": [{"parameter": flag, "mode": "IfNot"}]})
    return {"parameters": [{"name": f, "type": "bool", "default": False} for f in FLAGS],
            "states": states, "transitions": transitions}


def coin_controller():
    # The coins fall and bounce once; at the end the effect switches itself off, which frees it in its pool.
    drops = []
    for i, (x, z) in enumerate([(-0.25, 0), (0.2, 0.15), (0.05, -0.2)]):
        start = 0.1 * i
        drops.append({"path": "coin%d" % i, "property": "position", "keys": [
            [0, [x, 1.6, z]], [start + 0.35, [x, 0.2, z]], [start + 0.5, [x, 0.45, z]], [start + 0.65, [x, 0.2, z]]]})
    drops.append({"path": "", "property": "active", "keys": [[0, 1], [1.39, 1], [1.4, 0]],
                  "interpolation": "constant"})
    return {"parameters": [], "states": [{"name": "Drop", "length": 1.4, "tracks": drops}]}


def sprite(name, size, color="#FFFFFF", billboard=True, order=0):
    return {"type": "SpriteRenderer", "sprite": sprite_ref(name), "size": list(size), "color": color,
            "billboard": billboard, "sortingOrder": order}


def unit_model(side, tag, army, type_id):
    return {
        "name": "Army%s_%d" % (side, type_id),
        "components": [
            # Every fighter walks the same line to the middle, so they do not steer round each other.
            {"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0, "updateRotation": True,
             "obstacleAvoidance": False},
            {"type": "Animator", "controller": "unit"},
        ],
        # Children 0 and 1 are the model; effects follow (placing hides every child from the third on).
        "children": [
            {"name": "mode", "transform": {"position": [0, MODE_Y, 0]},
             "components": [sprite("army_%s%d" % (tag, type_id), (1.6, 1.6), order=1)]},
            {"name": "shadow", "transform": {"position": [0, 0.02, 0], "rotation": [90, 0, 0]},
             "components": [sprite("shadow", (1.3, 0.6), billboard=False)]},
            {"name": "eff_kezhi_zhong", "active": False, "transform": {"position": [0, 1.9, 0]},
             "components": [sprite("kezhi_zhong", (1.4, 0.7), order=2)]},
            {"name": "eff_kezhi_ying", "active": False, "transform": {"position": [0, 1.9, 0]},
             "components": [sprite("kezhi_ying", (1.6, 0.7), order=2)]},
        ],
    }


def coin_drop():
    return {"name": "JinBi", "components": [{"type": "Animator", "controller": "coin_drop"}],
            "children": [{"name": "coin%d" % i, "transform": {"position": [0, 1.6, 0]},
                          "components": [sprite("coin", (0.45, 0.45), order=3)]} for i in range(3)]}


def main():
    os.makedirs(ROOT, exist_ok=True)
    assets = []
    for side, tag, fill, outline in SIDES:
        for type_id, (_, form, label) in enumerate(TYPES):
            assets.append(shape("army_%s%d" % (tag, type_id), shape=form, width=128, height=128, fill=fill,
                                outline=outline, outlineWidth=7, label=label, labelColor="#FFFFFF", labelSize=56))
    assets += [
        shape("shadow", shape="circle", width=96, height=48, fill="#00000070", outline="#00000000"),
        shape("kezhi_zhong", shape="roundrect", width=160, height=80, fill="#F5C542", outline="#8A4B0C",
              outlineWidth=5, cornerRadius=24, label="克制", labelColor="#6B2A00", labelSize=40),
        shape("kezhi_ying", shape="roundrect", width=192, height=80, fill="#F5C542", outline="#8A4B0C",
              outlineWidth=5, cornerRadius=24, label="Counter!", labelColor="#6B2A00", labelSize=34),
        shape("coin", shape="circle", width=64, height=64, fill="#F5C542", outline="#9C7414", outlineWidth=6,
              label="$", labelColor="#7A5A0A", labelSize=36),
        shape("ground", shape="roundrect", width=128, height=512, fill="#6B5B3E", outline="#4A3F2B",
              outlineWidth=6, cornerRadius=30),
        {"name": "unit_dissolve", "type": "material", "file": "unit_dissolve.json"},
        {"name": "unit", "type": "controller", "file": "unit.json"},
        {"name": "coin_drop", "type": "controller", "file": "coin_drop.json"},
    ]
    write("unit_dissolve.json", {"shader": "Dissolve", "floats": {"_Die_off": 0}})
    write("unit.json", unit_controller())
    write("coin_drop.json", coin_controller())
    for side, tag, _, _ in SIDES:
        for type_id, (army, _, _) in enumerate(TYPES):
            name = "Army%s_%d" % (side, type_id)
            write(name + ".json", unit_model(side, tag, army, type_id))
            assets.append({"name": name, "type": "prefab", "file": name + ".json"})
    write("JinBi.json", coin_drop())
    assets.append({"name": "JinBi", "type": "prefab", "file": "JinBi.json"})
    write("bundle.json", {"assets": assets})


if __name__ == '__main__':
    main()
