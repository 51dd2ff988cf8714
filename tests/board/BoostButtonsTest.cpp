/*
 * Tests the two boosts a player gets for watching an ad, auto merge and double coins, through
 * their button views. A test presses a button or calls VideoSucceed directly, lets frames or
 * seconds pass, and then reads the view's counter, the model's flags, the saved preferences and
 * the labels. The model is shared by both views and outlives them, so a saved remainder has to be
 * in it before a view is made. The last tests turn to RewardedVideo itself: when a reward arrives,
 * how soon a new request is accepted, and which placement ids are valid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "UpgradeScreenFixture.h"
#include "board/NewCompositeManager.h"
#include "board/UI_AutoTimerDown.h"
#include "board/UI_CountDownTime.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "services/RewardedVideo.h"
#include "support/AdDriver.h"

using namespace engine;

// The two boost buttons over synthetic objects with their labels "Txt_timer", "Txt_doub", "Txt_IOS",
// beside a board whose model they switch.
class BoostButtonsTest : public BoardFixture, protected UpgradeTree {
protected:
    // RewardedVideo refuses a request made within a second of the one before, so its clock is
    // reset here to keep one test's ad from blocking the next. Both pause flags are cleared
    // because a paused boost does not count down.
    void SetUp() override {
        BoardFixture::SetUp();
        AdDriver::Install();
        RewardedVideo::ResetRequestClock();
        Model().SetisPauseAutoComposite(false);
        Model().SetisPauseFiveCountDown(false);
    }
    // The views go before the board they work on is torn down. The channel is a static that
    // outlives the test, so it is put back to mailiang here.
    void TearDown() override {
        autoView_.reset();
        doubleView_.reset();
        GameMain::_android = Android_TYPE::mailiang;
        BoardFixture::TearDown();
    }
    static GameObject* MakeButton(const std::string& name) {
        GameObject* button = GameObject::Create(name);
        button->AddComponent<RectTransform>();
        button->AddComponent<Button>();
        With<Text>(button, "Txt_timer");
        Node(button, "Txt_doub");
        Node(button, "Txt_IOS");
        return button;
    }
    // On a second call the new view is built before the old one is destroyed, and a reference
    // returned earlier then dangles. Loops that call this must take the new reference in each
    // round.
    UI_AutoTimerDown& MakeAuto() {
        autoObject_ = MakeButton("Btn_AutoComposite");
        autoView_ = std::make_unique<UI_AutoTimerDown>(autoObject_);
        return *autoView_;
    }
    UI_CountDownTime& MakeDouble() {
        doubleObject_ = MakeButton("Btn_double");
        doubleView_ = std::make_unique<UI_CountDownTime>(doubleObject_);
        return *doubleView_;
    }
    static std::string TimerText(GameObject* button) {
        return button->GetTransform()->Find("Txt_timer")->GetGameObject()->GetComponent<Text>()->GetText();
    }
    static bool Shown(GameObject* button, const char* child) {
        return button->GetTransform()->Find(child)->GetGameObject()->ActiveSelf();
    }

    // The fixture holds the button objects by plain pointer and owns just the views, so a test can
    // destroy a view and still read its labels.
    GameObject* autoObject_ = nullptr;
    GameObject* doubleObject_ = nullptr;
    std::unique_ptr<UI_AutoTimerDown> autoView_;
    std::unique_ptr<UI_CountDownTime> doubleView_;
};

// Follows the whole path from press to countdown. The press merely requests the ad, so the flag
// must still be off until frames have run.
TEST_F(BoostButtonsTest, AutoMergeClickGrantsTwoHundredSecondsAfterTheVideo) {
    UI_AutoTimerDown& view = MakeAuto();
    const int32_t ads = Model().ADCOUNT();
    autoObject_->GetComponent<Button>()->Press();
    EXPECT_FALSE(Model().isCanAutoComposite);  // the reward comes on the next frame
    RunFrames(2);

    EXPECT_TRUE(Model().isCanAutoComposite);
    EXPECT_EQ(view.autoTimer, 200);
    EXPECT_EQ(PlayerPrefs::GetLong("autoCoinsComposite", 0), 200);
    EXPECT_EQ(Model().ADCOUNT(), ads + 1);
    EXPECT_EQ(TimerText(autoObject_), "200");
    EXPECT_FALSE(Shown(autoObject_, "Txt_IOS"));
    // Three whole one-second steps fit into 3.05 seconds, so 200 becomes 197; the extra 0.05 keeps
    // the check off the edge of a step.
    RunSeconds(3.05);
    EXPECT_EQ(view.autoTimer, 197);
}

// The waits add up to 2.05 + 1.5 + 1.5 = 5.05 seconds, so both counters must read 200 - 5 = 195.
// An accepted click would raise the ad count and start its counter from 200 again.
TEST_F(BoostButtonsTest, ClicksWhileABoostRunsAreIgnored) {
    UI_AutoTimerDown& autoView = MakeAuto();
    UI_CountDownTime& doubleView = MakeDouble();
    autoView.VideoSucceed();
    doubleView.VideoSucceed();
    RunSeconds(2.05);
    const int32_t ads = Model().ADCOUNT();

    autoObject_->GetComponent<Button>()->Press();
    // More than a second lies between the two presses, so the request clock cannot be what refuses
    // the second one.
    RunSeconds(1.5);
    doubleObject_->GetComponent<Button>()->Press();
    RunSeconds(1.5);

    EXPECT_EQ(Model().ADCOUNT(), ads);
    EXPECT_EQ(autoView.autoTimer, 195);
    EXPECT_EQ(doubleView.tempTimer, 195);
}

// Pausing holds the number but does not end the boost: double coins stays on for the five paused
// seconds. After the release the count goes on from 200, not from where it would have been without
// the pause.
TEST_F(BoostButtonsTest, PausedBoostsKeepTheirNumber) {
    UI_AutoTimerDown& autoView = MakeAuto();
    UI_CountDownTime& doubleView = MakeDouble();
    autoView.VideoSucceed();
    doubleView.VideoSucceed();
    Model().SetisPauseAutoComposite(true);
    Model().SetisPauseFiveCountDown(true);

    RunSeconds(5);
    EXPECT_EQ(autoView.autoTimer, 200);
    EXPECT_EQ(doubleView.tempTimer, 200);
    EXPECT_TRUE(Model().isDoubleCoins);

    Model().SetisPauseAutoComposite(false);
    Model().SetisPauseFiveCountDown(false);
    RunSeconds(2.05);
    EXPECT_EQ(autoView.autoTimer, 198);
    EXPECT_EQ(doubleView.tempTimer, 198);
}

// The views read the saved seconds while they are constructed, so number, flag and label are right
// before a frame has run.
TEST_F(BoostButtonsTest, SavedRemainderResumesAndSwitchesAutoMergeOn) {
    Model().autoCompositeTimer = 57;
    Model().doubleCoinsTimer = 57;
    UI_AutoTimerDown& autoView = MakeAuto();
    UI_CountDownTime& doubleView = MakeDouble();

    EXPECT_EQ(autoView.autoTimer, 57);
    EXPECT_TRUE(Model().isCanAutoComposite);
    EXPECT_EQ(TimerText(autoObject_), "57");
    EXPECT_EQ(doubleView.tempTimer, 57);
    EXPECT_TRUE(Model().isDoubleCoins);
    RunSeconds(1.05);
    EXPECT_EQ(autoView.autoTimer, 56);
}

// A full boost is 200 seconds, so 201 is the first value above the range, and 0 and -3 lie below
// it. Such a remainder is dropped to 0, not clamped to 200.
TEST_F(BoostButtonsTest, SavedRemainderOfZeroOrOutOfRangeLeavesTheBoostOff) {
    for (const int64_t saved : {int64_t{0}, int64_t{201}, int64_t{-3}}) {
        Model().autoCompositeTimer = saved;
        Model().doubleCoinsTimer = saved;
        // The model lives on through the loop, so the flags are cleared to keep one round from
        // deciding the next.
        Model().isCanAutoComposite = false;
        Model().isDoubleCoins = false;
        UI_AutoTimerDown& autoView = MakeAuto();
        UI_CountDownTime& doubleView = MakeDouble();
        // Long enough for one countdown step, so a boost started by mistake would show up as a
        // changed counter or label.
        RunSeconds(1.5);

        EXPECT_EQ(autoView.autoTimer, 0) << saved;
        EXPECT_FALSE(Model().isCanAutoComposite) << saved;
        EXPECT_EQ(doubleView.tempTimer, 0) << saved;
        EXPECT_FALSE(Model().isDoubleCoins) << saved;
        EXPECT_EQ(TimerText(autoObject_), "") << saved;
    }
}

// Two steps take the remainder from 2 to 0, and the other half second shows that the ended state
// holds. The auto button hides its timer and shows Txt_IOS, the idle label of the mailiang
// channel.
TEST_F(BoostButtonsTest, BoostEndsAtZeroAndTheIdleLabelReturns) {
    Model().autoCompositeTimer = 2;
    Model().doubleCoinsTimer = 2;
    MakeAuto();
    MakeDouble();
    RunSeconds(2.5);

    EXPECT_FALSE(Model().isCanAutoComposite);
    EXPECT_FALSE(Model().isDoubleCoins);
    EXPECT_TRUE(Shown(autoObject_, "Txt_IOS"));
    EXPECT_FALSE(Shown(autoObject_, "Txt_timer"));
    EXPECT_TRUE(Shown(doubleObject_, "Txt_doub"));
    EXPECT_EQ(TimerText(doubleObject_), "0:0:0");
}

// Two level 3 cards merge into a level 4, which must then merge with the bought level 4 into a
// level 5. This works only if the merge cut short by the end of the first boost leaves no card
// stuck.
TEST_F(BoostButtonsTest, ABoostThatRanOutDuringAMergeLeavesTheNextBoostMergingWhatItBuys) {
    Model().itemMaxLevelAry = {10, 10, 10, 10};
    Put(0, NewCompositeType::Miner, 3);
    Put(1, NewCompositeType::Miner, 3);
    UI_AutoTimerDown& view = MakeAuto();
    view.VideoSucceed();
    // Proves the pair is already taken for a merge; otherwise switching the flag off below would
    // not hit one in progress.
    ASSERT_TRUE(Cell(0)->isUsing);
    // The countdown reaching zero while the pair is still moving does just this.
    Model().isCanAutoComposite = false;
    RunSeconds(2.0);

    view.VideoSucceed();
    Cell(5)->SystemSpawnItem(NewCompositeType::Miner, 4);
    RunSeconds(2.0);

    std::vector<std::string> cards;
    // The whole board is searched because the test does not care in which cell the final card ends
    // up.
    for (int32_t cell = 0; cell < kCells; ++cell) {
        if (!Cell(cell)->ItemIsIdle()) cards.push_back(CellText(cell));
    }
    EXPECT_EQ(cards, std::vector<std::string>{"0_5"})
        << "the bought card merges with the one of the first boost";
}

// The channel is set before the buttons are made. On taptap the double coins button is hidden and
// the auto button shows Txt_doub as its idle label in place of Txt_IOS.
TEST_F(BoostButtonsTest, DoubleCoinsButtonExistsOnChannelMailiangOnly) {
    for (const Android_TYPE channel : {Android_TYPE::taptap, Android_TYPE::mailiang}) {
        GameMain::_android = channel;
        MakeDouble();
        MakeAuto();
        EXPECT_EQ(doubleObject_->ActiveSelf(), channel == Android_TYPE::mailiang);
        EXPECT_EQ(Shown(autoObject_, "Txt_doub"), channel == Android_TYPE::taptap);
        EXPECT_EQ(Shown(autoObject_, "Txt_IOS"), channel == Android_TYPE::mailiang);
    }
}

// The two counters get different numbers so that a mix-up of the two keys or model fields would be
// noticed.
TEST_F(BoostButtonsTest, QuitStoresTheSecondsLeftAndReloadsTheModel) {
    UI_AutoTimerDown& autoView = MakeAuto();
    UI_CountDownTime& doubleView = MakeDouble();
    autoView.autoTimer = 123;
    doubleView.tempTimer = 45;
    autoView.SetAutoTimeQuit();
    doubleView.SetDoubleTimeQuit();
    EXPECT_EQ(PlayerPrefs::GetLong("autoCoinsComposite", 0), 123);
    EXPECT_EQ(Model().autoCompositeTimer, 123);
    EXPECT_EQ(PlayerPrefs::GetLong("doubleCoinsTimer", 0), 45);
    EXPECT_EQ(Model().doubleCoinsTimer, 45);
}

// The refused request leaves nothing behind: one reward comes from the first ad, and the same
// second object is accepted once a second has passed.
TEST_F(BoostButtonsTest, RewardArrivesOnTheNextFrameAndARequestWithinASecondIsIgnored) {
    int rewards = 0;
    RewardedVideo first(RewardedVideo::RewardedPlacement());
    first.onRewarded = [&rewards] { ++rewards; };
    EXPECT_TRUE(first.AdsClick());
    EXPECT_EQ(rewards, 0);
    RewardedVideo second(RewardedVideo::RewardedPlacement());
    second.onRewarded = [&rewards] { ++rewards; };
    EXPECT_FALSE(second.AdsClick());
    RunFrames(2);
    EXPECT_EQ(rewards, 1);
    RunSeconds(1.0);
    EXPECT_TRUE(second.AdsClick());
    RunFrames(2);
    EXPECT_EQ(rewards, 2);
}

// Both halves destroy the view while something is still due, first a reward, then countdown steps.
// The label is read before the view dies and must be the same three seconds later.
TEST_F(BoostButtonsTest, ARewardOrACountdownStepDueAfterItsViewDiedDoesNothing) {
    MakeAuto().OnClickAutoComposite();
    autoView_.reset();
    RunFrames(2);
    EXPECT_FALSE(Model().isCanAutoComposite);

    MakeDouble().VideoSucceed();
    const std::string shown = TimerText(doubleObject_);
    doubleView_.reset();
    RunSeconds(3.0);
    EXPECT_EQ(TimerText(doubleObject_), shown);
}

// The setting is read again on each call, so a changed value takes effect at once. The warning
// names the setting but leaves out its value.
TEST_F(BoostButtonsTest, PlacementComesFromTheSettingsAndAMalformedOneGivesNone) {
    Settings::Set(RewardedVideo::kPlacementSetting, "c00000000000ff");
    EXPECT_EQ(RewardedVideo::RewardedPlacement(), "c00000000000ff");
    Settings::Set(RewardedVideo::kPlacementSetting, "NOT-AN-ID");
    EXPECT_EQ(RewardedVideo::RewardedPlacement(), "") << "no placement is compiled in";
    EXPECT_TRUE(Log().Has(LogLevel::Warning, RewardedVideo::kPlacementSetting));
    EXPECT_FALSE(Log().Has("NOT-AN-ID")) << "the value is not logged";
}

TEST(RewardedVideo, PlacementIdIsALetterAndThirteenLowercaseHexDigits) {
    EXPECT_TRUE(RewardedVideo::IsPlacementId("b0123456789abc"));
    // The bad ids are the empty text, one character too few, one too many, a digit in first place,
    // uppercase hex and a letter beyond f.
    for (const char* bad :
         {"", "b0123456789ab", "b0123456789abcd", "00123456789abc", "b0123456789ABC", "b0123456789abg"})
        EXPECT_FALSE(RewardedVideo::IsPlacementId(bad)) << bad;
}
