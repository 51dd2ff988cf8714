#!/usr/bin/env python3
"""Writes the bundle multi/attackshow: the effects of the home screen's skirmish show (its fighters are
the battle's unit models, tools/make_battle_content.py): the coin-drop effect, the dissolve material a
model without its own takes, and the pictures of the battlefield strip. Run from anywhere; it rewrites
the folder's files and nothing else."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets', 'multi', 'attackshow')
KEY = 'multi/attackshow:'


def write(name, obj):
    with open(os.path.join(ROOT, name), 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


def shape(name, **fields):
    return dict(type="shape", name=name, **fields)


def sprite_ref(name):
    # A shape gives a texture and a sprite of the same name; the loaded bundle keys the sprite "<name>sp".
    return KEY + name + "sp"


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


def coin_drop():
    return {"name": "JinBi", "components": [{"type": "Animator", "controller": "coin_drop"}],
            "children": [{"name": "coin%d" % i, "transform": {"position": [0, 1.6, 0]},
                          "components": [sprite("coin", (0.45, 0.45), order=3)]} for i in range(3)]}


def main():
    os.makedirs(ROOT, exist_ok=True)
    assets = [
        shape("coin", shape="circle", width=64, height=64, fill="#F5C542", outline="#9C7414", outlineWidth=6,
              label="$", labelColor="#7A5A0A", labelSize=36),
        shape("ground", shape="roundrect", width=128, height=512, fill="#6B5B3E", outline="#4A3F2B",
              outlineWidth=6, cornerRadius=30),
        {"name": "unit_dissolve", "type": "material", "file": "unit_dissolve.json"},
        {"name": "coin_drop", "type": "controller", "file": "coin_drop.json"},
    ]
    write("unit_dissolve.json", {"shader": "Dissolve", "floats": {"_Die_off": 0}})
    write("coin_drop.json", coin_controller())
    write("JinBi.json", coin_drop())
    assets.append({"name": "JinBi", "type": "prefab", "file": "JinBi.json"})
    write("bundle.json", {"assets": assets})


if __name__ == '__main__':
    main()
