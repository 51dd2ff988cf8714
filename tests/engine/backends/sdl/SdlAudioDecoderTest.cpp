/*
 * Writes small WAV and AIFF files byte by byte, decodes them with the SDL decoder and compares the
 * samples. WAV files decode without an audio output and keep their own frequency and channels.
 * Other formats need an open device and come back in that device's format, so the last test first
 * decodes without a device and then opens one.
 */
#include "engine/backends/sdl/SdlAudioDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Lowest byte first, as WAV stores its numbers.
void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Highest byte first, as AIFF stores its numbers: PutBig(out, 18, 4) appends 00 00 00 12.
void PutBig(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV file: the RIFF header, the format chunk and the data chunk.
std::string Wav(int channels, int frequency, int bitsPerSample, const std::string& data) {
    std::string wav = "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the data.
    PutLittle(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    PutLittle(wav, 16, 4);
    PutLittle(wav, 1, 2);
    PutLittle(wav, static_cast<uint32_t>(channels), 2);
    PutLittle(wav, static_cast<uint32_t>(frequency), 4);
    PutLittle(wav, static_cast<uint32_t>(frequency * channels * bitsPerSample / 8), 4);
    PutLittle(wav, static_cast<uint32_t>(channels * bitsPerSample / 8), 2);
    PutLittle(wav, static_cast<uint32_t>(bitsPerSample), 2);
    wav += "data";
    PutLittle(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

// A mono 16-bit AIFF file at 44100 Hz: a format SDL_mixer reads and plain SDL does not.
std::string Aiff(const std::vector<int16_t>& samples) {
    std::string sound;
    for (int16_t s : samples)
        PutBig(sound, static_cast<uint16_t>(s), 2);
    std::string body = "AIFFCOMM";
    // The chunk's 18 bytes are 2 for channels, 4 for the frame count, 2 for bits per sample and 10
    // for the rate.
    PutBig(body, 18, 4);
    PutBig(body, 1, 2);
    PutBig(body, static_cast<uint32_t>(samples.size()), 4);
    PutBig(body, 16, 2);
    // The length is given explicitly because the literal contains zero bytes, at the first of
    // which the string would otherwise end.
    body += std::string("\x40\x0E\xAC\x44\x00\x00\x00\x00\x00\x00", 10);  // 44100 as an 80-bit float
    body += "SSND";
    // The extra 8 bytes are the offset and block size fields written next, both zero, ahead of the
    // samples.
    PutBig(body, static_cast<uint32_t>(8 + sound.size()), 4);
    PutBig(body, 0, 4);
    PutBig(body, 0, 4);
    body += sound;
    std::string aiff = "FORM";
    // The outer size covers the whole body, so the body has to be complete before the header is
    // written.
    PutBig(aiff, static_cast<uint32_t>(body.size()), 4);
    return aiff + body;
}

std::string Int16s(const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t s : samples)
        PutLittle(data, static_cast<uint16_t>(s), 2);
    return data;
}

class SdlAudioDecoderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& file, const std::string& bytes) const {
        const std::string path = dir.File(file);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempFolder dir;
};

}  // namespace

TEST_F(SdlAudioDecoderTest, ReadsSixteenBitWavAsItIs) {
    // Includes both ends of the 16-bit range, so scaling or clipping would show.
    const std::vector<int16_t> samples{1000, -1000, 32767, -32768, 0, 7};
    const std::optional<PcmData> pcm =
        SdlAudioDecoder::Decode(Write("stereo.wav", Wav(2, 22050, 16, Int16s(samples))));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frequency, 22050);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->samples, samples);
}

TEST_F(SdlAudioDecoderTest, WidensEightBitWavToSixteenBits) {
    // Eight-bit WAV samples are unsigned with silence at 128, so a byte b becomes (b - 128) * 256:
    // FF gives 127 * 256 = 32512, 00 gives -32768 and C0 gives 16384.
    const std::optional<PcmData> pcm =
        SdlAudioDecoder::Decode(Write("mono8.wav", Wav(1, 8000, 8, std::string("\x80\xFF\x00\xC0", 4))));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frequency, 8000);
    EXPECT_EQ(pcm->channels, 1);
    const std::vector<int16_t> expected{0, 32512, -32768, 16384};
    ASSERT_EQ(pcm->samples.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(pcm->samples[i], expected[i], 1) << i;
}

TEST_F(SdlAudioDecoderTest, IsTheClipDecoderOnceTheCodecsAreInstalled) {
    // Starts from a state without a decoder, so the second check proves that InstallCodecs put it
    // there.
    EXPECT_FALSE(AudioClip::HasDecoder());
    SdlBackend::InstallCodecs();
    EXPECT_TRUE(AudioClip::HasDecoder());
}

TEST_F(SdlAudioDecoderTest, ReadsOtherFormatsOnlyThroughAnOpenOutput) {
    const std::vector<int16_t> samples{100, -200, 300, -400};
    const std::string path = Write("tone.aiff", Aiff(samples));
    const std::string junk = Write("junk.ogg", "not a sound at all");
    LogCapture log;
    EXPECT_FALSE(SdlAudioDecoder::Decode(path)) << "no output open";
    EXPECT_FALSE(SdlAudioDecoder::Decode(Write("absent.wav", "")));

    // Must be set before the device opens, as SDL picks its driver then. The dummy driver needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // Held until the end of the test, because the AIFF decodes only while the output is open.
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    const std::optional<PcmData> pcm = SdlAudioDecoder::Decode(path);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frequency, device->OutputFrequency());
    EXPECT_EQ(pcm->channels, device->OutputChannels());
    // The mono sample is repeated for every output channel, so the fourth one starts at channels *
    // 3, index 6 in stereo. The count also relies on the output running at the file's 44100 Hz,
    // since resampling would change it.
    ASSERT_EQ(pcm->samples.size(), samples.size() * static_cast<size_t>(pcm->channels));
    EXPECT_EQ(pcm->samples[0], 100);
    EXPECT_EQ(pcm->samples[static_cast<size_t>(pcm->channels) * 3], -400);
    EXPECT_FALSE(SdlAudioDecoder::Decode(junk));
    // The decoder itself stays silent and reports failure only by its empty result.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
        << "the clip loader reports unreadable files with the asset's name";
}
