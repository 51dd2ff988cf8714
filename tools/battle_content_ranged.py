"""The shooter and mage monsters' shots and fire, as bundles "single/prefab/<name>": the shooters' arrow
"monterflybow" (a ballistic shot tagged "monterBow"), their special arrows "monterflybow1" to "_3" and
elite arrows "jingyingguai_gongjian_1" to "_3" (a shot on the parent, particles tagged "monterLizi" below
it that fly along the parent's forward and pass through monsters), their super shots "eff_super_monster2_0"
and "_1"; the mages' fire "effskillmonster_0" to "_4" and elite fire "jingyingguai_fashi_0" to "_4" with
their damage zones, their super blast "eff_super_monster3_0" (which returns itself to its pool) and super
shots "eff_super_monster3_1" and "_2" (which a shot's age returns). build() writes them and returns their
names for the manifest."""
import make_battle_content as mb

# The monsters' particles pass through the monsters' layer (9), where they start.
MONSTER_LAYER = 9
PAST_MONSTERS = 0xFFFFFFFF & ~(1 << MONSTER_LAYER)
# Arrows start 0.15 above the ground; a ball this small starts clear of the ground's trigger, which ends
# the arrows that touch it.
ARROW_RADIUS = 0.1
# Fire colours by level band, dim to fierce.
FIRE = ["#FF9A3C", "#FF7A2A", "#FF5A1E", "#E8361A", "#C81A40"]


def arrow():
    b = mb.Bundle("monterflybow")
    head = b.shape("arrow", shape="diamond", width=32, height=64, fill="#F4EBD0", outline=mb.MONSTER[1],
                   outlineWidth=4)
    # Amber, apart from the red arrows of the enemy's towers.
    shot = mb.node("monterflybow", (0, 0, 0), [mb.sprite(head, (0.3, 0.6), order=5, color="#FFB020"),
                                               {"type": "Radar"}] + mb.moving_trigger(ARROW_RADIUS))
    shot["tag"] = "monterBow"
    b.save(shot)


def particle_shot(name, count, speed, size, cone, colour):
    """A burst of arrows along the parent's forward, each ending on the unit or barricade it touches."""
    rain = mb.node("lizi", (0, 0, 0), [{"type": "ParticleSystem", "duration": 1.0, "looping": False,
                                        "playOnAwake": True, "startLifetime": 1.2, "startSpeed": speed,
                                        "startSize": size, "startColor": colour, "gravityModifier": 0.2,
                                        "rateOverTime": 0, "burstCount": count, "coneAngle": cone,
                                        "simulationSpace": "World", "collision": True,
                                        "collidesWith": PAST_MONSTERS}])
    rain["tag"] = "monterLizi"
    mb.Bundle(name).save(mb.node(name, (0, 0, 0), [{"type": "Radar"}], [rain]))


def super_shot(name, colour, shape, radius):
    b = mb.Bundle(name)
    bolt = b.shape("bolt", shape=shape, width=96, height=96, fill=colour + "C0", outline="#FFFFFF", outlineWidth=5)
    b.save(mb.node(name, (0, 0, 0), [{"type": "Radar"}] + mb.moving_trigger(radius),
                   [mb.node("bolt", (0, 0.5, 0), [mb.sprite(bolt, (radius * 2, radius * 2), order=6)])]))


def fire(name, colour, size):
    """A burning patch on the ground with a flame above it; its zone burns for 2 s."""
    b = mb.Bundle(name)
    ring = b.shape("ring", shape="circle", width=128, height=128, fill=colour + "60", outline=colour, outlineWidth=10)
    flame = b.shape("flame", shape="star", width=96, height=96, fill=colour + "D0", outline="#FFE060", outlineWidth=5)
    b.save(mb.node(name, (0, 0, 0), [{"type": "SkillMessage", "time": 2.0}], [
        mb.node("ring", (0, 0.05, 0), [mb.sprite(ring, (size, size), billboard=False, order=0)], rotation=(90, 0, 0)),
        mb.node("flame", (0, 1.0, 0), [mb.sprite(flame, (size * 0.55, size * 0.55), order=6)])]))


def blast():
    b = mb.Bundle("eff_super_monster3_0")
    ring = b.shape("blast", shape="circle", width=128, height=128, fill="#FF502060", outline="#FFB040",
                   outlineWidth=10)
    b.save(mb.node("eff_super_monster3_0", (0, 0, 0), [{"type": "Skill", "time": 1.5, "isPool": True}],
                   [mb.node("blast", (0, 0.05, 0), [mb.sprite(ring, (5.6, 5.6), billboard=False, order=0)],
                            rotation=(90, 0, 0))]))


def build():
    names = ["monterflybow"]
    arrow()
    for j in (1, 2, 3):
        name = "monterflybow%d" % j
        particle_shot(name, 8 + 4 * j, 10 + j, 0.25 + 0.05 * j, 12 + 2 * j, "#FFB0A0")
        names.append(name)
        name = "jingyingguai_gongjian_%d" % j
        particle_shot(name, 2 + j, 12 + j, 0.25 + 0.05 * j, 4, "#FFD700")
        names.append(name)
    for k, colour in ((0, "#FF6A3C"), (1, "#FFC03C")):
        name = "eff_super_monster2_%d" % k
        super_shot(name, colour, "star", 0.6)
        names.append(name)
    for k, colour in enumerate(FIRE):
        fire("effskillmonster_%d" % k, colour, 2.6)
        fire("jingyingguai_fashi_%d" % k, colour, 3.0)
        names += ["effskillmonster_%d" % k, "jingyingguai_fashi_%d" % k]
    blast()
    names.append("eff_super_monster3_0")
    for k, colour in ((1, "#FF4080"), (2, "#FF8C3C")):
        name = "eff_super_monster3_%d" % k
        super_shot(name, colour, "circle", 0.8)
        names.append(name)
    return names
