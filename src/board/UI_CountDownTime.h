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
class Text;
}

// The double-coins button of the board: after a rewarded video, card income is multiplied by 5 for 200
// seconds, counted down once a second while the board is unfolded. Active on channel mailiang only.
class UI_CountDownTime : public UI_UIBase {
public:
    explicit UI_CountDownTime(engine::GameObject* ui_compoment);

    engine::Ref<engine::Text> Txt_doubleTimer;
    // Whole seconds of double coins left.
    int64_t tempTimer = 0;
    engine::Ref<engine::GameObject> Root_doub;
    engine::Ref<engine::GameObject> Txt_doubObj;

    void OnClickDoubleBtn();
    void VideoSucceed();
    // Stores the seconds left under "doubleCoinsTimer"; called when the application pauses or quits.
    void SetDoubleTimeQuit();

private:
    // One countdown step a second on the Utils object while time is left.
    void StartCountdown();
    engine::Routine Countdown(engine::LifeGuard<UI_CountDownTime> self, int32_t run);

    std::vector<engine::ScopedConnection> connections_;
    // Counts the countdowns started; a restarted countdown makes the older one end, so exactly one step
    // is pending.
    int32_t countdownRun_ = 0;
};
