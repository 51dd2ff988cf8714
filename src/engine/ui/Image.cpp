/*
 * Turns a sprite, a colour and a fill setting into the textured quads that a UI graphic draws.
 * Setters mark the graphic dirty, and a rebuild enters at OnPopulateMesh, which picks one mesh
 * builder by image type and appends to the caller's list. SlicedMesh and TiledMesh fall back to
 * SimpleMesh, which in turn hands over to ScrolledMesh when the material shifts or repeats the
 * sprite. Radial fills are not cut geometrically: they draw one quad with a masked texture that is
 * cached under a key. Sprites and materials named in files come from two process-wide resolvers,
 * which have to be installed before LoadFields runs.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

namespace {

// Tiling more than this many copies of a sprite stretches it instead (a tiny sprite in a huge rect).
constexpr int64_t kMaxTiles = 4096;

// One slot shared by all images. Being a function-local static, it is constructed on first use, so
// installing a resolver does not depend on the order of static initialisation.
Image::SpriteResolver& ResolverSlot() {
    static Image::SpriteResolver resolver;
    return resolver;
}

Image::MaterialResolver& MaterialResolverSlot() {
    static Image::MaterialResolver resolver;
    return resolver;
}

// One repeat of a scrolled sprite along an axis: the part of the rect it covers and the part of the
// sprite it shows, both as fractions 0..1.
struct Span {
    float rectFrom;
    float rectTo;
    float spriteFrom;
    float spriteTo;
};

// Sampling the sprite at fraction p of the rect reads fraction frac(p * scale + offset) of it: the
// pieces between the wrap points. Empty for a scale of 0 or less, or more than kMaxTiles pieces.
std::vector<Span> Repeats(float offset, float scale) {
    std::vector<Span> spans;
    // Written as a negated comparison so that a NaN scale is rejected as well.
    if (!(scale > 0.0f) || !std::isfinite(offset) || !std::isfinite(scale)) return spans;
    const double from = offset;
    const double to = static_cast<double>(offset) + scale;
    const double first = std::floor(from);
    // The count is bounded before anything is stored. With offset 0.25 and scale 2 the range is
    // 0.25 to 2.25, which gives 3 pieces.
    if (std::ceil(to) - first > static_cast<double>(kMaxTiles)) return spans;
    for (double k = first; k < to; k += 1.0) {
        const double a = std::max(from, k);
        const double b = std::min(to, k + 1.0);
        // Rounding can leave a sliver at a wrap point, which would become a quad of practically no
        // size.
        if (b - a <= 1e-9) continue;
        // Dividing by the scale turns sprite repeats back into a fraction of the rect. For offset
        // 0.25 and scale 2 the pieces cover 0..0.375, 0.375..0.875 and 0.875..1 of the rect, and
        // show 0.25..1, 0..1 and 0..0.25 of the sprite.
        spans.push_back({static_cast<float>((a - from) / scale), static_cast<float>((b - from) / scale),
                         static_cast<float>(a - k), static_cast<float>(b - k)});
    }
    return spans;
}

// A radial fill without a sprite masks a white square of at most this many pixels a side.
constexpr int32_t kMaxPlainRadialSize = 256;

// Positive angles turn counter-clockwise in a y-up frame, which the sign of turn in RadialTexture
// relies on.
Vector2 Rotate(const Vector2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Positive when b lies counter-clockwise of a in a y-up frame. With a of unit length, the
// magnitude is the distance from b to the line along a.
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Distance from p to the ray from the origin along the unit direction d.
float DistanceToRay(const Vector2& p, const Vector2& d) {
    // Behind the origin the nearest point of the ray is the origin itself, not a point on the line
    // extended backwards.
    if (Vector2::Dot(p, d) <= 0.0f) return p.Magnitude();
    return Mathf::Abs(Cross(d, p));
}

}  // namespace

void Image::SetSpriteResolver(SpriteResolver resolver) {
    ResolverSlot() = std::move(resolver);
}

std::shared_ptr<Sprite> Image::ResolveSprite(const std::string& name) {
    // An empty std::function throws when called, hence the test first.
    return ResolverSlot() ? ResolverSlot()(name) : nullptr;
}

void Image::SetMaterialResolver(MaterialResolver resolver) {
    MaterialResolverSlot() = std::move(resolver);
}

void Image::SetMaterial(std::shared_ptr<Material> material) {
    materials_.SetShared(std::move(material));
    // Populate compares version numbers only, so swapping in another material with an equal
    // version would go unnoticed without this mark.
    SetVerticesDirty();
}

// An image without a material gets a plain one first, so there is something to copy. The quads are
// marked dirty because the material drawn from now on may be a different object from the one they
// were built with.
Material* Image::GetMaterial() {
    if (materials_.Count() == 0 || materials_.Shared() == nullptr)
        materials_.SetShared(std::make_shared<Material>("Default UI Material"));
    SetVerticesDirty();
    return materials_.Get();
}

void Image::Populate(DrawList& list, const DrawContext& context) {
    if (const Material* material = materials_.ForDrawing(); material != nullptr) {
        // Catches changes made directly on the material, which do not pass through a setter of
        // this image. The mark has to come before the base call so that the rebuild happens in
        // this same draw.
        if (material->Version() != builtMaterialVersion_) {
            builtMaterialVersion_ = material->Version();
            SetVerticesDirty();
        }
    }
    Graphic::Populate(list, context);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // The preferred size depends on the sprite, so the layout is affected as well as the quads.
    // SetType does the same for that reason, while the fill, aspect and material setters change
    // the quads alone.
    SetAllDirty();
}

void Image::SetType(Type type) {
    type_ = type;
    SetAllDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int32_t origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Compared after clamping, so setting 1.5 on a full image changes nothing and costs no
    // rebuild.
    const float clamped = Mathf::Clamp01(amount);
    if (clamped == fillAmount_) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

// Does nothing without a sprite or a rect transform. The minimum anchor is passed for both
// anchors, so a stretch between two different anchors is given up.
void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (sprite_ == nullptr || rect == nullptr) return;
    const Rect& r = sprite_->TextureRect();
    rect->SetLayout(rect->AnchorMin(), rect->AnchorMin(), rect->AnchoredPosition(), {r.width, r.height});
}

float Image::MinWidth() const {
    return 0.0f;
}

float Image::PreferredWidth() const {
    if (sprite_ == nullptr) return 0.0f;
    // Borders are ordered left, bottom, right, top. Sliced and Tiled images ask for no more than
    // their two borders, since their middle can take any size; the other types ask for the
    // sprite's pixel size.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return sprite_->Border().x + sprite_->Border().z;
    return sprite_->TextureRect().width;
}

float Image::MinHeight() const {
    return 0.0f;
}

float Image::PreferredHeight() const {
    if (sprite_ == nullptr) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return sprite_->Border().y + sprite_->Border().w;
    return sprite_->TextureRect().height;
}

Rect Image::SpriteUv() const {
    if (sprite_ == nullptr || sprite_->Texture() == nullptr || sprite_->Texture()->Width() <= 0 ||
        sprite_->Texture()->Height() <= 0) {
        // The whole texture, in the same flipped form as below, which also avoids dividing by a
        // zero size.
        return {0.0f, 1.0f, 1.0f, -1.0f};
    }
    const auto tw = static_cast<float>(sprite_->Texture()->Width());
    const auto th = static_cast<float>(sprite_->Texture()->Height());
    const Rect& r = sprite_->TextureRect();
    // Texture rows run downwards while the rect's y runs upwards, so v starts at the sprite's
    // lower edge and has a negative height. A sprite at 64, 32 of size 64 x 32 in a 256 x 128
    // texture gives u 0.25, v 0.5, width 0.25 and height -0.25. The mesh builders depend on this
    // sign.
    return {r.x / tw, (r.y + r.height) / th, r.width / tw, -r.height / th};
}

// Shrinks one side of the rect until it has the sprite's proportions, and never enlarges it. The
// pivot decides where the spare room goes: a 200 x 100 sprite in a 100 x 100 rect becomes 100 x
// 50, moved up by 25 with a pivot of 0.5 and not at all with 0. Empty sizes return the rect
// unchanged, since the ratios would divide by zero.
Rect Image::AspectFitted(const Rect& rect) const {
    if (!preserveAspect_ || sprite_ == nullptr) return rect;
    const Rect& sr = sprite_->TextureRect();
    if (sr.width <= 0.0f || sr.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float spriteRatio = sr.width / sr.height;
    const float rectRatio = rect.width / rect.height;
    const RectTransform* transform = GetRectTransform();
    const Vector2 pivot = transform != nullptr ? transform->Pivot() : Vector2{0.5f, 0.5f};
    Rect out = rect;
    if (spriteRatio > rectRatio) {
        out.height = rect.width / spriteRatio;
        out.y += (rect.height - out.height) * pivot.y;
    } else {
        out.width = rect.height * spriteRatio;
        out.x += (rect.width - out.width) * pivot.x;
    }
    return out;
}

void Image::OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect) {
    if (sprite_ == nullptr) {
        if (type_ == Type::Filled) {
            FilledMesh(quads, rect);
        } else {
            quads.push_back(MakeQuad(rect, {0.0f, 1.0f, 1.0f, -1.0f}, nullptr, GetColor()));
        }
        return;
    }
    switch (type_) {
        case Type::Simple:
            SimpleMesh(quads, AspectFitted(rect));
            break;
        case Type::Sliced:
        case Type::Tiled: {
            // The list may already hold quads, so only those added from here on are marked.
            const size_t first = quads.size();
            type_ == Type::Sliced ? SlicedMesh(quads, rect) : TiledMesh(quads, rect);
            // More than one piece: they must meet without seams.
            if (quads.size() - first > 1) {
                for (size_t i = first; i < quads.size(); ++i)
                    quads[i].hardEdges = true;
            }
            break;
        }
        case Type::Filled:
            FilledMesh(quads, AspectFitted(rect));
            break;
    }
}

void Image::SimpleMesh(std::vector<UiQuad>& quads, const Rect& rect) const {
    // The default offset 0, 0 and scale 1, 1 need no splitting and stay a single quad. This path
    // also serves sliced sprites without borders and tilings over the limit, so the material's
    // offset and scale apply to those too.
    if (const Material* material = materials_.ForDrawing(); material != nullptr) {
        const Vector2 offset = material->TextureOffset();
        const Vector2 scale = material->TextureScale();
        if (offset.x != 0.0f || offset.y != 0.0f || scale.x != 1.0f || scale.y != 1.0f) {
            ScrolledMesh(quads, rect, *material);
            return;
        }
    }
    quads.push_back(MakeQuad(rect, SpriteUv(), sprite_->Texture(), GetColor()));
}

void Image::ScrolledMesh(std::vector<UiQuad>& quads, const Rect& rect, const Material& material) const {
    const std::vector<Span> columns = Repeats(material.TextureOffset().x, material.TextureScale().x);
    const std::vector<Span> rows = Repeats(material.TextureOffset().y, material.TextureScale().y);
    // The limit applies to the product as well: 100 columns by 100 rows pass Repeats separately
    // but would make 10000 quads. In that case, or with an unusable offset or scale, the sprite is
    // drawn once without scrolling.
    if (columns.empty() || rows.empty() || columns.size() * rows.size() > static_cast<size_t>(kMaxTiles)) {
        quads.push_back(MakeQuad(rect, SpriteUv(), sprite_->Texture(), GetColor()));
        return;
    }
    const Rect uv = SpriteUv();
    const size_t first = quads.size();
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            const Rect piece{rect.x + rect.width * column.rectFrom, rect.y + rect.height * row.rectFrom,
                             rect.width * (column.rectTo - column.rectFrom),
                             rect.height * (row.rectTo - row.rectFrom)};
            // Row fractions count from the sprite's lower edge. The negative uv height carries
            // them upwards, so a positive y offset moves the sampled part up the sprite.
            const Rect part{uv.x + uv.width * column.spriteFrom, uv.y + uv.height * row.spriteFrom,
                            uv.width * (column.spriteTo - column.spriteFrom),
                            uv.height * (row.spriteTo - row.spriteFrom)};
            quads.push_back(MakeQuad(piece, part, sprite_->Texture(), GetColor()));
        }
    }
    if (quads.size() - first > 1) {
        for (size_t i = first; i < quads.size(); ++i)
            quads[i].hardEdges = true;
    }
}

void Image::SlicedMesh(std::vector<UiQuad>& quads, const Rect& rect) const {
    const Vector4& border = sprite_->Border();
    if (border.x <= 0.0f && border.y <= 0.0f && border.z <= 0.0f && border.w <= 0.0f) {
        SimpleMesh(quads, rect);
        return;
    }
    float left = border.x;
    float bottom = border.y;
    float right = border.z;
    float top = border.w;
    // A rect smaller than the borders shrinks them in proportion rather than overlapping them.
    if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a rect 20 wide get the factor 0.5 and become 15 and 5. The
        // middle column is then left with no width and is skipped below.
        const float f = rect.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float f = rect.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const Rect uv = SpriteUv();
    const auto tw = static_cast<float>(sprite_->Texture()->Width());
    const auto th = static_cast<float>(sprite_->Texture()->Height());
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // The uv cuts use the full borders even when the drawn ones were shrunk, so the whole border
    // artwork is squeezed rather than cropped.
    const float us[4] = {uv.x, uv.x + border.x / tw, uv.x + uv.width - border.z / tw, uv.x + uv.width};
    // Going up the sprite lowers v, so the bottom border is subtracted from the lower edge and the
    // top border is added to the upper edge.
    const float vs[4] = {uv.y, uv.y - border.y / th, uv.y + uv.height + border.w / th, uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter_) continue;
            const float width = xs[column + 1] - xs[column];
            const float height = ys[row + 1] - ys[row];
            if (width <= 0.0f || height <= 0.0f) continue;
            quads.push_back(
                MakeQuad({xs[column], ys[row], width, height},
                         {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]},
                         sprite_->Texture(), GetColor()));
        }
    }
}

void Image::TiledMesh(std::vector<UiQuad>& quads, const Rect& rect) const {
    const Rect& sr = sprite_->TextureRect();
    if (sr.width <= 0.0f || sr.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Rounded up so that a partial tile covers the remainder: a rect 250 wide with a 100 wide
    // sprite takes 3 columns, the last one 50 wide. The counts are 64-bit so that their product
    // can be compared with the limit.
    const auto columns = static_cast<int64_t>(std::ceil(rect.width / sr.width));
    const auto rows = static_cast<int64_t>(std::ceil(rect.height / sr.height));
    if (columns * rows > kMaxTiles) {
        SimpleMesh(quads, rect);
        return;
    }
    const Rect uv = SpriteUv();
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            const float x0 = rect.x + static_cast<float>(column) * sr.width;
            const float y0 = rect.y + static_cast<float>(row) * sr.height;
            const float width = Mathf::Min(sr.width, rect.x + rect.width - x0);
            const float height = Mathf::Min(sr.height, rect.y + rect.height - y0);
            // A cut tile shows the sprite's lower-left part.
            quads.push_back(
                MakeQuad({x0, y0, width, height},
                         {uv.x, uv.y, uv.width * (width / sr.width), uv.height * (height / sr.height)},
                         sprite_->Texture(), GetColor()));
        }
    }
}

void Image::FilledMesh(std::vector<UiQuad>& quads, const Rect& rect) {
    // An empty fill adds no quad at all.
    if (fillAmount_ <= 0.0f) return;
    const Rect uv = SpriteUv();
    std::shared_ptr<const Texture2D> texture = sprite_ != nullptr ? sprite_->Texture() : nullptr;
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            Rect r = rect;
            Rect u = uv;
            // Rect and uv shrink by the same fraction, so the sprite is cut off rather than
            // squeezed. With amount 0.25 and origin 1, a rect 200 wide keeps its last 50 units and
            // the last quarter of the sprite. An origin other than 1 fills from the left.
            r.width = rect.width * fillAmount_;
            u.width = uv.width * fillAmount_;
            if (fillOrigin_ == 1) {
                r.x = rect.x + rect.width - r.width;
                u.x = uv.x + uv.width - u.width;
            }
            quads.push_back(MakeQuad(r, u, texture, GetColor()));
            return;
        }
        case FillMethod::Vertical: {
            Rect r = rect;
            Rect u = uv;
            r.height = rect.height * fillAmount_;
            u.height = uv.height * fillAmount_;
            if (fillOrigin_ == 1) {
                r.y = rect.y + rect.height - r.height;
                // The same formula as for the rect holds although both heights are negative: v 0.5
                // with height -0.25 at amount 0.4 starts at 0.35 and ends at the upper edge, 0.25.
                u.y = uv.y + uv.height - u.height;
            }
            quads.push_back(MakeQuad(r, u, texture, GetColor()));
            return;
        }
        case FillMethod::Radial90:
        case FillMethod::Radial180:
        case FillMethod::Radial360:
            // A complete sweep hides nothing, so the sprite is drawn directly without building a
            // masked copy.
            if (fillAmount_ >= 1.0f) {
                quads.push_back(MakeQuad(rect, uv, texture, GetColor()));
                return;
            }
            // The masked texture holds just the sprite's region, so the quad shows all of it
            // instead of using SpriteUv.
            quads.push_back(MakeQuad(rect, {0.0f, 1.0f, 1.0f, -1.0f}, RadialTexture(rect), GetColor()));
            return;
    }
}

std::shared_ptr<const Texture2D> Image::RadialTexture(const Rect& rect) {
    const Texture2D* source = sprite_ != nullptr ? sprite_->Texture().get() : nullptr;
    // The key gathers every input that affects the pixels. A new setting that changes the result
    // has to be added to it, or a stale texture would be returned.
    RadialKey key;
    key.texture = source;
    key.method = fillMethod_;
    key.origin = fillOrigin_;
    key.clockwise = fillClockwise_;
    key.amount = fillAmount_;
    if (source != nullptr) {
        key.spriteRect = sprite_->TextureRect();
        key.width = std::max(1, static_cast<int32_t>(std::lround(key.spriteRect.width)));
        key.height = std::max(1, static_cast<int32_t>(std::lround(key.spriteRect.height)));
    } else {
        // Without a sprite the mask follows the rect's size within limits, so a 400 x 20 rect gets
        // a 256 x 20 mask stretched over it. With a sprite the rect's size plays no part, and
        // resizing keeps the cached texture.
        key.width = std::clamp(static_cast<int32_t>(std::lround(rect.width)), 8, kMaxPlainRadialSize);
        key.height = std::clamp(static_cast<int32_t>(std::lround(rect.height)), 8, kMaxPlainRadialSize);
    }
    if (radialTexture_ != nullptr && key == radialKey_) return radialTexture_;

    // The centre the sweep turns round, the direction it starts in and how far it can go, in the unit
    // square (y up).
    Vector2 center{0.5f, 0.5f};
    Vector2 start{0.0f, -1.0f};
    float sweep = 2.0f * Mathf::kPI;
    // Wraps any origin into 0..3 for the tables below; the second modulo handles negative values,
    // so -1 becomes 3.
    const int32_t origin = ((fillOrigin_ % 4) + 4) % 4;
    const float turn = fillClockwise_ ? 1.0f : -1.0f;
    if (fillMethod_ == FillMethod::Radial360) {
        const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        start = starts[origin];
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vector2 centers[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        const Vector2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        center = centers[origin];
        sweep = Mathf::kPI;
        // The sweep is centred on the inward direction, so it starts half a sweep to one side.
        // From the bottom edge, clockwise, up turned by 90 degrees gives left, and the sweep
        // passes over the top to the right.
        start = Rotate(inward[origin], turn * sweep * 0.5f);
    } else {
        const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const Vector2 inward[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
        center = centers[origin];
        sweep = Mathf::kPI * 0.5f;
        // Normalised because DistanceToRay needs unit directions. From the bottom-left corner,
        // clockwise, the diagonal turned by 45 degrees gives straight up.
        start = Rotate(inward[origin].Normalized(), turn * sweep * 0.5f);
    }
    const float fillAngle = sweep * fillAmount_;
    // Clockwise sweeps turn negatively in a y-up frame.
    const Vector2 end = Rotate(start, -turn * fillAngle);

    auto texture = std::make_shared<Texture2D>("radial fill", key.width, key.height);
    const auto w = static_cast<float>(key.width);
    const auto h = static_cast<float>(key.height);
    for (int32_t y = 0; y < key.height; ++y) {
        uint8_t* row = texture->Row(y);
        const uint8_t* sourceRow = nullptr;
        int32_t sourceX = 0;
        if (source != nullptr) {
            // A sprite rect reaching past the texture repeats the edge row, and likewise the edge
            // column below, instead of reading outside the pixels.
            const int32_t sy =
                std::clamp(static_cast<int32_t>(key.spriteRect.y) + y, 0, source->Height() - 1);
            sourceRow = source->Row(sy);
            sourceX = static_cast<int32_t>(key.spriteRect.x);
        }
        for (int32_t x = 0; x < key.width; ++x) {
            // Pixel units around the centre, y up.
            const Vector2 p{(static_cast<float>(x) + 0.5f) - center.x * w,
                            (h - static_cast<float>(y) - 0.5f) - center.y * h};
            // The sign makes angles positive in the direction of the sweep. Because p is in
            // pixels, angles are not distorted in a sprite that is not square: half of a Radial90
            // fill ends at 45 degrees, not on the sprite's diagonal.
            float angle = std::atan2(Cross(start, p), Vector2::Dot(start, p)) * -turn;
            // atan2 stops at half a turn. A point 200 degrees along the sweep comes out as -160
            // and is brought back to 200, so that a fill of 270 degrees includes it.
            if (angle < 0.0f) angle += 2.0f * Mathf::kPI;
            const bool inside = angle <= fillAngle;
            const float edge = Mathf::Min(DistanceToRay(p, start), DistanceToRay(p, end));
            // Coverage is 0.5 on an edge of the sweep and reaches 1 or 0 half a pixel to either
            // side; a pixel centre 0.3 outside gets 0.2. Pixel centres next to a starting edge
            // that runs along the sprite's border lie 0.5 inside, so that edge does not fade them.
            const float coverage = Mathf::Clamp01(0.5f + (inside ? edge : -edge));
            uint8_t* out = row + static_cast<size_t>(x) * 4;
            if (sourceRow != nullptr) {
                const int32_t sx = std::clamp(sourceX + x, 0, source->Width() - 1);
                const uint8_t* in = sourceRow + static_cast<size_t>(sx) * 4;
                // Only alpha is scaled. The colour stays at full strength, so the faded edge does
                // not darken.
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = static_cast<uint8_t>(std::lround(static_cast<float>(in[3]) * coverage));
            } else {
                // White leaves the tint entirely to the quad's colour.
                out[0] = out[1] = out[2] = 255;
                out[3] = static_cast<uint8_t>(std::lround(255.0f * coverage));
            }
        }
    }
    radialKey_ = key;
    radialTexture_ = texture;
    return radialTexture_;
}

void Image::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Graphic::LoadFields(fields, context);
    std::string spriteName;
    // An empty or absent name keeps the current sprite, while an unknown name clears it.
    if (ReadField(fields, "sprite", spriteName, context) && !spriteName.empty()) {
        sprite_ = ResolveSprite(spriteName);
        if (sprite_ == nullptr)
            Log::Warning(context.file + ": " + context.objectPath + ": sprite '" + spriteName +
                         "' not found; the image draws its colour");
    }
    // "type" names the component itself in scene and prefab files, so the image type is "imageType".
    ReadEnumField(fields, "imageType", type_,
                  {{"Simple", Type::Simple},
                   {"Sliced", Type::Sliced},
                   {"Tiled", Type::Tiled},
                   {"Filled", Type::Filled}},
                  context);
    ReadEnumField(fields, "fillMethod", fillMethod_,
                  {{"Horizontal", FillMethod::Horizontal},
                   {"Vertical", FillMethod::Vertical},
                   {"Radial90", FillMethod::Radial90},
                   {"Radial180", FillMethod::Radial180},
                   {"Radial360", FillMethod::Radial360}},
                  context);
    ReadField(fields, "fillOrigin", fillOrigin_, context);
    // The value is read straight into the field, past SetFillAmount, so the clamp is repeated
    // here.
    if (ReadField(fields, "fillAmount", fillAmount_, context)) fillAmount_ = Mathf::Clamp01(fillAmount_);
    ReadField(fields, "fillClockwise", fillClockwise_, context);
    ReadField(fields, "fillCenter", fillCenter_, context);
    ReadField(fields, "preserveAspect", preserveAspect_, context);
    std::string materialName;
    if (ReadField(fields, "material", materialName, context)) {
        std::shared_ptr<Material> material =
            MaterialResolverSlot() ? MaterialResolverSlot()(materialName) : nullptr;
        // Unlike an unknown sprite, an unknown material leaves the current one in place.
        if (material) {
            materials_.SetShared(std::move(material));
        } else {
            WarnField(context, "material", "the name of a material of the bundle");
        }
    }
}

}  // namespace engine
