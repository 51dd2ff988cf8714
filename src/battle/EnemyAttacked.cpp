#include "battle/EnemyAttacked.h"

#include <algorithm>

#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

constexpr const char* kOnlineTimeKey = "OnlineTime";

}  // namespace

void EnemyAttacked::StartIntiOnlinetime() {
    if (!PlayerPrefs::HasKey(kOnlineTimeKey)) PlayerPrefs::SetInt(kOnlineTimeKey, 0);
    onlineTime_ = PlayerPrefs::GetInt(kOnlineTimeKey);
    stopWatch_ = StopWatch{Time::RealtimePrecise(), std::nullopt};
}

void EnemyAttacked::StopTime() {
    if (!stopWatch_) return;
    if (!stopWatch_->stoppedAt) stopWatch_->stoppedAt = Time::RealtimePrecise();
    const double elapsed = std::max(0.0, *stopWatch_->stoppedAt - stopWatch_->startedAt);
    // Whole seconds, the fraction dropped; computed in 64 bits and wrapped like the stored int.
    const int64_t total = static_cast<int64_t>(onlineTime_) + static_cast<int64_t>(elapsed);
    PlayerPrefs::SetInt(kOnlineTimeKey, static_cast<int32_t>(total));
}

void EnemyAttacked::GetRangNum() {
    if (PlayerDate::mPlayLevel % 10 != 0) return;
    rangNumOne = 1;
    rangNumTwo = 2;
}
