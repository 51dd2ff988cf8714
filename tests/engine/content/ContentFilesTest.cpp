// Content files that cannot be read, hold values of the wrong type or nest without bound: each costs a
// log line naming its file, never the process, and never the bundle's other assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A content folder of its own with one bundle, "test/files", in place of the shipped content.
class ContentFiles : public EngineWorld {
protected:
    // The order matters: the shipped path has to be saved before Set replaces it, or TearDown
    // would have nothing to put back. The folders exist before the root points at them.
    void SetUp() override {
        EngineWorld::SetUp();
        shipped_ = ContentRoot::Path();
        root_ = DataDir() + "/content";
        fs::create_directories(root_ + "/assets/test/files");
        ContentRoot::Set(root_);
    }
    void TearDown() override {
        ContentRoot::Set(shipped_);
        EngineWorld::TearDown();
    }

    // The folder below "assets" has to match the bundle name that Load passes, "test/files".
    std::string File(const std::string& name) const { return root_ + "/assets/test/files/" + name; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
    void MakeFolder(const std::string& name) const { fs::create_directory(File(name)); }
    static std::shared_ptr<AssetBundle> Load() { return AssetBundle::LoadFromFile("test/files"); }

    // A prefab of `levels` objects, each the only child of the one before.
    static std::string Chain(int levels) {
        // Built with two loops instead of recursion, so a chain of many thousand levels costs no
        // stack here. Each level opens an object and an array, so Chain(2) nests four containers;
        // the innermost "children" array is empty.
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += R"({"name": "o", "children": [)";
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text;
    }

    std::string root_;
    std::string shipped_;
};

TEST_F(ContentFiles, AFolderInPlaceOfAnAssetFileIsOneWarningAndTheOtherAssetsLoad) {
    Write("bundle.json", R"({"assets": [
        {"name": "notes", "type": "text", "file": "notes.txt"},
        {"name": "record", "type": "data", "file": "record.json"},
        {"name": "panel", "type": "prefab", "file": "panel.json"},
        {"name": "kept", "type": "text", "file": "kept.txt"}
    ]})");
    // A folder makes the path exist, so this differs from a missing file: the reader must notice
    // that what it found cannot be read as text.
    MakeFolder("notes.txt");
    MakeFolder("record.json");
    MakeFolder("panel.json");
    Write("kept.txt", "still here");

    // Capturing starts before the load, since the warnings are logged while the bundle is read.
    LogCapture log;
    const auto bundle = Load();
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->Find<TextAsset>("notes"));
    EXPECT_FALSE(bundle->Find<DataAsset>("record"));
    EXPECT_FALSE(bundle->Find<PrefabAsset>("panel"));
    ASSERT_TRUE(bundle->Find<TextAsset>("kept"));
    EXPECT_EQ(bundle->Find<TextAsset>("kept")->Text(), "still here");
    // An exact count: one line for each of the three folders, with no second line from a later
    // parsing step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    for (const char* file : {"notes.txt", "record.json", "panel.json"})
        EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/test/files/" + std::string(file))) << file;
}

TEST_F(ContentFiles, ReadingAFileGivesTheReasonItCannot) {
    MakeFolder("folder.txt");
    Write("plain.txt", "text");
    struct Case {
        std::string path;
        // An empty optional means that the read must fail, which differs from reading an empty
        // text.
        std::optional<std::string> text;
        const char* why;
    };
    const Case cases[] = {
        {File("plain.txt"), "text", ""},
        {File("folder.txt"), std::nullopt, "it is a folder"},
        {File("missing.txt"), std::nullopt, "no such file"},
        {"/dev/null", std::nullopt, "not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_EQ(ReadWholeFile(c.path, &why), c.text);
        // The reason is matched as a part of the message, so the wording around it may change. The
        // empty reason of the plain file matches whatever `why` holds.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(ContentFiles, ASpriteBorderOfNonNumbersIsOneWarningAndNoBorder) {
    // Writing the PNG needs the encoder and loading the sprites needs the decoder, so a build that
    // has just one of them skips too.
    if (!ImageCodec::CanEncode() || !ImageCodec::CanDecode()) GTEST_SKIP() << "no image codec in this build";
    // All three sprites share this one image, so the border is the sole difference between them.
    ASSERT_TRUE(ImageCodec::EncodePng(Texture2D("button", 8, 8), File("button.png")));
    Write("bundle.json", R"({"assets": [
        {"name": "words", "type": "sprite", "file": "button.png", "border": ["a", 1, 2, 3]},
        {"name": "short", "type": "sprite", "file": "button.png", "border": [1, 2]},
        {"name": "sliced", "type": "sprite", "file": "button.png", "border": [1, 2, 3, 4]}
    ]})");

    LogCapture log;
    const auto bundle = Load();
    ASSERT_TRUE(bundle);
    // "words" has four entries of which one is no number; "short" has numbers but too few. Both
    // sprites must still load, with a zero border.
    for (const char* name : {"words", "short"}) {
        SCOPED_TRACE(name);
        const auto sprite = bundle->Find<Sprite>(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Border(), (Vector4{0, 0, 0, 0}));
        EXPECT_TRUE(log.Has(LogLevel::Warning, "button.png: sprite '" + std::string(name) + "': \"border\""));
    }
    ASSERT_TRUE(bundle->Find<Sprite>("sliced"));
    EXPECT_EQ(bundle->Find<Sprite>("sliced")->Border(), (Vector4{1, 2, 3, 4}));
    // One warning for each of the two bad borders; "sliced" must add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(ContentFiles, DocumentsNestedWithoutBoundAreCutWithALineNamingTheFile) {
    Write("bundle.json", R"({"assets": [
        {"name": "deep", "type": "prefab", "file": "deep.json"},
        {"name": "tall", "type": "prefab", "file": "tall.json"},
        {"name": "arrays", "type": "data", "file": "arrays.json"},
        {"name": "kept", "type": "text", "file": "kept.txt"}
    ]})");
    // 20000 objects nest 40000 containers, past the limit on the document itself, so no prefab
    // comes out at all.
    Write("deep.json", Chain(20000));
    // 44 levels too many for the object tree, yet shallow enough for the document limit. This one
    // loads, cut to the permitted depth.
    Write("tall.json", Chain(kMaxObjectTreeDepth + 44));
    Write("arrays.json", std::string(50000, '[') + std::string(50000, ']'));
    Write("kept.txt", "still here");

    LogCapture log;
    const auto bundle = Load();
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->Find<PrefabAsset>("deep"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "deep.json: nests arrays and objects deeper than"));
    EXPECT_FALSE(bundle->Find<DataAsset>("arrays"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "arrays.json: nests arrays and objects deeper than"));
    EXPECT_TRUE(bundle->Find<TextAsset>("kept"));

    const auto tall = bundle->Find<PrefabAsset>("tall");
    ASSERT_TRUE(tall);
    // The root counts as level one. As each object has a single child, following child 0 walks the
    // entire chain.
    int levels = 1;
    for (const Transform* t = tall->Template()->GetTransform(); t->ChildCount() > 0; t = t->GetChild(0))
        ++levels;
    EXPECT_EQ(levels, kMaxObjectTreeDepth);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "tall.json: o/o/o"));
    // The number is written out here, so a change of kMaxObjectTreeDepth has to be made in this
    // text as well.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "objects nest deeper than 256 levels"));
    // Three bad files, three lines: the two checks on the tall prefab match parts of the same
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

}  // namespace
