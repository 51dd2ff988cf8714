/*
 * Runs picture effects and named image shaders on the CPU, over textures of four bytes per pixel.
 * One shared state holds the installed effects and the registered shaders, and the static methods
 * reach both through State(). For each frame Collect asks the effects what they have to do and
 * returns those with work, sorted by the canvas item they cut at; running them is left to the
 * caller. The shaders are stateless functions that take their settings from a Material and build
 * on the pixel helpers here, where reads clamp to the edge and writes round to bytes.
 */
#include "engine/render/ImageEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/CanvasTraversal.h"

namespace engine {

namespace {

// Entries stay in the order they were added, which Collect keeps for effects that cut at the same
// item.
struct EffectEntry {
    int32_t id;
    ImageEffects::Hooks hooks;
};

struct EffectsState {
    std::vector<EffectEntry> effects;
    // The transparent comparison lets FindShader look up a string_view without building a string.
    // Map nodes do not move, so pointers handed out by FindShader survive later registrations.
    std::map<std::string, ImageEffects::ImageShader, std::less<>> shaders;
    // Raised before use, so the first id is 1, and removing an effect does not free its id for
    // another.
    int32_t nextId = 0;
};

// Built on first use, so effects and shaders can be registered during static initialisation of
// other files.
EffectsState& State() {
    static EffectsState state;
    return state;
}

// Channels on the byte scale 0..255, as floats so that sums and weights lose nothing before Write
// rounds them.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Positions outside the image repeat the edge pixel. The image needs at least one pixel each way,
// or the clamp bounds would be reversed.
Pixel Read(const Texture2D& image, int32_t x, int32_t y) {
    x = std::clamp(x, 0, image.Width() - 1);
    y = std::clamp(y, 0, image.Height() - 1);
    const uint8_t* p = image.Row(y) + static_cast<size_t>(x) * 4;
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
            static_cast<float>(p[3])};
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Unlike Read this does not clamp the position, so callers must stay inside the image.
void Write(Texture2D& image, int32_t x, int32_t y, const Pixel& p) {
    uint8_t* out = image.Row(y) + static_cast<size_t>(x) * 4;
    out[0] = ToByte(p.r);
    out[1] = ToByte(p.g);
    out[2] = ToByte(p.b);
    out[3] = ToByte(p.a);
}

// Bilinear read at a position in pixels (pixel centres at +0.5), edges clamped.
Pixel Bilinear(const Texture2D& image, float fx, float fy) {
    // Moves pixel centres onto whole numbers. For fx = 0.25, sx is -0.25, floor gives x0 = -1 and
    // tx = 0.75; a plain cast would give 0 and a negative weight. Read then clamps -1 to pixel 0.
    const float sx = fx - 0.5f;
    const float sy = fy - 0.5f;
    const auto x0 = static_cast<int32_t>(std::floor(sx));
    const auto y0 = static_cast<int32_t>(std::floor(sy));
    const float tx = sx - static_cast<float>(x0);
    const float ty = sy - static_cast<float>(y0);
    const Pixel a = Read(image, x0, y0), b = Read(image, x0 + 1, y0);
    const Pixel c = Read(image, x0, y0 + 1), d = Read(image, x0 + 1, y0 + 1);
    // Mixes along x on both rows, then between the rows; the four weights add up to 1.
    const auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - tx) + pb * tx) * (1 - ty) + (pc * (1 - tx) + pd * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// Each target pixel is the mean of the source pixels whose centres fall in its area (at least the
// nearest one).
void Reduce(const Texture2D& source, Texture2D& target) {
    // Source pixels per target pixel. Going from 5 columns to 2 gives 2.5, so target 0 averages
    // columns 0 and 1, and target 1 averages columns 2 to 4.
    const float sx = static_cast<float>(source.Width()) / static_cast<float>(target.Width());
    const float sy = static_cast<float>(source.Height()) / static_cast<float>(target.Height());
    for (int32_t y = 0; y < target.Height(); ++y) {
        const auto y0 = static_cast<int32_t>(std::floor(static_cast<float>(y) * sy));
        // At least one row even when the target is larger than the source; an empty range would
        // make the mean divide by zero.
        const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>(std::floor(static_cast<float>(y + 1) * sy)));
        for (int32_t x = 0; x < target.Width(); ++x) {
            const auto x0 = static_cast<int32_t>(std::floor(static_cast<float>(x) * sx));
            const int32_t x1 =
                std::max(x0 + 1, static_cast<int32_t>(std::floor(static_cast<float>(x + 1) * sx)));
            Pixel sum;
            for (int32_t yy = y0; yy < y1; ++yy) {
                for (int32_t xx = x0; xx < x1; ++xx) {
                    const Pixel p = Read(source, xx, yy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            const auto n = static_cast<float>((y1 - y0) * (x1 - x0));
            Write(target, x, y, {sum.r / n, sum.g / n, sum.b / n, sum.a / n});
        }
    }
}

// The weights add up to 1, so evenly coloured areas keep their brightness. Index 3 is the pixel
// itself.
constexpr std::array<float, 7> kGaussian{0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

// One direction of the blur; running it along x and then y takes 14 taps per pixel where a square
// kernel would take 49. Source and target must be different images, because later pixels still
// read neighbours that would already be overwritten.
void BlurAxis(const Texture2D& source, Texture2D& target, float spacing, bool alongX) {
    // The loops below use target coordinates in the source, so the sizes must agree. The stretched
    // copy has the target's size, so this recurses only once.
    if (target.Width() != source.Width() || target.Height() != source.Height()) {
        Texture2D sized("sized", target.Width(), target.Height());
        ImageEffects::Blit(source, sized);
        BlurAxis(sized, target, spacing, alongX);
        return;
    }
    // Every tap lies a whole number of pixels plus the same fraction away along one axis, so each is
    // a linear mix of two neighbours on that axis (a bilinear read whose other weight is zero).
    struct TapStep {
        int32_t whole;
        float fraction;
    };
    // The offsets are the same for each pixel and are worked out once. With spacing 1.5 the first
    // tap lies at -4.5: whole is -5 and fraction 0.5, an even mix of the pixels 5 and 4 before.
    std::array<TapStep, kGaussian.size()> steps{};
    for (size_t k = 0; k < kGaussian.size(); ++k) {
        const float offset = (static_cast<float>(k) - 3.0f) * spacing;
        const float whole = std::floor(offset);
        steps[k] = {static_cast<int32_t>(whole), offset - whole};
    }
    const int32_t w = target.Width();
    const int32_t h = target.Height();
    const int32_t length = alongX ? w : h;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t at = alongX ? x : y;
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < kGaussian.size(); ++k) {
                // Each neighbour is clamped on its own, so taps beyond the border repeat the edge
                // pixel and keep their full weight.
                const int32_t i0 = std::clamp(at + steps[k].whole, 0, length - 1);
                const int32_t i1 = std::clamp(at + steps[k].whole + 1, 0, length - 1);
                const uint8_t* a = alongX ? source.Row(y) + static_cast<size_t>(i0) * 4
                                          : source.Row(i0) + static_cast<size_t>(x) * 4;
                const uint8_t* b = alongX ? source.Row(y) + static_cast<size_t>(i1) * 4
                                          : source.Row(i1) + static_cast<size_t>(x) * 4;
                const float t = steps[k].fraction;
                for (int c = 0; c < 4; ++c)
                    sum[c] +=
                        (static_cast<float>(a[c]) * (1 - t) + static_cast<float>(b[c]) * t) * kGaussian[k];
            }
            Write(target, x, y, {sum[0], sum[1], sum[2], sum[3]});
        }
    }
}

}  // namespace

// Leaves work and held unset, so Collect treats the effect as Process in each frame, at full size.
int32_t ImageEffects::Add(Effect effect, Boundary boundary) {
    Hooks hooks;
    hooks.process = std::move(effect);
    hooks.boundary = std::move(boundary);
    return Add(std::move(hooks));
}

int32_t ImageEffects::Add(Hooks hooks) {
    EffectsState& state = State();
    const int32_t id = ++state.nextId;
    state.effects.push_back({id, std::move(hooks)});
    return id;
}

// An unknown id removes nothing. Lists already returned by Collect hold their own copies of the
// functions and are not affected.
void ImageEffects::Remove(int32_t id) {
    std::erase_if(State().effects, [id](const EffectEntry& e) { return e.id == id; });
}

bool ImageEffects::Installed() {
    return !State().effects.empty();
}

void ImageEffects::RegisterShader(std::string name, ImageShader shader) {
    State().shaders[std::move(name)] = std::move(shader);
}

// The pointer refers to the stored entry, so registering the same name again changes the function
// behind it.
const ImageEffects::ImageShader* ImageEffects::FindShader(std::string_view name) {
    const auto& shaders = State().shaders;
    const auto it = shaders.find(name);
    return it != shaders.end() ? &it->second : nullptr;
}

ImageEffects::ImageShader ImageEffects::SeparableBlurShader() {
    return [](const Texture2D& source, Texture2D& target, int32_t pass, const Material& material) {
        // A material without this float yields 0; all taps then fall on the pixel itself.
        const float spacing = material.GetFloat("_DownSampleValue");
        switch (pass) {
            case 1:
                BlurAxis(source, target, spacing, true);
                break;
            case 2:
                BlurAxis(source, target, spacing, false);
                break;
            // Any pass number other than 1 and 2 reduces.
            default:
                Reduce(source, target);
                break;
        }
    };
}

ImageEffects::ImageShader ImageEffects::GreyShader() {
    return [](const Texture2D& source, Texture2D& target, int32_t /*pass*/, const Material& material) {
        // A target of another size takes the source stretched first and is then greyed in place.
        const Texture2D* from = &source;
        if (target.Width() != source.Width() || target.Height() != source.Height()) {
            Blit(source, target);
            from = &target;
        }
        const float amount = std::clamp(material.GetFloat("_LuminosityAmount"), 0.0f, 1.0f);
        // A missing "_Darken" reads as 0, and the lower bound of 1 keeps that from dividing by
        // zero.
        const float keep = 1.0f / std::max(material.GetFloat("_Darken"), 1.0f);
        // Luminance weights of the usual video standard for gamma-encoded colours.
        const float wr = 0.299f * amount, wg = 0.587f * amount, wb = 0.114f * amount;
        const float colour = 1.0f - amount;
        for (int32_t y = 0; y < target.Height(); ++y) {
            const uint8_t* in = from->Row(y);
            uint8_t* out = target.Row(y);
            for (int32_t x = 0; x < target.Width(); ++x, in += 4, out += 4) {
                // Read into locals before anything is written, since in and out may be the same
                // bytes. Pure red at amount 0.5 has grey 38.1 and becomes (166, 38, 38) before
                // darkening.
                const float r = in[0], g = in[1], b = in[2];
                const float grey = wr * r + wg * g + wb * b;
                out[0] = ToByte((r * colour + grey) * keep);
                out[1] = ToByte((g * colour + grey) * keep);
                out[2] = ToByte((b * colour + grey) * keep);
                out[3] = in[3];
            }
        }
    };
}

void ImageEffects::Blit(const Texture2D& source, Texture2D& target) {
    // An empty source has no pixel to read, so the target stays as it is.
    if (source.Width() <= 0 || source.Height() <= 0) return;
    if (source.Width() == target.Width() && source.Height() == target.Height()) {
        target.Pixels() = source.Pixels();
        return;
    }
    const float sx = static_cast<float>(source.Width()) / static_cast<float>(target.Width());
    const float sy = static_cast<float>(source.Height()) / static_cast<float>(target.Height());
    for (int32_t y = 0; y < target.Height(); ++y) {
        for (int32_t x = 0; x < target.Width(); ++x) {
            // Maps the target pixel's centre into the source. Stretching 2 columns to 4, column 1
            // lands at 0.75 and takes three quarters of pixel 0 and one quarter of pixel 1. When
            // shrinking, this reads just four source pixels, where Reduce averages the whole area.
            Write(target, x, y,
                  Bilinear(source, (static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy));
        }
    }
}

int32_t ImageEffects::ReducedSize(int32_t size, int32_t downSampleNum) {
    // The bounds keep the shift defined for a 32-bit value. 1080 shifted by 2 gives 270; 5 shifted
    // by 3 would give 0 and is raised to 1.
    const int32_t shift = std::clamp(downSampleNum, 0, 30);
    return std::max(1, size >> shift);
}

std::vector<ImageEffects::Pending> ImageEffects::Collect(const std::vector<UiDrawItem>& items) {
    std::vector<Pending> pending;
    // An effect may install or remove effects while it is asked; those count from the next frame.
    const std::vector<EffectEntry> effects = State().effects;
    for (const EffectEntry& entry : effects) {
        const Hooks& hooks = entry.hooks;
        Pending p;
        p.work = hooks.work ? hooks.work() : EffectWork::Process;
        if (p.work == EffectWork::Hold) {
            p.held = hooks.held ? hooks.held() : nullptr;
            // Hold without a picture does not fall back to Process; the effect is skipped for this
            // frame.
            if (p.held == nullptr) p.work = EffectWork::None;
        }
        if (p.work == EffectWork::Process) {
            p.process = hooks.process;
            p.downSample = std::clamp(hooks.downSample, 0, 4);
            if (!p.process) p.work = EffectWork::None;
        }
        // Checked before the boundary is asked for, so idle effects cost no search through the
        // items.
        if (p.work == EffectWork::None) continue;
        // Where the effect cuts the frame: the first canvas item of its object's subtree.
        GameObject* boundary = hooks.boundary ? hooks.boundary() : nullptr;
        p.cutAt = 0;
        if (boundary != nullptr) {
            const Transform* root = boundary->GetTransform();
            // Stays at the end when no item belongs to the subtree, which puts the whole frame
            // behind the effect.
            p.cutAt = items.size();
            for (size_t i = 0; i < items.size(); ++i) {
                const Transform* t = items[i].graphic->GetTransform();
                // Items run back to front, so the first match is the rearmost part of the object.
                // If items 2 and 3 belong to a pop-up, cutAt is 2 and items 0 and 1 lie behind.
                if (t == root || t->IsChildOf(root)) {
                    p.cutAt = i;
                    break;
                }
            }
        }
        pending.push_back(std::move(p));
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.cutAt < b.cutAt; });
    return pending;
}

}  // namespace engine
