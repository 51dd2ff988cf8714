// The home's rewards in the running game: a chest won on the chest stage counts down, opens once and
// keeps its kind over a restart; the hourly online counter and its reset; passive income and the
// pop-up loop; the air drop and the not-enough-coins offer sharing the day's count; the offline
// reward; the upgrade screen's free coins and their cool-down.
#include <gtest/gtest.h>

#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "board/UIStringCounter.h"
#include "board/UI_Intensify.h"
#include "board/UI_ShopOtherAdFreeItem.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "home/UI_Express.h"
#include "home/UI_OutLineReward.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/KUI_OnlineRewardsPanel.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Drives the home's reward flows in a running headless game and checks balances, counters, saved
// values and what is visible. The tests write PlayerDate fields, PlayerPrefs keys and timers
// directly, call the handlers that a tap or a finished video would reach, and mostly run game time
// until the coins land. Expected sums come from the game's own CoinUnit and UIStringCounter calls,
// so the multiples are pinned and not fixed figures. The balance has to be read just before a
// claim, and the network time set before an hourly check.
constexpr const char* kHome = "Canvas/UI/KUI_CompoundPanel/";

// Holds the live home panel for the tests. Much of the reward state sits in static fields and
// stored preferences and not in the panel, so a test writes the values it depends on before it
// acts.
class HomeRewardsScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        RunSeconds(1.0);
        home_ = KUI_CompoundPanel::Current();
        // A fatal failure in SetUp makes the framework skip the test body, which is why the tests
        // use home_ without checking it again.
        ASSERT_NE(home_, nullptr);
        TutorialManager::m_Instance()->isTutorial = false;
        RewardedVideo::ResetRequestClock();
    }
    // Sets the network time (the game clock) to a local time of the scripted clock's zone.
    static void NetworkTime(int32_t day, int32_t hour, int32_t minute) {
        const DateTime local(2025, 3, day, hour, minute, 0, DateTimeKind::Local);
        SDKManager::Synchronised_time =
            (local.ToUniversalTime() - DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)).Ticks() /
            TimeSpan::kTicksPerMillisecond;
    }
    // Takes a path below the home. An object counts as shown only if its parents are active too,
    // and one that isn't found reads as hidden; the content test checks that the paths used here
    // exist.
    bool Active(const std::string& path) {
        GameObject* found = Find(std::string(kHome) + path);
        return found != nullptr && found->ActiveInHierarchy();
    }
    // Takes a full path from the canvas, unlike Active, because it also reads panels outside the
    // home. The fallback text makes a failed lookup show up in the comparison instead of crashing.
    std::string TextOf(const std::string& path) {
        GameObject* found = Find(path);
        Text* text = found != nullptr ? found->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    }
    KUI_CompoundPanel* home_ = nullptr;
};

// Follows kind 1 through its whole life. The stock goes 0 after the lost battle, then 1, 2 and 3
// with the three wins, and back to 2 when one chest is opened.
TEST_F(HomeRewardsScenario, AChestWonOnTheChestStageCountsDownAndOpensOnce) {
    PlayerDate::mBoxProp1Count = 0;
    PlayerDate::mBoxProp1CurTime = 0.0f;
    PlayerDate::mBoxProp1WaitOpen = false;
    // With BoxLV one below the play level, for example 7 at level 8, and TypeBox 1, a won battle
    // grants a chest of kind 1. The later calls grant again without these keys being written anew.
    PlayerPrefs::SetInt("BoxLV", PlayerDate::mPlayLevel - 1);
    PlayerPrefs::SetInt("TypeBox", 1);
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;
    home_->BoxPropOnEnter();
    EXPECT_EQ(PlayerDate::mBoxProp1Count, 0) << "a lost battle grants nothing";
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Success;
    home_->BoxPropOnEnter();
    ASSERT_EQ(PlayerDate::mBoxProp1Count, 1) << "the marked kind";
    // 14400 seconds are four hours. The first chest starts the countdown because the stock and the
    // time were both zero.
    EXPECT_FLOAT_EQ(PlayerDate::mBoxProp1CurTime, 14400.0f);
    EXPECT_TRUE(Active("Root_BoxProp/Bg/BoxProp1"));
    EXPECT_FALSE(Active("Root_BoxProp/Bg/BoxProp0")) << "no normal chest is held";
    EXPECT_EQ(TextOf(std::string(kHome) + "Root_BoxProp/Bg/BoxProp1/Count"), "x1");
    home_->BoxPropOnEnter();
    EXPECT_EQ(PlayerDate::mBoxProp1Count, 2) << "a second win adds to the stock";
    // 100 is far from 14400, so a countdown wrongly started afresh would show at once. This third
    // win still adds a chest, which the count after opening relies on.
    PlayerDate::mBoxProp1CurTime = 100.0f;
    home_->BoxPropOnEnter();
    EXPECT_FLOAT_EQ(PlayerDate::mBoxProp1CurTime, 100.0f) << "a running countdown keeps running";
    // With a lost result in place, entering the home again can't grant another chest, so the stock
    // stays at 3 until the opening below.
    ModeLogicManager::m_Instance()->gameResult = ModeLogicManager::GameResult::Failed;

    // ShowBoxPopup picks its view from the chest's state: TimeBg while the countdown runs, FreeBg
    // once the chest waits to be opened. The same call further down gets the other view.
    home_->ShowBoxPopup(1);
    EXPECT_TRUE(Active("Root_BoxPopup/TimeBg"));
    EXPECT_FALSE(Active("Root_BoxPopup/FreeBg"));
    // The label depends on the time left. With 100 seconds to go the video opens the chest, while
    // the session test, whose chest has far longer to run, reads the offer of 30 minutes off.
    EXPECT_EQ(TextOf(std::string(kHome) + "Root_BoxPopup/TimeBg/Btn_Video/Text"), "Open it now");
    // One second is left and 1.5 are run, so the countdown passes its end; the time must stop at
    // exactly 0 and not go on to -0.5.
    PlayerDate::mBoxProp1CurTime = 1.0f;
    RunSeconds(1.5);
    EXPECT_TRUE(PlayerDate::mBoxProp1WaitOpen);
    EXPECT_FLOAT_EQ(PlayerDate::mBoxProp1CurTime, 0.0f);
    EXPECT_FALSE(Active("Root_BoxPopup")) << "the countdown's end closes the pop-up";
    EXPECT_TRUE(Active("Root_BoxProp/Bg/BoxProp1/Open"));
    EXPECT_FALSE(Active("Root_BoxProp/Bg/BoxProp1/RootTime"));

    // The kind of reward is rolled, so it is forced to coins here. That has to happen before
    // ShowBoxPopup, which chooses between Award_Coin and Award_Diamond from it.
    PlayerDate::mBoxProp1CoinState = true;
    home_->ShowBoxPopup(1);
    EXPECT_TRUE(Active("Root_BoxPopup/FreeBg/Award_Coin"));
    EXPECT_FALSE(Active("Root_BoxPopup/FreeBg/Award_Diamond"));
    const DigitAmount before = PlayerDate::mCoinCount;
    // Read before the tap, together with the balance, so that the expected sum can't be shifted by
    // anything the opening changes.
    const DigitAmount reward = KUI_CompoundPanel::GetBoxPopup1CoinCount();
    // The second call comes in the same frame, before the coins have landed, and must neither pay
    // nor take another chest from the stock.
    home_->OnClickOpenBtn();
    home_->OnClickOpenBtn();
    RunSeconds(1.5);
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, reward)) << "paid once";
    EXPECT_EQ(PlayerDate::mBoxProp1Count, 2) << "three chests won, one opened";
    EXPECT_FALSE(PlayerDate::mBoxProp1WaitOpen);
    // The new countdown has already been running during the 1.5 seconds above, so about 14398.5 is
    // expected; the tolerance of 2 covers that.
    EXPECT_NEAR(PlayerDate::mBoxProp1CurTime, 14400.0f, 2.0f) << "the next chest starts its full countdown";
    EXPECT_FALSE(Active("Root_BoxPopup"));
}

// Stands in for a restart by storing the state, spoiling the copy in memory and calling LoadData,
// without starting the game again.
TEST_F(HomeRewardsScenario, AWaitingChestKeepsItsKindOverARestart) {
    struct Case {
        bool coins;
    };
    // Both kinds are tried because a load that fell back to a fixed default would still be right
    // for one of them.
    for (const Case c : {Case{true}, Case{false}}) {
        PlayerDate::mBoxProp0Count = 1;
        PlayerDate::SaveBoxProp0CountDate();
        PlayerDate::mBoxProp0WaitOpen = true;
        PlayerDate::SavemBoxProp0WaitOpenDate();
        // The saves come before the entry for the kind is written by hand below, so none of them
        // can replace the text that LoadData is to read.
        PlayerDate::SaveBoxProp0CoinStateDate();
        PlayerDate::mBoxProp0CoinState = c.coins;
        // The rolled kind as stored; the restart reads it back.
        PlayerPrefs::SetString("SavemBoxProp0CoinStateDate",
                               std::string("{\"mBoxProp0CoinState\":") + (c.coins ? "1" : "0") + "}");
        // Memory now holds the opposite kind, so the expectation can be met only by the stored
        // value.
        PlayerDate::mBoxProp0CoinState = !c.coins;
        PlayerDate::LoadData();
        EXPECT_EQ(PlayerDate::mBoxProp0CoinState, c.coins);
        EXPECT_TRUE(PlayerDate::mBoxProp0WaitOpen);
    }
}

// GetRewardCoin does two jobs: it returns the number of claims this hour, and it clears that
// number when the stored hour, day or month no longer matches the network time.
TEST_F(HomeRewardsScenario, TheHourlyCounterResetsInANewHourButNotBeforeNetworkTime) {
    SDKManager::Synchronised_time = 0;
    PlayerPrefs::DeleteKey("saveAddHoraryCoinNumberHour");
    PlayerPrefs::DeleteKey("saveAddHoraryCoinNumberDay");
    PlayerPrefs::DeleteKey("saveAddHoraryCoinNumberMonth");
    PlayerPrefs::SetInt("HoraryCoinNumber", 3);
    // CheckServerTime is true while the clock still stands in 1970 and false once a real time is
    // set, as the assertion in the loop below shows. The two checks apply just to the first state.
    if (Global::CheckServerTime()) {
        EXPECT_EQ(home_->GetRewardCoin(), 3) << "no reset on the 1970 clock";
        EXPECT_FALSE(PlayerPrefs::HasKey("saveAddHoraryCoinNumberHour")) << "and no hour keys";
    }
    // claimsBefore is written to the counter and after is what GetRewardCoin must return. Step{4,
    // 11, 5, 2, 0} has the same hour and minute as the step before it but a later day, so
    // comparing the hour alone would wrongly keep the 2.
    struct Step {
        int32_t day;
        int32_t hour;
        int32_t minute;
        int32_t claimsBefore;
        int32_t after;
    };
    // 10:00 starts the hour; 10:59 is the same hour; 11:05 resets; the same hour keeps a count.
    for (const Step s : {Step{3, 10, 0, 3, 0}, Step{3, 10, 59, 5, 5}, Step{3, 11, 5, 5, 0},
                         Step{4, 11, 5, 2, 0}, Step{4, 11, 30, 4, 4}}) {
        NetworkTime(s.day, s.hour, s.minute);
        ASSERT_FALSE(Global::CheckServerTime());
        PlayerPrefs::SetInt("HoraryCoinNumber", s.claimsBefore);
        EXPECT_EQ(home_->GetRewardCoin(), s.after) << s.day << " " << s.hour << ":" << s.minute;
    }
    // Five claims hide the pop-up button at the check.
    PlayerPrefs::SetInt("HoraryCoinNumber", 5);
    // The button is shown first so that its absence afterwards is the work of IsShowOnlineRewards.
    // The network time is still in the last step's hour, so the count of 5 isn't cleared.
    home_->isShowBtn_OnlineReward(true);
    home_->IsShowOnlineRewards();
    EXPECT_FALSE(Active("Root_Top/Btn_OnlineReward"));
}

TEST_F(HomeRewardsScenario, FiveOnlineClaimsAnHourThenTheLimitToast) {
    NetworkTime(3, 10, 0);
    PlayerPrefs::SetInt("HoraryCoinNumber", 0);
    // Records 10:00 as the current hour, so the claims below count within one hour and no reset
    // comes between them.
    home_->GetRewardCoin();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    panels->OpenUI("KUI_OnlineRewardsPanel", true, nullptr, 1.0f, true, {});
    auto* panel = panels->GetUI<KUI_OnlineRewardsPanel>("KUI_OnlineRewardsPanel");
    ASSERT_NE(panel, nullptr);
    // Three times the income of one hour (3600 seconds). It is read once, as the same amount is
    // expected for all five claims.
    const DigitAmount amount = KUI_OnlineRewardsPanel::Amount();
    EXPECT_EQ(amount,
              CoinUnit::GetStringMultiply(UIStringCounter::m_Instance()->OnlineRewards(3600.0f, false), "3"));
    for (int32_t claim = 1; claim <= 5; ++claim) {
        const DigitAmount before = PlayerDate::mCoinCount;
        // Calls the handler for a finished video directly, so no video has to play. It starts the
        // flight of the coins; counter, balance and closing are checked after the 1.5 seconds.
        panel->VideoOnlineRewards();
        // A second tap while the coins fly requests nothing.
        panel->OnClickOnlineRewardsBtnVideo();
        RunSeconds(1.5);
        EXPECT_EQ(PlayerPrefs::GetInt("HoraryCoinNumber", 0), claim);
        EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, amount))
            << "a second tap while flying";
        EXPECT_FALSE(panels->CheckIsActive("KUI_OnlineRewardsPanel")) << "the claim closes the panel";
        // Opened again because the claim closed it. The reopening after the fifth claim leaves the
        // panel up for the 5/5 check and the refused tap.
        panels->OpenUI("KUI_OnlineRewardsPanel", true, nullptr, 1.0f, true, {});
        RunSeconds(0.5);
    }
    EXPECT_EQ(TextOf("Canvas/UI/KUI_OnlineRewardsPanel/BG/HoraryCoinNumber"), "5/5");
    panel->OnClickOnlineRewardsBtnVideo();
    RunFrames(3);
    // Either sign of the notice is enough: the line in the log or the text of the hint panel.
    EXPECT_TRUE(Log().Has(LogLevel::Info, "Has reached its limit") ||
                TextOf("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint") ==
                    KUI_OnlineRewardsPanel::LimitToast(false));
    EXPECT_EQ(PlayerPrefs::GetInt("HoraryCoinNumber", 0), 5);
    // The next hour's entry resets the counter.
    NetworkTime(3, 11, 5);
    // 11:05 is a new hour against the recorded 10:00, so refreshing the panel clears the counter
    // before drawing it, and 5/5 becomes 0/5.
    panel->UpdatCoinExt();
    EXPECT_EQ(TextOf("Canvas/UI/KUI_OnlineRewardsPanel/BG/HoraryCoinNumber"), "0/5");
}

// A payment is worth twelve seconds of income. With the show hidden no coins fly, so the balance
// is compared straight after SpawnUpCoins without running any time.
TEST_F(HomeRewardsScenario, PassiveIncomeIsCreditedAtOnceWhileTheShowIsHiddenAndSweepsThePiles) {
    const DigitAmount income = UIStringCounter::m_Instance()->OnlineRewards(12.0f, false);
    home_->ShowStartPanelShowFight(false);
    const DigitAmount before = PlayerDate::mCoinCount;
    home_->SpawnUpCoins();
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, income));
    home_->isShowAttackAnim = true;
    home_->ShowJinBi(true);
    // The pointer is tested before ActiveSelf because a pile need not exist. Without this check
    // the expectation after the next payment could pass with no pile to sweep.
    ASSERT_TRUE(home_->DiaoJinBi && home_->DiaoJinBi->ActiveSelf()) << "a pile lies on the ground";
    home_->SpawnUpCoins();
    EXPECT_FALSE(home_->DiaoJinBi->ActiveSelf()) << "the payment sweeps the piles";
    // The wait is reset to 12 seconds, the same span the payment is computed for, so income
    // neither overlaps nor leaves gaps.
    EXPECT_EQ(home_->compositeUpCoinsTimer, 12.0f);
    // The wait for the pop-up button is tested as a range and not as one value: anything from one
    // to two minutes is accepted.
    EXPECT_GE(home_->onlineRewardstimer, 60.0f);
    EXPECT_LE(home_->onlineRewardstimer, 120.0f);
}

// Timeline with a 2 second interval: the first loop starts at 0 and would pop the button at 2, the
// restart at 1 moves that to 3. The button must be hidden at 2.3 and visible at 3.3.
TEST_F(HomeRewardsScenario, OnePopUpLoopAClaimRestartsIt) {
    NetworkTime(3, 10, 0);
    PlayerPrefs::SetInt("HoraryCoinNumber", 0);
    home_->GetRewardCoin();
    // Set before the loop starts, because a wait takes its length from this field when it begins;
    // a later change affects only the waits after it.
    home_->onlineRewardstimer = 2.0f;
    home_->isShowBtn_OnlineReward(false);
    home_->StartOnlineRewardstimer();
    RunSeconds(1.0);
    home_->StartOnlineRewardstimer();
    RunSeconds(1.3);
    EXPECT_FALSE(Active("Root_Top/Btn_OnlineReward")) << "the loop before the claim has ended";
    RunSeconds(1.0);
    EXPECT_TRUE(Active("Root_Top/Btn_OnlineReward")) << "the restarted loop pops the button";
    // The next wait reads the longer interval; the button pops once more at 5 s and stays up 30 s.
    home_->onlineRewardstimer = 100.0f;
    // Ends at about 36.3 seconds. The button that popped at 5 went away at 35, and the next wait
    // is the 100 second one, so nothing shows it again in between.
    RunSeconds(33.0);
    EXPECT_FALSE(Active("Root_Top/Btn_OnlineReward")) << "shown for one run of its animation";
    const DigitAmount before = PlayerDate::mCoinCount;
    // This is the home's own coin video, not the handler of the same name on the online-reward
    // panel. It pays a different amount and takes nothing from the five claims of the hour.
    home_->VideoOnlineRewards();
    RunSeconds(1.5);
    EXPECT_EQ(PlayerDate::mCoinCount,
              CoinUnit::GetStringAdd(before, KUI_CompoundPanel::OnlineRewardsVideoCoins()));
    EXPECT_EQ(PlayerPrefs::GetInt("HoraryCoinNumber", 0), 0) << "the coin video leaves the counter";
}

// Both offers multiply the same single amount and pick the factor from one stored count: 3 while
// it is below five, 2 from five on. Starting at 4 puts the air drop on one side of that limit and
// the offer on the other.
TEST_F(HomeRewardsScenario, TheAirDropAndTheNoCoinsOfferShareTheDaysCount) {
    PlayerPrefs::SetInt("guanggaoShuangbei", 4);
    UI_Express* drop = UIManager::m_Instance()->UI_Express;
    ASSERT_NE(drop, nullptr);
    drop->ShowHideExpressPanel(true);
    // Long enough for the pop-up to be filled, yet short enough that the free claim is still at
    // scale 0.
    RunSeconds(0.2);
    EXPECT_TRUE(drop->ExpressIsShow());
    const std::string root = std::string(kHome) + "Root_Exress/Root_scale/";
    EXPECT_EQ(TextOf(root + "Root_btn/Btn_express/Img_mark/Txt_mark"), "x3");
    EXPECT_EQ(TextOf(root + "Number"), "4/5");
    const DigitAmount single = UIStringCounter::m_Instance()->CoinAD(false);
    EXPECT_EQ(drop->timerCoins, CoinUnit::GetStringMultiply(single, "3"));
    GameObject* free = Find(root + "Root_btn/Btn_back");
    EXPECT_EQ(free->GetTransform()->LocalScale(), Vector3::Zero()) << "the free claim comes late";
    const DigitAmount before = PlayerDate::mCoinCount;
    // The video's claim comes first and the free claim follows while the coins fly. Only the
    // threefold amount may arrive, and the count may rise by one, from 4 to 5.
    drop->VideoSucceed();
    drop->OnClickBackBtn();
    RunSeconds(1.5);
    EXPECT_EQ(PlayerDate::mCoinCount,
              CoinUnit::GetStringAdd(before, CoinUnit::GetStringMultiply(single, "3")))
        << "paid once";
    EXPECT_FALSE(drop->ExpressIsShow()) << "the pop-up closes when the coins arrive";
    EXPECT_EQ(Global::guanggaoShuangbei(), 5);

    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // OpenUI has to run before Current is asked for the panel; ShowHideNoCoinPanel then fills in
    // the multiplier, the count and the amount.
    panels->OpenUI("KUI_NoEnoughCoins", false, nullptr, 1.0f, true, {});
    KUI_NoEnoughCoins* offer = KUI_NoEnoughCoins::Current();
    ASSERT_NE(offer, nullptr);
    offer->ShowHideNoCoinPanel(true, {});
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("Canvas/UI/KUI_NoEnoughCoins/Root_scale/Btn_adRecv/Img_mark/Txt_mark"), "x2")
        << "the air drop's reward counted toward the five";
    EXPECT_EQ(TextOf("Canvas/UI/KUI_NoEnoughCoins/Root_scale/Number"), "5/5");
    EXPECT_EQ(offer->timerCoins, CoinUnit::GetStringMultiply(single, "2"));
    const DigitAmount beforeOffer = PlayerDate::mCoinCount;
    offer->VideoSucceed();
    RunSeconds(1.5);
    EXPECT_EQ(PlayerDate::mCoinCount,
              CoinUnit::GetStringAdd(beforeOffer, CoinUnit::GetStringMultiply(single, "2")));
    // The count goes on past five, from 5 to 6. Reaching five lowers the factor but doesn't refuse
    // the reward.
    EXPECT_EQ(Global::guanggaoShuangbei(), 6);
    EXPECT_FALSE(panels->CheckIsActive("KUI_NoEnoughCoins"));
    EXPECT_FALSE(offer->isClick) << "cleared when the closing ends";
}

TEST_F(HomeRewardsScenario, TwoHoursAwayAtStageFourPayOnceOrFiveTimesAfterAVideo) {
    UI_OutLineReward* away = UIManager::m_Instance()->UI_OutLineReward;
    ASSERT_NE(away, nullptr);
    struct Case {
        bool video;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        // Level, leaving time and Is_onclick are written in each pass, so the video case starts
        // from the same values as the free one.
        PlayerDate::mPlayLevel = 4;
        // The leaving time is in seconds, so 7200 puts it two hours back.
        NewCompositeManager::m_Instance()->outlineTime = Utils::GetNowTimeStampSeconds() - 7200;
        away->Is_onclick = true;
        away->JudgeOutline();
        RunSeconds(0.3);
        ASSERT_TRUE(away->PanelIsShow());
        // Kept in a local for the comparison after the payout. timeCoins, five times this amount,
        // is what a finished video pays instead.
        const DigitAmount coins = away->coins;
        EXPECT_EQ(away->timeCoins, CoinUnit::GetStringMultiply(coins, "5"));
        const DigitAmount before = PlayerDate::mCoinCount;
        if (c.video) {
            away->VideoSucceed();
        } else {
            away->OnClickRecvBtn();
        }
        // Both claims are tried once more while the first is under way. Whichever came first
        // decides the amount, and neither repeat may add to it.
        away->OnClickRecvBtn();
        away->VideoSucceed();
        RunSeconds(2.0);
        EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, c.video ? away->timeCoins : coins));
        EXPECT_FALSE(away->PanelIsShow());
    }
    PlayerDate::mPlayLevel = 3;
    away->JudgeOutline();
    RunSeconds(0.3);
    EXPECT_FALSE(away->PanelIsShow()) << "not before stage 4";
}

// The cool-down runs in game time beside the payout, so the test checks the label at once, the
// coins after their flight, and the lock just before and after its end.
TEST_F(HomeRewardsScenario, TheFreeCoinsTilePaysThenCountsSixHundredSecondsDown) {
    UI_Intensify* upgrade = home_->Intensify();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(upgrade->otherShopItem);
    UI_ShopOtherAdFreeItem& tile = *upgrade->otherShopItem;
    EXPECT_EQ(tile.tempValue(), 0);
    EXPECT_TRUE(tile.ChangeShowRoot_unlock());
    const DigitAmount before = PlayerDate::mCoinCount;
    tile.VideoSucceed();
    // A tap right after the reward meets a tile that is already counting down; the sum checked
    // below must hold one payment.
    tile.OnClickBtnClick();
    const std::string time =
        std::string(kHome) + "Root_Intensify/List/Shop_item (4)/Btn_buy/Root_lock/Txt_time";
    // The countdown takes its first second immediately, so 600 is already 599 when the label is
    // first drawn, which reads 00:09:59.
    EXPECT_EQ(TextOf(time), "00:09:59") << "the first step runs at once";
    EXPECT_FALSE(tile.ChangeShowRoot_unlock());
    RunSeconds(1.5);
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, tile.newCoinsText()));
    EXPECT_EQ(PlayerPrefs::GetLong("shopAdClickTimer", 0) <= 600, true);
    // Game time: a faster clock shortens the wait.
    Time::SetTimeScale(30.0f);
    // At thirtyfold speed this is 598 seconds of game time in about 20 seconds of running. With
    // the 1.5 seconds before, 599.5 have passed and the tile must still be locked.
    RunSeconds(598.0 / 30.0);
    EXPECT_FALSE(tile.ChangeShowRoot_unlock());
    // Three more game seconds cross the 600, and the extra 0.2 seconds of running add another six
    // as a margin for the last step.
    RunSeconds(3.0 / 30.0 + 0.2);
    EXPECT_TRUE(tile.ChangeShowRoot_unlock()) << "available again 600 s after the reward";
    // The time scale is global, so it is put back to keep later tests at normal speed.
    Time::SetTimeScale(1.0f);
}

}  // namespace
