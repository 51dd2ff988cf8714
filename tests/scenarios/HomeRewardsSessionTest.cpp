// The home-rewards session as a player meets it (content/sessions/home-rewards.txt): the offline pop-up at
// start pays once, both chest views and a video taking 30 minutes off, the air drop, the not-enough-coins
// offer with x3 and its counter, the online-reward panel, the coin video and the free-coins tile counting
// down; every payment adds to the coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Clock.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/LocalizationManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"

using namespace engine;

namespace {

// Plays a scripted session through the real interface and checks the state of the game at named
// screenshots. Play prepares a run with a fixed seed and clock, hooks a callback into the shots
// and hands both to PlaySession. The callback carries the balance from shot to shot, so a payment
// is seen as a change and a double payment as an unwanted one. The two tests run the same script
// and differ in the language of the expected labels.
class HomeRewardsSessionTest : public HeadlessWorld {
protected:
    std::string TextOf(const std::string& path) {
        GameObject* found = Find(path);
        Text* text = found != nullptr ? found->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    }
    bool Shown(const std::string& path) {
        GameObject* found = Find(path);
        return found != nullptr && found->ActiveInHierarchy();
    }
    void Play(bool chinese) {
        SessionRun run;
        // The seed fixes the random rolls, which the script and the checks count on: the opened
        // chest, for example, must show coins.
        run.seed = 1;
        // Clock and language have to be in place before the game starts, because the offline
        // reward is worked out at the start. 09:00 at +08:00 is 01:00 UTC, and the offset is set
        // along with the instant so that local hours come out right.
        run.beforeStart = [this, chinese] {
            const auto instant = ScriptedClock::ParseInstant("2025-03-03T09:00:00+08:00");
            ASSERT_TRUE(instant.has_value());
            Clock().SetOffset(instant->offset);
            Clock().SetUtcNow(instant->utc);
            SDKManager::deviceClockWithoutServer = true;
            Settings::Set("time.url", "");
            LocalizationManager::runLanguage = chinese ? UseLanguage::Chinese : UseLanguage::English;
        };
        // The session gets the very clock that beforeStart sets, so script and game share one
        // time.
        run.session.clock = &Clock();
        const std::string home = "Canvas/UI/KUI_CompoundPanel/";
        // Balance at the last payment seen. It lives outside the callback because it must outlast
        // a single shot.
        std::string coins;
        // Called with the name of each shot. Names not listed here pass without a check, so a shot
        // renamed in the script has to be renamed here too.
        run.atShot = [&](const std::string& shot) {
            if (shot == "offline.png") {
                EXPECT_EQ(Find(home + "Root_OutLine")->GetTransform()->LocalScale(), Vector3::One());
                EXPECT_EQ(TextOf(home + "Root_OutLine/Root_scale/Btn_ad/Img_mark/Txt_mark"),
                          chinese ? "5倍" : "5X");
                EXPECT_EQ(PlayerDate::mCoinCount, "0");
            } else if (shot == "offline-fly.png") {
                EXPECT_NE(PlayerDate::mCoinCount, "0") << "the offline coins are paid";
                coins = PlayerDate::mCoinCount;
            } else if (shot == "chest-time.png") {
                EXPECT_TRUE(Shown(home + "Root_BoxPopup/TimeBg"));
                EXPECT_EQ(TextOf(home + "Root_BoxPopup/TimeBg/Btn_Video/Text"),
                          chinese ? "立减30分钟" : " 30 mins off");
                EXPECT_EQ(coins, PlayerDate::mCoinCount) << "the offline reward paid once";
            } else if (shot == "chest-video.png") {
                // The chest had 5000 seconds left and the video takes off 1800, which leaves 3200.
                // The clock has kept running since, so anything from 3140 up to 3200 is accepted.
                EXPECT_LT(PlayerDate::mBoxProp1CurTime, 5000.0f - 1800.0f);
                EXPECT_GT(PlayerDate::mBoxProp1CurTime, 5000.0f - 1800.0f - 60.0f);
            } else if (shot == "chest-open.png") {
                EXPECT_TRUE(Shown(home + "Root_BoxPopup/FreeBg/Award_Coin"));
            } else if (shot == "chest-fly.png") {
                // This chest is of kind 0, unlike the one whose time was cut above, and opening it
                // empties its stock.
                EXPECT_EQ(PlayerDate::mBoxProp0Count, 0);
                EXPECT_NE(coins, PlayerDate::mCoinCount);
                coins = PlayerDate::mCoinCount;
            } else if (shot == "air-drop.png") {
                EXPECT_TRUE(Shown(home + "Root_Exress/Root_scale"));
                EXPECT_EQ(TextOf(home + "Root_Exress/Root_scale/Number"), "0/5");
            } else if (shot == "no-coins.png") {
                EXPECT_TRUE(Shown("Canvas/UI/KUI_NoEnoughCoins/Root_scale"));
                EXPECT_EQ(TextOf("Canvas/UI/KUI_NoEnoughCoins/Root_scale/Btn_adRecv/Img_mark/Txt_mark"),
                          chinese ? "3倍" : "x3");
                // The air drop showed 0/5 and its reward has raised the shared count to 1. That is
                // still below five, so the factor stays 3.
                EXPECT_EQ(TextOf("Canvas/UI/KUI_NoEnoughCoins/Root_scale/Number"), "1/5");
            } else if (shot == "online-reward.png") {
                EXPECT_TRUE(Shown("Canvas/UI/KUI_OnlineRewardsPanel/BG"));
                EXPECT_EQ(TextOf("Canvas/UI/KUI_OnlineRewardsPanel/BG/HoraryCoinNumber"), "0/5");
            } else if (shot == "free-coins.png") {
                const std::string time =
                    TextOf(home + "Root_Intensify/List/Shop_item (4)/Btn_buy/Root_lock/Txt_time");
                // Tests for a prefix, because the shot falls some seconds after the start at
                // 00:09:59 and the exact second doesn't matter.
                EXPECT_EQ(time.rfind("00:09:", 0), 0u) << time;
            }
        };
        const std::vector<std::string> taken = PlaySession("home-rewards.txt", run);
        // The count shows that the script ran to its end; a session that stopped early would
        // simply skip the checks of its later shots.
        EXPECT_EQ(taken.size(), 15u);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("HoraryCoinNumber", 0), 1) << "one online claim this hour";
    }
};

}  // namespace

TEST_F(HomeRewardsSessionTest, EveryRewardOfTheHomePaysInEnglish) {
    Play(false);
}

// The Chinese run covers the labels that are put together from a number and a word, such as the
// multipliers and the minutes taken off.
TEST_F(HomeRewardsSessionTest, EveryRewardOfTheHomePaysInChinese) {
    Play(true);
}
