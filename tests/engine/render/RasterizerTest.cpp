#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Quaternion.h"
#include "engine/render/DrawList.h"

using namespace engine;

namespace {

DrawQuad Box(float x, float y, float w, float h, Color tint,
             std::shared_ptr<const Texture2D> texture = nullptr) {
    DrawQuad quad;
    quad.corners[0] = {x, y};
    quad.corners[1] = {x, y + h};
    quad.corners[2] = {x + w, y + h};
    quad.corners[3] = {x + w, y};
    quad.tint = tint;
    quad.texture = std::move(texture);
    return quad;
}

// The pixel at screen point (x, y) (y up), as the rasterizer's image stores it (rows from the top).
Color32 At(const Texture2D& image, int x, int yUp) {
    const uint8_t* p = image.Row(image.Height() - 1 - yUp) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Texture2D> Texture(int w, int h, std::initializer_list<Color32> pixels) {
    auto texture = std::make_shared<Texture2D>("t", w, h);
    size_t i = 0;
    for (const Color32& c : pixels) {
        texture->Pixels()[i++] = c.r;
        texture->Pixels()[i++] = c.g;
        texture->Pixels()[i++] = c.b;
        texture->Pixels()[i++] = c.a;
    }
    return texture;
}

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

}  // namespace

TEST(Rasterizer, FillsASolidQuadOnItsPixelsOnly) {
    Texture2D image("frame", 10, 10);
    DrawList list;
    list.Add(Box(2, 2, 4, 4, Color::Red()));
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 2, 2), kRed);
    EXPECT_EQ(At(image, 5, 5), kRed);
    EXPECT_EQ(At(image, 6, 5), kBlack);
    EXPECT_EQ(At(image, 3, 1), kBlack);
    EXPECT_EQ(At(image, 3, 6), kBlack);
}

TEST(Rasterizer, BlendsByAlphaAndAntiAliasesPartlyCoveredPixels) {
    Texture2D image("frame", 10, 10);
    DrawList list;
    list.Add(Box(0, 0, 5, 10, Color{1, 0, 0, 0.5f}));
    list.Add(Box(6.5f, 0, 3.5f, 10, Color::Black()));
    Rasterize(list, image, 1.0f, Color::White());
    EXPECT_EQ(At(image, 2, 5), (Color32{255, 128, 128, 255}));
    const Color32 edge = At(image, 6, 5);
    EXPECT_NEAR(edge.r, 128, 2) << "the edge crosses the pixel's middle";
    EXPECT_EQ(At(image, 8, 5), kBlack);
}

TEST(Rasterizer, SamplesTexturesTheRightWayUpAndTintsThem) {
    Texture2D image("frame", 20, 20);
    DrawList list;
    // Rows from the top: red over blue.
    list.Add(Box(0, 0, 20, 20, Color::White(), Texture(1, 2, {kRed, kBlue})));
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 10, 18), kRed);
    EXPECT_EQ(At(image, 10, 1), kBlue);
    const Color32 middle = At(image, 10, 10);
    EXPECT_GT(middle.r, 64) << "bilinear between the two rows";
    EXPECT_GT(middle.b, 64);

    list.Clear();
    list.Add(Box(0, 0, 20, 20, Color{0, 1, 0, 1}, Texture(1, 1, {kWhite})));
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 10, 10), (Color32{0, 255, 0, 255}));
}

TEST(Rasterizer, TransparentTexelsDoNotDarkenNeighbours) {
    Texture2D image("frame", 20, 10);
    DrawList list;
    list.Add(Box(0, 0, 20, 10, Color::White(), Texture(2, 1, {Color32{0, 0, 0, 0}, kWhite})));
    Rasterize(list, image, 1.0f, Color::White());
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(At(image, x, 5), kWhite) << "x " << x;
}

TEST(Rasterizer, KeepsOnlyWhatIsInsideTheClipRect) {
    Texture2D image("frame", 10, 10);
    DrawList list;
    DrawQuad quad = Box(0, 0, 10, 10, Color::Red());
    quad.clipped = true;
    quad.clip = Rect{0, 0, 5, 3};
    list.Add(quad);
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 4, 2), kRed);
    EXPECT_EQ(At(image, 5, 2), kBlack);
    EXPECT_EQ(At(image, 4, 3), kBlack);
}

TEST(Rasterizer, DrawsRotatedQuadsAsParallelograms) {
    Texture2D image("frame", 100, 100);
    // A 40 x 40 square turned 45 degrees about (50, 50): a diamond reaching 28.3 px out.
    const Quaternion turn = Quaternion::Euler(0, 0, 45);
    DrawQuad quad = Box(0, 0, 0, 0, Color::Red());
    const Vector3 offsets[4] = {{-20, -20, 0}, {-20, 20, 0}, {20, 20, 0}, {20, -20, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = turn * offsets[i];
        quad.corners[i] = {50 + p.x, 50 + p.y};
    }
    DrawList list;
    list.Add(quad);
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 50, 50), kRed);
    EXPECT_EQ(At(image, 75, 50), kRed);
    EXPECT_EQ(At(image, 50, 25), kRed);
    EXPECT_EQ(At(image, 68, 68), kBlack) << "a corner of the unturned square";
    EXPECT_EQ(At(image, 81, 50), kBlack);
}

TEST(Rasterizer, ScalesScreenPixelsIntoTheImage) {
    Texture2D image("frame", 50, 50);
    DrawList list;
    list.Add(Box(0, 0, 50, 50, Color::Red()));
    Rasterize(list, image, 0.5f, Color::Black());
    EXPECT_EQ(At(image, 24, 24), kRed);
    EXPECT_EQ(At(image, 25, 24), kBlack);
    EXPECT_EQ(At(image, 24, 25), kBlack);
}

TEST(Rasterizer, PiecesWithHardEdgesMeetWithoutASeam) {
    // Two halves of one picture sharing an edge in the middle of a pixel, on a white background.
    for (bool hard : {false, true}) {
        Texture2D image("frame", 10, 4);
        DrawList list;
        DrawQuad left = Box(0, 0, 4.5f, 4, Color::Black());
        DrawQuad right = Box(4.5f, 0, 5.5f, 4, Color::Black());
        left.hardEdges = right.hardEdges = hard;
        list.Add(left);
        list.Add(right);
        Rasterize(list, image, 1.0f, Color::White());
        const Color32 shared = At(image, 4, 2);
        if (hard) {
            EXPECT_EQ(shared, kBlack) << "each pixel is covered once, by the piece its centre lies in";
        } else {
            EXPECT_GT(shared.r, 0) << "soft edges leave a seam where two pieces meet";
        }
    }
}
