// The task panel's mission list as a player meets it: opened from the home button, one row per mission
// in a list that scrolls, a start that needs network time and a claim that moves to the next tier.
#include "meta/KUI_TaskPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "board/CoinUnit.h"
#include "data/LevelDateManger.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceServices.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr const char* kGrid = "Canvas/UI/KUI_TaskPanel/Root/Scroll/Grid";
constexpr int64_t kNetworkNow = 1798398530000;

class KUI_TaskPanelTest : public HeadlessWorld {
protected:
    // The home's task button, shown from stage 6, opens the panel only with network time (else it gives
    // the network tip): the panel is opened with one, and the test's own network state comes back after.
    void OpenFromHome() {
        StartGame();
        PlayerDate::mPlayLevel = PlayerDate::mUnLockTaskLevel;
        RunSeconds(0.7);
        FindAny("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Task")->SetActive(true);
        const int64_t time = SDKManager::Synchronised_time;
        const NetworkReachability reachability = Device().Reachability();
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        if (time == 0) SDKManager::Synchronised_time = kNetworkNow;
        Tap("Canvas/UI/KUI_CompoundPanel/Root_Top/Btn_Task");
        SDKManager::Synchronised_time = time;
        Device().SetReachability(reachability);
        RunSeconds(0.5);
        ASSERT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
    }
    RectTransform* Grid() { return dynamic_cast<RectTransform*>(Find(kGrid)->GetTransform()); }
    std::string Row(int32_t i) { return std::string(kGrid) + "/MerItem" + std::to_string(i); }
    void SynchroniseClock() {
        Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        SDKManager::Synchronised_time = kNetworkNow;
    }
};

}  // namespace

TEST_F(KUI_TaskPanelTest, OpensFromTheHomeButtonWithOneRowPerMissionAndAGridThatReachesTheLastRow) {
    OpenFromHome();
    KUI_TaskPanel* panel = KUI_TaskPanel::Current();
    ASSERT_NE(panel, nullptr);
    const auto& missions = LevelDateManger::m_Instance()->useLevel.useLevelList;
    ASSERT_EQ(missions.size(), 4u);
    ASSERT_EQ(panel->merList.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(panel->merList[i]->LevelId(), missions[i].LevelId);
    // Four rows of 300 with gaps of 24 are 1272 tall; the list shows 1100 of them.
    EXPECT_NEAR(Grid()->GetRect().height, 1272.0f, 0.5f);
    EXPECT_EQ(TextAt(Row(0) + "/Txt_name"), "Patrol  1/3");
    EXPECT_EQ(TextAt(Row(0) + "/Txt_time"), "10s");
    EXPECT_EQ(TextAt(Row(1) + "/Txt_time"), "5m");
}

TEST_F(KUI_TaskPanelTest, DraggingTheListUpShowsTheLastRowAndTheWheelScrollsItBack) {
    OpenFromHome();
    const float top = Grid()->AnchoredPosition().y;
    const Vector2 from = ScreenCentre("Canvas/UI/KUI_TaskPanel/Root/Scroll");
    Input::Queue(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, from});
    RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        Input::Queue(
            InputEvent{InputEvent::Kind::PointerMove, KeyCode::None, from + Vector2{0.0f, 40.0f * i}});
        RunFrames(1);
    }
    Input::Queue(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, from + Vector2{0.0f, 400.0f}});
    RunSeconds(1.5);
    // Scrolled to the end and held there: the grid's hidden part is 1272 - 1100.
    EXPECT_NEAR(Grid()->AnchoredPosition().y - top, 172.0f, 1.0f);
    InputEvent wheel{InputEvent::Kind::Scroll, KeyCode::None, from};
    wheel.delta = Vector2{0.0f, 1.0f};
    Input::Queue(wheel);
    RunSeconds(1.0);
    EXPECT_NEAR(Grid()->AnchoredPosition().y - top, 112.0f, 1.0f);
}

TEST_F(KUI_TaskPanelTest, StartWithoutNetworkTimeSaysTheConnectionFailedAndStartsNothing) {
    Device().SetReachability(NetworkReachability::NotReachable);
    OpenFromHome();
    Tap(Row(0) + "/Btn_start");
    EXPECT_FALSE(LevelDateManger::m_Instance()->FindLevel(1)->Is_start);
    RunSeconds(0.4);
    EXPECT_EQ(TextAt("Canvas/UI/KUI_HintPanel/Normal_Hint/Txt_Hint"),
              "Network connection failed, please try again!");
    EXPECT_TRUE(FindAny(Row(0) + "/Btn_start")->ActiveSelf());
}

TEST_F(KUI_TaskPanelTest, OnTheDesktopWithoutATimeServerAMissionStartsOnTheDeviceClock) {
    SDKManager::deviceClockWithoutServer = true;
    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    OpenFromHome();
    Tap(Row(0) + "/Btn_start");
    LevelDate* mission = LevelDateManger::m_Instance()->FindLevel(1);
    ASSERT_TRUE(mission->Is_start);
    EXPECT_EQ(mission->synchronisedTime,
              DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc).ToUnixMilliseconds());
    EXPECT_FALSE(FindAny(Row(0) + "/Btn_start")->ActiveSelf());
}

TEST_F(KUI_TaskPanelTest, AStartedMissionCountsDownAndItsClaimCreditsTheCoinsAndShowsTheNextTier) {
    OpenFromHome();
    SynchroniseClock();
    Tap(Row(0) + "/Btn_start");
    ASSERT_TRUE(LevelDateManger::m_Instance()->FindLevel(1)->Is_start);
    EXPECT_FALSE(FindAny(Row(0) + "/Btn_start")->ActiveSelf());
    RunSeconds(3.05);
    EXPECT_EQ(TextAt(Row(0) + "/Txt_time"), "7s");
    RunSeconds(8.0);
    ASSERT_TRUE(LevelDateManger::m_Instance()->FindLevel(1)->IsLingqu);
    ASSERT_TRUE(FindAny(Row(0) + "/Btn_claim")->ActiveSelf());
    const std::string before = PlayerDate::mCoinCount;
    Tap(Row(0) + "/Btn_claim");
    RunSeconds(2.0);
    EXPECT_EQ(PlayerDate::mCoinCount, CoinUnit::GetStringAdd(before, "300"));
    LevelDate* mission = LevelDateManger::m_Instance()->FindLevel(1);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->levelCount, 2);
    EXPECT_EQ(TextAt(Row(0) + "/Txt_name"), "Patrol  2/3");
    EXPECT_EQ(TextAt(Row(0) + "/Txt_time"), "1m");
    EXPECT_TRUE(FindAny(Row(0) + "/Btn_start")->ActiveSelf());
    EXPECT_FALSE(FindAny(Row(0) + "/Btn_claim")->ActiveSelf());
}

TEST_F(KUI_TaskPanelTest, TheCloseButtonKeepsThePanelAndItsMissionsForTheNextOpening) {
    OpenFromHome();
    Tap("Canvas/UI/KUI_TaskPanel/Root/Btn_close");
    RunSeconds(0.6);
    EXPECT_FALSE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
    ASSERT_NE(KUI_TaskPanel::Current(), nullptr);
    KUI_TaskPanel::Open();
    RunSeconds(0.5);
    EXPECT_TRUE(ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TaskPanel"));
    EXPECT_EQ(KUI_TaskPanel::Current()->merList.size(), 4u);
}
