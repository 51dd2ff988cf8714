#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// One quad of a graphic in the graphic's own rect space, before it is placed on the screen. Corners go
// bottom-left, top-left, top-right, bottom-right and form a parallelogram; uvs as in DrawQuad.
struct UiQuad {
    Vector2 corners[4];
    Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::shared_ptr<const Texture2D> texture;
    Color color = Color::White();
    bool hardEdges = false;  // see DrawQuad
};

// Where a graphic lands and what it inherits when the canvases draw it.
struct DrawContext {
    // The graphic's local space (where its rect lives) to world space.
    Matrix4x4 localToWorld = Matrix4x4::Identity();
    // Null for screen-space canvases, whose world positions are screen pixels; a world-space canvas
    // projects through its camera.
    const Camera* camera = nullptr;
    // The graphic's rect in local space.
    Rect rect;
    // The product of the canvas groups above.
    float alpha = 1.0f;
    // The screen rectangle the masks above leave visible.
    bool clipped = false;
    Rect clip;

    Vector2 ToScreen(const Vector2& local) const;
    // The screen point in local space; false when the graphic's plane is edge-on.
    bool ToLocal(const Vector2& screen, Vector2& local) const;
};

// Base of everything a canvas draws: a colour, whether pointer raycasts hit it, and the quads it makes
// for its rect. The quads are cached in local space and rebuilt only when a setter marked them dirty or
// the rect changed size; drawing places the cache on the screen.
class Graphic : public Script {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    ComponentRoles Roles() const override { return Script::Roles() | RoleBit(ComponentRole::Graphic); }

    const Color& GetColor() const { return color_; }
    virtual void SetColor(const Color& color);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

    // Appends this graphic's quads, placed on the screen, to the list.
    virtual void Populate(DrawList& list, const DrawContext& context);
    // Beyond being inside the rect and the masks: whether a pointer at this screen point hits.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const DrawContext& context) const;

    // The quads change (a new sprite, fill, text, colour).
    void SetVerticesDirty() { verticesDirty_ = true; }
    bool VerticesDirty() const { return verticesDirty_; }
    // The preferred size changes: layouts that hold this graphic rebuild in the next layout pass.
    void SetLayoutDirty();
    void SetAllDirty();

    // The quads for the rect as it is now (rebuilt when dirty); local space.
    const std::vector<UiQuad>& Mesh();

    // Fades a tint that multiplies the colour (the transitions of buttons and toggles use it). A zero
    // duration sets it at once. Without `useAlpha` only the colour channels move; CrossFadeAlpha moves
    // only alpha.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color TransitionTint() const;

    void OnEnable() override;
    void OnDisable() override;
    // "color", "raycastTarget", "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

protected:
    // Makes the quads for this rect. The base draws a solid rect of the colour.
    virtual void OnPopulateMesh(std::vector<UiQuad>& quads, const Rect& rect);
    // A quad covering `rect` with the texture region `uv` (x, y: u and v of the lower-left corner; v
    // counts from the top row, so a whole texture is {0, 1, 1, -1}).
    static UiQuad MakeQuad(const Rect& rect, const Rect& uv, std::shared_ptr<const Texture2D> texture,
                           const Color& color);

private:
    void RebuildMesh(const Rect& rect);

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::vector<UiQuad> mesh_;
    Rect meshRect_;
    bool verticesDirty_ = true;

    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    double fadeStart_ = 0.0;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;
};

}  // namespace engine
