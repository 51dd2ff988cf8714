// What the miners rely on in the shipped content: the main scene's holder of the opening production,
// the miner models' animation flags, and the sounds of a swing, a voice and a deposit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/GameModeManager.h"
#include "battle/StartCreateOre.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks the miners' content from two starting points. The first test starts the whole game and
// looks for the production holder in the running scene; the second starts no game, but prepares
// the loader by hand and examines a copy of each miner model, then the sounds.
class MinerContentTest : public HeadlessWorld {};

TEST_F(MinerContentTest, TheMainSceneCarriesTheOpeningProductionOfMiners) {
    // Has to exist before the game starts, or a warning logged during the start would be missed.
    LogCapture log;
    StartGame();
    // Read before m_Instance() is called, so an object which that call might create cannot be
    // taken for the scene's own.
    StartCreateOre* ore = StartCreateOre::Instance();
    ASSERT_NE(ore, nullptr);
    EXPECT_EQ(ore->GetGameObject(), FindAny("StartCreateOre"));
    EXPECT_EQ(StartCreateOre::m_Instance(), ore) << "the scene's own, not a stand-in";
    EXPECT_FALSE(log.Has(LogLevel::Warning, "StartCreateOre"));
}

TEST_F(MinerContentTest, BothMinerModelsHaveTheirAnimationFlagsAndTheMinersSoundsPlay) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    // No game is started in this test, so the loader is set up here before the first bundle is
    // asked for.
    loader->Init({});
    for (const char* name : {"play_mill1", "monter_mill1"}) {
        SCOPED_TRACE(name);
        const std::string key = std::string("single/prefab/") + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const auto prefab = loader->GetResource<PrefabAsset>(key, name);
        ASSERT_NE(prefab, nullptr);
        GameObject* copy = Instantiate(prefab->Template());
        const Animator* anim = copy->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->Controller(), nullptr);
        for (const char* flag : {"Move", "Attack", "Win", "Win2", "JiFei", "JiTui"})
            EXPECT_TRUE(anim->HasParameter(flag)) << flag;
        // Removed within the loop, so the two models do not stand in the scene together.
        Object::DestroyImmediate(copy);
    }
    GameModeManager* player = GameModeManager::m_Instance();
    for (const char* sound : {"soure_qiaojishuijing", "sound_dashu1", "soure_shaoliangjinbi"}) {
        // The manager is given the bare name and no bundle is loaded here, so finding the clip is
        // left to it. The length check below also rejects a clip that exists but holds no sound.
        const std::shared_ptr<AudioClip> clip = player->mAudioClip(sound);
        ASSERT_NE(clip, nullptr) << sound;
        EXPECT_GT(clip->Length(), 0.0f) << sound;
    }
}

}  // namespace
