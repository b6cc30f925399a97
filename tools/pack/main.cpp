// kvpack: command-line front end of the packing steps of the build (see CMakeLists.txt for usage).
#include "tools/pack/DataContainerWriter.h"
#include "tools/pack/GzipWrapper.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// An empty file yields an empty vector, while nullopt means it could not be opened. Binary mode
// keeps line endings from being translated.
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// If opening fails the stream is already in a failed state and the write does nothing, so the one
// test at the end covers both steps.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Returns 2 for a malformed command, whereas the commands themselves return 1 when their work
// fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: kvpack container OUT NAME=FILE ...\n"
                 "       kvpack gzip IN OUT NAME\n");
    return 2;
}

// The output is opened only after every input has been read and the container built, so a bad pair
// or unreadable file leaves an existing output untouched. With no pairs at all it writes a
// container that has a header and no entries.
int Container(int argc, char** argv) {
    kv::DataContainerWriter writer;
    std::string error;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        // Splits at the first equals sign, so the path may contain more of them but the name may
        // not: "a=b=c" stores file "b=c" under the name "a". An empty name passes here and is
        // refused by Add.
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "kvpack: \"%s\" is not NAME=FILE\n", pair.c_str());
            return 1;
        }
        const std::string file = pair.substr(equals + 1);
        auto bytes = ReadFile(file);
        if (!bytes) {
            std::fprintf(stderr, "kvpack: cannot read %s\n", file.c_str());
            return 1;
        }
        // The order of the arguments becomes the order of the payloads.
        if (!writer.Add(pair.substr(0, equals), std::move(*bytes), &error)) {
            std::fprintf(stderr, "kvpack: %s\n", error.c_str());
            return 1;
        }
    }
    auto out = writer.Write(&error);
    if (!out) {
        std::fprintf(stderr, "kvpack: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[2], *out)) {
        std::fprintf(stderr, "kvpack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// Relies on main having checked that there are exactly five arguments. The last is the name stored
// in the gzip header, which is independent of both paths.
int Gzip(char** argv) {
    auto bytes = ReadFile(argv[2]);
    if (!bytes) {
        std::fprintf(stderr, "kvpack: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string error;
    auto out = kv::GzipWrap(*bytes, argv[4], &error);
    if (!out) {
        std::fprintf(stderr, "kvpack: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[3], *out)) {
        std::fprintf(stderr, "kvpack: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first so that argv[1] is read only when it exists. The container command
    // takes any number of pairs, while gzip needs its exact count; everything else gets the usage
    // text.
    if (argc >= 3 && std::string(argv[1]) == "container") return Container(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "gzip") return Gzip(argv);
    return Usage();
}
