#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"

// The styles of KUI_HintPanel::ShowHint (values fixed).
enum class HintAnimType : int32_t {
    eGameCreat = 0,    // the typewriter line, white
    eNormal = 1,       // the toast, white, rising 60
    eLevelStart = 2,   // the level banner
    eNetWorkTips = 3,  // the toast, red, rising 80
    eBoxCoinTips = 4,  // the toast, magenta and larger, rising 50
    eShowVit = 5,      // the typewriter line, lower on the screen
    eExitGame = 6,     // nothing is shown
};

// The game-wide hint panel: toasts, the typewriter line, the level banner, the exit dialog and the
// endless-mode reminder. Opening it shows nothing by itself; every part starts hidden and is free again
// once its last step has hidden it. A request for a busy part is dropped.
class KUI_HintPanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Normal_Hint",
                                             "Normal_Hint/Txt_Hint",
                                             "Game_CreateHint",
                                             "Game_CreateHint/Txt_Hint",
                                             "Level_StartHint",
                                             "Level_StartHint/Txt_Hint",
                                             "Level_StartHint/Txt_Hint2",
                                             "Exit_Game",
                                             "Exit_Game/BG/Text",
                                             "Exit_Game/BG/Btn_BackGame",
                                             "Exit_Game/BG/Btn_Exit",
                                             "ExitMask",
                                             "Root_EndLess",
                                             "Root_EndLess/Btn_Sure",
                                             "Root_EndLess/Btn_Cancel"};
    // The banner text of a time-limited battle.
    static constexpr const char* kTimeLimitText = "限时模式";
    static constexpr int32_t mNormalFontSize = 32;
    static constexpr int32_t mBoxCoinTipsFontSize = 45;

    // The open hint panel; null while it is not open.
    static KUI_HintPanel* Current();

    void Init() override;

    // Shows `hint` in the normal hint group (scaling it in over 0.3 s) unless one is showing already;
    // the group hides again after it.
    void ShowCompositeFullHint(const std::string& hint, const engine::Color& color, int32_t fontSize);
    // As ShowCompositeFullHint, and the home panel's bin plays its shake ("RecycleBinAinm_1") from the
    // start: the drag-to-bin hint.
    void ShowAutoComposite(const std::string& hint, const engine::Color& color, int32_t fontSize);
    // Shows `text` in the style's widget, then raises the panel above the others; a request for a busy
    // widget (or an unknown style) returns at once without raising it.
    void ShowHint(const std::string& text, HintAnimType type);
    // The endless-mode reminder and its buttons.
    void ShowRootEndLess();
    void OnClickSureBtn();
    void StartPanelStartEndLess();
    void OnClickCancalBtn();
    // Shows the exit-game dialog after 0.4 s.
    void ShowExitGamePanel();
    // Shows or hides the exit dialog with the centre-scale pop-up style over the blurred screen.
    void ShowExitDialog(bool isOpen);
    void OnClickSure();
    void OnClickCancel();

    // A merge toast is running.
    bool IsHintShowing() const { return isShow; }
    bool isShow = false;

private:
    // What the blur was set to before the dialog took it over; the dialog gives it back on closing.
    struct BlurBefore {
        bool taken = false;
        bool enabled = false;
        bool held = false;
        engine::Ref<engine::GameObject> behind;
        int32_t downSample = 0;
        float spread = 0.0f;
        int32_t iterations = 0;
    };

    // The toast's pop, rise and squash from (x, y), then hidden; `done` after that.
    void PlayToast(float y, const engine::Color& color, const std::string& text, int32_t fontSize, float rise,
                   float riseSeconds, float squashSeconds, std::function<void()> done);
    void ShowGameCreateHint(const std::string& text, bool lowered);
    void ShowLevelStart(const std::string& text);
    bool Showing(const char* path) const;
    bool Locked() const;

    std::vector<engine::ScopedConnection> buttons_;
    BlurBefore blurBefore_;
    // The exit dialog switched the home fight show's host off (it was on when the dialog came up).
    bool attackShowHidden_ = false;
};
