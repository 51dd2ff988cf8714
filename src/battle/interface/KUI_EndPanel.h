#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The results screen that follows every closed battle, opened by the name "KUI_EndPanel" at the end
// of KUI_GamePanel::GameOver, after the level result has been recorded and the battle stopped. It shows
// victory or defeat with the battle time and the damage dealt (after a defeat also a hint why), and its
// one button takes the player home. The rewards, chests and videos are not built yet.
class KUI_EndPanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"SucceedBox",    "SucceedBox/zi", "Failed",        "Failed/zi",
                                             "Failed/Text",   "Txt_Time",      "Txt_Time/Time", "Txt_Harm",
                                             "Txt_Harm/harm", "Btn_Back",      "Btn_Back/Text"};

    // The results panel, open or kept hidden; null while it was never made.
    static KUI_EndPanel* Current();

    void Init() override;
    // Fills the screen for the battle just closed: time scale 1, the result shown, the battle seconds
    // (from the HUD) and the damage.
    void virtualEnter(const ParamArray& paras) override;

    // The way home, once per screen: the scene set of the (new) current level becomes the home backdrop
    // (its bundles loaded and stored under "CurModeId" when it is another set), the opening miners and
    // the director's routines stop, the field is cleaned up (ModeLogicManager::ExitGame), the camera goes
    // back to its start point and the home panel opens in place of this one and the HUD.
    void EndBack(bool isJumpAnim);

    // The result shown: a victory.
    bool isSucceed = false;
    // Whole seconds of the battle.
    int32_t mGameTime = 0;
    // EndBack has run for this screen.
    bool isEnd = false;

private:
    void SetText(const std::string& path, const std::string& text);
    // The hint after a defeat: upgrade when the weakest army kind or the arrow towers lag behind the
    // monster level (four fifths of it, rounded half to even), else use the kinds that counter the enemy.
    void UpdatFailedHint();

    std::vector<engine::ScopedConnection> buttons_;
};
