"""The enemy bomber's content, called from make_battle_content.py's main: its bomb "zhadan" (a ballistic
shot tagged "zhadan" that the ground trigger detonates among the player's units) and its model
"monter_zhadanren" (the monsters' colours, the body children "Bip001" and "Role_zhdan" that vanish in its
blast, and death clips that raise "PlayMontrDead" and then "GameFlase", which gives the hidden body back
to its pool). Returns the prefab names."""
import make_battle_content as mbc


def bomb():
    b = mbc.Bundle("zhadan")
    ball = b.shape("bomb", shape="circle", width=64, height=64, fill="#402020", outline="#FF4020", outlineWidth=6)
    shot = mbc.node("zhadan", (0, 0, 0), [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.1},
        {"type": "Rigidbody", "isKinematic": True}, {"type": "Radar"}], [
        mbc.node("ball", (0, 0, 0), [mbc.sprite(ball, (0.4, 0.4), order=5)])])
    shot["tag"] = "zhadan"
    b.save(shot)


def bomber_model():
    fill, outline = mbc.MONSTER
    b = mbc.Bundle("monter_zhadanren")
    picture = b.shape("model", shape="circle", width=128, height=128, fill=fill, outline=outline, outlineWidth=6,
                      label="B!", labelColor="#FFFFFF", labelSize=56)
    held = b.shape("bomb", shape="circle", width=64, height=64, fill="#402020", outline="#FF4020", outlineWidth=6)
    children = mbc.model_body(b, picture, (mbc.UNIT_SIZE, mbc.UNIT_SIZE)) + mbc.effect_children(b, False)
    children += mbc.monster_children(b)
    children.append(mbc.node("Bip001", (0, 0.9, 0)))
    children.append(mbc.node("Role_zhdan", (-0.45, 0.6, 0), [mbc.sprite(held, (0.5, 0.5), order=2)]))
    b.save(mbc.node("monter_zhadanren", mbc.MONSTER_TEMPLATE_POS, mbc.unit_components(b, False, bomber=True),
                    children))


def build():
    bomb()
    bomber_model()
    return ["zhadan", "monter_zhadanren"]
