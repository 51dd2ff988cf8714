/*
 * Draws simple labelled shapes into textures on the CPU and wraps them as sprites. A description
 * read from JSON is turned into signed distances from the shape's edge, which give each pixel its
 * coverage and its split between fill and outline; the label is composited last. Drawn textures
 * stay in a process-wide map keyed by the description, so equal descriptions share a texture while
 * each call gets its own Sprite. Asset loading merges a shape file with its bundle entry before
 * taking the same path.
 */
#include "engine/render/ShapeSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonFields.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

// Bounds both the drawing and the JSON check; the warning text in ShapeSpecFromJson repeats the
// number, so they must change together.
constexpr int32_t kMaxShapeSide = 4096;

// Names accepted from JSON. A new one also needs a branch in MakeShapeSprite, which draws names it
// does not know as a box, and in Outline if it is a polygon.
const char* const kShapes[] = {"rect", "roundrect", "circle", "diamond", "hexagon", "star", "arrow"};

// Projects p onto the segment and clamps to its ends. For p (3, 4) and a segment from (0, 0) to
// (2, 0), t is 1.5 clamped to 1, so the result is 1 + 16 = 17. A segment of no length counts as
// the point a.
float SqrDistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    const float t = lengthSq > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / lengthSq) : 0.0f;
    return (p - (a + ab * t)).SqrMagnitude();
}

// Where the edges of a closed polygon cross one row (at height y), for the even-odd rule: a point of
// the row is inside when an odd number of crossings lie right of it.
void RowCrossings(float y, const std::vector<Vector2>& points, std::vector<float>& crossings) {
    crossings.clear();
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // The strict comparison on both ends counts a vertex lying exactly on the row once where
        // the outline passes through it, keeping the parity right. Horizontal edges fail the test,
        // so the divisor is never zero.
        if ((a.y > y) != (b.y > y)) crossings.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
    }
}

// Signed distance to a closed polygon, given the crossings of the point's row: negative inside. The
// root of the smallest squared distance is the smallest distance.
float PolygonDistance(const Vector2& p, const std::vector<Vector2>& points,
                      const std::vector<float>& crossings) {
    float distanceSq = Mathf::kInfinity;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        distanceSq = std::min(distanceSq, SqrDistanceToSegment(p, points[i], points[j]));
    // Each crossing to the right flips the state: with crossings at 2 and 8, x = 5 flips once and
    // is inside, while x = 1 flips twice and is outside.
    bool inside = false;
    for (float crossing : crossings)
        inside = p.x < crossing ? !inside : inside;
    const float distance = std::sqrt(distanceSq);
    return inside ? -distance : distance;
}

// Signed distance to a box centred on the origin. Outside, it is the length of the overshoot past
// the sides; inside, the negative distance to the nearest side. With half sizes (10, 5), the point
// (13, 9) gives 5 and (8, 0) gives -2.
float BoxDistance(const Vector2& p, const Vector2& half) {
    const Vector2 q{std::fabs(p.x) - half.x, std::fabs(p.y) - half.y};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f);
}

// Shrinks the box by the radius and then moves its edge back out by the same amount, which rounds
// the corners. The radius is capped at the shorter half side, since a larger one would make the
// inner box negative: half sizes (10, 5) with radius 20 use 5 and give a capsule.
float RoundBoxDistance(const Vector2& p, const Vector2& half, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return BoxDistance(p, half - Vector2{r, r}) - r;
}

// A close estimate of the distance to an ellipse (exact for circles), good enough for a one-pixel ramp.
float EllipseDistance(const Vector2& p, const Vector2& radii) {
    if (radii.x == radii.y) return p.Magnitude() - radii.x;
    const Vector2 scaled{p.x / radii.x, p.y / radii.y};
    const float k0 = scaled.Magnitude();
    const float k1 = Vector2{p.x / (radii.x * radii.x), p.y / (radii.y * radii.y)}.Magnitude();
    // At the centre both k0 and k1 are zero and the formula would divide zero by zero; the nearest
    // edge is the shorter radius away.
    if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
    // k0 is 1 on the edge and less inside, which sets the sign. Radii (20, 10) and the point (22,
    // 0) give 1.1 * 0.1 / 0.055 = 2.
    return k0 * (k0 - 1.0f) / k1;
}

// Corner points around the texture's centre, y up, in order along the edge. Any name other than
// the three tested gets the arrow, so the caller must pass polygon names only.
std::vector<Vector2> Outline(const std::string& shape, const Vector2& half) {
    if (shape == "diamond") return {{0.0f, -half.y}, {half.x, 0.0f}, {0.0f, half.y}, {-half.x, 0.0f}};
    if (shape == "hexagon") {
        return {{0.0f, half.y},  {half.x, half.y * 0.5f},   {half.x, -half.y * 0.5f},
                {0.0f, -half.y}, {-half.x, -half.y * 0.5f}, {-half.x, half.y * 0.5f}};
    }
    if (shape == "star") {
        std::vector<Vector2> points;
        // Ten points, 36 degrees apart from straight up, alternate between tips and notches. The
        // two axes scale separately, so the star stretches with a texture that is not square.
        for (int i = 0; i < 10; ++i) {
            const float radius = i % 2 == 0 ? 1.0f : 0.45f;
            const float angle = Mathf::kPI * 0.5f + static_cast<float>(i) * Mathf::kPI / 5.0f;
            points.push_back({std::cos(angle) * radius * half.x, std::sin(angle) * radius * half.y});
        }
        return points;
    }
    // Arrow pointing right: a shaft and a head.
    const float headStart = half.x - std::min(half.x * 2.0f * 0.45f, half.y * 2.0f * 0.9f);
    // The head is 45% of the width or 90% of the height long, whichever is less. At 100 x 40 that
    // is 36 pixels, so it starts at x = 14, and the shaft spans y from -8 to 8.
    const float shaft = half.y * 0.4f;
    return {{-half.x, -shaft},   {headStart, -shaft}, {headStart, -half.y}, {half.x, 0.0f},
            {headStart, half.y}, {headStart, shaft},  {-half.x, shaft}};
}

// Picks the distance function for a whole drawing; every form except Polygon is drawn as one
// quarter and mirrored.
enum class Form { Box, RoundBox, Ellipse, Polygon };

// std::lround for values of 0 and more, without the call: below 2^23 a float's fraction is exact.
inline uint8_t RoundToByte(float v) {
    // The cast drops the fraction, which is then compared on its own: 127.5 gives 128. Callers
    // keep v within 0 to 255.
    const auto whole = static_cast<int32_t>(v);
    return static_cast<uint8_t>(v - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// The fill and outline colours of a shape and the pixel they make at a given coverage of the shape
// and of the fill (the rest of the shape is outline).
struct ShapeColours {
    // Clamping here, once per drawing, keeps Pixel's colour results within the range RoundToByte
    // needs.
    explicit ShapeColours(const ShapeSpec& desc)
        : fill{Mathf::Clamp01(desc.fill.r), Mathf::Clamp01(desc.fill.g), Mathf::Clamp01(desc.fill.b)},
          outline{Mathf::Clamp01(desc.outline.r), Mathf::Clamp01(desc.outline.g),
                  Mathf::Clamp01(desc.outline.b)},
          fillAlpha(Mathf::Clamp01(desc.fill.a)),
          outlineAlpha(Mathf::Clamp01(desc.outline.a)) {}

    // Fill and outline are averaged by their alphas, and the shape's coverage scales only the
    // final alpha, so edge pixels keep their full colour. With both opaque, inner 0.25 and shape
    // 0.5, the colour is a quarter fill and three quarters outline, with alpha 128.
    void Pixel(uint8_t* px, float shape, float inner) const {
        const float fa = fillAlpha * inner;
        const float oa = outlineAlpha * (1.0f - inner);
        // With no weight on either side there is nothing to divide by. The pixel keeps the fill
        // colour under zero alpha, so filtering across the edge does not bring in an unrelated
        // colour.
        if (fa + oa <= 0.0f) {
            for (int c = 0; c < 3; ++c)
                px[c] = RoundToByte(fill[c] * 255.0f);
            px[3] = 0;
            return;
        }
        for (int c = 0; c < 3; ++c)
            px[c] = RoundToByte((fill[c] * fa + outline[c] * oa) / (fa + oa) * 255.0f);
        px[3] = RoundToByte(Mathf::Clamp01((fa + oa) * shape) * 255.0f);
    }

    float fill[3];
    float outline[3];
    float fillAlpha;
    float outlineAlpha;
};

// Composites the label's glyphs (white coverage bitmaps) over the texture, centred in it.
void DrawLabel(Texture2D& texture, const ShapeSpec& desc) {
    TextSettings settings;
    // A description built in code can hold a size below 1; the JSON check does not cover it.
    settings.fontSize = std::max(1, desc.labelSize);
    settings.color = desc.labelColor;
    settings.alignment = TextAnchor::MiddleCenter;
    settings.richText = true;
    settings.horizontal = HorizontalWrap::Wrap;
    settings.vertical = VerticalWrap::Overflow;
    // The text wraps at the full texture width, outline included; lines that overflow the height
    // are cut off by the row limits below.
    settings.extents = {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    const TextLayoutResult layout = LayoutText(desc.label, settings);
    const int32_t height = texture.Height();
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const Texture2D* page = glyph.page.get();
        const PixelRect& source = glyph.pageRect;
        // Glyphs without a picture are skipped, and the size test on the next line also keeps zero
        // out of the divisions by the glyph's width and height.
        if (page == nullptr || source.width <= 0 || source.height <= 0) continue;
        if (glyph.rect.width <= 0.0f || glyph.rect.height <= 0.0f) continue;
        // Rounding outwards takes in every pixel the glyph touches, and the limits keep the writes
        // inside the texture.
        const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(glyph.rect.x)));
        const int32_t x1 =
            std::min(texture.Width(), static_cast<int32_t>(std::ceil(glyph.rect.x + glyph.rect.width)));
        // Glyph rects are y up from the bottom; texture rows count from the top.
        const int32_t rowTop =
            std::max(0, static_cast<int32_t>(
                            std::floor(static_cast<float>(height) - (glyph.rect.y + glyph.rect.height))));
        const int32_t rowBottom =
            std::min(height, static_cast<int32_t>(std::ceil(static_cast<float>(height) - glyph.rect.y)));
        for (int32_t row = rowTop; row < rowBottom; ++row) {
            // The pixel's centre measured from the bottom: row 0 of a 64-pixel texture lies at
            // 63.5. gv then runs from 0 at the glyph's top to 1 at its bottom, matching page rows
            // that count downwards.
            const float yUp = static_cast<float>(height - row) - 0.5f;
            const float gv = 1.0f - (yUp - glyph.rect.y) / glyph.rect.height;
            const int32_t by = std::clamp(static_cast<int32_t>(gv * static_cast<float>(source.height)), 0,
                                          source.height - 1);
            uint8_t* out = texture.Row(row);
            const uint8_t* in = page->Row(source.y + by) + static_cast<size_t>(source.x) * 4;
            for (int32_t x = x0; x < x1; ++x) {
                const float gu = (static_cast<float>(x) + 0.5f - glyph.rect.x) / glyph.rect.width;
                // The outward rounding also admits pixels whose centres miss the glyph; without
                // this test the clamps would repeat its border texels there.
                if (gu < 0.0f || gu >= 1.0f || gv < 0.0f || gv >= 1.0f) continue;
                const int32_t bx = std::clamp(static_cast<int32_t>(gu * static_cast<float>(source.width)), 0,
                                              source.width - 1);
                const float a = static_cast<float>(in[bx * 4 + 3]) / 255.0f * Mathf::Clamp01(glyph.color.a);
                // Besides saving work, this keeps outA above zero for the division below.
                if (a <= 0.0f) continue;
                uint8_t* px = out + static_cast<size_t>(x) * 4;
                const float da = static_cast<float>(px[3]) / 255.0f;
                // Source-over blending with colours not multiplied by alpha, hence the division by
                // outA. White at 0.5 over black at 0.5 gives alpha 0.75 and a channel of 0.5 /
                // 0.75, stored as 170.
                const float outA = a + da * (1.0f - a);
                const float channels[3] = {glyph.color.r, glyph.color.g, glyph.color.b};
                for (int c = 0; c < 3; ++c) {
                    const float src = Mathf::Clamp01(channels[c]);
                    const float dst = static_cast<float>(px[c]) / 255.0f;
                    const float value = (src * a + dst * da * (1.0f - a)) / outA;
                    px[c] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
                }
                px[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
            }
        }
    }
}

}  // namespace

// Draws a new texture on every call; SharedShapeSprite is the path that reuses them. Sizes are
// clamped here as well because a description need not come from JSON.
std::shared_ptr<Sprite> MakeShapeSprite(const ShapeSpec& desc) {
    const int32_t width = std::clamp(desc.width, 1, kMaxShapeSide);
    const int32_t height = std::clamp(desc.height, 1, kMaxShapeSide);
    auto texture = std::make_shared<Texture2D>(desc.name, width, height);
    const Vector2 half{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // "rect" and unknown names both stay a box.
    Form form = Form::Box;
    if (desc.shape == "roundrect") form = Form::RoundBox;
    if (desc.shape == "circle") form = Form::Ellipse;
    std::vector<Vector2> polygon;
    if (desc.shape == "diamond" || desc.shape == "hexagon" || desc.shape == "star" || desc.shape == "arrow") {
        form = Form::Polygon;
        polygon = Outline(desc.shape, half);
    }
    const float band = std::max(0.0f, desc.outlineWidth);
    const ShapeColours colours(desc);
    // Deep inside the outline and well outside the shape every pixel is the same; only the pixels near
    // an edge are worked out one by one.
    uint8_t inside[4];
    uint8_t outside[4];
    colours.Pixel(inside, 1.0f, 1.0f);
    // Pixels far outside are transparent but keep the colour of the nearest edge: the outline's if
    // there is a band, otherwise the fill's.
    colours.Pixel(outside, 0.0f, band > 0.0f ? 0.0f : 1.0f);
    // With a band of 3 this is -4, while the fill is already complete at -3.5.
    const float deep = -(band + 1.0f);

    // Boxes and ellipses are the same mirrored across either axis (pixel centres mirror exactly), so
    // one quarter is worked out and copied to the other three.
    const bool mirrored = form != Form::Polygon;
    // Along a row towards the centre the distance to a box, a circle, a diamond or a hexagon only falls
    // (it is convex and symmetric), so once a pixel lies deep inside so does the row up to the pixel
    // across the centre from it: they all take the inside pixel, as each of them would (deep is half a
    // pixel deeper than needed).
    const bool fallsToCentre = form == Form::Box || form == Form::RoundBox ||
                               (form == Form::Ellipse && half.x == half.y) || desc.shape == "diamond" ||
                               desc.shape == "hexagon";
    std::vector<float> crossings;
    // Rounding up includes the middle line of an odd size: height 5 works out rows 0 to 2, and row
    // 2 mirrors onto itself.
    const int32_t rows = mirrored ? (height + 1) / 2 : height;
    const int32_t columns = mirrored ? (width + 1) / 2 : width;
    for (int32_t row = 0; row < rows; ++row) {
        uint8_t* top = texture->Row(row);
        uint8_t* bottom = texture->Row(height - 1 - row);
        // Writes one pixel and, for mirrored forms, its three reflections; on a middle line some
        // of these coincide and receive the same bytes.
        auto put = [&](int32_t x, const uint8_t* pixel) {
            const auto left = static_cast<size_t>(x) * 4;
            std::memcpy(top + left, pixel, 4);
            if (!mirrored) return;
            const auto right = static_cast<size_t>(width - 1 - x) * 4;
            std::memcpy(top + right, pixel, 4);
            std::memcpy(bottom + left, pixel, 4);
            std::memcpy(bottom + right, pixel, 4);
        };
        const float y = half.y - (static_cast<float>(row) + 0.5f);
        // All pixels of a row share their y, so the crossings are found once per row and the
        // vector's storage is reused.
        if (form == Form::Polygon) RowCrossings(y, polygon, crossings);
        for (int32_t x = 0; x < columns; ++x) {
            // Pixel centre around the texture's centre, y up.
            const Vector2 p{static_cast<float>(x) + 0.5f - half.x, y};
            float d = 0.0f;
            switch (form) {
                case Form::RoundBox:
                    d = RoundBoxDistance(p, half, desc.cornerRadius);
                    break;
                case Form::Ellipse:
                    d = EllipseDistance(p, half);
                    break;
                case Form::Polygon:
                    d = PolygonDistance(p, polygon, crossings);
                    break;
                case Form::Box:
                    d = BoxDistance(p, half);
                    break;
            }
            if (d <= deep) {
                if (fallsToCentre) {
                    // Up to the centre in a mirrored quarter; up to the mirror pixel across a whole row.
                    const int32_t last = mirrored ? columns - 1 : width - 1 - x;
                    // In an unmirrored row 100 wide, a run starting at x = 20 has last = 79: the
                    // loop fills 20 to 78, the put after it fills 79, and the outer loop goes on
                    // at 80. Past the centre, last is less than x and only one pixel is written.
                    for (; x < last; ++x)
                        put(x, inside);
                }
                put(x, inside);
            } else if (d >= 1.0f) {
                // Coverage, 0.5 - d, has already reached zero at half a pixel outside.
                put(x, outside);
            } else {
                // Deeper than the outline band is fill; the band itself is outline.
                const float inner = band > 0.0f ? Mathf::Clamp01(0.5f - (d + band)) : 1.0f;
                uint8_t pixel[4];
                // Both edges are ramps one pixel wide. With a band of 2, d = 0 gives half
                // coverage, all outline; d = -1 is solid outline; d = -2 is solid, half outline
                // and half fill.
                colours.Pixel(pixel, Mathf::Clamp01(0.5f - d), inner);
                put(x, pixel);
            }
        }
    }
    // Drawn last so that it lies over both fill and outline, and before the texture is handed out.
    if (!desc.label.empty()) DrawLabel(*texture, desc);
    return std::make_shared<Sprite>(desc.name, texture,
                                    Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                                    desc.pivot, desc.border);
}

// Looks the texture up by a key of the whole description and draws it only on a miss. The returned
// Sprite is new each time, so callers share pixels but not the Sprite.
std::shared_ptr<Sprite> SharedShapeSprite(const ShapeSpec& desc) {
    // Every member, byte for byte: two descriptions share a texture only when they draw the same one.
    std::string key;
    // The length in front keeps neighbouring texts apart: "ab" then "c" must not give the same key
    // as "a" then "bc".
    auto text = [&](const std::string& value) {
        const size_t size = value.size();
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key += value;
    };
    auto numbers = [&](std::initializer_list<float> values) {
        for (float value : values)
            key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    text(desc.name);
    text(desc.shape);
    text(desc.label);
    // A member added to ShapeSpec that affects the drawing must join this list, or different
    // shapes would receive the same texture.
    numbers({static_cast<float>(desc.width),
             static_cast<float>(desc.height),
             desc.fill.r,
             desc.fill.g,
             desc.fill.b,
             desc.fill.a,
             desc.outline.r,
             desc.outline.g,
             desc.outline.b,
             desc.outline.a,
             desc.outlineWidth,
             desc.cornerRadius,
             desc.labelColor.r,
             desc.labelColor.g,
             desc.labelColor.b,
             desc.labelColor.a,
             static_cast<float>(desc.labelSize),
             desc.border.x,
             desc.border.y,
             desc.border.z,
             desc.border.w,
             desc.pivot.x,
             desc.pivot.y});

    // The mutex guards only the map. Entries hold shared ownership and are not removed here, so a
    // drawn texture outlives the sprites that use it.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::shared_ptr<Texture2D> texture;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = textures.find(key); it != textures.end()) texture = it->second;
    }
    if (!texture) {
        // Drawing happens outside the lock so that other lookups need not wait. Two threads may
        // then draw the same shape; emplace keeps the first texture stored, and the later thread
        // takes that one and drops its own.
        texture = MakeShapeSprite(desc)->Texture();
        std::lock_guard<std::mutex> lock(mutex);
        texture = textures.emplace(std::move(key), texture).first->second;
    }
    // The rectangle uses the texture's size, since the description's may have been clamped.
    return std::make_shared<Sprite>(
        desc.name, texture,
        Rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        desc.pivot, desc.border);
}

// Starts from the default description and replaces fields one at a time, so one bad field does not
// discard the rest.
ShapeSpec ShapeSpecFromJson(const nlohmann::json& json, const LoadContext& context) {
    ShapeSpec desc;
    if (!json.is_object()) {
        Log::Warning(context.file + ": " + context.objectPath +
                     ": a shape must be a JSON object; draws a white " + "square");
        return desc;
    }
    ReadField(json, "name", desc.name, context);
    // Read into a copy, so an unknown name warns and leaves the default shape in place.
    std::string shape = desc.shape;
    if (ReadField(json, "shape", shape, context)) {
        if (std::find(std::begin(kShapes), std::end(kShapes), shape) != std::end(kShapes)) {
            desc.shape = shape;
        } else {
            WarnField(context, "shape",
                      "\"rect\", \"roundrect\", \"circle\", \"diamond\", \"hexagon\", \"star\" or \"arrow\"");
        }
    }
    // The pairs hold pointers into desc, so both sides share one check; a side out of range keeps
    // its default rather than being clamped.
    for (const auto& [key, value] : {std::pair{"width", &desc.width}, std::pair{"height", &desc.height}}) {
        int32_t side = *value;
        if (!ReadField(json, key, side, context)) continue;
        if (side < 1 || side > kMaxShapeSide) {
            WarnField(context, key, "a size of 1 to 4096 pixels");
        } else {
            *value = side;
        }
    }
    // "color" is tried only when "fill" could not be read, so "fill" wins if both are given.
    if (!ReadField(json, "fill", desc.fill, context)) ReadField(json, "color", desc.fill, context);
    ReadField(json, "outline", desc.outline, context);
    if (ReadField(json, "outlineWidth", desc.outlineWidth, context) && desc.outlineWidth < 0.0f) {
        WarnField(context, "outlineWidth", "a width of 0 or more");
        desc.outlineWidth = 0.0f;
    }
    // Needs no range check, as RoundBoxDistance limits the radius to what fits.
    ReadField(json, "cornerRadius", desc.cornerRadius, context);
    ReadField(json, "label", desc.label, context);
    ReadField(json, "labelColor", desc.labelColor, context);
    if (ReadField(json, "labelSize", desc.labelSize, context) && desc.labelSize < 1) {
        WarnField(context, "labelSize", "a font size of 1 or more");
        desc.labelSize = 24;
    }
    // The border is taken whole or not at all; the element check matters because get<float> throws
    // on a value that cannot convert.
    if (auto it = json.find("border"); it != json.end()) {
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
            desc.border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                           (*it)[3].get<float>()};
        } else {
            WarnField(context, "border", "[left, bottom, right, top]");
        }
    }
    ReadField(json, "pivot", desc.pivot, context);
    return desc;
}

// Builds the description from the shape file, if one is named, with the bundle entry's fields on
// top, and returns the texture together with the sprite that uses it.
std::vector<std::shared_ptr<Asset>> LoadShapeAsset(const AssetLoadContext& context) {
    const nlohmann::json& entry = context.info->entry;
    nlohmann::json description = nlohmann::json::object();
    LoadContext where{context.folder + "/bundle.json", context.info->name};
    if (!context.info->file.empty()) {
        const std::optional<std::string> text = ContentRoot::ReadText(context.FilePath());
        // Parsing with exceptions off gives a discarded value for broken text, and an unreadable
        // file gives null; neither is an object, so both end in the warning.
        const nlohmann::json file = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (file.is_object()) {
            description = file;
            where.file = context.FilePath();
        } else {
            Log::Warning(context.FilePath() + ": a shape file must hold a JSON object; uses the entry alone");
        }
    }
    if (entry.is_object()) {
        // Entry fields override the file's: width 64 in the file and 128 in the entry gives 128.
        // "type" and "file" describe the entry itself and are left out.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "type" && it.key() != "file") description[it.key()] = it.value();
        }
    }
    ShapeSpec desc = ShapeSpecFromJson(description, where);
    // Set after reading, so the asset's name replaces any "name" field, and before the lookup,
    // because the name is part of the key.
    desc.name = context.info->name;
    std::shared_ptr<Sprite> sprite = SharedShapeSprite(desc);
    return {sprite->Texture(), sprite};
}

}  // namespace engine
