#include "src/lib/Run.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace karvaleescapedesktop_lib {
namespace {

constexpr size_t kStartupStackBytes = 8 * 1024 * 1024;

struct StartupJob {
    const DescriptionBuilder* builder;
    std::optional<AppDescription> result;
    std::string panic;
};

void* RunStartupJob(void* data) {
    auto* job = static_cast<StartupJob*>(data);
    try {
        job->result = (*job->builder)();
    } catch (const std::exception& error) {
        job->panic = error.what();
    } catch (...) {
        job->panic = "unknown error";
    }
    return nullptr;
}

// Without a GPU render node the web process renders with software GL, and handing each frame to
// the window as a DMA-BUF costs about as much again as drawing it (a canvas in a frame took twice
// the CPU time of the same canvas without the hand-over). The shared-memory path is cheaper there;
// with a GPU the DMA-BUF path is the zero-copy one. A setting of the user's own wins.
void PreferSharedMemoryFramesWithoutGpu() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return;
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

[[noreturn]] void Fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

std::optional<AppDescription> BuildDescriptionOnStartupThread(const DescriptionBuilder& builder,
                                                              std::string* panic) {
    StartupJob job{&builder, std::nullopt, {}};
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 ||
        pthread_attr_setstacksize(&attributes, kStartupStackBytes) != 0 ||
        pthread_create(&thread, &attributes, RunStartupJob, &job) != 0) {
        Fatal("unable to create thread with 8MiB stack");
    }
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    if (!job.result && panic != nullptr) *panic = job.panic;
    return std::move(job.result);
}

void RunWith(const DescriptionBuilder& builder, const ShellOptions& options) {
    std::string panic;
    std::optional<AppDescription> description = BuildDescriptionOnStartupThread(builder, &panic);
    if (!description) {
        std::fprintf(stderr, "error: the application context panicked during creation: %s\n", panic.c_str());
        std::fflush(stderr);
        std::exit(101);
    }
    g_set_prgname(description->packageName.c_str());
    g_set_application_name(description->productName.c_str());
    PreferSharedMemoryFramesWithoutGpu();
    if (!gtk_init_check(nullptr, nullptr)) {
        Fatal("error while running the application: cannot open the display");
    }
    Shell shell(*description, options);
    std::string error;
    if (!shell.Open(&error)) Fatal("error while running the application: " + error);
    shell.Run();
}

void run() {
    RunWith(BuildDefaultDescription, ShellOptions{});
}

}  // namespace karvaleescapedesktop_lib
