#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Reads the frame last drawn and writes it as a PNG file; the back end that draws provides it.
class ScreenCapture {
public:
    using Provider = std::function<bool(const std::string& path)>;
    static void SetProvider(Provider provider) { Slot() = std::move(provider); }
    // False when no back end can read the screen or the file could not be written.
    static bool WritePng(const std::string& path) { return Slot() ? Slot()(path) : false; }

private:
    static Provider& Slot() {
        static Provider provider;
        return provider;
    }
};

// Writes the screen as a PNG of width x height pixels: `draw` paints the screen into an image at the
// scale that fits it, and the picture sits centred between black bars where the shapes differ. So
// every screenshot of a run has one size, whatever resolution the game asks for. False when nothing
// could be written (the encoder says why).
bool WriteFittedPng(const std::string& path, int32_t width, int32_t height,
                    const std::function<void(Texture2D& image, float scale)>& draw);

}  // namespace engine
