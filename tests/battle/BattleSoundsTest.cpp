// The battle's movement sounds: who the scans pick and where the sounds play, the mute rule, the one
// 0.3 s throttle shared by every active kind, the random voice line and the running-sound preload.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleFixture.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ABManagerDepend.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Runs the battle's scan and playback steps by hand against a recording audio device, so a test
// reads back which clips were started. The flags, positions and throttle live in the battle
// manager, not here, which is why set-up and tear-down both reset them.
class BattleSoundsTest : public BattleFixture {
public:
    // The cases' field set-ups put units on through these.
    using BattleFixture::AddMonster;
    using BattleFixture::AddPlayer;

    // The base comes first because Mode() and Battle() need the manager it stores. The recording
    // device is in place before a test asks for a sound, and the fixed seed makes the random clip
    // numbers and waits repeat from run to run.
    void SetUp() override {
        BattleFixture::SetUp();
        ABManagerDepend::m_Instance()->Init({});
        PoolManager::Instance()->Clear();
        audio_ = &RecordingAudioDevice::Install();
        PlayerDate::mIsMute = false;
        Random::InitState(7);
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        ResetSoundState();
    }
    // The mute flag and the level type belong to objects that outlive the test, so both are put
    // back here. Units, sound state and pool are emptied before the base tears the world down.
    void TearDown() override {
        PlayerDate::mIsMute = false;
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::None;
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        ResetSoundState();
        PoolManager::Instance()->Clear();
        BattleFixture::TearDown();
    }
    // A leftover addTime would shift the frames a later case expects: starting at 0.25, a lone
    // kind would play on frame 1 instead of frame 5. The falling-back flags need clearing by hand
    // too, since a scan that finds a charging unit leaves them set. The zeroed positions give the
    // z of 0 that cases expect for a side with nobody chosen.
    void ResetSoundState() {
        ModeLogicManager& b = Battle();
        b.Is_playaAudioRun = b.is_beakAudio = b.Is_monterAudioRun = b.is_monterbeakAudio = false;
        b.Is_zhaDanAudio = b.IsbossAudioRun = false;
        b.PlayendPos = b.monterEndPos = b.zhadanPos = Vector3::Zero();
        b.addTime = 0.0f;
        b.audioGameList.clear();
    }

    // An animator standing in `state` on its base layer.
    static void StandIn(Character& unit, const std::string& state) {
        // Indexing the null document makes it an object, and push_back turns the null entry into
        // an array, so neither is created first. Idle is always listed, so passing "Idle" as the
        // state would list that name twice.
        nlohmann::json doc;
        doc["states"].push_back({{"name", "Idle"}, {"length", 1.0}, {"loop", true}});
        doc["states"].push_back({{"name", state}, {"length", 1.0}, {"loop", true}});
        auto* animator = unit.GetObj()->AddComponent<Animator>();
        animator->SetController(AnimatorController::FromJson("sounds_test", doc, "sounds_test.json"));
        animator->Play(state, 0);
        // A zero-length update lets the played state take hold without moving the clip on, so a
        // scan right after this helper can see it.
        animator->Update(0.0f);
        unit.CachedAnimator = Ref<Animator>(animator);
    }

    // One frame of the battle's sounds, `seconds` long.
    void SoundFrame(float seconds) {
        // The clock is set first because the throttle adds up frame lengths, and the scan runs
        // before playback because playback goes by the flags and positions the scan leaves. No
        // world frame is run, so units stay where the test put them.
        Time::BeginFrame(seconds, seconds);
        Battle().ScanBattleSounds();
        Battle().PlayThrottledSounds();
    }
    // The clips the device started, in order.
    std::vector<std::string> Started() const {
        // Covers the calls since the device was installed or last cleared, so the list grows from
        // frame to frame. A caller that wants one frame's sounds compares the size before and
        // after.
        std::vector<std::string> clips;
        for (const RecordingAudioDevice::Call& call : audio_->Calls()) {
            if (call.kind == RecordingAudioDevice::CallKind::Start) clips.push_back(call.clip);
        }
        return clips;
    }

    // Borrowed from Install in SetUp and not deleted here.
    RecordingAudioDevice* audio_ = nullptr;
};

// Hands back the pointer it was given, so a test can wrap AddPlayer and keep the unit in one
// expression.
std::shared_ptr<PlayBase> Charging(std::shared_ptr<PlayBase> unit) {
    unit->stateType = PlayStateType::charge;
    return unit;
}

// Each row builds a field, runs one scan from a reset state and compares four flags and three
// positions. The units in a row stand at different depths, so the position tells which one was
// picked, not merely that one was. They are given no agent here, so a runner is chosen by its
// state alone.
TEST_F(BattleSoundsTest, TheScansPickTheFirstChargingUnitOfEachSideAndTheBombers) {
    struct Case {
        const char* name;
        std::function<void(BattleSoundsTest&)> field;
        bool playRun, monterRun, bomber, boss;
        // A z of 0 stands for nobody chosen, which works because no row places a unit at 0.
        float playZ, monterZ, bomberZ;
    };
    auto player = [](BattleSoundsTest& t, ArmyType type, float z, PlayStateType state) {
        t.AddPlayer(type, z)->stateType = state;
    };
    auto monster = [](BattleSoundsTest& t, MonterArmyType type, float z, PlayStateType state) {
        t.AddMonster(type, z)->stateType = state;
    };
    const Case cases[] = {
        {"an empty field", [](BattleSoundsTest&) {}, false, false, false, false, 0, 0, 0},
        {"the first charging player unit in list order",
         [&](BattleSoundsTest& t) {
             // The unit at 20 is first in the list but does not charge, so it is passed over.
             // Those at 25 and 30 both charge, and the earlier entry wins, giving 25.
             player(t, ArmyType::eArmySword_1, 20, PlayStateType::graud);
             player(t, ArmyType::eArmySword_1, 25, PlayStateType::charge);
             player(t, ArmyType::eArmyShooter_2, 30, PlayStateType::charge);
         },
         true, false, false, false, 25, 0, 0},
        {"the first charging monster",
         [&](BattleSoundsTest& t) {
             monster(t, MonterArmyType::eArmySword_1, 60, PlayStateType::attack);
             monster(t, MonterArmyType::eArmyShooter_2, 64, PlayStateType::charge);
         },
         false, true, false, false, 0, 64, 0},
        {"a player bomber goes before a monster bomber",
         [&](BattleSoundsTest& t) {
             // Both bombers raise the same flag, so only the position tells them apart: 22 is the
             // player's, 60 the monster's. Both are attacking, which shows that a bomber need not
             // charge to be heard.
             player(t, ArmyType::eArmyMill_5, 22, PlayStateType::attack);
             monster(t, MonterArmyType::eArmyBoss_ZhaDanRen_9, 60, PlayStateType::attack);
         },
         false, false, true, false, 0, 0, 22},
        {"a monster bomber alone",
         [&](BattleSoundsTest& t) {
             monster(t, MonterArmyType::eArmyBoss_ZhaDanRen_9, 61, PlayStateType::graud);
         },
         false, false, true, false, 0, 0, 61},
        {"a charging boss off a boss level is only a monster",
         [&](BattleSoundsTest& t) {
             // The loop has set the level type to LevelAttack, so the boss flag stays down while
             // the boss still counts as a charging monster at 66.
             monster(t, MonterArmyType::eArmyBoss_xingxing_6, 66, PlayStateType::charge);
         },
         false, true, false, false, 0, 66, 0},
        {"a charging boss on a boss level moves the monsters' sounds to it",
         [&](BattleSoundsTest& t) {
             // The row changes the level type itself and the loop sets it back before the next
             // one. The sword monster at 60 is first in the list, yet the expected depth is 66:
             // the boss takes over the monsters' position.
             LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
             monster(t, MonterArmyType::eArmySword_1, 60, PlayStateType::charge);
             monster(t, MonterArmyType::eArmyBoss_xingxing_6, 66, PlayStateType::charge);
         },
         false, true, false, true, 0, 66, 0},
        {"a boss that does not charge",
         [&](BattleSoundsTest& t) {
             // The same field with the boss attacking: it raises no flag and moves nothing, so the
             // monsters' sound stays with the sword unit at 60.
             LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
             monster(t, MonterArmyType::eArmySword_1, 60, PlayStateType::charge);
             monster(t, MonterArmyType::eArmyBoss_xingxing_6, 66, PlayStateType::attack);
         },
         false, true, false, false, 0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous row left has to go before c.field runs. The level type is also put
        // back before that call, not after it, because c.field may change it.
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
        ResetSoundState();
        c.field(*this);
        Battle().ScanBattleSounds();
        EXPECT_EQ(Battle().Is_playaAudioRun, c.playRun);
        EXPECT_EQ(Battle().Is_monterAudioRun, c.monterRun);
        EXPECT_EQ(Battle().Is_zhaDanAudio, c.bomber);
        EXPECT_EQ(Battle().IsbossAudioRun, c.boss);
        EXPECT_FLOAT_EQ(Battle().PlayendPos.z, c.playZ);
        EXPECT_FLOAT_EQ(Battle().monterEndPos.z, c.monterZ);
        EXPECT_FLOAT_EQ(Battle().zhadanPos.z, c.bomberZ);
    }
}

// Units stay in the charge state where their agent stops them a little short of a slot or at a
// barricade; a charging unit is heard only while its agent walks.
TEST_F(BattleSoundsTest, AChargingUnitIsHeardOnlyWhileItsAgentWalks) {
    enum class Feet { Walks, Stands, Off };
    // An agent that walks 30 units on, stands at its destination or is switched off.
    auto withAgent = [](GameObject* obj, Feet feet) {
        auto* agent = obj->AddComponent<NavMeshAgent>();
        agent->SetSpeed(4.0f);
        const Vector3 at = obj->GetTransform()->Position();
        // Stands and Off get the same destination, the unit's own spot, and differ only in whether
        // the agent is enabled. Their different results below therefore come from that switch
        // alone.
        agent->SetDestination(feet == Feet::Walks ? Vector3{at.x, at.y, at.z + 30.0f} : at);
        if (feet == Feet::Off) agent->SetEnabled(false);
    };
    auto player = [&](BattleSoundsTest& t, float z, Feet feet) {
        auto unit = Charging(t.AddPlayer(ArmyType::eArmySword_1, z));
        withAgent(unit->GetObj(), feet);
    };
    auto monster = [&](BattleSoundsTest& t, MonterArmyType type, float z, Feet feet) {
        auto unit = t.AddMonster(type, z);
        unit->stateType = PlayStateType::charge;
        withAgent(unit->GetObj(), feet);
    };
    struct Case {
        const char* name;
        std::function<void(BattleSoundsTest&)> field;
        bool playRun, monterRun, boss;
        float playZ, monterZ;
    };
    const Case cases[] = {
        {"a walking charger is heard", [&](BattleSoundsTest& t) { player(t, 20, Feet::Walks); }, true, false,
         false, 20, 0},
        {"a standing charger is not", [&](BattleSoundsTest& t) { player(t, 26, Feet::Stands); }, false, false,
         false, 0, 0},
        {"a standing charger first in the list gives way to a walking one",
         [&](BattleSoundsTest& t) {
             // The charger at 26 comes first but has nowhere left to go, so the scan passes on to
             // the one at 30.
             player(t, 26, Feet::Stands);
             player(t, 30, Feet::Walks);
         },
         true, false, false, 30, 0},
        {"a charger without an agent on the ground goes by its state",
         [&](BattleSoundsTest& t) { player(t, 24, Feet::Off); }, true, false, false, 24, 0},
        {"a standing monster is not heard",
         [&](BattleSoundsTest& t) { monster(t, MonterArmyType::eArmySword_1, 63, Feet::Stands); }, false,
         false, false, 0, 0},
        {"a walking monster is",
         [&](BattleSoundsTest& t) { monster(t, MonterArmyType::eArmySword_1, 70, Feet::Walks); }, false, true,
         false, 0, 70},
        {"a standing boss does not walk on a boss level",
         [&](BattleSoundsTest& t) {
             // With the boss standing, its flag stays down and the monsters' sound stays near 60,
             // with the walking sword unit.
             LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
             monster(t, MonterArmyType::eArmySword_1, 60, Feet::Walks);
             monster(t, MonterArmyType::eArmyBoss_xingxing_6, 66, Feet::Stands);
         },
         false, true, false, 0, 60},
        {"a walking boss does",
         [&](BattleSoundsTest& t) {
             // Only the boss's feet differ from the row above, and that raises the flag and moves
             // the sound to about 66.
             LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
             monster(t, MonterArmyType::eArmySword_1, 60, Feet::Walks);
             monster(t, MonterArmyType::eArmyBoss_xingxing_6, 66, Feet::Walks);
         },
         false, true, true, 0, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
        ResetSoundState();
        c.field(*this);
        // A destination alone is not yet a step, so the frame has to run before the scan.
        RunFrames(1);  // the agents take a step
        Battle().ScanBattleSounds();
        EXPECT_EQ(Battle().Is_playaAudioRun, c.playRun);
        EXPECT_EQ(Battle().Is_monterAudioRun, c.monterRun);
        EXPECT_EQ(Battle().IsbossAudioRun, c.boss);
        // Where the chosen unit stands after its step.
        if (c.playRun) {
            // The unit has left its starting z, hence the tolerance. At speed 4, 1.5 units allow
            // 0.375 s of walking and stay well below the gaps of 4 and 6 between the units of a
            // row, so a wrong pick still fails. Where no run is expected the position is not
            // compared.
            EXPECT_NEAR(Battle().PlayendPos.z, c.playZ, 1.5f);
        }
        if (c.monterRun) {
            EXPECT_NEAR(Battle().monterEndPos.z, c.monterZ, 1.5f);
        }
    }
}

// Takes one field through four scans: both sides falling back, a forward runner put first, muted,
// and nobody charging. Their order matters, because each later scan starts from the flags the one
// before it left.
TEST_F(BattleSoundsTest, TheFallingBackRunIsSeenInItsStateAndForgottenOnlyWhenNobodyCharges) {
    auto back = Charging(AddPlayer(ArmyType::eArmySword_1, 30));
    StandIn(*back, "moveBeak");
    auto monsterBack = AddMonster(MonterArmyType::eArmySword_1, 60);
    monsterBack->stateType = PlayStateType::charge;
    StandIn(*monsterBack, "moveBeak");
    Battle().ScanBattleSounds();
    EXPECT_TRUE(Battle().is_beakAudio);
    EXPECT_TRUE(Battle().is_monterbeakAudio);

    // A forward runner in front keeps the flag: it is cleared only when nobody charges.
    auto forward = Charging(AddPlayer(ArmyType::eArmySword_1, 40));
    StandIn(*forward, "Move");
    // The swap puts the forward runner first, so the scan picks it, as the depth of 40 instead of
    // 30 confirms. The flag stays up although the picked unit is in "Move", so a raised flag does
    // not prove that this unit is falling back.
    std::swap(Mode().playBaseList.front(), Mode().playBaseList.back());
    Battle().ScanBattleSounds();
    EXPECT_TRUE(Battle().is_beakAudio);
    EXPECT_FLOAT_EQ(Battle().PlayendPos.z, 40.0f);

    // Muted: the running flags go, the falling-back flags stay as they were.
    PlayerDate::mIsMute = true;
    // A charging boss on a boss level and a bomber would raise their flags with the sound on, so
    // the false values below come from the mute rule and not from an empty field.
    LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
    AddMonster(MonterArmyType::eArmyBoss_xingxing_6, 66)->stateType = PlayStateType::charge;
    AddPlayer(ArmyType::eArmyMill_5, 22);
    Battle().ScanBattleSounds();
    EXPECT_FALSE(Battle().Is_playaAudioRun);
    EXPECT_FALSE(Battle().Is_monterAudioRun);
    EXPECT_FALSE(Battle().Is_zhaDanAudio);
    EXPECT_FALSE(Battle().IsbossAudioRun);
    EXPECT_TRUE(Battle().is_beakAudio);
    EXPECT_TRUE(Battle().is_monterbeakAudio);
    // Thirty frames of 0.0625 s make 1.875 s, over six times the 0.3 s throttle, so a sound would
    // have had ample time to start.
    for (int32_t i = 0; i < 30; ++i)
        SoundFrame(0.0625f);
    EXPECT_TRUE(Started().empty());

    // Unmuting has to come before the last scan: a muted scan leaves the falling-back flags alone,
    // and they would stay true.
    PlayerDate::mIsMute = false;
    // Both sides leave the charge state completely, since one remaining charger would keep its
    // side's flag up.
    for (const auto& unit : Mode().playBaseList)
        unit->stateType = PlayStateType::graud;
    for (const auto& monter : Mode().monterBaseList)
        monter->stateType = PlayStateType::graud;
    Battle().ScanBattleSounds();
    EXPECT_FALSE(Battle().is_beakAudio);
    EXPECT_FALSE(Battle().is_monterbeakAudio);
}

// Records over 30 frames which frame started which clip. The expected frames follow from counting
// the throttle calls from 0: each adds 1/16 s to the shared accumulator, and calls 5, 10, 15 and
// so on find it full, because the call that plays empties it and then adds its own frame. A step
// of 1/16 is exact in a float, so five of them are 0.3125 and no rounding can move a sound to
// another frame.
TEST_F(BattleSoundsTest, ActiveKindsShareOneThrottleAndTheFirstThatFindsItFullPlays) {
    struct Case {
        const char* name;
        std::function<void(BattleSoundsTest&)> field;
        // The frames of 1/16 s on which a sound starts, over 30 frames, and the clip prefix of each.
        std::vector<int32_t> frames;
        // Entry i goes with entry i of frames and holds just the start of the clip name, as the
        // number after it is random.
        std::vector<std::string> clips;
    };
    // The monsters run back here, so that their footsteps ("soure_fanhuipaobu") tell them apart.
    auto monsterBack = [](BattleSoundsTest& t, float z) {
        auto monter = t.AddMonster(MonterArmyType::eArmySword_1, z);
        monter->stateType = PlayStateType::charge;
        StandIn(*monter, "moveBeak");
    };
    const std::string p = "soure_xiangqianpaobu", m = "soure_fanhuipaobu", z = "soure_zhadanrenbenpao",
                      b = "soure_bosszoulu";
    const Case cases[] = {
        // One kind: the accumulator reaches 0.3 after five frames of 1/16 s and plays on the sixth.
        {"one kind",
         [](BattleSoundsTest& t) { Charging(t.AddPlayer(ArmyType::eArmySword_1, 25)); },
         {5, 10, 15, 20, 25},
         {p, p, p, p, p}},
        // Two kinds fill it twice a frame, so a footstep plays about every 0.15 s, from whichever call
        // finds it full.
        {"both armies",
         [&](BattleSoundsTest& t) {
             // In frame f the player is call 2f and the monsters call 2f + 1. Call 5 is the
             // monsters' in frame 2, call 10 the player's in frame 5 and call 15 the monsters' in
             // frame 7, so the two sides take turns.
             Charging(t.AddPlayer(ArmyType::eArmySword_1, 25));
             monsterBack(t, 60);
         },
         {2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27},
         {m, p, m, p, m, p, m, p, m, p, m}},
        // Four kinds, called every frame in the order boss walk, bombers, player, monsters.
        {"four kinds",
         [&](BattleSoundsTest& t) {
             // In frame f the boss walk is call 4f, the bombers 4f + 1, the player 4f + 2 and the
             // monsters 4f + 3. Call 5 gives the bomber in frame 1, call 10 the player in frame 2,
             // call 15 the monsters in frame 3 and call 20 the boss in frame 5, which leaves frame
             // 4 silent.
             LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelBoss;
             Charging(t.AddPlayer(ArmyType::eArmySword_1, 25));
             t.AddPlayer(ArmyType::eArmyMill_5, 22)->stateType = PlayStateType::attack;
             monsterBack(t, 60);
             t.AddMonster(MonterArmyType::eArmyBoss_xingxing_6, 66)->stateType = PlayStateType::charge;
         },
         {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26, 27, 28},
         {z, p, m, b, z, p, m, b, z, p, m, b, z, p, m, b, z, p, m, b, z, p, m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
        ResetSoundState();
        audio_->Clear();
        c.field(*this);
        std::vector<int32_t> frames;
        std::vector<std::string> clips;
        for (int32_t frame = 0; frame < 30; ++frame) {
            // The growth of the list around one frame gives that frame's starts. Two in one frame
            // would enter its number twice and fail the comparison.
            const size_t before = Started().size();
            SoundFrame(0.0625f);
            const std::vector<std::string> now = Started();
            for (size_t i = before; i < now.size(); ++i) {
                frames.push_back(frame);
                clips.push_back(now[i]);
            }
        }
        EXPECT_EQ(frames, c.frames);
        // The loop indexes both lists together, so a different size has to end the test here.
        ASSERT_EQ(clips.size(), c.clips.size());
        for (size_t i = 0; i < clips.size(); ++i) {
            SCOPED_TRACE(clips[i]);
            // Searching backwards from position 0 can match at the start only, so a result of 0
            // means the name begins with the prefix.
            EXPECT_EQ(clips[i].rfind(c.clips[i], 0), 0u);
            // The numbered footsteps run 1 to 4, the boss's steps 1 to 3.
            const std::string number = clips[i].substr(c.clips[i].size());
            // The bombers' clip carries no number, and std::stoi throws on an empty string, so it
            // is checked apart.
            if (c.clips[i] == "soure_zhadanrenbenpao") {
                EXPECT_EQ(number, "");
            } else {
                const int32_t n = std::stoi(number);
                EXPECT_GE(n, 1);
                EXPECT_LE(n, c.clips[i] == "soure_bosszoulu" ? 3 : 4);
            }
        }
    }
}

TEST_F(BattleSoundsTest, TheFallingBackRunPlaysItsOwnFootstepsWhereTheRunnerIs) {
    auto runner = Charging(AddPlayer(ArmyType::eArmySword_1, 31));
    StandIn(*runner, "moveBeak");
    // Frames 0 to 4 fill the throttle and frame 5 plays, so six frames give exactly one sound.
    for (int32_t frame = 0; frame < 6; ++frame)
        SoundFrame(0.0625f);
    const std::vector<std::string> clips = Started();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rfind("soure_fanhuipaobu", 0), 0u) << clips[0];
    const std::vector<GameObject*> playing = [] {
        std::vector<GameObject*> active;
        // With no such pool the list stays empty and the size check below fails, instead of a null
        // pointer being followed. Copies that are gone or inactive are skipped, which leaves the
        // one in use.
        if (const TemplatePool* pool = PoolManager::Instance()->FindPool("audio")) {
            for (const Ref<GameObject>& copy : pool->m_objecs)
                if (copy && copy->ActiveSelf()) active.push_back(copy.Get());
        }
        return active;
    }();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_FLOAT_EQ(playing[0]->GetTransform()->Position().z, 31.0f);
    EXPECT_FLOAT_EQ(playing[0]->GetComponent<AudioSource>()->Volume(), 0.5f);
}

// Moves AudioTime, the moment the wait began, back from the current time instead of running the
// clock for 40 seconds or more.
TEST_F(BattleSoundsTest, ASoldierIsAskedToSpeakEveryFortyToFortyNineSecondsAndNotBefore) {
    for (int32_t i = 0; i < 3; ++i)
        AddPlayer(ArmyType::eArmySword_1, 20.0f + static_cast<float>(i));
    Time::BeginFrame(0.25, 0.25);
    Battle().PlayAudioStart();
    EXPECT_FLOAT_EQ(Battle().AudioTime, Time::Elapsed());
    EXPECT_GE(Battle().AudioRandomTime, 40.0f);
    EXPECT_LE(Battle().AudioRandomTime, 49.0f);
    const float wait = Battle().AudioRandomTime;

    auto asked = [this] {
        int32_t count = 0;
        for (const auto& unit : Mode().playBaseList)
            count += unit->Is_playAudio ? 1 : 0;
        return count;
    };
    // Just before the wait nothing happens; just after it one soldier is asked and the clock restarts.
    const float now = Time::Elapsed();
    // With a wait of 45, this puts the start 44.75 s back, and the second try puts it 45.25 s
    // back. The clock itself does not move in between, so the restart can be compared with the
    // same now.
    Battle().AudioTime = now - (wait - 0.25f);
    Battle().eArmyMill_audio();
    EXPECT_EQ(asked(), 0);
    // Compared exactly, because a call that comes too early must not draw a new wait.
    EXPECT_EQ(Battle().AudioRandomTime, wait);
    Battle().AudioTime = now - (wait + 0.25f);
    Battle().eArmyMill_audio();
    EXPECT_EQ(asked(), 1);
    EXPECT_FLOAT_EQ(Battle().AudioTime, now);
    EXPECT_GE(Battle().AudioRandomTime, 40.0f);
    EXPECT_LE(Battle().AudioRandomTime, 49.0f);

    // The draws cover the whole range over many battles.
    std::set<int32_t> waits;
    // The values 40 to 49, both ends included, make ten. An even draw gives each about 40 hits in
    // 400, so a missing one would point to a narrower range rather than to chance.
    for (int32_t i = 0; i < 400; ++i) {
        Battle().PlayAudioStart();
        waits.insert(static_cast<int32_t>(Battle().AudioRandomTime));
    }
    EXPECT_EQ(waits.size(), 10u);
    EXPECT_EQ(*waits.begin(), 40);
    EXPECT_EQ(*waits.rbegin(), 49);

    // Without soldiers the clock still moves on.
    Mode().playBaseList.clear();
    // 50 s is past the longest wait of 49, so the call is due whatever the loop drew last.
    Battle().AudioTime = Time::Elapsed() - 50.0f;
    Battle().eArmyMill_audio();
    EXPECT_FLOAT_EQ(Battle().AudioTime, Time::Elapsed());
}

// The order of the list is checked along with its content, since row i is compared with
// audioGameList[i].
TEST_F(BattleSoundsTest, APreloadPreparesTheSixRunningSoundsAndLeavesEveryOneStopped) {
    Battle().PreloadRunningSounds();
    struct Expected {
        const char* clip;
        float volume;
    };
    const Expected expected[] = {{"soure_xiangqianpaobu1", 0.2f}, {"soure_fanhuipaobu1", 0.2f},
                                 {"soure_xiangqianpaobu2", 0.2f}, {"soure_fanhuipaobu2", 0.2f},
                                 {"soure_zhadanrenbenpao", 0.2f}, {"soure_bosszoulu1", 0.8f}};
    ASSERT_EQ(Battle().audioGameList.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].clip);
        const AudioSource* source = Battle().audioGameList[i].Get();
        // ASSERT rather than EXPECT, because the lines after it read through the pointer.
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->Clip(), nullptr);
        EXPECT_EQ(source->Clip()->Name(), expected[i].clip);
        EXPECT_FLOAT_EQ(source->Volume(), expected[i].volume);
        EXPECT_FALSE(source->IsPlaying());
    }
    RunFrames(3);
    // A source that is gone by now counts as stopped; the loop above has already required each one
    // to exist after the preload.
    for (const auto& source : Battle().audioGameList)
        EXPECT_FALSE(source.Get() != nullptr && source->IsPlaying());
    // The device records starts, so this also rules out a source that was started and stopped
    // again at once.
    EXPECT_TRUE(Started().empty());
}

}  // namespace
