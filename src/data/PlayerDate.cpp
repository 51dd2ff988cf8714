// The player state: progress, currencies, settings, the running battle's counters and the day roll-over of
// the mode rewards. The start-up load is in PlayerDateRecords.cpp, the chests, skins, tasks and sign-in in
// PlayerDateChests.cpp and the statistics milestones in PlayerDateEvents.cpp.
#include "data/PlayerDate.h"

#include <algorithm>

#include "battle/ModeLogicManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerSaveRecords.h"
#include "data/StorageExtension.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;
using PlayerSaveRecords::RecordWriter;

void PlayerDate::Init() {
    StorageExtension::Init();
    LoadData();
}

// A bar follows every entry, the last one included: {1, 0, 2} becomes "1|0|2|" and an empty list
// becomes an empty text.
std::string PlayerDate::ListText(std::span<const int32_t> entries) {
    std::string text;
    for (int32_t entry : entries) {
        text += std::to_string(entry);
        text += '|';
    }
    return text;
}

int32_t PlayerDate::mBattleValue() {
    return NewCompositeManager::m_Instance()->GetAllItemPower();
}

// ---- Currencies

void PlayerDate::ChangeCoinCount(const std::string& count, bool isAdd, bool /*isGamePanel*/,
                                 bool /*IsPlay*/) {
    // Coin amounts are digit texts, so the arithmetic goes through CoinUnit. The new balance is
    // saved before any event is raised, and the day's coin count is updated between
    // BoardCoinsChanged and CoinsChanged. A refused spend leaves early, so it saves nothing,
    // raises nothing and does not count for the day.
    mChangeCoinList.clear();
    mChangeCoinList.push_back(mCoinCount);
    mChangeCoinList.push_back(count);
    if (isAdd) {
        mCoinCount = CoinUnit::GetStringAdd(std::span<const std::string>(mChangeCoinList));
    } else {
        std::optional<DigitAmount> left = CoinUnit::GetStringSub(mCoinCount, count);
        // Spending callers compare first; one that did not must not wipe the balance.
        if (!left) {
            Log::Warning("PlayerDate: spending " + count + " coins from a balance of " + mCoinCount +
                         " refused; the balance stays");
            return;
        }
        mCoinCount = *left;
    }
    SaveCoinData();
    BoardCoinsChanged.Raise(mCoinCount);
    ChangeEveryDayEventCoin(count, isAdd);
    CoinsChanged.Raise(mCoinCount);
    CoinPricesChanged.Raise();
}

void PlayerDate::SaveCoinData() {
    RecordWriter("coinData").Amount("coins", mCoinCount);
}

// Works like ChangeCoinCount, with one event and no daily count. The refusal also comes before the
// save, so a failed spend leaves both the member and the record as they were.
void PlayerDate::ChangeDiamondCount(const std::string& count, bool isAdd) {
    mChangeDiamondList.clear();
    mChangeDiamondList.push_back(mDiamondCount);
    mChangeDiamondList.push_back(count);
    if (isAdd) {
        mDiamondCount = CoinUnit::GetStringAdd(std::span<const std::string>(mChangeDiamondList));
    } else {
        std::optional<DigitAmount> left = CoinUnit::GetStringSub(mDiamondCount, count);
        if (!left) {
            Log::Warning("PlayerDate: spending " + count + " gems from a balance of " + mDiamondCount +
                         " refused; the balance stays");
            return;
        }
        mDiamondCount = *left;
    }
    SaveDiamondData();
    DiamondsChanged.Raise(mDiamondCount);
}

void PlayerDate::SaveDiamondData() {
    RecordWriter("DiamondData").Amount("DiamondCount", mDiamondCount);
}

// The bank is stored as it changes, so that income earned away from the home panel survives a quit.
void PlayerDate::ResetmOutCompositeCoinCount() {
    // An already empty bank returns before the write, so repeated resets cost no storage access.
    if (mOutCompositeCoinCount == "0") return;
    mOutCompositeCoinCount = "0";
    RecordWriter("mOutCompositeCoinCountData").Amount("mOutCompositeCoinCount", mOutCompositeCoinCount);
}

void PlayerDate::AddmOutCompositeCoinCount(const std::string& coinCount) {
    mOutCompositeCoinCount = CoinUnit::GetStringAdd(coinCount, mOutCompositeCoinCount);
    RecordWriter("mOutCompositeCoinCountData").Amount("mOutCompositeCoinCount", mOutCompositeCoinCount);
}

std::string PlayerDate::GetmOutCompositeCoinCount() {
    return mOutCompositeCoinCount;
}

// ---- Progress

void PlayerDate::ChangePlayLevel(bool isSucceed) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The result is set before anything else because ChangePlayGameCount reads it to tell whether
    // the battle was won. Call this method first when a battle ends, or that check sees the
    // previous battle's result.
    battle->gameResult =
        isSucceed ? ModeLogicManager::GameResult::Success : ModeLogicManager::GameResult::Failed;
    // A defeat keeps the level and only notes it in mFailedLevel; a victory sets that member back
    // to 0. A defeat on level 1 returns without writing the level record.
    if (!isSucceed) {
        mFailedLevel = mPlayLevel;
        if (mPlayLevel == 1) return;
        SavePlayLevelData();
        return;
    }
    mPlayLevel += 1;
    mFailedLevel = 0;
    // Runs after the level went up, so on a new day "StartLevel" takes the level just reached, not
    // the one just won.
    ModeAwardStart();
    SetCurModeAwardType();
    EventValue_MaxLevel();
    AnalyzeManager::m_Instance()->SetUserLevel(std::to_string(mPlayLevel));
    AnalyzeManager::m_Instance()->UserLevelUp(mPlayLevel - 1, mPlayLevel);
    // The marker holds the last milestone reached. Going from level 9 to 10 with marker 3 writes
    // 10; levels 11 to 19 match no milestone and leave it alone.
    const int32_t marked = PlayerPrefs::GetInt("guanqiayici", 0);
    for (int32_t milestone : {3, 10, 20}) {
        if (mPlayLevel == milestone && marked != milestone) PlayerPrefs::SetInt("guanqiayici", milestone);
    }
    SavePlayLevelData();
}

void PlayerDate::SavePlayLevelData() {
    RecordWriter("playLevelData").Int("playLevel", mPlayLevel);
}

void PlayerDate::ModeAwardStart() {
    if (!PlayerPrefs::HasKey("firstDay")) PlayerPrefs::SetInt("firstDay", 1);
    // CheckServerTime() is true while network time is still missing, hence the negation here and
    // in the roll-over below. On a first run with network time both dates come from the same
    // stamp, so the day counts as already started.
    if (!PlayerPrefs::HasKey("webTimeThis")) {
        // The day is kept on network time; before its first reply the device clock stands in.
        const bool synced = !Global::CheckServerTime();
        const int64_t now = synced ? SDKManager::Synchronised_time : DateTime::UtcNow().ToUnixMilliseconds();
        PlayerPrefs::SetString("webTimeThis", ToText(now));
    }
    _lastDateTime = Global::StampToDateTime(PlayerPrefs::GetString("webTimeThis"));
    _thisDateTime = Global::StampToDateTime(ToText(SDKManager::Synchronised_time));
    if (!PlayerPrefs::HasKey("RewardGameNum")) PlayerPrefs::SetInt("RewardGameNum", 0);
    // A new day is a new calendar date on network time; without network time there is no day to trust.
    if (_lastDateTime.Date() == _thisDateTime.Date()) {
        Is_start = true;
    } else if (!Global::CheckServerTime()) {
        PlayerPrefs::SetInt("SaoDangKey", saoDangNum);
        PlayerPrefs::SetInt("RewardGameNum", 0);
        PlayerPrefs::SetInt("StartLevel", mPlayLevel);
        // Storing the new stamp closes the roll-over: the next call on the same date takes the
        // first branch, so the counters are reset and "firstDay" raised once per day. A gap of
        // several days still adds just 1.
        PlayerPrefs::SetString("webTimeThis", ToText(SDKManager::Synchronised_time));
        Is_start = false;
        PlayerPrefs::SetInt("firstDay", PlayerPrefs::GetInt("firstDay") + 1);
    }
    DayNum = PlayerPrefs::GetInt("firstDay");
}

void PlayerDate::SetCurModeAwardType() {
    // This default applies only when ModeAwardStart has not already stored a start level, so
    // ChangePlayLevel calls that method first.
    if (!PlayerPrefs::HasKey("StartLevel")) PlayerPrefs::SetInt("StartLevel", 1);
    ModeLogicManager::m_Instance()->CurModeType = ModeType::nomalType;
}

int32_t PlayerDate::GetCurLevel() {
    // Levels past the table start over. With 50 rows, level 51 gives 1 and level 99 gives 49,
    // while level 100 leaves remainder 0 and gives 50. The row count comes from
    // LevelMessage::IntiLevelInfo; the check for 0 also keeps the modulo from dividing by zero.
    if (mPlayLevel <= mMaxLevelInfo) return mPlayLevel;
    if (mMaxLevelInfo <= 0) {
        Log::Warning("PlayerDate: GetCurLevel before the level table is loaded; gives the level itself");
        return mPlayLevel;
    }
    const int32_t row = mPlayLevel % mMaxLevelInfo;
    return row == 0 ? mMaxLevelInfo : row;
}

// The highest level picks the count: 1 below lock entry 2, 2 from that entry on, and 3 from entry
// 3 on. The entries must not decrease, or the middle step is lost.
int32_t PlayerDate::GetCurArmyCount() {
    if (mEventValueMaxLevel < mGameCreteLockList[2]) return 1;
    return mEventValueMaxLevel >= mGameCreteLockList[3] ? 3 : 2;
}

int32_t PlayerDate::GetCurArmyCountForShop() {
    // Both thresholds lie one level higher than in GetCurArmyCount, so at exactly lock entry 2
    // that method gives 2 and this one still gives 1.
    if (mEventValueMaxLevel < mGameCreteLockList[2] + 1) return 1;
    return mEventValueMaxLevel >= mGameCreteLockList[3] + 1 ? 3 : 2;
}

void PlayerDate::ChangeBattleValue(int32_t count) {
    mSupport += count;
    SaveSupportData();
}

void PlayerDate::SaveSupportData() {
    RecordWriter("SupportData").Int("Support", mSupport);
}

// True counts a finished game, false sets the count back to 0. A win in the normal mode also
// raises the monster check level, which is saved in its own record; defeats and other modes leave
// it.
void PlayerDate::ChangePlayGameCount(bool isEnterEnd) {
    if (isEnterEnd) {
        mPlayGameCount += 1;
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        if (battle->CurModeType == ModeType::nomalType &&
            battle->gameResult == ModeLogicManager::GameResult::Success) {
            SaveCheckMonsterLevelByLevelDate(mCheckMonsterLevelByLevel + 1);
        }
    } else {
        mPlayGameCount = 0;
    }
    SavePlayGameData();
}

void PlayerDate::SavePlayGameData() {
    RecordWriter("PlayGameCountData").Int("PlayGameCount", mPlayGameCount);
}

void PlayerDate::ChangePlayGameTotalTime(int32_t time) {
    mPlayGameTotalTime += time;
    SavePlayGameTimeData();
}

void PlayerDate::SavePlayGameTimeData() {
    RecordWriter("PlayGameTotalTimeData").Int("PlayGameTotalTime", mPlayGameTotalTime);
}

void PlayerDate::SavePlayJianTaLevel() {
    RecordWriter("mJianTaPlayLevelData").Int("mJianTaPlayLevel", playjianTaLevel);
}

void PlayerDate::SaveTutorialStep(int32_t step) {
    // The step goes straight into the record; no member is changed here.
    RecordWriter("TutorialStepDate").Int("TutorialStep", step);
}

// ---- Endless mode

void PlayerDate::UpdateEndLessTime() {
    // This roll-over uses the device's local date, unlike the mode rewards, which wait for network
    // time.
    const DateTime now = DateTime::Now();
    // A calendar date, so that the same day of another month is a new day too.
    if (now.Date() == mPlayEndLessTime.Date()) return;
    mPlayEndLessTime = now;
    mPlayEndLessCount = 0;
    SavePlayEndLessCount();
}

void PlayerDate::ChangePlayEndLessCount() {
    // The stored date is not refreshed here. UpdateEndLessTime has to run first, or a game on a
    // new day is added to the old day's count and wiped by the next roll-over.
    mPlayEndLessCount += 1;
    SavePlayEndLessCount();
}

void PlayerDate::SavePlayEndLessCount() {
    // Count and date share one record, so a loaded count can be matched to the day it belongs to.
    RecordWriter("mPlayEndLessCountData")
        .Int("mPlayEndLessCount", mPlayEndLessCount)
        .Date("mPlayEndLessTime", mPlayEndLessTime);
}

void PlayerDate::SavemEndLessPlayLevelData() {
    RecordWriter("mEndLessPlayLevelData").Int("mEndLessPlayLevel", mEndLessPlayLevel);
}

// ---- Settings

void PlayerDate::SaveSetMuteState() {
    // The flag is stored inverted: mIsMute true is written as false. Code that reads the record
    // must negate it to get the member back; SaveSetShakeState follows the same rule.
    RecordWriter("SetMuteDate").Flag("SetMute", !mIsMute);
}

void PlayerDate::SaveSetShakeState() {
    RecordWriter("SetShakeDate").Flag("SetShake", !mIsShake);
}

// ---- Recruit bar, chat, battle counters

void PlayerDate::ChangeGameItemNewTipsState(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(mGameCreateItemNewTipsList.size())) {
        Log::Warning("PlayerDate: ChangeGameItemNewTipsState(" + std::to_string(id) + ") out of range");
        return;
    }
    mGameCreateItemNewTipsList[static_cast<size_t>(id)] = 1;
    // Only the first mMaxGameArmyCount entries go into the text. That limit must not exceed the
    // list's size, since first() does not allow a longer span.
    mGameCreateItemNewTips = ListText(
        std::span<const int32_t>(mGameCreateItemNewTipsList).first(static_cast<size_t>(mMaxGameArmyCount)));
    SaveGameCreateItemNewTipsDate();
}

void PlayerDate::SaveGameCreateItemNewTipsDate() {
    RecordWriter("gameCreateItemNewTipsDate").Text("gameCreateItemNewTips", mGameCreateItemNewTips);
}

void PlayerDate::ChangeChatUseList(int32_t id, int32_t count) {
    if (id < 0 || id >= static_cast<int32_t>(mChatUseList.size())) {
        Log::Warning("PlayerDate: ChangeChatUseList(" + std::to_string(id) + ") out of range");
        return;
    }
    // The count replaces the old value instead of being added, and the whole list is then written
    // again as one text.
    mChatUseList[static_cast<size_t>(id)] = count;
    mChatUseListStr = ListText(mChatUseList);
    SaveChatUseListDate();
}

void PlayerDate::SaveChatUseListDate() {
    RecordWriter("ChatUseDate").Text("chatUse", mChatUseListStr);
}

void PlayerDate::ChangeFirstReliveBtn() {
    isFirstRelive = true;
    SaveFirstReliveDate();
}

void PlayerDate::SaveFirstReliveDate() {
    RecordWriter("firstReliveData").Flag("firstRelive", isFirstRelive);
}

void PlayerDate::ChangeAddGameHeroCount() {
    mAddGameHeroCount += 1;
    SaveAddGameHeroCountDate();
}

void PlayerDate::SaveAddGameHeroCountDate() {
    RecordWriter("SaveAddGameHeroCountDate").Int("mAddGameHeroCount", mAddGameHeroCount);
}

void PlayerDate::ChangemCreateArmyCountDate(std::span<const int32_t> mCurCreateCount) {
    // The shortest of the three lengths bounds the copy. With 3 counts passed and a limit of 5,
    // entries 0 to 2 are overwritten, entries 3 and 4 keep their values, and all 5 are saved.
    const size_t count = std::min(
        {mCurCreateCount.size(), mCreateArmyCountDate.size(), static_cast<size_t>(mMaxGameArmyCount)});
    std::copy_n(mCurCreateCount.begin(), count, mCreateArmyCountDate.begin());
    mCreateArmyCount = ListText(
        std::span<const int32_t>(mCreateArmyCountDate).first(static_cast<size_t>(mMaxGameArmyCount)));
    SaveCreateArmyCountDate();
}

void PlayerDate::SaveCreateArmyCountDate() {
    RecordWriter("SaveCreateArmyCountDate").Text("mCreateArmyCount", mCreateArmyCount);
}

// ---- Adaptive difficulty

void PlayerDate::ChangeMonsterLevelDate(int32_t level) {
    mMonsterLevel = level;
    SaveMonsterLevelDate();
    // The flag is cleared in memory only; the record written above holds just the level.
    mMonsterLevelByGameLevel = false;
}

void PlayerDate::SaveMonsterLevelDate() {
    RecordWriter("SaveMonsterLevelDate").Int("mMonsterLevel", mMonsterLevel);
}

void PlayerDate::SaveCheckFailedGameCountDate() {
    RecordWriter("SaveCheckFailedGameCountDate").Int("mCheckFailedGameCount", mCheckFailedGameCount);
}

// Unlike the plain Save methods, this one and SaveCheckMonsterLevelByLevelDate take the new value,
// set the member and store it in a single call, so callers need not assign first.
void PlayerDate::SaveCheckMonsterLevelByFailedGameDate(bool isCheck) {
    mCheckMonsterLevelByFailedGame = isCheck;
    RecordWriter("SaveCheckMonsterLevelByFailedGameDate")
        .Flag("mCheckMonsterLevelByFailedGame", mCheckMonsterLevelByFailedGame);
}

void PlayerDate::SaveCheckMonsterLevelByLevelDate(int32_t level) {
    mCheckMonsterLevelByLevel = level;
    RecordWriter("SaveCheckMonsterLevelByLevelDate")
        .Int("mCheckMonsterLevelByLevel", mCheckMonsterLevelByLevel);
}
