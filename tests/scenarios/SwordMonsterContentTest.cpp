// The content the sword monsters and the enemy base rely on: the monster models' children, the states and
// clip events of their controllers, the run-through shots, the bases of every scene set and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/Radar.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class SwordMonsterContentTest : public HeadlessWorld {
protected:
    // The bundle has to be loaded before its asset can be asked for. A missing prefab gives null,
    // so callers assert the result before use. The raw pointer owns nothing: the shared pointer
    // ends with this call, and the template lives on only while another owner holds the asset.
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // The events of a state of the model's controller "unit", in time order.
    std::vector<std::string> Events(const std::string& model, const std::string& state) {
        std::vector<std::string> names;
        // Nothing is loaded here: the controller comes out of the model's own bundle, so
        // Template(model) has to run first, as the test does for each level.
        const std::shared_ptr<AnimatorController> found =
            ABManagerDepend::m_Instance()->GetResource<AnimatorController>("single/prefab/" + model, "unit");
        if (!found) return names;
        const AnimatorController& controller = *found;
        // Only layer 0 is searched, and a negative index means no such state. That gives the same
        // empty list as a state without events, so a caller sees both as a missing event.
        const int32_t index = controller.FindState(0, state);
        if (index < 0) return names;
        for (const AnimatorEvent& event : controller.Layers()[0].states[static_cast<size_t>(index)].events)
            names.push_back(event.function);
        return names;
    }
    static bool Has(const std::vector<std::string>& names, const char* name) {
        // Comparing std::string with the C string tests the characters, not the addresses.
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(SwordMonsterContentTest, SwordMonsterModelsCarryTheirChildrenStatesAndClipEvents) {
    for (int level = 1; level <= 6; ++level) {
        const std::string name = "monter_sword" + std::to_string(level);
        SCOPED_TRACE(name);
        const GameObject* model = Template(name);
        ASSERT_NE(model, nullptr);
        for (const char* child :
             {"mode", "eff_jingyingguai", "effdiaoxue", "eff_jinbi", "eff_dead", "eff_kezhi_zhong",
              "eff_kezhi_ying", "eff_shouji", "eff_attack", "eff_attack_1", "eff_attack6", "eff_attack6_1",
              "eff_attack7", "eff_attack7_1", "eff_attack8", "eff_attack8_1", "eff_super_0", "eff_super_1",
              "eff_super_2"}) {
            const Transform* found = model->GetTransform()->Find(child);
            ASSERT_NE(found, nullptr) << child;
            // One comparison covers both cases: mode must be switched on in the template and each
            // effect child off. ActiveSelf is the object's own flag, so its parents play no part.
            EXPECT_EQ(found->GetGameObject()->ActiveSelf(), std::string(child) == "mode") << child;
        }
        for (const char* state : {"MonterAttack1", "MonterAttack6", "MonterAttack_7", "MonterAttack_8",
                                  "Super_0_0", "Super_0_1", "Super_0_2"}) {
            const std::vector<std::string> events = Events(name, state);
            SCOPED_TRACE(state);
            // Both names are asserted before their order is compared. Otherwise a missing
            // NewMonterShout would give end(), and a ShoutMonter anywhere in the list would still
            // count as earlier. It also proves that the list isn't empty, which front() below
            // needs.
            ASSERT_TRUE(Has(events, "ShoutMonter"));
            ASSERT_TRUE(Has(events, "NewMonterShout"));
            EXPECT_LT(std::find(events.begin(), events.end(), "ShoutMonter"),
                      std::find(events.begin(), events.end(), "NewMonterShout"))
                << "the hit comes before the end";
            EXPECT_EQ(events.front(), "EventStart");
        }
        // These are expectations, not assertions, so one run names every death state that lacks
        // the event.
        for (const char* state : {"Dead", "Dead1", "Dead2", "Dead3"})
            EXPECT_TRUE(Has(Events(name, state), "PlayMontrDead")) << state;
        for (const char* state : {"JiTui", "JiFei"})
            EXPECT_TRUE(Has(Events(name, state), "PlayMonterJitui")) << state;
    }
}

TEST_F(SwordMonsterContentTest, TheMonstersRunThroughShotsAreSlidingHitsForThePlayersUnits) {
    for (const char* shot : {"eff_attack6_monster_0", "eff_attack6_monster_1", "eff_attack6_monster_2"}) {
        SCOPED_TRACE(shot);
        const GameObject* made = Template(shot);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Tag(), "SpecialMonter");
        // The test ends here if there is no collider, because the next line dereferences it.
        ASSERT_NE(made->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(made->GetComponent<Collider>()->IsTrigger());
        EXPECT_NE(made->GetComponent<Radar>(), nullptr);
    }
}

TEST_F(SwordMonsterContentTest, EverySceneSetHasAnEnemyBaseWithItsChildrenColliderAndObstacle) {
    for (const char* base : {"scene0_tower_monster", "scene1_tower_monster", "scene3_tower_monster"}) {
        SCOPED_TRACE(base);
        const GameObject* made = Template(base);
        ASSERT_NE(made, nullptr);
        // The slash is a path: hpProgress has to sit under HpShow, not beside it. Unlike for the
        // monsters, only presence is checked, not which children are active.
        for (const char* child :
             {"mode", "eff_hudun", "effdead", "HpShow", "HpShow/hpProgress", "HpShowPoint"})
            EXPECT_NE(made->GetTransform()->Find(child), nullptr) << child;
        EXPECT_NE(made->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(made->GetComponent<NavMeshObstacle>(), nullptr);
    }
}

TEST_F(SwordMonsterContentTest, TheSoundsOfTheMonstersAndTheBasesFallExist) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound : {"soure_xiaorendead", "soure_siwangxiaoshi", "soure_jizhong", "soure_daohuiji",
                              "soure_pengzhuang", "soure_daorenjinqi", "soure_wuziduibaozha",
                              "soure_shuijingtabaozha", "baozha", "soure_shenglinahan"}) {
        // The clip's name serves twice, as the last part of the bundle key and as the asset asked
        // for within it, so both have to match.
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
}

}  // namespace
