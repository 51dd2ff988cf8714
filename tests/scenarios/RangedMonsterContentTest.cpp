// The content the shooter and mage monsters shoot and cast: the arrows with their routing tags, the
// particle arrows that pass their own side, the shooter model's fan flash, the fire effects with their
// damage zones, the super blast that returns itself, the supers' shots, and the sounds of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/Radar.h"
#include "battle/units/Skill.h"
#include "battle/units/SkillMessage.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Monsters stand on this layer; their particles start among them.
constexpr int32_t kMonsterLayer = 9;

// Inspects prefabs as stored templates: the tests load a bundle by name and read components, tags,
// child paths and clip events, without starting the game or making copies.
class RangedMonsterContentTest : public HeadlessWorld {
protected:
    // The bundle has to be loaded before GetResource is asked. Bundle and asset share the name:
    // "monterflybow" is looked up in "single/prefab/monterflybow". A prefab that is not found
    // gives null, so callers check first. The raw pointer outlives the local shared_ptr and stays
    // valid only while something else, such as the loader, holds the asset.
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // The events of a state of the model's controller "unit", in time order.
    static std::vector<std::string> Events(const std::string& model, const std::string& state) {
        // An empty list can mean no controller, no such state or a state without events. The
        // model's bundle is not loaded here, so Template must have been called for the same name
        // before.
        std::vector<std::string> names;
        const std::shared_ptr<AnimatorController> found =
            ABManagerDepend::m_Instance()->GetResource<AnimatorController>("single/prefab/" + model, "unit");
        if (!found) return names;
        const int32_t index = found->FindState(0, state);
        if (index < 0) return names;
        // Layer 0 is the layer FindState searched above, so the index fits this list of states.
        for (const AnimatorEvent& event : found->Layers()[0].states[static_cast<size_t>(index)].events)
            names.push_back(event.function);
        return names;
    }
    // Both ends are included: "monterflybow" with 1 and 3 gives monterflybow1, monterflybow2 and
    // monterflybow3.
    static std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
        std::vector<std::string> names;
        for (int n = first; n <= last; ++n)
            names.push_back(stem + std::to_string(n));
        return names;
    }
};

TEST_F(RangedMonsterContentTest, TheParticleArrowsHitThePlayersSideAndPassTheMonsters) {
    // Six numbered shots go through the loop. The plain "monterflybow" is not among them and is
    // checked at the end for a tag of its own.
    std::vector<std::string> names = Numbered("monterflybow", 1, 3);
    for (const std::string& name : Numbered("jingyingguai_gongjian_", 1, 3))
        names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const GameObject* shot = Template(name);
        ASSERT_NE(shot, nullptr);
        EXPECT_NE(shot->GetComponent<Radar>(), nullptr) << "the shot sits on the parent of the particles";
        const Transform* child = shot->GetTransform()->Find("lizi");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetGameObject()->Tag(), "monterLizi") << "the units' hit boxes take these";
        const ParticleSystem* particles = child->GetGameObject()->GetComponent<ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->collision);
        EXPECT_TRUE(particles->playOnAwake) << "a copy taken from the pool flies again";
        // Shifting by 9 brings the bit of layer 9 to the lowest place. A mask of 0x200 would give
        // 1 and fail; 0x100 gives 0 and passes.
        EXPECT_EQ((particles->collidesWith >> kMonsterLayer) & 1u, 0u) << "they leave through their own side";
        // Speed times lifetime is the distance covered at constant speed: 10 units a second for 1
        // second gives 10 and passes, while exactly 8 fails.
        EXPECT_GT(particles->startSpeed * particles->startLifetime, 8.0f) << "reaches down the lane";
    }
    EXPECT_EQ(Template("monterflybow")->Tag(), "monterBow");
}

TEST_F(RangedMonsterContentTest, EveryFireOfTheMageMonstersBurnsAndTheBlastReturnsItself) {
    // Numbers 0 to 4 of both families make ten effects.
    std::vector<std::string> fires = Numbered("effskillmonster_", 0, 4);
    for (const std::string& name : Numbered("jingyingguai_fashi_", 0, 4))
        fires.push_back(name);
    for (const std::string& name : fires) {
        const GameObject* fire = Template(name);
        ASSERT_NE(fire, nullptr) << name;
        const SkillMessage* zone = fire->GetComponent<SkillMessage>();
        ASSERT_NE(zone, nullptr) << name;
        // The comparison is strict, so a zone that lasts exactly one period fails.
        EXPECT_GT(zone->time, SkillMessage::kMonsterPeriod) << name << " burns at least once";
    }
    const GameObject* blast = Template("eff_super_monster3_0");
    ASSERT_NE(blast, nullptr);
    const Skill* timer = blast->GetComponent<Skill>();
    ASSERT_NE(timer, nullptr) << "the blast goes back to its pool by itself";
    EXPECT_TRUE(timer->isPool);
    EXPECT_GT(timer->time, 0.7f) << "shown until its delayed hit";
    // The supers' shots go back by their age (Radar::kMaxAge).
    for (const char* name :
         {"eff_super_monster2_0", "eff_super_monster2_1", "eff_super_monster3_1", "eff_super_monster3_2"})
        EXPECT_NE(Template(name)->GetComponent<Radar>(), nullptr) << name;
}

TEST_F(RangedMonsterContentTest, TheModelsHitBeforeTheyEndAndTheShooterCarriesTheFanFlashHidden) {
    // Two kinds at six levels give twelve models, from monter_shooter1 to monter_master6.
    for (const char* kind : {"shooter", "master"}) {
        for (int level = 1; level <= 6; ++level) {
            const std::string name = std::string("monter_") + kind + std::to_string(level);
            SCOPED_TRACE(name);
            const GameObject* model = Template(name);
            ASSERT_NE(model, nullptr);
            if (std::string(kind) == "shooter") {
                const Transform* flash = model->GetTransform()->Find("eff_super_2");
                ASSERT_NE(flash, nullptr);
                // ActiveSelf reads the object's own flag, so the result does not depend on whether
                // its parents are active.
                EXPECT_FALSE(flash->GetGameObject()->ActiveSelf());
            }
            // The clips the flags "Attack" and "Super0" play.
            for (const char* state : {"Attack", "Super_0_0"}) {
                // The bundle that Events needs was loaded by the Template call above.
                const std::vector<std::string> events = Events(name, state);
                const auto hit = std::find(events.begin(), events.end(), "ShoutMonter");
                const auto end = std::find(events.begin(), events.end(), "NewMonterShout");
                ASSERT_NE(hit, events.end()) << state;
                ASSERT_NE(end, events.end()) << state;
                // Positions in the list are compared, not times, so two events at the same moment
                // pass if the hit is listed first. The two asserts before it matter: a missing end
                // event would give events.end(), which any found hit precedes.
                EXPECT_LT(hit, end) << state << ": the hit comes before the end";
            }
        }
    }
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound : {"soure_gongjiansheji", "soure_huoyanmufa"}) {
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
}

}  // namespace
