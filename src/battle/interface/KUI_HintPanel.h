#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"

// The game-wide hint panel: toasts and the exit dialog. Opening it shows nothing by itself; every hint
// group starts hidden.
class KUI_HintPanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Hint",          "Hint/Text",         "ExitGame",
                                             "ExitGame/Text", "ExitGame/Btn_Sure", "ExitGame/Btn_Cancel",
                                             "ExitMask"};

    // The open hint panel; null while it is not open.
    static KUI_HintPanel* Current();

    void Init() override;

    // Shows `hint` in the normal hint group (scaling it in over 0.3 s) unless one is showing already;
    // the group hides again after it.
    void ShowCompositeFullHint(const std::string& hint, const engine::Color& color, int32_t fontSize);
    // As ShowCompositeFullHint, and the home panel's bin plays its shake ("RecycleBinAinm_1") from the
    // start: the drag-to-bin hint.
    void ShowAutoComposite(const std::string& hint, const engine::Color& color, int32_t fontSize);
    // Shows the exit-game dialog after 0.4 s.
    void ShowExitGamePanel();
    // Shows or hides the exit dialog with the centre-scale pop-up style over the blurred screen.
    void ShowExitDialog(bool isShow);
    void OnClickSure();
    void OnClickCancel();

    bool IsHintShowing() const { return hintShowing_; }
    // The hint group has hidden again; the next hint may show.
    void EndHint() { hintShowing_ = false; }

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

    std::vector<engine::ScopedConnection> buttons_;
    bool hintShowing_ = false;
    BlurBefore blurBefore_;
};
