#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Script.h"

namespace engine {
class Text;
}  // namespace engine

// One skin tile of the skin panel: which army (1-4) and which skin (0-8) it shows, and the countdown text
// of a running trial. The skin manager counts a trial down through the tile it started on.
class SkinArmyItem : public engine::Script {
    LANEKEEP_COMPONENT(SkinArmyItem)

public:
    // The trial's look ends: the countdown badge hides.
    void EndTrial();
    // The countdown text of a trial, `seconds` cut to whole seconds as "mm:ss".
    void ShowTrialTime(float seconds);

    int32_t mArmyId = 1;
    int32_t mUIId = 0;
    bool mIsTrial = false;
    engine::Ref<engine::Text> Txt_Trial;
};
