/*
 * Tests that the player's stored records survive a restart and that damaged or unusual ones load
 * in a defined way. The main round trip changes the stored features, takes a snapshot of the
 * loaded fields, overwrites them with zero values, restarts from the database and compares. The
 * other tests write record texts by hand, restart and check the fields, the warnings in the log
 * and the neighbouring records. State is shared through static PlayerDate fields and the manager
 * singletons, so a field is often reset before a restart to prove that its value was really read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <type_traits>
#include <vector>

#include "battle/GameModeManager.h"
#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "data/PlayerDateFixture.h"
#include "framework/Global.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"

using namespace engine;

namespace {

using PlayerDateRecords = PlayerDateFixture;

// Covers the numbers, flags, strings, arrays and vectors that the JSON library converts by itself.
// The two overloads below are not templates, so they win for their own types.
template <typename T>
nlohmann::json Snap(const T& value) {
    return nlohmann::json(value);
}
// Compares dates as text in the format of the records, to the whole second. A fraction of a second
// is not stored and must not count as a difference.
nlohmann::json Snap(const DateTime& value) {
    return value.ToString("yyyy/MM/dd HH:mm:ss");
}
// Goes through the text form that is also used for storing, so the nested members are compared
// together as one JSON object.
nlohmann::json Snap(const ExtenSaveData& value) {
    return nlohmann::json::parse(ToJsonText(value));
}

// One loaded field: its value for comparison and a way to overwrite it with its type's zero value.
struct Field {
    // The text of the expression. It is the key in the snapshot, so two entries with the same
    // expression would collapse into one.
    const char* name;
    // Reads the field anew at each call, which lets the same list serve for the snapshots before
    // and after the restart.
    std::function<nlohmann::json()> value;
    // After this a value can reappear only if the load brings it back. A field whose saved value
    // is already zero would pass even without being loaded.
    std::function<void()> clobber;
};

// The lambdas capture nothing, so the expression may name static fields and singletons but no
// local variables. It is evaluated when the lambda runs, not when the list is built. Qualifiers
// are stripped from the type so that its empty braces make a plain zero value.
#define LOADED_FIELD(expr)                                                                     \
    Field {                                                                                    \
#expr, [] { return Snap(expr); }, [] { expr = std::remove_cvref_t<decltype(expr)>{}; } \
    }

std::vector<Field> LoadedFields() {
    // A newly stored field needs an entry here and a change in ChangeEverything; without both,
    // losing it on a restart goes unnoticed. Where a list is kept as text and as an array in its
    // manager, both are entered, because the load has to restore the two of them.
    return {
        LOADED_FIELD(PlayerDate::mCoinCount),
        LOADED_FIELD(PlayerDate::mDiamondCount),
        LOADED_FIELD(PlayerDate::mSupport),
        LOADED_FIELD(PlayerDate::mPlayGameCount),
        LOADED_FIELD(PlayerDate::mPlayEndLessCount),
        LOADED_FIELD(PlayerDate::mPlayEndLessTime),
        LOADED_FIELD(PlayerDate::mPlayLevel),
        LOADED_FIELD(PlayerDate::mEndLessPlayLevel),
        LOADED_FIELD(PlayerDate::playjianTaLevel),
        LOADED_FIELD(PlayerDate::mGameCreateItemNewTips),
        LOADED_FIELD(PlayerDate::mGameCreateItemNewTipsList),
        LOADED_FIELD(PlayerDate::mChatUseList),
        LOADED_FIELD(PlayerDate::isFirstRelive),
        LOADED_FIELD(TutorialManager::m_Instance()->mCurtTutorialStep),
        LOADED_FIELD(TaskManager::m_Instance()->mSaveOnlineTime),
        LOADED_FIELD(PlayerDate::mTaskStateDate),
        LOADED_FIELD(PlayerDate::mTaskState),
        LOADED_FIELD(PlayerDate::mCurEndBoxTutorialCount),
        LOADED_FIELD(TaskManager::m_Instance()->mTaskDateTime),
        LOADED_FIELD(TaskManager::m_Instance()->mTaskDay),
        LOADED_FIELD(TaskManager::m_Instance()->mCurTaskListIndex),
        LOADED_FIELD(SignInManager::m_Instance()->mSignInFirstDateTime),
        LOADED_FIELD(PlayerDate::mSignInHave),
        LOADED_FIELD(PlayerDate::mSignInHaveList),
        LOADED_FIELD(SignInManager::m_Instance()->mSignInLastDateTime),
        LOADED_FIELD(PlayerDate::mIsMute),
        LOADED_FIELD(PlayerDate::mIsShake),
        LOADED_FIELD(PlayerDate::mShopBuffItemVideoCount),
        LOADED_FIELD(PlayerDate::mShopBuffItemVideoCountList),
        LOADED_FIELD(PlayerDate::mShopFreeItemVideoState),
        LOADED_FIELD(PlayerDate::mShopFreeItem0Type),
        LOADED_FIELD(PlayerDate::mShopFreeItem0State),
        LOADED_FIELD(PlayerDate::mShopFreeItem2Count),
        LOADED_FIELD(PlayerDate::mShopFreeItem2State),
        LOADED_FIELD(PlayerDate::mAddGameHeroCount),
        LOADED_FIELD(PlayerDate::mCreateArmyCount),
        LOADED_FIELD(PlayerDate::mCreateArmyCountDate),
        LOADED_FIELD(PlayerDate::mMonsterLevel),
        LOADED_FIELD(PlayerDate::mCheckFailedGameCount),
        LOADED_FIELD(PlayerDate::mCheckMonsterLevelByFailedGame),
        LOADED_FIELD(PlayerDate::mBoxProp0Count),
        LOADED_FIELD(PlayerDate::mBoxProp0CurTime),
        LOADED_FIELD(PlayerDate::mBoxProp0WaitOpen),
        LOADED_FIELD(PlayerDate::mBoxProp1Count),
        LOADED_FIELD(PlayerDate::mBoxProp1CurTime),
        LOADED_FIELD(PlayerDate::mBoxProp1WaitOpen),
        LOADED_FIELD(PlayerDate::mBoxProp0Level),
        LOADED_FIELD(PlayerDate::mBoxProp1Level),
        LOADED_FIELD(PlayerDate::mSkinItem0StateCount),
        LOADED_FIELD(SkinManager::m_Instance()->mSkinItem0State),
        LOADED_FIELD(PlayerDate::mSkinItem2StateCount),
        LOADED_FIELD(SkinManager::m_Instance()->mSkinItem2State),
        LOADED_FIELD(PlayerDate::mLastChooseSkinCount),
        LOADED_FIELD(SkinManager::m_Instance()->mLastChooseSkin),
        LOADED_FIELD(PlayerDate::mCurChooseSkinCount),
        LOADED_FIELD(SkinManager::m_Instance()->mCurChooseSkin),
        LOADED_FIELD(GameModeManager::m_Instance()->mCurArmyLevel),
        LOADED_FIELD(SkinManager::m_Instance()->mCurTrialYellowSkinTime),
        LOADED_FIELD(SkinManager::m_Instance()->List_mTrialYellowSkin),
        LOADED_FIELD(PlayerDate::mEventValueEndGameCount),
        LOADED_FIELD(PlayerDate::mEventValueEndGameDay),
        LOADED_FIELD(PlayerDate::mEventValueEndGameMonth),
        LOADED_FIELD(PlayerDate::mEventValueVideoSucceed),
        LOADED_FIELD(PlayerDate::mEventValueVideoSucceedDay),
        LOADED_FIELD(PlayerDate::mEventValueVideoSucceedMonth),
        LOADED_FIELD(PlayerDate::mEventValueKVLStart),
        LOADED_FIELD(PlayerDate::mEventValueKVLStartDay),
        LOADED_FIELD(PlayerDate::mEventValueKVLStartMonth),
        LOADED_FIELD(PlayerDate::mEventValueMaxLevel),
        LOADED_FIELD(PlayerDate::mEventValueFirstDayOpenTwoGame),
        LOADED_FIELD(PlayerDate::mEventValueFirstDayPlayTenGameDay),
        LOADED_FIELD(PlayerDate::mEventValueFirstDayPlayTenGameMonth),
        LOADED_FIELD(PlayerDate::mEventValueFirstDayPlayTenGame),
        LOADED_FIELD(PlayerDate::mEventValue2thdayPlayVideo),
        LOADED_FIELD(PlayerDate::mEventValue2thdayPlayVideoDay),
        LOADED_FIELD(PlayerDate::mEventValue2thdayPlayVideoMonth),
        LOADED_FIELD(PlayerDate::mEventValueOpenGame),
        LOADED_FIELD(PlayerDate::mUIShowFailedCount),
        LOADED_FIELD(PlayerDate::mUIShowReliveCount),
        LOADED_FIELD(PlayerDate::mUIShowSuperStartCount),
        LOADED_FIELD(PlayerDate::mEndLessEndGameCount),
        LOADED_FIELD(PlayerDate::mEndLessEndGameDay),
        LOADED_FIELD(PlayerDate::mEndLessEndGameMonth),
        LOADED_FIELD(PlayerDate::mEndLessVideoSucceed),
        LOADED_FIELD(PlayerDate::mEndLessVideoSucceedDay),
        LOADED_FIELD(PlayerDate::mEndLessVideoSucceedMonth),
        LOADED_FIELD(PlayerDate::mEndLessFirstDayPlay30GameDay),
        LOADED_FIELD(PlayerDate::mEndLessFirstDayPlay30GameMonth),
        LOADED_FIELD(PlayerDate::mEndLessFirstDayPlay30Game),
        LOADED_FIELD(PlayerDate::mEndLessOnceGameTime),
        LOADED_FIELD(PlayerDate::mEveryDayEventCoinTimeDay),
        LOADED_FIELD(PlayerDate::mEveryDayEventCoinTimeMonth),
        LOADED_FIELD(PlayerDate::mEveryDayEventCoinAcquisition),
        LOADED_FIELD(PlayerDate::mEveryDayEventCoinConsume),
        LOADED_FIELD(PlayerDate::mLastEveryDayEventCoinAcquisition),
        LOADED_FIELD(PlayerDate::mLastEveryDayEventCoinConsume),
        LOADED_FIELD(PlayerDate::extenSaveData),
        LOADED_FIELD(PlayerDate::mOutCompositeCoinCount),
    };
}

// Copies the values into a JSON object, so overwriting the fields later leaves the snapshot
// intact.
nlohmann::json SnapshotOf(const std::vector<Field>& fields) {
    nlohmann::json snapshot = nlohmann::json::object();
    for (const Field& field : fields)
        snapshot[field.name] = field.value();
    return snapshot;
}

// Far too long for a 64-bit integer, which holds at most 20 digits, and for a double, which keeps
// about 17. A balance that passes through either type on the way would come back changed.
const std::string kFortyDigits = "1234567890123456789012345678901234567890";

// Changes every stored feature through its operation, so that every record is written.
void ChangeEverything() {
    // With the 5 coins added further down, the balance ends in 7890 - 890 + 5 = 7005, which the
    // round trip checks digit by digit.
    PlayerDate::ChangeCoinCount(kFortyDigits, true, false, false);
    PlayerDate::ChangeCoinCount("890", false, false, false);
    PlayerDate::ChangeDiamondCount("123", true);
    PlayerDate::ChangeBattleValue(7);
    PlayerDate::ChangePlayGameCount(true);
    PlayerDate::mPlayEndLessTime = DateTime(2026, 3, 1, 8, 9, 10);
    PlayerDate::mPlayEndLessCount = 1;
    PlayerDate::ChangePlayEndLessCount();
    PlayerDate::mPlayLevel = 11;
    PlayerDate::ChangePlayLevel(true);
    PlayerDate::mEndLessPlayLevel = 3;
    PlayerDate::SavemEndLessPlayLevelData();
    PlayerDate::playjianTaLevel = 5;
    PlayerDate::SavePlayJianTaLevel();
    PlayerDate::ChangeGameItemNewTipsState(0);
    PlayerDate::ChangeGameItemNewTipsState(2);
    PlayerDate::ChangeChatUseList(35, 9);
    PlayerDate::ChangeChatUseList(0, 4);
    PlayerDate::ChangeFirstReliveBtn();
    PlayerDate::SaveTutorialStep(7);
    TaskManager::m_Instance()->mSaveOnlineTime = 33;
    PlayerDate::SaveTaskOnlineTime();
    // A fresh start uses the current time and day 1, so yesterday's date and day 4 cannot be
    // mistaken for defaults. They have to be set before the save of task 0, which writes the task
    // day.
    TaskManager::m_Instance()->mTaskDateTime = DateTime(2026, 3, 13, 6, 5, 4);
    TaskManager::m_Instance()->mTaskDay = 4;
    PlayerDate::SaveTaskInfo(3, 2, 5);
    PlayerDate::SaveTaskInfo(0, 0, 12);
    PlayerDate::ChangeEndBoxTutorialCount();
    PlayerDate::ChangeEndBoxTutorialCount();
    TaskManager::m_Instance()->mCurTaskListIndex = 2;
    PlayerDate::SaveCurTaskListIndex();
    PlayerDate::SaveSignInFirstTime();
    PlayerDate::SaveSignInHave(1);
    PlayerDate::mIsMute = true;
    PlayerDate::SaveSetMuteState();
    PlayerDate::mIsShake = true;
    PlayerDate::SaveSetShakeState();
    PlayerDate::ChangeShopBuffItemVideoCount(2);
    // The three fields are set first and stored together by the call below. Its argument must be
    // false here, since true would reset the list to its defaults.
    PlayerDate::mShopFreeItem0Type = 3;
    PlayerDate::mShopFreeItem0State = true;
    PlayerDate::mShopFreeItem2Count = 7;
    PlayerDate::ChangeShopFreeItemVideoState(false);
    PlayerDate::ChangeAddGameHeroCount();
    PlayerDate::ChangemCreateArmyCountDate(std::array<int32_t, 4>{5, 6, 7, 8});
    PlayerDate::ChangeMonsterLevelDate(9);
    PlayerDate::mCheckFailedGameCount = 2;
    PlayerDate::SaveCheckFailedGameCountDate();
    PlayerDate::SaveCheckMonsterLevelByFailedGameDate(true);
    PlayerDate::ChangeBoxProp0Count(1);
    PlayerDate::ChangeBoxProp1Count(2);
    // The game clock stands still until the restart, so no time away is subtracted and 100 and 250
    // come back whole.
    PlayerDate::mBoxProp0CurTime = 100.0f;
    PlayerDate::SaveBoxProp0TimeDate();
    PlayerDate::mBoxProp1CurTime = 250.0f;
    PlayerDate::SaveBoxProp1TimeDate();
    PlayerDate::mBoxProp0WaitOpen = true;
    PlayerDate::SavemBoxProp0WaitOpenDate();
    PlayerDate::mBoxProp1WaitOpen = true;
    PlayerDate::SavemBoxProp1WaitOpenDate();
    PlayerDate::mBoxProp0Level = {3, 4};
    PlayerDate::SavemBoxProp0LevelDate();
    PlayerDate::mBoxProp1Level = {12};
    PlayerDate::SavemBoxProp1LevelDate();
    PlayerDate::ChangeSkinItem0StateInfo(std::array<int32_t, 9>{1, 1, 0, 1, 0, 0, 0, 0, 0});
    // The first slot is 0 on purpose. A load takes that slot from the record for the first army
    // type alone, and here the overwritten array already holds 0.
    PlayerDate::ChangeSkinItem2StateInfo(std::array<int32_t, 9>{0, 1, 1, 0, 0, 0, 0, 0, 1});
    // Choices the restart keeps: owned skins, or the page's last owned choice (the Archer page's first
    // state and the tower page's states are not stored).
    PlayerDate::ChangeLastChooseSkinInfo(std::array<int32_t, 4>{0, 0, 1, 2});
    // These choices pass the ownership check on loading: skin 1 of page 0 and skin 2 of page 2 are
    // marked as owned above. The other two equal the last choices, so falling back gives the same
    // number. A locked choice without that match would make the round trip fail.
    PlayerDate::ChangeCurChooseSkinInfo(std::array<int32_t, 4>{1, 0, 2, 2});
    SkinManager::m_Instance()->mCurTrialYellowSkinTime = DateTime(2026, 2, 28, 23, 59, 58);
    PlayerDate::SaveTrialYellowSkinTimeInfo();
    SkinManager::m_Instance()->List_mTrialYellowSkin = {"1_6", "2_7"};
    PlayerDate::SaveTrialYellowSkinInfo(SkinManager::m_Instance()->List_mTrialYellowSkin);
    PlayerDate::EventValue_EndGame(40);
    PlayerDate::EventValue_VideoSucceed();
    PlayerDate::EventValueKVLStart();
    PlayerDate::SaveEventValueFirstTouch();
    PlayerDate::SaveEventValueFirstClickStartGame();
    PlayerDate::EventValueFirstDayOpenTwoGame();
    PlayerDate::EventValueFirstDayPlayTenGame();
    // Set by hand because the counting operation ignores calls on the first day, which is still
    // the current day here.
    PlayerDate::mEventValue2thdayPlayVideo = 2;
    PlayerDate::SaveEventValue2thdayPlayVideo();
    PlayerDate::mEventValueOpenGame = 3;
    PlayerDate::SaveEventValueOpenGame();
    PlayerDate::ChangeUIShowFailedCount();
    PlayerDate::ChangeUIShowReliveCount();
    PlayerDate::ChangeUIShowReliveCount();
    PlayerDate::ChangeUIShowSuperStartCount();
    PlayerDate::EndLess_EndGame();
    PlayerDate::EndLess_OnceVideoSucceed();
    PlayerDate::EndLessFirstDayPlayLevel30Game();
    PlayerDate::UpdateEndLessOnceGameTime(false);
    PlayerDate::SendEveryDayEventCoin();
    // Coins earned after the report move the day's tally on from the amount last reported, so the
    // two stored values differ and cannot be swapped unnoticed.
    PlayerDate::ChangeCoinCount("5", true, false, false);
    // Larger than a 32-bit integer can hold, so the test fails if the count is narrowed anywhere
    // between saving and loading.
    PlayerDate::extenSaveData.TotalShopCount = 5'000'000'000;
    PlayerDate::extenSaveData.repeatCount = 2;
    PlayerDate::extenSaveData.TotalSkinFragment.Number = 17;
    PlayerDate::extenSaveData.PrizeUnitID = 3;
    PlayerDate::extenSaveData.PrizeItemID = 4;
    // The half second shows that the fraction is kept as well.
    PlayerDate::extenSaveData.LastPrizeTime = 1773480600.5;
    PlayerDate::extenSaveData.AwardReceived = true;
    // Stores the whole structure, not just the time, so it has to follow the assignments above.
    PlayerDate::SaveBlindTime(98.25);
    PlayerDate::AddmOutCompositeCoinCount("77");
    // The owners of the skin, sign-in and tutorial state hold what their records say.
    SkinManager* skins = SkinManager::m_Instance();
    // The snapshot reads these arrays from their managers while the records were written from the
    // arguments passed above. Both must hold the same values, or the comparison after the restart
    // would report differences that are no loading errors.
    skins->mSkinItem0State = {1, 1, 0, 1, 0, 0, 0, 0, 0};
    skins->mSkinItem2State = {0, 1, 1, 0, 0, 0, 0, 0, 1};
    skins->mLastChooseSkin = {0, 0, 1, 2};
    skins->mCurChooseSkin = {1, 0, 2, 2};
    // Loading the current choice also fills the battle's copy, so it has to match before the
    // snapshot is taken.
    GameModeManager::m_Instance()->mCurArmyLevel = skins->mCurChooseSkin;
    // The sign-in records carry the current time, and the test's clock does not move before the
    // restart, so reading it again here gives the same second.
    SignInManager::m_Instance()->mSignInFirstDateTime = Global::GetCurDateTime();
    SignInManager::m_Instance()->mSignInLastDateTime = Global::GetCurDateTime();
    TutorialManager::m_Instance()->mCurtTutorialStep = 7;
}

}  // namespace

TEST_F(PlayerDateRecords, AFreshStartWritesOnlyTheThreeFirstStartRecords) {
    PlayerDate::Init();
    // The comparison is exact, so a further record written by Init fails it. The names stand in
    // byte order, with capitals before small letters.
    EXPECT_EQ(PlayerPrefs::Store().Keys(),
              (std::vector<std::string>{"SaveEventValue2thdayPlayVideoData",
                                        "SaveEventValueFirstStartGameData", "mFirstGameDateTimeData"}));
    EXPECT_EQ(Record("SaveEventValueFirstStartGameData"), "{}");
    // The device clock reads 2026-03-14 17:30 local time.
    EXPECT_EQ(Record("SaveEventValue2thdayPlayVideoData"),
              R"({"mEventValue2thdayPlayVideo": 0,"mEventValue2thdayPlayVideoDay": 15,)"
              R"("mEventValue2thdayPlayVideoMonth": 3})");
    // The first start is stored as the 14th, while the second-day goal above already holds the
    // 15th, the one day on which its videos count.
    EXPECT_EQ(Record("mFirstGameDateTimeData"), R"({"mFirstGameDateTime": "2026/03/14 17:30:00"})");
    // The level starts at 1 and not at 0, unlike the balances, which start as the text "0".
    EXPECT_EQ(PlayerDate::mPlayLevel, 1);
    EXPECT_EQ(PlayerDate::mCoinCount, "0");
    EXPECT_EQ(PlayerDate::mDiamondCount, "0");
    EXPECT_TRUE(PlayerDate::isEventValueFirstStartGame);
    EXPECT_TRUE(PlayerDate::isEventValueFirstTouch);
    EXPECT_TRUE(PlayerDate::isEventValueFirstClickStartGame);
    EXPECT_EQ(PlayerDate::mEventValueFirstDayPlayTenGameDay, 14);
    EXPECT_EQ(PlayerDate::mEventValueFirstDayPlayTenGameMonth, 3);
    EXPECT_EQ(PlayerDate::mEventValueOpenGame, 0);
    EXPECT_FALSE(PlayerDate::mEventValueOpenEveryDay);
    EXPECT_EQ(TaskManager::m_Instance()->mTaskDay, 1);
    // Exact equality works because the test controls the clock and nothing moves it between Init
    // and this line.
    EXPECT_EQ(TaskManager::m_Instance()->mTaskDateTime, DateTime::Now());
}

TEST_F(PlayerDateRecords, EveryRecordComesBackAfterARestart) {
    // Writes the first-start records before anything changes, so that the restart further down is
    // a later start and not another first one.
    PlayerDate::Init();
    ChangeEverything();
    const std::vector<Field> fields = LoadedFields();
    const nlohmann::json saved = SnapshotOf(fields);
    // Exempt from the rule checked below that a record with text is a JSON object.
    const std::set<std::string> looseKeys{"webTimeThis"};
    for (const std::string& key : PlayerPrefs::Store().Keys()) {
        const std::string text = PlayerPrefs::GetString(key);
        if (text.empty() || looseKeys.count(key) != 0) continue;
        EXPECT_TRUE(nlohmann::json::parse(text, nullptr, false).is_object()) << key << ": " << text;
    }
    // Wipes the fields after the snapshot was taken, so a match after the restart proves that the
    // value came from the database.
    for (const Field& field : fields)
        field.clobber();
    // The fresh Init had set this flag. It is cleared by hand to show that a restart which finds
    // the record does not set it again.
    PlayerDate::isEventValueFirstStartGame = false;
    SkinManager::m_Instance()->List_mTrialYellowSkin.clear();

    Restart();

    const nlohmann::json loaded = SnapshotOf(fields);
    // Walks the names one by one, so a failure names the field that was lost instead of printing
    // two whole snapshots.
    for (const auto& [name, value] : saved.items())
        EXPECT_EQ(loaded[name], value) << name;
    // The forty digits minus 890 plus 5. A balance rounded on the way would differ in its last
    // digits.
    EXPECT_EQ(PlayerDate::mCoinCount, "1234567890123456789012345678901234567005");
    EXPECT_EQ(PlayerDate::mSkinItem0StateCount, "1|1|0|1|0|0|0|0|0|");
    EXPECT_FALSE(PlayerDate::isEventValueFirstStartGame) << "only a start without its record sets it";
    EXPECT_FALSE(PlayerDate::isEventValueFirstTouch);
    EXPECT_FALSE(PlayerDate::isEventValueFirstClickStartGame);
    EXPECT_FALSE(PlayerDate::mMonsterLevelByGameLevel);
}

TEST_F(PlayerDateRecords, AFortyDigitBalanceSurvivesRestarts) {
    PlayerDate::Init();
    PlayerDate::ChangeCoinCount(kFortyDigits, true, false, false);
    // The digits are kept as JSON text, because a number of this size would be read back as a
    // double and lose its tail.
    EXPECT_EQ(Parsed("coinData")["coins"], kFortyDigits) << "stored as its digits";
    // Several rounds, so that a small change made by one load cannot hide behind a single
    // comparison.
    for (int restart = 0; restart < 3; ++restart) {
        PlayerDate::mCoinCount = "0";
        Restart();
        ASSERT_EQ(PlayerDate::mCoinCount, kFortyDigits);
    }
    PlayerDate::ChangeCoinCount("10", true, false, false);
    Restart();
    // The last three digits go from 890 to 900 while the 37 before them stay as they were.
    EXPECT_EQ(PlayerDate::mCoinCount, "1234567890123456789012345678901234567900");
}

TEST_F(PlayerDateRecords, ReadsAmountsStoredInTheNumberFormAsTheirDigits) {
    struct Case {
        const char* text;
        const char* coins;
    };
    // A whole number is accepted as a JSON number or as digit text. The exponent form is written
    // out, so 1.25E+15 becomes 1250000000000000, while digit text is taken unchanged, leading
    // zeros included.
    const Case cases[] = {
        {R"({"coins": 1250})", "1250"},
        {R"({"coins": "1250"})", "1250"},
        {R"({"coins": 1.25E+15})", "1250000000000000"},
        {R"({"coins": 999999999999999})", "999999999999999"},
        {R"({"coins": "00420"})", "00420"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString("coinData", c.text);
        // Resets the balance, so that the previous case cannot supply the expected digits; the
        // first two cases expect the same ones.
        PlayerDate::mCoinCount = "0";
        Restart();
        EXPECT_EQ(PlayerDate::mCoinCount, c.coins) << c.text;
    }
}

TEST_F(PlayerDateRecords, ABalanceThatIsNoDigitTextLoadsZeroAndTheArithmeticGoesOn) {
    // An exponent is refused inside text although it is accepted in a bare number. A sign, a
    // fraction, a flag and plain words are refused too.
    for (const char* text : {R"({"coins": "1E+15"})", R"({"coins": "-500"})", R"({"coins": 12.5})",
                             R"({"coins": true})", R"({"coins": "lots"})"}) {
        PlayerPrefs::SetString("coinData", text);
        PlayerDate::mCoinCount = "0";
        // Without clearing, the warning from an earlier case would satisfy the check for this one.
        Log().Clear();
        Restart();
        EXPECT_EQ(PlayerDate::mCoinCount, "0") << text;
        EXPECT_TRUE(Log().Has(LogLevel::Warning, "record 'coinData' key 'coins'")) << text;
        // The replacement balance has to be a usable number: 0 + 30 gives 30, and nothing of the
        // refused text remains.
        PlayerDate::ChangeCoinCount("30", true, false, false);
        EXPECT_EQ(PlayerDate::mCoinCount, "30") << text;
    }
}

TEST_F(PlayerDateRecords, ARecordThatIsNotJsonLoadsItsDefaultsAndTheOthersLoadAsStored) {
    PlayerPrefs::SetString("coinData", R"({"coins": "75"})");
    // The closing brace is missing. The 4 could still be made out, but a record that does not
    // parse is dropped as a whole and the level stays at its default of 1.
    PlayerPrefs::SetString("playLevelData", R"({"playLevel": 4)");
    PlayerPrefs::SetString("SupportData", "not json at all");
    PlayerPrefs::SetString("SaveMonsterLevelDate", R"({"mMonsterLevel": 6})");
    Restart();
    EXPECT_EQ(PlayerDate::mCoinCount, "75");
    EXPECT_EQ(PlayerDate::mPlayLevel, 1);
    EXPECT_EQ(PlayerDate::mSupport, 0);
    EXPECT_EQ(PlayerDate::mMonsterLevel, 6);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "record 'playLevelData' is not a JSON object"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "record 'SupportData' is not a JSON object"));
}

TEST_F(PlayerDateRecords, AMemberOfTheWrongTypeKeepsItsDefaultAndTheRestOfItsRecordLoads) {
    PlayerPrefs::SetString("mPlayEndLessCountData",
                           R"({"mPlayEndLessCount": "two","mPlayEndLessTime": "2026/03/02 10:11:12"})");
    // One unreadable item spoils the list: all seven days load as 0, the leading 1 included, while
    // the date in the same record is still taken.
    PlayerPrefs::SetString("SignInHaveDate",
                           R"({"SignInHave": "1|x|0|0|0|0|0|","SignInHaveDate": "2026/03/10 09:00:00"})");
    PlayerPrefs::SetString(
        "mEventValueKVLStartData",
        R"({"mEventValueKVLStart": [1],"mEventValueKVLStartDay": 9,"mEventValueKVLStartMonth": 3})");
    // The rule holds inside the nested object as well: the bad time stays 0 and its two neighbours
    // load.
    PlayerPrefs::SetString(
        "mExtenSaveData",
        R"({"mExtenSaveData": {"TotalSeconds": "soon","TotalShopCount": 4,"AwardReceived": true}})");
    // The save date is a number and not a date text, so the time away is unknown and the 50
    // seconds stay uncut.
    PlayerPrefs::SetString("SaveBoxProp0CurTimeDate",
                           R"({"mBoxProp0CurTime": 50,"mBoxProp0CurDateTime": 17})");
    Restart();
    EXPECT_EQ(PlayerDate::mPlayEndLessCount, 0);
    EXPECT_EQ(PlayerDate::mPlayEndLessTime, DateTime(2026, 3, 2, 10, 11, 12));
    EXPECT_EQ(PlayerDate::mSignInHaveList, (std::array<int32_t, 7>{}));
    EXPECT_EQ(SignInManager::m_Instance()->mSignInLastDateTime, DateTime(2026, 3, 10, 9, 0, 0));
    EXPECT_FALSE(PlayerDate::mEventValueKVLStart);
    EXPECT_EQ(PlayerDate::mEventValueKVLStartDay, 9);
    EXPECT_EQ(PlayerDate::extenSaveData.TotalSeconds, 0.0);
    EXPECT_EQ(PlayerDate::extenSaveData.TotalShopCount, 4);
    EXPECT_TRUE(PlayerDate::extenSaveData.AwardReceived);
    EXPECT_EQ(PlayerDate::mBoxProp0CurTime, 50.0f) << "no valid save date: no catch-up";
    // Besides keeping the default, a refused member has to leave a warning that names its record.
    for (const char* record : {"mPlayEndLessCountData", "SignInHaveDate", "mEventValueKVLStartData",
                               "mExtenSaveData", "SaveBoxProp0CurTimeDate"}) {
        EXPECT_TRUE(Log().Has(LogLevel::Warning, record)) << record;
    }
}

TEST_F(PlayerDateRecords, ListsReadTheirFixedLengthAndIgnoreWhatFollows) {
    // Nine items for a list of seven: the last two are ignored instead of being written past the
    // end of the array.
    PlayerPrefs::SetString("SignInHaveDate", R"({"SignInHave": "1|1|0|0|0|0|0|1|1|"})");
    PlayerPrefs::SetString("gameCreateItemNewTipsDate", R"({"gameCreateItemNewTips": "1|1|"})");
    PlayerPrefs::SetString("SavemBoxProp0LevelDate", R"({"mBoxProp0Level": "4|9|12|"})");
    PlayerPrefs::SetString("SavemBoxProp1LevelDate", R"({"mBoxProp1Level": ""})");
    PlayerPrefs::SetString("TrialYellowSkinInfoDate", R"({"List_mTrialYellowSkin": "1_6|2_7|"})");
    Restart();
    EXPECT_EQ(PlayerDate::mSignInHaveList, (std::array<int32_t, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PlayerDate::mGameCreateItemNewTipsList, (std::array<int32_t, 4>{1, 1, 0, 0}))
        << "a short list fills what it has";
    // Lists without a fixed length take as many items as the text holds. The closing bar ends the
    // last item and adds no empty one.
    EXPECT_EQ(PlayerDate::mBoxProp0Level, (std::vector<int32_t>{4, 9, 12}));
    EXPECT_TRUE(PlayerDate::mBoxProp1Level.empty());
    EXPECT_EQ(SkinManager::m_Instance()->List_mTrialYellowSkin, (std::vector<std::string>{"1_6", "2_7"}));
}

TEST_F(PlayerDateRecords, ASkinOnTrialLoadsLockedAndOnlyTheFirstArmyTypeReadsSlotZero) {
    // State 2 marks a skin on trial. It loads as 0, so a trial does not outlast the restart, while
    // the -1 entries pass through unchanged.
    PlayerPrefs::SetString("SaveSkinItem0StateInfoDate",
                           R"({"mSkinItem0StateCount": "1|2|0|0|0|-1|-1|-1|-1|"})");
    PlayerPrefs::SetString("SaveSkinItem3StateInfoDate",
                           R"({"mSkinItem3StateCount": "0|2|0|0|0|-1|-1|-1|-1|"})");
    Restart();
    SkinManager* skins = SkinManager::m_Instance();
    EXPECT_EQ(skins->mSkinItem0State, (std::array<int32_t, 9>{1, 0, 0, 0, 0, -1, -1, -1, -1}));
    // The record says 0 for the first slot, yet it loads as 1, because on this page that slot is
    // not taken from the record. The text field checked below keeps the stored form, with its 0
    // and 2.
    EXPECT_EQ(skins->mSkinItem3State, (std::array<int32_t, 9>{1, 0, 0, 0, 0, -1, -1, -1, -1}));
    EXPECT_EQ(PlayerDate::mSkinItem3StateCount, "0|2|0|0|0|-1|-1|-1|-1|");
}

TEST_F(PlayerDateRecords, SettingsAreStoredInverted) {
    // A stored 0 means the setting is on and 1 means it is off, the reverse of the flags in
    // memory.
    PlayerPrefs::SetString("SetShakeDate", R"({"SetShake": 0})");
    PlayerPrefs::SetString("SetMuteDate", R"({"SetMute": 1})");
    // Set to the opposite of the expected result, so that the false below must come from the
    // record.
    PlayerDate::mIsMute = true;
    Restart();
    EXPECT_TRUE(PlayerDate::mIsShake);
    EXPECT_FALSE(PlayerDate::mIsMute);
    // Saving inverts the flag again, so the record returns to the text it was loaded from.
    PlayerDate::SaveSetShakeState();
    EXPECT_EQ(Record("SetShakeDate"), R"({"SetShake": 0})");
}

TEST_F(PlayerDateRecords, TheCurrentSkinChoiceAlsoReachesTheBattle) {
    PlayerPrefs::SetString("SaveSkinItem0StateInfoDate", R"({"mSkinItem0StateCount": "1|1|1|0|0|0|0|0|0|"})");
    PlayerPrefs::SetString("SaveSkinItem2StateInfoDate", R"({"mSkinItem2StateCount": "0|1|0|0|0|0|0|0|0|"})");
    PlayerPrefs::SetString("SaveCurChooseSkinInfoDate", R"({"mCurChooseSkinCount": "2|0|1|3|"})");
    Restart();
    // The battle receives the four stored numbers as they are. The ownership check applies to
    // SkinManager's copy alone, so the two arrays differ in the last slot.
    EXPECT_EQ(GameModeManager::m_Instance()->mCurArmyLevel, (std::array<int32_t, 4>{2, 0, 1, 3}));
    // Owned choices stay; the tower page's locked skin 3 falls back to its last owned choice.
    EXPECT_EQ(SkinManager::m_Instance()->mCurChooseSkin, (std::array<int32_t, 4>{2, 0, 1, 0}));
}
