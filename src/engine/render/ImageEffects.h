#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Image effects done in software on the frame the renderer draws, and the image shaders they draw with.
//
// Needs:   an effect changes the picture of what lies behind a given object (a pop-up blurs the screen
//          under it, not itself), in the window and in headless screenshots alike.
// How:     with effects installed, FrameRenderer::RenderFrame draws in layers: the world and the canvas
//          items drawn before the effect's object go into an image, the effect runs on it, and the image
//          goes back as one full-screen quad under the rest of the frame. An effect without an object
//          works on the world alone; one whose object is not drawn this frame works on the whole frame.
//          Without effects the frame draws in one go.
class ImageEffects {
public:
    // Changes the picture in place; the image has the size of the frame being drawn.
    using Effect = std::function<void(Texture2D& image)>;
    // The object whose subtree the effect stays behind; null: right after the world, before any canvas.
    using Boundary = std::function<GameObject*()>;
    // Draws `source` into `target` (sizes may differ) with one pass of a shader.
    using ImageShader = std::function<void(const Texture2D& source, Texture2D& target, int32_t pass,
                                           const Material& material)>;

    // Installs an effect; the id removes it again. Effects behind the same point run in the order added.
    static int32_t Add(Effect effect, Boundary boundary = {});
    static void Remove(int32_t id);
    static bool Installed();

    // Software rendering can always run image effects.
    static bool SupportsImageEffects() { return true; }

    // Shaders by name ("Hidden/RapidBlur"); a later registration of a name replaces the earlier one.
    static void RegisterShader(std::string name, ImageShader shader);
    // Null when no shader has that name.
    static const ImageShader* FindShader(std::string_view name);
    // The blur shader: pass 0 reduces the source into the target (each target pixel the mean of the
    // source pixels it covers), pass 1 and pass 2 blur along x and along y with a 7-tap Gaussian whose
    // taps lie "_DownSampleValue" pixels apart (0: a plain copy).
    static ImageShader SeparableBlurShader();

    // Copies source into target, stretched bilinearly when the sizes differ.
    static void Blit(const Texture2D& source, Texture2D& target);
    // `size` shifted right by `downSampleNum`, at least 1.
    static int32_t ReducedSize(int32_t size, int32_t downSampleNum);

    // The layered frame; called by FrameRenderer::RenderFrame while effects are installed.
    static void RenderFrame(Texture2D& target, float scale, const Color& clearColor);
};

}  // namespace engine
