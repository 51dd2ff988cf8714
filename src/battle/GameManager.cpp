/*
 * Computes tower and monster strength from a level, returns three-value tables by id, lays both
 * armies out in formations and switches animator flags. The layout functions size their slot lists
 * by the current mode's unit lists, and the shape-changing methods then copy slot i into the end
 * position of unit i. Both layouts put the first forwordNum units in front columns and keep their
 * row counters in members, which are reset after each run. An animation request passes the action
 * timer first, then the super-state test, and only then reaches the flags.
 */
#include "battle/GameManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "framework/Extension.h"

using namespace engine;

namespace {

// The subtrahend grows from 1 to 2 at level 25, so levels 24 and 25 give the same tower.
float TowerStep(float level) {
    return level < 25.0f ? 1.0f : 2.0f;
}

// The enemy's attack formula divides by 1.3 and steps at 20 below 20, by 1.2 and 2 from 20 on.
float MonsterAttackDivisor(float level) {
    return level < 20.0f ? 1.3f : 1.2f;
}
float MonsterAttackStep(float level) {
    return level < 20.0f ? 1.0f : 2.0f;
}

// The states in which a unit is at rest: switching it there stops its watchdog.
constexpr std::array<std::string_view, 10> kRestStates{"Idle",  "Move1", "Dead", "Dead1", "Dead2",
                                                       "Dead3", "Win",   "Win1", "Win2",  "Win3"};

// Reads layer 0 only. A missing animator counts as at rest, and a state name absent from the rest
// list counts as action, so a new resting state has to be added there.
bool InActionState(const Animator* animator) {
    if (animator == nullptr) return false;
    const std::string state = animator->GetCurrentAnimatorStateInfo(0).name;
    return std::find(kRestStates.begin(), kRestStates.end(), state) == kRestStates.end();
}

// Null while no mode is set, which is why the callers test the result before they touch a unit
// list.
ModeLogicBase* Mode() {
    return ModeLogicManager::m_Instance()->mCurMode.get();
}

}  // namespace

// Level 2 gives (2 - 1) * 25 + 80 = 105; levels 24 and 25 both give 23 * 25 + 80 = 655.
float GameManager::JianTaAttack(float level) const {
    if (level <= 1.0f) return 80.0f;
    return (level - TowerStep(level)) * 25.0f + 80.0f;
}

// The base above level 1 is 3000 and not 2000, so the first upgrade is the largest: 2000 at level
// 1, 3200 at level 2.
float GameManager::JianTaHP(float level) const {
    if (level <= 1.0f) return 2000.0f;
    return (level - TowerStep(level)) * 200.0f + 3000.0f;
}

// The argument is a difference added to the stored level, not the new level, and the sum is saved
// at once.
void GameManager::SaveJianTaLevel(int32_t add) {
    PlayerDate::playjianTaLevel += add;
    PlayerDate::SavePlayJianTaLevel();
}

// The chosen table stays in the member. An id outside 1 to 4 changes nothing, so the call then
// returns the table of the last valid id, or the member's initial value if there was none.
std::optional<GameManager::TierTable> GameManager::GetLevelTimeLegth(int32_t levelId) {
    switch (levelId) {
        case 1:
            levelTimeLegth_ = TierTable{10, 60, 300};
            break;
        case 2:
            levelTimeLegth_ = TierTable{300, 1800, 3600};
            break;
        case 3:
            levelTimeLegth_ = TierTable{3600, 14400, 25200};
            break;
        case 4:
            levelTimeLegth_ = TierTable{10800, 25200, 50400};
            break;
        default:
            break;
    }
    return levelTimeLegth_;
}

std::optional<GameManager::TierTable> GameManager::GetjiangliNumCount(int32_t levelId) {
    switch (levelId) {
        case 1:
            jiangliNumCount_ = TierTable{300, 500, 700};
            break;
        case 2:
            jiangliNumCount_ = TierTable{700, 3000, 5000};
            break;
        case 3:
        case 4:
            jiangliNumCount_ = TierTable{1, 1, 2};
            break;
        default:
            break;
    }
    return jiangliNumCount_;
}

// Level 19 gives (19 / 1.3 - 1) * 25 + 80, about 420; level 20 gives (20 / 1.2 - 2) * 25 + 80,
// about 447.
float GameManager::JianTaAttackmonter(float level) const {
    if (level <= 1.0f) return 80.0f;
    return (level / MonsterAttackDivisor(level) - MonsterAttackStep(level)) * 25.0f + 80.0f;
}

// Divides by 1.2 at all levels above 1 and takes its step from the towers' rule, so it changes at
// 25 while the attack formula changes at 20. Level 12 gives (10 - 1) * 200 + 3000 = 4800.
float GameManager::JianTaHPmonter(float level) const {
    if (level <= 1.0f) return 2000.0f;
    return (level / 1.2f - TowerStep(level)) * 200.0f + 3000.0f;
}

float GameManager::MonterLevel() const {
    const std::shared_ptr<ArmyInfo> row = ArmyManager::m_Instance()->GetMonterArmyInfo(1);
    const float armyLevel = row ? row->Level() : 1.0f;
    const float level = armyLevel * LevelIncreNumManager::m_Instance()->GetMonsterGrader(1) - 1.0f;
    // The floor covers low products: without an army row and with a grader of 1, the level would
    // be 1 * 1 - 1 = 0.
    return std::max(level, 1.0f);
}

void GameManager::ChangeTheShape(const Vector3& pos) {
    FormationFiveType(pos);
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // Slots are matched by list index, so the order of the unit list decides who stands in front.
    // The second bound guards against a slot list shorter than the unit list.
    for (size_t i = 0; i < mode->playBaseList.size() && i < posList.size(); ++i)
        mode->playBaseList[i]->mEndPos = posList[i];
}

void GameManager::MonterChangeTheShape(const Vector3& pos) {
    monterFormationType = FormationType::FormationSix;
    FormationSixTypeMonter(pos);
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    for (size_t i = 0; i < mode->monterBaseList.size() && i < monterPosList.size(); ++i)
        mode->monterBaseList[i]->mEndPos = monterPosList[i];
}

void GameManager::FormationFiveType(const Vector3& pos) {
    posList.clear();
    const ModeLogicBase* mode = Mode();
    const int32_t count = mode != nullptr ? static_cast<int32_t>(mode->playBaseList.size()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i < forwordNum) {
            // Two columns a little ahead of the guard point, independent of pos.
            const float x = i % 2 == 0 ? 1.3f : -1.3f;
            posList.push_back({x, 0.0f, 26.0f - 0.4f * static_cast<float>(i / 2)});
            continue;
        }
        // The wedge: row k holds 2k - 1 slots centred on d = k(k - 1), each row 0.4 behind the last.
        const int32_t d = i - forwordNum;
        // One test per unit is enough because d rises by one each time. At d = 1 endNum goes from
        // 0 to 3 and lineMiddle from 0 to 2, so d 1 to 3 get x offsets -0.5, 0 and 0.5; at d = 4
        // they become 8 and 6. Both sums use the old lineNum, so it must be raised last.
        if (d > endNum) {
            endNum += 2 * lineNum + 1;
            lineMiddle += 2 * lineNum;
            ++lineNum;
        }
        const float row = static_cast<float>(lineNum - 1);
        posList.push_back(pos + Vector3{0.5f * static_cast<float>(d - lineMiddle), 0.0f, -0.4f * row});
    }
    // The counters are members and outlive the call; without this reset the next layout would
    // start in the middle of a wedge.
    endNum = 0;
    lineNum = 1;
    lineMiddle = 0;
}

void GameManager::FormationSixTypeMonter(const Vector3& pos) {
    monterPosList.clear();
    const ModeLogicBase* mode = Mode();
    const int32_t count = mode != nullptr ? static_cast<int32_t>(mode->monterBaseList.size()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i < forwordNum) {
            // Two columns from 1.4 either side of the centre at z 63, closing in while stepping back.
            const int32_t h = (i + 2) / 2;
            const float x =
                i % 2 == 0 ? 1.7f - 0.3f * static_cast<float>(h) : 0.3f * static_cast<float>(h) - 1.7f;
            monterPosList.push_back({x, 0.0f, 63.0f + 0.4f * static_cast<float>(i / 2)});
            continue;
        }
        // Rows of seven: the centre first, then alternately left and right; the outer slots sit a little
        // further back, and each row lies 0.4 nearer the player.
        const int32_t d = i - forwordNum;
        // endTuNum is the last index of the current row: 6, then 13. At d = 7 the row number
        // becomes 1 and m starts again at 0, the centre slot.
        if (d > endTuNum) {
            ++lineTuNum;
            endTuNum += 7;
        }
        const int32_t m = d - 7 * lineTuNum;
        const int32_t h = (m + 1) / 2;
        // m = 1 gives h = 1 and x = -0.5, m = 2 gives x = 0.5, and m = 6 gives h = 3, x = 1.5 and
        // a z offset of 0.36 before the row's own shift.
        const float x = m % 2 == 1 ? -0.5f * static_cast<float>(h) : 0.5f * static_cast<float>(h);
        const float z = 0.02f * static_cast<float>(h * m) - 0.4f * static_cast<float>(lineTuNum);
        monterPosList.push_back(pos + Vector3{x, 0.0f, z});
    }
    lineTuNum = 0;
    endTuNum = 6;
}

void GameManager::AnimtorSetBool(const std::string& name, MonterBase* monter, PlayBase* player) {
    if (monter != nullptr && monter->type != MonterArmyType::eArmyMill_4) {
        if (MonterType* behaviour = monter->GetMonterType()) {
            // The test looks at the state playing at the time of the call, not at the requested
            // name, because the flags change only further down. Units of type eArmyMill_4 never
            // touch the timer here.
            if (CheckTimeForState(monter)) {
                behaviour->BeginTimerForStateOB();
            } else {
                behaviour->StopForStateOB();
            }
        }
    }
    if (player != nullptr && player->type != ArmyType::eArmyMill_4) {
        if (PlayType* behaviour = player->GetPlayType()) {
            if (CheckTimeForState(player)) {
                behaviour->BeginTimerForStateOB();
            } else {
                behaviour->StopForStateOB();
            }
        }
    }
    // A unit still in its super state keeps charging and keeps its flags.
    if (monter != nullptr && monter->GetMonterType() != nullptr && monter->GetMonterType()->isSuperState) {
        monter->stateType = PlayStateType::charge;
        // Returning here skips SetOnlyFlag for both units of the call, whereas the timer step
        // above has already run.
        return;
    }
    if (player != nullptr && player->GetPlayType() != nullptr && player->GetPlayType()->isSuperState) {
        player->stateType = PlayStateType::charge;
        return;
    }
    SetOnlyFlag(name, monter, player);
}

// Writes every known flag, so the previously active one is cleared in the same pass. A name that
// is not in AnimatorName switches them all off.
void GameManager::SetOnlyFlag(const std::string& name, MonterBase* monter, PlayBase* player) {
    for (const std::string& flag : AnimatorName) {
        const bool on = flag == name;
        if (monter != nullptr) monter->SetAnimtorParamter(flag, on);
        if (player != nullptr) player->SetAnimtorParamter(flag, on);
    }
}

void GameManager::AnimtorSetBool(const std::string& name, Animator* anim) {
    if (anim == nullptr) return;
    for (const std::string& flag : AnimatorName) {
        // Works on a bare animator without timer or super-state handling, and skips flags that the
        // animator does not define.
        if (Extension::HasParameter(anim, flag)) anim->SetBool(flag, flag == name);
    }
}

// Clears all flags without setting one; an inactive or disabled animator is left as it is.
void GameManager::AnimtorSit(Animator* anim) {
    if (anim == nullptr || !anim->IsActiveAndEnabled()) return;
    for (const std::string& flag : AnimatorName) {
        if (Extension::HasParameter(anim, flag)) anim->SetBool(flag, false);
    }
}

bool GameManager::CheckTimeForState(const MonterBase* monter) const {
    return monter != nullptr && InActionState(monter->GetAnimator());
}

bool GameManager::CheckTimeForState(const PlayBase* play) const {
    return play != nullptr && InActionState(play->GetAnimator());
}
