/*
 * Hands URIs to the desktop through GIO. LaunchUri is a direct call, while ShowItem starts a
 * callback chain: OnBus gets the session bus and asks the file manager, OnShown takes its answer,
 * and a failure at either step leads to OpenFolderOf. One heap copy of the file URI travels along
 * the chain as user data, and whichever function ends it frees the copy.
 */
#include "src/lib/GioLauncher.h"

#include <gio/gio.h>

namespace karvaleescapedesktop_lib {
namespace {

// Consumes gerror and returns false, so a caller can report and fail in one statement.
bool TakeError(GError* gerror, std::string* error) {
    if (error != nullptr) *error = std::string("opener: ") + (gerror != nullptr ? gerror->message : "failed");
    g_clear_error(&gerror);
    return false;
}

void OnFolderLaunched(GObject*, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
        g_warning("opener: %s", error != nullptr ? error->message : "failed");
        g_clear_error(&error);
    }
}

// No file manager on the bus: open the containing folder instead. Takes `fileUri`.
void OpenFolderOf(char* fileUri) {
    GFile* item = g_file_new_for_uri(fileUri);
    // An item at the root has no parent; the item itself is opened then.
    GFile* parent = g_file_get_parent(item);
    char* folderUri = g_file_get_uri(parent != nullptr ? parent : item);
    g_app_info_launch_default_for_uri_async(folderUri, nullptr, nullptr, OnFolderLaunched, nullptr);
    g_free(folderUri);
    if (parent != nullptr) g_object_unref(parent);
    g_object_unref(item);
    g_free(fileUri);
}

void OnShown(GObject* bus, GAsyncResult* result, gpointer data) {
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
    // A reply means the item was shown, so the chain ends and the URI is freed here. A null reply,
    // including one caused by the timeout, passes the URI on to the fallback.
    if (reply != nullptr) {
        g_variant_unref(reply);
        g_free(data);
        return;
    }
    OpenFolderOf(static_cast<char*>(data));
}

void OnBus(GObject*, GAsyncResult* result, gpointer data) {
    GDBusConnection* bus = g_bus_get_finish(result, nullptr);
    if (bus == nullptr) {
        OpenFolderOf(static_cast<char*>(data));
        return;
    }
    // The "^as" part of the format takes a null-terminated array of C strings.
    const char* uris[] = {static_cast<const char*>(data), nullptr};
    // The call waits at most 5000 ms for its reply, without blocking the main loop.
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, OnShown, data);
    // Releases the reference from g_bus_get_finish; the pending call holds its own.
    g_object_unref(bus);
}

}  // namespace

bool GioLauncher::LaunchUri(const std::string& uri, std::string* error) {
    GError* gerror = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &gerror)) return TakeError(gerror, error);
    return true;
}

bool GioLauncher::ShowItem(const std::string& fileUri, std::string*) {
    // The request owns its copy of the URI until the last callback.
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, OnBus, g_strdup(fileUri.c_str()));
    return true;
}

}  // namespace karvaleescapedesktop_lib
