// The shipped content against what the code expects of it: every bundle loads without a warning, every
// prefab can be instantiated, and every panel with a class opens and closes with all its child paths,
// sprites and animation states in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
