/*
 * Checks the battle camera, from its static depth and time formulas up to the running main scene.
 * The scene cases start the whole game, set flags on the camera director, the move component and
 * the battle controller, run frames, and then read back camera depth, content position and flags.
 * Two lighter fixtures build just the objects they need, one for the grey fade and one for the
 * endless week's countdown. Several of the objects are shared instances, so the cases set the
 * level, flags and stored values they depend on before the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/ModeLogicManager.h"
#include "battle/ShakeCamera.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/MiddleScrollRect.h"
#include "meta/VitManager.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Depth given up per unit of content movement: depth = 40 - contentY * kPercent. The start depth
// of -4.3 therefore belongs to a content position of 44.3 / 0.00903137, about 4905.1, and moving
// the content to smaller values brings the camera to greater depths.
constexpr float kPercent = 0.00903137f;
constexpr float kStartZ = -4.3f;
constexpr float kGuideZ = 22.15f;
constexpr const char* kContent = "Canvas/Slider/Scroll View/Viewport/Content";

// Both directions are checked on the same pairs, so changing one formula without the other fails
// here. The tolerances differ because the units do: 0.05 of content position is about 0.00045 of
// depth.
TEST(CameraMapping, ContentYAndCameraDepthMapBothWays) {
    struct Case {
        float contentY;
        float depth;
    };
    const Case cases[] = {
        {0.0f, 40.0f},
        {44.3f / kPercent, kStartZ},
        {(40.0f - kGuideZ) / kPercent, kGuideZ},
        {5.0f / kPercent, 35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_NEAR(CameraMove::DepthOfContent(c.contentY), c.depth, 1e-3f);
        EXPECT_NEAR(CameraMove::ContentOfDepth(c.depth), c.contentY, 0.05f);
    }
}

// The limit is inclusive: 1080 by 2160 is tall and one pixel less is not. A width of 0 must give
// false although any height is at least twice zero.
TEST(CameraMapping, ATallScreenIsAtLeastTwiceAsHighAsWide) {
    struct Case {
        int32_t width;
        int32_t height;
        bool tall;
    };
    const Case cases[] = {
        {1080, 2160, true}, {1080, 2159, false}, {1080, 1920, false}, {1440, 3200, true}, {0, 1920, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraMove::TallScreen(c.width, c.height), c.tall) << c.width << " x " << c.height;
}

// The raid time has a floor of 0.5 s that remains at zero distance, while the guide time falls to
// 0. The second row's 4.2393 s is the start-to-guide move that the guide test later runs in the
// scene.
TEST(CameraMoveTimes, RaidSwingAndGuideMoveGrowWithTheDistance) {
    struct Case {
        float from;
        float to;
        float raid;
        float guide;
    };
    const Case cases[] = {
        {45.0f, kStartZ, 1.6894f, 6.0917f},
        {kStartZ, kGuideZ, 1.4396f, 4.2393f},
        {kStartZ, kStartZ, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_NEAR(CameraAnimatior::RaidMoveTime(c.from, c.to), c.raid, 1e-3f);
        EXPECT_NEAR(CameraAnimatior::GuideMoveTime(c.from, c.to), c.guide, 1e-3f);
    }
}

// The whole game started: the camera objects of the main scene with the battle controller behind them.
class CameraSceneTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        director_ = CameraAnimatior::Instance();
        move_ = CameraMove::Instance();
        ASSERT_NE(director_, nullptr);
        ASSERT_NE(move_, nullptr);
        // The content helpers below go through contentGame without a check, so a scene without it
        // has to stop here.
        ASSERT_TRUE(move_->contentGame);
    }

    CameraAnimatior& Director() { return *director_; }
    CameraMove& Move() { return *move_; }
    Transform* CameraTransform() { return Camera::Main()->GetTransform(); }
    float CameraZ() { return CameraTransform()->Position().z; }
    // Keeps the x of 0 and the height of 12 that the start point has, so a test displaces the
    // camera in depth alone.
    void SetCameraZ(float z) { CameraTransform()->SetPosition({0.0f, 12.0f, z}); }
    float ContentY() { return Move().ContentY(); }
    void SetContentY(float y) { Move().contentGame->GetTransform()->SetLocalPosition({56.0f, y, 0.0f}); }
    MiddleScrollRect* Scroll() { return Director().CamerScrollView->GetComponent<MiddleScrollRect>(); }
    // EXPECT is used because the ASSERT macros need a function returning void. A null panel is
    // therefore still returned, and the callers assert on it before they use it.
    KUI_GamePanel* OpenHud() {
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        EXPECT_NE(hud, nullptr);
        return hud;
    }

private:
    CameraAnimatior* director_ = nullptr;
    CameraMove* move_ = nullptr;
};

// The first half reads what start-up left behind. The second half calls Start again for three
// screen sizes, with the camera moved to 20 each time, so that its return to the start depth is
// the work of that call and not a leftover.
TEST_F(CameraSceneTest, FromStartUpTheCameraStandsAtTheStartPointWithTheViewOfTheScreen) {
    EXPECT_EQ(CameraTransform()->Position(), Vector3(0.0f, 12.0f, kStartZ));
    EXPECT_EQ(Director().startPoint, Vector3(0.0f, 12.0f, kStartZ));
    EXPECT_EQ(Director().OurVictoryPoint, Vector3(0.0f, 12.0f, 45.0f));
    EXPECT_NEAR(Director().guidePoint.z, kGuideZ, 1e-4f);
    EXPECT_EQ(Director().MainCameraObj.Get(), CameraTransform()->GetGameObject());
    ASSERT_TRUE(Director().GameMain);
    EXPECT_EQ(Director().GameMain->Name(), "GameMain");
    EXPECT_NEAR(CameraMove::DepthOfContent(ContentY()), kStartZ, 1e-3f);

    struct Case {
        int32_t width;
        int32_t height;
        bool tall;
        float fieldOfView;
    };
    const Case cases[] = {{1080, 2160, true, 28.0f}, {1080, 2159, false, 26.0f}, {1080, 1920, false, 26.0f}};
    // The height limit decides the view as well: 2160 gives 28 degrees, 2159 gives 26, as does the
    // 1920 screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Screen::SetSize(c.width, c.height);
        SetCameraZ(20.0f);
        Move().Start();
        EXPECT_EQ(CameraMove::IsX, c.tall);
        EXPECT_EQ(Camera::Main()->FieldOfView(), c.fieldOfView);
        EXPECT_EQ(CameraZ(), kStartZ);
    }
}

TEST_F(CameraSceneTest, TheCameraFollowsTheContentOnlyOnceDraggedWhileUnlockedAndFighting) {
    // IsEnd reads the opposite way to its name: true while the fight is on, false once it is
    // decided. The tests here set it to true to begin fighting.
    Battle().IsEnd = true;
    Director().CameraCouldMove();
    // Unlocked but not yet dragged: the camera keeps its depth whatever the content does.
    SetCameraZ(10.0f);
    // CameraCouldMove lifts the lock but does not raise IsSliding, which waits for a real drag.
    // Until then the camera must stay at 10 and not jump to the depth of the content.
    RunFrames(2);
    EXPECT_EQ(CameraZ(), 10.0f);
    EXPECT_FALSE(Director().IsSliding);

    // The drag surface lies behind the panels; with them out of the way a drag moves the content.
    Find("Canvas/UI")->SetActive(false);
    // Dragging 300 pixels downwards lowers the content position, and by the mapping a lower
    // position means a greater depth. That is why the content must end below its former value and
    // the camera beyond the start depth.
    const float before = ContentY();
    const Vector2 centre = ScreenCentre("Canvas/Slider/Scroll View");
    DragBetween(centre, centre - Vector2(0.0f, 300.0f), 10);
    // The camera follows in the frame step before the view moves the content; a still content shows it.
    Scroll()->StopMovement();
    RunFrames(2);
    EXPECT_TRUE(Director().IsSliding);
    EXPECT_LT(ContentY(), before);
    EXPECT_NEAR(CameraZ(), CameraMove::DepthOfContent(ContentY()), 1e-3f);
    EXPECT_GT(CameraZ(), kStartZ);

    struct Case {
        const char* what;
        bool locked;
        bool fighting;
        bool follows;
    };
    const Case cases[] = {
        {"unlocked and fighting", false, true, true},
        {"locked", true, true, false},
        {"the fight decided", false, false, false},
    };
    // IsSliding is forced on in every row, leaving the lock and the fight as the conditions that
    // decide. A content position of 1000 maps to 40 - 9.03, about 30.97, while a camera that does
    // not follow stays at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director().IsMainCamreaMove = !c.locked;
        Director().IsSliding = true;
        Battle().IsEnd = c.fighting;
        SetCameraZ(0.0f);
        SetContentY(1000.0f);
        RunFrames(1);
        EXPECT_NEAR(CameraZ(), c.follows ? CameraMove::DepthOfContent(1000.0f) : 0.0f, 1e-3f);
    }
}

// Compares four calls that differ in what they put back. CameraCouldMove returns the content to
// its start but leaves the camera's depth and view alone, CameraReliveCouldMove returns both, and
// CameraCanNotMove moves nothing and takes the drag away.
TEST_F(CameraSceneTest, LockingUnlockingAndReplacingSetTheDragAndPutCameraAndContentBack) {
    struct Case {
        const char* what;
        void (CameraAnimatior::*call)();
        bool scrollEnabled;
        bool canMove;
        bool sliding;
        bool cameraAtStart;
        bool contentAtStart;
    };
    const Case cases[] = {
        {"IntiCameraPoint", &CameraAnimatior::IntiCameraPoint, true, false, false, true, true},
        {"CameraCouldMove", &CameraAnimatior::CameraCouldMove, true, true, true, false, true},
        {"CameraCanNotMove", &CameraAnimatior::CameraCanNotMove, false, false, false, false, false},
        {"CameraReliveCouldMove", &CameraAnimatior::CameraReliveCouldMove, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every value is first moved away from its start or switched on, so a reset shows as a
        // change. A true in the scroll, move and sliding columns accordingly means that the call
        // left the flag on, not that it raised it.
        Scroll()->SetEnabled(true);
        Director().IsMainCamreaMove = true;
        Director().IsSliding = true;
        SetCameraZ(20.0f);
        Camera::Main()->SetFieldOfView(10.0f);
        SetContentY(100.0f);
        (Director().*c.call)();
        EXPECT_EQ(Scroll()->Enabled(), c.scrollEnabled);
        EXPECT_EQ(Director().IsMainCamreaMove, c.canMove);
        EXPECT_EQ(Director().IsSliding, c.sliding);
        EXPECT_EQ(CameraZ(), c.cameraAtStart ? kStartZ : 20.0f);
        EXPECT_EQ(Camera::Main()->FieldOfView(), c.cameraAtStart ? 26.0f : 10.0f);
        EXPECT_NEAR(ContentY(), c.contentAtStart ? 44.3f / kPercent : 100.0f, 0.05f);
    }
}

// Follows a raid through its whole course: the first frame uses up the arming flag, halts the
// battle and sets normal speed, the swing takes the camera to the start, and the end hands control
// back to the player.
TEST_F(CameraSceneTest, ARaidSwingsTheCameraBackOncePerArmingAndResumesTheBattle) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    // With the speed-up bought, the end of the raid must restore the panel's factor of 2. The 0.5
    // set further down is a different value, so the check can tell a restored speed-up from the
    // scale that was there before the raid.
    hud->mCurSpeedUp = true;
    hud->mAddSpeed = 2.0f;
    Battle().InitQiXi();
    Battle().isGaming = true;
    Battle().IsEnd = true;
    Director().CameraCanNotMove();  // the raid's announcement locks the camera
    SetCameraZ(30.0f);
    Time::SetTimeScale(0.5f);

    Battle().Is_StartQixi = true;
    RunFrames(1);
    EXPECT_FALSE(Director().IsQiXiMove);
    EXPECT_FALSE(Battle().isGaming);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The two waits bracket the end of the swing from depth 30: still running 1.6 s after the
    // first frame, over 0.15 s later. Changing the start depth changes the swing time and so both
    // waits.
    RunSeconds(1.6);
    EXPECT_FALSE(Battle().isGaming);
    EXPECT_GT(CameraZ(), kStartZ);
    RunSeconds(0.15);
    EXPECT_TRUE(Battle().isGaming);
    EXPECT_NEAR(CameraZ(), kStartZ, 1e-4f);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_TRUE(Director().IsMainCamreaMove);
    EXPECT_TRUE(Scroll()->Enabled());
    EXPECT_NEAR(ContentY(), 44.3f / kPercent, 0.05f);

    // The flag still set swings nothing more until the next battle start arms the move again.
    Battle().PauseGame();
    // The camera is put back to 30 so that another swing would show. Two seconds are longer than
    // the swing just measured, so an unchanged depth proves that none ran.
    SetCameraZ(30.0f);
    RunSeconds(2.0);
    EXPECT_FALSE(Battle().isGaming);
    EXPECT_EQ(CameraZ(), 30.0f);
    Battle().InitQiXi();
    Battle().Is_StartQixi = true;
    RunSeconds(2.0);
    EXPECT_TRUE(Battle().isGaming);
    EXPECT_NEAR(CameraZ(), kStartZ, 1e-4f);
}

// The hint is counted in the panel's list, which grows over the whole test, hence 1 after the
// first arming and 2 after the second. The five further frames show that a flag left set does not
// repeat it.
TEST_F(CameraSceneTest, AStrikeShowsItsHintOncePerArmingWithTheRaidOrWithout) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    const auto strikeHints = [hud] {
        return std::count(hud->hints.begin(), hud->hints.end(), GameHint::eAttackBackTips);
    };
    Battle().InitQiXi();
    Battle().Is_AttackRow = true;
    RunFrames(1);
    EXPECT_EQ(strikeHints(), 1);
    EXPECT_EQ(CameraZ(), kStartZ);  // the camera does not move for a strike
    RunFrames(5);
    EXPECT_EQ(strikeHints(), 1);

    // With a raid under way the strike still comes in the first frame after its flag.
    Battle().InitQiXi();
    Battle().Is_StartQixi = true;
    RunFrames(1);
    Battle().Is_AttackRow = true;
    RunFrames(1);
    EXPECT_EQ(strikeHints(), 2);
}

// The camera is unlocked first, otherwise the lock taken by GuideCameraMove could not be seen.
// With a move time of about 4.24 s, the check at 4.0 s finds the camera still under way and the
// one at 4.3 s finds it arrived and unlocked, with the content at 17.85 / kPercent, about 1976.4.
TEST_F(CameraSceneTest, TheGuideMoveLocksTheCameraUntilItReachesTheGuidePoint) {
    Director().CameraCouldMove();
    Director().GuideCameraMove();
    EXPECT_NEAR(Director().GuidemoveTime, 4.2393f, 1e-3f);
    EXPECT_FALSE(Director().IsMainCamreaMove);
    EXPECT_FALSE(Scroll()->Enabled());
    RunSeconds(4.0);
    EXPECT_LT(CameraZ(), kGuideZ);
    EXPECT_FALSE(Director().IsMainCamreaMove);
    RunSeconds(0.3);
    EXPECT_NEAR(CameraZ(), kGuideZ, 1e-4f);
    EXPECT_TRUE(Director().IsMainCamreaMove);
    EXPECT_TRUE(Scroll()->Enabled());
    EXPECT_NEAR(ContentY(), (40.0f - kGuideZ) / kPercent, 0.05f);
}

// The range is inclusive at both ends: 2 and 10 arm, 1 and 11 do not. On the levels outside it
// CloseAttackMoveCamera does nothing either, which is why IsStartCanMove is expected to keep its
// true there.
TEST_F(CameraSceneTest, TheAttackOrderArmsTheAdvanceOnTutorialLevelsTwoToTenOnly) {
    struct Case {
        int32_t level;
        bool arms;
    };
    const Case cases[] = {{1, false}, {2, true}, {10, true}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        // Set again for every row, since closing an armed advance clears it.
        Move().IsStartCanMove = true;
        Move().AttackMoveCamera();
        EXPECT_EQ(Move().IsStartContentY, c.arms);
        // The guard order ends an armed advance under the same conditions.
        Move().CloseAttackMoveCamera();
        EXPECT_FALSE(Move().IsStartContentY);
        EXPECT_EQ(Move().IsStartCanMove, !c.arms);
        Move().IsStartContentY = false;
    }
}

// An armed advance needs the barricade hit to start, and the first frame uses that flag up. From
// then on it runs without a drag, puts the content in step when it ends, and clears its own flags
// and timer.
TEST_F(CameraSceneTest, TheAdvanceRunsAheadOfTheContentFromTheBarricadeHitToDepth35) {
    PlayerDate::mPlayLevel = 2;
    Battle().IsEnd = true;
    AddPlayer(ArmyType::eArmySword_1);
    Move().IsStartCanMove = true;
    Move().AttackMoveCamera();
    RunFrames(3);
    EXPECT_EQ(CameraZ(), kStartZ);  // armed, waiting for the hit on the enemy barricade

    Move().IsEnemyZLBoold = true;
    RunFrames(1);
    EXPECT_TRUE(Move().IsCanMove);
    EXPECT_FALSE(Move().IsEnemyZLBoold);
    // The timer starts at 0.5 and gains one frame of 1/60 s, giving about 0.5167. The camera has
    // moved by that same amount in this frame, to about -3.783.
    EXPECT_NEAR(Move().t, 0.5f + 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(CameraZ(), kStartZ + Move().t, 1e-3f);
    // After 61 frames the advance is still running and by frame 91 it is over. The wait is split
    // so that an advance that is much too fast fails as well as one that does not finish.
    RunFrames(60);
    EXPECT_TRUE(Move().IsStartContentY);
    RunFrames(30);
    EXPECT_FALSE(Move().IsStartContentY);
    EXPECT_FALSE(Move().IsStartCanMove);
    EXPECT_EQ(Move().t, 0.0f);
    EXPECT_GE(CameraZ(), 35.0f);
    // The content has to agree with the camera at the end, or the next drag would make the view
    // jump. A depth of 35 corresponds to 5 / kPercent, about 553.6.
    EXPECT_NEAR(ContentY(), std::fabs(CameraZ() - 40.0f) / kPercent, 0.05f);
}

// A miner does not count as an army here, so a player with nothing else gets neither the advance
// nor the fade. The hit flag must stay set meanwhile, because it is what starts the advance in the
// very frame after an archer joins.
TEST_F(CameraSceneTest, WithOnlyMinersAliveNeitherTheAdvanceNorTheGreyFadeProgresses) {
    PlayerDate::mPlayLevel = 2;
    Battle().IsEnd = true;
    AddPlayer(ArmyType::eArmyMill_4);
    Move().IsStartCanMove = true;
    Move().AttackMoveCamera();
    Move().IsEnemyZLBoold = true;
    GreySetManager* grey = GreySetManager::m_Instance();
    grey->IsChangeBgColor = true;
    grey->amoutFloat = 0.0f;
    RunFrames(10);
    EXPECT_EQ(CameraZ(), kStartZ);
    EXPECT_TRUE(Move().IsEnemyZLBoold);
    EXPECT_EQ(grey->amoutFloat, 0.0f);

    AddPlayer(ArmyType::eArmyShooter_2);
    RunFrames(1);
    EXPECT_TRUE(Move().IsCanMove);
    EXPECT_GT(CameraZ(), kStartZ);
    EXPECT_GT(grey->amoutFloat, 0.0f);
}

// An upward drag of 40 pixels ends the advance on level 2 but not on level 11. The last part runs
// with the level still at 11, so a decided fight ends the advance outside the tutorial levels too.
TEST_F(CameraSceneTest, AnAdvanceEndsWhenTheFightIsDecidedOrThePlayerDragsOnATutorialLevel) {
    PlayerDate::mPlayLevel = 2;
    Battle().IsEnd = true;
    AddPlayer(ArmyType::eArmySword_1);
    Find("Canvas/UI")->SetActive(false);
    Director().CameraCouldMove();
    const Vector2 centre = ScreenCentre("Canvas/Slider/Scroll View");

    struct Case {
        int32_t level;
        bool dragEnds;
    };
    const Case cases[] = {{2, true}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        // All three flags are raised by hand to put the advance under way at once, without the
        // attack order and the barricade hit.
        Move().IsStartCanMove = true;
        Move().IsStartContentY = true;
        Move().IsCanMove = true;
        DragBetween(centre, centre + Vector2(0.0f, 40.0f), 4);
        EXPECT_EQ(Move().IsStartContentY, !c.dragEnds);
        Move().SetContentYValue();
    }

    Move().IsStartCanMove = true;
    Move().IsStartContentY = true;
    Move().IsCanMove = true;
    Battle().IsEnd = false;
    RunFrames(1);
    EXPECT_FALSE(Move().IsStartContentY);
}

// On level 1 a drag of 30 pixels leaves the hint and one of 200 ends it. The same 200 pixels on
// level 11 must not report anything, since the hint belongs to the tutorial levels.
TEST_F(CameraSceneTest, ATutorialDragOfFiftyPixelsThatMovesTheCameraEndsTheDragHint) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    const auto hintsDone = [hud] {
        return std::count(hud->calls.begin(), hud->calls.end(), "StopGameTutorialDragCamera");
    };
    Battle().IsEnd = true;
    Find("Canvas/UI")->SetActive(false);
    Director().CameraCouldMove();
    const Vector2 centre = ScreenCentre("Canvas/Slider/Scroll View");
    struct Case {
        int32_t level;
        float pixels;
        bool done;
    };
    const Case cases[] = {{1, 30.0f, false}, {1, 200.0f, true}, {11, 200.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        PlayerDate::mPlayLevel = c.level;
        // The panel's call list is not cleared between rows, so each row compares with the count
        // before its own drag.
        const auto before = hintsDone();
        DragBetween(centre, centre - Vector2(0.0f, c.pixels), 6);
        RunFrames(1);
        EXPECT_EQ(hintsDone() - before, c.done ? 1 : 0);
    }
}

// The grey screen's fade, run by the camera's frame step on a quad of our own.
class GreyFadeTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject::Create("Main Camera")->AddComponent<CameraMove>();
        GameObject* quad = GameObject::Create("Quad");
        auto* renderer = quad->AddComponent<SpriteRenderer>();
        // The material starts in full colour, luminosity 0 and darkening 1, the two values that
        // switching the grey off must bring back.
        auto material = std::make_shared<Material>("grayscreen", "Grey");
        material->SetFloat(GreySetManager::kLuminosity, 0.0f);
        material->SetFloat(GreySetManager::kDarken, 1.0f);
        renderer->Materials().SetShared(material);
        material_ = renderer->Materials().Get();
        grey_ = GreySetManager::m_Instance();
        // The quad is handed over before the first frame, so the fade has its target from the
        // start.
        grey_->QuadObj = Ref<GameObject>(quad);
        RunFrames(1);
    }

    float Luminosity() const { return material_->GetFloat(GreySetManager::kLuminosity); }
    float Darken() const { return material_->GetFloat(GreySetManager::kDarken); }

    GreySetManager* grey_ = nullptr;
    Material* material_ = nullptr;
};

// The two values rise at different rates from the same moment: 0.4 a second for luminosity, full
// after 2.5 s, and 0.3 a second for darkening, from 1 to 2 in about 3.33 s. At 2.6 s that gives
// 1.0 and 1 + 0.78 = 1.78, and the flag falls when the slower one is done.
TEST_F(GreyFadeTest, TheViewGreysInTwoAndAHalfSecondsAndDarkensInAThirdMore) {
    grey_->IsGreyScreen = true;
    EXPECT_TRUE(grey_->QuadObj->ActiveSelf());
    EXPECT_TRUE(grey_->IsChangeBgColor);
    struct Case {
        double until;
        float luminosity;
        float darken;
        bool running;
    };
    const Case cases[] = {
        {1.0, 0.4f, 1.3f, true},
        {2.0, 0.8f, 1.6f, true},
        {2.6, 1.0f, 1.78f, true},
        {3.4, 1.0f, 2.0f, false},
    };
    double elapsed = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.until);
        // The rows hold absolute times, so each runs just the difference from the row before: 1.0,
        // 1.0, 0.6 and 0.8 s.
        RunSeconds(c.until - elapsed);
        elapsed = c.until;
        EXPECT_NEAR(Luminosity(), c.luminosity, 0.01f);
        EXPECT_NEAR(Darken(), c.darken, 0.01f);
        EXPECT_EQ(grey_->IsChangeBgColor, c.running);
    }
}

// Switching off hides the quad and resets the material at once, yet leaves the progress alone.
// After the first second, 3.4 s more are enough to finish the fade unseen, so the next switch-on
// starts from its end values.
TEST_F(GreyFadeTest, SwitchingOffShowsColourAgainWhileTheFadeRunsOnBehindTheHiddenQuad) {
    grey_->IsGreyScreen = true;
    RunSeconds(1.0);
    grey_->IsGreyScreen = false;
    EXPECT_FALSE(grey_->IsGreyScreen);
    EXPECT_FALSE(grey_->QuadObj->ActiveSelf());
    EXPECT_EQ(Luminosity(), 0.0f);
    EXPECT_EQ(Darken(), 1.0f);
    EXPECT_TRUE(grey_->IsChangeBgColor);
    RunSeconds(3.4);
    EXPECT_FALSE(grey_->IsChangeBgColor);
    // The next fall shows the full grey at once.
    grey_->IsGreyScreen = true;
    RunFrames(1);
    EXPECT_EQ(Luminosity(), 1.0f);
    EXPECT_EQ(Darken(), 2.0f);
}

// A missing quad must not stall the fade: its progress still reaches 1 and its flag still falls.
// The warning may appear once, not in each of the roughly two hundred frames.
TEST_F(GreyFadeTest, WithoutAQuadTheFadeRunsOnItsValuesAndIsLoggedOnce) {
    grey_->QuadObj = {};
    grey_->IsGreyScreen = true;
    RunSeconds(3.4);
    EXPECT_FALSE(grey_->IsChangeBgColor);
    EXPECT_GE(grey_->amoutFloat, 1.0f);
    int warnings = 0;
    for (const LogRecord& record : Log().Records())
        warnings += record.text.find("no grey-screen quad") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(CameraSceneTest, AMissingGreyScreenTemplateLeavesNoQuadAndSaysSo) {
    if (GreySetManager::m_Instance()->QuadObj) GTEST_SKIP() << "the grey-screen template is in the content";
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "without the grey screen"));
}

// The endless week's countdown on a director of our own, the game clock scripted.
class EndlessCountTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        director_ = GameObject::Create("CameraAnimatior")->AddComponent<CameraAnimatior>();
        RunFrames(1);
        PlayerDate::mIsShowInfo = true;  // the game clock is the device clock, here on UTC
        // Any offset of the device clock would shift the weekday boundaries that these cases
        // depend on.
        Clock().SetOffset(TimeSpan::Zero());
        // Many waits a frame would still resume the countdown once a frame; this takes few frames.
        Time::SetTimeScale(60.0f);
    }

    // Runs until the countdown has reached `left` seconds (or stopped); false when it takes too long.
    bool RunUntilLeft(int32_t left) {
        // A countdown that has stopped also returns true, so callers must check the signal or the
        // remaining time afterwards. At a scale of 60 a frame of 1/60 s is one second of game
        // time, which makes 40000 frames ample for the two hours counted here.
        for (int32_t frame = 0; frame < 40000; ++frame) {
            if (!director_->IsEndlessCounting() || director_->EndlessLeft() <= left) return true;
            RunFrames(1);
        }
        return false;
    }
    // The default of -1 means that nothing has been signalled yet; 1 stands for the close and 2
    // for the new week.
    static int32_t Signal() { return PlayerPrefs::GetInt("EndlessIsEnd", -1); }

    CameraAnimatior* director_ = nullptr;
};

// Sunday is 1 and Saturday 7, so the numbers follow (days since 1970-01-01 + 4) mod 7 + 1. Day 0
// gives 5, a Thursday. For earlier dates the remainder must be taken downwards: 1900-01-01 is day
// -25567 and gives 2, where a remainder that keeps the sign would give -5.
TEST_F(EndlessCountTest, WeekdaysCountFromTheThursdayOf1970BothWays) {
    struct Case {
        DateTime time;
        int32_t week;
    };
    const Case cases[] = {
        {DateTime(1970, 1, 1), 5},   {DateTime(1970, 1, 4), 1},   {DateTime(1970, 1, 3, 23, 59, 59), 7},
        {DateTime(2020, 1, 2), 5},   {DateTime(2026, 12, 28), 2}, {DateTime(1969, 12, 31), 4},
        {DateTime(1969, 12, 28), 1}, {DateTime(1900, 1, 1), 2},   {DateTime::MinValue(), 2},
        {DateTime(9999, 12, 31), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraAnimatior::GetWeek(c.time), c.week)
            << c.time.Year() << "-" << c.time.Month() << "-" << c.time.Day();
}

TEST_F(EndlessCountTest, TheWeekClosesAtThursday2300AndRefreshesAtFridayMidnight) {
    struct Case {
        DateTime time;
        int32_t days;
        int32_t seconds;
    };
    const Case cases[] = {
        {DateTime(2020, 1, 2, 22, 0, 0), 1, 3600},           // Thursday 22:00
        {DateTime(2020, 1, 2, 23, 30, 0), 1, -1800},         // inside the closed hour
        {DateTime(2020, 1, 3), 0, -3600},                    // Friday midnight itself
        {DateTime(2020, 1, 3, 0, 0, 1), 7, 604799 - 3600},   // just after it: a whole week
        {DateTime(2020, 1, 4, 12, 0, 0), 6, 475200 - 3600},  // Saturday noon
        {DateTime(2020, 1, 5), 5, 432000 - 3600},            // Sunday
        {DateTime(2020, 1, 6, 12, 0, 0), 4, 302400 - 3600},  // Monday noon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(director_->GetDifferDay(c.time), c.days);
        EXPECT_EQ(director_->CountTwoNum(c.time), c.seconds);
    }
}

TEST_F(EndlessCountTest, ACountdownFromThursday2200SignalsTheCloseThenTheNewWeekAndStartsItsCount) {
    // The clock already shows the new week, because the count that starts after the refresh is
    // read from it and not from the time passed to the first count.
    Clock().SetUtcNow(DateTime(2020, 1, 3, 0, 0, 1, DateTimeKind::Utc));
    PlayerPrefs::SetInt("MaxEndlessLevel", 7);
    director_->GetStringEndledd(DateTime(2020, 1, 2, 22, 0, 0));
    EXPECT_EQ(director_->EndlessLeft(), 3600);
    ASSERT_TRUE(RunUntilLeft(0));
    // Zero is still open: the close is signalled on the step to -1, and that step also clears the
    // best level.
    EXPECT_EQ(Signal(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxEndlessLevel", 0), 7);
    ASSERT_TRUE(RunUntilLeft(-1));
    EXPECT_EQ(Signal(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxEndlessLevel", 0), 0);

    // A fresh value shows that the refresh clears the best level a second time, independently of
    // the close.
    PlayerPrefs::SetInt("MaxEndlessLevel", 3);
    ASSERT_TRUE(RunUntilLeft(-3599));
    EXPECT_EQ(Signal(), 1);
    RunFrames(5);
    EXPECT_EQ(Signal(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxEndlessLevel", 0), 0);
    // The new week's count from the game clock: Friday 00:00:01 to next Thursday 23:00.
    EXPECT_TRUE(director_->IsEndlessCounting());
    // The new count starts at 601199 s; the margin of 10 allows for the frames that have already
    // counted down.
    EXPECT_GT(director_->EndlessLeft(), 604799 - 3600 - 10);
}

// Starting at -1800 the count is past the close, so signal 1 must not be written late; the store
// stays untouched until the new week.
TEST_F(EndlessCountTest, ACountdownStartedInTheClosedHourOnlySignalsTheNewWeek) {
    Clock().SetUtcNow(DateTime(2020, 1, 3, 0, 0, 1, DateTimeKind::Utc));
    director_->GetStringEndledd(DateTime(2020, 1, 2, 23, 30, 0));
    EXPECT_EQ(director_->EndlessLeft(), -1800);
    ASSERT_TRUE(RunUntilLeft(-3599));
    EXPECT_EQ(Signal(), -1);
    RunFrames(5);
    EXPECT_EQ(Signal(), 2);
}

TEST_F(EndlessCountTest, AStoppedCountdownSignalsNothingMore) {
    // Two seconds before the close, so the 20 frames after the stop would have passed it at about
    // one second a frame.
    director_->GetStringEndledd(DateTime(2020, 1, 2, 22, 59, 58));
    RunFrames(1);
    director_->StopEndlessCount();
    EXPECT_FALSE(director_->IsEndlessCounting());
    const int32_t left = director_->EndlessLeft();
    RunFrames(20);
    EXPECT_EQ(director_->EndlessLeft(), left);
    EXPECT_EQ(Signal(), -1);
}

// A synchronised time of 0 stands for no network time. The last step withdraws that time while the
// network stays reachable, which shows that the missing time alone stops the count.
TEST_F(CameraSceneTest, TheHomePanelRunsTheCountdownOnlyWhileNetworkTimeIsThere) {
    EXPECT_EQ(PlayerPrefs::GetInt("EndlessIsEnd", -1), 0);
    SDKManager::Synchronised_time = 0;
    RunFrames(2);
    EXPECT_FALSE(Director().IsEndlessCounting());

    Device().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    SDKManager::Synchronised_time = 1577999000000;  // 2020-01-02 21:03:20 UTC, a Thursday
    RunFrames(2);
    EXPECT_TRUE(Director().IsEndlessCounting());
    SDKManager::Synchronised_time = 0;
    RunFrames(2);
    EXPECT_FALSE(Director().IsEndlessCounting());
}

// The catch-up call switches the tick on and leaving the game switches it off; the frames between
// run it with the flag set.
TEST_F(CameraSceneTest, TheStaminaTickRunsFromTheCatchUpUntilTheGameLeaves) {
    ShakeCamera* tick = ShakeCamera::Instance();
    ASSERT_NE(tick, nullptr);
    VitManager::m_Instance()->OnlineIntiVit();
    EXPECT_TRUE(tick->IsCanJiSuan);
    RunFrames(2);
    VitManager::m_Instance()->OnApplicationQuit();
    EXPECT_FALSE(tick->IsCanJiSuan);
}

}  // namespace
