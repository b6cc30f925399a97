// artgen: writes every generated picture, clip and font of the game, and its manifest, into one
// folder. Usage: artgen --out DIR --assets Assets/Art [--threads N]
//        artgen --contact DIR   (review sheets of an art folder, into DIR/contact)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/artgen/ArtContext.h"
#include "tools/artgen/ContactSheet.h"

// Parses the flags, then runs one of two modes: contact sheets when --contact is given, otherwise
// full generation, which needs --out. The exit code is 0 for success, 1 for a failed run and 2 for
// bad usage.
int main(int argc, char** argv) {
    std::string out, assets = "Assets/Art", contact;
    int threads = 2;
    for (int i = 1; i < argc; ++i) {
        // Consumes a flag together with its value by advancing i. A flag in last place has no
        // value, so it yields null and ends in the unknown argument error.
        auto value = [&](const char* flag) -> const char* {
            if (std::strcmp(argv[i], flag) != 0 || i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        if (const char* v = value("--out")) out = v;
        else if (const char* v2 = value("--assets")) assets = v2;
        else if (const char* v3 = value("--threads")) threads = std::atoi(v3);
        else if (const char* v4 = value("--contact")) contact = v4;
        else {
            std::fprintf(stderr, "artgen: unknown argument %s\nusage: artgen --out DIR [--assets DIR] [--threads N]\n",
                         argv[i]);
            return 2;
        }
    }
    // Contact mode takes precedence: with both --contact and --out given, nothing is generated.
    if (!contact.empty()) {
        std::vector<std::string> errors;
        bool ok = kv::artgen::WriteContactSheets(contact, errors);
        for (const std::string& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
        if (ok) std::printf("artgen: contact sheets in %s/contact\n", contact.c_str());
        return ok ? 0 : 1;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: artgen --out DIR [--assets DIR] [--threads N]\n");
        return 2;
    }
    // Text that is no number gives 0 from atoi and so becomes one thread; a request for 8 is cut
    // to two.
    threads = threads < 1 ? 1 : threads > 2 ? 2 : threads;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    bool ok = kv::artgen::GenerateAll(out, assets, threads, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %s in %.1f s -> %s\n", ok ? "done" : "FAILED", seconds, out.c_str());
    return ok ? 0 : 1;
}
