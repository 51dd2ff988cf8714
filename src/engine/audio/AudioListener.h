#pragma once

#include "engine/scene/Script.h"

namespace engine {

// Where 3D sound is heard from; the last one enabled is the active one. Each frame (LateUpdate, after
// things moved) it has the 3D sources send their new volumes to the device.
class AudioListener final : public Script {
    LANEKEEP_COMPONENT(AudioListener)

public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Script(other) {}
    ~AudioListener() override;

    // Null when no listener is enabled.
    static AudioListener* Active();
    // The master volume of every sound (0..1).
    static float Volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace engine
