// The currency flies on the real fly overlay (icon counts, phases, pooling, the gem fly), the home's fly
// operations, the push reward of a notification launch and the coins of a gift code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/interface/TutorialManager.h"
#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "home/KUI_CompoundPanel.h"
#include "home/UI_Animation_FlyCoins.h"
#include "meta/KUI_Coins.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Runs the currency flies against a started game instead of mocks. SetUp leaves three pointers for
// the tests: the home, whose methods credit and launch, the overlay, which counts flights, and the
// burst engine, which moves the icons and can be stepped by hand.
class FlyTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        // The panels exist only once the game has started and run for a moment, so the Current()
        // lookups have to come after both calls.
        StartGame();
        RunSeconds(0.5);
        home_ = KUI_CompoundPanel::Current();
        ASSERT_NE(home_, nullptr);
        // The tutorial is switched off so that the home's calls run as they do in normal play.
        TutorialManager::m_Instance()->isTutorial = false;
        coins_ = KUI_Coins::Current();
        ASSERT_NE(coins_, nullptr);
        ASSERT_TRUE(coins_->mFlyCoins) << "the overlay carries its burst engine";
        engine_ = coins_->mFlyCoins.Get();
    }
    // The icons under the overlay's icon root that are shown now.
    int32_t ActiveIcons() const {
        // Finished icons stay under this root as inactive children, so the number of children says
        // nothing about a running burst. Only the active flag of each child does.
        Transform* root = engine_->GetGameObject()->GetTransform()->Find(engine_->root_parent);
        int32_t active = 0;
        for (int32_t i = 0; i < root->ChildCount(); ++i)
            if (root->GetChild(i)->GetGameObject()->ActiveSelf()) ++active;
        return active;
    }
    // Gives an empty text while the hint cannot be found, so a comparison fails with a readable
    // message instead of dereferencing null.
    std::string HintText() {
        GameObject* text = Find("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint");
        return text != nullptr ? text->GetComponent<Text>()->GetText() : std::string();
    }
    KUI_CompoundPanel* home_ = nullptr;
    KUI_Coins* coins_ = nullptr;
    UI_Animation_FlyCoins* engine_ = nullptr;
};

TEST(KUI_CoinsCounts, IconsAndScatterFollowTheDigitsOfTheAmount) {
    struct Case {
        const char* amount;
        int32_t icons;
        float adjustment;
    };
    // The amount is judged by its length, not its value: up to two digits give 15 icons, three 25,
    // four 32, five 42 and six or more 50. The scatter is changed only from five digits on, and
    // seven digits give the same pair as six.
    for (const Case c :
         {Case{"0", 15, 0.0f}, Case{"12", 15, 0.0f}, Case{"123", 25, 0.0f}, Case{"1234", 32, 0.0f},
          Case{"12345", 42, -0.12f}, Case{"123456", 50, -0.2f}, Case{"1000000", 50, -0.2f}}) {
        EXPECT_EQ(KUI_Coins::FlyCoinCounts(c.amount), c.icons) << c.amount;
        EXPECT_NEAR(KUI_Coins::ScatterAdjustment(c.amount), c.adjustment, 1e-6f) << c.amount;
    }
}

// Steps the engine by hand so that the border between the scatter and the flight can be checked
// frame by frame. The first callback belongs to the whole burst, the second to each icon that
// arrives.
TEST_F(FlyTest, AllIconsScatterThenAllFlyAndTheBurstCallsBackOnceAfterTheLast) {
    int32_t finished = 0;
    int32_t arrived = 0;
    const Vector3 from(300, 900, 0);
    const Vector3 to(900, 1800, 0);
    engine_->StartFlyCoins(
        20, from, to, 0.15f, 0.35f, 10.0f, 0.1f, 0.4f, 0.25f, 0.8f, [&] { ++finished; }, [&] { ++arrived; });
    EXPECT_EQ(ActiveIcons(), 20);
    // During the scatter (at most 0.4 s) no icon leaves for the counter.
    for (int32_t frame = 0; frame < 24; ++frame) {
        // 24 steps of 1/60 s make 0.4 s, the longest scatter an icon can draw from the range 0.1
        // to 0.4 passed above.
        engine_->Advance(1.0f / 60.0f);
        EXPECT_EQ(arrived, 0);
    }
    engine_->Advance(1.0f / 60.0f);
    int32_t frames = 0;
    // The limit of 120 frames, 2 s of engine time, makes a burst that never ends fail at the
    // expectations below instead of hanging the test.
    while (finished == 0 && frames < 120) {
        engine_->Advance(1.0f / 60.0f);
        ++frames;
        // Checked only while the burst is unfinished, because the step that lands the last icon
        // may also end the burst, and then 20 arrivals are right.
        if (finished == 0) {
            EXPECT_LT(arrived, 20);
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(arrived, 20);
    EXPECT_EQ(ActiveIcons(), 0);
    // The ended burst has moved from the running list to the idle one, where the next start can
    // pick it up.
    EXPECT_EQ(engine_->Running(FlyType::eCoin), 0u);
    EXPECT_EQ(engine_->Idle(FlyType::eCoin), 1u);
    for (int32_t frame = 0; frame < 60; ++frame)
        engine_->Advance(1.0f / 60.0f);
    EXPECT_EQ(finished, 1) << "once";
}

// Follows the pool through bursts of different sizes, then through two that overlap. What counts
// is how many bursts were ever made, not how many run.
TEST_F(FlyTest, AReusedBurstHidesItsExtraIconsAndMakesNothingNew) {
    struct Step {
        int32_t icons;
        int32_t made;
    };
    // The second and third bursts reuse the first (one burst, grown to 50 icons, never shrunk).
    for (const Step step : {Step{50, 1}, Step{15, 1}, Step{32, 1}}) {
        // Here the shortest and longest scatter times are both 0.25 s, so the icons' scatter time
        // does not vary.
        engine_->StartFlyCoins(step.icons, Vector3::Zero(), Vector3(100, 100, 0), 0.15f, 0.35f, 10.0f, 0.25f,
                               0.25f, 0.25f, 0.8f, {}, {});
        // With 15 icons on a burst that holds 50, the other 35 must be hidden. Icons left over
        // from the larger burst would be counted here.
        EXPECT_EQ(ActiveIcons(), step.icons);
        EXPECT_EQ(engine_->BurstsMade(), step.made);
        // 90 frames are 1.5 s, enough for the burst to end and turn idle. If it were still
        // running, the next step would have to make a second one.
        for (int32_t frame = 0; frame < 90; ++frame)
            engine_->Advance(1.0f / 60.0f);
        EXPECT_EQ(ActiveIcons(), 0);
    }
    // Two at once: the second needs a burst of its own.
    for (int32_t i = 0; i < 2; ++i)
        engine_->StartFlyCoins(15, Vector3::Zero(), Vector3(100, 100, 0), 0.15f, 0.35f, 10.0f, 0.25f, 0.25f,
                               0.25f, 0.8f, {}, {});
    EXPECT_EQ(engine_->Running(FlyType::eCoin), 2u);
    // The first of the two takes the idle burst from the loop above and the second finds none, so
    // the total goes from 1 to 2.
    EXPECT_EQ(engine_->BurstsMade(), 2);
}

TEST_F(FlyTest, AGemFlyGrowsInAtItsStartWithoutScatterAndThenFlies) {
    bool done = false;
    const Vector3 to(800, 1700, 0);
    engine_->StartFlyTickess(25, Vector3::Zero(), to, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.8f,
                             [&] { done = true; }, {});
    Transform* root = engine_->GetGameObject()->GetTransform()->Find(engine_->root_parent);
    // The icons are collected while they are shown. At the end of the burst they are hidden and
    // the same filter would find none, yet their final positions are still needed.
    std::vector<Transform*> icons;
    for (int32_t i = 0; i < root->ChildCount(); ++i)
        if (root->GetChild(i)->GetGameObject()->ActiveSelf()) icons.push_back(root->GetChild(i));
    // An empty list would let both position loops below pass without checking anything, so a wrong
    // count ends the test here.
    ASSERT_EQ(icons.size(), 25u);
    // While the slowest icon grows in, every icon stays at the origin.
    for (int32_t frame = 0; frame < 10; ++frame) {
        // Ten steps are about 0.17 s, which stays within the 0.25 s passed as the longest time of
        // the first phase.
        engine_->Advance(1.0f / 60.0f);
        for (Transform* icon : icons)
            EXPECT_LT(icon->Position().Magnitude(), 1e-3f);
    }
    for (int32_t frame = 0; frame < 90 && !done; ++frame)
        engine_->Advance(1.0f / 60.0f);
    EXPECT_TRUE(done);
    // Hiding an icon does not move it, so its last position can still be compared with the target.
    for (Transform* icon : icons)
        EXPECT_LT((icon->Position() - to).Magnitude(), 1e-2f);
}

// These two calls are display only. Whoever uses them has to credit the balance separately, or the
// player sees a flight and gains nothing.
TEST_F(FlyTest, CoinAndGemFliesCreditNothing) {
    PlayerDate::mCoinCount = "1000";
    PlayerDate::mDiamondCount = "20";
    bool landed = false;
    home_->FlyCoinsAnim("5000", Vector3(500, 900, 0), [&] { landed = true; });
    home_->FlyDiamondAnim();
    EXPECT_FALSE(landed) << "the coins are on their way";
    RunSeconds(1.5);
    EXPECT_TRUE(landed);
    EXPECT_EQ(PlayerDate::mCoinCount, "1000");
    EXPECT_EQ(PlayerDate::mDiamondCount, "20");
}

// The balance and its label part ways here: the balance is final when the call returns, while the
// label reaches it during the flight.
TEST_F(FlyTest, PlayCoinFlyCreditsAtTheCallAndCountsTheTextUp) {
    PlayerDate::mCoinCount = "1000";
    bool landed = false;
    home_->PlayCoinFly(
        "234", Vector3(500, 900, 0), [&] { landed = true; }, true);
    EXPECT_EQ(PlayerDate::mCoinCount, "1234") << "credited before the flight";
    EXPECT_EQ(HintText(), "+234");
    Text* text = Find("Canvas/UI/KUI_CompoundPanel/Root_Top/Top/Root_coins/Txt_coins")->GetComponent<Text>();
    // At this moment the balance already reads 1234, so a label refreshed straight from it would
    // fail here.
    EXPECT_EQ(text->GetText(), CoinUnit::UnitConversion("1000", true))
        << "the text counts up from the old balance";
    RunSeconds(1.5);
    EXPECT_TRUE(landed);
    EXPECT_EQ(text->GetText(), CoinUnit::UnitConversion("1234", true));
}

TEST_F(FlyTest, AnAmountThatIsNotADigitTextCreditsAndFliesNothing) {
    PlayerDate::mCoinCount = "1000";
    const int32_t flights = coins_->flights;
    // One text for each way to miss a plain digit text: empty, a trailing letter, a sign and a
    // decimal point.
    for (const char* bad : {"", "12a", "-5", "1.5"}) {
        bool done = false;
        home_->PlayCoinFly(
            bad, Vector3::Zero(), [&] { done = true; }, true);
        home_->CDKEYCallBackVivo(bad);
        // The callback runs even though the amount is refused, so a caller that waits for the
        // landing before it goes on is not left waiting.
        EXPECT_TRUE(done) << bad;
    }
    EXPECT_EQ(PlayerDate::mCoinCount, "1000");
    EXPECT_EQ(coins_->flights, flights);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "is not a digit text"));
}

// The first lookup is kept. After it, moving the counter no longer changes where the coins go, as
// the shift of the coin row to (1, 2) shows.
TEST_F(FlyTest, TheCoinEndPointIsLookedUpOnce) {
    const Vector3 first = home_->GetFlyCoinEndPos();
    EXPECT_NE(first, Vector3::Zero());
    Find("Canvas/UI/KUI_CompoundPanel/Root_Top/Top/Root_coins")
        ->GetTransform()
        ->SetPosition(Vector3(1, 2, 0));
    EXPECT_EQ(home_->GetFlyCoinEndPos(), first);
}

TEST_F(FlyTest, ThePushAmountIsBuiltOnTheIntegerMeanOfTheArmyLevels) {
    struct Case {
        std::array<int32_t, 4> levels;
        float mean;
        const char* amount;
    };
    // The mean drops its fraction: 3, 4, 4, 4 add up to 15, and 15 / 4 gives 3. The amount is the
    // mean to the power 1.6, times 500, plus 1000, cut to a whole number. For 2 that is 3.0314 x
    // 500 + 1000 = 2515.7, so 2515.
    for (const Case& c : {Case{{1, 1, 1, 1}, 1.0f, "1500"}, Case{{2, 2, 2, 2}, 2.0f, "2515"},
                          Case{{3, 4, 4, 4}, 3.0f, "3899"}, Case{{1, 2, 2, 2}, 1.0f, "1500"},
                          Case{{10, 10, 10, 10}, 10.0f, "20905"}}) {
        NewCompositeManager::m_Instance()->itemMaxLevelAry = c.levels;
        EXPECT_FLOAT_EQ(home_->GetChallengeArmyAverageLevel(), c.mean);
        EXPECT_EQ(home_->mFlyBoxCoinCount(), c.amount) << c.mean;
    }
    // The exponent is the single-precision 1.6: 10^1.600000023841858 x 500 + 1000 = 20905.7...
    EXPECT_EQ(static_cast<int64_t>(std::pow(10.0, 1.6) * 500 + 1000), 20905);
}

TEST_F(FlyTest, ANotificationLaunchShowsThePushViewOnceAndItsFirstPressPays) {
    NewCompositeManager::m_Instance()->itemMaxLevelAry = {2, 2, 2, 2};
    PlayerDate::mCoinCount = "100";
    PlayerDate::isPushEnterGame = true;
    // Only arms the view: it is still hidden right after the call and appears within the next 0.4
    // s, and by then the launch flag has been taken down.
    home_->InitPushPanel();
    // The view is found although it is hidden, so a null here means that it does not exist at all.
    GameObject* view = FindAny("Canvas/UI/KUI_CompoundPanel/Root_PushReward");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ActiveSelf());
    RunSeconds(0.4);
    ASSERT_TRUE(view->ActiveSelf());
    EXPECT_FALSE(PlayerDate::isPushEnterGame);
    EXPECT_EQ(view->GetTransform()->Find("CoinCount")->GetGameObject()->GetComponent<Text>()->GetText(),
              "+" + CoinUnit::UnitConversion("2515", true));
    const int32_t flights = coins_->flights;
    // No time passes between the presses, so the view has no chance to close in between. The first
    // press pays 100 + 2515 = 2615, and the other two must neither pay nor start another flight.
    for (const char* button : {"Btn_Get", "Btn_Close", "Btn_Get"})
        view->GetTransform()->Find(button)->GetGameObject()->GetComponent<Button>()->Press();
    EXPECT_EQ(PlayerDate::mCoinCount, "2615") << "paid once";
    EXPECT_EQ(coins_->flights, flights + 1);
    RunSeconds(1.5);
    EXPECT_FALSE(view->ActiveSelf());
    // A later entry of the home shows nothing.
    home_->InitPushPanel();
    // Longer than the wait that opened the view the first time, so a second opening would be seen.
    RunSeconds(0.5);
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(FlyTest, GiftCodeCoinsArePaidFlownAndToasted) {
    struct Case {
        const char* count;
        const char* toast;
    };
    for (const Case c : {Case{"10000", "+10.0K"}, Case{"50000", "+50.0K"}, Case{"66000", "+66.0K"}}) {
        // Starting from zero makes the balance after the call equal to the code's own amount, so a
        // missing or doubled credit shows at once.
        PlayerDate::mCoinCount = "0";
        const int32_t flights = coins_->flights;
        home_->CDKEYCallBackVivo(c.count);
        EXPECT_EQ(PlayerDate::mCoinCount, c.count) << "credited at the call";
        EXPECT_EQ(coins_->flights, flights + 1);
        EXPECT_EQ(HintText(), c.toast);
        // The toast ends before the next grant.
        RunSeconds(3.0);
        // Checked again after the flight has landed, since a credit on landing would double the
        // balance.
        EXPECT_EQ(PlayerDate::mCoinCount, c.count) << "and only once";
    }
}

}  // namespace
