// The counters behind the statistics events: once-a-day events, first- and second-day goals, the highest
// level, the day's coin tallies, interface counters and the endless-mode events. "Today" is the device
// clock's day and month; the year is not kept.
#include "board/CoinUnit.h"
#include "data/PlayerDate.h"
#include "data/PlayerSaveRecords.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "services/SDKManager.h"

using namespace engine;
using PlayerSaveRecords::RecordWriter;

namespace {

// Compares a stored day and month with the device clock. A pair still at 0/0 can't match, since
// real days and months start at 1, so a counter that was never stamped takes its new-day branch on
// first use.
bool IsToday(int32_t day, int32_t month) {
    const DateTime now = DateTime::Now();
    return day == now.Day() && month == now.Month();
}

// Takes both values from one clock reading. Two readings around midnight at a month's end could
// pair the old day with the new month, and that stamp would match neither date.
void SetToday(int32_t& day, int32_t& month) {
    const DateTime now = DateTime::Now();
    day = now.Day();
    month = now.Month();
}

// One event on both channels of the service hub; the analytics event carries the label when it has one.
void SendEvent(const std::string& customName, const std::string& analyticsName, const std::string& label) {
    SDKManager* hub = SDKManager::Instance();
    // Without a hub the event is dropped, not queued. Callers aren't told, so their counters and
    // flags move on as if it had been sent.
    if (hub == nullptr) return;
    hub->CustomEvent(customName, label);
    // Only the analytics side has separate calls for plain and labelled events; the custom event
    // above is passed the label even when it is empty.
    if (label.empty()) {
        hub->GAevent(analyticsName);
    } else {
        hub->GALevelevent(analyticsName, label);
    }
}

// A day goal: counts up to `limit` on its day and sends its event when the limit is reached. Returns
// whether the count changed.
bool CountDayGoal(int32_t day, int32_t month, int32_t& count, int32_t limit, const std::string& eventName) {
    // The count is never reset here. Outside its one day a goal stands still, so a goal missed on
    // that day stays missed.
    if (!IsToday(day, month)) return false;
    // Stopping at the limit keeps the event from being sent twice, and the false result spares the
    // caller a pointless save.
    if (count >= limit) return false;
    count += 1;
    // With a limit of 10, the call that raises the count from 9 to 10 sends the event; the next
    // call already returns at the check above.
    if (count == limit) SendEvent(eventName, eventName, "");
    return true;
}

}  // namespace

// Sends two events per finished game: the running number of the game within the day, then the time
// range the game fell into. The new-day check must come before the increment, or the first game of
// a day would continue yesterday's number.
void PlayerDate::EventValue_EndGame(int32_t gameTime) {
    if (!IsToday(mEventValueEndGameDay, mEventValueEndGameMonth)) {
        // The base of 1000 is part of the label: the first game of a day is sent as "1001", the
        // third as "1003".
        mEventValueEndGameCount = 1000;
        SetToday(mEventValueEndGameDay, mEventValueEndGameMonth);
    }
    mEventValueEndGameCount += 1;
    SendEvent("Process_1:DayGameTime", "Process_1_DayGameTime", std::to_string(mEventValueEndGameCount));
    SaveEventValueEndGameCount();
    SendEvent("Process_1:EveryGameTime", "Process_1_EveryGameTime", GetEventValueEndGameTime(gameTime));
}

// The day and month go into the same record as the count, so after a restart on the same day the
// numbering carries on instead of starting over.
void PlayerDate::SaveEventValueEndGameCount() {
    RecordWriter("mEventValueEndGameCountData")
        .Int("mEventValueEndGameCount", mEventValueEndGameCount)
        .Int("mEventValueEndGameDay", mEventValueEndGameDay)
        .Int("mEventValueEndGameMonth", mEventValueEndGameMonth);
}

// Turns a game time into a range label 30 wide, with 10000 added to both ends. Times up to 30,
// including zero and below, share the first label.
std::string PlayerDate::GetEventValueEndGameTime(int32_t time) {
    if (time <= 30) return "10001_10030";
    // Integer division rounds down to the start of the range. Time 60 gives 29 / 30 * 30 = 0 and
    // "10031_10060"; time 61 gives 30 and "10061_10090"; time 95 gives 60 and "10091_10120".
    const int32_t bucket = (time - 31) / 30 * 30;
    return std::to_string(10031 + bucket) + "_" + std::to_string(10060 + bucket);
}

// A once-a-day latch: a new day clears the flag, and the first call after that sets it, sends the
// event and saves.
void PlayerDate::EventValue_VideoSucceed() {
    if (!IsToday(mEventValueVideoSucceedDay, mEventValueVideoSucceedMonth)) {
        mEventValueVideoSucceed = false;
        SetToday(mEventValueVideoSucceedDay, mEventValueVideoSucceedMonth);
    }
    // Leaving without a save loses nothing, because a fresh day stamp comes with a cleared flag
    // and so always reaches the save below.
    if (mEventValueVideoSucceed) return;
    mEventValueVideoSucceed = true;
    SendEvent("Process_1:Cover", "Cover_video", "");
    SaveEventValueVideoSucceed();
}

void PlayerDate::SaveEventValueVideoSucceed() {
    RecordWriter("EventValueVideoSucceedData")
        .Flag("mEventValueVideoSucceed", mEventValueVideoSucceed)
        .Int("mEventValueVideoSucceedDay", mEventValueVideoSucceedDay)
        .Int("mEventValueVideoSucceedMonth", mEventValueVideoSucceedMonth);
}

// Works as the same daily latch as EventValue_VideoSucceed, with its own flag, day pair and
// record, so the two don't block each other.
void PlayerDate::EventValueKVLStart() {
    if (!IsToday(mEventValueKVLStartDay, mEventValueKVLStartMonth)) {
        mEventValueKVLStart = false;
        SetToday(mEventValueKVLStartDay, mEventValueKVLStartMonth);
    }
    if (mEventValueKVLStart) return;
    mEventValueKVLStart = true;
    SendEvent("KVL_Start", "KVL_Start", "");
    SaveEventValueKVLStart();
}

void PlayerDate::SaveEventValueKVLStart() {
    RecordWriter("mEventValueKVLStartData")
        .Flag("mEventValueKVLStart", mEventValueKVLStart)
        .Int("mEventValueKVLStartDay", mEventValueKVLStartDay)
        .Int("mEventValueKVLStartMonth", mEventValueKVLStartMonth);
}

// Acts only when the play level passes the highest one reported so far. Replaying an equal or
// lower level sends nothing.
void PlayerDate::EventValue_MaxLevel() {
    if (mEventValueMaxLevel >= mPlayLevel) return;
    mEventValueMaxLevel = mPlayLevel;
    SendEvent("Process_1:Level", "Process_1_Level", std::to_string(mEventValueMaxLevel));
    SaveEventValueMaxLevel();
    // Must follow the assignment above, since the total is built from the new highest level.
    EventValue_TotalMaxLevel();
}

void PlayerDate::SaveEventValueMaxLevel() {
    RecordWriter("SaveEventValueMaxLevelData").Int("mEventValueMaxLevel", mEventValueMaxLevel);
}

// Adds the best endless level from the preferences, or 0 when none is stored. A highest level of
// 40 and an endless level of 12 are sent as "52".
void PlayerDate::EventValue_TotalMaxLevel() {
    const int32_t total = mEventValueMaxLevel + PlayerPrefs::GetInt("MaxEndlessLevel", 0);
    SendEvent("MaxTotalLevel", "MaxTotalLevel", std::to_string(total));
}

// The record needs no keys: LoadMilestones only asks whether it is present, and its presence marks
// the first start as done.
void PlayerDate::SaveEventValueFirstStartGame() {
    isEventValueFirstStartGame = true;
    RecordWriter("SaveEventValueFirstStartGameData");
}

// Clears the flag that LoadMilestones raises while this record is absent. The method doesn't look
// at the flag itself, so the caller has to test it or the event goes out again.
void PlayerDate::SaveEventValueFirstTouch() {
    isEventValueFirstTouch = false;
    SendEvent("Process_1:FirstTouch", "FirstTouch", "");
    RecordWriter("SaveEventValueFirstTouchData");
}

// Follows the same pattern as the first touch, flag down and record written, but sends no event of
// its own.
void PlayerDate::SaveEventValueFirstClickStartGame() {
    isEventValueFirstClickStartGame = false;
    RecordWriter("SaveEventValueFirstClickStartGameData");
}

// Counts games on the day LoadMilestones set as the first day, and sends the event at the tenth.
// Calls on later days change nothing and write nothing.
void PlayerDate::EventValueFirstDayPlayTenGame() {
    if (CountDayGoal(mEventValueFirstDayPlayTenGameDay, mEventValueFirstDayPlayTenGameMonth,
                     mEventValueFirstDayPlayTenGame, 10, "Firstday_10")) {
        SaveEventValueFirstDayPlayTenGame();
    }
}

// Holds the count only. The day it belongs to is kept in the record written by
// SaveEventValueFirstDayOpenTwoGame.
void PlayerDate::SaveEventValueFirstDayPlayTenGame() {
    RecordWriter("SaveEventValueFirstDayPlayTenGameData")
        .Int("mEventValueFirstDayPlayTenGame", mEventValueFirstDayPlayTenGame);
}

// Shares the day pair of the ten-game goal, so both goals run on the same first day; only the
// counts are separate.
void PlayerDate::EventValueFirstDayOpenTwoGame() {
    if (CountDayGoal(mEventValueFirstDayPlayTenGameDay, mEventValueFirstDayPlayTenGameMonth,
                     mEventValueFirstDayOpenTwoGame, 2, "Firstday_Twice")) {
        SaveEventValueFirstDayOpenTwoGame();
    }
}

void PlayerDate::SaveEventValueFirstDayOpenTwoGame() {
    RecordWriter("SaveEventValueFirstDayOpenTwoGameData")
        .Int("mEventValueFirstDayOpenTwoGame", mEventValueFirstDayOpenTwoGame)
        .Int("mEventValueFirstDayPlayTenGameDay", mEventValueFirstDayPlayTenGameDay)
        .Int("mEventValueFirstDayPlayTenGameMonth", mEventValueFirstDayPlayTenGameMonth);
}

// The day pair is the day after the first start, set in LoadMilestones. Videos on the first day
// are therefore not counted, and the third one on the second day sends the event.
void PlayerDate::EventValue2thdayPlayVideo() {
    if (CountDayGoal(mEventValue2thdayPlayVideoDay, mEventValue2thdayPlayVideoMonth,
                     mEventValue2thdayPlayVideo, 3, "2thday_3rv_completed")) {
        SaveEventValue2thdayPlayVideo();
    }
}

void PlayerDate::SaveEventValue2thdayPlayVideo() {
    RecordWriter("SaveEventValue2thdayPlayVideoData")
        .Int("mEventValue2thdayPlayVideo", mEventValue2thdayPlayVideo)
        .Int("mEventValue2thdayPlayVideoDay", mEventValue2thdayPlayVideoDay)
        .Int("mEventValue2thdayPlayVideoMonth", mEventValue2thdayPlayVideoMonth);
}

// Reports a login once for each new highest day difference since the first game. The first game
// date and the stored difference must both be loaded before this runs.
void PlayerDate::EventValueOpenEveryDay() {
    const int32_t days = Global::DateDiff(DateTime::Now(), FirstGameDateTime());
    // A second start with the same difference ends here, so the stored number doubles as the mark
    // of what has been reported.
    if (mEventValueOpenGame >= days) return;
    mEventValueOpenGame = days;
    mEventValueOpenEveryDay = true;
    SaveEventValueOpenGame();
    // Goes to the analytics channel alone, unlike SendEvent. The difference is already saved by
    // now, so a missing hub does not lead to a later repeat.
    if (SDKManager* hub = SDKManager::Instance()) hub->GAevent("login");
}

// What gets stored is the date of the first game, the starting point for the day differences in
// EventValueOpenEveryDay.
void PlayerDate::SaveEventValueOpenEveryDay() {
    RecordWriter("mFirstGameDateTimeData").Date("mFirstGameDateTime", FirstGameDateTime());
}

void PlayerDate::SaveEventValueOpenGame() {
    RecordWriter("mEventValueOpenGameData").Int("mEventValueOpenGame", mEventValueOpenGame);
}

// The three interface counters have no day attached: they keep growing across days, and each step
// is saved at once.
void PlayerDate::ChangeUIShowFailedCount() {
    mUIShowFailedCount += 1;
    SaveUIShowFailedCountDate();
}

void PlayerDate::ChangeUIShowReliveCount() {
    mUIShowReliveCount += 1;
    SaveUIShowReliveCountDate();
}

void PlayerDate::ChangeUIShowSuperStartCount() {
    mUIShowSuperStartCount += 1;
    SaveUIShowSuperStartCountDate();
}

void PlayerDate::SaveUIShowFailedCountDate() {
    RecordWriter("UIShowFailedCountDate").Int("mUIShowFailedCount", mUIShowFailedCount);
}

void PlayerDate::SaveUIShowReliveCountDate() {
    RecordWriter("UIShowReliveCountDate").Int("mUIShowReliveCount", mUIShowReliveCount);
}

void PlayerDate::SaveUIShowSuperStartCountDate() {
    RecordWriter("UIShowSuperStartCountDate").Int("mUIShowSuperStartCount", mUIShowSuperStartCount);
}

// Adds an amount to today's earned tally when isAdd is true, otherwise to today's spent tally.
// Amounts are texts, so the sum is left to CoinUnit.
void PlayerDate::ChangeEveryDayEventCoin(const std::string& count, bool isAdd) {
    // Has to come first: on a new day it zeroes the tallies, and an amount added before that would
    // be wiped with yesterday's.
    ChangeEveryDayEventCoinTime();
    std::string& tally = isAdd ? mEveryDayEventCoinAcquisition : mEveryDayEventCoinConsume;
    // The list is a member reused between calls. Without the clear, operands of earlier calls
    // would be added again.
    mEveryDayEventCoinList.clear();
    mEveryDayEventCoinList.push_back(tally);
    mEveryDayEventCoinList.push_back(count);
    tally = CoinUnit::GetStringAdd(std::span<const std::string>(mEveryDayEventCoinList));
    SaveEveryDayEventCoin();
}

// Starts a new coin day. The tallies and their last-sent copies go to "0" together, so
// SendEveryDayEventCoin sees no difference until coins move again.
void PlayerDate::ChangeEveryDayEventCoinTime() {
    if (IsToday(mEveryDayEventCoinTimeDay, mEveryDayEventCoinTimeMonth)) return;
    mEveryDayEventCoinAcquisition = "0";
    mEveryDayEventCoinConsume = "0";
    mLastEveryDayEventCoinAcquisition = "0";
    mLastEveryDayEventCoinConsume = "0";
    SetToday(mEveryDayEventCoinTimeDay, mEveryDayEventCoinTimeMonth);
    SaveEveryDayEventCoinTime();
    SaveEveryDayEventCoin();
}

void PlayerDate::SaveEveryDayEventCoin() {
    RecordWriter("EveryDayEventCoinData")
        .Amount("mEveryDayEventCoinAcquisition", mEveryDayEventCoinAcquisition)
        .Amount("mEveryDayEventCoinConsume", mEveryDayEventCoinConsume)
        .Amount("mLastEveryDayEventCoinAcquisition", mLastEveryDayEventCoinAcquisition)
        .Amount("mLastEveryDayEventCoinConsume", mLastEveryDayEventCoinConsume);
}

void PlayerDate::SaveEveryDayEventCoinTime() {
    RecordWriter("EveryDayEventCoinTimeData")
        .Int("mEveryDayEventCoinTimeDay", mEveryDayEventCoinTimeDay)
        .Int("mEveryDayEventCoinTimeMonth", mEveryDayEventCoinTimeMonth);
}

// Sends each tally only if it differs from the one sent last. The label is the day's running
// total, not the increase: after 500 was sent, 200 more coins are reported as 700.
void PlayerDate::SendEveryDayEventCoin() {
    if (mEveryDayEventCoinAcquisition != mLastEveryDayEventCoinAcquisition) {
        SendEvent("Gold:Acquisition:", "Gold_Acquisition", mEveryDayEventCoinAcquisition);
        mLastEveryDayEventCoinAcquisition = mEveryDayEventCoinAcquisition;
    }
    if (mEveryDayEventCoinConsume != mLastEveryDayEventCoinConsume) {
        SendEvent("Gold:Consume:", "Gold_Consume", mEveryDayEventCoinConsume);
        mLastEveryDayEventCoinConsume = mEveryDayEventCoinConsume;
    }
}

void PlayerDate::EndLessContinueGame() {
    mEndLessContienueGameCount = 0;
}

// Same scheme as EventValue_EndGame but counted from 0, so the first endless game of a day is sent
// as "1".
void PlayerDate::EndLess_EndGame() {
    if (!IsToday(mEndLessEndGameDay, mEndLessEndGameMonth)) {
        mEndLessEndGameCount = 0;
        SetToday(mEndLessEndGameDay, mEndLessEndGameMonth);
    }
    mEndLessEndGameCount += 1;
    SendEvent("Pattern:PlaySum:", "Pattern_PlaySum_", std::to_string(mEndLessEndGameCount));
    SaveEndLessEndGameCount();
}

void PlayerDate::SaveEndLessEndGameCount() {
    RecordWriter("mEndLessEndGameCountData")
        .Int("mEndLessEndGameCount", mEndLessEndGameCount)
        .Int("mEndLessEndGameDay", mEndLessEndGameDay)
        .Int("mEndLessEndGameMonth", mEndLessEndGameMonth);
}

// The endless counterpart of the daily video latch, with its own flag and day, so one video event
// in each mode can go out per day.
void PlayerDate::EndLess_OnceVideoSucceed() {
    if (!IsToday(mEndLessVideoSucceedDay, mEndLessVideoSucceedMonth)) {
        mEndLessVideoSucceed = false;
        SetToday(mEndLessVideoSucceedDay, mEndLessVideoSucceedMonth);
    }
    if (mEndLessVideoSucceed) return;
    mEndLessVideoSucceed = true;
    SendEvent("Pattern:Cover", "Pattern_Cover", "");
    SaveEndLessVideoSucceed();
}

void PlayerDate::SaveEndLessVideoSucceed() {
    RecordWriter("mEndLessVideoSucceedData")
        .Flag("mEndLessVideoSucceed", mEndLessVideoSucceed)
        .Int("mEndLessVideoSucceedDay", mEndLessVideoSucceedDay)
        .Int("mEndLessVideoSucceedMonth", mEndLessVideoSucceedMonth);
}

void PlayerDate::EndLessFirstDayPlayLevel30Game() {
    // A 0/0 pair means the goal has not started. The first call stamps today and saves it, so the
    // goal's day is the first day of endless play, not the first start of the game.
    if (mEndLessFirstDayPlay30GameDay == 0 && mEndLessFirstDayPlay30GameMonth == 0) {
        SetToday(mEndLessFirstDayPlay30GameDay, mEndLessFirstDayPlay30GameMonth);
        SaveEndLessFirstDayPlay30GameTime();
    }
    // The call that stamped the day is counted too, so 30 calls on that day reach the goal.
    if (CountDayGoal(mEndLessFirstDayPlay30GameDay, mEndLessFirstDayPlay30GameMonth,
                     mEndLessFirstDayPlay30Game, 30, "PatternFirstday_30")) {
        SaveEndLessFirstDayPlay30Game();
    }
}

void PlayerDate::SaveEndLessFirstDayPlay30GameTime() {
    RecordWriter("mEndLessFirstDayPlay30GameTimeData")
        .Int("mEndLessFirstDayPlay30GameDay", mEndLessFirstDayPlay30GameDay)
        .Int("mEndLessFirstDayPlay30GameMonth", mEndLessFirstDayPlay30GameMonth);
}

void PlayerDate::SaveEndLessFirstDayPlay30Game() {
    RecordWriter("mEndLessFirstDayPlay30GameData")
        .Int("mEndLessFirstDayPlay30Game", mEndLessFirstDayPlay30Game);
}

// Init true restarts the sum at 0; otherwise mEndLessMaxOnceGameTime is added to it. With a sum of
// 120 and a value of 45, the new sum is 165.
void PlayerDate::UpdateEndLessOnceGameTime(bool Init) {
    mEndLessOnceGameTime = Init ? 0 : mEndLessOnceGameTime + mEndLessMaxOnceGameTime;
    SaveEndLessOnceGameTime();
}

void PlayerDate::SaveEndLessOnceGameTime() {
    RecordWriter("mEndLessOnceGameTimeData").Int("mEndLessOnceGameTime", mEndLessOnceGameTime);
}
