/*
 * Draws lists of quads into small textures and checks the pixels. The first tests pin down single
 * rules by hand-worked values: coverage, blending, sampling, clipping, turning and scaling.
 * ReferencePicture then spells out the same rules slowly in double precision, and a table of quads
 * compares the rasterizer with it to within one level. The last tests vary the thread count, which
 * may not change a byte, and try a zero scale and an empty image. Quads use screen coordinates
 * with y up, whereas textures store their top row first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/DrawList.h"

using namespace engine;

namespace {

// Corners run from lower left to upper left, upper right and lower right. Corner 3 thus gives the
// quad's u direction and corner 1 its v direction, which ReferencePicture relies on.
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

// Colours are listed row by row from the top, four bytes each. There may be no more than w * h of
// them, since the writes are not checked against the texture's size.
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
    // The box spans 2 to 6, so it fills pixels 2 to 5. With edges on whole pixels, the nearest
    // centres lie half a pixel inside or outside, which gives full or no coverage and no soft rim.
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
    // Half red over white leaves 255 * 0.5 = 127.5 of green and blue, rounded to 128.
    EXPECT_EQ(At(image, 2, 5), (Color32{255, 128, 128, 255}));
    const Color32 edge = At(image, 6, 5);
    // Pixel 6 has its centre at 6.5, right on the box's edge, so black covers half of it and about
    // 128 of the white remains.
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
    // The pixel's centre is 9.5 rows from the top, which is 9.5 / 20 * 2 - 0.5 = 0.45 of the way
    // from the red texel to the blue one. That gives about 140 red and 115 blue.
    const Color32 middle = At(image, 10, 10);
    EXPECT_GT(middle.r, 64) << "bilinear between the two rows";
    EXPECT_GT(middle.b, 64);

    // The list keeps its quads after drawing, so it is cleared before the next picture.
    list.Clear();
    list.Add(Box(0, 0, 20, 20, Color{0, 1, 0, 1}, Texture(1, 1, {kWhite})));
    Rasterize(list, image, 1.0f, Color::Black());
    EXPECT_EQ(At(image, 10, 10), (Color32{0, 255, 0, 255}));
}

TEST(Rasterizer, TransparentTexelsDoNotDarkenNeighbours) {
    Texture2D image("frame", 20, 10);
    DrawList list;
    // The left texel is black with alpha 0. Colours are weighted by alpha before they are mixed,
    // so that black counts for nothing; mixing colour and alpha separately would leave grey
    // columns in the middle.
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
    // The clip is given as x, y, width and height with y up. Pixel 4 has its centre at 4.5 and is
    // kept, while pixel 5 at 5.5 is cut; likewise row 2 stays and row 3 goes.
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
    // The box has no size because it just supplies the tint and defaults; the loop below sets all
    // four corners.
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
    // The centre of this pixel is 25.5 to the right and 0.5 up, a sum of 26, within the diamond's
    // 28.3. For (68, 68) the sum is 18.5 + 18.5 = 37, so it lies outside, though inside the
    // unturned square.
    EXPECT_EQ(At(image, 75, 50), kRed);
    EXPECT_EQ(At(image, 50, 25), kRed);
    EXPECT_EQ(At(image, 68, 68), kBlack) << "a corner of the unturned square";
    EXPECT_EQ(At(image, 81, 50), kBlack);
}

TEST(Rasterizer, ScalesScreenPixelsIntoTheImage) {
    Texture2D image("frame", 50, 50);
    DrawList list;
    list.Add(Box(0, 0, 50, 50, Color::Red()));
    // At scale 0.5 the 50-pixel box covers 25 image pixels, numbered 0 to 24.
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
        // The shared edge at x = 4.5 runs through the centre of pixel 4. Soft edges let each half
        // cover 50 percent, so white drops to about 128 and then to about 64 instead of to 0.
        DrawQuad left = Box(0, 0, 4.5f, 4, Color::Black());
        DrawQuad right = Box(4.5f, 0, 5.5f, 4, Color::Black());
        left.hardEdges = right.hardEdges = hard;
        list.Add(left);
        list.Add(right);
        Rasterize(list, image, 1.0f, Color::White());
        const Color32 shared = At(image, 4, 2);
        if (hard) {
            // A hard edge includes its start but not its end: the centre is at 4.5 / 4.5 = 1 in
            // the left piece, which skips it, and at 0 in the right piece, which takes it.
            EXPECT_EQ(shared, kBlack) << "each pixel is covered once, by the piece its centre lies in";
        } else {
            EXPECT_GT(shared.r, 0) << "soft edges leave a seam where two pieces meet";
        }
    }
}

namespace {

// The picture of one textured quad on a plain background, worked out in double precision from the
// rules the rasterizer follows: pixel centres mapped into the quad by the inverse of its edges, edges
// anti-aliased by the centre's distance to them (or taken whole when hard), bilinear sampling of
// premultiplied colour with texels clamped to the edge, and straight-alpha "over".
std::vector<uint8_t> ReferencePicture(int width, int height, const DrawQuad& quad,
                                      const Color32& background) {
    Texture2D image("reference", width, height);
    // The quad must have a texture, as the pointer is followed without a check.
    const Texture2D& texture = *quad.texture;
    struct Point {
        double x;
        double y;
    };
    // Flips y so that the work below runs in image rows counted from the top. No scale is applied,
    // so the reference matches pictures rasterized at scale 1.
    auto toImage = [&](const Vector2& p) { return Point{p.x, height - static_cast<double>(p.y)}; };
    const Point origin = toImage(quad.corners[0]);
    const Point eu{toImage(quad.corners[3]).x - origin.x, toImage(quad.corners[3]).y - origin.y};
    const Point ev{toImage(quad.corners[1]).x - origin.x, toImage(quad.corners[1]).y - origin.y};
    // The signed area of the parallelogram. The flip can make it negative, but the same sign
    // appears in the numerators of u and v and cancels. A quad without area would mean dividing by
    // zero, so callers must pass one with a real size.
    const double det = eu.x * ev.y - eu.y * ev.x;
    // Area divided by the length of one side is the distance in pixels between the two edges
    // parallel to it. This turns u, which runs from 0 to 1, into pixels, also for a turned quad.
    const double extentU = std::fabs(det) / std::hypot(ev.x, ev.y);
    const double extentV = std::fabs(det) / std::hypot(eu.x, eu.y);
    auto coverage = [&](double t, double extent) {
        // The range is half open so that two pieces sharing an edge never both claim a centre
        // lying exactly on it.
        if (quad.hardEdges) return t >= 0.0 && t < 1.0 ? 1.0 : 0.0;
        // Coverage rises over one pixel across the edge: 0 at half a pixel outside, 0.5 on the
        // edge and 1 at half a pixel inside. Taking the smaller of t and 1 - t picks the nearer of
        // the two opposite edges.
        return std::clamp(std::min(t, 1.0 - t) * extent + 0.5, 0.0, 1.0);
    };
    struct Axis {
        int a;
        int b;
        double t;
    };
    auto axis = [](double coordinate, int size) {
        // Texel centres sit at half positions, hence the 0.5. For two texels, coordinate 0.5 gives
        // f = 0.5, an equal mix of texels 0 and 1.
        const double f = coordinate * size - 0.5;
        const int i = static_cast<int>(std::floor(f));
        // Both indices are clamped, but the fraction is taken from the unclamped value. Coordinate
        // 0 gives f = -0.5, so both neighbours become texel 0 and the fraction no longer matters.
        return Axis{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), f - std::floor(f)};
    };
    const Vector2 duvU = quad.uvs[3] - quad.uvs[0];
    const Vector2 duvV = quad.uvs[1] - quad.uvs[0];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* out = image.Row(y) + x * 4;
            const Point d{x + 0.5 - origin.x, y + 0.5 - origin.y};
            // Solves d = u * eu + v * ev for the pixel's centre, which gives its place within the
            // quad whatever the turn.
            const double u = (d.x * ev.y - d.y * ev.x) / det;
            const double v = (eu.x * d.y - eu.y * d.x) / det;
            const double cover = coverage(u, extentU) * coverage(v, extentV);
            double rgb[3] = {static_cast<double>(background.r), static_cast<double>(background.g),
                             static_cast<double>(background.b)};
            double alpha = background.a / 255.0;
            if (cover > 0.0) {
                // Soft edges colour centres up to half a pixel outside the quad. Clamping makes
                // those take the border's texture position instead of one beyond the quad's uvs.
                const double cu = std::clamp(u, 0.0, 1.0);
                const double cv = std::clamp(v, 0.0, 1.0);
                const Axis ax = axis(quad.uvs[0].x + duvU.x * cu + duvV.x * cv, texture.Width());
                const Axis ay = axis(quad.uvs[0].y + duvU.y * cu + duvV.y * cv, texture.Height());
                const uint8_t* texels[4] = {texture.Row(ay.a) + ax.a * 4, texture.Row(ay.a) + ax.b * 4,
                                            texture.Row(ay.b) + ax.a * 4, texture.Row(ay.b) + ax.b * 4};
                const double weights[4] = {(1 - ax.t) * (1 - ay.t), ax.t * (1 - ay.t), (1 - ax.t) * ay.t,
                                           ax.t * ay.t};
                double sum = 0.0;
                double colour[3] = {0.0, 0.0, 0.0};
                for (int k = 0; k < 4; ++k) {
                    // Weighting colour by alpha keeps the hidden colour of clear texels out of the
                    // mix; dividing by the sum later brings back the straight colour.
                    const double wa = weights[k] * texels[k][3];
                    sum += wa;
                    for (int c = 0; c < 3; ++c)
                        colour[c] += wa * texels[k][c];
                }
                // The limit of 1 is needed because a tint's alpha may be larger.
                const double a = std::min(1.0, sum / 255.0 * quad.tint.a * cover);
                // A positive value here also means that sum is above zero, so the division by it
                // below is defined. The resulting alpha is then positive as well.
                if (a > 0.0) {
                    const double tint[3] = {quad.tint.r, quad.tint.g, quad.tint.b};
                    const double outA = a + alpha * (1.0 - a);
                    // Straight-alpha "over": source and background colours are weighted by their
                    // share of the resulting alpha and divided by it. On an opaque background that
                    // alpha is 1 and this is a plain mix; on a clear one the source colour comes
                    // through undimmed.
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = (colour[c] / sum * tint[c] * a + rgb[c] * alpha * (1.0 - a)) / outA;
                    alpha = outA;
                }
            }
            // Rounding happens once, at the very end, by adding a half and cutting off.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::floor(std::clamp(rgb[c], 0.0, 255.0) + 0.5));
            out[3] = static_cast<uint8_t>(std::floor(alpha * 255.0 + 0.5));
        }
    }
    return image.Pixels();
}

// The largest difference of one channel between two pictures of the same size.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    // Runs over the length of the first picture, so the second may not be shorter.
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    return largest;
}

// w x h texels whose colour comes from `texel(x, y)`.
template <class F>
std::shared_ptr<Texture2D> MadeTexture(int w, int h, F texel) {
    auto texture = std::make_shared<Texture2D>("made", w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = texel(x, y);
            uint8_t* p = texture->Row(y) + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return texture;
}

}  // namespace

// Stretched pictures with flat stretches and sharp steps, 1:1 copies, shrunk pictures, turned
// pictures, tints, hard edges and translucent texels all go through their own shortcuts; each must give
// the picture the plain rules give, but for rounding.
TEST(Rasterizer, ShortcutsDrawWhatThePlainRulesDraw) {
    // The factors keep all channels within a byte: x reaches 6 and y reaches 4, so red and green
    // end at 240 and blue goes down to 50.
    const auto gradient = MadeTexture(7, 5, [](int x, int y) {
        return Color32{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                       static_cast<uint8_t>(200 - x * 25), 255};
    });
    // Levels run from 0 to 224, with steps of 28 between columns and 84 between rows, so the
    // stretched picture has wide areas near the border where clamping leaves the colour flat.
    const auto blocks = MadeTexture(3, 3, [](int x, int y) {
        const uint8_t level = static_cast<uint8_t>((x + 3 * y) * 28);
        return Color32{level, static_cast<uint8_t>(255 - level), 90, 255};
    });
    // Alpha comes from a scrambled value between 0 and 299: up to 255 it is used as it is, up to
    // 280 it becomes 255, and above that 0. Texel (3, 2) gives 111 + 182 = 293 and is clear.
    // Partial, full and clear texels thus lie side by side.
    const auto glyphs = MadeTexture(40, 30, [](int x, int y) {
        const int a = (x * 37 + y * 91) % 300;
        return Color32{255, 255, 255, static_cast<uint8_t>(a > 255 ? (a > 280 ? 0 : 255) : a)};
    });
    // Texels where x + y is a multiple of 3 are clear but still carry a colour, which must not
    // show in the stretched picture.
    const auto mixed = MadeTexture(9, 6, [](int x, int y) {
        return Color32{static_cast<uint8_t>(x * 30), 120, static_cast<uint8_t>(y * 50),
                       static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : (x * y * 20) % 256)};
    });
    struct Case {
        const char* name;
        std::shared_ptr<Texture2D> texture;
        Rect rect;  // screen pixels, y up
        Color tint;
        Color32 background;
        float turn = 0.0f;  // degrees about the rect's centre
        bool hard = false;
    };
    const Color32 grey{90, 100, 110, 255};
    // Whole-number positions and sizes sit next to fractional ones, because an exact 1:1 copy or a
    // threefold stretch (7 x 5 to 21 x 15) lines up texels and pixels in a way that the fractional
    // cases do not. Clear and translucent backgrounds exercise the division by the resulting
    // alpha.
    const Case cases[] = {
        {"gradient stretched", gradient, {3.2f, 4.6f, 97.3f, 61.7f}, Color::White(), grey},
        {"gradient stretched exactly three times", gradient, {4, 6, 21, 15}, Color::White(), grey},
        {"gradient stretched and tinted",
         gradient,
         {3.2f, 4.6f, 97.3f, 61.7f},
         Color{0.8f, 0.5f, 0.3f, 1},
         grey},
        {"blocks stretched", blocks, {0, 0, 110, 80}, Color::White(), grey},
        {"blocks stretched, translucent", blocks, {5.5f, 2.25f, 90, 70}, Color{1, 1, 1, 0.6f}, grey},
        {"1:1 copy", glyphs, {10, 12, 40, 30}, Color::White(), grey},
        {"1:1 copy, tinted", glyphs, {10, 12, 40, 30}, Color{0.2f, 0.9f, 0.4f, 0.7f}, grey},
        {"1:1 copy half a pixel off", glyphs, {10.5f, 12, 40, 30}, Color::White(), grey},
        {"shrunk", glyphs, {20, 20, 13, 9}, Color::White(), grey},
        {"translucent texels stretched", mixed, {1, 1, 100, 70}, Color::White(), grey},
        {"over a clear background", mixed, {1, 1, 100, 70}, Color{1, 1, 1, 0.8f}, Color32{0, 0, 0, 0}},
        {"over a translucent background",
         gradient,
         {1, 1, 100, 70},
         Color{1, 1, 1, 0.5f},
         Color32{200, 40, 40, 128}},
        {"blocks turned", blocks, {20, 10, 70, 60}, Color::White(), grey, 30.0f},
        {"text turned and tinted", glyphs, {30, 20, 40, 30}, Color{0.9f, 0.3f, 0.3f, 0.9f}, grey, -65.0f},
        {"gradient turned with hard edges", gradient, {25, 15, 60, 50}, Color::White(), grey, 12.0f, true},
        {"gradient with hard edges", gradient, {3.5f, 4.25f, 90, 61.5f}, Color::White(), grey, 0.0f, true},
    };
    for (const Case& c : cases) {
        DrawQuad quad = Box(c.rect.x, c.rect.y, c.rect.width, c.rect.height, c.tint, c.texture);
        quad.hardEdges = c.hard;
        const Quaternion turn = Quaternion::Euler(0, 0, c.turn);
        // The midpoint of two opposite corners is the box's centre. Turning the offsets from it,
        // not the corners themselves, keeps the quad in place; a turn of 0 leaves it as it was.
        const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        for (Vector2& corner : quad.corners) {
            const Vector3 p = turn * Vector3{corner.x - centre.x, corner.y - centre.y, 0};
            corner = centre + Vector2{p.x, p.y};
        }
        DrawList list;
        list.Add(quad);
        Texture2D image("frame", 112, 84);
        Rasterize(list, image, 1.0f, c.background);
        // The quad is read back from the list, so both pictures are made from the very same
        // corners and uvs.
        const std::vector<uint8_t> expected = ReferencePicture(112, 84, list.Quads()[0], c.background);
        // One level of difference is allowed because a value close to a half can round either way.
        EXPECT_LE(LargestDifference(image.Pixels(), expected), 1) << c.name;
    }
}

TEST(Rasterizer, DrawsTheSamePictureWhateverTheNumberOfThreads) {
    // Many overlapping quads of every kind, several across the edges of the bands the image is cut into;
    // the height is no multiple of any band height.
    const auto texture = MadeTexture(16, 16, [](int x, int y) {
        // Alpha reaches at most 40 + 15 * 13 = 235, so it fits a byte. Texels where x * y is a
        // multiple of 5 are clear.
        return Color32{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128,
                       static_cast<uint8_t>((x * y) % 5 == 0 ? 0 : 40 + x * 13)};
    });
    // A fixed seed instead of a random one keeps the numbers repeatable. The unsigned product
    // wraps around, which is well defined.
    uint32_t seed = 7;
    auto next = [&](float range) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the quotient lies from 0 up to but not
        // including 1 before it is scaled to the range.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    DrawList list;
    for (int i = 0; i < 300; ++i) {
        // Boxes may start up to 20 pixels outside the screen and are at least one pixel wide and
        // high. Alpha can reach almost 1.2, so values above 1 occur too.
        DrawQuad quad = Box(next(300) - 20, next(260) - 20, next(120) + 1, next(150) + 1,
                            Color{next(1), next(1), next(1), next(1.2f)}, i % 3 == 0 ? nullptr : texture);
        if (i % 7 == 0) {
            const Quaternion turn = Quaternion::Euler(0, 0, next(90));
            const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
            for (Vector2& corner : quad.corners) {
                const Vector3 p = turn * Vector3{corner.x - centre.x, corner.y - centre.y, 0};
                corner = centre + Vector2{p.x, p.y};
            }
        }
        // Turning, hard edges, clipping and missing textures follow the divisors 7, 5, 4 and 3.
        // These share no factor, so the 300 quads mix the features in many combinations.
        quad.hardEdges = i % 5 == 0;
        if (i % 4 == 0) {
            quad.clipped = true;
            quad.clip = Rect{next(200), next(200), next(150), next(150)};
        }
        list.Add(quad);
    }
    // All runs draw the same list, built once above, into a fresh image, so the thread count is
    // the one thing that differs.
    auto draw = [&](int32_t threads) {
        SetRasterizerThreads(threads);
        Texture2D image("frame", 300, 259);
        Rasterize(list, image, 0.9f, Color{0.1f, 0.2f, 0.3f, 1});
        return image.Pixels();
    };
    const std::vector<uint8_t> alone = draw(1);
    // Overlapping translucent quads depend on their order, so equal bytes show that each band
    // blends them in list order and that no pixel is drawn twice or left out where bands meet.
    for (int32_t threads : {2, 3, 4, 7, 0})
        EXPECT_EQ(draw(threads), alone) << threads << " threads";
    // The thread count is a setting outside this test and would otherwise carry over to later
    // ones.
    SetRasterizerThreads(0);
}

TEST(Rasterizer, ClearsOnlyWhenThereIsNothingToScaleAndSurvivesAnEmptyImage) {
    DrawList list;
    list.Add(Box(0, 0, 10, 10, Color::Red()));
    Texture2D image("frame", 4, 4);
    // At scale 0 the quad has no size in the image, but the clear colour must still be written.
    Rasterize(list, image, 0.0f, Color::Blue());
    EXPECT_EQ(At(image, 2, 2), kBlue);
    // An image of 0 x 0 has no row to write to; the call has to return without touching its
    // pixels.
    Texture2D empty("empty", 0, 0);
    Rasterize(list, empty, 1.0f, Color::Blue());
    EXPECT_TRUE(empty.Pixels().empty());
}
