/*
 * Draws two summary pictures from an art folder: thumbnails in a grid, and waveforms in rows on
 * one common time scale. The manifest decides what is drawn, and the files it lists are loaded
 * again from disk. Missing fonts or a manifest without usable rows end the work early, while a
 * single unreadable file only adds an error and leaves its place blank, so the sheets still get
 * written. Success means that the caller's error list is empty at the end, so it has to be empty
 * at the start too.
 */
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/PngWriter.h"
#include "tools/artgen/ClipReader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace kv::artgen {
namespace {

struct Row {
    std::string kind, name, path, seconds, loops;
};

std::vector<Row> ReadManifest(const std::string& artDir, std::vector<std::string>& errors) {
    std::vector<Row> rows;
    std::ifstream in(artDir + "/manifest.txt");
    if (!in) {
        errors.push_back("cannot read " + artDir + "/manifest.txt");
        return rows;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        // Lines without exactly five cells are passed over without an error. A tab at the end of a
        // line adds no cell, so the last column must not be empty.
        if (f.size() == 5) rows.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return rows;
}

bool LoadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, so the pixel step below is fixed; `n` only
    // reports the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out = Image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<std::size_t>(y) * w + x) * 4;
            out.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    stbi_image_free(data);
    return true;
}

// The squares follow sheet coordinates, not the picture's corner: the one at x = 0..7, y = 0..7 is
// dark and its neighbour at x = 8..15 is lighter. Pixels off the sheet are skipped.
void Checker(Image& img, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height())
                img.At(x, y) = ((x / 8 + y / 8) % 2) ? Color::Grey(0.22f) : Color::Grey(0.16f);
}

}  // namespace

bool WriteContactSheets(const std::string& artDir, std::vector<std::string>& errors) {
    ArtFonts fonts;
    std::string fontError;
    if (!LoadArtFonts(fonts, fontError)) {
        errors.push_back(fontError);
        return false;
    }
    std::vector<Row> rows = ReadManifest(artDir, errors);
    if (rows.empty()) return false;

    // Pictures: cells of 200 x 220 (picture fitted into 190 x 180 on a checkerboard, label below).
    std::vector<Row> pictures;
    for (const Row& r : rows)
        if (r.path.size() > 4 && r.path.substr(r.path.size() - 4) == ".png") pictures.push_back(r);
    const int cellW = 200, cellH = 222, cols = 12;
    // Rounds up: 25 pictures give (25 + 11) / 12 = 3 rows.
    int picRows = static_cast<int>((pictures.size() + cols - 1) / cols);
    Image sheet(cols * cellW, picRows * cellH + 40, Color::Grey(0.08f));
    fonts.uiBold.Draw(sheet, "KARVALE ESCAPE - generated pictures (" + std::to_string(pictures.size()) + ")", 10, 28,
                      24, palette::kGreen);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        int cx = static_cast<int>(i % cols) * cellW, cy = 40 + static_cast<int>(i / cols) * cellH;
        Image pic;
        if (!LoadPng(artDir + "/" + pictures[i].path, pic)) {
            errors.push_back("cannot read " + pictures[i].path);
            continue;
        }
        // The smaller ratio makes both sides fit: 380 x 180 scales by 0.5 to 190 x 90 and is then
        // centred. Small pictures are enlarged, and a very thin one keeps at least one pixel.
        float scale = std::min(190.0f / static_cast<float>(pic.Width()), 180.0f / static_cast<float>(pic.Height()));
        int w = std::max(1, static_cast<int>(static_cast<float>(pic.Width()) * scale));
        int h = std::max(1, static_cast<int>(static_cast<float>(pic.Height()) * scale));
        int px = cx + 5 + (190 - w) / 2, py = cy + 4 + (180 - h) / 2;
        // The checkerboard goes first so that it shows through transparent pixels.
        Checker(sheet, px, py, w, h);
        sheet.Draw(pic.Resized(w, h), static_cast<float>(px), static_cast<float>(py));
        // A label wider than 190 px loses two characters at a time until it fits or three or fewer
        // are left.
        std::string label = pictures[i].name;
        char dims[32];
        std::snprintf(dims, sizeof dims, "%dx%d", pic.Width(), pic.Height());
        while (label.size() > 3 && fonts.ui.Measure(label, 14) > 190) label = label.substr(0, label.size() - 2);
        fonts.ui.Draw(sheet, label, static_cast<float>(cx + 5), static_cast<float>(cy + 200), 14, palette::kWhite);
        fonts.ui.Draw(sheet, pictures[i].kind + " " + dims, static_cast<float>(cx + 5), static_cast<float>(cy + 216),
                      12, Color::Grey(0.55f));
    }

    // Clips: one row each, waveform (peak envelope) over 1000 px, scaled to the longest clip.
    std::vector<Row> clips;
    for (const Row& r : rows)
        if (r.kind == "clip") clips.push_back(r);
    // Starting at 1 keeps the scale's divisor above zero and stops a set of very short clips from
    // being stretched over the full width.
    double longest = 1;
    for (const Row& r : clips) longest = std::max(longest, std::atof(r.seconds.c_str()));
    const int rowH = 44, labelW = 330, waveW = 1400;
    Image audio(labelW + waveW + 20, static_cast<int>(clips.size()) * rowH + 40, Color::Grey(0.08f));
    fonts.uiBold.Draw(audio,
                      "KARVALE ESCAPE - generated clips (" + std::to_string(clips.size()) +
                          "), time scale: 1 px = " + std::to_string(static_cast<int>(longest / waveW * 1000)) + " ms",
                      10, 28, 22, palette::kGreen);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        int y0 = 40 + static_cast<int>(i) * rowH;
        ClipData wav;
        std::string why;
        if (!ReadClipFile(artDir + "/" + clips[i].path, wav, why)) {
            errors.push_back(why);
            continue;
        }
        fonts.ui.Draw(audio, clips[i].name, 10, static_cast<float>(y0 + 20), 15, palette::kWhite);
        fonts.ui.Draw(audio, clips[i].seconds + " s  " + clips[i].loops, 10, static_cast<float>(y0 + 38), 13,
                      Color::Grey(0.55f));
        std::size_t frames = wav.samples.size() / static_cast<std::size_t>(wav.channels);
        // The drawn length comes from the decoded samples, not from the manifest: 3.5 s beside a
        // longest clip of 7 s takes 700 of the 1400 px.
        double seconds = static_cast<double>(frames) / wav.sampleRate;
        int width = std::max(1, static_cast<int>(seconds / longest * waveW));
        audio.FillRect(static_cast<float>(labelW), static_cast<float>(y0 + 2), static_cast<float>(waveW),
                       static_cast<float>(rowH - 4), Color::Grey(0.12f));
        float mid = static_cast<float>(y0) + rowH * 0.5f, half = rowH * 0.5f - 3;
        for (int x = 0; x < width; ++x) {
            // A column covers the frames from a up to, but not including, b: 1000 frames over 400
            // px give column 1 frames 2 to 4. With fewer frames than columns, a + 1 still yields
            // one frame, and it keeps b - a from being zero in the RMS division.
            std::size_t a = frames * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
            std::size_t b = std::max(a + 1, frames * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
            float lo = 0, hi = 0, sq = 0;
            for (std::size_t f = a; f < b && f < frames; ++f) {
                // Only the first channel is drawn.
                float s = wav.samples[f * static_cast<std::size_t>(wav.channels)];
                lo = std::min(lo, s);
                hi = std::max(hi, s);
                sq += s * s;
            }
            float rms = std::sqrt(sq / static_cast<float>(b - a));
            float px = static_cast<float>(labelW + x);
            // The pale bar spans the peaks and the solid RMS bar goes on top of it. The extra
            // pixel of height keeps silence visible as a thin line.
            audio.FillRect(px, mid - hi * half, 1, (hi - lo) * half + 1, palette::kGreen.WithAlpha(0.55f));
            audio.FillRect(px, mid - rms * half, 1, 2 * rms * half + 1, palette::kGreen);
        }
        if (clips[i].loops == "loop")
            audio.FillRect(static_cast<float>(labelW + width - 2), static_cast<float>(y0 + 2), 2, rowH - 4,
                           palette::kWhite);
    }

    std::string dir = artDir + "/contact";
    ArtOutput out(dir);
    out.Bytes(AssetKind::Page, "pictures", "pictures.png", EncodePng(sheet));
    out.Bytes(AssetKind::Page, "audio", "audio.png", EncodePng(audio));
    for (const std::string& e : out.Errors()) errors.push_back(e);
    return errors.empty();
}

}  // namespace kv::artgen
