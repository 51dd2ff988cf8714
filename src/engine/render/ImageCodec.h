#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Reading image files into textures and writing textures as PNG. The engine has no codec of its own:
// the SDL back end installs SDL_image's (SdlBackend::InstallCodecs). Without one, image files cannot
// be read (placeholder shape sprites still work) and screenshots cannot be written.
class ImageCodec {
public:
    using Decoder =
        std::function<std::shared_ptr<Texture2D>(const std::string& path, const std::string& name)>;
    using Encoder = std::function<bool(const Texture2D& image, const std::string& path)>;

    static void SetDecoder(Decoder decoder) { DecoderSlot() = std::move(decoder); }
    static void SetEncoder(Encoder encoder) { EncoderSlot() = std::move(encoder); }
    static bool CanDecode() { return static_cast<bool>(DecoderSlot()); }
    static bool CanEncode() { return static_cast<bool>(EncoderSlot()); }
    // Null when there is no decoder or the file is not a readable image.
    static std::shared_ptr<Texture2D> Decode(const std::string& path, const std::string& name) {
        return DecoderSlot() ? DecoderSlot()(path, name) : nullptr;
    }
    static bool EncodePng(const Texture2D& image, const std::string& path) {
        return EncoderSlot() ? EncoderSlot()(image, path) : false;
    }

private:
    static Decoder& DecoderSlot() {
        static Decoder decoder;
        return decoder;
    }
    static Encoder& EncoderSlot() {
        static Encoder encoder;
        return encoder;
    }
};

}  // namespace engine
