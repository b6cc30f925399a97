/*
 * Holds interleaved float samples and turns them into file bytes. Mixing, levelling and fading
 * change the one shared buffer in place, so their order matters: a sound mixed in after levelling
 * can push the peak up again. The two encoders are const and leave the buffer as it was. The
 * Vorbis path encodes, decodes its own result through the engine's decoder, measures the peak and
 * tries again with a quieter copy when that peak is too high.
 */
#include "tools/artgen/Clip.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/OggVorbis.h"

namespace kv::artgen {

Clip::Clip(int sampleRate, double seconds, bool loops, int channels)
    : sampleRate(sampleRate),
      channels(channels),
      loops(loops),
      samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)) * static_cast<std::size_t>(channels), 0.0f) {
}

void Clip::Mix(const Clip& other, double atSeconds, float gain) {
    std::size_t frames = Frames();
    if (frames == 0) return;
    auto start = static_cast<long long>(std::llround(atSeconds * sampleRate));
    for (std::size_t f = 0; f < other.Frames(); ++f) {
        long long t = start + static_cast<long long>(f);
        if (loops) {
            // The C++ remainder keeps the sign of its left side, so a start before zero needs the
            // extra step: with 100 frames, t = -3 stays -3 and then becomes 97, while t = 103
            // becomes 3.
            t %= static_cast<long long>(frames);
            if (t < 0) t += static_cast<long long>(frames);
        } else if (t < 0 || t >= static_cast<long long>(frames)) {
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            int oc = other.channels == 1 ? 0 : c;
            samples[static_cast<std::size_t>(t) * channels + c] += other.samples[f * other.channels + oc] * gain;
        }
    }
}

float Clip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// The mean is taken out of each channel before the peak is measured, because shifting the waveform
// changes its peak. One gain then serves all channels, which keeps the stereo balance.
void Clip::Normalize(float peakDb) {
    if (samples.empty()) return;
    for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (std::size_t f = 0; f < Frames(); ++f) sum += samples[f * channels + c];
        auto mean = static_cast<float>(sum / static_cast<double>(Frames()));
        for (std::size_t f = 0; f < Frames(); ++f) samples[f * channels + c] -= mean;
    }
    float peak = Peak();
    // A silent clip has nothing to scale, and dividing by its peak would blow up the gain.
    if (peak <= 1e-9f) return;
    // A request above -1.2 dB is lowered to it: 0 dB gives a target of about 0.871, not 1.0.
    float target = std::pow(10.0f, std::min(peakDb, -1.2f) / 20.0f);
    float k = target / peak;
    for (float& s : samples) s *= k;
}

void Clip::FadeEdges(double inSeconds, double outSeconds) {
    std::size_t frames = Frames();
    // Capping at the clip length keeps both loops inside the buffer. With fin = 4 the gains are 0,
    // 0.25, 0.5 and 0.75, and frame 4 is the first left alone; a zero length skips the loop and so
    // its division. Where the two fades overlap, their gains multiply.
    auto fin = std::min(frames, static_cast<std::size_t>(inSeconds * sampleRate));
    auto fout = std::min(frames, static_cast<std::size_t>(outSeconds * sampleRate));
    for (std::size_t f = 0; f < fin; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(fin);
        for (int c = 0; c < channels; ++c) samples[f * channels + c] *= g;
    }
    for (std::size_t f = 0; f < fout; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(fout);
        for (int c = 0; c < channels; ++c) samples[(frames - 1 - f) * channels + c] *= g;
    }
}

std::vector<std::uint8_t> Clip::EncodeWav() const {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    out.reserve(44 + samples.size() * 2);
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // 36 counts what follows this field apart from the samples: 4 bytes for WAVE, 24 for the
    // format chunk and 8 for the data chunk's header.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Clamping first stops loud samples from wrapping round in 16 bits; -1.0 becomes -32767,
        // so -32768 is never written.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

namespace {

// One pass of libvorbis over `samples` (interleaved, -1..1).
std::vector<std::uint8_t> EncodeVorbisOnce(const std::vector<float>& samples, int channels, int sampleRate,
                                           float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b56);  // a fixed serial number: the same clip gives the same bytes

    // A page points into memory that libogg owns and reuses, so it is copied out before the next
    // call on the stream.
    auto write = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet identification, comments, codebooks;
    // The three header packets must lead the stream in this order, or a decoder can't set itself
    // up.
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write(page);  // audio starts on a fresh page

    // Submitted samples become blocks only once enough have gathered, so this runs after each
    // chunk and takes whatever is ready, which may be nothing.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) write(page);
            }
        }
    };
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = samples[(at + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // end of stream: the last page carries the exact length
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) write(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace

std::vector<std::uint8_t> Clip::EncodeVorbis(float quality) const {
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
    std::vector<float> source = samples;
    std::vector<std::uint8_t> bytes;
    for (int attempt = 0; attempt < 4; ++attempt) {
        bytes = EncodeVorbisOnce(source, channels, sampleRate, quality);
        std::vector<std::int16_t> decoded;
        int decodedChannels = 0, decodedRate = 0;
        if (bytes.empty() || !kv::DecodeOggVorbis(bytes, decoded, decodedChannels, decodedRate, nullptr)) return {};
        int peak = 0;
        for (std::int16_t v : decoded) peak = std::max(peak, std::abs(static_cast<int>(v)));
        const float decodedPeak = static_cast<float>(peak) / 32768.0f;
        if (decodedPeak <= ceiling) break;
        // The extra 2 percent leaves room for the next pass to overshoot: a decoded peak of 0.95
        // gives k = 0.891 / 0.95 * 0.98, about 0.919. The cuts build up in `source` over the
        // attempts.
        const float k = ceiling / decodedPeak * 0.98f;
        for (float& v : source) v *= k;
    }
    return bytes;
}

}  // namespace kv::artgen
