// The second half of the player state: the two home chests, the skins' list texts, the daily tasks, the
// sign-in, the shop videos and the extension record.
#include <algorithm>

#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "data/PlayerSaveRecords.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "services/AdjustManager.h"

using namespace engine;
using PlayerSaveRecords::RecordWriter;

namespace {

// Keeps chests, skins, tasks, sign-in and shop videos in step with their stored records. A Change
// method updates a static field or rebuilds its list text, then calls the matching Save method,
// which writes one named record through a RecordWriter. The Save methods for list texts write the
// text as it stands, so the text has to be rebuilt first. Chest countdowns have an extra state: a
// pending catch-up, held until the game clock is known, decides what SaveBoxTimeDate writes, and a
// change of stock or waiting flag drops it.
std::span<const int32_t> FirstEntries(std::span<const int32_t> entries, int32_t count) {
    // Both bounds are needed: a negative count would become a huge size_t in the cast, and asking
    // a span for more entries than it has is undefined. With a count of 9, a list of 12 gives its
    // first 9 and a list of 4 gives all 4. The result is a view, so the caller's list must outlive
    // it.
    return entries.first(std::min(entries.size(), static_cast<size_t>(std::max(count, 0))));
}

// The chest pays coins while the tutorial runs below step 8, else on a fair coin.
bool RollChestPaysCoins() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // A running tutorial at step 7 gives coins without a random draw; from step 8 on the roll
    // decides.
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < 8) return true;
    return Random::Range(0, 2) == 0;
}

}  // namespace

// ---- Chests

void PlayerDate::ChangeBoxProp0Count(int32_t count) {
    // The argument is a difference, not a new total: a stock of 2 with -1 becomes 1. The list of
    // chest levels is not touched here and has its own save.
    mBoxProp0Count += count;
    // The stock changed: the countdown now belongs to another chest, so an old catch-up no longer applies.
    pendingBoxProp0CatchUp_.reset();
    SaveBoxProp0CountDate();
}

void PlayerDate::ChangeBoxProp1Count(int32_t count) {
    mBoxProp1Count += count;
    // Without this, a save made before network time arrives would write the previous chest's
    // seconds back over the new countdown.
    pendingBoxProp1CatchUp_.reset();
    SaveBoxProp1CountDate();
}

void PlayerDate::SaveBoxProp0CountDate() {
    RecordWriter("SaveBoxProp0CountDate").Int("mBoxProp0Count", mBoxProp0Count);
}

void PlayerDate::SaveBoxProp1CountDate() {
    RecordWriter("SaveBoxProp1CountDate").Int("mBoxProp1Count", mBoxProp1Count);
}

// Index 0 selects chest 0 and any other value chest 1. The record takes one of three forms,
// depending on whether the clock is known and whether a catch-up is pending.
void PlayerDate::SaveBoxTimeDate(int32_t index) {
    const float seconds = index == 0 ? mBoxProp0CurTime : mBoxProp1CurTime;
    const std::string name = index == 0 ? "SaveBoxProp0CurTimeDate" : "SaveBoxProp1CurTimeDate";
    const std::string prefix = index == 0 ? "mBoxProp0" : "mBoxProp1";
    // Bound by reference, so that the reset below clears the static field itself and not a copy.
    std::optional<PendingCatchUp>& pending = index == 0 ? pendingBoxProp0CatchUp_ : pendingBoxProp1CatchUp_;
    RecordWriter record(name);
    // The catch-up at the next start measures the time away on the game clock, which has no meaning
    // before network time. Until then a record still waiting for its catch-up is kept as loaded (its
    // date-time covers the time played since), and any other holds the seconds alone.
    if (!Global::CheckServerTime()) {
        // Seconds and date-time are taken together as a new starting point. The older pair is then
        // dropped, or a later save without a clock would bring it back.
        record.Seconds(prefix + "CurTime", seconds).Date(prefix + "CurDateTime", Global::GetCurDateTime());
        pending.reset();
    } else if (pending) {
        // Say 600 seconds were loaded with a save time of 10:00, and 50 seconds were played since.
        // Writing 550 with 10:00 would count those 50 seconds twice at the next catch-up, so the
        // loaded 600 stays.
        record.Seconds(prefix + "CurTime", pending->seconds).Date(prefix + "CurDateTime", pending->savedAt);
    } else {
        record.Seconds(prefix + "CurTime", seconds);
    }
}

void PlayerDate::SaveBoxProp0TimeDate() {
    SaveBoxTimeDate(0);
}

void PlayerDate::SaveBoxProp1TimeDate() {
    SaveBoxTimeDate(1);
}

void PlayerDate::SavemBoxProp0WaitOpenDate() {
    // A changed waiting flag means the loaded countdown no longer describes this chest, so it must
    // not be written back by a later time save.
    pendingBoxProp0CatchUp_.reset();
    RecordWriter("SavemBoxProp0WaitOpenDate").Flag("mBoxProp0WaitOpen", mBoxProp0WaitOpen);
}

void PlayerDate::SavemBoxProp1WaitOpenDate() {
    pendingBoxProp1CatchUp_.reset();
    RecordWriter("SavemBoxProp1WaitOpenDate").Flag("mBoxProp1WaitOpen", mBoxProp1WaitOpen);
}

// Rolls the reward type as well as storing it, so a second call for the same chest can turn coins
// into gems. Call it once per chest.
void PlayerDate::SaveBoxProp0CoinStateDate() {
    mBoxProp0CoinState = RollChestPaysCoins();
    // The record name is spelled differently from the method name. It has to stay as it is for
    // existing saves to be found.
    RecordWriter("SavemBoxProp0CoinStateDate").Flag("mBoxProp0CoinState", mBoxProp0CoinState);
}

void PlayerDate::SaveBoxProp1CoinStateDate() {
    mBoxProp1CoinState = RollChestPaysCoins();
    RecordWriter("SavemBoxProp1CoinStateDate").Flag("mBoxProp1CoinState", mBoxProp1CoinState);
}

void PlayerDate::SavemBoxProp0LevelDate() {
    // Levels 3 and 5 are stored as "3|5|", and an empty stock as an empty text.
    RecordWriter("SavemBoxProp0LevelDate").Text("mBoxProp0Level", ListText(mBoxProp0Level));
}

void PlayerDate::SavemBoxProp1LevelDate() {
    RecordWriter("SavemBoxProp1LevelDate").Text("mBoxProp1Level", ListText(mBoxProp1Level));
}

void PlayerDate::ChangeEndBoxTutorialCount() {
    mCurEndBoxTutorialCount += 1;
    SaveEndBoxTutorialCount();
}

void PlayerDate::SaveEndBoxTutorialCount() {
    RecordWriter("SaveEndBoxTutorialCountDate").Int("mCurEndBoxTutorialCount", mCurEndBoxTutorialCount);
}

// ---- Skins

void PlayerDate::ChangeCurChooseSkinInfo(std::span<const int32_t> mCurChooseSkin) {
    // Entries past the number of army types are left out; a shorter list gives a shorter text,
    // without padding.
    mCurChooseSkinCount = ListText(FirstEntries(mCurChooseSkin, mMaxGameArmyCount));
    SaveCurChooseSkinInfoDate();
}

void PlayerDate::ChangeLastChooseSkinInfo(std::span<const int32_t> mLastChooseSkin) {
    mLastChooseSkinCount = ListText(FirstEntries(mLastChooseSkin, mMaxGameArmyCount));
    SaveLastChooseSkinInfoDate();
}

void PlayerDate::SaveCurChooseSkinInfoDate() {
    RecordWriter("SaveCurChooseSkinInfoDate").Text("mCurChooseSkinCount", mCurChooseSkinCount);
}

void PlayerDate::SaveLastChooseSkinInfoDate() {
    RecordWriter("SaveLastChooseSkinInfoDate").Text("mLastChooseSkinCount", mLastChooseSkinCount);
}

// Stores at most mMaxModeId slot states for army type 0. The buff total is requested last, when
// text and record already hold the new states.
void PlayerDate::ChangeSkinItem0StateInfo(std::span<const int32_t> mSkinItem0State) {
    mSkinItem0StateCount = ListText(FirstEntries(mSkinItem0State, mMaxModeId));
    SaveSkinItem0StateInfoDate();
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(0);
}

void PlayerDate::ChangeSkinItem1StateInfo(std::span<const int32_t> mSkinItem1State) {
    mSkinItem1StateCount = ListText(FirstEntries(mSkinItem1State, mMaxModeId));
    SaveSkinItem1StateInfoDate();
    // The index must match the army type whose states were just stored.
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(1);
}

void PlayerDate::ChangeSkinItem2StateInfo(std::span<const int32_t> mSkinItem2State) {
    mSkinItem2StateCount = ListText(FirstEntries(mSkinItem2State, mMaxModeId));
    SaveSkinItem2StateInfoDate();
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(2);
}

void PlayerDate::ChangeSkinItem3StateInfo(std::span<const int32_t> mSkinItem3State) {
    mSkinItem3StateCount = ListText(FirstEntries(mSkinItem3State, mMaxModeId));
    SaveSkinItem3StateInfoDate();
    SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(3);
}

void PlayerDate::SaveSkinItem0StateInfoDate() {
    RecordWriter("SaveSkinItem0StateInfoDate").Text("mSkinItem0StateCount", mSkinItem0StateCount);
}

void PlayerDate::SaveSkinItem1StateInfoDate() {
    RecordWriter("SaveSkinItem1StateInfoDate").Text("mSkinItem1StateCount", mSkinItem1StateCount);
}

void PlayerDate::SaveSkinItem2StateInfoDate() {
    RecordWriter("SaveSkinItem2StateInfoDate").Text("mSkinItem2StateCount", mSkinItem2StateCount);
}

void PlayerDate::SaveSkinItem3StateInfoDate() {
    RecordWriter("SaveSkinItem3StateInfoDate").Text("mSkinItem3StateCount", mSkinItem3StateCount);
}

void PlayerDate::TryOnInfo() {
    for (const char* key :
         {"mTrialSkinItem0Time", "mTrialSkinItem1Time", "mTrialSkinItem2Time", "mTrialSkinItem3Time"}) {
        // Only a missing key is set to 0, so running this again keeps trial values already stored.
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    }
}

void PlayerDate::SaveTrialYellowSkinTimeInfo() {
    RecordWriter("TrialYellowSkinTimeInfoDate")
        .Date("mCurTrialYellowSkinTime", SkinManager::m_Instance()->mCurTrialYellowSkinTime);
}

void PlayerDate::SaveTrialYellowSkinInfo(const std::vector<std::string>& mTrialYellowSkin) {
    std::string text;
    // The entries are texts, which ListText does not take, so the same format is built by hand. An
    // entry containing "|" could not be told apart from two entries.
    for (const std::string& entry : mTrialYellowSkin) {
        text += entry;
        text += '|';
    }
    RecordWriter("TrialYellowSkinInfoDate").Text("List_mTrialYellowSkin", text);
}

// ---- Daily tasks and sign-in

void PlayerDate::SaveTaskInfo(int32_t id, int32_t btnState, int32_t mcurTaskCount) {
    // An id outside the task list is logged and leaves both memory and the record unchanged.
    if (id < 0 || id >= static_cast<int32_t>(mTaskState.size())) {
        Log::Warning("PlayerDate: SaveTaskInfo(" + std::to_string(id) + ") out of range");
        return;
    }
    mTaskState[static_cast<size_t>(id)] = std::to_string(btnState) + "|" + std::to_string(mcurTaskCount);
    // The record holds all tasks in one text, so it is rebuilt in full even when one entry
    // changes. Entries end in ";" because "|" already divides state from count: state 2 with count
    // 5 for task 1 gives "1|0;2|5;1|0;" and so on.
    mTaskStateDate.clear();
    for (const std::string& entry : mTaskState) {
        mTaskStateDate += entry;
        mTaskStateDate += ';';
    }
    RecordWriter("mTaskStateDate").Text("TaskState", mTaskStateDate);
    // Task 0 also stores the task date and day; other ids leave that record as it was.
    if (id == 0) SaveTaskTimeInfo();
}

void PlayerDate::SaveTaskTimeInfo() {
    const TaskManager* tasks = TaskManager::m_Instance();
    RecordWriter("mTaskDateTimeDate")
        .Date("TaskDateTime", tasks->mTaskDateTime)
        .Int("TaskDay", tasks->mTaskDay);
}

void PlayerDate::SaveTaskOnlineTime() {
    // The cast drops the fraction: 59.9 seconds are stored as 59.
    const auto seconds = static_cast<int32_t>(TaskManager::m_Instance()->GetOnlineSecond());
    RecordWriter("TaskOnlineTimeDate").Int("TaskOnlineTime", seconds);
    SaveExtenSaveData();
}

void PlayerDate::SaveCurTaskListIndex() {
    RecordWriter("CurTaskListIndexDate")
        .Int("CurTaskListIndex", TaskManager::m_Instance()->mCurTaskListIndex);
}

void PlayerDate::SaveSignInFirstTime() {
    // Takes the time of the call, so calling it again moves the first sign-in date.
    RecordWriter("SignInFirstDate").Date("SignInFirstTime", Global::GetCurDateTime());
}

void PlayerDate::SaveSignInHave(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(mSignInHaveList.size())) {
        Log::Warning("PlayerDate: SaveSignInHave(" + std::to_string(id) + ") out of range");
        return;
    }
    // An entry already set is not refused: the same id again leaves the flag at 1 but still sends
    // the event and raises the count.
    mSignInHaveList[static_cast<size_t>(id)] = 1;
    // Read before it is raised below, so that 0 marks the very first sign-in and selects its own
    // event token.
    const int32_t signCount = PlayerPrefs::GetInt("SignCount", 0);
    const std::string token = signCount == 0 ? Settings::GetString("adjust.firstSignInToken", "t7hf4v")
                                             : Settings::GetString("adjust.laterSignInToken", "r2kw8e");
    AdjustManager::m_Instance()->SendEvent(token, {});
    PlayerPrefs::SetInt("SignCount", signCount + 1);
    mSignInHave = ListText(mSignInHaveList);
    RecordWriter("SignInHaveDate")
        .Text("SignInHave", mSignInHave)
        .Date("SignInHaveDate", Global::GetCurDateTime());
}

// ---- Shop videos

void PlayerDate::ChangeShopBuffItemVideoCount(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(mShopBuffItemVideoCountList.size())) {
        Log::Warning("PlayerDate: ChangeShopBuffItemVideoCount(" + std::to_string(id) + ") out of range");
        return;
    }
    mShopBuffItemVideoCountList[static_cast<size_t>(id)] += 1;
    // Counts 0, 2, 0, 1 with id 1 become "0|3|0|1|".
    mShopBuffItemVideoCount = ListText(FirstEntries(mShopBuffItemVideoCountList, mMaxGameArmyCount));
    SaveShopBuffItemVideoCountDate();
}

void PlayerDate::SaveShopBuffItemVideoCountDate() {
    RecordWriter("SaveShopBuffItemVideoCountDate").Text("ShopBuffItemVideoCount", mShopBuffItemVideoCount);
}

// With isInit the four fields return to their starting values first; otherwise the caller must
// have set them before the call.
void PlayerDate::ChangeShopFreeItemVideoState(bool isInit) {
    if (isInit) {
        mShopFreeItem0Type = -1;
        mShopFreeItem0State = false;
        mShopFreeItem2Count = -1;
        mShopFreeItem2State = false;
    }
    // The position gives each value its meaning, so the order must not change. Flags become 1 or
    // 0, and the starting values give "-1|0|-1|0|".
    const std::array<int32_t, 4> entries{mShopFreeItem0Type, mShopFreeItem0State ? 1 : 0, mShopFreeItem2Count,
                                         mShopFreeItem2State ? 1 : 0};
    mShopFreeItemVideoState = ListText(entries);
    SaveShopFreeItemVideoStateDate();
}

void PlayerDate::SaveShopFreeItemVideoStateDate() {
    RecordWriter("ShopFreeItemVideoStateDate").Text("mShopFreeItemVideoState", mShopFreeItemVideoState);
}

// ---- Extension record

void PlayerDate::SaveExtenSaveData() {
    // Remembered on each save of this record, whoever asked for it, so SaveBlindTime can tell
    // whether its value is already stored.
    savedBlindTime_ = extenSaveData.TotalSeconds;
    RecordWriter("mExtenSaveData").Object("mExtenSaveData", ToJsonText(extenSaveData));
}

// Saved at once when it changes: kept only in memory it was lost whenever the game ended without quitting.
void PlayerDate::SaveBlindTime(double TotalSeconds) {
    extenSaveData.TotalSeconds = TotalSeconds;
    // An unchanged value writes nothing, which spares repeated calls a save. Other changed fields
    // of the record then wait for another call of SaveExtenSaveData.
    if (TotalSeconds != savedBlindTime_) SaveExtenSaveData();
}
