#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;

// Draws a list into an image the way a back end draws its frames: the picture an image effect works
// on. The software one rasterizes; a GPU back end draws into a target texture and reads it back.
class FramePainter {
public:
    virtual ~FramePainter() = default;
    // `image` has the size of the frame; `scale` maps screen pixels to image pixels.
    virtual void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) = 0;
};

// The software painter: Rasterize.
class SoftwarePainter final : public FramePainter {
public:
    void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) override {
        Rasterize(list, image, scale, clearColor);
    }
};

// The LayoutAndRender system: each frame it lays the UI out (root rects, waiting rects, dirty layouts),
// the one layout step of the frame; drawing happens only on request (a screenshot, a window present),
// never every headless frame, and reads what that step laid out.
// A frame draws the world first, then every canvas pass by sorting order, each in hierarchy order. The
// world is every enabled camera by depth (a preview stage's camera over the main one): its clear colour
// when it clears, then each camera pass (sprites, markers, particles) for that camera, clipped to its
// viewport; then the world passes that belong to no camera, in the order added.
class FrameRenderer : public FrameSystem {
public:
    using WorldPass = std::function<void(DrawList&)>;
    using CameraPass = std::function<void(DrawList&, const Camera&)>;

    // The renderer installed by InstallUi (or the latest one made); null when there is none.
    static FrameRenderer* Current();

    FrameRenderer();
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void Advance() override;

    // Adds a world pass (drawn before the canvases, in the order added); the id removes it again.
    static int32_t AddWorldPass(WorldPass pass);
    static void RemoveWorldPass(int32_t id);
    // Adds a pass drawn once for every camera, in the camera's order (see above); the id removes it.
    static int32_t AddCameraPass(CameraPass pass);
    static void RemoveCameraPass(int32_t id);

    // The whole frame as a draw list in screen pixels, appended to the list (on the layout as it stands,
    // brought up to date when something changed since the layout step).
    static void BuildDrawList(DrawList& list);
    // The whole frame in the renderer's own list, whose storage is kept from frame to frame; valid until
    // the next call.
    static const DrawList& FrameDrawList();
    // Only the world (cameras and world passes), appended to the list (the image effects draw the world
    // and canvases apart).
    static void AppendWorldPasses(DrawList& list);
    // Only the canvases, appended to the list.
    static void AppendCanvases(DrawList& list);
    // The frame as the back end draws it: the draw list with the image effects that have work applied
    // (ImageEffects): what lies behind an effect becomes one full-screen quad of its picture. `width`
    // and `height` are the frame's pixels, `scale` its pixels per screen pixel; `painter` draws the
    // parts that effects change. `out` is cleared first (its storage is kept).
    static void ComposeFrame(DrawList& out, int32_t width, int32_t height, float scale,
                             FramePainter& painter);
    // Draws the frame into the target in software, `scale` image pixels per screen pixel.
    static void RenderFrame(Texture2D& target, float scale);
    // What RenderFrame clears to before the world draws.
    static const Color& ClearColor();
    static void SetClearColor(const Color& color);
};

}  // namespace engine
