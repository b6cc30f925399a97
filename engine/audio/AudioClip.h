// A sound as the engine holds it: 16-bit PCM frames, interleaved by channel, with their rate.
//
// Clips are assets: the content loader turns every WAV file of the game's data into one, named by
// the file's asset name. The PCM stays in memory for the life of the clip; the web back end copies
// it once into the browser's own buffer the first time a voice plays it.
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv {

class AudioClip : public Asset {
public:
    static constexpr const char* kKindName = "AudioClip";

    AudioClip();
    ~AudioClip() override;

    // A clip from samples made in code (tests, generated sounds). `samples` are interleaved;
    // their count must be a multiple of `channels`. Null for 0 channels or a rate of 0.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate);
    // A silent clip of the given length, for tests that only care about timing.
    static std::unique_ptr<AudioClip> Silent(std::string name, double seconds, int sampleRate = 44100);

    // Unique for the life of the process, so a back end can key its own copy of the clip on it
    // even after the clip's memory has been reused.
    uint32_t Id() const { return id_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return channels_ ? samples_.size() / size_t(channels_) : 0; }
    // Seconds: frames / sample rate.
    double Length() const { return sampleRate_ ? double(Frames()) / double(sampleRate_) : 0.0; }
    const std::vector<int16_t>& Samples() const { return samples_; }

    // Back ends that keep a copy of a clip are told when it goes away.
    using ReleaseHook = void (*)(uint32_t clipId);
    static void SetReleaseHook(ReleaseHook hook);

private:
    uint32_t id_;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::vector<int16_t> samples_;
};

// Parses a RIFF/WAVE file of 16-bit PCM (1 or 2 channels, any rate from 1 to 384000 Hz). On bad
// input returns null and sets `error` to a message naming what is wrong; never throws.
std::unique_ptr<AudioClip> ParseWav(const std::string& name, std::span<const uint8_t> bytes, std::string* error);

// The content loader's entry for audio files: parses and adds the clip to `catalog` under `name`.
bool LoadAudioClip(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog,
                   std::string* error);

}  // namespace kv
