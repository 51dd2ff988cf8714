#include "engine/backends/sdl/SdlImageCodec.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/WriteProblem.h"

namespace engine {

std::shared_ptr<Texture2D> SdlImageCodec::Decode(const std::string& path, const std::string& name) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::Debug("image: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A in memory whatever the machine's endianness: the texture's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Debug("image: cannot convert " + path + " to RGBA: " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(name, rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    if (SDL_LockSurface(rgba) == 0) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        for (int32_t y = 0; y < rgba->h; ++y)
            std::memcpy(texture->Row(y), source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                        rowBytes);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

bool SdlImageCodec::EncodePng(const Texture2D& image, const std::string& path) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        Log::Warning("png: " + path + ": the image '" + image.Name() + "' is empty; nothing written");
        return false;
    }
    // The surface only borrows the pixels; SDL_image reads them and does not write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Pixels().data()), image.Width(),
                                           image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning("png: " + path + ": " + SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written) Log::Warning("png: cannot write " + path + " (" + WriteProblem(path, IMG_GetError()) + ")");
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace engine
