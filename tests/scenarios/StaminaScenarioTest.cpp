// Stamina over time in a running game on the scripted device clock: the offline gain at a restart, the
// online refill of one point per period, a pause and resume that pays again at once, the day's tenth
// video after which the start only toasts, and the endless tickets on network time.
#include <gtest/gtest.h>

#include "battle/ShakeCamera.h"
#include "engine/backends/RunnerNotices.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/UI_NoEnoughVits.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class StaminaScenario : public HeadlessWorld {
protected:
    void StartWith(int32_t stamina) {
        PlayerPrefs::SetString("playLevelData", R"({"playLevel": 5})");
        PlayerPrefs::SetInt("currentVit", stamina);
        StartGame();
        RunSeconds(1.2);
        LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
        vit = VitManager::m_Instance();
    }
    // Moves the device clock on and lets two frames of the game see it.
    void Later(int64_t seconds) {
        Clock().Advance(TimeSpan::FromSeconds(static_cast<double>(seconds)));
        RunFrames(2);
    }
    int32_t Stored() { return PlayerPrefs::GetInt("currentVit"); }
    void TearDown() override {
        SDKManager::Synchronised_time = 0;
        HeadlessWorld::TearDown();
    }
    VitManager* vit = nullptr;
};

TEST_F(StaminaScenario, ARestartPaysTheOfflineSteps) {
    StartWith(60);
    DeliverNotice(AppNotice::Paused);
    Clock().Advance(TimeSpan::FromSeconds(3000));
    // The start-up of the next run.
    vit->IntiCurrentVit();
    EXPECT_EQ(vit->CurrentPlayerVit(), 70);
    EXPECT_EQ(Stored(), 70);
}

TEST_F(StaminaScenario, TheOnlineTickPaysOnePointAPeriodAndAgainAfterAPauseAndResume) {
    StartWith(70);
    ASSERT_NE(ShakeCamera::Instance(), nullptr);
    EXPECT_TRUE(ShakeCamera::Instance()->IsCanJiSuan);
    Later(0);
    Later(299);
    EXPECT_EQ(Stored(), 70);
    Later(1);
    EXPECT_EQ(Stored(), 71);
    Later(300);
    EXPECT_EQ(Stored(), 72);
    // Away for 25 minutes: five steps at the resume, and the refill runs on.
    DeliverNotice(AppNotice::Paused);
    EXPECT_FALSE(ShakeCamera::Instance()->IsCanJiSuan);
    Clock().Advance(TimeSpan::FromSeconds(1500));
    DeliverNotice(AppNotice::Resumed);
    RunFrames(2);
    EXPECT_EQ(Stored(), 77);
    EXPECT_TRUE(ShakeCamera::Instance()->IsCanJiSuan);
    Later(300);
    EXPECT_EQ(Stored(), 78);
    // The hub's time replies every 30 s do not restart the running period.
    Later(200);
    RunSeconds(31);
    Later(100);
    EXPECT_EQ(Stored(), 79);
}

TEST_F(StaminaScenario, AfterTheDaysTenthVideoTheStartOnlyToasts) {
    StartWith(2);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    for (int32_t video = 1; video <= 10; ++video)
        home->SaveCurrentTimeDay();
    EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), 10);
    home->OnClickStartBtn();
    RunSeconds(0.5);
    EXPECT_FALSE(home->NoEnoughVits()->PanelIsShow());
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
              "Not enough Stamina, fail to start the game!");
    // The next day the allowance is back.
    Clock().Advance(TimeSpan::FromHours(24));
    RunSeconds(2.5);
    home->OnClickStartBtn();
    RunSeconds(0.5);
    EXPECT_TRUE(home->NoEnoughVits()->PanelIsShow());
    EXPECT_EQ(PlayerPrefs::GetInt("watchvideo"), 0);
}

TEST_F(StaminaScenario, TicketsRefillOnNetworkTimeButNotOffline) {
    StartWith(80);
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    ASSERT_NE(home, nullptr);
    PlayerPrefs::SetInt("ticketTcount", 0);
    KUI_CompoundPanel::SetExpressShowTimer();
    Clock().Advance(TimeSpan::FromHours(2));
    home->SendTicketHourly();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 0) << "no network time yet";
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager::Synchronised_time = DateTime::UtcNow().ToUnixMilliseconds();
    home->SendTicketHourly();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 2) << "the stamp written before network time counts";
    home->AddTicketDay();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 2) << "the first daily check only records the day";
    Clock().Advance(TimeSpan::FromHours(24));
    SDKManager::Synchronised_time = DateTime::UtcNow().ToUnixMilliseconds();
    home->AddTicketDay();
    EXPECT_EQ(PlayerPrefs::GetInt("ticketTcount"), 3);
}

}  // namespace
