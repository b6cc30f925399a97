// How fast the app scheme serves a build file: the whole entry read through the decoding stream
// in WebKit-sized (8 KiB) reads, as WebKit pulls a scheme response.
//   ServeEmbeddedDataFile     the data file embedded in this build
//   ServeBuildFileOfSize/N    N MiB of incompressible gzip-like bytes (the real data file is ~69 MiB),
//                             compressed the way the build compresses .kvweb files (quality 5)
#include "src/lib/AssetLookup.h"
#include "src/lib/BrotliInputStream.h"

#include <benchmark/benchmark.h>
#include <brotli/encode.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace karvaleescapedesktop_lib {
namespace {

uint64_t ReadWhole(const AssetEntry& entry) {
    GInputStream* stream = NewBrotliInputStream(entry);
    static uint8_t buffer[8192];
    uint64_t total = 0;
    gssize n = 0;
    while ((n = g_input_stream_read(stream, buffer, sizeof(buffer), nullptr, nullptr)) > 0) total += n;
    g_object_unref(stream);
    return total;
}

void ServeEmbeddedDataFile(benchmark::State& state) {
    const AssetEntry* entry = AssetLookup(EmbeddedAssetTable()).Find("/karvaleescape/Build/kvpc.data.kvweb");
    for (auto _ : state) benchmark::DoNotOptimize(ReadWhole(*entry));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry->size));
    state.counters["entry_bytes"] = static_cast<double>(entry->size);
}
BENCHMARK(ServeEmbeddedDataFile)->Unit(benchmark::kMillisecond);

void ServeBuildFileOfSize(benchmark::State& state) {
    static std::map<int64_t, std::vector<uint8_t>> compressedBySize;
    const size_t size = static_cast<size_t>(state.range(0)) << 20;
    std::vector<uint8_t>& compressed = compressedBySize[state.range(0)];
    if (compressed.empty()) {
        std::vector<uint8_t> input(size);
        std::mt19937_64 random(5);
        for (size_t i = 0; i + 8 <= size; i += 8) {
            const uint64_t value = random();
            std::memcpy(&input[i], &value, 8);
        }
        compressed.resize(BrotliEncoderMaxCompressedSize(size) + 16);
        size_t compressedSize = compressed.size();
        BrotliEncoderCompress(5, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, size, input.data(),
                              &compressedSize, compressed.data());
        compressed.resize(compressedSize);
    }
    const AssetEntry entry{"/x.kvweb", compressed.data(), compressed.size(), size};
    for (auto _ : state) benchmark::DoNotOptimize(ReadWhole(entry));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(ServeBuildFileOfSize)->Arg(11)->Arg(72)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvaleescapedesktop_lib

BENCHMARK_MAIN();
