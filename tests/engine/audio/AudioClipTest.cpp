/*
 * Builds clips from a synthesis spec, from JSON and from files, and checks their length, format,
 * samples and logged warnings. File tests write small files into a temporary folder that serves as
 * the content root, then load them by bare name. The decoder is state shared by the whole
 * AudioClip class, so the test that installs one clears it at its end; the WAV header test asserts
 * that none is set.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Volume 0.5 puts the crest at half of the 16-bit range, 0.5 * 32767 = 16383.5, which is the peak
// the sample checks below compare with.
SynthSpec Synth(Waveform wave, float pitch, float length, float fade = 0.0f) {
    SynthSpec synth;
    synth.wave = wave;
    synth.pitch = pitch;
    synth.length = length;
    synth.volume = 0.5f;
    synth.fade = fade;
    synth.frequency = 22050;
    return synth;
}

// A content root of its own with the given files (name, bytes).
class TempContent {
public:
    // LoadFile is given bare names such as "music.ogg", so the content root must point at this
    // folder before a test loads anything.
    TempContent() { ContentRoot::Set(root_.String()); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the test loads the file. Binary mode keeps them unchanged on every platform.
        std::ofstream(root_.File(name), std::ios::binary) << bytes;
    }

private:
    TempFolder root_;
};

// Appends the lowest byte first, as WAV fields need. Le(4000, 2) gives A0 0F, since 4000 is
// 0x0FA0; bits above the requested bytes are dropped.
std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A 16-bit PCM WAV header with `dataBytes` bytes of silence.
std::string Wav(uint32_t frequency, uint16_t channels, uint32_t dataBytes) {
    // Two bytes per sample: 8000 Hz mono is 16000 bytes a second, so 4000 bytes of data last 0.25
    // s.
    const uint32_t byteRate = frequency * channels * 2;
    // The LIST chunk between the format and the data means that a reader has to step from chunk to
    // chunk by size; one that expects the data right behind the format chunk would fail.
    return "RIFF" + Le(36 + dataBytes, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) +
           Le(frequency, 4) + Le(byteRate, 4) + Le(channels * 2u, 2) + Le(16, 2) + "LIST" + Le(4, 4) +
           "INFO" + "data" + Le(dataBytes, 4) + std::string(dataBytes, '\0');
}

}  // namespace

TEST(AudioClip, ASynthesisedClipHasTheLengthAndSamplesAskedFor) {
    const auto clip = AudioClip::Synthesize("beep", Synth(Waveform::Sine, 220.5f, 0.5f));
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleCount(), 11025);
    // An assertion rather than an expectation, because the indexing below would read outside a
    // vector that is too short.
    ASSERT_EQ(clip->Samples().size(), 11025u);
    // 220.5 Hz at 22050 Hz is a period of 100 samples; a quarter of it is the crest.
    EXPECT_EQ(clip->Samples()[0], 0);
    EXPECT_NEAR(clip->Samples()[25], 16383.5, 1.0);
    EXPECT_NEAR(clip->Samples()[75], -16383.5, 1.0);
}

// At 220.5 Hz a period is again 100 samples, so sample 10 lies in the square's high half and
// sample 60 in its low half.
TEST(AudioClip, SynthesisesEachWaveform) {
    const auto square = AudioClip::Synthesize("s", Synth(Waveform::Square, 220.5f, 0.1f));
    EXPECT_NEAR(square->Samples()[10], 16384, 1);
    EXPECT_NEAR(square->Samples()[60], -16384, 1);

    // The triangle starts at zero and rises like the sine: crest at 25, zero at 50, trough at 75.
    const auto triangle = AudioClip::Synthesize("t", Synth(Waveform::Triangle, 220.5f, 0.1f));
    EXPECT_NEAR(triangle->Samples()[0], 0, 1);
    EXPECT_NEAR(triangle->Samples()[25], 16384, 1);
    EXPECT_NEAR(triangle->Samples()[50], 0, 1);
    EXPECT_NEAR(triangle->Samples()[75], -16384, 1);

    const auto noise = AudioClip::Synthesize("n", Synth(Waveform::Noise, 0.0f, 0.1f));
    const auto again = AudioClip::Synthesize("n", Synth(Waveform::Noise, 0.0f, 0.1f));
    EXPECT_EQ(noise->Samples(), again->Samples());  // the same in every run
    // Two silent buffers would also compare equal, so the extremes must show that the noise swings
    // past about half of its 16384 peak on both sides.
    int16_t lowest = 0;
    int16_t highest = 0;
    for (int16_t s : noise->Samples()) {
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_LT(lowest, -8000);
    EXPECT_GT(highest, 8000);
    EXPECT_LE(highest, 16384);
}

// The 0.01 s fade covers 220 samples at 22050 Hz, so sample 110 has half the peak. The checks take
// absolute values because the square may be in either half of its period; the middle sample falls
// about where one period meets the next.
TEST(AudioClip, FadesInAndOutAtTheEnds) {
    const auto clip = AudioClip::Synthesize("s", Synth(Waveform::Square, 100.0f, 0.2f, 0.01f));
    const auto& s = clip->Samples();
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    EXPECT_NEAR(std::abs(s[110]), 16384 / 2, 200);  // half way through the 220-sample fade
    EXPECT_NEAR(std::abs(s[s.size() / 2]), 16384, 1);
}

TEST(AudioClip, ReadsASynthesisDescriptionAndLogsBadMembers) {
    const auto clip = AudioClip::FromJson(
        "click", nlohmann::json::parse(R"({"wave": "square", "pitch": 880, "length": 0.05, "volume": 0.3})"),
        "assets/sound/click.json");
    ASSERT_TRUE(clip);
    // 0.05 s is 1102.5 samples, which is no whole number, so the length may be off by up to one
    // sample.
    EXPECT_NEAR(clip->Length(), 0.05f, 1.0f / 22050);

    // A bad member costs only a warning: the unknown wave and the excessive length are refused and
    // the clip is still made, with the length taken from a default SynthSpec. A root that is not
    // an object gives no clip at all.
    LogCapture log;
    const auto odd = AudioClip::FromJson("odd", nlohmann::json::parse(R"({"wave": "saw", "length": 100})"),
                                         "assets/sound/odd.json");
    ASSERT_TRUE(odd);
    EXPECT_NEAR(odd->Length(), SynthSpec{}.length, 1.0f / 22050);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/sound/odd.json: \"wave\" expects"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/sound/odd.json: \"length\" expects"));
    EXPECT_FALSE(AudioClip::FromJson("bad", nlohmann::json::parse("[1]"), "assets/sound/bad.json"));
}

TEST(AudioClip, DecodesFilesThroughTheBackEndsDecoder) {
    TempContent content;
    content.Write("music.ogg", "not really ogg");
    std::string decodedPath;
    AudioClip::SetDecoder([&](const std::string& path) -> std::optional<PcmData> {
        decodedPath = path;
        PcmData pcm;
        pcm.frequency = 44100;
        pcm.channels = 2;
        // The count covers both channels: 2 * 4410 values are 4410 per channel, or 0.1 s at 44100
        // Hz.
        pcm.samples.assign(2 * 4410, 0);
        return pcm;
    });
    const auto clip = AudioClip::LoadFile("music", "music.ogg");
    ASSERT_TRUE(clip);
    EXPECT_NE(decodedPath.find("music.ogg"), std::string::npos);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_TRUE(clip->HasSamples());

    // An empty result is how a decoder reports a file that it cannot read; LoadFile turns it into
    // a null clip and a warning with the file's name.
    AudioClip::SetDecoder([](const std::string&) { return std::optional<PcmData>{}; });
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile("music", "music.ogg"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "music.ogg: not a readable sound"));
    AudioClip::SetDecoder(nullptr);
}

TEST(AudioClip, WithoutADecoderReadsTheLengthOfAWavFileFromItsHeader) {
    TempContent content;
    // Length comes from data bytes / (channels * 2) / frequency: 4000 / 2 / 8000 = 0.25 s for the
    // mono file, and 88200 / 4 / 22050 = 1 s for the stereo one.
    content.Write("hit.wav", Wav(8000, 1, 4000));
    content.Write("stereo.wav", Wav(22050, 2, 22050 * 4));
    // Has the RIFF mark but JUNK where WAVE belongs, so no length can be read from it. The warning
    // differs from that for a missing file.
    content.Write("fake.wav", "RIFF0000JUNK");
    ASSERT_FALSE(AudioClip::HasDecoder());

    const auto hit = AudioClip::LoadFile("hit", "hit.wav");
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->Length(), 0.25f);
    EXPECT_EQ(hit->SampleCount(), 2000);
    // The header gives length and sample count, but no sample data is kept without a decoder.
    EXPECT_FALSE(hit->HasSamples());
    const auto stereo = AudioClip::LoadFile("stereo", "stereo.wav");
    ASSERT_TRUE(stereo);
    EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
    EXPECT_EQ(stereo->Channels(), 2);

    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile("fake", "fake.wav"));
    EXPECT_FALSE(AudioClip::LoadFile("gone", "gone.wav"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "fake.wav: no sound decoder"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "gone.wav: sound file is missing"));
}
