"""The battle's three dialogs: the pause dialog "multi/kui_pausepanel" (continue, restart, home), the
revive offer "multi/kui_relivepanel" (the slogan, the countdown, the revive button with its free and
video labels, the cancel button) and the quit dialog "multi/kui_quitpanel" (one button that quits).
Made with the helpers of tools/make_placeholder_content.py, which calls build() with its globals."""
import json
import os


def pause_panel(h):
    """The pause dialog over the dimmed, tappable background "PauseBG". The code places home and
    continue by the stamina (at y 0) and shows restart only when it covers a battle."""
    obj, at, label, img, modal = h["obj"], h["at"], h["label"], h["img"], h["modal"]

    def round_button(name, sprite, x, key):
        return obj(name, [at(x, 0, 160, 150), img(sprite), {"type": "Button", "transition": "ColorTint"}],
                   [label("Text", at(0, 0, 150, 70), key, "", 34, outline="#00000080")])

    return h["panel_root"]("KUI_PausePanel", [
        obj("PauseBG", [h["stretch"](), img("dim"), {"type": "Button", "transition": "None"}]),
        obj("BG_Normal", [at(0, 0, 640, 390), img("dialog_bg"), modal()], [
            label("Text", at(0, 125, 560, 90), "pause_title", "", 64, "#3B2A14", outline=None),
            round_button("Btn_Play", "btn_green", -173, "pause_continue"),
            round_button("Btn_Back", "btn_grey", 0, "hud_home"),
            round_button("Btn_Reset", "btn_orange", 173, "pause_restart")]),
    ])


def relive_panel(h):
    """The revive offer: the slogan typed into "BG/Txt1" and "BG/Txt2", the question and the countdown
    "BG/Txt4"; the revive button with its free label, or the video icon and label, and the cancel button
    shown for the last seconds."""
    obj, at, label, img, modal = h["obj"], h["at"], h["label"], h["img"], h["modal"]
    return h["panel_root"]("KUI_RelivePanel", [
        obj("BG", [at(0, 170, 860, 700), img("dialog_bg"), modal()], [
            label("Txt1", at(0, 230, 760, 120), None, "", 84, "#8A4B0C", outline=None),
            label("Txt2", at(0, 100, 760, 120), None, "", 84, "#8A4B0C", outline=None),
            label("Txt3", at(0, -30, 760, 90), "relive_title", "", 50, "#3B2A14", outline=None),
            label("Txt4", at(0, -190, 300, 150), None, "", 120, "#E5484D", outline=None, active=False)]),
        obj("Btn_Relive", [at(0, -330, 520, 160), img("btn_green"), {"type": "Button", "transition": "ColorTint"},
                           modal()], [
            label("Txt_Relive_One", at(0, 0, 480, 110), "relive_free", "", 56, outline="#00000080", active=False),
            obj("Image", [at(-170, 0, 100, 100), img("super_ad", raycast=False)], active=False),
            label("Txt_Relive", at(50, 0, 340, 110), "relive_video", "", 56, outline="#00000080", active=False)]),
        obj("Btn_Cancel", [at(0, -520, 360, 120), img("btn_grey"), {"type": "Button", "transition": "ColorTint"},
                           modal()], [
            label("Text", at(0, 0, 330, 80), "relive_cancel", "", 44, outline="#00000080")], active=False),
    ], background="dim")


def quit_panel(h):
    """The quit dialog: why the game has to start again, and its one button "Quit"."""
    obj, at, label, img, modal = h["obj"], h["at"], h["label"], h["img"], h["modal"]
    return h["panel_root"]("KUI_QuitPanel", [
        obj("BG", [at(0, 60, 860, 460), img("dialog_bg"), modal()], [
            label("Text", at(0, 60, 760, 240), "quit_restart", "", 48, "#3B2A14", outline=None)]),
        obj("Quit", [at(0, -90, 400, 130), img("btn_orange"), {"type": "Button", "transition": "ColorTint"},
                     modal()], [
            label("Text", at(0, 0, 370, 90), "exit_sure", "", 52, outline="#00000080")]),
    ], background="dim")


def build(h):
    """Writes the three dialog bundles and enters them in the manifest with the panels' dependencies."""
    write = h["write"]
    panels = (("kui_pausepanel", "KUI_PausePanel", pause_panel(h)),
              ("kui_relivepanel", "KUI_RelivePanel", relive_panel(h)),
              ("kui_quitpanel", "KUI_QuitPanel", quit_panel(h)))
    for bundle, name, panel in panels:
        write('multi/%s/bundle.json' % bundle, {"assets": [{"name": name, "type": "prefab", "file": name + ".json"}]})
        write('multi/%s/%s.json' % (bundle, name), panel)
    manifest_path = os.path.join(h["root"], 'StreamingAssets', 'manifest.json')
    with open(manifest_path) as f:
        manifest = json.load(f)
    for bundle, _, _ in panels:
        manifest["bundles"]["multi/" + bundle] = h["panel_deps"]
    write('StreamingAssets/manifest.json', manifest)
