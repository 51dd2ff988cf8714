/*
 * Runs the mixer-backed audio device against a silent SDL driver and checks what each voice
 * reports rather than what is heard. The fixture opens a fresh device for each of its tests, and
 * Play turns a few parameters into a start request whose returned id the later calls use. Voices
 * loop by default, so a one-second clip cannot run out between starting it and checking it. The
 * last two tests go through the backend's install call instead and look at which device became the
 * current one, so each sets the driver variable for itself.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds = 1.0f) {
    SynthSpec synth;
    synth.length = seconds;
    synth.frequency = 22050;
    return AudioClip::Synthesize(name, synth);
}

// SDL's dummy audio driver is an output that plays into nothing: the mixer runs as with a sound card,
// on any machine.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open, because SDL picks its audio driver from the environment when audio
        // starts. The overwrite flag of 1 matters: another test in this process leaves the name of
        // a missing driver here.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlAudioDevice::Open(error);
        ASSERT_TRUE(device) << error;
    }

    AudioVoice Play(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f, bool loop = true,
                    float pitch = 1.0f, float startTime = 0.0f) {
        AudioPlayRequest request;
        request.clip = clip;
        request.volume = volume;
        request.loop = loop;
        request.pitch = pitch;
        request.startTime = startTime;
        return device->Start(request);
    }

    std::unique_ptr<SdlAudioDevice> device;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, OpensOnlyOneOutputAtATime) {
    EXPECT_TRUE(SdlAudioDevice::IsOpen());
    std::string error;
    EXPECT_FALSE(SdlAudioDevice::Open(error));
    EXPECT_FALSE(error.empty());
    // The fixture's own device holds the single output, so it has to be destroyed before the last
    // Open can succeed.
    device.reset();
    EXPECT_FALSE(SdlAudioDevice::IsOpen());
    EXPECT_TRUE(SdlAudioDevice::Open(error));
}

TEST_F(SdlAudioDeviceTest, PlaysPausesResumesAndStopsAVoice) {
    const AudioVoice voice = Play(Tone("music"));
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(device->IsSounding(voice));
    device->Pause(voice);
    EXPECT_TRUE(device->IsPaused(voice));
    EXPECT_FALSE(device->IsSounding(voice));
    device->Resume(voice);
    EXPECT_TRUE(device->IsSounding(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsSounding(voice));
    EXPECT_FALSE(device->IsPaused(voice));
    // The remaining calls use a voice that has already stopped and an id that was not returned
    // here. They have no expectations of their own; the test passes if they return normally.
    device->Stop(voice);
    device->Pause(12345);
    device->SetVolume(12345, 0.5f);
}

TEST_F(SdlAudioDeviceTest, SetsChannelVolumeFromTheVoiceAndTheMaster) {
    const AudioVoice voice = Play(Tone("music"), 0.5f);
    // Full volume on a channel is 128, so a voice at 0.5 gives 64. With the master at 0.5 as well
    // it is 128 x 0.5 x 0.5 = 32, and raising the voice to 1.0 brings it back to 64.
    EXPECT_EQ(device->ChannelVolume(voice), 64);
    device->SetMasterVolume(0.5f);
    EXPECT_EQ(device->ChannelVolume(voice), 32);
    device->SetVolume(voice, 1.0f);
    EXPECT_EQ(device->ChannelVolume(voice), 64);
    EXPECT_EQ(device->ChannelVolume(Play(Tone("shot"))), 64) << "a voice starts at the master level too";
    // 4.0 times the master's 0.5 would be 256, which is held at 128.
    EXPECT_EQ(device->ChannelVolume(Play(Tone("loud"), 4.0f)), 128) << "never beyond full";
}

TEST_F(SdlAudioDeviceTest, GivesSilentVoicesAnIdButNoChannel) {
    // This clip has a length of two seconds but no sample data, so there is nothing to hand to the
    // mixer.
    const auto lengthOnly = std::make_shared<AudioClip>("header only", 2.0f, 22050, 1);
    // Each voice is started while the array is being built. The last one begins at 0.75 s in a 0.5
    // s clip that does not loop, so no sound is left to play.
    const struct {
        const char* what;
        AudioVoice voice;
    } cases[] = {
        {"no clip", Play(nullptr)},
        {"no samples", Play(lengthOnly)},
        {"pitch 0", Play(Tone("tone"), 1.0f, true, 0.0f)},
        {"started past the end of a one-shot", Play(Tone("tone", 0.5f), 1.0f, false, 1.0f, 0.75f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A silent voice still gets a usable id, since 0 stands for no voice; -1 is the volume
        // reported when no channel belongs to it.
        EXPECT_NE(c.voice, 0);
        EXPECT_FALSE(device->IsSounding(c.voice));
        EXPECT_EQ(device->ChannelVolume(c.voice), -1);
    }
}

TEST_F(SdlAudioDeviceTest, PlaysPitchedAndOffsetVoicesOnTheirOwnCopies) {
    const std::shared_ptr<AudioClip> clip = Tone("engine");
    const AudioVoice plain = Play(clip);
    const AudioVoice high = Play(clip, 1.0f, true, 1.5f);
    const AudioVoice late = Play(clip, 1.0f, true, 1.0f, 0.4f);
    EXPECT_TRUE(device->IsSounding(plain));
    EXPECT_TRUE(device->IsSounding(high));
    EXPECT_TRUE(device->IsSounding(late));
    device->Stop(high);
    EXPECT_TRUE(device->IsSounding(plain)) << "each voice has a channel of its own";
}

TEST_F(SdlAudioDeviceTest, AddsChannelsWhenManySoundsPlayAtOnce) {
    const std::shared_ptr<AudioClip> clip = Tone("crowd");
    std::vector<AudioVoice> voices;
    // The voices are all started before the first is checked, so a late voice that took over an
    // early one's channel would show up as an early voice gone quiet.
    for (int i = 0; i < 40; ++i)
        voices.push_back(Play(clip));
    for (AudioVoice voice : voices)
        EXPECT_TRUE(device->IsSounding(voice)) << voice;
}

TEST(SdlBackendAudio, FallsBackToRecordingWithoutASoundOutputAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(SdlBackend::InstallAudio());
    // The second attempt fails like the first but must add no log line, which the count of one
    // below confirms.
    EXPECT_FALSE(SdlBackend::InstallAudio());
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "audio: no sound output"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(&AudioDevice::Current()), nullptr);
}

TEST(SdlBackendAudio, SendsSoundsToTheMixerWhenAnOutputOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(SdlBackend::InstallAudio());
    // Installing again with the output already open still reports success, although a direct
    // second Open is refused.
    EXPECT_TRUE(SdlBackend::InstallAudio());
    auto* device = dynamic_cast<SdlAudioDevice*>(&AudioDevice::Current());
    ASSERT_NE(device, nullptr);
    AudioPlayRequest request;
    request.clip = Tone("click");
    request.loop = true;
    EXPECT_TRUE(device->IsSounding(AudioDevice::Current().Start(request)));
    // The current device is shared by the whole process, so the test does not leave its own choice
    // in place.
    AudioDevice::Use(nullptr);
}
