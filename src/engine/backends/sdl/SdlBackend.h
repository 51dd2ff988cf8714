#pragma once

#include <string>

namespace engine {

// The SDL back end: image decoding and PNG writing (SDL_image), audio (SDL_mixer) and the window.
// InstallCodecs works without a display; RunWindow needs one.
class SdlBackend {
public:
    // Makes PNG files readable as textures and frames writable as PNG screenshots.
    static void InstallCodecs();
};

}  // namespace engine
