#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace engine {

// The LayoutAndRender system: each frame it lays the UI out (root rects, waiting rects, dirty layouts),
// the one layout step of the frame; drawing happens only on request (a screenshot, a window present),
// never every headless frame, and reads what that step laid out.
// A frame draws the world first (the passes that cameras and world sprites add, in the order added),
// then every canvas pass by sorting order, each in hierarchy order.
class FrameRenderer : public FrameSystem {
public:
    using WorldPass = std::function<void(DrawList&)>;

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

    // The whole frame as a draw list in screen pixels, appended to the list (on the layout as it stands,
    // brought up to date when something changed since the layout step).
    static void BuildDrawList(DrawList& list);
    // The whole frame in the renderer's own list, whose storage is kept from frame to frame; valid until
    // the next call.
    static const DrawList& FrameDrawList();
    // Only the world passes, appended to the list (the image effects draw the world and canvases apart).
    static void AppendWorldPasses(DrawList& list);
    // Only the canvases, appended to the list.
    static void AppendCanvases(DrawList& list);
    // Draws the frame into the target, `scale` image pixels per screen pixel; in layers when image effects
    // are installed (ImageEffects).
    static void RenderFrame(Texture2D& target, float scale);
    // What RenderFrame clears to before the world draws.
    static const Color& ClearColor();
    static void SetClearColor(const Color& color);
};

}  // namespace engine
