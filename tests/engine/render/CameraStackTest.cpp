/*
 * Checks how several cameras share one draw list: which layers each contributes, in what order,
 * and inside which part of the screen. The fixture builds a full-screen main camera and a stage
 * camera with complementary culling masks, and the tests add sprites, particles, a light or a
 * marker. They then have the world passes appended to a list and inspect its quads by index, so
 * the order of quads is part of what is tested. Loading of camera and light fields is covered at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/YawMarker.h"
#include "engine/scene/JsonFields.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// Layers are bit positions in the culling masks, so layer 8 is the bit 1 << 8 = 256.
constexpr int32_t kStageLayer = 8;

// The world of a home screen with a preview stage: the main camera (depth 0, orthographic, one unit 192
// pixels on a 1080 x 1920 screen) that does not see the stage's layer, and the stage's own camera over
// it (depth 0.5) in the lower right quarter of the screen, which sees only that layer and clears nothing.
class CameraStackTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        Screen::SetSize(1080, 1920);
        main = MakeCamera("Main Camera", {0, 0, -10}, 0.0f);
        main->GetGameObject()->SetTag("MainCamera");
        // Every bit except the stage's is set, the exact complement of the stage camera's mask, so
        // an object is drawn by one of the two cameras and not by both.
        main->SetCullingMask(~(1 << kStageLayer));
        main->SetClearColor(Color::Blue());
        stage = MakeCamera("SkinShow/Camera", {100, 0, -10}, 0.5f);
        stage->SetCullingMask(1 << kStageLayer);
        stage->SetClear(Camera::ClearFlags::Depth);
        // The rect is in fractions of the screen from the bottom left: x from 540 to 1080 and y
        // from 0 to 960 in pixels.
        stage->SetViewportRect(Rect{0.5f, 0.0f, 0.5f, 0.5f});
    }

    static Camera* MakeCamera(const std::string& name, const Vector3& position, float depth) {
        GameObject* eye = GameObject::Create(name);
        eye->GetTransform()->SetPosition(position);
        auto* camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        // The size is half the visible height, so 10 units fill the viewport's height: 1920 / 10 =
        // 192 pixels a unit for the main camera, and 960 / 10 = 96 for the stage.
        camera->SetOrthographicSize(5.0f);
        camera->SetDepth(depth);
        return camera;
    }

    // The texture carries the sprite's name, which is how Drawn recognises its quad in a list
    // later.
    static SpriteRenderer* MakeSprite(const std::string& name, const Vector3& position, int32_t layer) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        auto texture = std::make_shared<Texture2D>(name, 8, 8);
        renderer->SetSprite(std::make_shared<Sprite>(name, texture, Rect{0, 0, 8, 8}, Vector2{0.5f, 0.5f}));
        renderer->SetSize({1, 1});
        return renderer;
    }

    // Turns a list into names in drawing order. Quads without a texture, such as camera clears and
    // particles, all read as "fill", so a test tells them apart by position.
    static std::vector<std::string> Drawn(const DrawList& list) {
        std::vector<std::string> names;
        for (const DrawQuad& quad : list.Quads())
            names.push_back(quad.texture ? quad.texture->Name() : "fill");
        return names;
    }

    Camera* main = nullptr;
    Camera* stage = nullptr;
};

TEST_F(CameraStackTest, EachCameraDrawsItsOwnLayersInDepthOrderAndTheStageStaysInItsViewport) {
    MakeSprite("board", {0, 0, 0}, 0);
    MakeSprite("model", {100, 0, 0}, kStageLayer);

    DrawList list;
    FrameRenderer::AppendWorldPasses(list);
    ASSERT_EQ(Drawn(list), (std::vector<std::string>{"fill", "board", "model"}))
        << "the main camera's clear and world, then the stage over it without a clear of its own";
    // Index 0 is the main camera's clear, so the board is at 1 and the model at 2.
    EXPECT_FALSE(list.Quads()[1].clipped) << "a full-screen camera clips nothing";
    const DrawQuad& model = list.Quads()[2];
    ASSERT_TRUE(model.clipped);
    EXPECT_EQ(model.clip.x, 540.0f);
    EXPECT_EQ(model.clip.y, 0.0f);
    EXPECT_EQ(model.clip.width, 540.0f);
    EXPECT_EQ(model.clip.height, 960.0f);
    // The stage's camera maps its own rect: the model at its centre lands in the middle of that quarter.
    EXPECT_NEAR((model.corners[0].x + model.corners[2].x) * 0.5f, 810.0f, 0.1f);
    // The middle of two opposite corners is the sprite's centre. The model stands on the stage
    // camera's axis, so it lands at 540 + 540 / 2 = 810 across and 960 / 2 = 480 up.
    EXPECT_NEAR((model.corners[0].y + model.corners[2].y) * 0.5f, 480.0f, 0.1f);

    stage->SetClear(Camera::ClearFlags::SolidColor);
    // Moves the stage from 0.5 to below the main camera's 0, which reverses the drawing order. It
    // now also clears, so each camera adds a fill in front of its own sprite.
    stage->SetDepth(-1.0f);
    list.Clear();
    FrameRenderer::AppendWorldPasses(list);
    EXPECT_EQ(Drawn(list), (std::vector<std::string>{"fill", "model", "fill", "board"}))
        << "a lower depth draws first; a clearing camera paints its rect first";

    stage->GetGameObject()->SetActive(false);
    list.Clear();
    FrameRenderer::AppendWorldPasses(list);
    EXPECT_EQ(Drawn(list), (std::vector<std::string>{"fill", "board"})) << "a hidden stage draws nothing";
}

TEST_F(CameraStackTest, ParticlesDrawOverTheirCamerasSpritesNotUnderItsClear) {
    MakeSprite("board", {0, 0, 0}, 0);
    GameObject* spray = GameObject::Create("Spray");
    auto* system = spray->AddComponent<ParticleSystem>();
    // With no looping, no steady rate and a burst of one, exactly one particle exists. Zero speed
    // and gravity keep it where it was emitted.
    system->looping = false;
    system->rateOverTime = 0.0f;
    system->burstCount = 1;
    system->startSpeed = 0.0f;
    system->gravityModifier = 0.0f;
    // The burst is emitted while frames run, so the list may be built only after this step.
    RunFrames(1);
    ASSERT_EQ(system->ParticleCount(), 1u);

    DrawList list;
    FrameRenderer::AppendWorldPasses(list);
    EXPECT_EQ(Drawn(list), (std::vector<std::string>{"fill", "board", "fill"}))
        << "clear, sprites, then the particle (an untextured square)";
}

TEST_F(CameraStackTest, ALightTintsOnlyTheLayersItReaches) {
    MakeSprite("board", {0, 0, 0}, 0);
    SpriteRenderer* model = MakeSprite("model", {100, 0, 0}, kStageLayer);
    // Colour and alpha differ from white so that the test can see the light multiply the sprite's
    // own tint and leave its alpha alone.
    model->SetColor(Color{1.0f, 0.5f, 1.0f, 0.8f});
    GameObject* lamp = GameObject::Create("SkinShow/Light");
    auto* light = lamp->AddComponent<Light>();
    light->SetColor(Color{1.0f, 0.5f, 0.25f, 1.0f});
    light->SetIntensity(1.5f);
    light->SetCullingMask(1 << kStageLayer);

    const struct {
        const char* what;
        bool lampOn;
        // The expected tint is sprite colour times light colour times intensity. Red is 1 * 1 *
        // 1.5, capped at 1; green is 0.5 * 0.5 * 1.5 = 0.375; blue is 1 * 0.25 * 1.5 = 0.375;
        // alpha stays 0.8.
        Color model;
    } cases[] = {
        {"lit: colour times intensity, each channel at most 1", true, Color{1.0f, 0.375f, 0.375f, 0.8f}},
        {"a layer no light reaches draws unlit", false, Color{1.0f, 0.5f, 1.0f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lamp->SetActive(c.lampOn);
        DrawList list;
        FrameRenderer::AppendWorldPasses(list);
        // The clear, the board and the model, in that order; the indexes below depend on it.
        ASSERT_EQ(list.Size(), 3u);
        EXPECT_EQ(list.Quads()[1].tint, Color::White()) << "the board's layer is never lit";
        const Color& tint = list.Quads()[2].tint;
        EXPECT_FLOAT_EQ(tint.r, c.model.r);
        EXPECT_FLOAT_EQ(tint.g, c.model.g);
        EXPECT_FLOAT_EQ(tint.b, c.model.b);
        EXPECT_FLOAT_EQ(tint.a, c.model.a);
    }
}

TEST_F(CameraStackTest, AYawMarkerTurnsWithItsObjectOnTheStage) {
    // The stage camera looks down on the model at 60 degrees, as a preview does.
    stage->GetTransform()->SetPosition({100, 8.66f, -5});
    // Aims the camera at the model: pitched down by 60 degrees, its forward is (0, -0.866, 0.5),
    // and ten units of that from (100, 8.66, -5) end at (100, 0, 0).
    stage->GetTransform()->SetRotation(Quaternion::Euler(60, 0, 0));
    GameObject* model = GameObject::Create("model");
    model->SetLayer(kStageLayer);
    model->GetTransform()->SetPosition({100, 0, 0});
    auto* marker = model->AddComponent<YawMarker>();

    // The tip's screen direction from the model's feet, for each yaw.
    const struct {
        // At yaw 0 the marker points along world +z, which this camera shows as up; at 90 it
        // points along +x, which is screen right.
        float yaw;
        float dx;
        float dy;
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {-90, -1, 0}};
    const Vector3 feet = stage->WorldToScreenPoint({100, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        model->GetTransform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        DrawList list;
        marker->AppendQuads(list, *stage);
        ASSERT_EQ(list.Size(), 2u) << "the shaft and the diamond at its tip";
        const DrawQuad& tip = list.Quads()[1];
        const Vector2 centre = (tip.corners[0] + tip.corners[2]) * 0.5f;
        const Vector2 offset{centre.x - feet.x, centre.y - feet.y};
        // The offset must be long enough for its direction to mean something before it is divided
        // by its length. That division also removes the foreshortening of the tilted view, where a
        // step along z shows at sin 60 = 0.87 of its length.
        ASSERT_GT(offset.Magnitude(), 10.0f);
        EXPECT_NEAR(offset.x / offset.Magnitude(), c.dx, 0.05f);
        EXPECT_NEAR(offset.y / offset.Magnitude(), c.dy, 0.05f);
    }

    DrawList list;
    marker->AppendQuads(list, *main);
    EXPECT_EQ(list.Size(), 0u) << "the main camera does not see the stage's layer";
}

TEST_F(CameraStackTest, ReadsClearFlagsViewportAndLightFieldsAndRefusesBadOnes) {
    GameObject* go = GameObject::Create("Loaded");
    auto* camera = go->AddComponent<Camera>();
    auto* light = go->AddComponent<Light>();
    LoadContext context;
    LogCapture log;
    // The rect starts at y = 0.5 and asks for a height of 0.75, which would reach 1.25, so the
    // height is cut to 0.5. This cut is made without a warning.
    camera->LoadFields(nlohmann::json{{"clearFlags", "Depth"}, {"rect", {0.25, 0.5, 0.5, 0.75}}}, context);
    EXPECT_EQ(camera->Clear(), Camera::ClearFlags::Depth);
    EXPECT_FLOAT_EQ(camera->ViewportRect().height, 0.5f) << "clamped to the screen";
    EXPECT_FALSE(camera->FullScreen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Three bad values give the three warnings: an unknown clear flag, a rect of three numbers and
    // a negative intensity. The mask beside the intensity is still taken: 4 is 1 << 2, so the
    // light reaches layer 2 and not layer 0.
    camera->LoadFields(nlohmann::json{{"clearFlags", "Skybox"}, {"rect", {0, 0, 1}}}, context);
    light->LoadFields(nlohmann::json{{"intensity", -1}, {"cullingMask", 4}}, context);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(camera->Clear(), Camera::ClearFlags::Depth) << "a bad value keeps the last good one";
    EXPECT_FLOAT_EQ(camera->ViewportRect().x, 0.25f);
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
    EXPECT_TRUE(light->Reaches(2));
    EXPECT_FALSE(light->Reaches(0));
}

}  // namespace
