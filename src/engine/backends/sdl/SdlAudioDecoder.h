#pragma once

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sound files into 16-bit PCM for AudioClip: WAV (any encoding SDL reads) always, at the file's own rate
// and channels; OGG and the other formats SDL_mixer reads only while the audio output is open
// (SdlAudioDevice), at the output's rate and channels.
class SdlAudioDecoder {
public:
    // Nothing when the file cannot be decoded (the reason goes to the debug log; the clip loader
    // reports the failure).
    static std::optional<PcmData> Decode(const std::string& path);
};

}  // namespace engine
