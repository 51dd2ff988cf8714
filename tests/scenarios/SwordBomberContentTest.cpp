// The content the swords and bombers rely on beside the models' flags and clip events (checked with every
// unit model): the run-through waves, the bomb, the sword models' super effects and the swords' sounds.
#include <gtest/gtest.h>

#include <string>

#include "battle/units/Radar.h"
#include "battle/units/UnitPrefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Loads shipped prefabs and sounds by name through the asset loader and checks the parts that
// battle code looks up on them. Prefabs are inspected as templates, without being instantiated or
// run in a battle. One shared helper fetches a template by name and another checks the components
// of a shot, while sounds are only required to load as audio clips.
class SwordBomberContentTest : public HeadlessWorld {
protected:
    // The bundle is loaded before the asset is requested from it, under the same key: "zhadan_1"
    // gives "single/prefab/zhadan_1". The result is null if the prefab is not found, and the
    // caller does not own it.
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // A shot: tagged, a trigger collider, a body so the step sweeps it, and the shot component.
    static void ExpectShot(const GameObject* shot, const std::string& tag) {
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next shot.
        // The tag labels this failure because a null shot has no name to print.
        ASSERT_NE(shot, nullptr) << tag;
        EXPECT_EQ(shot->Tag(), tag);
        const Collider* collider = shot->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr) << shot->Name();
        EXPECT_TRUE(collider->IsTrigger());
        EXPECT_NE(shot->GetComponent<Rigidbody>(), nullptr) << shot->Name();
        EXPECT_NE(shot->GetComponent<Radar>(), nullptr) << shot->Name();
    }
};

TEST_F(SwordBomberContentTest, TheRunThroughWavesAndTheBombAreTaggedShots) {
    for (const char* wave : {"eff_attack6_army_0", "eff_attack6_army_1", "eff_attack6_army_2"}) {
        SCOPED_TRACE(wave);
        ExpectShot(Template(wave), "Special");
    }
    ExpectShot(Template("zhadan_1"), "zhadan1");
    // This compares addresses: both lookups must reach the very same template object, not an equal
    // copy.
    EXPECT_EQ(FindUnitPrefab("zhadan_1")->Template(), Template("zhadan_1"))
        << "the behaviours' lookup finds it";
}

TEST_F(SwordBomberContentTest, SwordModelsCarryTheirHiddenSuperEffects) {
    // Covers play_sword1 to play_sword9, with three effects each. The first missing model or
    // effect ends the whole test.
    for (int level = 1; level <= 9; ++level) {
        const std::string name = "play_sword" + std::to_string(level);
        SCOPED_TRACE(name);
        const GameObject* model = Template(name);
        ASSERT_NE(model, nullptr);
        for (const char* child : {"eff_super_0", "eff_super_1", "eff_super_2"}) {
            const Transform* found = model->GetTransform()->Find(child);
            ASSERT_NE(found, nullptr) << child;
            // Tests the child's own flag, so an inactive parent would not make a switched-on
            // effect pass.
            EXPECT_FALSE(found->GetGameObject()->ActiveSelf()) << child;
        }
    }
}

TEST_F(SwordBomberContentTest, TheSoundsOfTheSwordExist) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound :
         {"sound_qingnian1", "soure_daohuiji", "soure_jizhong", "soure_pengzhuang", "soure_daorenjinqi"}) {
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        // EXPECT rather than ASSERT lets the loop continue, so one run reports every missing
        // sound.
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
}

}  // namespace
