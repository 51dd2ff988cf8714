#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct UiDrawItem;

// What an installed image effect does in the frame being drawn.
enum class EffectWork {
    // Nothing: the frame draws as if the effect were not there (no layer, no copy).
    None,
    // A kept picture stands in for everything drawn behind the effect's boundary: what lies behind is
    // not drawn at all, and nothing is read back.
    Hold,
    // The effect changes the picture behind its boundary: that part of the frame is drawn into an image
    // of the frame's size and handed to the effect (a read-back on a GPU).
    Process,
};

// Image effects on the frame the renderer draws, and the image shaders they draw with.
//
// Needs:   an effect changes the picture of what lies behind a given object (a pop-up blurs the screen
//          under it, not itself), in the window and in headless screenshots alike; an effect with no
//          work this frame costs nothing.
// How:     FrameRenderer::ComposeFrame asks each effect for its work. Effects with work cut the frame at
//          the first canvas item of their object: what is drawn before the cut becomes one full-screen
//          quad under the rest of the frame, either the effect's kept picture (Hold) or the part drawn
//          into an image by the back end's painter and changed by the effect (Process). An effect
//          without an object works on the world alone; one whose object is not drawn this frame works
//          on the whole frame. Without work the frame draws in one go.
class ImageEffects {
public:
    // Changes the picture in place; the image has the size of the frame being drawn (reduced by the
    // effect's downSample).
    using Effect = std::function<void(Texture2D& image)>;
    // The object whose subtree the effect stays behind; null: right after the world, before any canvas.
    using Boundary = std::function<GameObject*()>;

    // An effect as installed: its work this frame (none: Process every frame), the change it makes to
    // the picture behind (Process), and the picture it keeps (Hold; a null picture counts as no work).
    struct Hooks {
        Effect process;
        Boundary boundary;
        std::function<EffectWork()> work;
        std::function<std::shared_ptr<const Texture2D>()> held;
        // Process draws the picture behind at the frame's size shifted right by this (1: half each way,
        // a quarter of the pixels to draw, read back and change), for effects that keep no fine detail.
        int32_t downSample = 0;
    };

    // One effect with work in this frame, where it cuts the canvas items, in drawing order.
    struct Pending {
        size_t cutAt = 0;
        EffectWork work = EffectWork::None;
        Effect process;
        std::shared_ptr<const Texture2D> held;
        int32_t downSample = 0;
    };
    // Draws `source` into `target` (sizes may differ) with one pass of a shader.
    using ImageShader = std::function<void(const Texture2D& source, Texture2D& target, int32_t pass,
                                           const Material& material)>;

    // Installs an effect; the id removes it again. Effects behind the same point run in the order added.
    static int32_t Add(Effect effect, Boundary boundary = {});
    static int32_t Add(Hooks hooks);
    static void Remove(int32_t id);
    static bool Installed();
    // The effects that have work this frame, ordered by where they cut `items` (the canvas items of the
    // frame, back to front). Empty when no effect has work.
    static std::vector<Pending> Collect(const std::vector<UiDrawItem>& items);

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
    // The grey screen: each pixel moves towards its luminance by "_LuminosityAmount" (0 keeps the
    // colour, 1 is full grey; clamped to 0..1) and is then divided by "_Darken" (1 leaves it as it is,
    // 2 halves it; below 1 counts as 1). One pass; source and target may be the same image.
    static ImageShader GreyShader();

    // Copies source into target, stretched bilinearly when the sizes differ.
    static void Blit(const Texture2D& source, Texture2D& target);
    // `size` shifted right by `downSampleNum`, at least 1.
    static int32_t ReducedSize(int32_t size, int32_t downSampleNum);
};

}  // namespace engine
