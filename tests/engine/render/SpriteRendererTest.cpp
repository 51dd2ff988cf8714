/*
 * Checks where and when sprites of the world appear on the screen, from a single quad up to
 * finished pixels. Many tests ask `QuadFor` for the quad seen by the fixture's camera and compare
 * its corners in screen pixels, with y growing upward. Others go through `DrawWorldSprites`, which
 * finds the main camera itself, or through `FrameRenderer`, which puts the background first. The
 * sprite resolver is static and outlives the renderers, so the tests that set it put it back to
 * null at the end.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DerivedTextures.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Corners come in the order bottom left, top left, top right, bottom right of the sprite itself,
// and they turn with it. The size check guards the indexing; being an ASSERT in a helper, it ends
// only this function and the calling test goes on.
void ExpectCorners(const DrawQuad& quad, const std::vector<Vector2>& expected, float tolerance = 1e-2f) {
    ASSERT_EQ(expected.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        EXPECT_NEAR(quad.corners[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(quad.corners[i].y, expected[i].y, tolerance);
    }
}

// The texture is named after the sprite with `-texture` added, which the drawing order test uses
// to tell quads apart.
std::shared_ptr<Sprite> MakeSprite(const std::string& name, Rect rect = {0, 0, 8, 8},
                                   Vector2 pivot = {0.5f, 0.5f}) {
    auto texture = std::make_shared<Texture2D>(name + "-texture", 64, 32);
    return std::make_shared<Sprite>(name, texture, rect, pivot);
}

// A main camera at (0, 0, -10) looking along +z at the portrait screen; orthographic, 5 units from the
// centre to the top edge, so one world unit is 1920 / 10 = 192 pixels.
class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        GameObject* eye = GameObject::Create("Main Camera");
        // `DrawWorldSprites` draws nothing without a camera carrying this tag, whereas `QuadFor`
        // is handed its camera directly.
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
    }

    SpriteRenderer* MakeRenderer(const std::string& name, const Vector3& position, const Vector2& size,
                                 std::shared_ptr<Sprite> sprite = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite ? sprite : MakeSprite(name));
        renderer->SetSize(size);
        return renderer;
    }

    Camera* camera = nullptr;
};

}  // namespace

TEST_F(SpriteRendererTest, PlacesAFlatSpriteAroundItsPivotInScreenPixels) {
    SpriteRenderer* renderer = MakeRenderer("Bar", {0, 0, 0}, {2, 1});
    const std::optional<DrawQuad> quad = renderer->QuadFor(*camera);
    ASSERT_TRUE(quad);
    // 2 by 1 units are 384 by 192 pixels around the middle of the screen at (540, 960): x runs
    // from 540 - 192 = 348 to 732, y from 960 - 96 = 864 to 1056.
    ExpectCorners(*quad, {{348, 864}, {348, 1056}, {732, 1056}, {732, 864}});

    // With the pivot in the lower left corner, the object's position is that corner: 540 + 1 * 192
    // = 732 and 960 + 2 * 192 = 1344. The sprite extends right and up from there.
    renderer->SetSprite(MakeSprite("Corner", {0, 0, 8, 8}, {0, 0}));
    renderer->GetTransform()->SetPosition({1, 2, 0});
    ExpectCorners(*renderer->QuadFor(*camera), {{732, 1344}, {732, 1536}, {1116, 1536}, {1116, 1344}});
}

TEST_F(SpriteRendererTest, TurnsAndScalesAFlatSpriteWithItsObject) {
    SpriteRenderer* renderer = MakeRenderer("Bar", {0, 0, 0}, {2, 1});
    renderer->GetTransform()->SetLocalScale({2, 2, 2});
    // Corner 0 lies at (-2, -1) units from the pivot after scaling. The turn takes it to (1, -2),
    // which is (540 + 192, 960 - 384) = (732, 576), so the sprite's lower left corner ends up at
    // the lower right on the screen.
    renderer->GetTransform()->SetEulerAngles({0, 0, 90});
    const std::optional<DrawQuad> quad = renderer->QuadFor(*camera);
    ASSERT_TRUE(quad);
    // Width 4 and height 2 after scaling, a quarter turn anticlockwise: the width now runs up the screen.
    ExpectCorners(*quad, {{732, 576}, {540 - 192, 576}, {348, 1344}, {732, 1344}});
}

TEST_F(SpriteRendererTest, KeepsABillboardSquareToTheCameraWhereAFlatSpriteIsSeenEdgeOn) {
    // Turned 90 degrees about y, the camera looks along +x and an object at (10, 0, 0) lies
    // straight ahead. The billboard then gets the same corners as an unturned sprite before an
    // unturned camera.
    camera->GetTransform()->SetPosition({0, 0, 0});
    camera->GetTransform()->SetEulerAngles({0, 90, 0});
    SpriteRenderer* billboard = MakeRenderer("Billboard", {10, 0, 0}, {2, 1});
    billboard->SetBillboard(true);
    SpriteRenderer* flat = MakeRenderer("Flat", {10, 0, 0}, {2, 1});

    ExpectCorners(*billboard->QuadFor(*camera), {{348, 864}, {348, 1056}, {732, 1056}, {732, 864}});
    const std::optional<DrawQuad> edgeOn = flat->QuadFor(*camera);
    ASSERT_TRUE(edgeOn);
    EXPECT_NEAR(edgeOn->corners[0].x, edgeOn->corners[3].x, 1e-2f) << "no width left when seen edge-on";
}

TEST_F(SpriteRendererTest, ShrinksWithDistanceThroughAPerspectiveCamera) {
    camera->SetOrthographic(false);
    SpriteRenderer* renderer = MakeRenderer("Near", {0, 0, 0}, {2, 2});
    // Ten units away with a 60 degree view, the half height of the screen (960 px) spans 10 tan 30 units.
    const float pixelsPerUnit = 960.0f / (10.0f * std::tan(30.0f * Mathf::kDeg2Rad));
    // 10 * tan 30 is about 5.77 units, so one unit is about 166 pixels, and the 2 by 2 sprite
    // reaches one unit from the centre each way. No field of view is set here, so the numbers
    // count on the camera starting at 60 degrees.
    ExpectCorners(*renderer->QuadFor(*camera), {{540 - pixelsPerUnit, 960 - pixelsPerUnit},
                                                {540 - pixelsPerUnit, 960 + pixelsPerUnit},
                                                {540 + pixelsPerUnit, 960 + pixelsPerUnit},
                                                {540 + pixelsPerUnit, 960 - pixelsPerUnit}});
}

TEST_F(SpriteRendererTest, MapsTheSpriteRectOfItsTextureToTheCorners) {
    SpriteRenderer* renderer = MakeRenderer("Atlas", {0, 0, 0}, {1, 1}, MakeSprite("Atlas", {16, 8, 32, 16}));
    renderer->SetColor({1, 0, 0, 0.5f});
    const std::optional<DrawQuad> quad = renderer->QuadFor(*camera);
    ASSERT_TRUE(quad);
    // In the 64 by 32 texture the rect spans u from 16 / 64 = 0.25 to 48 / 64 = 0.75 and v from 8
    // / 32 = 0.25 to 24 / 32 = 0.75. The lower corners take the larger v, as v runs down the
    // texture while y runs up the screen.
    EXPECT_EQ(quad->uvs[0], (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(quad->uvs[1], (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(quad->uvs[2], (Vector2{0.75f, 0.25f}));
    EXPECT_EQ(quad->uvs[3], (Vector2{0.75f, 0.75f}));
    EXPECT_EQ(quad->texture, renderer->GetSprite()->Texture());
    EXPECT_EQ(quad->tint, (Color{1, 0, 0, 0.5f}));
}

TEST_F(SpriteRendererTest, DrawsNothingItCannotShow) {
    struct Case {
        const char* what;
        void (*arrange)(SpriteRenderer&, Camera&);
    };
    const Case cases[] = {
        {"no sprite", [](SpriteRenderer& r, Camera&) { r.SetSprite(nullptr); }},
        {"fully transparent", [](SpriteRenderer& r, Camera&) { r.SetColor(Color::Clear()); }},
        {"behind the camera",
         [](SpriteRenderer& r, Camera&) {
             r.GetTransform()->SetPosition({0, 0, -20});
         }},
        {"closer than the near plane",
         [](SpriteRenderer& r, Camera&) {
             // This is 0.1 units in front of the camera at z = -10. The case needs a near plane
             // further out than that, and the fixture leaves it at the camera's default.
             r.GetTransform()->SetPosition({0, 0, -9.9f});
         }},
        {"beyond the far plane", [](SpriteRenderer&, Camera& c) { c.SetFarClipPlane(5.0f); }},
        {"off the screen",
         [](SpriteRenderer& r, Camera&) {
             r.GetTransform()->SetPosition({40, 0, 0});
         }},
        {"on a layer the camera does not see",
         [](SpriteRenderer& r, Camera& c) {
             r.GetGameObject()->SetLayer(5);
             c.SetCullingMask(~(1 << 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* renderer = MakeRenderer("Sprite", {0, 0, 0}, {1, 1});
        // A quad must exist before the change, so that its absence afterwards is due to the case
        // itself.
        ASSERT_TRUE(renderer->QuadFor(*camera));
        c.arrange(*renderer, *camera);
        EXPECT_FALSE(renderer->QuadFor(*camera));
        // The camera is shared by the cases, so what they may have changed on it is put back; a
        // mask of -1 has all bits set and lets each layer through. The renderer is made anew for
        // each case.
        camera->SetFarClipPlane(1000.0f);
        camera->SetCullingMask(-1);
        Object::DestroyImmediate(renderer->GetGameObject());
    }
}

TEST_F(SpriteRendererTest, DrawsByOrderThenFarToNearThroughTheMainCamera) {
    camera->SetOrthographic(false);
    // `front` is the furthest away at z = 30 yet has to come last, so the sorting order outranks
    // distance. The other three share order 0 and are created as near, far, middle, so neither
    // creation order nor its reverse gives the expected far, middle, near.
    const struct {
        const char* name;
        float z;
        int32_t order;
    } layout[] = {{"near", 0, 0}, {"far", 20, 0}, {"middle", 10, 0}, {"front", 30, 1}};
    for (const auto& item : layout) {
        SpriteRenderer* renderer = MakeRenderer(item.name, {0, 0, item.z}, {1, 1});
        renderer->SetSortingOrder(item.order);
    }
    SpriteRenderer* hidden = MakeRenderer("hidden", {0, 0, 5}, {1, 1});
    hidden->SetEnabled(false);

    DrawList list;
    DrawWorldSprites(list);
    std::vector<std::string> drawn;
    for (const DrawQuad& quad : list.Quads())
        drawn.push_back(quad.texture->Name());
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"far-texture", "middle-texture", "near-texture", "front-texture"}));

    camera->GetGameObject()->SetTag("Untagged");
    list.Clear();
    DrawWorldSprites(list);
    EXPECT_EQ(list.Size(), 0u) << "no main camera, no world";
}

TEST_F(SpriteRendererTest, ResolvesASpriteNameThroughTheResolverAndLogsAMissingOneOnce) {
    const std::shared_ptr<Sprite> hp = MakeSprite("hp");
    SpriteRenderer::SetSpriteResolver(
        [hp](const std::string& name) { return name == "hp" ? hp : std::shared_ptr<Sprite>(); });
    SpriteRenderer* found = MakeRenderer("Found", {0, 0, 0}, {1, 1});
    found->SetSpriteName("hp");
    EXPECT_EQ(found->GetSprite(), hp);

    SpriteRenderer* missing = MakeRenderer("Missing", {0, 0, 0}, {1, 1});
    // The name wins over the sprite that `MakeRenderer` has set: with `mp` unresolved this
    // renderer draws nothing, and the one quad counted in each frame belongs to `found`.
    missing->SetSpriteName("mp");
    // The capture starts after the name is set, so the warning it counts comes from the lookup
    // made while drawing.
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        DrawList list;
        DrawWorldSprites(list);
        EXPECT_EQ(list.Size(), 1u);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'mp'"));

    SpriteRenderer::SetSpriteResolver([hp](const std::string&) { return hp; });
    EXPECT_EQ(missing->GetSprite(), hp) << "a new resolver gets another look";
    SpriteRenderer::SetSpriteResolver(nullptr);
}

TEST_F(SpriteRendererTest, ReadsItsFieldsAndACopyDrawsTheSame) {
    const std::shared_ptr<Sprite> bar = MakeSprite("bar");
    SpriteRenderer::SetSpriteResolver([bar](const std::string&) { return bar; });
    auto prefab = GameObject::CreateDetached("HpBar");
    auto* renderer = prefab->AddComponent<SpriteRenderer>();
    const LoadContext context{"prefab/hpbar.json", "HpBar"};
    renderer->LoadFields(nlohmann::json::parse(
                             R"({"sprite": "bar", "color": "#FF000080", "size": [2, 0.25],
                                 "sortingOrder": 3, "billboard": true})"),
                         context);
    EXPECT_EQ(renderer->SpriteName(), "bar");
    EXPECT_EQ(renderer->Size(), (Vector2{2, 0.25f}));
    EXPECT_EQ(renderer->SortingOrder(), 3);
    EXPECT_TRUE(renderer->Billboard());
    EXPECT_NEAR(renderer->GetColor().a, 128 / 255.0f, 1e-6f);

    // Only the prefab had its fields loaded, so the copy can draw this quad only if the sprite and
    // size came along. 2 by 0.25 units are 384 by 48 pixels, with y from 960 - 24 = 936 to 984.
    GameObject* copy = Instantiate(prefab.get());
    SpriteRenderer* copied = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(copied, renderer);
    const std::optional<DrawQuad> quad = copied->QuadFor(*camera);
    ASSERT_TRUE(quad);
    ExpectCorners(*quad, {{348, 936}, {348, 984}, {732, 984}, {732, 936}});

    LogCapture log;
    // A negative side makes the size unusable. The value loaded before stays in place, and the
    // warning names the file, the object and the member.
    renderer->LoadFields(nlohmann::json::parse(R"({"size": [-1, 1]})"), context);
    EXPECT_EQ(renderer->Size(), (Vector2{2, 0.25f}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "prefab/hpbar.json: HpBar: 'size'"));
    SpriteRenderer::SetSpriteResolver(nullptr);
}

TEST_F(SpriteRendererTest, DrawsIntoTheFrameAfterTheCameraClearsIt) {
    InstallWorldRendering();
    // Installing twice must not add the passes again, or the list below would hold more than two
    // quads.
    InstallWorldRendering();
    camera->SetClearColor(Color::Blue());
    auto white = std::make_shared<Texture2D>("white", 4, 4);
    std::fill(white->Pixels().begin(), white->Pixels().end(), uint8_t{255});
    SpriteRenderer* renderer =
        MakeRenderer("Marker", {0, 0, 0}, {2, 2}, std::make_shared<Sprite>("white", white, Rect{0, 0, 4, 4}));
    renderer->SetColor(Color::Red());

    DrawList list;
    FrameRenderer::BuildDrawList(list);
    ASSERT_EQ(list.Size(), 2u) << "the background and the sprite, each pass installed once";
    EXPECT_EQ(list.Quads()[0].texture, nullptr);
    EXPECT_EQ(list.Quads()[1].texture, white);

    Texture2D frame("frame", 108, 192);
    // The frame is a tenth of the screen's size, so the 2 by 2 sprite is 38.4 pixels wide around
    // (54, 96). That puts the centre pixel well inside it and (2, 2) on the background.
    FrameRenderer::RenderFrame(frame, 0.1f);
    const uint8_t* centre = frame.Row(96) + 54 * 4;
    const uint8_t* corner = frame.Row(2) + 2 * 4;
    EXPECT_EQ(std::vector<uint8_t>(centre, centre + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
}

namespace {

std::shared_ptr<Sprite> OpaqueSprite(const std::string& name) {
    auto texture = std::make_shared<Texture2D>(name + "-texture", 32, 32);
    std::fill(texture->Pixels().begin(), texture->Pixels().end(), 255);
    return std::make_shared<Sprite>(name, texture, Rect{0, 0, 32, 32});
}

size_t TransparentTexels(const Texture2D& texture) {
    size_t count = 0;
    for (size_t i = 3; i < texture.Pixels().size(); i += 4)
        count += texture.Pixels()[i] == 0 ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(SpriteRendererTest, ADissolveEatsTheSpriteAlongANoiseAndTouchesNoOtherSprite) {
    const std::shared_ptr<Sprite> sprite = OpaqueSprite("unit");
    SpriteRenderer* dying = MakeRenderer("Dying", {0, 0, 0}, {1, 1}, sprite);
    SpriteRenderer* standing = MakeRenderer("Standing", {1, 0, 0}, {1, 1}, sprite);
    const auto shared = std::make_shared<Material>("unit_dissolve", "Dissolve");
    shared->SetFloat("_Die_off", 0.0f);
    dying->Materials().SetShared(shared);
    standing->Materials().SetShared(shared);

    // `Get` gives this renderer a material of its own, so the write does not reach `standing`,
    // which still uses `shared` at 0 and draws the plain texture.
    dying->Materials().Get()->SetFloat("_Die_off", 0.5f);
    const std::optional<DrawQuad> half = dying->QuadFor(*camera);
    ASSERT_TRUE(half);
    ASSERT_NE(half->texture, sprite->Texture());
    const size_t gone = TransparentTexels(*half->texture);
    // The noise decides which texels go, so the count is only bounded: of 1024 texels, more than
    // 204 and fewer than 819.
    EXPECT_GT(gone, 32u * 32u / 5);
    EXPECT_LT(gone, 32u * 32u * 4 / 5);
    EXPECT_EQ(standing->QuadFor(*camera)->texture, sprite->Texture()) << "its own material, untouched";

    EXPECT_EQ(dying->QuadFor(*camera)->texture, half->texture) << "the same step: the same picture";
    dying->Materials().Get()->SetFloat("_Die_off", 0.9f);
    const std::shared_ptr<const Texture2D> later = dying->QuadFor(*camera)->texture;
    EXPECT_GT(TransparentTexels(*later), gone);
    dying->Materials().Get()->SetFloat("_Die_off", 1.0f);
    EXPECT_FALSE(dying->QuadFor(*camera)) << "all gone";
}

TEST(DerivedTextures, PicturesAreKeptWhileDrawnAndDroppedAfter) {
    // The cache is static and may still hold pictures from an earlier test, which would upset the
    // counts.
    DerivedTextures::Clear();
    auto source = std::make_shared<Texture2D>("source", 8, 8);
    EXPECT_EQ(DerivedTextures::Get(source, "dissolve", 0.0f, &DissolveTexture), source)
        << "no step: the source";
    const auto first = DerivedTextures::Get(source, "dissolve", 0.5f, &DissolveTexture);
    // The amount is reduced to a step, so a tenth of a step past 0.5 gives the same picture. The
    // call with 0 stored nothing, which leaves one picture to count.
    EXPECT_EQ(
        DerivedTextures::Get(source, "dissolve", 0.5f + 0.1f / DerivedTextures::kSteps, &DissolveTexture),
        first);
    EXPECT_EQ(DerivedTextures::Count(), 1u);

    source->MarkChanged();
    EXPECT_NE(DerivedTextures::Get(source, "dissolve", 0.5f, &DissolveTexture), first)
        << "new pixels, new picture";

    // Only the clock moves here. The `Get` that follows is for another source, whose picture is
    // the one counted; holding `first` does not keep it in the cache.
    for (int frame = 0; frame < 10; ++frame)
        Time::BeginFrame(1.0 / 60.0, 1.0 / 60.0);
    DerivedTextures::Get(std::make_shared<Texture2D>("other", 2, 2), "dissolve", 0.5f, &DissolveTexture);
    EXPECT_EQ(DerivedTextures::Count(), 1u) << "frames without a draw drop the pictures of `source`";
}
