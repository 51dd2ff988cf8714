/*
 * Hooks the render components into name-based creation and the per-camera draw passes, and paints
 * a camera's clear colour as a quad in a draw list.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/BackdropQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/YawMarker.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<BackdropQuad>("BackdropQuad");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<YawMarker>("YawMarker");
}

void InstallWorldRendering() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Yaw markers are added before the sprites because passes run in the order they were added;
    // swapping the two calls would change what lies on top.
    FrameRenderer::AddCameraPass([](DrawList& list, const Camera& camera) { DrawYawMarkers(list, camera); });
    FrameRenderer::AddCameraPass(
        [](DrawList& list, const Camera& camera) { DrawWorldSprites(list, camera); });
}

void DrawCameraBackground(DrawList& list) {
    // Without a main camera the list is left untouched; otherwise the two-argument overload does
    // the work.
    if (const Camera* camera = Camera::Main()) DrawCameraBackground(list, *camera);
}

void DrawCameraBackground(DrawList& list, const Camera& camera) {
    const Rect r = camera.PixelRect();
    DrawQuad quad;
    // The corners run round the rectangle, up the left side and down the right; a crossed order
    // would not outline the rectangle.
    quad.corners[0] = {r.XMin(), r.YMin()};
    quad.corners[1] = {r.XMin(), r.YMax()};
    quad.corners[2] = {r.XMax(), r.YMax()};
    quad.corners[3] = {r.XMax(), r.YMin()};
    // The clear colour's alpha says nothing about the picture: what the camera clears to is opaque.
    const Color& clear = camera.ClearColor();
    quad.tint = Color{clear.r, clear.g, clear.b, 1.0f};
    list.Add(quad);
}

}  // namespace engine
