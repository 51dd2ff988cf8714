// The content the hits rely on: the scene sets' ground triggers, the tagged hit boxes of the fences and
// both bases, the hit spark with its timer, the bombs' explosion, the hit sounds, and the shot templates,
// each of which serves one kind of shot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/units/JianMove.h"
#include "battle/units/Radar.h"
#include "battle/units/Skill.h"
#include "battle/units/TriggerBow.h"
#include "battle/units/TriggerEnter.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "framework/ABManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The kinds of shot. A Radar keeps the flags of every set-up it was given, so a template that served
// two kinds would fly its next use as a mix of both; the arrow towers' arrows fly by JianMove instead.
enum class ShotKind { Ballistic, Slide, Super, Particle, TowerArrow };

struct ShotTemplate {
    const char* name;
    ShotKind kind;
    const char* tag;
};
// Every shot template of the content, once, with the one kind it is spawned for and its routing tag.
constexpr ShotTemplate kShotTemplates[] = {
    {"fangyutagongjianplay", ShotKind::TowerArrow, "playjianta"},
    {"fangyutagongjianmonter", ShotKind::TowerArrow, "monterjianta"},
    // The archer's arrow and the bombers' bombs (the player's and the enemy's).
    {"bow", ShotKind::Ballistic, "playBow"},
    {"zhadan_1", ShotKind::Ballistic, "zhadan1"},
    {"zhadan", ShotKind::Ballistic, "zhadan"},
    // The sword's run-through waves.
    {"eff_attack6_army_0", ShotKind::Slide, "Special"},
    {"eff_attack6_army_1", ShotKind::Slide, "Special"},
    {"eff_attack6_army_2", ShotKind::Slide, "Special"},
    {"eff_attack6_monster_0", ShotKind::Slide, "SpecialMonter"},
    {"eff_attack6_monster_1", ShotKind::Slide, "SpecialMonter"},
    {"eff_attack6_monster_2", ShotKind::Slide, "SpecialMonter"},
    // The archer's and the mage's super shots carry no routing tag: they hit each victim once by
    // themselves.
    {"eff_super_play2_0", ShotKind::Super, "Untagged"},
    {"eff_super_play2_1", ShotKind::Super, "Untagged"},
    {"eff_super_play3_1", ShotKind::Super, "Untagged"},
    {"eff_super_play3_2", ShotKind::Super, "Untagged"},
    // The archer's particle volleys; their particles carry the "lizi" tag.
    {"bow_army1", ShotKind::Particle, "Untagged"},
    {"bow_army2", ShotKind::Particle, "Untagged"},
    {"bow_army3", ShotKind::Particle, "Untagged"},
    // The shooter monsters' arrow, special and elite arrows (their particles carry "monterLizi") and
    // super shots, and the mage monsters' super shots.
    {"monterflybow", ShotKind::Ballistic, "monterBow"},
    {"monterflybow1", ShotKind::Particle, "Untagged"},
    {"monterflybow2", ShotKind::Particle, "Untagged"},
    {"monterflybow3", ShotKind::Particle, "Untagged"},
    {"jingyingguai_gongjian_1", ShotKind::Particle, "Untagged"},
    {"jingyingguai_gongjian_2", ShotKind::Particle, "Untagged"},
    {"jingyingguai_gongjian_3", ShotKind::Particle, "Untagged"},
    {"eff_super_monster2_0", ShotKind::Super, "Untagged"},
    {"eff_super_monster2_1", ShotKind::Super, "Untagged"},
    {"eff_super_monster3_1", ShotKind::Super, "Untagged"},
    {"eff_super_monster3_2", ShotKind::Super, "Untagged"},
};

// The names of the prefab templates whose root carries a shot's mover (a Radar or a JianMove).
std::vector<std::string> ShotTemplatesInContent() {
    std::vector<std::string> names;
    const fs::path prefabs = fs::path(ContentRoot::Path()) / "assets" / "single" / "prefab";
    for (const auto& dir : fs::directory_iterator(prefabs)) {
        std::ifstream in(dir.path() / (dir.path().filename().string() + ".json"));
        if (!in) continue;
        const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
        if (!root.is_object() || !root.contains("components")) continue;
        for (const nlohmann::json& component : root["components"]) {
            const std::string type = component.value("type", "");
            if (type == "Radar" || type == "JianMove") {
                names.push_back(dir.path().filename().string());
                break;
            }
        }
    }
    return names;
}

class HitsContentTest : public HeadlessWorld {
protected:
    // The template `name` of the bundle "single/prefab/<name>".
    const GameObject* Template(const std::string& name) {
        ABManagerDepend* loader = ABManagerDepend::m_Instance();
        const std::string key = "single/prefab/" + name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const std::shared_ptr<PrefabAsset> prefab = loader->GetResource<PrefabAsset>(key, name);
        return prefab ? prefab->Template() : nullptr;
    }
    static const GameObject* Child(const GameObject* parent, const std::string& path) {
        const Transform* found = parent->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
    // A hit box: tagged, with a trigger collider and the routing component.
    static void ExpectHitBox(const GameObject* box, const std::string& tag) {
        ASSERT_NE(box, nullptr) << tag;
        EXPECT_EQ(box->Tag(), tag) << box->Name();
        const Collider* collider = box->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr) << box->Name();
        EXPECT_TRUE(collider->IsTrigger()) << box->Name();
        EXPECT_NE(box->GetComponent<TriggerEnter>(), nullptr) << box->Name();
    }
};

TEST_F(HitsContentTest, EverySceneSetHasAGroundTriggerJustBelowTheLaunchHeight) {
    for (const char* set : {"scene0", "scene1", "scene2", "scene3"}) {
        SCOPED_TRACE(set);
        const GameObject* scene = Template(set);
        ASSERT_NE(scene, nullptr);
        const GameObject* ground = Child(scene, "TriggerBow");
        ASSERT_NE(ground, nullptr);
        EXPECT_NE(ground->GetComponent<TriggerBow>(), nullptr);
        const auto* box = ground->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_EQ(ground->GetComponent<Rigidbody>(), nullptr) << "only shots carry bodies";
        const float top = ground->GetTransform()->Position().y + box->Size().y * 0.5f;
        // Shots start 0.15 above the ground, so a ball of 0.1 starts clear of it; one sunk to its aim
        // point 0.1 above the ground touches it.
        EXPECT_GT(top, 0.0f);
        EXPECT_LT(top, 0.05f);
        // The whole lane, from behind the headquarters to past the enemy base.
        const float z = ground->GetTransform()->Position().z;
        EXPECT_LT(z - box->Size().z * 0.5f, 10.0f);
        EXPECT_GT(z + box->Size().z * 0.5f, 80.0f);
    }
}

TEST_F(HitsContentTest, FencesAndBasesCarryTaggedHitBoxes) {
    for (const char* row : {"new_zhalan_army", "new_zhalan_monster"}) {
        const GameObject* fences = Template(row);
        ASSERT_NE(fences, nullptr) << row;
        int32_t boxes = 0;
        for (int32_t i = 0; i < fences->GetTransform()->ChildCount(); ++i) {
            const GameObject* child = fences->GetTransform()->GetChild(i)->GetGameObject();
            if (child->Name().rfind("zhalan_", 0) != 0) {
                EXPECT_EQ(child->GetComponent<TriggerEnter>(), nullptr) << child->Name() << " is no fence";
                continue;
            }
            ExpectHitBox(child, "jidi");
            ++boxes;
        }
        EXPECT_GT(boxes, 0) << row;
    }
    for (const char* set : {"scene0", "scene1", "scene3"}) {
        ExpectHitBox(Template(std::string(set) + "_tower_army"), "playGuard");
        ExpectHitBox(Template(std::string(set) + "_tower_monster"), "monterGuard");
    }
}

TEST_F(HitsContentTest, TheHitSparkRemovesItselfAndTheExplosionAndSoundsExist) {
    const GameObject* spark = Template("eff");
    ASSERT_NE(spark, nullptr);
    const Skill* timer = spark->GetComponent<Skill>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isPool);
    EXPECT_GT(timer->time, 0.0f);
    EXPECT_EQ(TriggerEnter::Eff(), spark);
    // The hit boxes' cached spark must not outlive this test's world.
    TriggerEnter::ForgetEff();
    EXPECT_NE(Template("eff_zhadanbaozha"), nullptr);

    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const char* sound :
         {"soure_jizhong", "soure_qiaojishuijing", "soure_zhangaiwubaozha", "soure_zhadanrenbaozha"}) {
        const std::string key = std::string("single/sound/") + sound;
        loader->LoadAssetBundleWithKeyPath(key, false);
        EXPECT_NE(loader->GetResource<AudioClip>(key, sound), nullptr) << sound;
    }
}

TEST_F(HitsContentTest, EachShotTemplateServesOneKindOfShotWithItsTag) {
    std::map<std::string, int32_t> rows;
    for (const ShotTemplate& row : kShotTemplates)
        ++rows[row.name];
    for (const auto& [name, count] : rows)
        EXPECT_EQ(count, 1) << name << " is listed for more than one kind";
    for (const std::string& name : ShotTemplatesInContent())
        EXPECT_EQ(rows.count(name), 1u) << "the shot template " << name << " has no kind";

    for (const ShotTemplate& row : kShotTemplates) {
        SCOPED_TRACE(row.name);
        const GameObject* shot = Template(row.name);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->Tag(), row.tag);
        const bool arrow = row.kind == ShotKind::TowerArrow;
        EXPECT_EQ(shot->GetComponentInChildren<JianMove>(true) != nullptr, arrow);
        EXPECT_EQ(shot->GetComponentInChildren<Radar>(true) != nullptr, !arrow);
        EXPECT_EQ(shot->GetComponentInChildren<ParticleSystem>(true) != nullptr,
                  row.kind == ShotKind::Particle)
            << "particles are the particle shots' own";
        if (row.kind != ShotKind::Particle) {
            // Everything but particles hits through its own trigger collider, swept by its body.
            const Collider* box = shot->GetComponent<Collider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
            EXPECT_NE(shot->GetComponent<Rigidbody>(), nullptr);
        }
        if (row.kind == ShotKind::Ballistic) {
            // A ballistic shot leaves 0.15 above its launch point on the ground, whose trigger tops out at
            // 0.02: a larger trigger would touch the ground on its first step and lie spent before it flies.
            constexpr float kLaunchLift = 0.15f;
            constexpr float kGroundTop = 0.02f;
            const auto* sphere = dynamic_cast<const SphereCollider*>(shot->GetComponent<Collider>());
            ASSERT_NE(sphere, nullptr);
            EXPECT_LT(sphere->Radius(), kLaunchLift - kGroundTop) << "the shot starts clear of the ground";
        }
    }
}

}  // namespace
