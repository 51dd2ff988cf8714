// The content the bosses rely on: the boss models' effect children, their blow, roar and idle states with
// the clip events in order, the slam and fire-pool effects, and the bosses' sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks shipped assets as loaded data: the tests look at prefab templates, controller states and
// transitions, and sound clips, and play none of them. Both tests go through the shared
// ABManagerDepend, where a bundle is loaded by its key before an asset is fetched from it by key
// and name. Template() does both steps, while Controller() only fetches, so Template() has to run
// first for the same model. Events() then turns one state of a controller into a list of names
// whose order can be compared.
class BossContentTest : public HeadlessWorld {
protected:
    // The name serves twice, as the end of the bundle key and as the asset's name inside that
    // bundle. A missing prefab gives null, which the callers check for. The raw pointer holds no
    // share in the prefab.
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    std::shared_ptr<AnimatorController> Controller(const std::string& model) {
        return ABManagerDepend::m_Instance()->GetResource<AnimatorController>("single/prefab/" + model,
                                                                              "unit");
    }
    // Looks in layer 0 and keeps the order in which the state stores its events. An unknown state
    // gives an empty list instead of an index of -1, so the caller's search for "ShoutMonter"
    // fails there.
    std::vector<std::string> Events(const AnimatorController& controller, const std::string& state) {
        std::vector<std::string> names;
        const int32_t index = controller.FindState(0, state);
        if (index < 0) return names;
        for (const AnimatorEvent& event : controller.Layers()[0].states[static_cast<size_t>(index)].events)
            names.push_back(event.function);
        return names;
    }
};

TEST_F(BossContentTest, BossModelsCarryTheirEffectsStatesAndClipEvents) {
    for (const char* name :
         {"monster_01_yuanren_boss", "monster_01_jianshi_boss", "monster_01_penghuo_boss"}) {
        SCOPED_TRACE(name);
        const GameObject* model = Template(name);
        ASSERT_NE(model, nullptr);
        for (const char* child : {"eff_attack", "eff_attack2", "eff_kuangbao", "eff_dun"}) {
            const Transform* found = model->GetTransform()->Find(child);
            ASSERT_NE(found, nullptr) << child;
            EXPECT_FALSE(found->GetGameObject()->ActiveSelf()) << child << " is hidden at first";
        }
        const std::shared_ptr<AnimatorController> controller = Controller(name);
        ASSERT_TRUE(controller);
        EXPECT_GE(controller->FindState(0, "Idle"), 0);
        for (const char* state : {"Attack", "Attack1", "Attack2", "BaoZou"}) {
            SCOPED_TRACE(state);
            const std::vector<std::string> events = Events(*controller, state);
            const auto hit = std::find(events.begin(), events.end(), "ShoutMonter");
            const auto end = std::find(events.begin(), events.end(), "NewMonterShout");
            // Both events must be present before they are compared: a missing "NewMonterShout"
            // would leave `end` at events.end(), which lies behind every hit and would pass the
            // order check.
            ASSERT_NE(hit, events.end());
            ASSERT_NE(end, events.end());
            // Compares places in the list: with "ShoutMonter" at 0 and "NewMonterShout" at 1 it
            // holds. Only the first event of each name counts, and the clip times are not looked
            // at.
            EXPECT_LT(hit, end) << "the hit comes before the end";
        }
        // The roar is reached through the flag "JiFei".
        bool roarByJiFei = false;
        const AnimatorLayer& layer = controller->Layers()[0];
        // The any-state list holds indices into layer.transitions, not the transitions themselves.
        for (const int32_t index : layer.anyStateTransitions) {
            const AnimatorTransition& t = layer.transitions[static_cast<size_t>(index)];
            // "BaoZou" is known to exist by now, since the loop above stops the test when one of
            // its states has no events.
            if (t.to != controller->FindState(0, "BaoZou")) continue;
            for (const AnimatorCondition& c : t.conditions)
                roarByJiFei = roarByJiFei || c.parameter == controller->FindParameter("JiFei");
        }
        EXPECT_TRUE(roarByJiFei);
    }
}

TEST_F(BossContentTest, TheSlamAndTheFirePoolAndTheBossSoundsExist) {
    for (const char* name : {"yuanren_boss_attack1", "penghuo_boss_attack1"})
        EXPECT_NE(Template(name), nullptr) << name;
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound : {"soure_bosspugong", "soure_bosszhongji", "soure_bosschuixiong"}) {
        // Each sound lies in a bundle of its own name, so the bundle is loaded anew for each
        // before the clip is fetched.
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        EXPECT_TRUE(loader->GetResource<AudioClip>(key, sound)) << sound;
    }
}

}  // namespace
