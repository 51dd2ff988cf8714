/*
 * Plays clips as voices on SDL_mixer channels: a start converts the samples to the output's
 * format, takes a free channel and records the voice, and later calls find the voice by its id and
 * act on that channel. Channels are reused once their sound ends, so a table keeps the voice that
 * last started on each one, and a voice may touch its channel only while the table still names it.
 * Ended voices and the cached chunks of dead clips are cleared at the next start. One flag for the
 * whole process limits it to one open device at a time.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr int32_t kOutputFrequency = 44100;
constexpr int32_t kOutputChannels = 2;
// In sample frames: 1024 at 44100 Hz is about 23 ms of sound per mixed buffer.
constexpr int32_t kChunkSize = 1024;
constexpr int32_t kFirstChannelCount = 32;
constexpr int32_t kMaxChannelCount = 256;

bool& OpenFlag() {
    static bool open = false;
    return open;
}

}  // namespace

// The mixer keeps a pointer to `chunk` and reads `bytes` through it, so neither may move, be
// resized or be freed while a channel plays it.
struct SdlAudioDevice::Chunk {
    std::vector<uint8_t> bytes;
    Mix_Chunk chunk{};
};

// The weak pointer lets the clip die while it is cached, and shows when the entry has gone stale.
struct SdlAudioDevice::CachedClip {
    std::weak_ptr<const AudioClip> clip;
    std::unique_ptr<Chunk> chunk;
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (OpenFlag()) {
        error = "the audio output is already open";
        return nullptr;
    }
    // SDL counts these starts, so each one is matched by one SDL_QuitSubSystem: below when the
    // mixer fails to open, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kOutputFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The output may differ from what was asked for; conversions aim at the values read back here.
    Mix_QuerySpec(&frequency, &format, &channels);
    OpenFlag() = true;
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

bool SdlAudioDevice::IsOpen() {
    return OpenFlag();
}

SdlAudioDevice::SdlAudioDevice(int32_t frequency, uint16_t format, int32_t channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    // Indexed by mixer channel; 0 means no voice yet, which is free for this because ids start at
    // 1.
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Halting first: the mixer must let go of every chunk before they are freed.
    Mix_HaltChannel(-1);
    voices_.clear();
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    OpenFlag() = false;
}

std::unique_ptr<SdlAudioDevice::Chunk> SdlAudioDevice::Convert(const std::vector<int16_t>& samples,
                                                               int32_t frequency, int32_t channels) const {
    if (samples.empty() || frequency <= 0 || channels <= 0) return nullptr;
    SDL_AudioCVT cvt;
    // The result is 1 when there is something to convert, 0 when the formats already match and
    // negative when SDL cannot do it.
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), frequency, format_,
                                        static_cast<Uint8>(channels_), frequency_);
    if (built < 0) return nullptr;
    auto chunk = std::make_unique<Chunk>();
    const size_t bytes = samples.size() * sizeof(int16_t);
    // Room for the largest stage of the in-place conversion: with a len_mult of 4, 2000 input
    // bytes get 8000.
    chunk->bytes.resize(bytes * static_cast<size_t>(built == 1 ? cvt.len_mult : 1));
    std::memcpy(chunk->bytes.data(), samples.data(), bytes);
    size_t length = bytes;
    if (built == 1) {
        cvt.buf = chunk->bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        length = static_cast<size_t>(cvt.len_cvt);
    }
    chunk->bytes.resize(length);
    // Marks the bytes as not the mixer's to free. `abuf` is set only after the last resize, so it
    // points at the final storage.
    chunk->chunk.allocated = 0;
    chunk->chunk.abuf = chunk->bytes.data();
    chunk->chunk.alen = static_cast<Uint32>(length);
    chunk->chunk.volume = MIX_MAX_VOLUME;
    return chunk;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = cache_.find(clip.get());
    // The key is a bare address, which a new clip can get after an old one dies; the locked
    // pointer tells them apart. Replacing a stale entry frees no chunk in use, because a playing
    // voice holds its clip.
    if (it != cache_.end() && it->second.clip.lock() == clip) return &it->second.chunk->chunk;
    std::unique_ptr<Chunk> chunk = Convert(clip->Samples(), clip->Frequency(), clip->Channels());
    if (!chunk) return nullptr;
    CachedClip& cached = cache_[clip.get()];
    cached.clip = clip;
    cached.chunk = std::move(chunk);
    return &cached.chunk->chunk;
}

// Voices go first: dropping one may release the last hold on its clip, which the second loop then
// finds expired.
void SdlAudioDevice::Prune() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = Owns(it->first, it->second) ? std::next(it) : voices_.erase(it);
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        it = it->second.clip.expired() ? cache_.erase(it) : std::next(it);
    }
}

// False once the sound has ended or a later voice has taken the channel, so an old id cannot stop
// or change someone else's sound.
bool SdlAudioDevice::Owns(AudioVoice id, const Voice& voice) const {
    if (voice.channel < 0 || static_cast<size_t>(voice.channel) >= channelOwner_.size()) return false;
    // Mix_Playing counts a paused channel as playing.
    return channelOwner_[static_cast<size_t>(voice.channel)] == id && Mix_Playing(voice.channel) != 0;
}

int32_t SdlAudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, int32_t level) {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // An argument of -1 only asks for the count. Channels double from 32 to 64, 128 and 256;
        // after that a new voice gets none, and playing sounds are not cut off to make room.
        const int count = Mix_AllocateChannels(-1);
        if (count < kMaxChannelCount) {
            const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannelCount));
            channelOwner_.resize(static_cast<size_t>(grown), 0);
            channel = Mix_GroupAvailable(-1);
        }
    }
    if (channel < 0) return -1;
    // The volume goes on before the sound starts, so no buffer is mixed at the last voice's level.
    Mix_Volume(channel, level);
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

// Voice volume 0.5 with master 0.5 gives 0.25, which is 32 of 128; a product above 1 is held at
// 128.
int32_t SdlAudioDevice::Level(const Voice& voice) const {
    const float level = std::clamp(voice.volume * master_, 0.0f, 1.0f);
    return static_cast<int32_t>(std::lround(level * MIX_MAX_VOLUME));
}

void SdlAudioDevice::ApplyVolume(const Voice& voice) const {
    Mix_Volume(voice.channel, Level(voice));
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(AudioVoice id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && Owns(id, it->second) ? &it->second : nullptr;
}

AudioVoice SdlAudioDevice::Start(const AudioPlayRequest& request) {
    Prune();
    const AudioVoice id = nextVoice_++;
    const std::shared_ptr<const AudioClip>& clip = request.clip;
    // A voice with nothing to sound keeps its id (the source times it by the clip's length) and is
    // otherwise forgotten at once.
    if (!clip || !clip->HasSamples() || request.pitch <= 0.0f) return id;

    Voice voice;
    voice.volume = request.volume;
    voice.pitch = request.pitch;
    voice.clip = clip;
    Mix_Chunk* chunk = nullptr;
    // Only an unchanged clip played from its beginning can share the cached chunk; a negative
    // start time counts as the beginning.
    if (request.pitch == 1.0f && request.startTime <= 0.0f) {
        chunk = ChunkFor(clip);
    } else {
        const int32_t channels = std::max(clip->Channels(), 1);
        const std::vector<int16_t>& all = clip->Samples();
        const int64_t frames = static_cast<int64_t>(all.size()) / channels;
        // In frames, so the cut never falls between the channels of one frame: 1.5 s at 44100 Hz
        // is frame 66150.
        const int64_t startFrame = std::clamp<int64_t>(
            std::llround(std::max(request.startTime, 0.0f) * clip->Frequency()), 0, frames);
        // For a loop that starts at or past the end, the split is at the end and the whole clip is
        // played from its first frame.
        if (startFrame >= frames && !request.loop) return id;
        // A loop that starts inside the clip plays the rest and then the whole clip again and again:
        // the same as looping the clip turned round to begin there.
        const auto split = all.begin() + static_cast<std::ptrdiff_t>(startFrame * channels);
        std::vector<int16_t> samples(split, all.end());
        // Six frames started at frame 2 become 2 3 4 5 0 1.
        if (request.loop) samples.insert(samples.end(), all.begin(), split);
        // Playing at pitch p is playing the samples as if recorded p times faster.
        const auto frequency =
            static_cast<int32_t>(std::lround(clip->Frequency() * static_cast<double>(request.pitch)));
        // A 44100 Hz clip at pitch 1.5 is passed as 66150 Hz; for a 44100 Hz output that leaves
        // two thirds of the frames, so it sounds higher and ends sooner.
        voice.own = Convert(samples, frequency, channels);
        if (voice.own) chunk = &voice.own->chunk;
    }
    if (chunk == nullptr) return id;
    const int32_t channel = PlayOnFreeChannel(chunk, request.loop, Level(voice));
    if (channel < 0) return id;
    voice.channel = channel;
    // From here an ended voice that used this channel no longer owns it.
    channelOwner_[static_cast<size_t>(channel)] = id;
    // The mixer is already reading the chunk; the move passes on only the pointer to it, so its
    // address stays the same.
    voices_.emplace(id, std::move(voice));
    return id;
}

void SdlAudioDevice::Stop(AudioVoice id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Halt before the erase, which frees the voice's own copy if it has one.
    if (Owns(id, it->second)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void SdlAudioDevice::Pause(AudioVoice id) {
    if (const Voice* voice = Find(id)) Mix_Pause(voice->channel);
}

void SdlAudioDevice::Resume(AudioVoice id) {
    if (const Voice* voice = Find(id)) Mix_Resume(voice->channel);
}

void SdlAudioDevice::SetVolume(AudioVoice id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Kept without the master volume, so that a later master change can work out the level afresh.
    it->second.volume = volume;
    if (Owns(id, it->second)) ApplyVolume(it->second);
}

void SdlAudioDevice::SetPitch(AudioVoice id, float pitch) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.pitch = pitch;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    // Not capped at 1, as Level clamps the product: master 2 with a voice at 0.25 gives 64 of 128.
    master_ = std::max(volume, 0.0f);
    for (const auto& [id, voice] : voices_) {
        if (Owns(id, voice)) ApplyVolume(voice);
    }
}

bool SdlAudioDevice::IsSounding(AudioVoice id) const {
    const Voice* voice = Find(id);
    return voice != nullptr && Mix_Paused(voice->channel) == 0;
}

bool SdlAudioDevice::IsPaused(AudioVoice id) const {
    const Voice* voice = Find(id);
    return voice != nullptr && Mix_Paused(voice->channel) != 0;
}

int32_t SdlAudioDevice::ChannelVolume(AudioVoice id) const {
    const Voice* voice = Find(id);
    // A volume of -1 reads the channel's level without changing it.
    return voice != nullptr ? Mix_Volume(voice->channel, -1) : -1;
}

}  // namespace engine
