/*
 * Runs one mission through its cycle: a start stamps the clock and sets the full duration, Run
 * takes off seconds frame by frame, updateTime works the rest out again from the stamp, and a
 * claim pays the reward and moves to the next tier. Durations and rewards come from GameManager's
 * tables by mission and tier. The mission list belongs to LevelDateManger, whose LoadLevel
 * replaces the objects in it, so no member may be used after a call that reloads it.
 */
#include "data/LevelDate.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "battle/GameManager.h"
#include "board/NewCompositeManager.h"
#include "data/LevelDateManger.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr int32_t kTierCount = 3;
constexpr int32_t kMaxTickets = 2;

// Tiers count from 1 and the table from 0, so tier 3 reads entry 2. A missing table or a tier of 0
// or 4 gives no value, and each caller picks its own fallback.
std::optional<int32_t> TierValue(const std::optional<GameManager::TierTable>& table, int32_t levelCount) {
    if (!table || levelCount < 1 || levelCount > kTierCount) return std::nullopt;
    return (*table)[static_cast<size_t>(levelCount - 1)];
}

// Missions 3 and 4 train one of two armies each; PlayId 1 or 2 picks which.
std::optional<NewCompositeType> TrainedType(int32_t levelId, int32_t playId) {
    if (playId != 1 && playId != 2) return std::nullopt;
    if (levelId == 3) return playId == 1 ? NewCompositeType::Miner : NewCompositeType::Civilian;
    if (levelId == 4) return playId == 1 ? NewCompositeType::Guner : NewCompositeType::Sorcerer;
    return std::nullopt;
}

// Gives every mission still without a stamp the network time once it arrives. It looks the missions
// up when the reply comes, so a list reloaded meanwhile gets the stamp, not the objects it replaced.
void StampWhenNetworkTimeArrives() {
    // The constructor asks again for each mission made while the time is 0, but the handler must
    // be chained once; otherwise every request would wrap it in another copy.
    static bool registered = false;
    SDKManager* sdk = SDKManager::Instance();
    if (sdk == nullptr) {
        Log::Warning("mercenary missions: no service hub to ask for network time");
        return;
    }
    sdk->SNTIME();
    if (registered) return;
    registered = true;
    auto previous = sdk->ATC;
    sdk->ATC = [previous] {
        if (previous) previous();
        for (LevelDate& level : LevelDateManger::m_Instance()->useLevel.useLevelList) {
            if (level.synchronisedTime == 0) level.synchronisedTime = SDKManager::Synchronised_time;
        }
    };
}

}  // namespace

// A network time of 0 means no reply yet, which the constructor takes as the sign to ask for one.
int64_t LevelDate::NowStamp() {
    if (!PlayerDate::mIsShowInfo) return SDKManager::Synchronised_time;
    return DateTime::Now().ToUnixMilliseconds();
}

LevelDate::LevelDate(std::string name, std::string miaoshu, int32_t levelId, int32_t levelCount_,
                     bool /*isStart*/, int32_t playId)
    : LevelName(std::move(name)),
      LevelMiaoshu(std::move(miaoshu)),
      LevelId(levelId),
      levelCount(levelCount_),
      PlayId(playId) {
    EndTime = GetEndTime();
    levelTime = EndTime;
    synchronisedTime = NowStamp();
    if (synchronisedTime == 0) StampWhenNetworkTimeArrives();
}

int32_t LevelDate::GetEndTime() {
    const auto value = TierValue(GameManager::m_Instance()->GetLevelTimeLegth(LevelId), levelCount);
    if (!value) {
        Log::Warning("mercenary mission " + ToText(LevelId) + ": no duration for tier " + ToText(levelCount) +
                     "; using 0");
    }
    EndTime = value.value_or(0);
    return EndTime;
}

int32_t LevelDate::GetJiangli() const {
    return TierValue(GameManager::m_Instance()->GetjiangliNumCount(LevelId), levelCount).value_or(0);
}

void LevelDate::OnclickStart() {
    LevelDateManger* manager = LevelDateManger::m_Instance();
    levelTime = GetEndTime();
    Is_start = true;
    manager->MerTimeChanged(LevelId, levelTime);
    synchronisedTime = NowStamp();
    // The id is copied because LoadLevel below destroys this object; after it no member may be
    // read.
    const int32_t id = LevelId;
    manager->SaveLevel();
    if (PlayerDate::mIsShowInfo) {
        manager->LoadLevel();
        manager->IOS_UpdateTime();
        return;
    }
    // SaveLevel keeps this object; only the test mode reloads the list.
    if (LevelDate* self = manager->FindLevel(id)) self->updateTime();
    manager->RowsChanged();
}

void LevelDate::Run(float time) {
    if (!Is_start) return;
    _time += time;
    if (_time < 1.0f) return;
    // The part above one second is dropped: frames of 0.4 s reach 1.2 and take off one second.
    // updateTime makes up the difference from the stamp.
    _time = 0.0f;
    levelTime -= 1;
    // Listeners may reload the list, so nothing of this object is read once they have been called.
    const int32_t id = LevelId;
    const int32_t left = levelTime;
    LevelDateManger* manager = LevelDateManger::m_Instance();
    // The flags change before the signals go out, so listeners already see a claimable mission.
    // Nothing is saved here; after a restart updateTime reaches the same state from the saved
    // stamp.
    if (left <= 0) {
        IsLingqu = true;
        Is_start = false;
        if (SDKManager* sdk = SDKManager::Instance()) {
            sdk->CustomEvent("MerTask_Complete", "");
            sdk->GAevent("MerTask_Complete");
        }
        manager->RowsChanged();
    }
    manager->MerTimeChanged(id, left);
}

void LevelDate::updateTime() {
    if (Is_start) {
        if (!PlayerDate::mIsShowInfo && Global::CheckServerTime()) return;
        // Whole seconds are counted: with an EndTime of 600 and 125,900 ms since the stamp, 125
        // have passed and 475 are left.
        const int64_t elapsed = (NowStamp() - synchronisedTime) / 1000;
        const int64_t left = static_cast<int64_t>(EndTime) - elapsed;
        if (left <= 0) {
            IsLingqu = true;
            Is_start = false;
            levelTime = 0;
        } else {
            // A clock set back makes elapsed negative, for example -50, and 600 would grow to 650;
            // the cap keeps it at EndTime.
            levelTime = static_cast<int32_t>(std::min<int64_t>(left, EndTime));
        }
        return;
    }
    if (levelTime <= 0) {
        levelTime = 0;
        Is_start = false;
    }
}

// The order matters: the reward reads the tier that RefurshTime changes, and the save must precede
// the load, or the old tier and the claimable flag would come back.
void LevelDate::SureOnclick(bool is_double) {
    ButtonOnclick(is_double);
    IsLingqu = false;
    synchronisedTime = NowStamp();
    // The next tier is saved with the claim, so a restart before the next start cannot replay it.
    RefurshTime();
    LevelDateManger* manager = LevelDateManger::m_Instance();
    manager->SaveLevel();
    manager->LoadLevel();  // replaces this object
    manager->RowsChanged();
}

void LevelDate::ButtonOnclick(bool is_double) {
    const int32_t reward = GetJiangli() * (is_double ? 2 : 1);
    LevelDateManger* manager = LevelDateManger::m_Instance();
    switch (LevelId) {
        case 1:
        case 2:
            PlayId = 0;
            manager->CoinReward(reward);
            if (LevelId == 2 && levelCount == 3 && PlayerPrefs::GetInt("ticketTcount") <= kMaxTickets) {
                PlayerPrefs::SetInt("ticketTcount", PlayerPrefs::GetInt("ticketTcount") + 1);
                manager->TicketReward();
            }
            break;
        case 3:
        case 4:
            if (const auto type = TrainedType(LevelId, PlayId)) {
                NewCompositeManager* board = NewCompositeManager::m_Instance();
                auto& level = board->itemMaxLevelAry[static_cast<size_t>(*type)];
                level = std::min(level + reward, PlayerDate::mMaxLvl);
                // Stored at once, with the battle-order copy, like every other change of an army level.
                board->SetItemMaxLevel();
                manager->ArmyReward(*type, reward);
            }
            // Picked after the payment, because TrainedType above needs the PlayId the mission ran
            // with.
            PlayId = Random::Range(1, 3);
            break;
        default:
            break;
    }
}

void LevelDate::RefurshTime() {
    // The tier must change before GetEndTime, which looks up the duration by it.
    levelCount = levelCount >= kTierCount ? 1 : levelCount + 1;
    levelTime = GetEndTime();
    Is_start = false;
    LevelDateManger::m_Instance()->RowsChanged();
}
