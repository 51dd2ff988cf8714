// The unit and boss models by army type, side and level, and the sound player: mute, volumes, fade-in,
// release, missing content and copies that the battle hands to someone else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "data/PlayerDate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "framework/PoolManager.h"
#include "meta/SkinManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class GameModeManagerTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        ABManagerDepend::m_Instance()->Init({});
        // The mute switch is a static that outlives a test, so it is cleared at both ends and a
        // muted test cannot silence the next one.
        PlayerDate::mIsMute = false;
    }
    void TearDown() override {
        PlayerDate::mIsMute = false;
        HeadlessWorld::TearDown();
    }

    static GameModeManager* Models() { return GameModeManager::m_Instance(); }
    // The active copies of the pool of that template name.
    static std::vector<GameObject*> ActiveCopies(const std::string& pool) {
        std::vector<GameObject*> active;
        // A pool that does not exist yet counts as having no active copies, so callers can ask
        // before the first spawn.
        if (const TemplatePool* found = PoolManager::Instance()->FindPool(pool)) {
            for (const Ref<GameObject>& copy : found->m_objecs)
                if (copy && copy->ActiveSelf()) active.push_back(copy.Get());
        }
        return active;
    }
    // The one copy playing now in that pool; fails the test when there is not exactly one.
    static AudioSource* Playing(const std::string& pool) {
        const std::vector<GameObject*> active = ActiveCopies(pool);
        EXPECT_EQ(active.size(), 1u) << pool;
        // Gives null unless exactly one copy is active, so callers check the pointer with
        // ASSERT_NE before they use it.
        return active.size() == 1 ? active[0]->GetComponent<AudioSource>() : nullptr;
    }
    static std::string ClipName(const AudioSource* source) {
        // A null source and a source without a clip both give an empty string, so a name
        // comparison fails cleanly and never reads through null.
        return source != nullptr && source->Clip() ? source->Clip()->Name() : "";
    }
    // Counts records of level Error or above that contain the text. Tests put quotes around a name
    // to match it as a whole, which keeps 'play_sword1' from matching a longer name.
    int32_t ErrorsNaming(const std::string& text) {
        int32_t count = 0;
        for (const LogRecord& r : Log().Records())
            count += r.level >= LogLevel::Error && r.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// One lookup and the model name it must give. The skin counts for player models only and
// monterLevel for monster models only; the rows set the unused one to a large value to show that
// it is ignored.
struct ModelCase {
    int32_t id;
    bool isPlayer;
    int32_t skin;  // the player's chosen skin of that army type
    int32_t monterLevel;
    bool big;
    const char* model;
};

// A big monster at level 59 counts as 74, and 74 / 15 + 1 = 5, while level 60 counts as 75 and
// reaches 6, the highest model. For players the limit applies to the finished sum: skin -1 with
// the big flag gives -1 + 1 + 1 = 1, whereas raising the skin to 0 first would give 2.
TEST_F(GameModeManagerTest, NamesEveryModelByTypeSideAndLevelAndFindsItsTemplate) {
    const ModelCase cases[] = {
        // The player's level is the skin + 1, one more when big, never above 9.
        {0, true, 8, 0, false, "play_sword9"},
        {0, true, 8, 0, true, "play_sword9"},
        {0, true, 0, 0, false, "play_sword1"},
        {0, true, 0, 0, true, "play_sword2"},
        {1, true, 4, 0, false, "play_shooter5"},
        {2, true, 7, 0, true, "play_master9"},
        // A player's model ignores the monster level.
        {2, true, 2, 70, false, "play_master3"},
        // Monsters: level div 15 + 1 up to 75; a big one 15 levels up.
        {1, false, 0, 0, false, "monter_shooter1"},
        {1, false, 0, 14, false, "monter_shooter1"},
        {1, false, 0, 15, false, "monter_shooter2"},
        {1, false, 0, 74, false, "monter_shooter5"},
        {1, false, 0, 75, false, "monter_shooter6"},
        {1, false, 0, 500, false, "monter_shooter6"},
        {1, false, 0, 59, true, "monter_shooter5"},
        {1, false, 0, 60, true, "monter_shooter6"},
        {1, false, 0, 0, true, "monter_shooter2"},
        {0, false, 0, 500, true, "monter_sword6"},
        {2, false, 0, 44, false, "monter_master3"},
        // A monster's model ignores the player's skin.
        {0, false, 8, 0, false, "monter_sword1"},
        // Miners have one model per side whatever the level, skin or flag.
        {3, true, 0, 0, false, "play_mill1"},
        {3, true, 8, 0, true, "play_mill1"},
        {3, false, 0, 0, false, "monter_mill1"},
        {3, false, 0, 500, true, "monter_mill1"},
        // A saved skin outside 0 to 8 or a level below 0 still names a model that exists.
        {0, true, -5, 0, false, "play_sword1"},
        {0, true, -1, 0, true, "play_sword1"},
        {1, true, 40, 0, false, "play_shooter9"},
        {0, false, 0, -20, false, "monter_sword1"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        // Each army type gets the same skin, so the row's value is found whichever type the row
        // asks for.
        Models()->mCurArmyLevel.fill(c.skin);
        EXPECT_EQ(Models()->ModelName(c.id, c.isPlayer, c.monterLevel, c.big), c.model);
        const GameObject* model = Models()->GetObj(c.id, c.isPlayer, c.monterLevel, c.big);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Name(), c.model);
        // Looking up a template also loads its bundle, which carries the model's name under the
        // prefab folder.
        EXPECT_TRUE(ABManagerDepend::m_Instance()->IsLoaded(std::string("single/prefab/") + c.model));
    }
    EXPECT_EQ(Log().Count(LogLevel::Error), 0);
    // The caller spawns the template; the lookup itself makes no copy.
    EXPECT_TRUE(PoolManager::Instance()->PoolNames().empty());
}

// OnEnter takes over the skins chosen at that moment, and the level is worked out from them on
// each ask. Skin 8 stays at level 9 even when big. The miner's skin 5 still counts as level 6,
// although miner models have only one name per side.
TEST_F(GameModeManagerTest, PlayerLevelsFollowTheSkinsChosenAtBattleEntry) {
    SkinManager::m_Instance()->mCurChooseSkin = {8, 0, 3, 5};
    Models()->OnEnter();
    EXPECT_EQ(Models()->mCurArmyLevel, (std::array<int32_t, 4>{8, 0, 3, 5}));
    struct Case {
        int32_t id;
        bool big;
        int32_t level;
    };
    for (const Case& c : {Case{0, false, 9}, Case{0, true, 9}, Case{1, false, 1}, Case{1, true, 2},
                          Case{2, false, 4}, Case{2, true, 5}, Case{3, false, 6}}) {
        EXPECT_EQ(Models()->GetPlayerLevel(c.id, c.big), c.level) << c.id << (c.big ? " big" : "");
    }
}

TEST_F(GameModeManagerTest, BossesComeFromTheirOwnBundles) {
    const char* const bosses[] = {"monster_01_yuanren_boss", "monster_01_jianshi_boss",
                                  "monster_01_penghuo_boss"};
    // Boss types run from 0 to 2 and serve as the index into the table of names, so the order of
    // the table matters.
    for (int32_t type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        const GameObject* boss = Models()->GetBoss(type);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->Name(), bosses[type]);
        EXPECT_TRUE(ABManagerDepend::m_Instance()->IsLoaded(std::string("single/prefab/") + bosses[type]));
    }
}

TEST_F(GameModeManagerTest, WhatTheContentLacksIsLoggedOnceAndNothingIsSpawned) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, which lets the loop
        // repeat the same request.
        const GameObject* (*ask)();
        const char* logged;
    };
    const Case cases[] = {
        {"army type 4", [] { return Models()->GetObj(4, true, 0, false); }, "army type 4"},
        {"army type -1", [] { return Models()->GetObj(-1, false, 0, false); }, "army type -1"},
        {"boss type 3", [] { return Models()->GetBoss(3); }, "boss type 3"},
        {"boss type -1", [] { return Models()->GetBoss(-1); }, "boss type -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ask(), nullptr);
        // The second identical request must again give null but add no log line; the count of 1
        // below covers both calls.
        EXPECT_EQ(c.ask(), nullptr);
        EXPECT_EQ(ErrorsNaming(c.logged), 1);
    }
    // A model the content does not hold: its bundle is looked for once, and named in one log line.
    Models()->path = "single/prefab/missing_";
    // With the changed prefix the lookup goes to a bundle that is not there, while the error still
    // names the model itself.
    EXPECT_EQ(Models()->GetObj(0, true, 0, false), nullptr);
    EXPECT_EQ(Models()->GetObj(0, true, 0, false), nullptr);
    EXPECT_EQ(ErrorsNaming("'play_sword1'"), 1);
    EXPECT_TRUE(PoolManager::Instance()->PoolNames().empty());
}

TEST_F(GameModeManagerTest, AMutedGameLoadsAndSpawnsNoSoundButStillPreparesTheBattleLoops) {
    PlayerDate::mIsMute = true;
    // A muted call has to return before it touches the clip cache, the bundles or the pools, so
    // all three are checked for being untouched below.
    Models()->PlayAudio("soure_jizhong", Vector3::Zero(), true, false, 1.0f);
    Models()->PlayAudio("onclick", Vector3::Zero(), false, true, 1.0f);
    Models()->PlayAudioxunhuan("soure_shenglinahan", Vector3::Zero(), false, 1, 1.35f);
    EXPECT_TRUE(Models()->audioClip.empty());
    EXPECT_FALSE(ABManagerDepend::m_Instance()->IsLoaded("single/sound/soure_jizhong"));
    EXPECT_TRUE(PoolManager::Instance()->PoolNames().empty());
    EXPECT_TRUE(Models()->IsPlayOnclick());

    // Unlike the one-shots, the battle loops are prepared even when muted: the source gets its
    // clip and volume and joins audioGameList, but it is not started.
    Models()->PlayAudioXuHuan("soure_xiangqianpaobu", 0.4f);
    ASSERT_EQ(ModeLogicManager::m_Instance()->audioGameList.size(), 1u);
    const AudioSource* loop = ModeLogicManager::m_Instance()->audioGameList[0].Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(ClipName(loop), "soure_xiangqianpaobu");
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FLOAT_EQ(loop->Volume(), 0.4f);
    // rfind with position 0 tests for a prefix, so a suffix on the copy's name does no harm.
    EXPECT_EQ(loop->GetGameObject()->Name().rfind("audio_xuanhuan", 0), 0u);
}

TEST_F(GameModeManagerTest, OneShotsPlayAtTheirPlaceAndVolume) {
    struct Case {
        bool is3d;
        bool fade;
        float volume;
        const char* pool;
        float playing;  // the volume right after the start
    };
    const Case cases[] = {
        {true, false, 0.3f, "audio", 0.3f},
        {false, false, 0.3f, "audio2d", 0.7f},  // 2D sounds play at 0.7 whatever is asked
        {true, true, 1.0f, "audio", 0.1f},      // a fade-in starts at 0.1
        {false, true, 0.3f, "audio2d", 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pool) + (c.fade ? " fading in" : ""));
        const Vector3 at{1.0f, 2.0f, 30.0f};
        // With a fade-in the requested volume has no effect on the result: the rows ask for 1.0
        // and 0.3, and both start at 0.1 and end at 0.6.
        Models()->PlayAudio("soure_shengli", at, c.is3d, c.fade, c.volume);
        AudioSource* source = Playing(c.pool);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(ClipName(source), "soure_shengli");
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FALSE(source->Loop());
        EXPECT_FLOAT_EQ(source->Volume(), c.playing);
        EXPECT_EQ(source->GetTransform()->Position(), at);
        if (c.fade) {
            // 0.1 more every 0.1 s, five times: 0.6 after half a second, and it stays there.
            RunSeconds(0.25);
            // After 0.25 s two steps have run: 0.1 + 2 * 0.1 = 0.3. At 0.55 s all five are done.
            EXPECT_NEAR(source->Volume(), 0.3f, 1e-4f);
            RunSeconds(0.3);
            EXPECT_NEAR(source->Volume(), 0.6f, 1e-4f);
            RunSeconds(0.3);
            EXPECT_NEAR(source->Volume(), 0.6f, 1e-4f);
        }
        // The copies go back and 1.5 s pass, so release timers and fade steps of this row have run
        // out before the next row counts active copies.
        PoolManager::Instance()->UnspawnAll();
        RunSeconds(1.5);
    }
}

TEST_F(GameModeManagerTest, ACopyIsReleasedAfterItsClipOrAfterOneSecondForTheClick) {
    struct Case {
        const char* sound;
        bool is3d;
    };
    for (const Case& c :
         {Case{"onclick", false}, Case{"soure_shengli", false}, Case{"soure_jizhong", true}}) {
        SCOPED_TRACE(c.sound);
        const bool isClick = std::string(c.sound) == "onclick";
        // The expected release time comes from the real clip, so the test still holds when the
        // sound file is replaced by one of another length.
        const float length = Models()->mAudioClip(c.sound)->Length();
        // The click is held for 1 s whether its clip is shorter or longer.
        if (isClick) {
            ASSERT_LT(length, 0.9f) << "a click clip of about a second would not tell the two apart";
        }
        const double release = isClick ? 1.0 : length;
        Models()->PlayAudio(c.sound, Vector3::Zero(), c.is3d, false, 1.0f);
        const char* pool = c.is3d ? "audio" : "audio2d";
        AudioSource* source = Playing(pool);
        ASSERT_NE(source, nullptr);
        // The release is caught between 0.05 s before and 0.05 s after its time, which leaves room
        // for the frame step.
        RunSeconds(release - 0.05);
        EXPECT_EQ(ActiveCopies(pool).size(), 1u);
        EXPECT_EQ(ClipName(source), c.sound);
        // While the click's copy still holds its clip, IsPlayOnclick is false and so keeps a
        // second click from starting; other sounds do not block it.
        EXPECT_EQ(Models()->IsPlayOnclick(), !isClick);
        RunSeconds(0.1);
        EXPECT_TRUE(ActiveCopies(pool).empty());
        EXPECT_EQ(source->Clip(), nullptr) << "the released copy keeps no clip";
        EXPECT_TRUE(Models()->IsPlayOnclick());
    }
}

TEST_F(GameModeManagerTest, NoClickPlaysBeforeAnyTwoDimensionalSound) {
    EXPECT_TRUE(Models()->IsPlayOnclick());
    // The click is played in 3D here, and the answer stays true because it depends on the 2D
    // source alone.
    Models()->PlayAudio("onclick", Vector3::Zero(), true, false, 1.0f);
    EXPECT_TRUE(Models()->IsPlayOnclick()) << "a positional click is not a click of the buttons";
}

TEST_F(GameModeManagerTest, AMissingClipIsSilentLoggedOnceAndItsCopyGoesBackAtOnce) {
    // The second round shows that the miss is remembered: the cache keeps the name with a null
    // clip, so there is no second search and no second log line.
    for (int32_t i = 0; i < 2; ++i) {
        Models()->PlayAudio("soure_nosuchsound", Vector3::Zero(), false, true, 1.0f);
        RunFrames(1);
        EXPECT_TRUE(ActiveCopies("audio2d").empty());
    }
    EXPECT_EQ(ErrorsNaming("'soure_nosuchsound'"), 1);
    ASSERT_EQ(Models()->audioClip.count("soure_nosuchsound"), 1u);
    EXPECT_EQ(Models()->audioClip.at("soure_nosuchsound"), nullptr);
    // The requested five seconds do not apply when the clip is missing; the copy is back after one
    // frame instead of standing silent for the whole time.
    Models()->PlayAudioxunhuan("soure_nosuchsound", Vector3::Zero(), false, 1, 5.0f);
    RunFrames(1);
    EXPECT_TRUE(ActiveCopies("audio2d").empty());
    EXPECT_EQ(ErrorsNaming("'soure_nosuchsound'"), 1);
}

TEST_F(GameModeManagerTest, AReleaseLeavesACopyThatServesANewSoundAfterEverythingWasReturned) {
    // A click (released after 1 s) and a fade-in, then the battle returns every pooled object and the
    // same copies serve new sounds.
    Models()->PlayAudio("onclick", Vector3::Zero(), false, false, 1.0f);
    Models()->PlayAudio("soure_jizhong", Vector3::Zero(), true, true, 1.0f);
    AudioSource* click = Playing("audio2d");
    AudioSource* shot = Playing("audio");
    ASSERT_NE(click, nullptr);
    ASSERT_NE(shot, nullptr);
    // Only 0.05 s pass, so the click's release at 1 s and the fade steps are still pending when
    // the copies are returned.
    RunSeconds(0.05);
    PoolManager::Instance()->UnspawnAll();
    Models()->PlayAudio("soure_shengli", Vector3::Zero(), false, false, 1.0f);
    Models()->PlayAudio("soure_shengli", Vector3::Zero(), true, false, 0.8f);
    // The rest of the test makes sense only if the same two copies are reused, since old timers
    // could not reach a different copy anyway.
    ASSERT_EQ(Playing("audio2d"), click) << "the returned copy is reused";
    ASSERT_EQ(Playing("audio"), shot);

    RunSeconds(1.0);  // past the old click's release and the old fade's steps
    EXPECT_EQ(ClipName(click), "soure_shengli");
    EXPECT_TRUE(click->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(click->Volume(), 0.7f);
    EXPECT_EQ(ClipName(shot), "soure_shengli");
    EXPECT_FLOAT_EQ(shot->Volume(), 0.8f) << "the old fade-in leaves the new sound alone";
    // This brings the new sounds to 1.3 s. The clip must therefore last longer than the 1 s waited
    // above and less than 1.3 s.
    RunSeconds(0.3);  // past the new sounds' own release
    EXPECT_TRUE(ActiveCopies("audio2d").empty());
    EXPECT_TRUE(ActiveCopies("audio").empty());
}

TEST_F(GameModeManagerTest, ATimedLoopPlaysLoopedForItsTimeAndIsReleased) {
    Models()->PlayAudioxunhuan("soure_shenglinahan", {0.0f, 0.0f, 60.0f}, false, 1, 1.35f);
    AudioSource* cheer = Playing("audio2d");
    ASSERT_NE(cheer, nullptr);
    EXPECT_TRUE(cheer->Loop());
    EXPECT_TRUE(cheer->IsPlaying());
    // A timed loop plays at full volume even in 2D, where a one-shot would get 0.7.
    EXPECT_FLOAT_EQ(cheer->Volume(), 1.0f);
    RunSeconds(1.3);
    EXPECT_TRUE(cheer->IsPlaying()) << "looped past its clip's length";
    RunSeconds(0.1);
    EXPECT_TRUE(ActiveCopies("audio2d").empty());
    // The loop flag has to be taken back on release, because one-shots draw copies from the same
    // pool and must not repeat.
    EXPECT_FALSE(cheer->Loop());
    EXPECT_EQ(cheer->Clip(), nullptr);
}

}  // namespace
