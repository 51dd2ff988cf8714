/*
 * Holds the shared drawing code of UI graphics: placing local points on the screen and back,
 * caching quads, and fading a tint. Setters only mark the cache dirty; Mesh and Populate rebuild
 * it on demand through RebuildMesh, which calls OnPopulateMesh and then the mesh effects. Populate
 * applies the tint and the inherited alpha to each quad as it is drawn, so a fade needs no
 * rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

Vector2 DrawContext::ToScreen(const Vector2& local) const {
    const Vector3 world = localToWorld.MultiplyPoint3x4({local.x, local.y, 0.0f});
    if (camera == nullptr) return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool DrawContext::ToLocal(const Vector2& screen, Vector2& local) const {
    if (camera == nullptr) {
        // Screen-space UI is seen straight along z: solve the x and y rows for the local point.
        const float a = localToWorld(0, 0);
        const float b = localToWorld(0, 1);
        const float c = localToWorld(1, 0);
        const float d = localToWorld(1, 1);
        const float det = a * d - b * c;
        // A near-zero determinant means the rect is collapsed to a line or point on the screen,
        // for example by a zero scale. The output is then left untouched.
        if (Mathf::Abs(det) < 1e-12f) return false;
        const float rx = screen.x - localToWorld(0, 3);
        const float ry = screen.y - localToWorld(1, 3);
        local = {(d * rx - b * ry) / det, (a * ry - c * rx) / det};
        return true;
    }
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    const Vector3 origin = localToWorld.MultiplyPoint3x4(Vector3::Zero());
    const Vector3 normal = localToWorld.MultiplyVector(Vector3::Forward());
    const float facing = Vector3::Dot(normal, ray.direction);
    if (Mathf::Abs(facing) < 1e-8f) return false;
    // Intersects the ray with the plane through the graphic's origin. The length of the normal
    // cancels out in the division, so a scaled matrix needs no normalizing here.
    const float distance = Vector3::Dot(origin - ray.origin, normal) / facing;
    const Vector3 hit = localToWorld.Inverse().MultiplyPoint3x4(ray.GetPoint(distance));
    local = {hit.x, hit.y};
    return true;
}

void Graphic::SetColor(const Color& color) {
    // Setting the same colour again keeps the cached quads.
    if (color_ == color) return;
    color_ = color;
    SetVerticesDirty();
}

RectTransform* Graphic::GetRectTransform() const {
    return AsRectTransform(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    GameObject* owner = GetGameObject();
    return owner != nullptr ? owner->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

// The reference points to the cache itself, so the next rebuild changes what the caller sees.
const std::vector<UiQuad>& Graphic::Mesh() {
    const RectTransform* rect = GetRectTransform();
    const Rect r = rect != nullptr ? rect->GetRect() : Rect{};
    // The rect is compared too, because a resize does not set the dirty flag.
    if (verticesDirty_ || !(r == meshRect_)) RebuildMesh(r);
    return mesh_;
}

void Graphic::RebuildMesh(const Rect& rect) {
    mesh_.clear();
    meshRect_ = rect;
    // Cleared before the quads are made, so a mark set by OnPopulateMesh or an effect survives and
    // causes another rebuild next time.
    verticesDirty_ = false;
    OnPopulateMesh(mesh_, rect);
    if (GameObject* owner = GetGameObject()) {
        // Effects run in component order, each on the output of the one before. Their result is
        // cached, so a changed effect shows only after the vertices are marked dirty or the rect
        // changes.
        for (const auto& component : owner->Components()) {
            auto* effect = dynamic_cast<BaseMeshEffect*>(component.get());
            if (effect != nullptr && effect->Enabled()) effect->ModifyMesh(mesh_);
        }
    }
}

void Graphic::OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect) {
    quads.push_back(MakeQuad(rect, {0.0f, 1.0f, 1.0f, -1.0f}, nullptr, color_));
}

// Corner and uv with the same index belong together. A negative uv height flips v: for {0, 1, 1,
// -1} the bottom corners get v = 1 and the top ones 1 - 1 = 0.
UiQuad Graphic::MakeQuad(const Rect& rect, const Rect& uv, std::shared_ptr<const Texture2D> texture,
                         const Color& color) {
    UiQuad quad;
    quad.corners[0] = {rect.x, rect.y};
    quad.corners[1] = {rect.x, rect.y + rect.height};
    quad.corners[2] = {rect.x + rect.width, rect.y + rect.height};
    quad.corners[3] = {rect.x + rect.width, rect.y};
    quad.uvs[0] = {uv.x, uv.y};
    quad.uvs[1] = {uv.x, uv.y + uv.height};
    quad.uvs[2] = {uv.x + uv.width, uv.y + uv.height};
    quad.uvs[3] = {uv.x + uv.width, uv.y};
    quad.texture = std::move(texture);
    quad.color = color;
    return quad;
}

void Graphic::Populate(DrawList& list, const DrawContext& context) {
    if (verticesDirty_ || !(context.rect == meshRect_)) RebuildMesh(context.rect);
    const Color tint = TransitionTint();
    // One quad filled in turn: the texture handle is only copied when it changes from one quad to the
    // next (the pieces of a sliced image share one).
    DrawQuad out;
    out.clipped = context.clipped;
    out.clip = context.clip;
    for (const UiQuad& quad : mesh_) {
        Color color = quad.color * tint;
        // The alphas multiply: a quad at 0.8 with a tint of 0.5 under groups of 0.5 is drawn at
        // 0.2.
        color.a *= context.alpha;
        if (color.a <= 0.0f) continue;
        for (int i = 0; i < 4; ++i) {
            out.corners[i] = context.ToScreen(quad.corners[i]);
            out.uvs[i] = quad.uvs[i];
        }
        if (out.texture != quad.texture) out.texture = quad.texture;
        out.hardEdges = quad.hardEdges;
        out.tint = color;
        list.Add(out);
    }
}

bool Graphic::IsRaycastLocationValid(const Vector2& /*screenPoint*/, const DrawContext& /*context*/) const {
    return true;
}

Color Graphic::TransitionTint() const {
    // Also keeps the division below from dividing by zero.
    if (fadeDuration_ <= 0.0f) return fadeTo_;
    const double now = fadeUnscaled_ ? Time::UnscaledElapsedPrecise() : Time::ElapsedPrecise();
    // The difference is taken in double and narrowed afterwards, so short fades stay smooth after
    // a long running time. A fade of 0.2 seconds is at t = 0.25 after 0.05 seconds.
    const auto t = static_cast<float>((now - fadeStart_) / fadeDuration_);
    return Color::Lerp(fadeFrom_, fadeTo_, t);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fade fields are overwritten: a fade that interrupts another starts from the
    // tint reached so far and does not jump.
    const Color current = TransitionTint();
    fadeFrom_ = current;
    // Without useAlpha both ends of the fade have the current alpha, so an alpha fade still
    // running stops where it is.
    fadeTo_ = useAlpha ? target : Color{target.r, target.g, target.b, current.a};
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::UnscaledElapsedPrecise() : Time::ElapsedPrecise();
    fadeDuration_ = duration > 0.0f ? duration : 0.0f;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    const Color current = TransitionTint();
    CrossFadeColor({current.r, current.g, current.b, alpha}, duration, ignoreTimeScale, true);
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

// Writes the members directly and not through the setters, so the quads have to be marked dirty by
// hand.
void Graphic::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    ReadEnabledField(fields, *this, context);
    ReadField(fields, "color", color_, context);
    ReadField(fields, "raycastTarget", raycastTarget_, context);
    verticesDirty_ = true;
}

}  // namespace engine
