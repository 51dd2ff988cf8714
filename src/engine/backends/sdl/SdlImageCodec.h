#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Image files through SDL_image: any format it reads (PNG, JPEG, BMP...) into RGBA textures; textures
// out as PNG through libpng and zlib, fast enough for a screenshot a frame. Needs no display and no SDL
// initialisation.
class SdlImageCodec {
public:
    // Null when the file is missing or not an image (the reason goes to the debug log; the caller,
    // which knows what the file was for, reports the failure).
    static std::shared_ptr<Texture2D> Decode(const std::string& path, const std::string& name);
    // False, with a warning, when the image is empty or the file cannot be written (nothing is left
    // there then). The same picture always gives the same file.
    static bool EncodePng(const Texture2D& image, const std::string& path);
};

}  // namespace engine
