/*
 * Owns the one audio device in use and implements the recording device, which plays nothing and
 * logs each request instead. Current creates a recording device when none is installed, so it has
 * one to return. Use destroys the device it replaces, so references from Current or Install last
 * only until then.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

RecordingAudioDevice::Call MakeCall(RecordingAudioDevice::CallKind kind, AudioVoice voice) {
    RecordingAudioDevice::Call call;
    call.kind = kind;
    call.voice = voice;
    return call;
}

std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() {
    std::unique_ptr<AudioDevice>& device = Installed();
    if (!device) device = std::make_unique<RecordingAudioDevice>();
    return *device;
}

void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    Installed() = std::move(device);
}

RecordingAudioDevice& RecordingAudioDevice::Install() {
    auto device = std::make_unique<RecordingAudioDevice>();
    // Taken before ownership moves; moving the pointer leaves the device where it is, so the
    // reference stays good.
    RecordingAudioDevice& ref = *device;
    Use(std::move(device));
    return ref;
}

AudioVoice RecordingAudioDevice::Start(const AudioPlayRequest& request) {
    Call call;
    call.kind = CallKind::Start;
    // Each start takes the next number, which lets later stop, volume or pitch records be matched
    // to it.
    call.voice = nextVoice_++;
    // The name is stored rather than the clip, so the record does not depend on the clip's
    // lifetime.
    call.clip = request.clip ? request.clip->Name() : std::string();
    call.volume = request.volume;
    call.pitch = request.pitch;
    call.loop = request.loop;
    call.startTime = request.startTime;
    calls_.push_back(call);
    return call.voice;
}

void RecordingAudioDevice::Stop(AudioVoice voice) {
    calls_.push_back(MakeCall(CallKind::Stop, voice));
}

void RecordingAudioDevice::Pause(AudioVoice voice) {
    calls_.push_back(MakeCall(CallKind::Pause, voice));
}

void RecordingAudioDevice::Resume(AudioVoice voice) {
    calls_.push_back(MakeCall(CallKind::Resume, voice));
}

void RecordingAudioDevice::SetVolume(AudioVoice voice, float volume) {
    Call call = MakeCall(CallKind::Volume, voice);
    call.volume = volume;
    calls_.push_back(call);
}

void RecordingAudioDevice::SetPitch(AudioVoice voice, float pitch) {
    Call call = MakeCall(CallKind::Pitch, voice);
    call.pitch = pitch;
    calls_.push_back(call);
}

void RecordingAudioDevice::SetMasterVolume(float volume) {
    // Belongs to no single voice, so 0 is recorded.
    Call call = MakeCall(CallKind::MasterVolume, 0);
    call.volume = volume;
    calls_.push_back(call);
}

size_t RecordingAudioDevice::Count(CallKind kind) const {
    size_t count = 0;
    for (const Call& c : calls_)
        count += c.kind == kind ? 1 : 0;
    return count;
}

// Searches from the newest call back. The result points into the log, so use it before more calls
// are recorded.
const RecordingAudioDevice::Call* RecordingAudioDevice::Last(CallKind kind) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->kind == kind) return &*it;
    }
    return nullptr;
}

}  // namespace engine
