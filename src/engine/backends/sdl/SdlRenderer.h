#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// Draws the frame's draw list through an SDL_Renderer: on the GPU in the window, or with SDL's software
// renderer (an offscreen surface, or a machine without a GPU).
//
// Needs:   the picture of the software rasterizer (tints, straight-alpha blending, bilinear sampling
//          clamped at the edges, mask clips) at a fraction of its cost, in few draw calls.
// How:     each Texture2D is uploaded once and kept by identity and revision, and released once the
//          texture dies (ReleaseDead, every frame). Small textures share atlas pages (a border of
//          repeated edge texels around each keeps sampling as if it were alone), so that consecutive
//          quads of one page and one clip become one SDL_RenderGeometry call; big ones, and quads whose
//          texture coordinates leave 0..1, use a texture of their own. Textures larger than the
//          renderer allows are uploaded downscaled. Fully transparent texels take the colour of a
//          visible neighbour on upload, so that bilinear sampling of straight alpha does not darken
//          edges.
// The SDL_Renderer is borrowed: it must outlive this object. Main thread only.
class SdlRenderer {
public:
    // What the last Draw did.
    struct Stats {
        size_t quads = 0;
        size_t batches = 0;
        size_t uploads = 0;
    };

    // Textures up to this size go into atlas pages.
    static constexpr int32_t kMaxPackedSize = 512;
    // Atlas pages are this size (or the renderer's maximum when smaller); at most kMaxPages of them.
    static constexpr int32_t kPageSize = 1024;
    static constexpr size_t kMaxPages = 8;
    // The white block at the corner of every page: solid quads sample its centre, so that they join
    // the batches of the textured quads around them.
    static constexpr int32_t kWhiteBlock = 4;

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the list into `area` (output pixels of the current target, origin top-left) at `scale`
    // output pixels per screen pixel; screen y goes up, so the screen's bottom is the area's bottom.
    // Nothing is cleared.
    void Draw(const DrawList& list, const SDL_Rect& area, float scale);
    // Fills `area` with a colour (what the software rasterizer clears a frame to).
    void Clear(const SDL_Rect& area, const Color& color);

    // Draws into a target texture and reads the picture back: the part of a frame an image effect
    // works on. Falls back to the software rasterizer (with one log line) where the renderer has no
    // target textures or reading back fails.
    FramePainter& Painter() { return painter_; }

    // Releases the copies of textures that died since the last call.
    void ReleaseDead();
    // The device lost every texture (SDL_RENDER_DEVICE_RESET): the copies are made again from their
    // sources as they are drawn.
    void DeviceReset();

    // Textures with a copy on the renderer.
    size_t CachedTextures() const { return cache_.size(); }
    // The names of the textures with a copy, sorted (for diagnostics).
    std::vector<std::string> CachedTextureNames() const;
    // Lowers the largest texture size the renderer reports (a device that reports more than it takes).
    void LimitTextureSize(int32_t width, int32_t height);
    size_t AtlasPages() const { return pages_.size(); }
    const Stats& LastStats() const { return stats_; }

private:
    // One atlas page: shelves filled left to right, opened top to bottom.
    struct Page {
        SDL_Texture* texture = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        struct Shelf {
            int32_t y;
            int32_t height;
            int32_t x;
        };
        std::vector<Shelf> shelves;
        int32_t nextY = 0;
        size_t live = 0;
    };

    struct CachedTexture {
        std::weak_ptr<const Texture2D> source;
        uint64_t revision = 0;
        // The texture's place in a page (page < 0: none), in page pixels without the border.
        int32_t page = -1;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        // A texture of its own: too big for a page, or asked for by coordinates outside 0..1.
        SDL_Texture* own = nullptr;
    };

    // Where a quad's texture is drawn from: the SDL texture and the uv transform into it.
    struct Source {
        SDL_Texture* texture = nullptr;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float du = 1.0f;
        float dv = 1.0f;
    };

    class TargetPainter final : public FramePainter {
    public:
        explicit TargetPainter(SdlRenderer& owner) : owner_(owner) {}
        void Paint(const DrawList& list, Texture2D& image, float scale, const Color& clearColor) override;

    private:
        SdlRenderer& owner_;
        bool warned_ = false;
    };

    // The current copy of the texture, or null when it must be uploaded first.
    CachedTexture* Current(const std::shared_ptr<const Texture2D>& texture);
    // Uploads the texture (into a page, or alone when `alone` or too big); null when it cannot be made.
    // When the pages must start over, `beforePagesReset` submits what was drawn from them so far.
    CachedTexture* Make(const std::shared_ptr<const Texture2D>& texture, bool alone,
                        const std::function<void()>& beforePagesReset);
    SDL_Texture* UploadAlone(const Texture2D& texture);
    bool Pack(const Texture2D& texture, CachedTexture& entry, const std::function<void()>& beforePagesReset);
    // Opens one more atlas page; false when there are kMaxPages or the renderer refuses.
    bool OpenPage();
    bool Place(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y);
    void ForgetAll();
    // Frees a page's space; the block of white texels that solid quads sample stays.
    static void ResetPage(Page& page);
    // The page a batch texture belongs to; -1 when it is a texture of its own (or none).
    int32_t PageOf(const SDL_Texture* texture) const;
    // A page to draw solid quads from (the white block): the batch's own when it is a page.
    int32_t PageForSolid(const SDL_Texture* batchTexture);
    void Release(CachedTexture& entry);
    void WarnUpload(const Texture2D& texture);

    // Vertices and indices of the batch being built, kept across frames.
    struct Buffers;

    SDL_Renderer* renderer_;
    std::unique_ptr<Buffers> buffers_;
    TargetPainter painter_{*this};
    std::unordered_map<const Texture2D*, CachedTexture> cache_;
    std::vector<Page> pages_;
    int32_t maxWidth_ = 0;
    int32_t maxHeight_ = 0;
    bool uploadWarned_ = false;
    // Frames counted by ReleaseDead, and the last one whose pages started over: pages that start over
    // frame after frame mean a frame needs more than they hold (said once in the log).
    int64_t frame_ = 0;
    int64_t lastReset_ = -2;
    bool thrashWarned_ = false;
    Stats stats_;
};

}  // namespace engine
