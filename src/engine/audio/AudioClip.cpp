/*
 * Makes sound clips from a decoded file, from a WAV header when no decoder is installed, or from a
 * synthesis description. Decoded and synthesised sounds use the constructor that derives length
 * from samples; the header path uses the one that derives a frame count from a length and holds no
 * samples. Unusable input is logged and gives null. The decoder is shared by the whole process, so
 * it has to be set before the files that need it are loaded.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Longer placeholders are refused: a typo in "length" should not allocate minutes of sound.
constexpr float kMaxSynthSeconds = 30.0f;

AudioClip::Decoder& TheDecoder() {
    static AudioClip::Decoder decoder;
    return decoder;
}

// Puts little-endian bytes together whatever the host's byte order: 0x44, 0xAC gives 0xAC44, or
// 44100. The caller checks that the range lies inside the text, and at most 4 bytes fit the
// result.
uint32_t ReadLe(const std::string& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

struct WavFormat {
    int32_t frequency = 0;
    int32_t channels = 0;
    float length = 0.0f;
};

// Only the header of a RIFF/WAVE file: its format and how long its data lasts. Decoding is the back end's.
std::optional<WavFormat> ReadWavHeader(const std::string& bytes) {
    // The size field at offset 4 is not looked at; the walk below is bounded by the bytes actually
    // present.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavFormat format;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = ReadLe(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            format.channels = static_cast<int32_t>(ReadLe(bytes, body + 2, 2));
            format.frequency = static_cast<int32_t>(ReadLe(bytes, body + 4, 4));
            byteRate = ReadLe(bytes, body + 8, 4);
        } else if (id == "data") {
            // The format chunk has to come before the data. A byte rate still at zero means that
            // it did not, or was unusable, and would make the division below divide by zero.
            if (byteRate == 0 || format.channels <= 0 || format.frequency <= 0) return std::nullopt;
            // A truncated file plays what it has.
            const size_t available = std::min<size_t>(size, bytes.size() - body);
            // For example, 88200 bytes at 44100 bytes per second last 2 seconds.
            format.length = static_cast<float>(static_cast<double>(available) / byteRate);
            return format;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

// A small generator of its own, so that placeholder noise is the same in every run and never draws
// from the game's random sequence.
class NoiseSource {
public:
    // A xorshift step. From a nonzero start the state never becomes zero, where it would stick.
    // The division maps the 32-bit range to 0..2, and the subtraction moves that to -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483647.5f - 1.0f;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

std::optional<Waveform> ParseWave(std::string_view text) {
    if (text == "sine") return Waveform::Sine;
    if (text == "square") return Waveform::Square;
    if (text == "triangle") return Waveform::Triangle;
    if (text == "noise") return Waveform::Noise;
    return std::nullopt;
}

}  // namespace

// Length follows from the samples: 44100 samples in 2 channels at 22050 Hz are 22050 frames, so 1
// second. A rate or channel count of zero or less is replaced, which keeps both divisions away
// from zero. Samples that do not fill a last frame are not counted.
AudioClip::AudioClip(std::string name, PcmData pcm)
    : Asset(std::move(name)),
      samples_(std::move(pcm.samples)),
      frequency_(pcm.frequency > 0 ? pcm.frequency : 22050),
      channels_(pcm.channels > 0 ? pcm.channels : 1) {
    sampleCount_ = static_cast<int32_t>(samples_.size() / static_cast<size_t>(channels_));
    length_ = static_cast<float>(sampleCount_) / static_cast<float>(frequency_);
}

// The frame count is rounded from the length: 0.25 s at 22050 Hz is 5512.5, stored as 5513. A
// negative length becomes 0.
AudioClip::AudioClip(std::string name, float lengthSeconds, int32_t frequency, int32_t channels)
    : Asset(std::move(name)),
      length_(std::max(0.0f, lengthSeconds)),
      frequency_(frequency > 0 ? frequency : 22050),
      channels_(channels > 0 ? channels : 1) {
    sampleCount_ = static_cast<int32_t>(std::lround(static_cast<double>(length_) * frequency_));
}

// An empty function takes the decoder away again, which sends LoadFile back to WAV headers.
void AudioClip::SetDecoder(Decoder decoder) {
    TheDecoder() = std::move(decoder);
}

bool AudioClip::HasDecoder() {
    return static_cast<bool>(TheDecoder());
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(std::string name, const std::string& contentPath) {
    const std::string path = ContentRoot::Resolve(contentPath);
    if (path.empty() || !ContentRoot::Exists(contentPath)) {
        Log::Warning(contentPath + ": sound file is missing");
        return nullptr;
    }
    if (TheDecoder()) {
        // With a decoder installed its answer is final: a file it refuses is not tried again
        // through the header.
        std::optional<PcmData> pcm = TheDecoder()(path);
        if (!pcm) {
            Log::Warning(contentPath + ": not a readable sound");
            return nullptr;
        }
        return std::make_shared<AudioClip>(std::move(name), std::move(*pcm));
    }
    const std::optional<std::string> bytes = ContentRoot::ReadText(contentPath);
    std::optional<WavFormat> format = bytes ? ReadWavHeader(*bytes) : std::nullopt;
    if (!format) {
        Log::Warning(contentPath +
                     ": no sound decoder in this build, and not a WAV file whose length can be read");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), format->length, format->frequency, format->channels);
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SynthSpec& synth) {
    PcmData pcm;
    pcm.frequency = synth.frequency > 0 ? synth.frequency : 22050;
    pcm.channels = 1;
    // Limited here as well as in ReadSynthSpec, because a spec filled in by code never passes
    // through that check.
    const float length = Mathf::Clamp(synth.length, 0.0f, kMaxSynthSeconds);
    const auto frames = static_cast<size_t>(std::lround(static_cast<double>(length) * pcm.frequency));
    pcm.samples.resize(frames);
    const double rate = pcm.frequency;
    const double pitch = std::max(0.0f, synth.pitch);
    // Each fade gets at most half of the clip, so the two meet in the middle instead of
    // overlapping. A 0.2 s fade on 2205 frames at 22050 Hz asks for 4410 frames and gets 1102.5.
    const double fadeFrames = std::min(static_cast<double>(std::max(0.0f, synth.fade)) * rate, frames / 2.0);
    const float volume = Mathf::Clamp01(synth.volume);
    NoiseSource noise;
    for (size_t i = 0; i < frames; ++i) {
        // Worked out from the frame number rather than summed step by step, so rounding errors do
        // not pile up over a long sound.
        const double phase = std::fmod(pitch * static_cast<double>(i) / rate, 1.0);
        float wave = 0.0f;
        switch (synth.wave) {
            case Waveform::Sine:
                wave = static_cast<float>(std::sin(2.0 * Mathf::kPI * phase));
                break;
            case Waveform::Square:
                wave = phase < 0.5 ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle: {
                // The quarter turn makes the triangle start at zero and rise, like the sine: phase
                // 0 gives 0, phase 0.25 gives 1 and phase 0.75 gives -1.
                const double shifted = std::fmod(phase + 0.25, 1.0);
                wave = static_cast<float>(1.0 - 4.0 * std::fabs(shifted - 0.5));
                break;
            }
            case Waveform::Noise:
                wave = noise.Next();
                break;
        }
        double envelope = 1.0;
        if (fadeFrames > 0.0) {
            const double fromEnd = static_cast<double>(frames - 1 - i);
            // The smallest of full level, fade-in and fade-out wins. The first and the last frame
            // both come out as silence.
            envelope = std::min({1.0, static_cast<double>(i) / fadeFrames, fromEnd / fadeFrames});
        }
        const double value = std::clamp(wave * volume * envelope * 32767.0, -32768.0, 32767.0);
        pcm.samples[i] = static_cast<int16_t>(std::lround(value));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::optional<SynthSpec> AudioClip::ReadSynthSpec(const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object()) {
        Log::Warning(file + ": a synthesised sound must be a JSON object {\"wave\", \"pitch\", \"length\"}");
        return std::nullopt;
    }
    SynthSpec synth;
    auto warn = [&](const std::string& what) { Log::Warning(file + ": " + what + "; keeps its default"); };
    if (auto v = doc.find("wave"); v != doc.end()) {
        std::optional<Waveform> wave = v->is_string() ? ParseWave(v->get<std::string>()) : std::nullopt;
        if (wave) {
            synth.wave = *wave;
        } else {
            warn("\"wave\" expects \"sine\", \"square\", \"triangle\" or \"noise\"");
        }
    }
    // A missing key keeps its default silently. A value of the wrong type or out of range is
    // logged and dropped, not clamped: "volume": 2 leaves 0.5, not 1.
    auto number = [&](const char* key, float& out, float min, float max) {
        auto v = doc.find(key);
        if (v == doc.end()) return;
        if (!v->is_number() || v->get<float>() < min || v->get<float>() > max) {
            warn(std::string("\"") + key + "\" expects a number from " + std::to_string(min) + " to " +
                 std::to_string(max));
            return;
        }
        out = v->get<float>();
    };
    number("pitch", synth.pitch, 0.0f, 20000.0f);
    number("length", synth.length, 0.0f, kMaxSynthSeconds);
    number("volume", synth.volume, 0.0f, 1.0f);
    number("fade", synth.fade, 0.0f, kMaxSynthSeconds);
    if (auto v = doc.find("sampleRate"); v != doc.end()) {
        // The number must be written as an integer; 44100.0 is refused just as 500 is.
        if (v->is_number_integer() && v->get<int32_t>() >= 8000 && v->get<int32_t>() <= 96000) {
            synth.frequency = v->get<int32_t>();
        } else {
            warn("\"sampleRate\" expects a whole number from 8000 to 96000");
        }
    }
    return synth;
}

std::shared_ptr<AudioClip> AudioClip::FromJson(std::string name, const nlohmann::json& doc,
                                               const std::string& file) {
    std::optional<SynthSpec> synth = ReadSynthSpec(doc, file);
    if (!synth) return nullptr;
    return Synthesize(std::move(name), *synth);
}

}  // namespace engine
