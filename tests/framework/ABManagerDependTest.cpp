/*
 * Checks how the bundle loader counts references, names assets and honours locks. Every test gets
 * a temporary content folder whose manifest makes a, b and d share the dependency c, and the
 * loader is initialised again on it. Tests load and release by short name or by full key, then
 * read the count in the packet and whether the bundle is still in the table.
 */
#include "framework/ABManagerDepend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A small content folder of its own: bundles with dependencies and assets that share names.
class BundleLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("scenes/scenes.json", R"({"scenes": []})");
        // multi/a needs multi/d and multi/c; multi/d itself needs multi/c, so a walk from a reaches c twice.
        Write(
            "assets/StreamingAssets/bundle.json",
            R"({"assets": [{"name": "AssetBundleManifest", "type": "manifest", "file": "manifest.json"}]})");
        // Edges are a to d and c, b to c, and d to c. That makes c the bundle whose count shows
        // whether shared dependencies are handled correctly.
        Write("assets/StreamingAssets/manifest.json", R"({"bundles": {
            "multi/a": ["multi/d", "multi/c"], "multi/b": ["multi/c"], "multi/d": ["multi/c"]}})");
        for (const char* name : {"a", "b", "c", "d"}) {
            Write(std::string("assets/multi/") + name + "/bundle.json",
                  R"({"assets": [{"name": "note", "type": "text", "file": "note.txt"}]})");
            Write(std::string("assets/multi/") + name + "/note.txt", name);
        }
        // Three assets with one name, the middle one of another type, show that the renaming
        // follows list order and ignores the type.
        Write("assets/multi/icons/bundle.json", R"({"assets": [
            {"name": "icon", "type": "text", "file": "one.txt"},
            {"name": "icon", "type": "data", "file": "two.json"},
            {"name": "icon", "type": "text", "file": "three.txt"}]})");
        Write("assets/multi/icons/one.txt", "1");
        Write("assets/multi/icons/two.json", "{\"n\": 2}");
        Write("assets/multi/icons/three.txt", "3");
        // All files exist before the root is set and Init runs, so Init can read the manifest of
        // this folder.
        ContentRoot::Set(root_.String());
        loader = ABManagerDepend::m_Instance();
        loader->Init({});
    }
    void Write(const std::string& relative, const std::string& text) {
        const fs::path p = root_.Path() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Zero means either not loaded or loaded without references, so tests that must tell these
    // apart also ask IsLoaded.
    int32_t Count(const std::string& key) const {
        const AssetbBundleDependPacket* packet = loader->Packet(key);
        return packet != nullptr ? packet->refCount : 0;
    }

    TempFolder root_;
    ABManagerDepend* loader = nullptr;
};

}  // namespace

TEST_F(BundleLoaderTest, LoadingByNameIsIdempotentAndByKeyAddsAReference) {
    EXPECT_EQ(loader->LoadAssetBundle("b", true, false), "multi/b");
    // A second load by name returns the same key and leaves the count at 1, unlike a load by key,
    // which adds one each time.
    EXPECT_EQ(loader->LoadAssetBundle("b", true, false), "multi/b");
    EXPECT_EQ(Count("multi/b"), 1);
    loader->LoadAssetBundleWithKeyPath("multi/c", false);
    EXPECT_EQ(Count("multi/c"), 2) << "loaded once as b's dependency, once by key";
    loader->LoadAssetBundleWithKeyPath("multi/c", false);
    EXPECT_EQ(Count("multi/c"), 3);
}

TEST_F(BundleLoaderTest, NamesRepeatedInABundleGetTheSpSuffix) {
    const std::string key = loader->LoadAssetBundle("icons", true, false);
    EXPECT_EQ(loader->GetResource<TextAsset>(key, "icon")->Text(), "1");
    // The first "icon" keeps its name, the second becomes "iconsp", and the third, finding both
    // taken, becomes "iconsp_sp".
    EXPECT_EQ(loader->GetResource<DataAsset>(key, "iconsp")->Data()["n"], 2);
    EXPECT_EQ(loader->GetResource<TextAsset>(key, "iconsp_sp")->Text(), "3");
}

TEST_F(BundleLoaderTest, GetResourceNeverReturnsAnAssetOfAnotherType) {
    const std::string key = loader->LoadAssetBundle("icons", true, false);
    // A wrong type, an unknown name and a bundle that is not loaded all give null, so callers have
    // one case to check.
    EXPECT_EQ(loader->GetResource<DataAsset>(key, "icon"), nullptr);
    EXPECT_EQ(loader->GetResource<TextAsset>(key, "missing"), nullptr);
    EXPECT_EQ(loader->GetResource<TextAsset>("multi/notloaded", "icon"), nullptr);
}

TEST_F(BundleLoaderTest, ALockedBundleStaysUntilUnlockedAndReleasedAgain) {
    loader->LoadAssetBundle("b", true, true);
    // The release still takes the reference away, from 1 to 0, but the lock keeps the bundle in
    // the table and the result is false.
    EXPECT_FALSE(loader->Realease("b", true, true));
    EXPECT_TRUE(loader->IsLoaded("multi/b"));
    EXPECT_EQ(Count("multi/b"), 0);
    loader->SetLock("multi/b", false);
    EXPECT_TRUE(loader->IsLoaded("multi/b")) << "unlocking alone unloads nothing";
    // This release starts from a count of 0 and still succeeds: without the lock, nothing holds
    // the bundle any more.
    EXPECT_TRUE(loader->Realease("b", true, true));
    EXPECT_FALSE(loader->IsLoaded("multi/b"));
}

TEST_F(BundleLoaderTest, ReleasingABundleReleasesItsDependencies) {
    loader->LoadAssetBundle("a", true, false);
    loader->LoadAssetBundle("b", true, false);
    // Releasing a also drops d, which only a needed. The bundle c survives through b's reference
    // and goes when b does.
    EXPECT_TRUE(loader->Realease("a", true, true));
    EXPECT_FALSE(loader->IsLoaded("multi/a"));
    EXPECT_FALSE(loader->IsLoaded("multi/d"));
    EXPECT_TRUE(loader->IsLoaded("multi/c")) << "b still needs it";
    EXPECT_TRUE(loader->Realease("b", true, true));
    EXPECT_FALSE(loader->IsLoaded("multi/c"));
    EXPECT_EQ(loader->AssetBundleNum(), 0);
}

TEST_F(BundleLoaderTest, ADependencyReachedTwiceIsUnloadedWhenNothingNeedsIt) {
    // A reference left over from one round would show in the next as a count above 1 or a table
    // that is not empty.
    for (int round = 0; round < 3; ++round) {
        loader->LoadAssetBundle("a", true, false);
        EXPECT_EQ(Count("multi/c"), 1) << "one reference per bundle that needs it, however it was reached";
        EXPECT_TRUE(loader->Realease("a", true, true));
        EXPECT_EQ(loader->AssetBundleNum(), 0) << "round " << round;
    }
}

TEST_F(BundleLoaderTest, AMissingBundleIsLoggedAndLeavesTheTableUnchanged) {
    LogCapture log;
    // The key comes back even when loading fails, so it is no sign of success. IsLoaded or the
    // table size tells that.
    EXPECT_EQ(loader->LoadAssetBundle("missing", true, false), "multi/missing");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Load multi/missing(AssetBundle) Failed"));
    EXPECT_EQ(loader->AssetBundleNum(), 0);
    EXPECT_FALSE(loader->Realease("missing", true, true));
}

TEST_F(BundleLoaderTest, ReleasingABundleThatIsNotLoadedChangesNothing) {
    loader->LoadAssetBundle("b", true, false);
    EXPECT_FALSE(loader->RealeaseByKeyPath("multi/a", true));
    EXPECT_EQ(Count("multi/b"), 1);
}
