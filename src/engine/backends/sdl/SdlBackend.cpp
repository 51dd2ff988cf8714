#include "engine/backends/sdl/SdlBackend.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backends/sdl/SdlAudioDecoder.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlImageCodec.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

void SdlBackend::InstallCodecs() {
    // Loads the PNG and JPEG readers up front where SDL_image has them as plug-ins; formats it lacks
    // simply fail to decode.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    ImageCodec::SetDecoder(&SdlImageCodec::Decode);
    ImageCodec::SetEncoder(&SdlImageCodec::EncodePng);
    AudioClip::SetDecoder(&SdlAudioDecoder::Decode);
}

bool SdlBackend::InstallAudio() {
    if (dynamic_cast<SdlAudioDevice*>(&AudioDevice::Current()) != nullptr) return true;
    // One try per run: a machine without a sound card stays without one, and each try can take a
    // while as SDL goes through its drivers.
    static bool tried = false;
    if (tried) return false;
    tried = true;
    std::string error;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
    if (!device) {
        Log::Info("audio: no sound output (" + error + "); sounds are recorded, not played");
        if (dynamic_cast<RecordingAudioDevice*>(&AudioDevice::Current()) == nullptr)
            RecordingAudioDevice::Install();
        return false;
    }
    Log::Info("audio: " + std::to_string(device->OutputFrequency()) + " Hz, " +
              std::to_string(device->OutputChannels()) + " channels");
    AudioDevice::Use(std::move(device));
    return true;
}

bool SdlBackend::HasDisplay() {
    if (!EnvironmentSet("SDL_VIDEODRIVER") && !EnvironmentSet("DISPLAY") &&
        !EnvironmentSet("WAYLAND_DISPLAY"))
        return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Debug(std::string("window: no display: ") + SDL_GetError());
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int32_t SdlBackend::RunWindow(const WindowOptions& options) {
    SdlWindow window(options);
    if (!window.Open()) return -1;
    return window.Run();
}

}  // namespace engine
