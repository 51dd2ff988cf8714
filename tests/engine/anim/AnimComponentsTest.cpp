/*
 * Checks that registering the animation module makes its component types creatable by name and its
 * asset types loadable from a bundle. The bundle is written to a temporary folder, loaded once,
 * and each asset is then looked up by type and name. Registration has to come before the create or
 * load that depends on it.
 */
#include "engine/anim/AnimComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A content folder for one test. Building it creates the bundle's folder and makes its root the
// content root, so the object has to stay alive while the bundle is loaded.
class TempBundle {
public:
    TempBundle() {
        std::filesystem::create_directories(root_.File("assets/test/anim"));
        ContentRoot::Set(root_.String());
    }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk when
        // Write returns.
        std::ofstream(root_.File("assets/test/anim/" + name)) << text;
    }

private:
    TempFolder root_;
};

}  // namespace

TEST(AnimComponents, RegistersTheModulesComponentTypes) {
    RegisterAnimComponents();
    for (const char* type : {"Animator", "AudioSource", "AudioListener"}) {
        EXPECT_TRUE(ComponentRegistry::Has(type)) << type;
        EXPECT_EQ(ComponentRegistry::Create(type)->TypeName(), type);
    }
}

TEST(AnimComponents, LoadsControllersCurvesMaterialsAndSoundsFromABundle) {
    RegisterAnimAssetLoaders();
    TempBundle bundle;
    // The list covers both ways to describe a sound: "click" points to a file, while "coin"
    // carries its settings in the entry itself.
    bundle.Write("bundle.json", R"({"assets": [
        {"name": "panel", "type": "controller", "file": "panel.json"},
        {"name": "pop", "type": "curve", "file": "pop.json"},
        {"name": "dissolve", "type": "material", "file": "dissolve.json"},
        {"name": "click", "type": "audio", "file": "click.json"},
        {"name": "coin", "type": "audio", "wave": "triangle", "pitch": 660, "length": 0.1},
        {"name": "broken", "type": "controller", "file": "broken.json"}
    ]})");
    bundle.Write("panel.json", R"({"states": [{"name": "Enter", "length": 0.3}]})");
    bundle.Write("pop.json", R"([[0, 0], [0.2, 1.1], [0.3, 1]])");
    bundle.Write("dissolve.json", R"({"floats": {"_Die_off": 0.5}})");
    bundle.Write("click.json", R"({"wave": "square", "length": 0.05})");
    // This is valid JSON, but "states" is a text instead of a list. The controller must be refused
    // without stopping the other five assets from loading.
    bundle.Write("broken.json", R"({"states": "nope"})");

    // The capture has to exist before the load, because that is when the warning for the broken
    // controller is logged.
    LogCapture log;
    const auto loaded = AssetBundle::LoadFromFile("test/anim");
    ASSERT_TRUE(loaded);
    const auto controller = loaded->Find<AnimatorController>("panel");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->Layers()[0].states[0].name, "Enter");
    const auto curve = loaded->Find<CurveAsset>("pop");
    ASSERT_TRUE(curve);
    // The time 0.2 lies exactly on a key, so the result does not depend on the tangents worked out
    // for the curve.
    EXPECT_FLOAT_EQ(curve->Curve().Evaluate(0.2f), 1.1f);
    const auto material = loaded->Find<Material>("dissolve");
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->GetFloat("_Die_off"), 0.5f);
    const auto click = loaded->Find<AudioClip>("click");
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->Length(), 0.05f, 1e-4f);
    const auto coin = loaded->Find<AudioClip>("coin");
    ASSERT_TRUE(coin);
    EXPECT_NEAR(coin->Length(), 0.1f, 1e-4f);

    EXPECT_FALSE(loaded->Find<AnimatorController>("broken"));
    // The warning gives the path below the content root, including the "assets" folder that the
    // load name leaves out.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/test/anim/broken.json"));
}
