// The start-up load of the player's save records: 67 records read once over the defaults, group by
// group in the fixed order of LoadData. A missing record or key leaves its fields as they are; a record that
// is not a JSON object loads as missing and a key of the wrong form keeps its field, each with one log line
// naming the record.
#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/GameModeManager.h"
#include "battle/interface/SkinBuffManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "data/PlayerSaveRecords.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/json/JsonRecord.h"
#include "framework/Global.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"

using namespace engine;
using PlayerSaveRecords::RecordReader;
using PlayerSaveRecords::RecordWriter;

namespace {

// Entries `first` to `count - 1` of a list text go to `apply`; what follows is ignored. A list shorter
// than that fills what it has.
void ReadEntries(const RecordReader& record, std::string_view key, const std::string& text, size_t first,
                 size_t count, const std::function<void(size_t, int32_t)>& apply) {
    std::optional<std::vector<int32_t>> entries = record.IntList(key, text);
    if (!entries) return;
    // A short list is logged but still used; the loop below is bounded by both lengths, so it
    // never reads past the parsed entries.
    if (entries->size() < count) {
        Log::Warning("PlayerDate: record '" + record.Name() + "' key '" + std::string(key) + "' has " +
                     std::to_string(entries->size()) + " entries for " + std::to_string(count) +
                     "; the rest keep their defaults");
    }
    // Entries before `first` are skipped but still hold their place: with first 1, count 9 and
    // five parsed entries, indexes 1 to 4 are applied.
    for (size_t i = first; i < std::min(count, entries->size()); ++i)
        apply(i, (*entries)[i]);
}

template <size_t N>
void ReadIntoArray(const RecordReader& record, std::string_view key, const std::string& text,
                   std::array<int32_t, N>& into, size_t count, size_t first = 0) {
    // Capping the count at N keeps the unchecked array write below within bounds, whatever count
    // the caller passes.
    ReadEntries(record, key, text, first, std::min(count, N),
                [&](size_t i, int32_t value) { into[i] = value; });
}

// A list text read into its text field and into the first `count` entries of an array.
template <size_t N>
void ReadListRecord(const std::string& name, const char* key, std::string& textField,
                    std::array<int32_t, N>& into, size_t count) {
    RecordReader record(name);
    std::string text;
    // Leaves both the text field and the array alone when the key can't be read.
    if (!record.Text(key, text)) return;
    // The text is kept before it is parsed, so a text that is no number list still replaces the
    // text field while the array keeps its values.
    textField = text;
    ReadIntoArray(record, key, text, into, count);
}

// For records with a single number. The result of the read is dropped, so a caller that must know
// whether a value was stored uses RecordReader directly.
void ReadInt(const std::string& name, const char* key, int32_t& field) {
    RecordReader(name).Int(key, field);
}

// Skin slot states: a skin on trial (2) goes back to locked (0) at every start.
void ReadSkinStates(const std::string& name, const char* key, std::string& textField,
                    std::array<int32_t, 9>& states, size_t first) {
    RecordReader record(name);
    std::string text;
    if (!record.Text(key, text)) return;
    // Keeps the text as stored, including any 2; only the array receives the reset states.
    textField = text;
    // The 9 is the length of the states array and holds even if mMaxModeId is larger.
    ReadEntries(record, key, text, first, std::min<size_t>(static_cast<size_t>(PlayerDate::mMaxModeId), 9),
                [&](size_t i, int32_t value) { states[i] = value == 2 ? 0 : value; });
}

// A negative count becomes 0 before the cast. Cast directly, it would turn into a huge unsigned
// limit.
size_t ArmyCount() {
    return static_cast<size_t>(std::max(PlayerDate::mMaxGameArmyCount, 0));
}

}  // namespace

// Shortens a chest countdown by the time that passed since it was saved. `stored` is the countdown
// and date from the record, while `curTime` is the live value, which may have moved on since
// loading.
void PlayerDate::CatchUpBoxTime(float& curTime, const PendingCatchUp& stored) {
    // A countdown at 1 or below has nothing left to catch up; LoadChests uses the same bound when
    // it decides whether to keep a pending entry.
    if (stored.seconds <= 1.0f) return;
    // Both ends on the game clock; a save date ahead of the clock counts as no time away.
    const double elapsed = std::max(0.0, (Global::GetCurDateTime() - stored.savedAt).TotalSeconds());
    // With 600 seconds stored and 250.4 away, 349.6 is cut to 349. With 700 away the result is 1,
    // not a negative number, which leaves the last second to the normal countdown.
    const float target =
        elapsed < stored.seconds ? static_cast<float>(std::trunc(stored.seconds - elapsed)) : 1.0f;
    // Taking the smaller value means the catch-up can only shorten: if the live countdown has
    // already dropped below the target, it stays.
    curTime = std::min(curTime, target);
}

// Completes the catch-up that LoadChests had to put off. A true CheckServerTime means the game
// clock is still not known, so the pending entries wait for a later call.
void PlayerDate::OnNetworkTime() {
    if (Global::CheckServerTime()) return;
    if (pendingBoxProp0CatchUp_) {
        // Works on a copy of the pending entry, so the calls below don't depend on the member
        // staying as it is.
        const PendingCatchUp stored = *pendingBoxProp0CatchUp_;
        CatchUpBoxTime(mBoxProp0CurTime, stored);
        SaveBoxTimeDate(0);
    }
    if (pendingBoxProp1CatchUp_) {
        const PendingCatchUp stored = *pendingBoxProp1CatchUp_;
        CatchUpBoxTime(mBoxProp1CurTime, stored);
        SaveBoxTimeDate(1);
    }
}

// Expects the fields to hold their defaults, because the readers overwrite only what is stored. It
// isn't meant to run twice: LoadSkins appends the trial entries without clearing the list.
void PlayerDate::LoadData() {
    LoadCurrencies();
    LoadProgress();
    LoadBattleCounters();
    LoadTasks();
    LoadSignIn();
    LoadSettings();
    LoadShopVideos();
    LoadDifficulty();
    LoadChests();
    LoadSkins();
    LoadMilestones();
    LoadEndlessMilestones();
    LoadCoinTally();
    LoadExtenSaveData();
}

// Coins, gems and the bank of coins earned away from the home panel.
void PlayerDate::LoadCurrencies() {
    RecordReader("coinData").Amount("coins", mCoinCount);
    RecordReader("DiamondData").Amount("DiamondCount", mDiamondCount);
    RecordReader("mOutCompositeCoinCountData").Amount("mOutCompositeCoinCount", mOutCompositeCoinCount);
}

void PlayerDate::LoadProgress() {
    ReadInt("SupportData", "Support", mSupport);
    ReadInt("PlayGameCountData", "PlayGameCount", mPlayGameCount);
    {
        // One reader serves both keys, and each is read on its own: a bad count does not keep the
        // date from loading.
        RecordReader record("mPlayEndLessCountData");
        record.Int("mPlayEndLessCount", mPlayEndLessCount);
        record.Date("mPlayEndLessTime", mPlayEndLessTime);
    }
    ReadInt("playLevelData", "playLevel", mPlayLevel);
    ReadInt("mEndLessPlayLevelData", "mEndLessPlayLevel", mEndLessPlayLevel);
    // The field is named differently from the key: mJianTaPlayLevel in the save is playjianTaLevel
    // in memory.
    ReadInt("mJianTaPlayLevelData", "mJianTaPlayLevel", playjianTaLevel);
}

// The recruit bar, the chat, the first revival, the tutorial step and the army counters.
void PlayerDate::LoadBattleCounters() {
    ReadListRecord("gameCreateItemNewTipsDate", "gameCreateItemNewTips", mGameCreateItemNewTips,
                   mGameCreateItemNewTipsList, ArmyCount());
    {
        RecordReader record("ChatUseDate");
        std::string text;
        // Only the parsed entries are kept here; unlike the lists read through ReadListRecord, the
        // text has no field of its own.
        if (record.Text("chatUse", text)) ReadIntoArray(record, "chatUse", text, mChatUseList, 36);
    }
    RecordReader("firstReliveData").Flag("firstRelive", isFirstRelive);
    {
        int32_t step = 0;
        // The tutorial is initialised only from a stored step. Without one Init isn't called,
        // rather than being called with 0.
        if (RecordReader("TutorialStepDate").Int("TutorialStep", step))
            TutorialManager::m_Instance()->Init(step);
    }
    ReadInt("SaveAddGameHeroCountDate", "mAddGameHeroCount", mAddGameHeroCount);
    // Mind the names: mCreateArmyCount takes the text and mCreateArmyCountDate the parsed numbers.
    ReadListRecord("SaveCreateArmyCountDate", "mCreateArmyCount", mCreateArmyCount, mCreateArmyCountDate,
                   ArmyCount());
}

// Most of these values belong to TaskManager and are written straight into it; only the task
// states stay in PlayerDate, as text and as pieces.
void PlayerDate::LoadTasks() {
    TaskManager* tasks = TaskManager::m_Instance();
    ReadInt("TaskOnlineTimeDate", "TaskOnlineTime", tasks->mSaveOnlineTime);
    {
        RecordReader record("mTaskStateDate");
        std::string text;
        if (record.Text("TaskState", text)) {
            mTaskStateDate = text;
            // Dropping the final empty piece lets a text end in a separator: "a;b;" gives two
            // states, and the third slot keeps its default instead of turning blank.
            const std::vector<std::string> pieces = Split(text, ';', SplitOptions::OmitFinalEmpty);
            for (size_t i = 0; i < std::min(pieces.size(), mTaskState.size()); ++i)
                mTaskState[i] = pieces[i];
        }
    }
    {
        RecordReader record("mTaskDateTimeDate");
        // Asks for the record, not its keys. A record with a damaged key therefore keeps the
        // defaults and isn't treated as a first start.
        if (record.Present()) {
            record.Date("TaskDateTime", tasks->mTaskDateTime);
            record.Int("TaskDay", tasks->mTaskDay);
        } else {
            // With no record, the task period begins now, at day 1.
            tasks->mTaskDateTime = DateTime::Now();
            tasks->mTaskDay = 1;
        }
    }
    ReadInt("CurTaskListIndexDate", "CurTaskListIndex", tasks->mCurTaskListIndex);
}

void PlayerDate::LoadSignIn() {
    SignInManager* signIn = SignInManager::m_Instance();
    RecordReader("SignInFirstDate").Date("SignInFirstTime", signIn->mSignInFirstDateTime);
    {
        // This record carries both the seven sign-in marks and the date of the last sign-in. The
        // date is read even when the marks are missing.
        RecordReader record("SignInHaveDate");
        std::string text;
        if (record.Text("SignInHave", text)) {
            mSignInHave = text;
            ReadIntoArray(record, "SignInHave", text, mSignInHaveList, 7);
        }
        record.Date("SignInHaveDate", signIn->mSignInLastDateTime);
    }
}

// Stored inverted: the record says whether sound and vibration are on.
void PlayerDate::LoadSettings() {
    // The local value only receives the stored flag. The field changes only if the read succeeds,
    // so a missing record keeps the default instead of forcing sound on.
    bool soundOn = true;
    if (RecordReader("SetMuteDate").Flag("SetMute", soundOn)) mIsMute = !soundOn;
    bool vibrationOn = true;
    // Despite its name, mIsShake is true when vibration is off: a stored true makes it false.
    if (RecordReader("SetShakeDate").Flag("SetShake", vibrationOn)) mIsShake = !vibrationOn;
}

void PlayerDate::LoadShopVideos() {
    ReadListRecord("SaveShopBuffItemVideoCountDate", "ShopBuffItemVideoCount", mShopBuffItemVideoCount,
                   mShopBuffItemVideoCountList, ArmyCount());
    {
        RecordReader record("ShopFreeItemVideoStateDate");
        std::string text;
        if (record.Text("mShopFreeItemVideoState", text)) {
            mShopFreeItemVideoState = text;
            // Four values share one list, told apart by position. Entries 3, 1, 2, 0 give item 0
            // type 3 and state true, and item 2 count 2 and state false.
            ReadEntries(record, "mShopFreeItemVideoState", text, 0, 4, [](size_t i, int32_t value) {
                switch (i) {
                    case 0:
                        mShopFreeItem0Type = value;
                        break;
                    case 1:
                        mShopFreeItem0State = value == 1;
                        break;
                    case 2:
                        mShopFreeItem2Count = value;
                        break;
                    // Only index 3 gets here, since at most four entries are read. A longer limit
                    // would send further entries into this state as well.
                    default:
                        mShopFreeItem2State = value == 1;
                        break;
                }
            });
        }
    }
}

void PlayerDate::LoadDifficulty() {
    // A stored monster level takes precedence: reading one switches off the derivation from the
    // game level. Without one, the switch keeps its default.
    if (RecordReader("SaveMonsterLevelDate").Int("mMonsterLevel", mMonsterLevel))
        mMonsterLevelByGameLevel = false;
    ReadInt("SaveCheckFailedGameCountDate", "mCheckFailedGameCount", mCheckFailedGameCount);
    RecordReader("SaveCheckMonsterLevelByFailedGameDate")
        .Flag("mCheckMonsterLevelByFailedGame", mCheckMonsterLevelByFailedGame);
}

void PlayerDate::LoadChests() {
    ReadInt("SaveEndBoxTutorialCountDate", "mCurEndBoxTutorialCount", mCurEndBoxTutorialCount);
    // Loads one chest. The two chests have separate fields and records rather than an array, so
    // the index picks each of them by reference.
    const auto loadChest = [](int32_t index) {
        const std::string prefix = index == 0 ? "mBoxProp0" : "mBoxProp1";
        int32_t& count = index == 0 ? mBoxProp0Count : mBoxProp1Count;
        float& curTime = index == 0 ? mBoxProp0CurTime : mBoxProp1CurTime;
        bool& waitOpen = index == 0 ? mBoxProp0WaitOpen : mBoxProp1WaitOpen;
        std::optional<PendingCatchUp>& pending =
            index == 0 ? pendingBoxProp0CatchUp_ : pendingBoxProp1CatchUp_;
        // Drops any entry from before, so OnNetworkTime can't apply an old countdown when this
        // load finds none.
        pending.reset();
        ReadInt(index == 0 ? "SaveBoxProp0CountDate" : "SaveBoxProp1CountDate", (prefix + "Count").c_str(),
                count);
        {
            RecordReader record(index == 0 ? "SaveBoxProp0CurTimeDate" : "SaveBoxProp1CurTimeDate");
            DateTime savedAt;
            // The catch-up needs both values. If only the countdown can be read, it is used as
            // stored, with no time away taken off.
            if (record.Seconds(prefix + "CurTime", curTime) && record.Date(prefix + "CurDateTime", savedAt)) {
                // Snapshots the countdown as it was saved, because `curTime` is changed by the
                // catch-up or goes on running until network time arrives.
                const PendingCatchUp stored{curTime, savedAt};
                // The time away is measured on the game clock, which is known only once network time is.
                if (!Global::CheckServerTime()) {
                    // The game clock is already known here, so the time away is taken off during
                    // loading.
                    CatchUpBoxTime(curTime, stored);
                } else if (curTime > 1.0f) {
                    // The clock isn't known yet, so the stored pair is left for OnNetworkTime and
                    // the chest starts from the saved countdown for now.
                    pending = stored;
                }
            }
        }
        RecordReader(index == 0 ? "SavemBoxProp0WaitOpenDate" : "SavemBoxProp1WaitOpenDate")
            .Flag(prefix + "WaitOpen", waitOpen);
        // A waiting chest keeps the kind rolled when its countdown ran out; only a waiting chest without
        // a stored kind rolls one now.
        bool& coinState = index == 0 ? mBoxProp0CoinState : mBoxProp1CoinState;
        // Remembers whether a kind was read, since the value of coinState alone can't tell a
        // stored false from a default.
        const bool stored =
            RecordReader(index == 0 ? "SavemBoxProp0CoinStateDate" : "SavemBoxProp1CoinStateDate")
                .Flag(prefix + "CoinState", coinState);
        // A chest that isn't waiting is skipped even when it has no stored kind.
        if (waitOpen && !stored) index == 0 ? SaveBoxProp0CoinStateDate() : SaveBoxProp1CoinStateDate();
    };
    loadChest(0);
    loadChest(1);
    for (int32_t index = 0; index < 2; ++index) {
        const std::string key = index == 0 ? "mBoxProp0Level" : "mBoxProp1Level";
        RecordReader record(index == 0 ? "SavemBoxProp0LevelDate" : "SavemBoxProp1LevelDate");
        std::string text;
        // Moves on to the other chest, so a missing record for chest 0 doesn't cost chest 1 its
        // levels.
        if (!record.Text(key, text)) continue;
        // Replaces the whole vector, so the stored list sets its length. A text that doesn't parse
        // leaves the current levels in place.
        if (std::optional<std::vector<int32_t>> levels = record.IntList(key, text)) {
            (index == 0 ? mBoxProp0Level : mBoxProp1Level) = std::move(*levels);
        }
    }
}

// The skin records, then the choice check and the skin buffs that depend on them.
void PlayerDate::LoadSkins() {
    SkinManager* skins = SkinManager::m_Instance();
    // Item 0 is read from slot 0, the three items below from slot 1. For those, slot 0 keeps its
    // default whatever the record holds, though the stored text still contains an entry for it.
    ReadSkinStates("SaveSkinItem0StateInfoDate", "mSkinItem0StateCount", mSkinItem0StateCount,
                   skins->mSkinItem0State, 0);
    ReadSkinStates("SaveSkinItem1StateInfoDate", "mSkinItem1StateCount", mSkinItem1StateCount,
                   skins->mSkinItem1State, 1);
    ReadSkinStates("SaveSkinItem2StateInfoDate", "mSkinItem2StateCount", mSkinItem2StateCount,
                   skins->mSkinItem2State, 1);
    ReadSkinStates("SaveSkinItem3StateInfoDate", "mSkinItem3StateCount", mSkinItem3StateCount,
                   skins->mSkinItem3State, 1);
    ReadListRecord("SaveLastChooseSkinInfoDate", "mLastChooseSkinCount", mLastChooseSkinCount,
                   skins->mLastChooseSkin, ArmyCount());
    {
        RecordReader record("SaveCurChooseSkinInfoDate");
        std::string text;
        if (record.Text("mCurChooseSkinCount", text)) {
            mCurChooseSkinCount = text;
            // The chosen skin is also the army level in GameModeManager. Both are set from the
            // same entry, so they must be changed together to stay in step.
            std::array<int32_t, 4>& armyLevel = GameModeManager::m_Instance()->mCurArmyLevel;
            // The limit of 4 is the length of mCurArmyLevel, which is indexed without a check
            // below.
            ReadEntries(record, "mCurChooseSkinCount", text, 0, std::min<size_t>(ArmyCount(), 4),
                        [&](size_t i, int32_t value) {
                            skins->mCurChooseSkin[i] = value;
                            armyLevel[i] = value;
                        });
        }
    }
    RecordReader("TrialYellowSkinTimeInfoDate")
        .Date("mCurTrialYellowSkinTime", skins->mCurTrialYellowSkinTime);
    {
        std::string text;
        if (RecordReader("TrialYellowSkinInfoDate").Text("List_mTrialYellowSkin", text)) {
            // Entries are appended to what the list already holds. The final empty piece is
            // dropped, so a text ending in '|' adds no blank entry.
            for (std::string& entry : Split(text, '|', SplitOptions::OmitFinalEmpty)) {
                skins->List_mTrialYellowSkin.push_back(std::move(entry));
            }
        }
    }

    // Runs after the slot states are read, when skins on trial are already locked again, so the
    // check sees the states this session starts with. The buffs come last because they build on
    // the checked choice.
    skins->CheckCurChooseSkin();
    for (int32_t page = 0; page < 4; ++page)
        SkinBuffManager::m_Instance()->GetTotalSkinArmyBuffInfo(page);
}

// Statistics milestones; first starts write their first records here.
void PlayerDate::LoadMilestones() {
    {
        // Count and day are loaded together, without comparing the day to today;
        // EventValue_EndGame does that on its next call and restarts an old count.
        RecordReader record("mEventValueEndGameCountData");
        record.Int("mEventValueEndGameCount", mEventValueEndGameCount);
        record.Int("mEventValueEndGameDay", mEventValueEndGameDay);
        record.Int("mEventValueEndGameMonth", mEventValueEndGameMonth);
    }
    {
        RecordReader record("EventValueVideoSucceedData");
        record.Flag("mEventValueVideoSucceed", mEventValueVideoSucceed);
        record.Int("mEventValueVideoSucceedDay", mEventValueVideoSucceedDay);
        record.Int("mEventValueVideoSucceedMonth", mEventValueVideoSucceedMonth);
    }
    {
        RecordReader record("mEventValueKVLStartData");
        record.Flag("mEventValueKVLStart", mEventValueKVLStart);
        record.Int("mEventValueKVLStartDay", mEventValueKVLStartDay);
        record.Int("mEventValueKVLStartMonth", mEventValueKVLStartMonth);
    }
    ReadInt("SaveEventValueMaxLevelData", "mEventValueMaxLevel", mEventValueMaxLevel);
    // Writes the mark at once, so later starts find the record and don't count as the first.
    if (!RecordReader("SaveEventValueFirstStartGameData").Present()) SaveEventValueFirstStartGame();
    // Nothing is written here: the flag is raised again at every start until the first touch
    // writes the record. The start-button flag below works the same way.
    if (!RecordReader("SaveEventValueFirstTouchData").Present()) isEventValueFirstTouch = true;
    if (!RecordReader("SaveEventValueFirstClickStartGameData").Present())
        isEventValueFirstClickStartGame = true;
    {
        RecordReader record("SaveEventValueFirstDayOpenTwoGameData");
        if (record.Present()) {
            record.Int("mEventValueFirstDayOpenTwoGame", mEventValueFirstDayOpenTwoGame);
            record.Int("mEventValueFirstDayPlayTenGameDay", mEventValueFirstDayPlayTenGameDay);
            record.Int("mEventValueFirstDayPlayTenGameMonth", mEventValueFirstDayPlayTenGameMonth);
        } else {
            // With no record yet, today counts as the first day, for this goal and the ten-game
            // goal. The day is saved along with the first counted open.
            const DateTime today = DateTime::Now();
            mEventValueFirstDayPlayTenGameDay = today.Day();
            mEventValueFirstDayPlayTenGameMonth = today.Month();
            mEventValueFirstDayOpenTwoGame = 0;
        }
    }
    {
        RecordReader record("SaveEventValueFirstDayPlayTenGameData");
        // Only the count lives here; its day was settled by the block above.
        if (record.Present()) {
            record.Int("mEventValueFirstDayPlayTenGame", mEventValueFirstDayPlayTenGame);
        } else {
            mEventValueFirstDayPlayTenGame = 0;
        }
    }
    {
        RecordReader record("SaveEventValue2thdayPlayVideoData");
        if (record.Present()) {
            record.Int("mEventValue2thdayPlayVideo", mEventValue2thdayPlayVideo);
            record.Int("mEventValue2thdayPlayVideoDay", mEventValue2thdayPlayVideoDay);
            record.Int("mEventValue2thdayPlayVideoMonth", mEventValue2thdayPlayVideoMonth);
        } else {
            // Adding a day to the full date handles month ends: a first start on 31 January sets
            // the goal to day 1, month 2.
            const DateTime tomorrow = DateTime::Now().AddDays(1);
            mEventValue2thdayPlayVideoDay = tomorrow.Day();
            mEventValue2thdayPlayVideoMonth = tomorrow.Month();
            mEventValue2thdayPlayVideo = 0;
            // Must be saved right away. Otherwise the next start would find no record and push the
            // goal another day ahead, and the second day would never come.
            SaveEventValue2thdayPlayVideo();
        }
    }
    {
        RecordReader record("mFirstGameDateTimeData");
        if (record.Present()) {
            // Reads into a copy and takes it over only on success, so a damaged date leaves the
            // field as it was.
            DateTime first = firstGameDateTime_;
            if (record.Date("mFirstGameDateTime", first)) firstGameDateTime_ = first;
        } else {
            // Saved immediately, as the day differences in EventValueOpenEveryDay are measured
            // from it; an unsaved date would start over at the next launch.
            firstGameDateTime_ = DateTime::Now();
            SaveEventValueOpenEveryDay();
        }
    }
    ReadInt("mEventValueOpenGameData", "mEventValueOpenGame", mEventValueOpenGame);

    // Has to stay below the two reads above. Run earlier, it would compare a default date or a
    // default difference, and could report a day again and overwrite the stored number.
    EventValueOpenEveryDay();

    ReadInt("UIShowFailedCountDate", "mUIShowFailedCount", mUIShowFailedCount);
    ReadInt("UIShowReliveCountDate", "mUIShowReliveCount", mUIShowReliveCount);
    ReadInt("UIShowSuperStartCountDate", "mUIShowSuperStartCount", mUIShowSuperStartCount);
}

void PlayerDate::LoadEndlessMilestones() {
    {
        RecordReader record("mEndLessEndGameCountData");
        record.Int("mEndLessEndGameCount", mEndLessEndGameCount);
        record.Int("mEndLessEndGameDay", mEndLessEndGameDay);
        record.Int("mEndLessEndGameMonth", mEndLessEndGameMonth);
    }
    {
        RecordReader record("mEndLessVideoSucceedData");
        record.Flag("mEndLessVideoSucceed", mEndLessVideoSucceed);
        record.Int("mEndLessVideoSucceedDay", mEndLessVideoSucceedDay);
        record.Int("mEndLessVideoSucceedMonth", mEndLessVideoSucceedMonth);
    }
    {
        // These two keys decide how EndLessFirstDayPlayLevel30Game behaves: a 0/0 pair makes it
        // start the goal on its next call, while a stored pair ties the goal to that day.
        RecordReader record("mEndLessFirstDayPlay30GameTimeData");
        record.Int("mEndLessFirstDayPlay30GameDay", mEndLessFirstDayPlay30GameDay);
        record.Int("mEndLessFirstDayPlay30GameMonth", mEndLessFirstDayPlay30GameMonth);
    }
    {
        // The count has its own record, apart from the day, because the day is written once and
        // the count after every counted game.
        RecordReader record("mEndLessFirstDayPlay30GameData");
        if (record.Present()) {
            record.Int("mEndLessFirstDayPlay30Game", mEndLessFirstDayPlay30Game);
        } else {
            mEndLessFirstDayPlay30Game = 0;
        }
    }
    ReadInt("mEndLessOnceGameTimeData", "mEndLessOnceGameTime", mEndLessOnceGameTime);
}

// The day's coin tally and the day it belongs to.
void PlayerDate::LoadCoinTally() {
    {
        // An old day is loaded as it is, together with its amounts. ChangeEveryDayEventCoinTime
        // clears them when coins next move on a new day.
        RecordReader record("EveryDayEventCoinTimeData");
        record.Int("mEveryDayEventCoinTimeDay", mEveryDayEventCoinTimeDay);
        record.Int("mEveryDayEventCoinTimeMonth", mEveryDayEventCoinTimeMonth);
    }
    {
        RecordReader record("EveryDayEventCoinData");
        record.Amount("mEveryDayEventCoinAcquisition", mEveryDayEventCoinAcquisition);
        record.Amount("mEveryDayEventCoinConsume", mEveryDayEventCoinConsume);
        // The last-sent amounts are restored too, so a total recorded as sent before the restart
        // isn't taken for a new one.
        record.Amount("mLastEveryDayEventCoinAcquisition", mLastEveryDayEventCoinAcquisition);
        record.Amount("mLastEveryDayEventCoinConsume", mLastEveryDayEventCoinConsume);
    }
}

void PlayerDate::LoadExtenSaveData() {
    std::string text;
    // The record holds a nested object, fetched as text and parsed separately below. Without it,
    // extenSaveData and savedBlindTime_ keep their values.
    if (!RecordReader("mExtenSaveData").Object("mExtenSaveData", text)) return;
    // Parsing into a fresh object keeps a failed parse from leaving extenSaveData half filled; it
    // is replaced as a whole or not at all.
    ExtenSaveData loaded;
    if (FromJsonText(text, loaded, "mExtenSaveData")) {
        extenSaveData = loaded;
        // Set from the loaded total, so both start out equal after a successful load.
        savedBlindTime_ = extenSaveData.TotalSeconds;
    }
}
