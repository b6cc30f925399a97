// bench_container_checksum [DATA_FILE]: what a checksum per record of the data container would add
// to the start: reading the container's records (DataContainer::View, as the start does) beside a
// CRC-32 (zlib) of every record's payload, over the packed container. Prints each as wall-clock
// time, best of five (nothing else runs on the thread); asserts nothing. The web view runs this code as WebAssembly, a few times
// slower than these native figures.
#include "engine/assets/DataContainer.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : KV_PACKED_DATA;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto container = kv::DataContainer::View(bytes, &error);
    if (!container) {
        std::fprintf(stderr, "bench_container_checksum: %s: %s\n", path, bytes.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    double parse = 1e9, checksum = 1e9;
    uLong sum = 0;
    size_t payload = 0;
    for (int run = 0; run < 5; ++run) {
        const double t0 = NowMs();
        auto again = kv::DataContainer::View(bytes, nullptr);
        const double t1 = NowMs();
        payload = 0;
        for (const kv::DataEntry& entry : again->Entries()) {
            const auto record = again->Bytes(entry);
            sum ^= crc32(0, record.data(), static_cast<uInt>(record.size()));
            payload += record.size();
        }
        const double t2 = NowMs();
        parse = std::min(parse, t1 - t0);
        checksum = std::min(checksum, t2 - t1);
    }
    std::printf("%s: %zu records, %zu payload bytes (checksums %08lx)\n", path, container->Entries().size(), payload,
                sum);
    std::printf("records read (View)              %8.3f ms\n", parse);
    std::printf("CRC-32 of every record (zlib)    %8.3f ms  (%.0f MB/s)\n", checksum,
                static_cast<double>(payload) / 1e3 / std::max(checksum, 1e-6));
    return 0;
}
