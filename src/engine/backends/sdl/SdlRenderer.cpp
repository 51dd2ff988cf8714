/*
 * Turns a draw list into SDL_RenderGeometry batches and keeps the renderer-side copies of the
 * textures they sample. Draw walks the quads in order and looks up each texture with Current; when
 * no usable copy exists it calls Make, which goes through Pack (a place in a shared atlas page) or
 * UploadAlone (a texture of its own). Vertices gather in one pair of buffers until the texture or
 * the clip changes, then are submitted. When no page has room, pending quads are submitted before
 * ForgetAll frees the pages, because new uploads overwrite what they sample. TargetPainter runs
 * the same Clear and Draw against a target texture, sharing the cache, buffers and statistics.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/ImageEffects.h"

namespace engine {

// Defined here because SDL_Vertex needs the SDL header, while the class header only
// forward-declares SDL types. Clearing the vectors between batches keeps their capacity, so a
// steady frame allocates nothing for them.
struct SdlRenderer::Buffers {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

// Clamps first, so tints above 1 saturate instead of wrapping, then rounds to nearest: 0.5 becomes
// 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Straight alpha sampled bilinearly mixes in the colour of transparent texels; giving each one the
// colour of an opaque neighbour keeps edges from darkening (the rasterizer interpolates premultiplied
// colour for the same reason). Returns false, leaving `out` alone, when the texture has no transparent
// texel beside a visible one.
bool BleedTransparentTexels(const Texture2D& source, std::vector<uint8_t>& out) {
    const int32_t w = source.Width();
    const int32_t h = source.Height();
    const std::vector<uint8_t>& in = source.Pixels();
    bool anyTransparent = false;
    bool anyVisible = false;
    // Looks at alpha bytes only (offset 3 of every four) and stops once both kinds are found. Any
    // alpha above 0 counts as visible, so a faint texel can lend its colour too.
    for (size_t i = 3; i < in.size() && !(anyTransparent && anyVisible); i += 4) {
        anyTransparent = anyTransparent || in[i] == 0;
        anyVisible = anyVisible || in[i] != 0;
    }
    if (!anyTransparent || !anyVisible) return false;
    // Neighbours are read from the untouched input and colours written to the copy, so a colour
    // spreads exactly one texel and the result does not depend on scan order. Alpha stays 0, so
    // the filled texels remain invisible.
    out = in;
    const auto at = [w](int32_t x, int32_t y) { return (static_cast<size_t>(y) * w + x) * 4; };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = at(x, y);
            if (in[i + 3] != 0) continue;
            // Left, right, above, below: the first visible neighbour wins, and diagonal ones are
            // not consulted. A texel without a visible direct neighbour keeps its own colour.
            const int32_t nx[4] = {x - 1, x + 1, x, x};
            const int32_t ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const size_t j = at(nx[k], ny[k]);
                if (in[j + 3] == 0) continue;
                out[i] = in[j];
                out[i + 1] = in[j + 1];
                out[i + 2] = in[j + 2];
                break;
            }
        }
    }
    return true;
}

// A copy of the image with a border of `border` texels that repeat its edge texels, so that sampling
// near an edge inside an atlas page gives what sampling the image alone (clamped at its edges) gives.
void WithBorder(const uint8_t* pixels, int32_t width, int32_t height, int32_t border,
                std::vector<uint8_t>& out) {
    // With a height of 3 and a border of 2 the result has 7 rows, taken from source rows 0, 0, 0,
    // 1, 2, 2, 2. Width and height must be at least 1, as the clamp below needs a non-empty range;
    // Make turns empty textures away before they get here.
    const int32_t w = width + 2 * border;
    const int32_t h = height + 2 * border;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t sy = std::clamp(y - border, 0, height - 1);
        const uint8_t* row = pixels + static_cast<size_t>(sy) * static_cast<size_t>(width) * 4;
        uint8_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int32_t x = 0; x < border; ++x)
            std::memcpy(dst + static_cast<size_t>(x) * 4, row, 4);
        std::memcpy(dst + static_cast<size_t>(border) * 4, row, static_cast<size_t>(width) * 4);
        for (int32_t x = border + width; x < w; ++x)
            std::memcpy(dst + static_cast<size_t>(x) * 4, row + static_cast<size_t>(width - 1) * 4, 4);
    }
}

// Bilinear sampling at the very edge of an image (uv 0 or 1) mixes in the texel just outside it,
// so at least one border texel is needed to keep atlas neighbours out. Pack, the refill in Make
// and the stored entry position must all use this same value.
constexpr int32_t kBorder = 2;

// Both bounds are inclusive: 0 and 1 are the image's outer edges, which the border covers.
// Anything beyond would reach into other images of the page, so such quads need a texture of their
// own.
bool UvsInsideTexture(const DrawQuad& quad) {
    for (const Vector2& uv : quad.uvs) {
        if (uv.x < 0.0f || uv.x > 1.0f || uv.y < 0.0f || uv.y > 1.0f) return false;
    }
    return true;
}

}  // namespace

// A maximum of 0 means "no known limit" everywhere in this class. It stays 0 when the renderer is
// null, the query fails, or the renderer itself reports 0.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), buffers_(std::make_unique<Buffers>()) {
    SDL_RendererInfo info;
    if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxWidth_ = info.max_texture_width;
        maxHeight_ = info.max_texture_height;
    }
}

// Destroys textures that belong to the borrowed renderer, so the renderer must still exist at this
// point.
SdlRenderer::~SdlRenderer() {
    DeviceReset();
}

// Entries whose source has died are skipped, so before ReleaseDead has run the list can be shorter
// than CachedTextures() says.
std::vector<std::string> SdlRenderer::CachedTextureNames() const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : cache_) {
        if (const std::shared_ptr<const Texture2D> source = entry.source.lock())
            names.push_back(source->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Can only tighten a known limit: 4096 followed by 8192 stays 4096, while an unknown limit (0)
// takes the given value. Copies and pages already made keep their size.
void SdlRenderer::LimitTextureSize(int32_t width, int32_t height) {
    maxWidth_ = maxWidth_ > 0 ? std::min(maxWidth_, width) : width;
    maxHeight_ = maxHeight_ > 0 ? std::min(maxHeight_, height) : height;
}

// Only the bookkeeping starts over; the pixels are left until new images overwrite them. The first
// shelf is the strip beside the white block, 4 high. A bordered image is at least 1 + 2 * 2 = 5
// high, so images go into shelves below it and the block survives every reset.
void SdlRenderer::ResetPage(Page& page) {
    page.shelves.assign(1, Page::Shelf{0, kWhiteBlock, kWhiteBlock});
    page.nextY = kWhiteBlock;
    page.live = 0;
}

int32_t SdlRenderer::PageOf(const SDL_Texture* texture) const {
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (pages_[p].texture == texture) return static_cast<int32_t>(p);
    }
    return -1;
}

// Staying on the batch's own page avoids a texture switch. Otherwise page 0 serves, opened on
// demand. With -1 the caller draws the quad untextured, which gives the plain tint as well.
int32_t SdlRenderer::PageForSolid(const SDL_Texture* batchTexture) {
    const int32_t own = batchTexture != nullptr ? PageOf(batchTexture) : -1;
    if (own >= 0) return own;
    if (pages_.empty() && !OpenPage()) return -1;
    return 0;
}

// Gives up both copies of an entry but leaves the entry in the cache. Shelf space is not returned
// piece by piece: a page's room comes back only when its last live image goes, so `live` must
// match the number of entries placed there.
void SdlRenderer::Release(CachedTexture& entry) {
    if (entry.own != nullptr) SDL_DestroyTexture(entry.own);
    entry.own = nullptr;
    if (entry.page >= 0 && static_cast<size_t>(entry.page) < pages_.size()) {
        Page& page = pages_[static_cast<size_t>(entry.page)];
        // An empty page starts over: its space is free again.
        if (page.live > 0 && --page.live == 0) ResetPage(page);
    }
    entry.page = -1;
}

void SdlRenderer::ReleaseDead() {
    // The counter tells ForgetAll how many frames apart two resets are, so this must run exactly
    // once a frame.
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Skips Release and its page accounting, since the pages are dropped too. Every CachedTexture
// pointer and page index held elsewhere is invalid afterwards. The size limits and the warning
// flags are kept.
void SdlRenderer::DeviceReset() {
    for (auto& [key, entry] : cache_) {
        if (entry.own != nullptr) SDL_DestroyTexture(entry.own);
    }
    cache_.clear();
    for (Page& page : pages_) {
        if (page.texture != nullptr) SDL_DestroyTexture(page.texture);
    }
    pages_.clear();
}

// Drops every entry that has a place in a page and frees all pages, keeping their SDL textures
// open for reuse. Entries with only a texture of their own stay. Callers must have submitted the
// pending quads first.
void SdlRenderer::ForgetAll() {
    // lastReset_ starts at -2, so a first reset in frame 0 gives a distance of 2 and stays quiet.
    // A second one in the same frame (0) or the next (1) warns.
    if (frame_ - lastReset_ <= 1 && !thrashWarned_) {
        thrashWarned_ = true;
        Log::Warning("render: the frames draw from more textures than " + std::to_string(kMaxPages) +
                     " atlas pages hold; they are uploaded again every frame");
    }
    lastReset_ = frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.page >= 0) {
            if (it->second.own != nullptr) SDL_DestroyTexture(it->second.own);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (Page& page : pages_)
        ResetPage(page);
}

// SDL_GetError holds the latest failure, so this has to be called soon after the failed upload.
void SdlRenderer::WarnUpload(const Texture2D& texture) {
    // Tried again next frame: the picture is drawn from its source whenever an upload works.
    if (uploadWarned_) return;
    uploadWarned_ = true;
    Log::Warning("render: cannot upload texture \"" + texture.Name() + "\": " + SDL_GetError() +
                 "; it is left out until an upload works");
}

SDL_Texture* SdlRenderer::UploadAlone(const Texture2D& texture) {
    int32_t width = texture.Width();
    int32_t height = texture.Height();
    const Texture2D* pixels = &texture;
    std::unique_ptr<Texture2D> reduced;
    // One factor for both sides keeps the proportions: with limits of 4096, an 8192 x 1000 texture
    // gets 0.5 and becomes 4096 x 500. The clamps keep a very thin texture at least 1 texel wide
    // or high. Quads need no adjustment, as their uvs are relative to the texture size.
    if ((maxWidth_ > 0 && width > maxWidth_) || (maxHeight_ > 0 && height > maxHeight_)) {
        const double fit = std::min(maxWidth_ > 0 ? static_cast<double>(maxWidth_) / width : 1.0,
                                    maxHeight_ > 0 ? static_cast<double>(maxHeight_) / height : 1.0);
        width = std::clamp(static_cast<int32_t>(width * fit), 1, maxWidth_ > 0 ? maxWidth_ : width);
        height = std::clamp(static_cast<int32_t>(height * fit), 1, maxHeight_ > 0 ? maxHeight_ : height);
        Log::Warning("render: texture \"" + texture.Name() + "\" (" + std::to_string(texture.Width()) +
                     " x " + std::to_string(texture.Height()) +
                     ") is larger than the renderer takes; drawn at " + std::to_string(width) + " x " +
                     std::to_string(height));
        reduced = std::make_unique<Texture2D>(texture.Name(), width, height);
        ImageEffects::Blit(texture, *reduced);
        pixels = reduced.get();
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, matching the four-byte
    // texels used throughout this code.
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (made == nullptr) return nullptr;
    // `data` may point into this vector, so it must live until SDL_UpdateTexture has copied the
    // pixels.
    std::vector<uint8_t> bled;
    const uint8_t* data = BleedTransparentTexels(*pixels, bled) ? bled.data() : pixels->Pixels().data();
    if (SDL_UpdateTexture(made, nullptr, data, width * 4) != 0) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    ++stats_.uploads;
    return made;
}

bool SdlRenderer::OpenPage() {
    // This cap also ends the recursion in Place, which opens a page before each repeat.
    if (pages_.size() >= kMaxPages) return false;
    Page page;
    page.width = maxWidth_ > 0 ? std::min(kPageSize, maxWidth_) : kPageSize;
    page.height = maxHeight_ > 0 ? std::min(kPageSize, maxHeight_) : kPageSize;
    page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, page.width,
                                     page.height);
    if (page.texture == nullptr) return false;
    const std::vector<uint8_t> white(static_cast<size_t>(kWhiteBlock) * kWhiteBlock * 4, 255);
    const SDL_Rect block{0, 0, kWhiteBlock, kWhiteBlock};
    SDL_UpdateTexture(page.texture, &block, white.data(), kWhiteBlock * 4);
    ResetPage(page);
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    // Growing the vector can move the pages, so a Page reference or pointer taken before this call
    // must not be used after it. Entries therefore store page indices.
    pages_.push_back(std::move(page));
    return true;
}

// Sizes include the border. On success the shelf space is taken and the page's live count raised,
// so the caller must either record the page in an entry or give it back through Release.
bool SdlRenderer::Place(int32_t width, int32_t height, int32_t& pageIndex, int32_t& x, int32_t& y) {
    // First the flattest shelf that takes the image without wasting much of the shelf's height, or a
    // new shelf; failing that on every page, any taller shelf with room: a few rows of a tall shelf
    // waste far less than a whole new page.
    for (const bool loose : {false, true}) {
        for (size_t p = 0; p < pages_.size(); ++p) {
            Page& page = pages_[p];
            Page::Shelf* best = nullptr;
            for (Page::Shelf& shelf : page.shelves) {
                if (shelf.height < height || shelf.x + width > page.width) continue;
                // The first pass accepts a shelf up to half as tall again plus 4: an image 20 high
                // may use shelves of 20 to 34, but not 35.
                if (!loose && shelf.height > height + height / 2 + 4) continue;
                if (best == nullptr || shelf.height < best->height) best = &shelf;
            }
            // New shelves open only in the first pass and are exactly as tall as the image that
            // opens them. The pointer taken from back() is used before the vector can grow again.
            if (best == nullptr && !loose && page.nextY + height <= page.height && width <= page.width) {
                page.shelves.push_back({page.nextY, height, 0});
                page.nextY += height;
                best = &page.shelves.back();
            }
            if (best == nullptr) continue;
            pageIndex = static_cast<int32_t>(p);
            x = best->x;
            y = best->y;
            best->x += width;
            ++page.live;
            return true;
        }
    }
    if (!OpenPage()) return false;
    const Page& opened = pages_.back();
    // Pages can be smaller than kPageSize when the renderer's limit is low. An image larger than
    // the fresh page would not fit in any further one either.
    if (width > opened.width || height > opened.height) return false;
    return Place(width, height, pageIndex, x, y);
}

// False means the caller has to fall back to UploadAlone. The border counts toward the space: a
// 512 x 512 image takes 516 x 516, and two of those do not fit side by side in 1024.
bool SdlRenderer::Pack(const Texture2D& texture, CachedTexture& entry,
                       const std::function<void()>& beforePagesReset) {
    const int32_t w = texture.Width();
    const int32_t h = texture.Height();
    if (w > kMaxPackedSize || h > kMaxPackedSize) return false;
    int32_t page = -1;
    int32_t x = 0;
    int32_t y = 0;
    if (!Place(w + 2 * kBorder, h + 2 * kBorder, page, x, y)) {
        // Every page is full: they start over with what the frames draw from now on. Quads not yet
        // submitted sample what is about to be overwritten: they go first.
        beforePagesReset();
        // Erases other cache entries while `entry` is still referenced. That works because Make
        // calls Pack only when entry.page is below 0, which ForgetAll spares, and erasing from an
        // unordered_map leaves references to other elements valid.
        ForgetAll();
        if (!Place(w + 2 * kBorder, h + 2 * kBorder, page, x, y)) return false;
    }
    std::vector<uint8_t> bled;
    const uint8_t* pixels = BleedTransparentTexels(texture, bled) ? bled.data() : texture.Pixels().data();
    std::vector<uint8_t> bordered;
    WithBorder(pixels, w, h, kBorder, bordered);
    const SDL_Rect rect{x, y, w + 2 * kBorder, h + 2 * kBorder};
    if (SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &rect, bordered.data(), rect.w * 4) !=
        0) {
        // Recording the page first lets Release undo the live count that Place raised.
        entry.page = page;
        Release(entry);
        return false;
    }
    ++stats_.uploads;
    entry.page = page;
    // Stores where the image itself starts, inside its border, so that uv 0..1 maps onto the image
    // alone.
    entry.x = x + kBorder;
    entry.y = y + kBorder;
    entry.width = w;
    entry.height = h;
    return true;
}

// An outdated revision also gives null, but the entry stays in the cache so that Make can refill
// its place in the page.
SdlRenderer::CachedTexture* SdlRenderer::Current(const std::shared_ptr<const Texture2D>& texture) {
    const auto it = cache_.find(texture.get());
    if (it == cache_.end()) return nullptr;
    CachedTexture& entry = it->second;
    // A dead texture whose address was reused is a different texture.
    if (entry.source.expired() || entry.source.lock() != texture) {
        Release(entry);
        cache_.erase(it);
        return nullptr;
    }
    return entry.revision == texture->Revision() ? &entry : nullptr;
}

// Leaves the entry with at least one usable copy. An entry can hold both: a packed texture later
// drawn with uvs outside 0..1 gains one of its own and keeps its place in the page.
SdlRenderer::CachedTexture* SdlRenderer::Make(const std::shared_ptr<const Texture2D>& texture, bool alone,
                                              const std::function<void()>& beforePagesReset) {
    if (texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    CachedTexture& entry = cache_[texture.get()];
    if (entry.source.lock() != texture) {
        Release(entry);
        entry = CachedTexture{};
        entry.source = texture;
    }
    if (entry.revision != texture->Revision()) {
        // Changed pixels: the same place in its page when the size allows, else a new copy.
        const bool refill =
            entry.page >= 0 && entry.width == texture->Width() && entry.height == texture->Height();
        // The separate copy holds the old pixels in either case. It is made again below only if
        // this draw needs it.
        if (entry.own != nullptr) SDL_DestroyTexture(entry.own);
        entry.own = nullptr;
        if (refill) {
            std::vector<uint8_t> bled;
            const uint8_t* pixels =
                BleedTransparentTexels(*texture, bled) ? bled.data() : texture->Pixels().data();
            std::vector<uint8_t> bordered;
            WithBorder(pixels, entry.width, entry.height, kBorder, bordered);
            const SDL_Rect rect{entry.x - kBorder, entry.y - kBorder, entry.width + 2 * kBorder,
                                entry.height + 2 * kBorder};
            if (SDL_UpdateTexture(pages_[static_cast<size_t>(entry.page)].texture, &rect, bordered.data(),
                                  rect.w * 4) == 0) {
                ++stats_.uploads;
            } else {
                // Clears entry.page, so the steps below try a new place or a separate texture
                // instead.
                Release(entry);
            }
        } else {
            Release(entry);
        }
        entry.revision = texture->Revision();
    }
    if (!alone && entry.page < 0) Pack(*texture, entry, beforePagesReset);
    if ((alone || entry.page < 0) && entry.own == nullptr) entry.own = UploadAlone(*texture);
    // No copy could be made. Removing the entry makes the next draw start from scratch rather than
    // find an entry with nothing to sample.
    if (entry.page < 0 && entry.own == nullptr) {
        WarnUpload(*texture);
        cache_.erase(texture.get());
        return nullptr;
    }
    return &entry;
}

void SdlRenderer::Clear(const SDL_Rect& area, const Color& color) {
    // Without blending the colour replaces what is there, alpha included, so a transparent clear
    // colour really clears.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRect(renderer_, &area);
}

void SdlRenderer::Draw(const DrawList& list, const SDL_Rect& area, float scale) {
    stats_ = Stats{};
    // Counts the whole list, including quads skipped below as invisible or clipped away.
    stats_.quads = list.Size();
    std::vector<SDL_Vertex>& vertices = buffers_->vertices;
    std::vector<int>& indices = buffers_->indices;
    vertices.clear();
    indices.clear();
    const float left = static_cast<float>(area.x);
    const float bottom = static_cast<float>(area.y + area.h);

    SDL_Texture* batchTexture = nullptr;
    bool batchClipped = false;
    SDL_Rect batchClip{0, 0, 0, 0};
    // Submits the gathered quads with the batch state as it stands. Make may call it while the
    // next quad's texture is being resolved, so the batch variables must not change until that
    // source is known. The clip is at least `area`, which keeps quads from spilling outside it.
    const auto flush = [&] {
        if (indices.empty()) return;
        SDL_RenderSetClipRect(renderer_, batchClipped ? &batchClip : &area);
        SDL_RenderGeometry(renderer_, batchTexture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        ++stats_.batches;
        vertices.clear();
        indices.clear();
    };

    // A run of quads with the same texture reuses the last source without another cache lookup.
    // `alone` is part of the key because the two kinds of copy need different uv transforms.
    const Texture2D* lastKey = nullptr;
    bool lastAlone = false;
    Source last;
    for (const DrawQuad& quad : list.Quads()) {
        if (quad.tint.a <= 0.0f) continue;
        Source source;
        if (quad.texture) {
            const bool alone = !UvsInsideTexture(quad);
            if (quad.texture.get() == lastKey && alone == lastAlone) {
                source = last;
            } else {
                CachedTexture* entry = Current(quad.texture);
                // A texture that already has its own copy but no place in a page is drawn from
                // that copy, without trying to pack it again.
                if (entry == nullptr || (alone && entry->own == nullptr) ||
                    (!alone && entry->page < 0 && entry->own == nullptr)) {
                    entry = Make(quad.texture, alone, flush);
                }
                if (entry == nullptr) continue;
                if (alone || entry->page < 0) {
                    source = Source{entry->own, 0.0f, 0.0f, 1.0f, 1.0f};
                } else {
                    const Page& page = pages_[static_cast<size_t>(entry->page)];
                    const auto pw = static_cast<float>(page.width);
                    const auto ph = static_cast<float>(page.height);
                    // An image at x 100, 64 wide, in a 1024 page gets u0 = 100/1024 and du =
                    // 64/1024, so its u 0.5 lands on page pixel 132.
                    source = Source{page.texture, static_cast<float>(entry->x) / pw,
                                    static_cast<float>(entry->y) / ph, static_cast<float>(entry->width) / pw,
                                    static_cast<float>(entry->height) / ph};
                }
                lastKey = quad.texture.get();
                lastAlone = alone;
                last = source;
            }
        } else if (const int32_t page = PageForSolid(batchTexture); page >= 0) {
            const Page& p = pages_[static_cast<size_t>(page)];
            // Sampling at pixel 2 of the 4 x 4 block blends only white texels. With du and dv at 0
            // all four corners land there whatever their uvs, leaving the pure tint.
            const float centre = static_cast<float>(kWhiteBlock) * 0.5f;
            source = Source{p.texture, centre / static_cast<float>(p.width),
                            centre / static_cast<float>(p.height), 0.0f, 0.0f};
        }
        SDL_Rect clip = area;
        if (quad.clipped) {
            // Pixels whose centres lie inside the clip rectangle are kept, as in the rasterizer.
            const auto x0 = static_cast<int32_t>(std::ceil(left + quad.clip.XMin() * scale - 0.5f));
            // x1 and y1 are exclusive. A left edge at 10.6 gives ceil(10.1) = 11, as pixel 10 has
            // its centre at 10.5, outside. A right edge at 20.5 gives 20, so pixel 19 is the last
            // one kept. YMax gives the top row because y is flipped.
            const auto x1 = static_cast<int32_t>(std::ceil(left + quad.clip.XMax() * scale - 0.5f));
            const auto y0 = static_cast<int32_t>(std::ceil(bottom - quad.clip.YMax() * scale - 0.5f));
            const auto y1 = static_cast<int32_t>(std::ceil(bottom - quad.clip.YMin() * scale - 0.5f));
            const int32_t cx0 = std::max(x0, area.x);
            const int32_t cy0 = std::max(y0, area.y);
            const int32_t cx1 = std::min(x1, area.x + area.w);
            const int32_t cy1 = std::min(y1, area.y + area.h);
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            clip = SDL_Rect{cx0, cy0, cx1 - cx0, cy1 - cy0};
        }
        // Clips are compared after rounding to pixels, so clip rectangles that cover the same
        // pixels share a batch.
        const bool sameClip = quad.clipped == batchClipped &&
                              (!quad.clipped || (clip.x == batchClip.x && clip.y == batchClip.y &&
                                                 clip.w == batchClip.w && clip.h == batchClip.h));
        // Quads are never reordered to save batches, because blending depends on their order.
        if (source.texture != batchTexture || !sameClip) {
            flush();
            batchTexture = source.texture;
            batchClipped = quad.clipped;
            batchClip = clip;
        }
        const SDL_Color color{ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b),
                              ToByte(quad.tint.a)};
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            SDL_Vertex v;
            v.position.x = left + quad.corners[k].x * scale;
            // Flips y: in an area 720 high starting at 0, at scale 2, screen y 100 becomes 720 -
            // 200 = 520.
            v.position.y = bottom - quad.corners[k].y * scale;
            v.color = color;
            v.tex_coord.x = source.u0 + quad.uvs[k].x * source.du;
            v.tex_coord.y = source.v0 + quad.uvs[k].y * source.dv;
            vertices.push_back(v);
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be
        // given in order around the quad.
        constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
        for (int c : kCorners)
            indices.push_back(base + c);
    }
    flush();
    // Lifts the clip so that later drawing on this renderer, such as Clear, is not cut to the last
    // batch.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Uses the owner's Draw and so its vertex buffers: it may run between two Draw calls but not
// inside one, and it replaces the owner's LastStats.
void SdlRenderer::TargetPainter::Paint(const DrawList& list, Texture2D& image, float scale,
                                       const Color& clearColor) {
    SDL_Renderer* renderer = owner_.renderer_;
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    SDL_Texture* target = nullptr;
    if (SDL_RenderTargetSupported(renderer) == SDL_TRUE)
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    // Put back after reading, so the caller goes on drawing to the target it had, which need not
    // be the window.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    bool done = false;
    if (target != nullptr && SDL_SetRenderTarget(renderer, target) == 0) {
        const SDL_Rect area{0, 0, w, h};
        owner_.Clear(area, clearColor);
        owner_.Draw(list, area, scale);
        done =
            SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer, previous);
    }
    if (target != nullptr) SDL_DestroyTexture(target);
    if (done) return;
    // Only the message is limited to once; the target texture is tried again on every call.
    if (!warned_) {
        warned_ = true;
        Log::Info(std::string("render: cannot draw into a texture here (") + SDL_GetError() +
                  "); image effects draw their part of the frame in software");
    }
    // Starts again from the same list and clear colour, so it does not build on a partly finished
    // attempt.
    Rasterize(list, image, scale, clearColor);
}

}  // namespace engine
