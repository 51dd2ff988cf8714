#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/SceneRevision.h"
#include "engine/scene/Script.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree: what it holds is drawn after the world, in hierarchy order, and receives
// pointer events. Root canvases are drawn by sortingOrder (higher on top); a nested canvas draws with
// its parent unless it overrides the sorting, in which case it is drawn (and hit) at its own order.
// A screen-space-camera canvas keeps its camera for conversions but draws like an overlay.
class Canvas : public Script {
    LANEKEEP_COMPONENT(Canvas)

public:
    Canvas() = default;
    Canvas(const Canvas& other) = default;

    ComponentRoles Roles() const override { return Script::Roles() | RoleBit(ComponentRole::Canvas); }

    // What changes the draw passes or their order counts as a scene change (see SceneRevision).
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) {
        renderMode_ = mode;
        SceneRevision::Bump();
    }
    int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) {
        sortingOrder_ = order;
        SceneRevision::Bump();
    }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) {
        overrideSorting_ = value;
        SceneRevision::Bump();
    }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float value) { planeDistance_ = value; }
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);

    // The scale of this canvas's UI: its CanvasScaler's factor when it has one, else the plain factor.
    // A nested canvas has its root's.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    // True when no ancestor has a canvas.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Root canvases and nested canvases that override sorting start their own draw pass.
    bool StartsDrawPass() const { return IsRootCanvas() || overrideSorting_; }

    // Re-reads the screen and the scale into this root canvas's rect transform (no-op when nested).
    void RefreshRoot();

    // Enabled canvases of loaded scenes that start a draw pass, back to front: by sorting order, then
    // by scene and hierarchy order. Sorted again only after the scene changed.
    static std::vector<Canvas*> DrawPasses();
    // True when some screen-space-camera canvas draws through this camera: its UI world positions are
    // screen pixels, so conversions through it are the identity.
    static bool IsUiCamera(const Camera* camera);
    // The layout step of a frame (FrameRenderer::Advance runs it): root rects follow the screen, the rects
    // that wait are applied inside their parents' and dirty layouts are rebuilt.
    static void UpdateCanvases();
    // For those that read the layout later (raycasts at the start of the next frame, the draw list, a
    // screenshot): runs the layout step again only when the scene or the screen changed since the last
    // one, as when a test moves a rect and raycasts in the same frame. Otherwise it costs a comparison.
    static void EnsureLaidOut();
    // How many layout steps ran so far, by either call (for tests that keep it to one a frame).
    static int64_t LayoutPassCount();

    void OnEnable() override;
    void OnDisable() override;
    // "renderMode" ("ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"), "sortingOrder",
    // "overrideSorting", "planeDistance", "scaleFactor".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100.0f;
    float scaleFactor_ = 1.0f;
    Ref<Component> worldCamera_;
    bool refreshing_ = false;
};

}  // namespace engine
