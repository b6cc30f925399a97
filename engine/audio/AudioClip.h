// A sound as the engine holds it: its channel count, rate and length in frames, and its samples as
// 16-bit PCM interleaved by channel, or still compressed as Ogg Vorbis.
//
// Clips are assets: the content loader turns every audio file of the game's data (Ogg Vorbis, or
// 16-bit PCM WAV) into one, named by the file's asset name. A Vorbis clip knows its exact length
// from its headers at load time and keeps only its compressed bytes: the web back end hands them
// to the browser's decoder the first time a voice plays the clip, and Samples() decodes them on
// first use elsewhere (the CPU mixer, tests). Headless runs need lengths only and decode nothing.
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
    // The clip's length in frames, known without decoding.
    size_t Frames() const { return frames_; }
    // Seconds: frames / sample rate.
    double Length() const { return sampleRate_ ? double(Frames()) / double(sampleRate_) : 0.0; }
    // Interleaved PCM, decoded on the first call for a Vorbis clip. Holds Frames() * Channels()
    // samples, fewer only when a damaged stream stopped decoding early (logged once).
    const std::vector<int16_t>& Samples() const;
    // The Ogg Vorbis file the clip was loaded from; empty for a PCM clip.
    const std::vector<uint8_t>& Encoded() const { return encoded_; }

    // Back ends that keep a copy of a clip are told when it goes away.
    using ReleaseHook = void (*)(uint32_t clipId);
    static void SetReleaseHook(ReleaseHook hook);

private:
    friend std::unique_ptr<AudioClip> ParseOggVorbis(const std::string&, std::span<const uint8_t>, std::string*);

    uint32_t id_;
    int channels_ = 1;
    int sampleRate_ = 0;
    size_t frames_ = 0;
    std::vector<uint8_t> encoded_;
    mutable bool decoded_ = true;  // false until a Vorbis clip's samples have been decoded
    mutable std::vector<int16_t> samples_;
};

// Parses a RIFF/WAVE file of 16-bit PCM (1 or 2 channels, any rate from 1 to 384000 Hz). On bad
// input returns null and sets `error` to a message naming what is wrong; never throws.
std::unique_ptr<AudioClip> ParseWav(const std::string& name, std::span<const uint8_t> bytes, std::string* error);

// Reads an Ogg Vorbis file's headers (1 or 2 channels) and keeps its bytes; decodes nothing. On bad
// input returns null and sets `error` to a message naming what is wrong; never throws.
std::unique_ptr<AudioClip> ParseOggVorbis(const std::string& name, std::span<const uint8_t> bytes, std::string* error);

// The content loader's entry for audio files (Ogg Vorbis or WAV, told apart by their first bytes):
// parses and adds the clip to `catalog` under `name`.
bool LoadAudioClip(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog, std::string* error);

}  // namespace kv
