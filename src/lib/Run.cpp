#include "src/lib/Run.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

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
