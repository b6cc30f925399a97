/*
 * Builds sound clips from samples in memory, from WAV files and from Ogg Vorbis files. The first
 * two store PCM at once through FromSamples; a Vorbis clip stores its compressed bytes and header
 * facts, and Samples() decodes them on the first request. LoadAudioClip picks the parser and hands
 * the finished clip to the catalog. Clips share one id counter and one release hook, which the
 * destructor calls with the clip's id.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cmath>
#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Atomic, so clips constructed on different threads still get different ids.
std::atomic<uint32_t> gNextClipId{1};
AudioClip::ReleaseHook gReleaseHook = nullptr;

constexpr uint16_t kFormatPcm = 1;
// This tag says that the real format is stored further on in the format chunk, in the sub-format
// field.
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 384000;

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The false result is ignored by the parsers below, which return null themselves.
bool Fail(std::string* error, const std::string& name, const std::string& message) {
    if (error) *error = "audio clip \"" + name + "\": " + message;
    return false;
}

}  // namespace

AudioClip::AudioClip() : id_(gNextClipId++) {}

AudioClip::~AudioClip() {
    if (gReleaseHook) gReleaseHook(id_);
}

// There is one hook for the whole process: setting another replaces it, and null turns the notice
// off.
void AudioClip::SetReleaseHook(ReleaseHook hook) { gReleaseHook = hook; }

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int sampleRate) {
    if (channels <= 0 || sampleRate <= 0) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    // Cuts an incomplete last frame: 7 samples in stereo become 6, which is 3 frames. `decoded_`
    // keeps its default of true, so Samples() returns these as they are.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    clip->frames_ = samples.size() / size_t(channels);
    clip->samples_ = std::move(samples);
    return clip;
}

// Although const, the first call on a Vorbis clip fills the mutable members, so it must not
// overlap another call on the same clip.
const std::vector<int16_t>& AudioClip::Samples() const {
    if (decoded_) return samples_;
    // Set before decoding, so a damaged stream is tried and logged once instead of on each call.
    decoded_ = true;
    int channels = 0, rate = 0;
    std::string error;
    if (!DecodeOggVorbis(encoded_, samples_, channels, rate, &error))
        Log::Error("[Audio] audio clip \"" + Name() + "\": " + error);
    else if (channels != channels_ || rate != sampleRate_)
        Log::Error("[Audio] audio clip \"" + Name() + "\": the decoder disagrees with the headers");
    // Stands outside the chain above so that it also covers a decoder that failed before it
    // reported a format, with both values still 0. If the format matches, samples decoded before a
    // failure are kept.
    if (channels != channels_ || rate != sampleRate_) samples_.clear();
    // The headers' length is the clip's length: never hand out more than it.
    samples_.resize(std::min(samples_.size(), frames_ * size_t(channels_)));
    return samples_;
}

std::unique_ptr<AudioClip> ParseOggVorbis(const std::string& name, std::span<const uint8_t> bytes, std::string* error) {
    OggVorbisInfo info;
    std::string why;
    if (!ReadOggVorbisInfo(bytes, info, &why)) {
        Fail(error, name, why);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(name);
    clip->channels_ = info.channels;
    clip->sampleRate_ = info.sampleRate;
    clip->frames_ = size_t(info.frames);
    clip->encoded_.assign(bytes.begin(), bytes.end());
    // Sends the first Samples() call to the decoder; until then `samples_` is empty while
    // `frames_` already holds the length.
    clip->decoded_ = false;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int sampleRate) {
    // Rounds to the nearest frame, so 0.5 seconds at 44100 gives 22050 frames; a negative length
    // counts as 0.
    auto frames = size_t(std::llround(std::max(seconds, 0.0) * sampleRate));
    return FromSamples(std::move(name), std::vector<int16_t>(frames, 0), 1, sampleRate);
}

// Walks the chunks once, remembering the format and where the data lies, and converts samples
// after the walk. The two chunks may therefore come in either order, and chunks with other names
// are skipped.
std::unique_ptr<AudioClip> ParseWav(const std::string& name, std::span<const uint8_t> bytes, std::string* error) {
    const uint8_t* p = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        Fail(error, name, "not a RIFF/WAVE file");
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail at the end of the file is ignored.
    while (at + 8 <= size) {
        const uint8_t* chunk = p + at;
        uint32_t chunkSize = ReadU32(chunk + 4);
        size_t bodyAt = at + 8;
        // Checked against the bytes that remain, so the body reads below stay inside the file and
        // `at` cannot overflow.
        if (chunkSize > size - bodyAt) {
            Fail(error, name,
                 "truncated: chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" claims " +
                     std::to_string(chunkSize) + " bytes, " + std::to_string(size - bodyAt) + " remain");
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                Fail(error, name, "format chunk too short (" + std::to_string(chunkSize) + " bytes)");
                return nullptr;
            }
            const uint8_t* f = p + bodyAt;
            uint16_t format = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            uint16_t blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            // The sub-format lies at byte 24 of the body. An extensible chunk shorter than 40
            // bytes keeps its tag and is refused by the next check.
            if (format == kFormatExtensible && chunkSize >= 40)
                format = ReadU16(f + 24);  // sub-format GUID's first field
            if (format != kFormatPcm || bits != 16) {
                Fail(error, name,
                     "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                         " bits); only 16-bit PCM is read");
                return nullptr;
            }
            if (channels < 1 || channels > 2) {
                Fail(error, name, "unsupported channel count " + std::to_string(channels) + " (1 or 2)");
                return nullptr;
            }
            if (rate == 0 || rate > kMaxSampleRate) {
                Fail(error, name, "bad sample rate " + std::to_string(rate));
                return nullptr;
            }
            // One frame is 2 bytes per channel, so mono must say 2 and stereo 4.
            if (blockAlign != channels * 2) {
                Fail(error, name,
                     "block alignment " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                         " channels of 16 bits");
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = p + bodyAt;
            dataSize = chunkSize;
        }
        // A 5-byte body moves on by 6. If the last chunk lacks its padding byte, `at` ends up past
        // the size and the loop stops.
        at = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        Fail(error, name, "no format chunk");
        return nullptr;
    }
    // Tests for the chunk, not its length: an empty data chunk passes and gives a clip of 0
    // frames.
    if (!data) {
        Fail(error, name, "no data chunk");
        return nullptr;
    }
    // Has to wait until the walk is over, because the channel count may come after the data. For
    // stereo, 10 bytes leave a remainder of 2 and are refused.
    if (dataSize % (size_t(channels) * 2) != 0) {
        Fail(error, name, "data size " + std::to_string(dataSize) + " is not a whole number of frames");
        return nullptr;
    }
    std::vector<int16_t> samples(dataSize / 2);
    // Joining the bytes by hand works at odd addresses and on a machine of either byte order;
    // 0xFFFF becomes -1.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(ReadU16(data + 2 * i));
    // The channel and rate checks above rule out a null result here, and the rate limit keeps the
    // conversion to int in range.
    return AudioClip::FromSamples(name, std::move(samples), channels, int(rate));
}

bool LoadAudioClip(const std::string& name, std::span<const uint8_t> bytes, AssetCatalog& catalog, std::string* error) {
    auto clip = LooksLikeOgg(bytes) ? ParseOggVorbis(name, bytes, error) : ParseWav(name, bytes, error);
    // On failure the parser has already set the message, and the catalog is left untouched.
    if (!clip) return false;
    catalog.Add(std::move(clip));
    return true;
}

}  // namespace kv
