#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Script.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

// Plays clips on the current AudioDevice: one main clip (Play, Stop, Pause, UnPause, its time and
// whether it is still playing) and any number of one-shots on top. A 3D source (spatialBlend above 0)
// is quieter the farther it is from the active AudioListener.
//
// The source keeps its own clock in unscaled time, so it knows when a clip that does not loop has
// ended without asking the device, and a paused game (time scale 0) does not stop its sounds.
// Disabling the source (or its object) stops it; enabling it again plays the clip when playOnAwake.
class AudioSource final : public Script {
    LANEKEEP_COMPONENT(AudioSource)

public:
    using ClipResolver = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;

    AudioSource() = default;
    // A copy (Instantiate) takes the clip and the settings, not what is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Finds clips named in prefab files ("clip": "button_click"); the bundle loader installs it.
    static void SetClipResolver(ClipResolver resolver);

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    // Playback speed (and so the tone); 0 holds the sound where it is.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0 is a 2D sound (no roll-off), 1 fully 3D.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    AudioRolloffMode Rolloff() const { return rolloff_; }
    void SetRolloff(AudioRolloffMode mode);

    // Starts the clip from the beginning (or from the time set by SetTime); a disabled source is logged
    // and stays silent.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever plays, at the source's volume times `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The main clip is playing: started, not paused, and (unless it loops) not past its end.
    bool IsPlaying() const;
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip (within one pass of a loop).
    float GetTime() const;
    // Moves the clip's position; a playing clip continues from there.
    void SetTime(float seconds);

    // The volume the device gets: mute, volume and, for a 3D source, the roll-off by the distance to
    // the active listener (none when there is no listener).
    float EffectiveVolume() const;
    // The distance factor alone (1 within the minimum distance).
    float DistanceGain(float distance) const;

    // Sends the effective volume to the device when it changed (the listener calls it each frame for
    // sources that move relative to it).
    void RefreshVolume();
    static void RefreshAllVolumes();

    void OnEnable() override;
    void OnDisable() override;
    // "clip" (name), "volume", "pitch", "loop", "mute", "playOnAwake", "spatialBlend", "minDistance",
    // "maxDistance", "rolloff" ("Logarithmic" or "Linear"), "enabled".
    void LoadFields(const nlohmann::json& fields, const LoadContext& context) override;

private:
    struct OneShot {
        AudioVoice voice = 0;
        float volumeScale = 1.0f;
        double remaining = 0.0;  // real seconds left when `since`
        double since = 0.0;
    };

    // Seconds into the clip, counting loops.
    double RawTime() const;
    bool MainVoiceAlive() const;
    void StartVoice(double fromTime);
    void PruneOneShots();
    void Register();
    void Unregister();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;

    AudioVoice voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double clipTimeAtMark_ = 0.0;  // clip seconds when the clock was last marked
    double markedAt_ = 0.0;        // unscaled seconds of that mark
    double pendingTime_ = 0.0;     // SetTime while stopped: where the next Play starts
    float sentVolume_ = -1.0f;
    std::vector<OneShot> oneShots_;
    bool registered_ = false;
    bool warnedDisabled_ = false;
};

}  // namespace engine
