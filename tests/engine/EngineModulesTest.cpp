/*
 * Checks that engine parts which refer to each other by name are connected once the world is set
 * up. Property binders are looked up by name and must reach the right UI component on an object,
 * for writing as well as reading. A prefab loaded from a bundle on disk must receive the very
 * sprite and controller that the same bundle holds.
 */
#include "engine/EngineModules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorProperties.h"
#include "engine/content/ContentRoot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/EngineWorld.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Adds nothing to EngineWorld and only gives these tests a suite name of their own.
class EngineModules : public EngineWorld {};

}  // namespace

TEST_F(EngineModules, AnimatedAlphaFadesTheCanvasGroupWhenThereIsOneElseTheGraphic) {
    const FloatPropertyBinder* alpha = AnimatorProperties::FindFloat("alpha");
    ASSERT_NE(alpha, nullptr);

    GameObject* grouped = GameObject::Create("Grouped");
    auto* group = grouped->AddComponent<CanvasGroup>();
    auto* groupedImage = grouped->AddComponent<Image>();
    // The object has both a group and an image. The group takes the value and the image stays at
    // alpha 1, since writing to both would fade the image twice.
    alpha->set(grouped, "alpha", 0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(groupedImage->GetColor().a, 1.0f) << "the group fades, the graphic keeps its colour";
    EXPECT_EQ(alpha->get(grouped, "alpha"), std::optional<float>(0.25f));

    GameObject* plain = GameObject::Create("Plain");
    auto* image = plain->AddComponent<Image>();
    image->SetColor(Color{0.5f, 0.6f, 0.7f, 1.0f});
    alpha->set(plain, "alpha", 0.4f);
    EXPECT_EQ(image->GetColor(), (Color{0.5f, 0.6f, 0.7f, 0.4f})) << "only the alpha changes";
    EXPECT_EQ(alpha->get(plain, "alpha"), std::optional<float>(0.4f));

    GameObject* bare = GameObject::Create("Bare");
    // With neither component present, the write has no effect, and the read returns no value
    // instead of 0.1 or 0.
    alpha->set(bare, "alpha", 0.1f);
    EXPECT_EQ(alpha->get(bare, "alpha"), std::nullopt) << "nothing to fade: no default pose either";
}

TEST_F(EngineModules, AnimatedColourSetsTheGraphicsColour) {
    const ColorPropertyBinder* color = AnimatorProperties::FindColor("color");
    ASSERT_NE(color, nullptr);
    GameObject* plain = GameObject::Create("Plain");
    auto* image = plain->AddComponent<Image>();
    color->set(plain, "color", Color{1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(image->GetColor(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(color->get(plain, "color"), std::optional<Color>(Color{1.0f, 0.0f, 0.0f, 0.5f}));
    // An object without a graphic has no colour to report, so the result is empty, not a default
    // colour.
    EXPECT_EQ(color->get(GameObject::Create("Bare"), "color"), std::nullopt);
}

TEST_F(EngineModules, APrefabFindsTheSpriteAndControllerItNamesInItsOwnBundle) {
    const TempFolder content;
    const std::string bundle = content.File("assets/test/panel");
    std::filesystem::create_directories(bundle);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the bundle is loaded. The sprite is described in the list itself, while
    // controller and prefab point to files beside it.
    std::ofstream(bundle + "/bundle.json") << R"({"assets": [
        {"name": "dot", "type": "shape", "shape": "circle", "width": 8, "height": 8},
        {"name": "fade", "type": "controller", "file": "fade.json"},
        {"name": "Panel", "type": "prefab", "file": "panel.json"}]})";
    std::ofstream(bundle + "/fade.json") << R"({"states": [{"name": "Enter", "length": 1}]})";
    std::ofstream(bundle + "/panel.json") << R"({"name": "Panel", "components": [
        {"type": "RectTransform"}, {"type": "Image", "sprite": "dot"},
        {"type": "Animator", "controller": "fade"}]})";
    // The root must be set before loading. The bundle is then asked for as "test/panel", although
    // its folder lies under "assets" in the root.
    ContentRoot::Set(content.String());

    const std::shared_ptr<AssetBundle> loaded = AssetBundle::LoadFromFile("test/panel");
    ASSERT_TRUE(loaded);
    const GameObject* panel = loaded->LoadPrefab("Panel");
    ASSERT_NE(panel, nullptr);
    // Comparing pointers shows that the prefab shares the bundle's own sprite and does not hold an
    // equal copy.
    EXPECT_EQ(panel->GetComponent<Image>()->GetSprite(), loaded->Find<Sprite>("dot"));
    EXPECT_EQ(panel->GetComponent<Animator>()->Controller(), loaded->Find<AnimatorController>("fade"));
    // Without this check, the comparison above would also pass if both sides were null.
    EXPECT_NE(panel->GetComponent<Animator>()->Controller(), nullptr);
    // The lookup by bare name works for a bundle while it loads. After that, even a name the
    // bundle contains is not found.
    EXPECT_EQ(FindInLoadingBundle<Sprite>("dot"), nullptr) << "outside a load nothing is found";
}
