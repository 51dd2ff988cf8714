/*
 * Drives an AudioSource by its public calls and by stepping the world, and reads the outcome from
 * a recording device that notes each start, stop, pause, resume and volume call. The source keeps
 * its own clock: a step moves its time on by seconds times pitch, and this clock decides when a
 * clip has ended. A parameterised suite checks the volume falloff by distance, and the last test
 * covers loading from JSON and copying a prefab.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

using Kind = RecordingAudioDevice::CallKind;

// Gives the tests a fresh recording device and one active source that holds a 0.5 s clip, plus a
// 0.2 s click for one-shots. The step sizes in the tests are chosen around these two lengths.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = &RecordingAudioDevice::Install();
        SynthSpec synth;
        synth.length = 0.5f;
        clip = AudioClip::Synthesize("beep", synth);
        synth.length = 0.2f;
        click = AudioClip::Synthesize("click", synth);
        object = GameObject::Create("Speaker");
        source = object->AddComponent<AudioSource>();
        // The clip arrives after the component is already on an active object, so play-on-awake
        // has nothing to start and the call counts begin at zero.
        source->SetClip(clip);
    }

    void Step(double seconds) { World::Current().Step(seconds); }

    RecordingAudioDevice* device = nullptr;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioClip> click;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, PlayStartsTheClipOnTheDeviceAndItEndsAfterItsLength) {
    source->SetVolume(0.8f);
    source->Play();
    const auto* start = device->Last(Kind::Start);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->clip, "beep");
    EXPECT_FLOAT_EQ(start->volume, 0.8f);
    EXPECT_FLOAT_EQ(start->pitch, 1.0f);
    EXPECT_FALSE(start->loop);
    EXPECT_TRUE(source->IsPlaying());

    // 0.25 s is inside the 0.5 s clip; 0.25 + 0.3 = 0.55 s is past its end, where the source stops
    // by itself and its time returns to 0.
    Step(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25f, 1e-5f);
    Step(0.3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    // A clip that ended by itself needs no Stop.
    source->Stop();
    EXPECT_EQ(device->Count(Kind::Stop), 0u);
}

TEST_F(AudioSourceTest, RunsOnUnscaledTimeAtItsPitch) {
    // With a time scale of 0 scaled game time stands still, so progress here proves that the
    // source uses real time.
    Time::SetTimeScale(0.0f);
    source->SetPitch(2.0f);
    source->Play();
    EXPECT_FLOAT_EQ(device->Last(Kind::Start)->pitch, 2.0f);
    // At pitch 2 the clip runs twice as fast: 0.2 s of stepping is 0.4 s of clip, and 0.1 s more
    // makes 0.6, past the 0.5 s length.
    Step(0.2);
    EXPECT_NEAR(source->GetTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.1);
    EXPECT_FALSE(source->IsPlaying());
    // The time scale is global, so it has to be put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndItsTimeWraps) {
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(device->Last(Kind::Start)->loop);
    // The steps add up to 0.75 s, one full pass of 0.5 s and 0.25 s into the second.
    Step(0.3);
    Step(0.3);
    Step(0.15);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25f, 1e-5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // A loop does not end by itself, so unlike a finished clip it needs a Stop sent to the device.
    EXPECT_EQ(device->Count(Kind::Stop), 1u);
}

TEST_F(AudioSourceTest, PauseFreezesTheClipUntilUnPause) {
    source->Play();
    Step(0.2);
    source->Pause();
    EXPECT_EQ(device->Count(Kind::Pause), 1u);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // These 0.6 s would outlast the clip if paused time counted. The time stays at 0.2, and after
    // UnPause it goes on from there: 0.4, then past 0.5.
    Step(0.3);
    Step(0.3);
    EXPECT_NEAR(source->GetTime(), 0.2f, 1e-5f);
    source->UnPause();
    EXPECT_EQ(device->Count(Kind::Resume), 1u);
    Step(0.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.4f, 1e-5f);
    Step(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndStopStopsThemToo) {
    source->SetVolume(0.8f);
    source->Play();
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(device->Count(Kind::Start), 2u);
    EXPECT_EQ(device->Last(Kind::Start)->clip, "click");
    EXPECT_FLOAT_EQ(device->Last(Kind::Start)->volume, 0.4f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    // One Stop for the main clip and one for the click, which is still sounding.
    EXPECT_EQ(device->Count(Kind::Stop), 2u);

    // A one-shot that already ended is not stopped again.
    source->PlayOneShot(click);
    // 0.25 s outlasts the 0.2 s click, so the count stays at the 2 from before.
    Step(0.25);
    source->Stop();
    EXPECT_EQ(device->Count(Kind::Stop), 2u);
}

TEST_F(AudioSourceTest, SendsVolumeChangesOfAPlayingClip) {
    source->Play();
    // Muting is sent as volume 0 and unmuting sends the source's own volume again. A value equal
    // to the one last sent causes no call, which keeps the count at 2.
    source->SetMute(true);
    ASSERT_NE(device->Last(Kind::Volume), nullptr);
    EXPECT_FLOAT_EQ(device->Last(Kind::Volume)->volume, 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(device->Last(Kind::Volume)->volume, 1.0f);
    source->SetVolume(1.0f);
    EXPECT_EQ(device->Count(Kind::Volume), 2u);  // nothing changed
}

TEST_F(AudioSourceTest, SetTimeMovesThePlayingClip) {
    source->Play();
    // Seeking is done with a stop and a new start at the wanted offset, so the device sees one
    // Stop and a Start at 0.3 s.
    source->SetTime(0.3f);
    EXPECT_EQ(device->Count(Kind::Stop), 1u);
    EXPECT_FLOAT_EQ(device->Last(Kind::Start)->startTime, 0.3f);
    Step(0.1);
    EXPECT_NEAR(source->GetTime(), 0.4f, 1e-5f);
}

TEST_F(AudioSourceTest, ADisabledSourceStaysSilentAndSaysSo) {
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(click);
    EXPECT_EQ(device->Count(Kind::Start), 0u);
    // Two refused calls, Play and PlayOneShot, give a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource on 'Speaker': cannot play while disabled"));
}

TEST_F(AudioSourceTest, DisablingStopsAndReenablingReplaysAPlayOnAwakeClip) {
    GameObject* holder = GameObject::Create("Holder");
    // The object is inactive while it is set up, so the clip and the loop flag are in place when
    // activation triggers play-on-awake, which is on by default.
    holder->SetActive(false);
    auto* music = holder->AddComponent<AudioSource>();
    music->SetClip(clip);
    music->SetLoop(true);
    holder->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(device->Count(Kind::Start), 1u);
    holder->SetActive(false);
    EXPECT_EQ(device->Count(Kind::Stop), 1u);
    EXPECT_FALSE(music->IsPlaying());
    holder->SetActive(true);
    EXPECT_EQ(device->Count(Kind::Start), 2u);
    // The replay starts from the beginning and does not resume where the deactivation cut it off.
    EXPECT_NEAR(music->GetTime(), 0.0f, 1e-6f);
}

// One falloff case: expected is the factor for the distance alone, before the source's own volume
// is applied.
struct RolloffCase {
    AudioRolloffMode mode;
    float blend;
    float distance;
    float expected;
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    friend void PrintTo(const RolloffCase& c, std::ostream* os) { *os << c.name; }
};

class AudioSourceRolloff : public ::testing::TestWithParam<RolloffCase> {};

TEST_P(AudioSourceRolloff, FallsOffWithTheDistanceToTheListener) {
    const RolloffCase c = GetParam();
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    GameObject* speaker = GameObject::Create("Speaker");
    // The listener is left where it was created, so the y coordinate alone is the distance between
    // the two.
    speaker->GetTransform()->SetPosition({0.0f, c.distance, 0.0f});
    auto* source = speaker->AddComponent<AudioSource>();
    source->SetVolume(0.5f);
    source->SetSpatialBlend(c.blend);
    // With limits of 1 and 11 the linear falloff spans 10 units: at distance 6 the factor is 1 -
    // (6 - 1) / 10 = 0.5.
    source->SetMinDistance(1.0f);
    source->SetMaxDistance(11.0f);
    source->SetRolloff(c.mode);
    EXPECT_NEAR(source->EffectiveVolume(), 0.5f * c.expected, 1e-5f);
}

// Linear stays at 1 inside the minimum and at 0 beyond the maximum. The blend mixes the flat and
// the spatial volume: 0.5 * 1 + 0.5 * 0.5 = 0.75 at distance 6. Logarithmic is minimum / distance,
// so 1 / 4 at distance 4, and it stops falling at the maximum: distance 30 still gives 1 / 11.
INSTANTIATE_TEST_SUITE_P(
    LinearAndLogarithmic, AudioSourceRolloff,
    ::testing::Values(RolloffCase{AudioRolloffMode::Linear, 1.0f, 0.5f, 1.0f, "LinearInsideMinimum"},
                      RolloffCase{AudioRolloffMode::Linear, 1.0f, 6.0f, 0.5f, "LinearHalfWay"},
                      RolloffCase{AudioRolloffMode::Linear, 1.0f, 11.0f, 0.0f, "LinearAtMaximum"},
                      RolloffCase{AudioRolloffMode::Linear, 1.0f, 30.0f, 0.0f, "LinearBeyondMaximum"},
                      RolloffCase{AudioRolloffMode::Linear, 0.5f, 6.0f, 0.75f, "LinearHalfBlended"},
                      RolloffCase{AudioRolloffMode::Linear, 0.0f, 30.0f, 1.0f, "TwoDimensional"},
                      RolloffCase{AudioRolloffMode::Logarithmic, 1.0f, 1.0f, 1.0f, "LogAtMinimum"},
                      RolloffCase{AudioRolloffMode::Logarithmic, 1.0f, 4.0f, 0.25f, "LogFourTimesFarther"},
                      RolloffCase{AudioRolloffMode::Logarithmic, 1.0f, 30.0f, 1.0f / 11.0f,
                                  "LogBeyondMaximum"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Source and listener start at the same place, hence full volume. Moving the listener 6 units
// gives 0.5, which also relies on a default minimum distance of 1. The new volume goes out with
// the next step, without a call on the source.
TEST_F(AudioSourceTest, AThreeDSourceFollowsTheListenerEachFrame) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    source->SetSpatialBlend(1.0f);
    source->SetRolloff(AudioRolloffMode::Linear);
    source->SetMaxDistance(11.0f);
    source->SetLoop(true);
    source->Play();
    EXPECT_FLOAT_EQ(device->Last(Kind::Start)->volume, 1.0f);
    ears->GetTransform()->SetPosition({6.0f, 0.0f, 0.0f});
    Step(1.0 / 60.0);
    ASSERT_NE(device->Last(Kind::Volume), nullptr);
    EXPECT_NEAR(device->Last(Kind::Volume)->volume, 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, ReadsItsFieldsAndResolvesTheClipByName) {
    // The resolver is shared by all sources and refers to this fixture's click, so it is cleared
    // at the end of the test.
    AudioSource::SetClipResolver([&](const std::string& name) { return name == "click" ? click : nullptr; });
    auto prefab = GameObject::CreateDetached("Prefab");
    auto* s = static_cast<AudioSource*>(prefab->AddComponent(std::make_unique<AudioSource>()));
    LogCapture log;
    s->LoadFields(nlohmann::json::parse(R"({"clip": "click", "volume": 2, "pitch": 1.5, "loop": true,
        "playOnAwake": false, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20, "rolloff": "Linear"})"),
                  LoadContext{"prefab.json", "Prefab"});
    EXPECT_EQ(s->Clip(), click);
    // The volume of 2 is clamped to 1 without a warning, as the empty log below confirms.
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->Loop());
    EXPECT_FALSE(s->PlayOnAwake());
    EXPECT_EQ(s->Rolloff(), AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(s->MaxDistance(), 20.0f);
    EXPECT_TRUE(log.Records().empty());

    // Loading again with an unknown clip and rolloff warns about both, and the clip set before is
    // kept.
    s->LoadFields(nlohmann::json::parse(R"({"clip": "nope", "rolloff": "Cubic"})"),
                  LoadContext{"prefab.json", "Prefab"});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "prefab.json: Prefab: audio clip 'nope' was not found"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "prefab.json: Prefab: 'rolloff'"));
    EXPECT_EQ(s->Clip(), click);

    // The copy shares the prefab's clip, and it stays silent since it also takes over playOnAwake
    // = false.
    GameObject* copy = Instantiate(prefab.get());
    EXPECT_EQ(copy->GetComponent<AudioSource>()->Clip(), click);
    EXPECT_FALSE(copy->GetComponent<AudioSource>()->IsPlaying());
    AudioSource::SetClipResolver(nullptr);
}
