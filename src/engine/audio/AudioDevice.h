#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One sound the device is playing; 0 is none.
using AudioVoice = int64_t;

struct AudioPlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // effective: mute, distance and the source's volume already applied
    float pitch = 1.0f;
    bool loop = false;
    float startTime = 0.0f;  // seconds into the clip
};

// Where audio sources send their sounds: SDL_mixer in the window (the sdl back end installs it), a
// recorder in tests and headless runs. Calls come from the main thread. Ids the device does not know
// (a voice that already ended) are ignored.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual AudioVoice Start(const AudioPlayRequest& request) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    virtual void SetPitch(AudioVoice voice, float pitch) = 0;
    // Multiplies every voice (AudioListener::SetVolume).
    virtual void SetMasterVolume(float volume) = 0;

    // The device in use; a RecordingAudioDevice until one is installed.
    static AudioDevice& Current();
    static void Use(std::unique_ptr<AudioDevice> device);
};

// Records every call (tests, headless runs); hands out voice ids 1, 2, 3...
class RecordingAudioDevice final : public AudioDevice {
public:
    enum class CallKind { Start, Stop, Pause, Resume, Volume, Pitch, MasterVolume };
    struct Call {
        CallKind kind = CallKind::Start;
        AudioVoice voice = 0;
        std::string clip;  // Start only
        float volume = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
        float startTime = 0.0f;
    };

    // Installs a fresh recorder and returns it.
    static RecordingAudioDevice& Install();

    AudioVoice Start(const AudioPlayRequest& request) override;
    void Stop(AudioVoice voice) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void SetPitch(AudioVoice voice, float pitch) override;
    void SetMasterVolume(float volume) override;

    const std::vector<Call>& Calls() const { return calls_; }
    size_t Count(CallKind kind) const;
    // The last call of that kind, or null.
    const Call* Last(CallKind kind) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    AudioVoice nextVoice_ = 1;
};

}  // namespace engine
