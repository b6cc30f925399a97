#include "src/lib/GioLauncher.h"

#include <gio/gio.h>

namespace karvaleescapedesktop_lib {
namespace {

bool TakeError(GError* gerror, std::string* error) {
    if (error != nullptr) *error = std::string("opener: ") + (gerror != nullptr ? gerror->message : "failed");
    g_clear_error(&gerror);
    return false;
}

}  // namespace

bool GioLauncher::LaunchUri(const std::string& uri, std::string* error) {
    GError* gerror = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &gerror)) return TakeError(gerror, error);
    return true;
}

bool GioLauncher::ShowItem(const std::string& fileUri, std::string* error) {
    GError* gerror = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus != nullptr) {
        const char* uris[] = {fileUri.c_str(), nullptr};
        GVariant* result = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        g_object_unref(bus);
        if (result != nullptr) {
            g_variant_unref(result);
            return true;
        }
    }
    // No file manager on the bus: open the containing folder instead.
    GFile* item = g_file_new_for_uri(fileUri.c_str());
    GFile* parent = g_file_get_parent(item);
    char* folderUri = g_file_get_uri(parent != nullptr ? parent : item);
    const bool launched = g_app_info_launch_default_for_uri(folderUri, nullptr, &gerror);
    g_free(folderUri);
    if (parent != nullptr) g_object_unref(parent);
    g_object_unref(item);
    return launched ? true : TakeError(gerror, error);
}

}  // namespace karvaleescapedesktop_lib
