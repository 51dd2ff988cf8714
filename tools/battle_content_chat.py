"""The soldiers' bubbles: the bubble panel "multi/kui_chatpanel" (its speech and emoji bubble templates
"SoloChat" and "SoundChat", each with its rich text "Text"), the emoji atlas "single/emoji/emoji_atlas"
(one face per army type: "em1" swords, "em5" archers, "em7" mages, "em2" miners) and the speech-line
tables of the bundle "multi/chatinfo" ("group|icon|text" lines after a header, CR LF line ends)."""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'assets')

# The faces: colour of the army type's badge, its outline and the face drawn on it.
EMOJI = {
    "em1": ("#F2C94C", "#8A6A10", ":D"),
    "em2": ("#F2994A", "#8A4A10", ":)"),
    "em5": ("#6FCF97", "#1E6B3E", ";)"),
    "em7": ("#BB6BD9", "#5A1E73", ":O"),
}

# The speech lines by table: group 0, and group 1 (impatient) in the click tables.
TABLES = {
    "Solo_Attack": {0: ["冲啊！", "跟我上！", "拿下他们！", "一个都别放过！"]},
    "Solo_Def": {0: ["守住阵地！", "稳住，别乱！", "谁也别想过去！", "原地待命！"]},
    "Solo_RunAway": {0: ["快撤！", "打不过，跑！", "先退回去！"]},
    "Solo_Win": {0: ["胜利！", "我们赢了！", "干得漂亮！"]},
    "Solo_Sword": {0: ["剑已出鞘。", "随时待命！", "指哪打哪！"], 1: ["别戳了！", "我很忙的！", "再点我就生气了！"]},
    "Solo_Shooter": {0: ["箭在弦上。", "目标已锁定。", "看我百步穿杨！"], 1: ["手都酸了！", "别晃我的弓！", "专心打仗好吗！"]},
    "Solo_Master": {0: ["魔力充盈。", "咒语准备好了。", "火焰听我召唤！"], 1: ["别打断我施法！", "再点就把你变成青蛙！", "安静点！"]},
    "Solo_Mill": {0: ["挖矿去喽！", "水晶来了！", "多劳多得！"], 1: ["我在干活呢！", "别耽误我挖矿！", "点我不给工钱！"]},
}


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write('\n')


def rect(pos=(0, 0), size=(100, 100), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": [0.5, 0.5]}


def bubble(name, size, font):
    """A bubble template: a light rounded card that takes no touches, its rich text, the follower."""
    text = {"name": "Text", "components": [
        rect(anchor_min=(0, 0), anchor_max=(1, 1), size=(-24, -16)),
        {"type": "EmojiText", "text": "", "fontSize": font, "color": "#3B2A14", "alignment": "MiddleCenter",
         "raycastTarget": False, "fontStyle": "Bold"}]}
    return {"name": name, "active": False, "components": [
        rect(size=size),
        {"type": "Image", "sprite": "multi/normalaltas:dialog_bgsp", "imageType": "Sliced", "color": "#FFFFFFE6",
         "raycastTarget": False},
        {"type": "GameChatSoloItem"}], "children": [text]}


def chat_panel():
    panel = {"name": "KUI_ChatPanel", "components": [
        rect(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0)), {"type": "CanvasGroup", "blocksRaycasts": False}],
        "children": [bubble("SoloChat", (420, 110), 40), bubble("SoundChat", (360, 110), 40)]}
    folder = os.path.join(ASSETS, 'multi/kui_chatpanel')
    write(os.path.join(folder, 'bundle.json'),
          {"assets": [{"name": "KUI_ChatPanel", "type": "prefab", "file": "KUI_ChatPanel.json"}]})
    write(os.path.join(folder, 'KUI_ChatPanel.json'), panel)


def emoji_atlas():
    assets = [dict(type="shape", name=name, shape="circle", width=96, height=96, fill=fill, outline=edge,
                   outlineWidth=6, label=face, labelColor="#2A1A08", labelSize=40)
              for name, (fill, edge, face) in EMOJI.items()]
    write(os.path.join(ASSETS, 'single/emoji/emoji_atlas/bundle.json'), {"assets": assets})


def chat_tables():
    folder = os.path.join(ASSETS, 'multi/chatinfo')
    for old in os.listdir(folder) if os.path.isdir(folder) else []:
        os.remove(os.path.join(folder, old))
    assets = []
    for table, groups in TABLES.items():
        lines = ["Id|Icon|Chat"]
        for group, texts in groups.items():
            lines += ["%d|%d|%s" % (group, index, text) for index, text in enumerate(texts)]
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, table + '.txt'), 'w', newline='') as f:
            f.write("\r\n".join(lines) + "\r\n")
        assets.append({"name": table, "type": "text", "file": table + ".txt"})
    write(os.path.join(folder, 'bundle.json'), {"assets": assets})


def build():
    chat_panel()
    emoji_atlas()
    chat_tables()
    path = os.path.join(ASSETS, 'StreamingAssets', 'manifest.json')
    with open(path) as f:
        manifest = json.load(f)
    manifest["bundles"]["multi/kui_chatpanel"] = ["multi/normalaltas"]
    manifest["bundles"]["single/emoji/emoji_atlas"] = []
    write(path, manifest)
