#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "framework/UIBase.h"

namespace engine {
class Image;
}

// The battle's pause dialog, opened by the HUD's pause button: the battle holds still under it until one
// of its three ways out. Continue (or a tap on the dimmed background) slides the HUD's controls back in
// and resumes the fight; restart, offered only while the stamina covers a battle, runs the level again
// from its start and takes the stamina 0.7 s later; home leaves the battle without recording a result.
class KUI_PausePanel : public UIBase {
public:
    // Local x of the buttons with the restart offered, and without it.
    static constexpr float kBackX = 0.0f;
    static constexpr float kPlayX = -173.0f;
    static constexpr float kBackXNoReset = -100.0f;
    static constexpr float kPlayXNoReset = 100.0f;
    // Seconds after a restart before its stamina is taken.
    static constexpr float kRestartVitDelay = 0.7f;

    // Where the buttons stand for a stamina: restart shown, and the x of home and continue.
    struct Layout {
        bool reset = false;
        float backX = 0.0f;
        float playX = 0.0f;
    };
    static Layout LayoutFor(int32_t stamina, int32_t cost);

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;

    // The enter animation has ended: its last pose stays.
    void HidePanelAnim();
    void OnClickPlayBtn();
    void OnClickBackBtn();
    void OnClickResetBtn();
    // The restart button and the places of home and continue, by the stamina.
    void UpdateBtn();

private:
    // Every opening, animated or not: the battle holds still and the buttons are laid out.
    void Pause();

    engine::Ref<engine::GameObject> Btn_Back;
    engine::Ref<engine::GameObject> Btn_Play;
    engine::Ref<engine::GameObject> Btn_Reset;
    engine::Ref<engine::Image> BtnNormal_Reset;
    std::vector<engine::ScopedConnection> buttons_;
};
