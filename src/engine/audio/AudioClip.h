#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"

namespace engine {

// Interleaved 16-bit PCM.
struct PcmData {
    int32_t frequency = 22050;  // frames per second
    int32_t channels = 1;
    std::vector<int16_t> samples;
};

enum class Waveform { Sine, Square, Triangle, Noise };

// A placeholder sound made from a description instead of a file:
// {"wave": "sine" | "square" | "triangle" | "noise", "pitch": Hz, "length": s, "volume": 0..1, "fade": s}.
// `fade` is the length of the linear fade-in and fade-out at the ends (keeps the edges from clicking).
struct SynthSpec {
    Waveform wave = Waveform::Sine;
    float pitch = 440.0f;
    float length = 0.25f;
    float volume = 0.5f;
    float fade = 0.01f;
    int32_t frequency = 22050;
};

// A sound asset (type "audio"): a WAV or OGG file decoded by the back end, or a synthesised placeholder.
// The length is always known; the samples are there when the clip was synthesised or decoded (a
// headless run without a decoder reads only the length of a WAV file from its header).
class AudioClip final : public Asset {
public:
    AudioClip(std::string name, PcmData pcm);
    // A clip whose sound is not held here: only its length and format are known.
    AudioClip(std::string name, float lengthSeconds, int32_t frequency, int32_t channels);

    // Seconds at pitch 1.
    float Length() const { return length_; }
    int32_t Frequency() const { return frequency_; }
    int32_t Channels() const { return channels_; }
    // Frames (samples per channel).
    int32_t SampleCount() const { return sampleCount_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    bool HasSamples() const { return !samples_.empty(); }

    // The back end's decoder (the SDL one installs it): the absolute path of a sound file in, PCM out;
    // nothing when the file cannot be decoded.
    using Decoder = std::function<std::optional<PcmData>(const std::string& absolutePath)>;
    static void SetDecoder(Decoder decoder);
    static bool HasDecoder();

    // Reads a sound file below the content root with the decoder; without one, a WAV file gives its
    // length from its header and other files are refused. Null (logged with the file) when unreadable.
    static std::shared_ptr<AudioClip> LoadFile(std::string name, const std::string& contentPath);
    static std::shared_ptr<AudioClip> Synthesize(std::string name, const SynthSpec& synth);
    // Reads a synthesis description; members of the wrong shape are logged with the file and keep their
    // defaults. Null only when the document is not an object.
    static std::shared_ptr<AudioClip> FromJson(std::string name, const nlohmann::json& doc,
                                               const std::string& file);
    static std::optional<SynthSpec> ReadSynthSpec(const nlohmann::json& doc, const std::string& file);

private:
    std::vector<int16_t> samples_;
    float length_ = 0.0f;
    int32_t frequency_ = 22050;
    int32_t channels_ = 1;
    int32_t sampleCount_ = 0;
};

}  // namespace engine
