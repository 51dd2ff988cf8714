/*
 * Keeps the enabled listeners in the order they were enabled and picks the latest that is still
 * active. Enabling and disabling can change who hears, so both have the 3D sources recompute their
 * volumes at once; after that only the active listener repeats this each frame. The master volume
 * is held apart from any listener and goes straight to the device.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Enabled listeners in enable order; the last is the one that hears.
std::vector<Ref<AudioListener>>& Listeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

float& MasterVolume() {
    static float volume = 1.0f;
    return volume;
}

void Forget(const AudioListener* listener) {
    auto& list = Listeners();
    std::erase_if(list,
                  [&](const Ref<AudioListener>& r) { return !r || r.GetHandle() == listener->GetHandle(); });
}

}  // namespace

AudioListener::~AudioListener() {
    Forget(this);
}

AudioListener* AudioListener::Active() {
    auto& list = Listeners();
    // Walks backwards, so an earlier listener takes over while a later one is inactive.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (AudioListener* listener = it->Get(); listener != nullptr && listener->IsActiveAndEnabled())
            return listener;
    }
    return nullptr;
}

float AudioListener::Volume() {
    return MasterVolume();
}

void AudioListener::SetVolume(float volume) {
    MasterVolume() = Mathf::Clamp01(volume);
    AudioDevice::Current().SetMasterVolume(MasterVolume());
}

void AudioListener::OnEnable() {
    // Dropping an earlier entry first moves the listener to the end without a duplicate.
    Forget(this);
    Listeners().emplace_back(this);
    AudioSource::RefreshAllVolumes();
}

void AudioListener::OnDisable() {
    Forget(this);
    AudioSource::RefreshAllVolumes();
}

void AudioListener::LateUpdate() {
    if (Active() == this) AudioSource::RefreshAllVolumes();
}

}  // namespace engine
