/*
 * Reads the length and format of an Ogg Vorbis clip by hopping from page to page, with no audio
 * decoded. ReadOggVorbisInfo takes the size of a page from its segment table, checks that the page
 * fits in the bytes, and moves to the next until one carries the last-page flag. The first page
 * supplies channels and rate, and later pages must share its serial number. The info is complete
 * only when the result is true, since channels and rate are stored before the rest is checked.
 */
#include "engine/audio/OggVorbis.h"

#include <cstring>

namespace kv {
namespace {

// An Ogg page: "OggS", version, header type, granule position (64), serial, sequence, CRC,
// segment count, then the segment table and the body.
constexpr size_t kPageHeaderSize = 27;
constexpr uint8_t kFirstPage = 0x02;
constexpr uint8_t kLastPage = 0x04;
// The Vorbis identification header: packet type 1, "vorbis", version 0, channels, rate, three
// bitrates, block sizes and a framing bit.
constexpr size_t kIdentificationSize = 30;
constexpr uint32_t kMaxVorbisSampleRate = 384000;
// Longer than any clip could sensibly be; a damaged granule position claims far more.
constexpr uint64_t kMaxSeconds = 24 * 3600;

// Built from single bytes, so the address needs no alignment and the host's byte order does not
// matter: 44 AC 00 00 (hex) gives 0xAC44, 44100. The caller makes sure that four bytes are there.
uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t ReadLe64(const uint8_t* p) { return uint64_t(ReadLe32(p)) | uint64_t(ReadLe32(p + 4)) << 32; }

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

bool LooksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool ReadOggVorbisInfo(std::span<const uint8_t> bytes, OggVorbisInfo& info, std::string* error) {
    const uint8_t* p = bytes.data();
    const size_t size = bytes.size();
    if (!LooksLikeOgg(bytes)) return Fail(error, "not an Ogg stream");
    uint32_t serial = 0;
    uint64_t frames = 0;
    bool first = true, ended = false;
    size_t at = 0;
    while (at < size && !ended) {
        const std::string where = " at byte " + std::to_string(at);
        // The bounds checks subtract from what is left rather than add to `at`: with `at` below
        // `size` the difference cannot wrap around.
        if (size - at < kPageHeaderSize) return Fail(error, "truncated: page header cut off" + where);
        const uint8_t* page = p + at;
        if (std::memcmp(page, "OggS", 4) != 0) return Fail(error, "no Ogg page" + where);
        if (page[4] != 0) return Fail(error, "unknown Ogg version " + std::to_string(page[4]) + where);
        const uint8_t type = page[5];
        const uint64_t granule = ReadLe64(page + 6);
        const uint32_t pageSerial = ReadLe32(page + 14);
        const size_t segments = page[26];
        if (size - at - kPageHeaderSize < segments) return Fail(error, "truncated: segment table cut off" + where);
        size_t body = 0;
        // At most 255 segments of up to 255 bytes, so a body is no larger than 65025 bytes.
        for (size_t i = 0; i < segments; ++i) body += page[kPageHeaderSize + i];
        const size_t bodyAt = at + kPageHeaderSize + segments;
        if (size - bodyAt < body) return Fail(error, "truncated: page body cut off" + where);
        if (first) {
            const uint8_t* id = p + bodyAt;
            // The size test comes before the reads through `id`, whose highest offset, 15, lies
            // within the 30 bytes it guarantees.
            if (!(type & kFirstPage) || body < kIdentificationSize || id[0] != 1 ||
                std::memcmp(id + 1, "vorbis", 6) != 0)
                return Fail(error, "not a Vorbis stream (no identification header)");
            if (ReadLe32(id + 7) != 0) return Fail(error, "unknown Vorbis version " + std::to_string(ReadLe32(id + 7)));
            info.channels = id[11];
            const uint32_t rate = ReadLe32(id + 12);
            if (info.channels < 1 || info.channels > 2)
                return Fail(error, "unsupported channel count " + std::to_string(info.channels) + " (1 or 2)");
            if (rate == 0 || rate > kMaxVorbisSampleRate) return Fail(error, "bad sample rate " + std::to_string(rate));
            info.sampleRate = int(rate);
            serial = pageSerial;
            first = false;
        } else if (pageSerial != serial) {
            return Fail(error, "more than one logical stream" + where);
        }
        // All ones: no packet ends on this page.
        if (granule != ~uint64_t(0)) frames = granule;
        // Bytes after the last page are not looked at.
        ended = (type & kLastPage) != 0;
        at = bodyAt + body;
    }
    if (!ended) return Fail(error, "truncated: the stream has no last page");
    // At least one page has been read by now, so the rate is not zero. Dividing the frames,
    // instead of multiplying the limit, keeps the fraction of a second out of the test.
    if (frames / uint64_t(info.sampleRate) > kMaxSeconds)
        return Fail(error, "implausible length of " + std::to_string(frames) + " frames");
    info.frames = frames;
    return true;
}

}  // namespace kv
