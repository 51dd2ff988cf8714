/*
 * Turns a sound file into 16-bit samples in two tries: SDL's WAV reader first, then SDL_mixer's
 * loader, which is used only while the audio output is open. Both pass their raw bytes to one
 * helper that changes the sample format and leaves rate and channel count as they came. The result
 * holds its own copy, so each library buffer is freed right after the conversion.
 */
#include "engine/backends/sdl/SdlAudioDecoder.h"

#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::optional<PcmData> ToPcm(const Uint8* data, Uint32 length, SDL_AudioFormat format, int channels,
                             int frequency) {
    if (channels <= 0 || frequency <= 0) return std::nullopt;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), frequency);
    if (built < 0) return std::nullopt;
    // SDL_ConvertAudio works in place, so the buffer must hold its largest stage: with a len_mult
    // of 2, 1000 input bytes need 2000.
    std::vector<Uint8> bytes(static_cast<size_t>(length) *
                             static_cast<size_t>(built == 1 ? cvt.len_mult : 1));
    std::memcpy(bytes.data(), data, length);
    size_t converted = length;
    if (built == 1) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    PcmData pcm;
    pcm.frequency = frequency;
    pcm.channels = channels;
    // Rounds down to whole frames: 1026 bytes in stereo are 513 samples, so 256 frames are kept
    // and the odd sample is dropped.
    const size_t frames = converted / sizeof(int16_t) / static_cast<size_t>(channels);
    pcm.samples.resize(frames * static_cast<size_t>(channels));
    std::memcpy(pcm.samples.data(), bytes.data(), pcm.samples.size() * sizeof(int16_t));
    return pcm;
}

}  // namespace

std::optional<PcmData> SdlAudioDecoder::Decode(const std::string& path) {
    SDL_AudioSpec synth;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &synth, &buffer, &length) != nullptr) {
        std::optional<PcmData> pcm = ToPcm(buffer, length, synth.format, synth.channels, synth.freq);
        SDL_FreeWAV(buffer);
        if (!pcm) Log::Debug("sound: cannot convert " + path + " to 16-bit samples: " + SDL_GetError());
        return pcm;
    }
    // Copied now, because later SDL calls can replace the error text.
    const std::string notWav = SDL_GetError();
    if (!SdlAudioDevice::IsOpen()) {
        Log::Debug("sound: cannot read " + path + " (" + notWav +
                   "); formats other than WAV need the audio output open");
        return std::nullopt;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        Log::Debug("sound: cannot read " + path + ": " + Mix_GetError());
        return std::nullopt;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer has already converted the chunk, so the output's values describe its bytes, not
    // the file's.
    Mix_QuerySpec(&frequency, &format, &channels);
    std::optional<PcmData> pcm = ToPcm(chunk->abuf, chunk->alen, format, channels, frequency);
    Mix_FreeChunk(chunk);
    return pcm;
}

}  // namespace engine
