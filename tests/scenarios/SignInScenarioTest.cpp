// The sign-in as a player meets it with an injected clock: opened from the home's sign-in button, a
// claim that pays and closes the pop-up, seven daily claims, three days away made up by video, and the
// texts and sprites of each tile state in both languages.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/CoinUnit.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/DateTime.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "meta/KUI_SignInPanel.h"
#include "meta/SignInManager.h"
#include "meta/TaskManager.h"
#include "services/RewardedVideo.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "Canvas/UI/KUI_SignInPanel";
constexpr const char* kSignInButton = "Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_SignIn";

// A full hour in March 2025, local time. Callers move by days by adding to the day number, which
// works as long as the sum stays within the month; the largest used here is 3 + 7 = 10.
DateTime LocalTime(int32_t day, int32_t hour) {
    return DateTime(2025, 3, day, hour, 0, 0, DateTimeKind::Local);
}

class SignInScenario : public HeadlessWorld {
protected:
    // Network and clock are set before StartGame, so the game already starts on 3 March at 9:00
    // with a connection. The last check makes sure the manager has done its start work; a fatal
    // failure in SetUp keeps the test body from running.
    void SetUp() override {
        HeadlessWorld::SetUp();
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        SetGameClock(LocalTime(3, 9));
        StartGame();
        PlayerDate::mPlayLevel = 9;
        RunSeconds(0.7);
        signIn = SignInManager::m_Instance();
        ASSERT_TRUE(signIn->mInitStartSignIn);
    }
    // Moves both time sources to the same moment: the scripted clock and the synchronised server
    // time, which is kept as UTC milliseconds since 1970. Setting only one would leave the game
    // with two dates. SpecifyKind only marks the converted value as UTC and does not shift it
    // again.
    void SetGameClock(DateTime local) {
        Clock().SetUtcNow(local);
        SDKManager::Synchronised_time =
            DateTime::SpecifyKind(local.ToUniversalTime(), DateTimeKind::Utc).ToUnixMilliseconds();
    }
    // The next day as the running game sees it: the task manager's day change.
    void NextDays(int32_t days) {
        // The count starts from 3 March and not from the previous call: NextDays(1) followed by
        // NextDays(2) gives the 4th and then the 5th. The frames run afterwards let the game
        // notice the new date.
        SetGameClock(LocalTime(3 + days, 9));
        RunSeconds(1.5);
    }
    // Switches the home's button on first, so the test does not depend on whether the home shows
    // it at that moment. The ASSERT ends only this helper, and the calling test carries on after a
    // failure.
    void Open() {
        FindAny(kSignInButton)->SetActive(true);
        Tap(kSignInButton);
        RunSeconds(0.8);
        ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SignInPanel"));
    }
    // Tiles are numbered from 0 to 6, the same numbers that GetCurSignInId and Row use.
    std::string Tile(int32_t k) { return std::string(kPanel) + "/SignInList/SignInItem" + std::to_string(k); }
    // Gives the name of the sprite, or an empty string when the image holds none. The path must
    // lead to an object that carries an Image.
    std::string SpriteOf(const std::string& path) {
        const Image* image = FindAny(path)->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    // The balance is a text of digits. Expected sums therefore go through CoinUnit::GetStringAdd,
    // since + would merely join the two texts.
    std::string Coins() { return PlayerDate::mCoinCount; }

    SignInManager* signIn = nullptr;
};

}  // namespace

TEST_F(SignInScenario, TheFirstClaimPays1500AndClosesThePopUpAfterEightTenths) {
    Open();
    EXPECT_EQ(signIn->mSignInFirstDateTime.Day(), 3);
    EXPECT_TRUE(Find(std::string(kPanel) + "/Btn_SignIn/TutorialTips1")->ActiveSelf());
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Btn_SignIn/Text"), "Claim");
    const std::string before = Coins();
    Tap(std::string(kPanel) + "/Btn_SignIn");
    // Two frames are enough for the payout, the saved values and the new button text, all of which
    // must be there while the panel is still open.
    RunFrames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("firstSignIn", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount", 0), 1);
    EXPECT_EQ(Coins(), CoinUnit::GetStringAdd(before, "1500"));
    EXPECT_EQ(TextAt(std::string(kPanel) + "/Btn_SignIn/Text"), "Claimed");
    EXPECT_FALSE(Find(std::string(kPanel) + "/Btn_SignIn")->GetComponent<Button>()->IsInteractable());
    // The two waits bracket the closing at 0.8 s: after about 0.6 s the panel must still be open,
    // after about 1.4 s it must be gone.
    RunSeconds(0.6);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SignInPanel"));
    RunSeconds(0.8);
    EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SignInPanel"));
    EXPECT_TRUE(signIn->CheckSignInFinish());
    EXPECT_FALSE(FindAny(kSignInButton + std::string("/Img_red"))->ActiveSelf());
}

TEST_F(SignInScenario, SevenDailyClaimsWalkTheRowAndTheEighthDayStartsItAgain) {
    // The payment for each tile, by tile number. On the eighth day 7 % 7 = 0, so the first amount,
    // 1500, is due again.
    const std::array<const char*, 7> paid{"1500", "5000", "20000", "50000", "75000", "100000", "200000"};
    for (int32_t day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        // Day 0 is the date that SetUp has already set, so the clock moves only from the second
        // round on.
        if (day > 0) NextDays(day);
        EXPECT_EQ(signIn->GetCurSignInId(), day % 7);
        Open();
        const std::string before = Coins();
        Tap(Tile(day % 7));
        RunSeconds(1.5);
        EXPECT_EQ(Coins(), CoinUnit::GetStringAdd(before, paid[static_cast<size_t>(day % 7)]));
        EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SignInPanel"));
    }
    // The total count runs on across the week and reaches 8, while the list of claimed tiles was
    // cleared for the new row and holds only its first claim.
    EXPECT_EQ(PlayerPrefs::GetInt("SignCount", 0), 8);
    EXPECT_EQ(PlayerDate::mSignInHaveList, (std::array<int32_t, 7>{1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SignInScenario, ThreeDaysAwayGiveTwoMakeUpsAndAVideoMakesOneUp) {
    Open();
    Tap(Tile(0));
    RunSeconds(1.5);
    NextDays(3);
    // The task day change moves the count by one; a restart would count three. The make-ups need the
    // count from the dates.
    signIn->Init();
    Open();
    std::array<int32_t, 7> states{};
    for (int32_t i = 0; i < 7; ++i)
        states[static_cast<size_t>(i)] = signIn->Row(i)->BtnState();
    // The date is 6 March, three days after the first claim on the 3rd. Tile 0 is claimed (1) and
    // tiles 1 and 2 were missed (2). Tile 3 is today's and reads 0, the same as the later tiles,
    // so this value alone does not tell today from the future.
    EXPECT_EQ(states, (std::array<int32_t, 7>{1, 2, 2, 0, 0, 0, 0}));
    // A press on a future tile changes nothing.
    const std::string before = Coins();
    Tap(Tile(5));
    RunFrames(5);
    EXPECT_EQ(Coins(), before);
    RewardedVideo::ResetRequestClock();
    Tap(Tile(1));
    RunSeconds(8.0);
    EXPECT_EQ(signIn->Row(1)->BtnState(), 1);
    EXPECT_EQ(signIn->Row(2)->BtnState(), 2);
    // The home's passive income keeps paying every 12 s behind the panel: at most one payout lands in
    // these 8 s, on top of the make-up's coins.
    const std::string paid = CoinUnit::GetStringAdd(before, "5000");
    // Asks the game for the income of one 12 s payout, so that the second accepted balance follows
    // the player's current state and is not a fixed number.
    const std::string tick = UIStringCounter::m_Instance()->OnlineRewards(12.0f, false);
    EXPECT_TRUE(Coins() == paid || Coins() == CoinUnit::GetStringAdd(paid, tick))
        << Coins() << " vs " << paid << " (+" << tick << " income)";
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_SignInPanel"))
        << "a make-up keeps it open";
    EXPECT_TRUE(signIn->CheckCurtSignInState()) << "today's tile is still open";
}

TEST_F(SignInScenario, EachTileStateShowsItsTextsColoursAndSprites) {
    // One expected look of one tile in one language. Where stamp is false the state text and
    // colour are not compared, so tile 3 leaves its text empty.
    struct Case {
        UseLanguage language;
        int32_t tile;
        const char* coin;
        const char* state;
        Color colour;
        const char* bar;
        bool stamp;
        bool mask;
        bool highlight;
    };
    // Day 2 with tile 0 claimed: tile 0 claimed, tile 1 missed, tile 2 today, tile 3 later.
    PlayerDate::mSignInHaveList = {1, 0, 0, 0, 0, 0, 0};
    // The clock stands at 3 March from SetUp, and a first day of 1 March makes today day 2,
    // counted from 0. Init has to follow both assignments, because it works the tile states out
    // from them.
    signIn->mSignInFirstDateTime = LocalTime(1, 9);
    signIn->Init();
    // The first claim normally writes this mark. It is set by hand because the list above pretends
    // a claim that was never made.
    PlayerPrefs::SetInt("firstSignIn", 1);
    const Color open = SignInItem::kOpenColor;
    const Color claimed = SignInItem::kClaimedColor;
    for (const Case& c : {
             Case{UseLanguage::English, 0, "Gold x1.5K", "Claimed", claimed, "lantiao", true, true, false},
             Case{UseLanguage::English, 1, "Gold x5.0K", "Check-in Now", open, "lvtiao", true, false, false},
             Case{UseLanguage::English, 2, "Gold x20.0K", "Receive", open, "lvtiao", true, false, true},
             Case{UseLanguage::English, 3, "Gold x50.0K", "", open, "lvtiao", false, false, false},
             Case{UseLanguage::Chinese, 0, "金币x1.5K", "已领取", claimed, "lantiao", true, true, false},
             Case{UseLanguage::Chinese, 1, "金币x5.0K", "立即补签", open, "lvtiao", true, false, false},
             Case{UseLanguage::Chinese, 2, "金币x20.0K", "可领取", open, "lvtiao", true, false, true},
         }) {
        SCOPED_TRACE(c.tile);
        // The language is set before the panel opens, and each round closes the panel at its end,
        // so every case reads a panel that was opened in its own language.
        LocalizationManager::m_Instance()->useLanguage = c.language;
        Open();
        const std::string tile = Tile(c.tile);
        EXPECT_EQ(TextAt(tile + "/Coin"), c.coin);
        EXPECT_EQ(FindAny(tile + "/Img_Have")->ActiveSelf(), c.stamp);
        if (c.stamp) {
            EXPECT_EQ(TextAt(tile + "/Img_Have/Text"), c.state);
            const Color shown = Find(tile + "/Img_Have/Text")->GetComponent<Text>()->GetColor();
            // Only red and blue are compared, with a small tolerance because the channels are
            // floats.
            EXPECT_NEAR(shown.r, c.colour.r, 1e-4f);
            EXPECT_NEAR(shown.b, c.colour.b, 1e-4f);
        }
        EXPECT_EQ(FindAny(tile + "/ZheZhao")->ActiveSelf(), c.mask);
        EXPECT_EQ(SpriteOf(tile + "/Di"), c.bar);
        EXPECT_EQ(Find(tile)->GetComponent<Animator>()->Enabled(), c.highlight);
        Tap(std::string(kPanel) + "/Btn_Close");
        RunSeconds(1.0);
    }
    // Read after the last round has closed the panel, so the lookup must reach objects of a closed
    // panel. The stamp of a missed tile differs from that of a claimed one.
    EXPECT_EQ(SpriteOf(Tile(1) + "/Img_Have"), "shipin");
    EXPECT_EQ(SpriteOf(Tile(0) + "/Img_Have"), "signinbtn_have");
}
