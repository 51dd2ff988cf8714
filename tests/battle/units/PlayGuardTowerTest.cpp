/*
 * Takes the player's headquarters, a PlayGuardTower, from being built through hits, its fall and
 * the timed defeat that follows. EnterBattle builds it on a scene set; a test then calls Blool or
 * Run on it, advances frames to a chosen moment and reads what reached the recording HUD, the
 * camera, the effects and the audio device. A fall by damage swings the camera first and then runs
 * the defeat steps, while a fall by the time limit runs the same steps at once. Battle flags, grey
 * screen and time scale are shared by all of this, so EnterBattle and the tests set them anew.
 */
#include "battle/units/PlayGuardTower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/TriggerEnter.h"
#include "board/UIStringCounter.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/Camera.h"
#include "framework/ABUIManagerDepend.h"

using engine::GameObject;
using engine::LogLevel;
using engine::RecordingAudioDevice;
using engine::Time;
using engine::Vector3;

namespace {

// The game started with the HUD open, a camera rig (the battle camera's moves on the main camera) and
// a battle entered on a scene set: both bases built as a battle start builds them, the fight on.
class HeadquartersTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        GameObject* rig = GameObject::Create("CameraRig");
        moves_ = rig->AddComponent<CameraAnimatior>();
        cameraMove_ = rig->AddComponent<CameraMove>();
        camera_ = Find("Main Camera");
        ASSERT_NE(camera_, nullptr);
        // The camera moves act on this object, so it is assigned before the first frame runs on
        // the new rig.
        moves_->MainCameraObj = camera_;
        RunFrames(1);
        // Installed last, so sounds started earlier in the set-up are not in the recording.
        audio_ = &RecordingAudioDevice::Install();
        GreySetManager::m_Instance()->IsGreyScreen = false;
    }

    // A new battle on scene set `sceneId`: its bases built anew, the fight on and hits landing.
    void EnterBattle(int32_t sceneId) {
        SceneModeManager* scenes = SceneModeManager::m_Instance();
        // The order matters: the set is loaded, then shown, and only then are the bases built,
        // since the headquarters is put on the object of the set now showing.
        scenes->LoadOnceMode(sceneId);
        scenes->ChangeGameScene(sceneId);
        Mode().CreateEnemyCrystal();
        // Both flags are true in a normal fight. IsEnd turns false when the headquarters falls,
        // and IsRelive is false while the relive shield holds off hits.
        Battle().IsEnd = true;
        Battle().IsRelive = true;
        EnemyAttacked::m_Instance()->IsCountDownTime = true;
        // A defeat in progress changes the time scale, so a battle entered after one would
        // otherwise run at the wrong speed.
        Time::SetTimeScale(1.0f);
    }

    // Each EnterBattle puts a new object here and lets go of the old one, so do not keep the
    // reference across that call.
    PlayGuardTower& Hq() { return *Mode().playTower; }
    // Null when the headquarters' object has no such child. Callers use the result directly, so
    // they ask only for children the scene sets carry.
    GameObject* HqChild(const std::string& name) {
        engine::Transform* found = Hq().GetObj()->GetTransform()->Find(name);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    // Runs frames until `seconds` of scaled game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        // Stops on the first frame at or past the mark, so it can overshoot by a frame, and runs
        // none if the mark has gone by. The frame cap ends the loop should game time stand still,
        // as with a time scale of 0.
        for (int32_t guard = 0; Time::ElapsedPrecise() < from + seconds && guard < 100000; ++guard)
            RunFrames(1);
    }

    // The text must match a logged call exactly, arguments included. The log goes on growing
    // through a test, so loops that check for a call clear it first.
    bool HudCalled(const std::string& call) const {
        return std::find(hud_->calls.begin(), hud_->calls.end(), call) != hud_->calls.end();
    }
    int32_t HudCount(const std::string& call) const {
        return static_cast<int32_t>(std::count(hud_->calls.begin(), hud_->calls.end(), call));
    }

    // The clips the audio device started, in order.
    std::vector<std::string> Heard() const {
        // Only Start calls count; whatever else the device recorded is passed over.
        std::vector<std::string> clips;
        for (const RecordingAudioDevice::Call& call : audio_->Calls()) {
            if (call.kind == RecordingAudioDevice::CallKind::Start) clips.push_back(call.clip);
        }
        return clips;
    }
    // The sound player is still the stand-in that only logs what it was asked to play.
    bool SoundPlayerIsStandIn() { return Log().Has(LogLevel::Debug, "not played"); }

    KUI_GamePanel* hud_ = nullptr;
    CameraAnimatior* moves_ = nullptr;
    CameraMove* cameraMove_ = nullptr;
    GameObject* camera_ = nullptr;
    RecordingAudioDevice* audio_ = nullptr;
};

TEST_F(HeadquartersTest, ABattleStartBuildsItOnTheSceneSetsObjectWithItsHitBoxAndObstacle) {
    // Set before the battle, because the headquarters takes its gold per tick when it is built:
    // level 7 gives 7 + 19 = 26.
    PlayerDate::mPlayLevel = 7;
    EnterBattle(1);
    GameObject* go = SceneModeManager::m_Instance()->GetCurShowTowerArmy();
    ASSERT_EQ(Hq().GetObj(), go);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(0.0f, 0.0f, 15.8f));
    const float hp = static_cast<float>(UIStringCounter::m_Instance()->GetShuijingHP());
    EXPECT_EQ(Hq().SetGetHp(), hp);
    EXPECT_EQ(Hq().GetMaxHP(), hp);
    EXPECT_EQ(Hq().GetmGoidTime(), 10.0f);
    EXPECT_EQ(Hq().GetMGoldNum(), 26);
    EXPECT_TRUE(Hq().AudioTip);
    EXPECT_FALSE(Hq().Is_lime);
    EXPECT_TRUE(HqChild("mode")->ActiveSelf());
    EXPECT_FALSE(HqChild("eff_hudun")->ActiveSelf());
    EXPECT_FALSE(HqChild("effdead")->ActiveSelf());
    EXPECT_FALSE(HqChild("HpShow")->ActiveSelf());
    EXPECT_EQ(Hq().mNavMeshObstacle.Get(), go->GetComponent<engine::NavMeshObstacle>());
    EXPECT_EQ(Hq().mHpShowPoint(), HqChild("HpShowPoint")->GetTransform()->Position());
    const TriggerEnter* hitBox = go->GetComponent<TriggerEnter>();
    ASSERT_NE(hitBox, nullptr);
    EXPECT_EQ(hitBox->guardTiwerBase.lock(), Mode().playTower);

    // The next battle start builds a new headquarters on the same object and the box follows it.
    const std::weak_ptr<PlayGuardTower> first = Mode().playTower;
    EnterBattle(1);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(hitBox->guardTiwerBase.lock(), Mode().playTower);
}

TEST_F(HeadquartersTest, EverySceneSetsBasesCarryWhatTheBattleLooksUp) {
    const char* const children[] = {"mode",   "eff_hudun",         "effdead",
                                    "HpShow", "HpShow/hpProgress", "HpShowPoint"};
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    // Covers all four sets and both columns, the player's base and the enemy's, since battle code
    // looks the children up by name on whichever set is showing.
    for (int32_t id = 0; id < 4; ++id) {
        scenes->LoadOnceMode(id);
        scenes->ChangeGameScene(id);
        for (const auto column : {SceneModeManager::kTowerArmy, SceneModeManager::kTowerMonster}) {
            const std::string& name = scenes->mSceneNameList[id][column];
            GameObject* base = scenes->Instance(name);
            ASSERT_NE(base, nullptr) << name;
            EXPECT_NE(base->GetComponent<TriggerEnter>(), nullptr) << name;
            const engine::NavMeshObstacle* obstacle = base->GetComponent<engine::NavMeshObstacle>();
            ASSERT_NE(obstacle, nullptr) << name;
            EXPECT_FALSE(obstacle->Enabled()) << name << ": nobody is pushed before someone comes close";
            for (const char* child : children)
                EXPECT_NE(base->GetTransform()->Find(child), nullptr) << name << " lacks " << child;
        }
    }
}

TEST_F(HeadquartersTest, AHitUnderTheReliveShieldChangesNothingButATimeLimitBlowKeepsItsFlag) {
    EnterBattle(1);
    struct Case {
        const char* what;
        bool timeLimit;
    };
    // The time-limit row has to stay last: it leaves Is_lime set, and the blow after the loop
    // depends on that.
    const Case cases[] = {{"a monster's hit", false}, {"the time limit's blow", true}};
    for (const Case& c : cases) {
        Battle().IsRelive = false;
        const float full = Hq().GetMaxHP();
        Hq().Is_lime = c.timeLimit;
        hud_->flyTxts.clear();
        // The second row strikes for one more than the full HP, so it shows that the shield stops
        // even a blow that would destroy the base.
        Hq().Blool(c.timeLimit ? full + 1.0f : 10.0f);
        EXPECT_EQ(Hq().SetGetHp(), full) << c.what;
        EXPECT_TRUE(Hq().AudioTip) << c.what << ": the warning voice is still due";
        EXPECT_FALSE(Hq().HpShow()->IsShowing()) << c.what;
        EXPECT_TRUE(hud_->flyTxts.empty()) << c.what;
        EXPECT_TRUE(Battle().IsEnd) << c.what;
        EXPECT_EQ(Hq().Is_lime, c.timeLimit) << c.what;
    }
    // The shield over, a blow by damage finds the time-limit flag still set: no camera swing.
    Battle().IsRelive = true;
    const Vector3 cameraAt = camera_->GetTransform()->LocalPosition();
    Hq().Blool(Hq().GetMaxHP());
    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_TRUE(HqChild("effdead")->ActiveSelf()) << "the explosion runs at once";
    // Five frames are enough for a swing to move the camera visibly if one had started.
    RunFrames(5);
    EXPECT_EQ(camera_->GetTransform()->LocalPosition(), cameraAt);
}

TEST_F(HeadquartersTest, AHitShowsTheBarAndAFloatingNumberUnlessItKills) {
    EnterBattle(1);
    // Round numbers replace the HP the battle start gave, so the results can be read off: 200 less
    // 50 leaves 150, and the bar is filled to 0.75.
    Hq().Hp = Hq().mMaxHP = 200.0f;
    Hq().Blool(50.0f);
    EXPECT_EQ(Hq().SetGetHp(), 150.0f);
    EXPECT_TRUE(Hq().HpShow()->IsShowing());
    EXPECT_FLOAT_EQ(Hq().HpShow()->Fill(), 0.75f);
    ASSERT_EQ(hud_->flyTxts.size(), 1u);
    EXPECT_EQ(hud_->flyTxts[0].type, FlyTxtType::eMinusHp);
    EXPECT_EQ(hud_->flyTxts[0].num, 50);
    EXPECT_EQ(hud_->flyTxts[0].position, HqChild("HpShowPoint")->GetTransform()->Position());
    EXPECT_TRUE(Battle().IsEnd);
    // AudioTip is true while the warning voice is still due. The first hit that lands uses it up.
    EXPECT_FALSE(Hq().AudioTip);

    // The killing hit starts the fall: the bar goes and no number floats.
    hud_->flyTxts.clear();
    Hq().Blool(150.0f);
    EXPECT_EQ(Hq().SetGetHp(), 0.0f);
    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_FALSE(Hq().HpShow()->IsShowing());
    EXPECT_TRUE(hud_->flyTxts.empty());
    EXPECT_FALSE(moves_->IsMainCamreaMove) << "the camera swing locks the drag";
}

TEST_F(HeadquartersTest, HitsAfterTheFallLowerHpButDoNotStartTheDefeatAgain) {
    EnterBattle(1);
    const double t0 = Time::ElapsedPrecise();
    Hq().Blool(Hq().GetMaxHP());
    ASSERT_FALSE(Battle().IsEnd);
    for (int32_t i = 1; i <= 3; ++i) {
        Hq().Blool(5.0f);
        // The first blow took exactly the full HP, so HP stood at 0. It is not held there
        // afterwards: the three hits bring it to -5, -10 and -15.
        EXPECT_EQ(Hq().SetGetHp(), -5.0f * static_cast<float>(i));
    }
    // Leaves room for the whole defeat to play out, so a second one started by the later hits
    // would show up in the counts below.
    RunUntil(t0, 10.0);
    EXPECT_EQ(HudCount("EndGame(false, true)"), 1);
    // Once for the fall, once as the revive offer opens.
    EXPECT_EQ(HudCount("RoleIconExitAmin"), 2);
    EXPECT_TRUE(hud_->flyTxts.empty());
}

TEST_F(HeadquartersTest, TheTimeLimitsBlowDestroysAFullHeadquartersAtOnceWithoutTheCameraSwing) {
    EnterBattle(1);
    const std::shared_ptr<PlayBase> unit = AddPlayer(ArmyType::eArmySword_1, 20.0f);
    unit->mHP = 100.0f;
    const std::shared_ptr<Monter> monter = AddMonster(MonterArmyType::eArmySword_1, 60.0f);
    moves_->IsMainCamreaMove = true;
    // An unusual value on purpose: a fall by damage sets the scale to 1, so 0.5 surviving the blow
    // shows that this path does not touch it.
    Time::SetTimeScale(0.5f);
    const Vector3 cameraAt = camera_->GetTransform()->LocalPosition();
    const double t0 = Time::ElapsedPrecise();
    Hq().Is_lime = true;
    // One more than the full HP, so no rounding can leave the base standing. The flag has to be
    // set before the blow, which reads it to choose the path without the swing.
    Hq().Blool(Hq().GetMaxHP() + 1.0f);

    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_FALSE(Hq().AudioTip);
    EXPECT_TRUE(HudCalled("RoleIconExitAmin"));
    EXPECT_TRUE(HqChild("effdead")->ActiveSelf());
    EXPECT_EQ(unit->mHP, 0.0f);
    EXPECT_EQ(unit->stateType, PlayStateType::death);
    EXPECT_EQ(monter->stateType, PlayStateType::failed);
    EXPECT_TRUE(moves_->IsMainCamreaMove) << "no swing, so no drag lock";
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the time scale is left as it was";
    Time::SetTimeScale(1.0f);

    // The same timeline as a fall by damage, from 0.
    RunUntil(t0, 1.15);
    EXPECT_TRUE(HqChild("mode")->ActiveSelf());
    RunUntil(t0, 1.25);
    EXPECT_FALSE(HqChild("mode")->ActiveSelf());
    RunUntil(t0, 3.85);
    EXPECT_TRUE(HudCalled("EndGame(false, true)"));
    // The flag is cleared by the end of the defeat, unlike under the shield, where it stays set.
    EXPECT_FALSE(Hq().Is_lime);
    EXPECT_EQ(camera_->GetTransform()->LocalPosition(), cameraAt);
}

TEST_F(HeadquartersTest, TheObstacleIsOnOnlyWhileSomeoneStandsStrictlyNearerThanTwo) {
    EnterBattle(1);
    const Vector3 at = Hq().GetPos();
    struct Case {
        const char* who;
        float distance;
        bool on;
    };
    // 1.99 is near enough and 2.0 is not. Each row that switches the obstacle on, except the last,
    // is followed by one that must switch it off again, so both directions are covered.
    const Case cases[] = {{"nobody", 0.0f, false}, {"unit", 1.5f, true},     {"unit", 2.0f, false},
                          {"unit", 3.0f, false},   {"monster", 1.99f, true}, {"monster", 2.0f, false},
                          {"monster", 0.0f, true}};
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        // Across the lane, so that the distance is exact.
        const Vector3 standing = at + Vector3(c.distance, 0.0f, 0.0f);
        if (std::string(c.who) == "unit")
            AddPlayer(ArmyType::eArmySword_1)->GetObj()->GetTransform()->SetPosition(standing);
        if (std::string(c.who) == "monster")
            AddMonster(MonterArmyType::eArmySword_1)->GetObj()->GetTransform()->SetPosition(standing);
        // A far unit of the other list changes nothing.
        AddMonster(MonterArmyType::eArmyShooter_2, at.z + 30.0f);
        // A step of no time is enough: the distance is looked at afresh on each Run and does not
        // hang on a timer.
        Hq().Run(0.0f);
        EXPECT_EQ(Hq().IsNavMesh(), c.on) << c.who << " at " << c.distance;
        EXPECT_EQ(Hq().mNavMeshObstacle->Enabled(), c.on) << c.who << " at " << c.distance;
    }
}

TEST_F(HeadquartersTest, TheBarHidesThreeSecondsAfterTheLastHit) {
    EnterBattle(1);
    Hq().Blool(1.0f);
    Hq().Run(2.0f);
    Hq().Blool(1.0f);
    // 4.9 s after the first hit but only 2.9 s after the second. The last 0.1 s completes the
    // three seconds, and reaching the limit exactly already hides the bar.
    Hq().Run(2.9f);
    EXPECT_TRUE(Hq().HpShow()->IsShowing()) << "the second hit restarted the timer";
    Hq().Run(0.1f);
    EXPECT_FALSE(Hq().HpShow()->IsShowing());
}

TEST(PlayGuardTower, TheCameraSwingTakesTheFifthRootOfTheDistancePlusOneLessAHalf) {
    struct Case {
        float zCam;
        float zFail;
        float seconds;
    };
    // The distance is taken without its sign. From -4.3 to -7 it is 2.7, and the fifth root of 3.7
    // less 0.5 is about 0.799; from -9 to -7 it is 2, which gives about 0.746. With no distance at
    // all, 1 - 0.5 leaves 0.5 s.
    const Case cases[] = {{-4.3f, -7.0f, 0.7990933f},
                          {-4.3f, -9.0f, 0.9163643f},
                          {40.0f, -7.0f, 1.6689435f},
                          {-9.0f, -7.0f, 0.7457309f},
                          {-7.0f, -7.0f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PlayGuardTower::CameraSwingTime(c.zCam, c.zFail), c.seconds)
            << c.zCam << " to " << c.zFail;
    }
}

TEST_F(HeadquartersTest, TheDefeatByDamageFollowsItsTimeline) {
    struct Case {
        bool tall;
        float zCam;
    };
    // The second case starts with the camera at the defeat view already: the swing still takes 0.5 s.
    const Case cases[] = {{false, -4.3f}, {true, -9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tall ? "tall screen" : "wide screen");
        EnterBattle(1);
        // The first row ends with EndGame in the log, which would satisfy the second row's checks
        // before its own defeat got that far.
        hud_->calls.clear();
        GreySetManager::m_Instance()->IsGreyScreen = false;
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        const std::shared_ptr<PlayBase> unit = AddPlayer(ArmyType::eArmyShooter_2, 22.0f);
        unit->mHP = 80.0f;
        unit->stateType = PlayStateType::attack;
        const std::shared_ptr<Monter> monter = AddMonster(MonterArmyType::eArmySword_1, 17.0f);
        monter->stateType = PlayStateType::attack;
        // Comes before camera_StartFailPosZ(), whose answer follows the screen shape, as does the
        // field of view expected at the end.
        CameraMove::IsX = c.tall;
        const float zFail = Battle().camera_StartFailPosZ();
        const float fieldOfView = c.tall ? 21.0f : 16.0f;
        // The starting values differ from the defeat view in x and y, so the moves show. The rig's
        // z of 33 is not part of the move and must come through unchanged.
        cameraMove_->GetTransform()->SetPosition({3.0f, 5.0f, 33.0f});
        camera_->GetTransform()->SetLocalPosition({1.0f, 14.0f, c.zCam});
        camera_->GetComponent<engine::Camera>()->SetFieldOfView(40.0f);
        moves_->IsMainCamreaMove = true;
        Time::SetTimeScale(0.8f);
        const double T = PlayGuardTower::CameraSwingTime(c.zCam, zFail);
        // Each step is looked for this long before its time and this long after, which pins it
        // down without asking for an exact frame.
        constexpr double kMargin = 0.05;

        const double t0 = Time::ElapsedPrecise();
        Hq().Blool(Hq().GetMaxHP());
        EXPECT_FALSE(Battle().IsEnd);
        // The fall sets the scale to 1 at once, so the swing runs at normal speed whatever the
        // fight was running at.
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(moves_->IsMainCamreaMove);

        RunUntil(t0, T - kMargin);
        // Until the swing is over only the fight has stopped: no explosion yet, the icons stay,
        // and units keep the state they were in.
        EXPECT_FALSE(HqChild("effdead")->ActiveSelf());
        EXPECT_FALSE(HudCalled("RoleIconExitAmin"));
        EXPECT_EQ(unit->stateType, PlayStateType::attack);
        RunUntil(t0, T + kMargin);
        // The end of the swing sets off the explosion and the icons' exit together, kills the
        // player's units and puts the monsters into failed.
        EXPECT_EQ(camera_->GetTransform()->LocalPosition(), Vector3(0.0f, 12.0f, zFail));
        EXPECT_TRUE(HqChild("effdead")->ActiveSelf());
        EXPECT_TRUE(HudCalled("RoleIconExitAmin"));
        EXPECT_EQ(unit->mHP, 0.0f);
        EXPECT_EQ(unit->stateType, PlayStateType::death);
        EXPECT_EQ(monter->stateType, PlayStateType::failed);

        RunUntil(t0, T + 1.0 + kMargin);
        // The zoom from 40 to the defeat's field of view is done one second after the swing.
        EXPECT_FLOAT_EQ(camera_->GetComponent<engine::Camera>()->FieldOfView(), fieldOfView);
        RunUntil(t0, T + 1.2 - kMargin);
        EXPECT_TRUE(HqChild("mode")->ActiveSelf());
        RunUntil(t0, T + 1.2 + kMargin);
        // The model goes 1.2 s after the swing, while the explosion covers it, and the screen
        // turns grey only 0.1 s later. The checks in between keep these two steps apart.
        EXPECT_FALSE(HqChild("mode")->ActiveSelf());
        EXPECT_FALSE(GreySetManager::m_Instance()->IsGreyScreen);
        RunUntil(t0, T + 1.3 + kMargin);
        EXPECT_TRUE(GreySetManager::m_Instance()->IsGreyScreen);

        RunUntil(t0, T + 2.8 - kMargin);
        EXPECT_TRUE(EnemyAttacked::m_Instance()->IsCountDownTime);
        EXPECT_EQ(monter->stateType, PlayStateType::failed);
        RunUntil(t0, T + 2.8 + kMargin);
        // 2.8 s after the swing the countdown stops, the monsters pass from failed to win, and the
        // game slows to 0.55.
        EXPECT_FALSE(EnemyAttacked::m_Instance()->IsCountDownTime);
        EXPECT_EQ(monter->stateType, PlayStateType::win);
        EXPECT_EQ(Time::TimeScale(), 0.55f);

        // This last second is game time. At a scale of 0.55 it takes about 1.8 s of real time.
        RunUntil(t0, T + 3.8 - kMargin);
        EXPECT_FALSE(HudCalled("EndGame(false, true)"));
        RunUntil(t0, T + 3.8 + kMargin);
        EXPECT_EQ(HudCount("EndGame(false, true)"), 1);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // The rig is back in the middle at height 12, ready for whatever view comes next, with its
        // own z kept.
        EXPECT_EQ(cameraMove_->GetTransform()->Position(), Vector3(0.0f, 12.0f, 33.0f));
    }
}

TEST_F(HeadquartersTest, ALaterBattleStartStopsTheFallenHeadquartersPendingSteps) {
    EnterBattle(1);
    const double t0 = Time::ElapsedPrecise();
    Hq().Is_lime = true;
    Hq().Blool(Hq().GetMaxHP() + 1.0f);
    // Half a second in, the explosion is running but the model has not yet gone, so every later
    // step is still pending when the new battle starts.
    RunUntil(t0, 0.5);
    EnterBattle(1);
    // Well past 3.8 s, when the old defeat would have ended the battle. EnterBattle set the
    // countdown, the time scale and IsEnd itself, so a leftover step would show here by changing
    // them.
    RunUntil(t0, 6.0);
    EXPECT_TRUE(HqChild("mode")->ActiveSelf());
    EXPECT_FALSE(GreySetManager::m_Instance()->IsGreyScreen);
    EXPECT_TRUE(EnemyAttacked::m_Instance()->IsCountDownTime);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(HudCalled("EndGame(false, true)"));
    EXPECT_TRUE(Battle().IsEnd);
}

TEST_F(HeadquartersTest, GoldTicksPayTheLevelsGoldWithItsFloatingNumber) {
    struct Case {
        int32_t level;
        int32_t ticks;
    };
    const Case cases[] = {{1, 1}, {12, 3}};
    for (const Case& c : cases) {
        // Level first, then the battle, as the gold per tick is fixed at the build. The starting
        // gold is set afterwards so that the sum begins at 100.
        PlayerDate::mPlayLevel = c.level;
        EnterBattle(1);
        Battle().goldNum = 100;
        hud_->flyTxts.clear();
        for (int32_t i = 0; i < c.ticks; ++i)
            Hq().AddGoid(Hq().GetMGoldNum());
        // Level 1 pays 20 and level 12 pays 31, so three ticks at level 12 bring 100 to 193. Each
        // tick floats its own number; they are not added up into one.
        const int32_t perTick = c.level + 19;
        EXPECT_EQ(Battle().goldNum, 100 + perTick * c.ticks) << "level " << c.level;
        EXPECT_EQ(hud_->shownGold, Battle().goldNum);
        ASSERT_EQ(hud_->flyTxts.size(), static_cast<size_t>(c.ticks));
        EXPECT_EQ(hud_->flyTxts.back().type, FlyTxtType::eAddGold);
        EXPECT_EQ(hud_->flyTxts.back().num, perTick);
        EXPECT_EQ(hud_->flyTxts.back().position, Hq().mHpShowPoint());
    }
}

TEST_F(HeadquartersTest, ABareObjectIsLoggedAndStillFallsToTheEndOfTheBattle) {
    GameObject* bare = GameObject::Create("bare_hq");
    // Built by hand on an object without children or components. EnterBattle is not used here, so
    // the two battle flags have to be set as well.
    Mode().playTower = PlayGuardTower::Create(bare, 100.0f, 10.0f, {0.0f, 0.0f, 15.8f});
    Battle().IsEnd = true;
    Battle().IsRelive = true;
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "has no hit box"));
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "has no navigation obstacle"));
    // Stands right on the base, so that Run goes through the case that would switch the obstacle
    // on while there is none to switch.
    AddPlayer(ArmyType::eArmySword_1, 15.8f);
    Hq().Run(0.5f);
    Hq().Blool(40.0f);
    ASSERT_EQ(hud_->flyTxts.size(), 1u);
    EXPECT_EQ(hud_->flyTxts.back().position, Vector3(0.0f, 0.0f, 15.8f)) << "numbers start at the base";
    const double t0 = Time::ElapsedPrecise();
    // The first hit left 60 of the 100 HP, so this one brings it to exactly 0 and starts the fall.
    Hq().Blool(60.0f);
    RunUntil(t0, 8.0);
    EXPECT_TRUE(HudCalled("EndGame(false, true)"));

    // Without any scene object at all nothing breaks either.
    const std::shared_ptr<PlayGuardTower> none = PlayGuardTower::Create(nullptr, 10.0f, 10.0f, {});
    none->Run(1.0f);
    // 20 against 10 HP, so the fall itself also starts with no object to show it on.
    none->Blool(20.0f);
    EXPECT_FALSE(none->IsNavMesh());
}

// Sounds, as the audio device hears them; skipped while the sound player only logs.
TEST_F(HeadquartersTest, TheAppearanceSoundFollowsTheSceneSetAfterAThirdOfASecond) {
    struct Case {
        int32_t sceneId;
        const char* sound;
    };
    const Case cases[] = {
        {0, "soure_wofangwuzi"}, {1, "soure_shuijingchuxian"}, {2, "soure_shuijingchuxian"}};
    for (const Case& c : cases) {
        EnterBattle(c.sceneId);
        // A battle start replaced before its sound leaves one sound only.
        EnterBattle(c.sceneId);
        // Cleared after both battle starts, so the recording holds only what comes from here on:
        // nothing at 0.25 s and one clip by 0.4 s.
        audio_->Clear();
        const double t0 = Time::ElapsedPrecise();
        RunUntil(t0, 0.25);
        EXPECT_TRUE(Heard().empty()) << "set " << c.sceneId;
        RunUntil(t0, 0.4);
        if (SoundPlayerIsStandIn()) GTEST_SKIP() << "the sound player does not reach the audio device yet";
        EXPECT_EQ(Heard(), std::vector<std::string>{c.sound}) << "set " << c.sceneId;
    }
}

TEST_F(HeadquartersTest, HitsSoundTheWarningOnceTheHitAlwaysAndNothingUnderTheShield) {
    struct Case {
        const char* what;
        int32_t sceneId;
        bool relive;
        bool timeLimit;
        std::vector<float> hits;  // a negative entry is a killing blow of mMaxHP + 1
        std::vector<std::string> heard;
    };
    // The warning voice comes before the hit sound, and only for the first hit. The time limit
    // silences it, and its killing blow sounds the explosion at once, with a different clip on set
    // 0. After a fall by damage the explosion waits for the swing, at least 0.5 s, and so is not
    // heard here.
    const Case cases[] = {
        {"under the shield", 1, false, false, {10.0f, 10.0f}, {}},
        {"two hits", 1, true, false, {10.0f, 10.0f}, {"sound_shaonv2", "soure_jizhong", "soure_jizhong"}},
        {"under the time limit", 1, true, true, {10.0f}, {"soure_jizhong"}},
        {"the killing hit", 1, true, false, {-1.0f}, {"sound_shaonv2", "soure_jizhong"}},
        {"the time limit's blow", 1, true, true, {-1.0f}, {"soure_shuijingtabaozha", "soure_jizhong"}},
        {"the time limit's blow on the first set",
         0,
         true,
         true,
         {-1.0f},
         {"soure_wuziduibaozha", "soure_jizhong"}},
        {"hits after the fall",
         1,
         true,
         false,
         {-1.0f, 5.0f},
         {"sound_shaonv2", "soure_jizhong", "soure_jizhong"}},
    };
    for (const Case& c : cases) {
        EnterBattle(c.sceneId);
        // Lets the appearance sound of the new battle go by before the recording is cleared, so
        // that only the hits are compared.
        RunFrames(30);
        // Set after EnterBattle, which turns IsRelive on and builds a new headquarters; set
        // earlier, both values would be lost.
        Battle().IsRelive = c.relive;
        Hq().Is_lime = c.timeLimit;
        audio_->Clear();
        for (const float hit : c.hits)
            Hq().Blool(hit < 0.0f ? Hq().GetMaxHP() + 1.0f : hit);
        RunFrames(2);
        if (SoundPlayerIsStandIn()) GTEST_SKIP() << "the sound player does not reach the audio device yet";
        EXPECT_EQ(Heard(), c.heard) << c.what;
    }
}

}  // namespace
