/*
 * Turns streaks of wins and losses into the factor LevelPercent and derives monster levels from
 * the army levels. SetLevelPercent loads the stored factor, then the counters, and from level 4 on
 * lets GetLevelPrecent move the factor by one step per stage of a streak. A stored flag per stage
 * keeps a repeated call from taking the same step twice. The boss methods work on the highest
 * beaten boss level, kept in a preference and copied to MonsterBossVictroy, which ChangeAttack
 * reads without refreshing it.
 */
#include "data/LevelIncreNumManager.h"

#include <cmath>
#include <string>

#include "board/NewCompositeManager.h"
#include "data/BattleConfig.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace {

constexpr const char* kLevelPercentKey = "LevelPercent";
constexpr const char* kAdjustmentKey = "NanDuTiaoZheng";
constexpr const char* kBossVictoryKey = "MonterBossVictory";

// The win step raises the factor by this, the loss step lowers it by that.
constexpr float kVictoryStep = 0.1f;
// One loss step weighs as much as two win steps: 1.0 falls to 0.8 and needs two of them to return.
constexpr float kFailedStep = 0.2f;

// The counter keys, in the order GetData loads them, with the setter that keeps each.
struct CounterKey {
    const char* key;
    void (LevelIncreNumManager::*set)(int32_t);
};

// The key in a row must equal the one its setter writes, or GetData would copy one counter's value
// into another's preference. A counter left out would start at 0 after each launch.
constexpr CounterKey kCounterKeys[] = {
    {"LastGameTime", &LevelIncreNumManager::LastGameTime},
    {"CurrentFailedTwoAdd", &LevelIncreNumManager::CurrentFailedTwoAdd},
    {"CurrentFailedFiveAdd", &LevelIncreNumManager::CurrentFailedFiveAdd},
    {"CurrentFailedSevenAdd", &LevelIncreNumManager::CurrentFailedSevenAdd},
    {"CurrentVictoryTwoAdd", &LevelIncreNumManager::CurrentVictoryTwoAdd},
    {"CurrentVictoryFiveAdd", &LevelIncreNumManager::CurrentVictoryFiveAdd},
    {"CurrentVictorySevenAdd", &LevelIncreNumManager::CurrentVictorySevenAdd},
    {"CurrentFailedNum", &LevelIncreNumManager::CurrentFailedNum},
    {"CurrentFailedLessNum", &LevelIncreNumManager::CurrentFailedLessNum},
    {"CurrentVictoryNum", &LevelIncreNumManager::CurrentVictoryNum},
};

int32_t ArmyLevelSum() {
    int32_t sum = 0;
    for (int32_t armyLevel : NewCompositeManager::m_Instance()->itemMaxLevelAry)
        sum += armyLevel;
    return sum;
}

float Power(float value, double exponent) {
    return static_cast<float>(std::pow(static_cast<double>(value), exponent));
}

}  // namespace

void LevelIncreNumManager::CurrentFailedNum(int32_t value) {
    _failedNum = value;
    PlayerPrefs::SetInt("CurrentFailedNum", value);
}

void LevelIncreNumManager::CurrentVictoryNum(int32_t value) {
    _victoryNum = value;
    PlayerPrefs::SetInt("CurrentVictoryNum", value);
}

void LevelIncreNumManager::CurrentFailedLessNum(int32_t value) {
    _failedLessNum = value;
    PlayerPrefs::SetInt("CurrentFailedLessNum", value);
}

void LevelIncreNumManager::LastGameTime(int32_t value) {
    _gametime = value;
    PlayerPrefs::SetInt("LastGameTime", value);
}

void LevelIncreNumManager::CurrentFailedTwoAdd(int32_t value) {
    _failedTwoAdd = value;
    PlayerPrefs::SetInt("CurrentFailedTwoAdd", value);
}

void LevelIncreNumManager::CurrentFailedFiveAdd(int32_t value) {
    _failedFiveAdd = value;
    PlayerPrefs::SetInt("CurrentFailedFiveAdd", value);
}

void LevelIncreNumManager::CurrentFailedSevenAdd(int32_t value) {
    _failedSevenAdd = value;
    PlayerPrefs::SetInt("CurrentFailedSevenAdd", value);
}

void LevelIncreNumManager::CurrentVictoryTwoAdd(int32_t value) {
    _victoryTwoAdd = value;
    PlayerPrefs::SetInt("CurrentVictoryTwoAdd", value);
}

void LevelIncreNumManager::CurrentVictoryFiveAdd(int32_t value) {
    _victoryFiveAdd = value;
    PlayerPrefs::SetInt("CurrentVictoryFiveAdd", value);
}

void LevelIncreNumManager::CurrentVictorySevenAdd(int32_t value) {
    _victorySevenAdd = value;
    PlayerPrefs::SetInt("CurrentVictorySevenAdd", value);
}

void LevelIncreNumManager::SetLevelPercent() {
    if (!PlayerPrefs::HasKey(kLevelPercentKey)) PlayerPrefs::SetFloat(kLevelPercentKey, 1.0f);
    if (!PlayerPrefs::HasKey("SetPassFps")) PlayerPrefs::SetInt("SetPassFps", 0);
    LevelPercent = PlayerPrefs::GetFloat(kLevelPercentKey);
    // NaN compares false with the minimum, so it needs this test of its own, or it would pass and
    // spoil every later step.
    if (!std::isfinite(LevelPercent)) {
        Log::Warning("LevelIncreNumManager: stored LevelPercent is not a number; uses 1");
        LevelPercent = 1.0f;
    } else if (LevelPercent < kMinLevelPercent) {
        Log::Warning("LevelIncreNumManager: stored LevelPercent " + ToText(LevelPercent) + " is below " +
                     ToText(kMinLevelPercent) + "; uses " + ToText(kMinLevelPercent));
        LevelPercent = kMinLevelPercent;
    }
    // The counters must be in place before the streak steps read them. Up to level 3 the loaded
    // factor is used without a step.
    GetData();
    if (PlayerDate::mPlayLevel > 3) GetLevelPrecent();
}

void LevelIncreNumManager::GetData() {
    for (const CounterKey& counter : kCounterKeys) {
        if (!PlayerPrefs::HasKey(counter.key)) PlayerPrefs::SetInt(counter.key, 0);
        (this->*counter.set)(PlayerPrefs::GetInt(counter.key));
    }
}

void LevelIncreNumManager::StepLevelPercent(float delta) {
    LevelPercent += delta;
    // A factor of 0.2 less a loss step would be 0 and is held at 0.1. There is no upper limit
    // here; the three win flags bound the rise until they are cleared.
    if (LevelPercent < kMinLevelPercent) LevelPercent = kMinLevelPercent;
}

void LevelIncreNumManager::GetLevelPrecent() {
    const int32_t failed = _failedNum;
    const int32_t failedLess = _failedLessNum;
    const int32_t victory = _victoryNum;
    // This test comes first, since the next branch would catch the same counts. With 3 losses and
    // a failedLess of 1 the factor returns to 1.0 and the loss counts and flags to 0, while the
    // adjustment preference keeps its value.
    if (failed >= 2 && failedLess < 2) {
        // Losses without a fight say nothing about the difficulty: start over.
        LevelPercent = 1.0f;
        CurrentFailedNum(0);
        CurrentFailedLessNum(0);
        ClearFailedNum();
    } else if (failed >= 1) {
        // The stages are 1, 2 and 3 or more losses, whatever the method names say. The first loss
        // lowers 1.0 to 0.8, the second to 0.6 and the third to 0.4, provided failedLess has
        // reached 2 by the second.
        if (failed == 2) {
            ReduceFailedFiveAdd();
        } else if (failed >= 3) {
            ReduceFailedSevenAdd();
        } else {
            ReduceFailedTwoAdd();
        }
        // The value 2 stands for a loss streak, 1 for two or more wins and 0 for neither; it is
        // written even when the flag has blocked the step.
        PlayerPrefs::SetInt(kAdjustmentKey, 2);
    } else if (victory <= 0) {
        PlayerPrefs::SetInt(kAdjustmentKey, 0);
        LevelPercent = 1.0f;
    } else if (victory == 1) {
        PlayerPrefs::SetInt(kAdjustmentKey, 0);
    } else {
        // The steps come at 2, 4 and 6 wins: 1.0 rises to 1.1, 1.2 and 1.3, then stays there while
        // the flags are set.
        if (victory <= 3) {
            ReduceVictoryTwoAdd();
        } else if (victory <= 5) {
            ReduceVictoryFiveAdd();
        } else {
            ReduceVictorySevenAdd();
        }
        PlayerPrefs::SetInt(kAdjustmentKey, 1);
    }
    PlayerPrefs::SetFloat(kLevelPercentKey, LevelPercent);
}

// Clears the step flags, not the count of losses, so that a new streak can take its steps again.
void LevelIncreNumManager::ClearFailedNum() {
    CurrentFailedTwoAdd(0);
    CurrentFailedFiveAdd(0);
    CurrentFailedSevenAdd(0);
}

void LevelIncreNumManager::ClearVictoryNum() {
    CurrentVictoryTwoAdd(0);
    CurrentVictoryFiveAdd(0);
    CurrentVictorySevenAdd(0);
}

void LevelIncreNumManager::ReduceFailedTwoAdd() {
    if (_failedTwoAdd != 0) return;
    CurrentFailedTwoAdd(1);
    StepLevelPercent(-kFailedStep);
}

void LevelIncreNumManager::ReduceFailedFiveAdd() {
    if (_failedFiveAdd != 0) return;
    CurrentFailedFiveAdd(1);
    StepLevelPercent(-kFailedStep);
}

void LevelIncreNumManager::ReduceFailedSevenAdd() {
    // Three losses and more share this flag; a fourth takes nothing further off.
    if (_failedSevenAdd != 0) return;
    CurrentFailedSevenAdd(1);
    StepLevelPercent(-kFailedStep);
}

void LevelIncreNumManager::ReduceVictoryTwoAdd() {
    if (_victoryTwoAdd != 0) return;
    CurrentVictoryTwoAdd(1);
    StepLevelPercent(kVictoryStep);
}

void LevelIncreNumManager::ReduceVictoryFiveAdd() {
    if (_victoryFiveAdd != 0) return;
    CurrentVictoryFiveAdd(1);
    StepLevelPercent(kVictoryStep);
}

void LevelIncreNumManager::ReduceVictorySevenAdd() {
    if (_victorySevenAdd != 0) return;
    CurrentVictorySevenAdd(1);
    StepLevelPercent(kVictoryStep);
}

float LevelIncreNumManager::GetMonsterGrader(int32_t /*isNormalType*/) const {
    BattleConfig* config = BattleConfig::Instance();
    return config != nullptr ? config->mMonsterLevel : 0.0f;
}

int32_t LevelIncreNumManager::GetCardAverageLevel() {
    mAverageLevel = ArmyLevelSum();
    return mAverageLevel / 4;
}

float LevelIncreNumManager::GetMaxLevel() {
    AllLevelMax += ArmyLevelSum();
    return static_cast<float>(AllLevelMax);
}

void LevelIncreNumManager::IntiMonsterInfo() {
    if (!PlayerPrefs::HasKey(kBossVictoryKey)) PlayerPrefs::SetInt(kBossVictoryKey, 0);
    CurrentLevel = PlayerDate::mPlayLevel;
    MonsterBossVictroy = PlayerPrefs::GetInt(kBossVictoryKey);
    MonsterGrade = static_cast<float>(TableMath::TruncToInt(GetMonsterGrader(1)));
}

// The caller decides whether the level was a boss level; no multiple of LevelNum is checked here.
// The field MonsterBossVictroy keeps its old value until it is next read from the preference.
void LevelIncreNumManager::SetMonterVictory() {
    if (PlayerDate::mPlayLevel > PlayerPrefs::GetInt(kBossVictoryKey)) {
        PlayerPrefs::SetInt(kBossVictoryKey, PlayerDate::mPlayLevel);
    }
}

std::vector<int32_t> LevelIncreNumManager::GetIsBossLevel() {
    MonsterBossVictroy = PlayerPrefs::GetInt(kBossVictoryKey);
    std::vector<int32_t> flags;
    for (int32_t levelNumber : {PlayerDate::mPlayLevel, PlayerDate::mPlayLevel + 1}) {
        // LevelNum is tested first to keep the remainder from dividing by zero. With a spacing of
        // 10, level 9 and nothing beaten yet, the flags are 0 and 1.
        const bool isBoss = LevelNum > 0 && levelNumber % LevelNum == 0 && levelNumber > MonsterBossVictroy;
        flags.push_back(isBoss ? 1 : 0);
    }
    bossList = flags;
    return flags;
}

int32_t LevelIncreNumManager::CheckNormalMonterLevel() {
    // Every tenth level sets the monster level from the armies anew and resets the failure count,
    // so CheckFailedGameState may refresh it again on the levels that follow.
    if (PlayerDate::mPlayLevel % 10 == 0) {
        GetMonertLevelByCard();
        PlayerDate::mCheckFailedGameCount = 0;
        PlayerDate::SaveCheckFailedGameCountDate();
        PlayerDate::SaveCheckMonsterLevelByLevelDate(-1);
    } else {
        CheckFailedGameState();
    }
    if (PlayerDate::mMonsterLevelByGameLevel) return PlayerDate::mPlayLevel;
    return PlayerDate::mMonsterLevel + PlayerDate::mCheckMonsterLevelByLevel;
}

void LevelIncreNumManager::GetMonertLevelByCard() {
    PlayerDate::ChangeMonsterLevelDate(GetCardAverageLevel() + mCheckAddLevel);
    PlayerDate::SaveCheckMonsterLevelByFailedGameDate(false);
}

void LevelIncreNumManager::CheckFailedGameState() {
    // Below level 20 one refresh is allowed, from 20 on two, until a tenth level resets the count.
    mMaxCheckFailedGameCount = PlayerDate::mPlayLevel < 20 ? 1 : 2;
    if (!PlayerDate::mCheckMonsterLevelByFailedGame ||
        PlayerDate::mCheckFailedGameCount >= mMaxCheckFailedGameCount) {
        return;
    }
    GetMonertLevelByCard();
    ++PlayerDate::mCheckFailedGameCount;
    PlayerDate::SaveCheckFailedGameCountDate();
    PlayerDate::SaveCheckMonsterLevelByLevelDate(0);
}

void LevelIncreNumManager::ChangeAttack() {
    const int32_t levelNumber = PlayerDate::mPlayLevel;
    // Goes on for boss levels already beaten: with a spacing of 10 and 20 as the highest, levels
    // 10 and 20 pass, while 30 returns.
    if (LevelNum <= 0 || levelNumber % LevelNum != 0 || levelNumber > MonsterBossVictroy) return;
    LevelMessage* levels = LevelMessage::m_Instance();
    switch (Random::Range(0, 3)) {
        case 0:
            levels->mAttacktype = LevelAttackType::LevelAwave;
            // The wait is scaled in place, so loadLevel has to set it before each call: 10 becomes
            // 2, and a second call would shrink it further.
            levels->mAttackWaiteTime *= 0.2f;
            break;
        case 1:
            levels->mAttacktype = LevelAttackType::LevelAttack;
            levels->mAttackWaiteTime *= 0.1f;
            levels->EnemyIsTower = true;
            break;
        default:
            levels->mAttacktype = LevelAttackType::LevelDefemd;
            levels->mAttackWaiteTime *= 0.1f;
            levels->EnemyIsTower = false;
            break;
    }
}

float LevelIncreNumManager::FourSetLevelValue(float value) {
    const int32_t swordLevel = NewCompositeManager::m_Instance()->itemMaxLevelAry[1];
    // Below level 4 the result is a fixed 2 or 3 and value is ignored. At 4 a value of 10 becomes
    // about 12.6, from 5 on about 15.8. LevelPercent plays no part here.
    if (swordLevel < 3) return 2.0f;
    if (swordLevel == 3) return 3.0f;
    if (swordLevel == 4) return Power(value, 1.1);
    return Power(value, 1.2);
}

float LevelIncreNumManager::FiveSetLevelValue(float value) {
    const int32_t average = GetCardAverageLevel();
    // The lower the average, the smaller the exponent: with a factor of 1 and a value of 10, an
    // average of 2 gives about 4.6, 4 about 7.2 and 5 or more the full 10.
    if (average <= 2) return LevelPercent * Power(value, 0.66);
    if (average == 3) return LevelPercent * Power(value, 0.76);
    if (average == 4) return LevelPercent * Power(value, 0.86);
    return LevelPercent * value;
}

float LevelIncreNumManager::SixSetLevelValue(float value) {
    const int32_t average = GetCardAverageLevel();
    // With a factor of 1, a value of 10 gives about 6.0 up to an average of 3, 7.9 at 4, 9.5 at 5
    // and 10 beyond.
    if (average <= 3) return LevelPercent * Power(value, 0.78);
    if (average == 4) return LevelPercent * Power(value, 0.9);
    if (average == 5) return LevelPercent * Power(value, 0.98);
    return LevelPercent * value;
}

float LevelIncreNumManager::SevenSetLevelValue(float value) {
    const int32_t average = GetCardAverageLevel();
    // With a factor of 1, a value of 10 gives about 7.9 up to an average of 5, 8.4 at 6 and 10
    // from 7 on.
    if (average <= 5) return LevelPercent * Power(value, 0.9);
    if (average == 6) return LevelPercent * Power(value, 0.925);
    return LevelPercent * value;
}
