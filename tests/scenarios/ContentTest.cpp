// The shipped content against what the code expects of it: every bundle loads without a warning, every
// prefab can be instantiated, and every panel with a class opens and closes with all its child paths,
// sprites and animation states in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/SceneModeManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"
#include "framework/ABUIManagerDepend.h"
#include "support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> AllBundleKeys() {
    std::vector<std::string> keys;
    const fs::path assets = fs::path(ContentRoot::Path()) / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().filename() != "bundle.json") continue;
        keys.push_back(fs::relative(entry.path().parent_path(), assets).generic_string());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string Warnings(const LogCapture& log) {
    std::string all;
    for (const LogRecord& r : log.Records()) {
        if (r.level >= LogLevel::Warning) all += "\n  " + r.text;
    }
    return all;
}

class ContentTest : public HeadlessWorld {};

}  // namespace

TEST_F(ContentTest, EveryBundleLoadsWithItsDependenciesWithoutAWarning) {
    const std::vector<std::string> keys = AllBundleKeys();
    ASSERT_FALSE(keys.empty());
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    for (const std::string& key : keys) {
        if (key == "StreamingAssets") continue;
        loader->Init({});
        LogCapture log;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const AssetbBundleDependPacket* packet = loader->Packet(key);
        ASSERT_NE(packet, nullptr) << key << Warnings(log);
        EXPECT_LE(packet->mAssetBundle->Entries().size(), packet->mAssetBundle->AllAssets().size())
            << key << ": an asset did not load";
        EXPECT_EQ(Warnings(log), "") << key;
    }
}

TEST_F(ContentTest, EveryBundleOfTheManifestExistsAndEveryDependencyToo) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    ASSERT_FALSE(loader->manifest.empty());
    const std::vector<std::string> keys = AllBundleKeys();
    for (const auto& [key, deps] : loader->manifest) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        for (const std::string& dep : deps)
            EXPECT_NE(std::find(keys.begin(), keys.end(), dep), keys.end()) << dep;
    }
}

TEST_F(ContentTest, EveryPrefabCanBeInstantiatedWithoutAWarning) {
    ContentRoot::Locate();
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    for (const std::string& key : AllBundleKeys()) {
        if (key == "StreamingAssets") continue;
        LogCapture log;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const AssetbBundleDependPacket* packet = loader->Packet(key);
        ASSERT_NE(packet, nullptr) << key;
        for (const auto& [name, asset] : packet->GetAllResource()) {
            auto prefab = std::dynamic_pointer_cast<PrefabAsset>(asset);
            if (!prefab) continue;
            GameObject* copy = Instantiate(prefab->Template());
            ASSERT_NE(copy, nullptr) << key << "/" << name;
            Object::DestroyImmediate(copy);
        }
        EXPECT_EQ(Warnings(log), "") << key;
    }
}

TEST_F(ContentTest, EveryPanelWithAClassOpensAndClosesWithAllItsWidgets) {
    StartGame();
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    int opened = 0;
    for (const auto& [name, bundle] : ABUIManagerDepend::PanelTable()) {
        if (!ABUIManagerDepend::HasPanelClass(name)) continue;
        if (!ContentRoot::Exists("assets/multi/" + bundle + "/bundle.json")) continue;
        LogCapture log;
        ASSERT_NE(panels->OpenUI(name, false, nullptr, 1.0f, true, {}), nullptr) << name;
        RunSeconds(1.0);
        EXPECT_TRUE(panels->CheckIsActive(name)) << name;
        panels->CloseUI(name, false, true, nullptr, 1.0f, {});
        RunSeconds(1.0);
        EXPECT_EQ(panels->GetUI(name), nullptr) << name << " was not destroyed";
        EXPECT_EQ(Warnings(log), "") << name;
        ++opened;
    }
    EXPECT_GE(opened, 3);
}

namespace {

// What the battle reads of each battlefield template: its child paths.
struct TemplateExpectation {
    std::string name;
    std::vector<std::string> paths;
};

std::vector<TemplateExpectation> BattlefieldTemplates() {
    std::vector<TemplateExpectation> all;
    for (const char* scene : {"scene0", "scene1", "scene2", "scene3"})
        all.push_back({scene, {}});
    for (const char* row : {"new_zhalan_army", "new_zhalan_monster"})
        all.push_back({row, {"eff_left", "eff_right"}});
    for (const char* base : {"scene0_tower_army", "scene1_tower_army", "scene3_tower_army",
                             "scene0_tower_monster", "scene1_tower_monster", "scene3_tower_monster"})
        all.push_back({base, {"mode", "eff_hudun", "effdead", "HpShow", "HpShow/hpProgress", "HpShowPoint"}});
    for (const char* field : {"scene0_oilfield", "scene1_oilfield", "scene2_oilfield", "scene3_oilfield"})
        all.push_back({field, {}});
    for (int32_t skin = 0; skin <= 8; ++skin) {
        all.push_back({"eff_jianta_army_" + std::to_string(skin),
                       {"effdead", "HpShow", "HpShow/hpProgress", "jianta", "eff_hudun", "gongjian"}});
        all.push_back({"eff_jianta_monster_" + std::to_string(skin),
                       {"effdead", "HpShow", "HpShow/hpProgress", "jianta", "gongjian"}});
    }
    return all;
}

}  // namespace

TEST_F(ContentTest, EveryBattlefieldTemplateHasTheChildrenTheBattleReads) {
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    loader->Init({});
    for (const TemplateExpectation& t : BattlefieldTemplates()) {
        const std::string key = "single/prefab/" + t.name;
        loader->LoadAssetBundleWithKeyPath(key, false);
        const auto prefab = loader->GetResource<PrefabAsset>(key, t.name);
        ASSERT_NE(prefab, nullptr) << key;
        const Transform* root = prefab->Template()->GetTransform();
        for (const std::string& path : t.paths)
            EXPECT_NE(root->Find(path), nullptr) << key << ": " << path;
        if (t.name.rfind("new_zhalan_", 0) == 0) {
            // The barricades first, then the two effects, which are no barricades.
            ASSERT_EQ(root->ChildCount(), 9) << key;
            EXPECT_EQ(root->GetChild(7)->GetGameObject()->Name(), "eff_left");
            EXPECT_EQ(root->GetChild(8)->GetGameObject()->Name(), "eff_right");
        }
        if (t.name.rfind("eff_jianta_", 0) == 0) {
            // A copy, whose animators have resolved their controllers.
            GameObject* copy = Instantiate(prefab->Template());
            const Animator* tower = copy->GetComponent<Animator>();
            ASSERT_NE(tower, nullptr) << key;
            EXPECT_TRUE(tower->HasState(0, "eff_jianta_chuxian")) << key;
            const Animator* bow =
                copy->GetTransform()->Find("gongjian")->GetGameObject()->GetComponent<Animator>();
            ASSERT_NE(bow, nullptr) << key;
            EXPECT_TRUE(bow->HasParameter("Attack")) << key;
            Object::DestroyImmediate(copy);
        }
    }
}

TEST_F(ContentTest, TheMainSceneHasTheRootOfTheSceneSets) {
    StartGame();
    EXPECT_NE(FindAny(SceneModeManager::kRootName), nullptr);
    // The start-up shows the level's set behind the home panel.
    GameObject* root = FindAny(SceneModeManager::kRootName);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(SceneModeManager::m_Instance()->Instance("scene0"), nullptr);
    EXPECT_TRUE(SceneModeManager::m_Instance()->Instance("scene0")->ActiveInHierarchy());
}
