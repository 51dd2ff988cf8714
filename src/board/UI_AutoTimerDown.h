#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LifeGuard.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "framework/UIBase.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The auto-merge button of the board: after a rewarded video, automatic merging and buying run for
// 200 seconds, counted down once a second while the board is unfolded.
class UI_AutoTimerDown : public UI_UIBase {
public:
    explicit UI_AutoTimerDown(engine::GameObject* ui_compoment);

    // Whole seconds of auto-merge left.
    int64_t autoTimer = 0;
    engine::Ref<engine::Text> Txt_auto;
    engine::Ref<engine::GameObject> Root_doub;
    engine::Ref<engine::GameObject> Txt_autoObj;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> Txt_IOS;

    void OnClickAutoComposite();
    void VideoSucceed();
    // Stores the seconds left under "autoCoinsComposite"; called when the application pauses or quits.
    void SetAutoTimeQuit();
    void VipFreeComposite();

private:
    // One countdown step a second on the Utils object while time is left.
    void StartCountdown();
    engine::Routine Countdown(engine::LifeGuard<UI_AutoTimerDown> self, int32_t run);

    std::vector<engine::ScopedConnection> connections_;
    // Counts the countdowns started; a restarted countdown makes the older one end, so exactly one step
    // is pending.
    int32_t countdownRun_ = 0;
};
