/*
 * Turns sprites placed in the world into screen quads and adds them to a draw list from back to
 * front. Each renderer enters a shared registry when it is made and leaves it when destroyed;
 * DrawWorldSprites walks that registry, asks QuadFor for a quad, applies the layer's light, sorts
 * and submits. QuadFor takes its geometry from WorldCorners and its picture from GetSprite, which
 * looks a name up on first use. Material names are resolved while LoadFields runs, so that
 * resolver has to be installed before fields are loaded.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DerivedTextures.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"

namespace engine {

namespace {

constexpr std::string_view kDieOff = "_Die_off";
constexpr std::string_view kEdgeColor = "_EdgeColor";

struct ResolverSlot {
    SpriteRenderer::SpriteResolver resolver;
    // Bumped with each new resolver, so names that failed before are looked up again.
    int32_t generation = 0;
};

ResolverSlot& Resolver() {
    static ResolverSlot slot;
    return slot;
}

SpriteRenderer::MaterialResolver& MaterialResolverSlot() {
    static SpriteRenderer::MaterialResolver resolver;
    return resolver;
}

// Holds plain pointers and owns nothing. Making or destroying a renderer while looping over this
// list invalidates the loop's iterators.
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}

}  // namespace

void SpriteRenderer::SetSpriteResolver(SpriteResolver resolver) {
    Resolver().resolver = std::move(resolver);
    // The new number differs from the one stored by renderers whose lookup failed, so they try
    // again. A sprite already found is kept, since GetSprite returns it before comparing numbers.
    ++Resolver().generation;
}

void SpriteRenderer::SetMaterialResolver(MaterialResolver resolver) {
    MaterialResolverSlot() = std::move(resolver);
}

SpriteRenderer::SpriteRenderer() {
    Registry().push_back(this);
}

// Written out because the copy has to register its own address. A new member must join this list,
// or copies get its default. Copying resolvedWith_ spares a copy from repeating a lookup that
// already failed with the same resolver.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Script(other),
      sprite_(other.sprite_),
      spriteName_(other.spriteName_),
      resolvedWith_(other.resolvedWith_),
      color_(other.color_),
      size_(other.size_),
      sortingOrder_(other.sortingOrder_),
      billboard_(other.billboard_),
      materials_(other.materials_) {
    Registry().push_back(this);
}

SpriteRenderer::~SpriteRenderer() {
    auto& renderers = Registry();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Registry();
}

std::shared_ptr<Sprite> SpriteRenderer::GetSprite() const {
    if (sprite_ || spriteName_.empty()) return sprite_;
    const ResolverSlot& slot = Resolver();
    // Still no sprite here means the name was already tried with this resolver. After one
    // SetSpriteResolver call the generation is 1: the first lookup sees -1 and stores 1, and later
    // calls stop here, so a missing sprite is logged once rather than at each draw.
    if (resolvedWith_ == slot.generation) return sprite_;
    resolvedWith_ = slot.generation;
    if (!slot.resolver) {
        Log::Warning("SpriteRenderer on '" + Name() + "': no sprite resolver to find '" + spriteName_ + "'");
        return sprite_;
    }
    sprite_ = slot.resolver(spriteName_);
    if (!sprite_) Log::Warning("SpriteRenderer on '" + Name() + "': no sprite named '" + spriteName_ + "'");
    return sprite_;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // A null sprite also empties the name, so GetSprite has nothing left to look up.
    spriteName_ = sprite_ ? sprite_->Name() : std::string();
    resolvedWith_ = -1;
}

void SpriteRenderer::SetSpriteName(std::string name) {
    spriteName_ = std::move(name);
    // A held sprite wins over the name, so the old one must go before the new name can be looked
    // up.
    sprite_.reset();
    resolvedWith_ = -1;
}

std::vector<Vector3> SpriteRenderer::WorldCorners(const Camera& camera) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    const Vector2 pivot = sprite ? sprite->Pivot() : Vector2{0.5f, 0.5f};
    // With size 2 by 1 and pivot (0.5, 0), left is -1, right 1, bottom 0 and top 1: the sprite
    // stands on the object's position.
    const float left = -pivot.x * size_.x;
    const float right = (1.0f - pivot.x) * size_.x;
    const float bottom = -pivot.y * size_.y;
    const float top = (1.0f - pivot.y) * size_.y;
    const Vector2 local[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};

    const Transform* transform = GetTransform();
    std::vector<Vector3> corners;
    corners.reserve(4);
    if (billboard_) {
        // The camera's rotation replaces the object's own; position and scale still come from the
        // object.
        const Quaternion view = camera.GetTransform()->Rotation();
        const Vector3 scale = transform->LossyScale();
        const Vector3 axisX = view * Vector3::Right() * scale.x;
        const Vector3 axisY = view * Vector3::Up() * scale.y;
        const Vector3 origin = transform->Position();
        for (const Vector2& p : local)
            corners.push_back(origin + axisX * p.x + axisY * p.y);
    } else {
        const Matrix4x4 toWorld = transform->LocalToWorldMatrix();
        for (const Vector2& p : local)
            corners.push_back(toWorld.MultiplyPoint3x4({p.x, p.y, 0.0f}));
    }
    return corners;
}

std::optional<DrawQuad> SpriteRenderer::QuadFor(const Camera& camera) const {
    const std::shared_ptr<Sprite> sprite = GetSprite();
    if (!sprite || !sprite->Texture() || color_.a <= 0.0f) return std::nullopt;
    if (!camera.SeesLayer(GetGameObject()->Layer())) return std::nullopt;

    DrawQuad quad;
    const std::vector<Vector3> corners = WorldCorners(camera);
    // One corner within the far plane is enough to keep the quad, while a single corner before the
    // near plane drops it whole.
    bool allBeyondFar = true;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(corners[i]);
        // A corner at or behind the near plane has no sensible image (it mirrors through the eye).
        if (screen.z < camera.NearClipPlane()) return std::nullopt;
        if (screen.z <= camera.FarClipPlane()) allBeyondFar = false;
        quad.corners[i] = {screen.x, screen.y};
        xMin = i == 0 ? screen.x : std::min(xMin, screen.x);
        xMax = i == 0 ? screen.x : std::max(xMax, screen.x);
        yMin = i == 0 ? screen.y : std::min(yMin, screen.y);
        yMax = i == 0 ? screen.y : std::max(yMax, screen.y);
    }
    if (allBeyondFar) return std::nullopt;
    const Rect screenRect = camera.PixelRect();
    if (xMax < screenRect.XMin() || xMin > screenRect.XMax() || yMax < screenRect.YMin() ||
        yMin > screenRect.YMax())
        return std::nullopt;

    const Texture2D& texture = *sprite->Texture();
    const Rect& r = sprite->TextureRect();
    const float width = texture.Width() > 0 ? static_cast<float>(texture.Width()) : 1.0f;
    const float height = texture.Height() > 0 ? static_cast<float>(texture.Height()) : 1.0f;
    const float u0 = r.x / width;
    const float u1 = (r.x + r.width) / width;
    // Texture rows count from the top, so the top edge has the smaller v: in a texture 64 high, a
    // rect with y 16 and height 32 gives vTop 0.25 and vBottom 0.75. The uvs follow the corner
    // order of WorldCorners.
    const float vTop = r.y / height;
    const float vBottom = (r.y + r.height) / height;
    quad.uvs[0] = {u0, vBottom};
    quad.uvs[1] = {u0, vTop};
    quad.uvs[2] = {u1, vTop};
    quad.uvs[3] = {u1, vBottom};
    quad.texture = sprite->Texture();
    if (const Material* material = materials_.ForDrawing(0)) {
        const float dieOff = material->GetFloat(kDieOff);
        // At 1 or more nothing of the sprite is left to draw; at 0 or below it keeps its plain
        // texture.
        if (dieOff >= 1.0f) return std::nullopt;
        if (dieOff > 0.0f)
            quad.texture = DerivedTextures::Get(sprite->Texture(), "dissolve", dieOff, &DissolveTexture,
                                                material->GetColor(kEdgeColor));
    }
    quad.tint = color_;
    return quad;
}

void SpriteRenderer::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    std::string name;
    if (ReadField(fields, "sprite", name, context)) SetSpriteName(std::move(name));
    ReadField(fields, "color", color_, context);
    Vector2 size = size_;
    if (ReadField(fields, "size", size, context)) {
        if (size.x >= 0.0f && size.y >= 0.0f) {
            size_ = size;
        } else {
            WarnField(context, "size", "a width and height of at least 0");
        }
    }
    ReadField(fields, "sortingOrder", sortingOrder_, context);
    ReadField(fields, "billboard", billboard_, context);
    if (ReadField(fields, "material", name, context)) {
        // Without an installed resolver the name counts as not found, and the materials held so
        // far stay.
        std::shared_ptr<Material> material = MaterialResolverSlot() ? MaterialResolverSlot()(name) : nullptr;
        if (material) {
            materials_.SetShared(std::move(material));
        } else {
            WarnField(context, "material", "the name of a material of the bundle");
        }
    }
}

void DrawWorldSprites(DrawList& list) {
    if (const Camera* camera = Camera::Main()) DrawWorldSprites(list, *camera);
}

void DrawWorldSprites(DrawList& list, const Camera& cameraRef) {
    const Camera* camera = &cameraRef;
    struct Entry {
        int32_t order;
        float distance;
        DrawQuad quad;
    };
    std::vector<Entry> entries;
    const Vector3 eye = camera->GetTransform()->Position();
    const Vector3 forward = camera->GetTransform()->Forward();
    for (const SpriteRenderer* renderer : SpriteRenderer::All()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        std::optional<DrawQuad> quad = renderer->QuadFor(*camera);
        if (!quad) continue;
        const Color light = Light::FactorFor(renderer->GetGameObject()->Layer());
        // Light scales the colour channels alone; scaling alpha as well would make a sprite in the
        // dark see-through.
        quad->tint =
            Color{quad->tint.r * light.r, quad->tint.g * light.g, quad->tint.b * light.b, quad->tint.a};
        const Vector3 offset = renderer->GetTransform()->Position() - eye;
        // Perspective sorts by distance from the eye; orthographic by depth along the view, since
        // every point of a plane facing the camera is equally near.
        const float distance = camera->Orthographic() ? Vector3::Dot(offset, forward) : offset.Magnitude();
        entries.push_back({renderer->SortingOrder(), distance, std::move(*quad)});
    }
    // Blending needs the farther sprite down first. The stable sort leaves sprites of equal order
    // and distance in registry order, so they don't swap places between frames.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    for (const Entry& e : entries)
        list.Add(e.quad);
}

}  // namespace engine
