// bench_host_start [DATA_FILE]: the engine's own start over the packed data container, headless:
// reading the container (LoadContainer), building and starting scene 0 (StartScene), its first
// frames (Tick; no GL here), and the materials the web start reads after them. Prints the thread's CPU time of each step; asserts nothing.
// In the web view these steps run in its slowest WebAssembly tier on their first pass, where they
// cost many times their native time: the native figures show which step is worth cutting, and
// under valgrind's callgrind the instruction counts split them further.
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/host/GameHost.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <time.h>

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : KV_PACKED_DATA;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "bench_host_start: cannot read %s\n", path);
        return 1;
    }
    int logLines = 0;
    int sink = kv::Log::AddSink([&logLines](kv::LogLevel, std::string_view) { ++logLines; });
    kv::HeadlessPlatform platform;
    platform.SetScreenSize({1280, 720});

    double t0 = ThreadCpuMs();
    kv::game::GameHost host(&platform);
    double t1 = ThreadCpuMs();
    // As the web start does it: materials wait for their first use.
    kv::game::ContentReport report =
        host.LoadContainer(std::move(bytes), kv::game::GameHost::MaterialTiming::OnFirstUse);
    double t2 = ThreadCpuMs();
    bool started = host.StartScene(0);
    double t3 = ThreadCpuMs();
    host.GetRuntime().Tick(1.0 / 60);
    double t4 = ThreadCpuMs();
    host.GetRuntime().Tick(1.0 / 60);
    double t5 = ThreadCpuMs();
    kv::game::ContentReport later = host.LoadDeferredContent();
    double t6 = ThreadCpuMs();

    std::printf("%s: %d scenes, %d prefabs, %d + %d assets, %zu content errors, %d log lines\n", path, report.scenes,
                report.prefabs, report.assets, later.assets, report.errors.size() + later.errors.size(), logLines);
    std::printf("host (registration, systems)  %8.2f ms CPU\n", t1 - t0);
    std::printf("content from the container    %8.2f ms CPU\n", t2 - t1);
    std::printf("scene 0 built and started     %8.2f ms CPU%s\n", t3 - t2, started ? "" : " (FAILED)");
    std::printf("first frame                   %8.2f ms CPU\n", t4 - t3);
    std::printf("second frame                  %8.2f ms CPU\n", t5 - t4);
    std::printf("materials, after the frames   %8.2f ms CPU\n", t6 - t5);
    kv::Log::RemoveSink(sink);
    return started ? 0 : 1;
}
