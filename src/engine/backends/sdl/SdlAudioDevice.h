#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

// The sound card through SDL_mixer: every voice plays on a mixer channel of its own. Clips are
// converted once to the output's format and kept while the clip lives; a voice with a pitch other than
// 1 or a start point inside the clip plays a copy made for it (pitch is set when a voice starts and
// later changes keep their value for the next start: the mixer cannot retune a playing sound).
// Main thread only, like every AudioDevice.
class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the output (starting SDL audio if needed); null, with the reason in `error`, when there is
    // no output to open (no sound card, no driver).
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    // True while a device is open: other formats than WAV decode through the mixer then.
    static bool IsOpen();

    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    AudioVoice Start(const AudioPlayRequest& request) override;
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void SetPitch(AudioVoice voice, float pitch) override;
    void SetMasterVolume(float volume) override;

    // What a voice is doing now: false once it has ended, been stopped, or never made a sound (a clip
    // without samples, pitch 0).
    bool IsSounding(AudioVoice voice) const;
    bool IsPaused(AudioVoice voice) const;
    // The mixer volume of the voice's channel, 0..128 (master volume applied); -1 without a channel.
    int32_t ChannelVolume(AudioVoice voice) const;
    int32_t OutputFrequency() const { return frequency_; }
    int32_t OutputChannels() const { return channels_; }

private:
    // A mixer chunk whose bytes this device owns (the mixer only borrows them).
    struct Chunk;
    struct CachedClip;
    struct Voice {
        int32_t channel = -1;  // -1: a silent voice that only keeps its id
        float volume = 1.0f;
        float pitch = 1.0f;
        std::shared_ptr<const AudioClip> clip;  // keeps the cached chunk alive while it plays
        std::unique_ptr<Chunk> own;             // the pitched or offset copy, when there is one
    };

    SdlAudioDevice(int32_t frequency, uint16_t format, int32_t channels);

    std::unique_ptr<Chunk> Convert(const std::vector<int16_t>& samples, int32_t frequency,
                                   int32_t channels) const;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    // Forgets voices whose sound ended and clips nobody holds any more.
    void Prune();
    bool Owns(AudioVoice id, const Voice& voice) const;
    // The channel it plays on, or -1 when every channel is busy.
    int32_t PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, int32_t level);
    // The voice's mixer volume, 0..128, with the master volume applied.
    int32_t Level(const Voice& voice) const;
    void ApplyVolume(const Voice& voice) const;
    const Voice* Find(AudioVoice id) const;

    int32_t frequency_;
    uint16_t format_;
    int32_t channels_;
    float master_ = 1.0f;
    AudioVoice nextVoice_ = 1;
    std::map<AudioVoice, Voice> voices_;
    std::vector<AudioVoice> channelOwner_;  // which voice last started on each mixer channel
    std::map<const AudioClip*, CachedClip> cache_;
};

}  // namespace engine
