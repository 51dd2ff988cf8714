#pragma once

#include <array>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class Text;
}

// The home panel: it hosts the merge board, the chests, the battle start and the background fight show.
class KUI_CompoundPanel : public UIBase {
public:
    // Child paths the home panel's frame reads; the content test checks each one in the prefab.
    static constexpr std::array kWidgetPaths{
        "Top/Title", "CompositeBG",   "Root_Language/Btn_Chinese", "Root_Language/Btn_English",
        "Btn_Start", "Btn_Start/Text"};

    // The open home panel; null while it is not open.
    static KUI_CompoundPanel* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // Disables the panel's animation component and prepares the tutorial's battle start; the start-up
    // sequence passes it as the home panel's open callback.
    void HideAnim();
    // Shows or hides the background fight show behind the home panel.
    void ShowStartPanelShowFight(bool isShow);
    // Hides the chest pop-up and refreshes the two home chests; called when a chest's countdown ends.
    void ChangeBoxPropUpdateOpenState();

    void OnClickChinese();
    void OnClickEnglish();
    void OnClickStart();

private:
    std::vector<engine::ScopedConnection> buttons_;
};
