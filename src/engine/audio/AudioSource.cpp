/*
 * Turns a source's settings and play calls into voices on the current device, and works out from
 * its own clock when they end. The main clip's position is a mark, the clip time at a known
 * moment, plus the pitch-scaled time since; resuming, seeking and pitch changes renew the mark,
 * while one-shots count down real seconds. Volume setters and the listener's refresh meet in
 * RefreshVolume, which sends a volume only when it changed. Enabling puts the source in the shared
 * list that the refresh walks; disabling stops its voices and takes it off.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFields.h"

namespace engine {

namespace {

AudioSource::ClipResolver& Resolver() {
    static AudioSource::ClipResolver resolver;
    return resolver;
}

// Enabled sources, for the listener's per-frame volume refresh.
std::vector<Ref<AudioSource>>& Sources() {
    static std::vector<Ref<AudioSource>> sources;
    return sources;
}

double Now() {
    return Time::UnscaledElapsedPrecise();
}

}  // namespace

// Playback state, one-shots and registration keep their defaults, so a copy holds none of the
// original's voices and joins the shared list only when it is enabled itself.
AudioSource::AudioSource(const AudioSource& other)
    : Script(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloff_(other.rolloff_) {}

AudioSource::~AudioSource() {
    Unregister();
}

void AudioSource::SetClipResolver(ClipResolver resolver) {
    Resolver() = std::move(resolver);
}

void AudioSource::Register() {
    if (registered_) return;
    registered_ = true;
    Sources().emplace_back(this);
}

void AudioSource::Unregister() {
    // OnDisable and the destructor both come here; the flag makes the second call do nothing.
    if (!registered_) return;
    registered_ = false;
    const Handle self = GetHandle();
    std::erase_if(Sources(), [&](const Ref<AudioSource>& r) { return !r || r.GetHandle() == self; });
}

void AudioSource::RefreshAllVolumes() {
    // Walks a copy, so a source that joins or leaves the list meanwhile cannot invalidate the
    // iteration. 2D sources are passed over because distance does not change their volume.
    const std::vector<Ref<AudioSource>> batch = Sources();
    for (const Ref<AudioSource>& ref : batch) {
        AudioSource* source = ref.Get();
        if (source != nullptr && source->spatialBlend_ > 0.0f) source->RefreshVolume();
    }
}

// ---- settings

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback running. Otherwise Stop has to come before
    // the swap, as MainVoiceAlive compares the position with the length of the clip that was
    // playing.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
    pendingTime_ = 0.0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    RefreshVolume();
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == pitch_) return;
    // Bank the position reached at the old pitch before pitch_ changes: RawTime applies one pitch
    // to all the time since the mark and would otherwise rescale what has already played.
    if (playing_ && !paused_) {
        clipTimeAtMark_ = RawTime();
        markedAt_ = Now();
    }
    for (OneShot& shot : oneShots_) {
        // What is left of a one-shot takes longer at a lower pitch.
        if (paused_) continue;
        const double left = std::max(0.0, shot.remaining - (Now() - shot.since));
        // For example, 2 seconds left at pitch 1 become 4 at pitch 0.5.
        shot.remaining = pitch_ != 0.0f && pitch != 0.0f ? left * std::fabs(pitch_) / std::fabs(pitch) : left;
        shot.since = Now();
    }
    pitch_ = pitch;
    if (MainVoiceAlive()) AudioDevice::Current().SetPitch(voice_, pitch_);
    for (const OneShot& shot : oneShots_)
        AudioDevice::Current().SetPitch(shot.voice, pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    RefreshVolume();
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(blend);
    RefreshVolume();
}

void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::max(0.0f, distance);
    RefreshVolume();
}

void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::max(0.0f, distance);
    RefreshVolume();
}

void AudioSource::SetRolloff(AudioRolloffMode mode) {
    rolloff_ = mode;
    RefreshVolume();
}

// ---- volume

float AudioSource::DistanceGain(float distance) const {
    const float closest = minDistance_;
    // A maximum below the minimum is raised to it. With minimum 1 and maximum 5, distance 2 gives
    // 0.75 in linear mode and 0.5 in logarithmic; distance 10 gives 0 and 0.2.
    const float farthest = std::max(maxDistance_, closest);
    if (distance <= closest) return 1.0f;
    if (rolloff_ == AudioRolloffMode::Linear) {
        if (farthest <= closest || distance >= farthest) return 0.0f;
        return 1.0f - (distance - closest) / (farthest - closest);
    }
    // Inverse distance, which stops falling at the maximum distance.
    return closest / std::min(distance, farthest);
}

float AudioSource::EffectiveVolume() const {
    if (mute_) return 0.0f;
    float gain = 1.0f;
    if (spatialBlend_ > 0.0f) {
        const AudioListener* listener = AudioListener::Active();
        if (listener != nullptr && GetTransform() != nullptr) {
            const float distance =
                Vector3::Distance(listener->GetTransform()->Position(), GetTransform()->Position());
            // The blend mixes full volume with the distance factor: at blend 0.5 a factor of 0.2
            // gives a gain of 0.6.
            gain = Mathf::Lerp(1.0f, DistanceGain(distance), spatialBlend_);
        }
    }
    return volume_ * gain;
}

void AudioSource::RefreshVolume() {
    PruneOneShots();
    const bool main = MainVoiceAlive();
    if (!main && oneShots_.empty()) return;
    const float volume = EffectiveVolume();
    // Tiny changes are held back. sentVolume_ stays at the last value sent, so a slow drift adds
    // up until it passes the threshold.
    if (std::fabs(volume - sentVolume_) <= 1e-4f) return;
    sentVolume_ = volume;
    if (main) AudioDevice::Current().SetVolume(voice_, volume);
    for (const OneShot& shot : oneShots_)
        AudioDevice::Current().SetVolume(shot.voice, volume * shot.volumeScale);
}

// ---- playback

double AudioSource::RawTime() const {
    if (!playing_) return pendingTime_;
    if (paused_) return clipTimeAtMark_;
    // Marked at clip second 2, then 3 real seconds at pitch 0.5, gives 3.5. Loops are not wrapped
    // here; GetTime does that.
    return clipTimeAtMark_ + (Now() - markedAt_) * std::fabs(pitch_);
}

bool AudioSource::MainVoiceAlive() const {
    if (!playing_ || voice_ == 0) return false;
    // playing_ stays true after a clip runs out, so its end is found here, by comparing the clock
    // with the length. A looping clip has no end.
    return loop_ || !clip_ || RawTime() < clip_->Length();
}

bool AudioSource::IsPlaying() const {
    return playing_ && !paused_ && MainVoiceAlive();
}

float AudioSource::GetTime() const {
    if (!clip_) return 0.0f;
    const double length = clip_->Length();
    const double raw = RawTime();
    if (playing_ && !loop_ && raw >= length) return 0.0f;  // ended: back at the start
    // A 4-second loop at raw time 9 has two full passes behind it and reads 1.
    if (loop_ && length > 0.0) return static_cast<float>(raw - std::floor(raw / length) * length);
    return static_cast<float>(std::clamp(raw, 0.0, length));
}

void AudioSource::SetTime(float seconds) {
    const double at =
        clip_ ? std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->Length())) : 0.0;
    if (!playing_) {
        // The next Play takes this position and clears it, so it serves for one start.
        pendingTime_ = at;
        return;
    }
    clipTimeAtMark_ = at;
    markedAt_ = Now();
    if (!paused_) {
        // The device has no call to seek, so a running clip is moved by ending its voice and
        // starting another at the new position.
        if (voice_ != 0) AudioDevice::Current().Stop(voice_);
        StartVoice(at);
    }
}

void AudioSource::StartVoice(double fromTime) {
    AudioPlayRequest request;
    request.clip = clip_;
    request.volume = EffectiveVolume();
    request.pitch = pitch_;
    request.loop = loop_;
    request.startTime = static_cast<float>(fromTime);
    // Remember what the voice starts with, so the next refresh sends only a real change.
    sentVolume_ = request.volume;
    voice_ = AudioDevice::Current().Start(request);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        // Warn once, then stay quiet until OnEnable clears the flag.
        if (!warnedDisabled_) {
            warnedDisabled_ = true;
            Log::Warning("AudioSource on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                         "': cannot play while disabled or inactive");
        }
        return;
    }
    if (!clip_) return;
    // This check reads the old clock and voice, so it must come before they are overwritten below.
    if (MainVoiceAlive()) AudioDevice::Current().Stop(voice_);
    const double from = pendingTime_;
    pendingTime_ = 0.0;
    playing_ = true;
    paused_ = false;
    clipTimeAtMark_ = from;
    markedAt_ = Now();
    StartVoice(from);
}

void AudioSource::Stop() {
    if (MainVoiceAlive()) AudioDevice::Current().Stop(voice_);
    // Ended one-shots are dropped first, so Stop goes only to those still counting down.
    PruneOneShots();
    for (const OneShot& shot : oneShots_)
        AudioDevice::Current().Stop(shot.voice);
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    voice_ = 0;
    pendingTime_ = 0.0;
}

void AudioSource::Pause() {
    if (paused_) return;
    PruneOneShots();
    const bool main = MainVoiceAlive();
    if (!main && oneShots_.empty()) return;
    // Freeze the position before paused_ is set, because from then on RawTime just returns this
    // mark.
    if (main) clipTimeAtMark_ = RawTime();
    paused_ = true;
    if (main) {
        AudioDevice::Current().Pause(voice_);
    } else {
        // Only one-shots are left to pause. Clearing the ended main clip keeps IsPaused false and
        // leaves UnPause no main voice to resume.
        playing_ = false;
        voice_ = 0;
    }
    for (OneShot& shot : oneShots_) {
        shot.remaining = std::max(0.0, shot.remaining - (Now() - shot.since));
        AudioDevice::Current().Pause(shot.voice);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // The clock restarts from the present moment, so the time spent paused does not count as
    // played.
    markedAt_ = Now();
    if (playing_ && voice_ != 0) AudioDevice::Current().Resume(voice_);
    for (OneShot& shot : oneShots_) {
        shot.since = Now();
        AudioDevice::Current().Resume(shot.voice);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        if (!warnedDisabled_) {
            warnedDisabled_ = true;
            Log::Warning("AudioSource on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                         "': cannot play while disabled or inactive");
        }
        return;
    }
    PruneOneShots();
    AudioPlayRequest request;
    request.clip = clip;
    request.volume = EffectiveVolume() * std::max(0.0f, volumeScale);
    request.pitch = pitch_;
    OneShot shot;
    shot.voice = AudioDevice::Current().Start(request);
    shot.volumeScale = std::max(0.0f, volumeScale);
    // A 2-second clip at pitch 2 is kept for 1 second. At pitch 0 it has no end time, so pruning
    // leaves it in the list.
    shot.remaining =
        pitch_ != 0.0f ? clip->Length() / std::fabs(pitch_) : std::numeric_limits<double>::infinity();
    shot.since = Now();
    oneShots_.push_back(shot);
}

void AudioSource::PruneOneShots() {
    // `remaining` is frozen during a pause while the clock runs on, so pruning now would drop
    // one-shots that still have sound left.
    if (paused_) return;
    const double now = Now();
    std::erase_if(oneShots_, [&](const OneShot& s) { return now - s.since >= s.remaining; });
}

// ---- lifecycle

void AudioSource::OnEnable() {
    Register();
    warnedDisabled_ = false;
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

void AudioSource::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    std::string clipName;
    if (ReadField(fields, "clip", clipName, context) && !clipName.empty()) {
        // Without a resolver a name counts as not found; clip_ then keeps its earlier value.
        std::shared_ptr<AudioClip> clip = Resolver() ? Resolver()(clipName) : nullptr;
        if (clip) {
            clip_ = std::move(clip);
        } else {
            Log::Warning(context.file + ": " + context.objectPath + ": audio clip '" + clipName +
                         "' was not found");
        }
    }
    // Read into a local first, so the field takes only values within the range its setter allows.
    float number = volume_;
    if (ReadField(fields, "volume", number, context)) volume_ = Mathf::Clamp01(number);
    ReadField(fields, "pitch", pitch_, context);
    ReadField(fields, "loop", loop_, context);
    ReadField(fields, "mute", mute_, context);
    ReadField(fields, "playOnAwake", playOnAwake_, context);
    number = spatialBlend_;
    if (ReadField(fields, "spatialBlend", number, context)) spatialBlend_ = Mathf::Clamp01(number);
    number = minDistance_;
    if (ReadField(fields, "minDistance", number, context)) minDistance_ = std::max(0.0f, number);
    number = maxDistance_;
    if (ReadField(fields, "maxDistance", number, context)) maxDistance_ = std::max(0.0f, number);
    std::string rolloff;
    if (ReadField(fields, "rolloff", rolloff, context)) {
        if (rolloff == "Logarithmic") {
            rolloff_ = AudioRolloffMode::Logarithmic;
        } else if (rolloff == "Linear") {
            rolloff_ = AudioRolloffMode::Linear;
        } else {
            WarnField(context, "rolloff", "\"Logarithmic\" or \"Linear\"");
        }
    }
    // Read last, so the other settings are in place before the enabled state changes.
    bool enabled = Enabled();
    if (ReadField(fields, "enabled", enabled, context)) SetEnabled(enabled);
}

}  // namespace engine
