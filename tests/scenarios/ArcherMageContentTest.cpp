// The content the archers and mages shoot and cast: the arrow, the volleys, the super shots, the spell
// effects with their damage zones and the super blast, and the sounds of both.
#include <gtest/gtest.h>

#include <string>

#include "battle/units/Radar.h"
#include "battle/units/Skill.h"
#include "battle/units/SkillMessage.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Checks shipped content at rest: prefabs and sounds are loaded by key, and the components on the
// loaded templates are inspected without the tests spawning a copy or running a battle. Template
// turns a prefab's name into its template, and ExpectMovingShot holds the checks shared by the
// arrow and the super shots. The names, tags and child paths spelled out here are the ones the
// content has to keep.
class ArcherMageContentTest : public HeadlessWorld {
protected:
    // The name serves twice, as the end of the bundle key and as the asset inside it: "bow" is
    // looked up as "bow" in "single/prefab/bow". The bundle is loaded before the asset is asked
    // for. A prefab that is not found gives null, which callers have to check before using the
    // result.
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    // A shot that moves and hits by contact: its shot component, a trigger and a kinematic body for the
    // physics step to sweep.
    static void ExpectMovingShot(const GameObject* shot) {
        // The asserts here end only this helper, not the test that called it.
        ASSERT_NE(shot, nullptr);
        EXPECT_NE(shot->GetComponent<Radar>(), nullptr) << shot->Name();
        // Asks for a sphere in particular; a trigger of another shape does not pass.
        const Collider* trigger = shot->GetComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr) << shot->Name();
        EXPECT_TRUE(trigger->IsTrigger()) << shot->Name();
        const Rigidbody* body = shot->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << shot->Name();
        EXPECT_TRUE(body->IsKinematic()) << shot->Name();
    }
};

TEST_F(ArcherMageContentTest, TheArcherShootsATaggedArrowTwoSuperShotsAndParticleVolleys) {
    const GameObject* arrow = Template("bow");
    ExpectMovingShot(arrow);
    EXPECT_EQ(arrow->Tag(), "playBow") << "the hit boxes route arrows by this tag";
    for (const char* name : {"eff_super_play2_0", "eff_super_play2_1"}) {
        ExpectMovingShot(Template(name));
        EXPECT_NE(Template(name)->Tag(), "playBow") << name << " hits through its own contacts";
    }
    for (const char* name : {"bow_army1", "bow_army2", "bow_army3"}) {
        SCOPED_TRACE(name);
        const GameObject* volley = Template(name);
        ASSERT_NE(volley, nullptr);
        EXPECT_NE(volley->GetComponent<Radar>(), nullptr) << "the shot sits on the parent of the particles";
        // The volley is split over two objects: the shot component on the root, the particle
        // system on this child. The child needs both the name, for this lookup, and the tag
        // checked below.
        const Transform* child = volley->GetTransform()->Find("lizi");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetGameObject()->Tag(), "lizi");
        const ParticleSystem* particles = child->GetGameObject()->GetComponent<ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_TRUE(particles->collision);
        EXPECT_TRUE(particles->playOnAwake) << "a volley taken from the pool flies again";
        EXPECT_GT(particles->burstCount, 0);
        // Speed times lifetime is the distance a particle covers at constant speed: 10 for 1
        // second gives 10 and passes, 16 for half a second gives exactly 8 and fails.
        EXPECT_GT(particles->startSpeed * particles->startLifetime, 8.0f) << "reaches down the lane";
    }
}

TEST_F(ArcherMageContentTest, EveryMageSkinHasASpellWithItsZoneAndTheSuperSpellsExist) {
    // Skins run from 0 to 8 inclusive, so nine prefabs must exist; the first one missing ends the
    // test.
    for (int32_t skin = 0; skin <= 8; ++skin) {
        const std::string name = "effskill_" + std::to_string(skin);
        const GameObject* spell = Template(name);
        ASSERT_NE(spell, nullptr) << name;
        const SkillMessage* zone = spell->GetComponent<SkillMessage>();
        ASSERT_NE(zone, nullptr) << name;
        // Strictly longer: a zone lasting exactly one period fails.
        EXPECT_GT(zone->time, SkillMessage::kPlayerPeriod) << name << " ticks at least once";
    }
    const GameObject* blast = Template("eff_super_play3_0");
    ASSERT_NE(blast, nullptr);
    const Skill* timer = blast->GetComponent<Skill>();
    ASSERT_NE(timer, nullptr) << "the blast goes back to its pool by itself";
    EXPECT_TRUE(timer->isPool);
    EXPECT_GT(timer->time, 0.7f) << "shown until its delayed hit";
    // Unlike the two super spells checked next, the blast must not carry the shot component.
    EXPECT_EQ(blast->GetComponent<Radar>(), nullptr);
    ExpectMovingShot(Template("eff_super_play3_1"));
    ExpectMovingShot(Template("eff_super_play3_2"));
}

TEST_F(ArcherMageContentTest, TheArchersAndMagesSoundsExist) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound :
         {"soure_gongjiansheji", "soure_leidianmofa", "sound_shaonian1", "sound_zhengtai1"}) {
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        // An expectation rather than an assert, so one missing clip is reported by name and the
        // remaining ones are still checked.
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
}

}  // namespace
