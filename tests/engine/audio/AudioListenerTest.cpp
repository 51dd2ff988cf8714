/*
 * Checks which of several listeners is active as they are enabled, disabled and destroyed, and
 * that the master volume reaches the audio device.
 */
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"

using namespace engine;

TEST(AudioListener, TheLastOneEnabledHears) {
    EXPECT_EQ(AudioListener::Active(), nullptr);
    auto* first = GameObject::Create("First")->AddComponent<AudioListener>();
    auto* second = GameObject::Create("Second")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), second);
    // Disabling the newest falls back to the earlier one; once that is destroyed as well, nobody
    // hears until the second is enabled again.
    second->SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), first);
    Object::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(AudioListener::Active(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(AudioListener::Active(), second);
}

TEST(AudioListener, SetsTheMasterVolumeOfTheDevice) {
    // The recording device must be in place before the volume is set, or the call would go
    // unrecorded.
    RecordingAudioDevice& device = RecordingAudioDevice::Install();
    // Values above 1 are clamped, so 1.5 reads back as 1.
    AudioListener::SetVolume(1.5f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    ASSERT_NE(device.Last(RecordingAudioDevice::CallKind::MasterVolume), nullptr);
    EXPECT_FLOAT_EQ(device.Last(RecordingAudioDevice::CallKind::MasterVolume)->volume, 0.25f);
}
