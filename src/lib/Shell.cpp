#include "src/lib/Shell.h"

#include "src/lib/AppOrigin.h"
#include "src/lib/BrotliDecoder.h"
#include "src/lib/BrotliInputStream.h"
#include "src/lib/CommandMessage.h"
#include "src/lib/CrashRecovery.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace karvaleescapedesktop_lib {
namespace {

// The test build's page console. WebKit never writes the console of an ephemeral session to the
// process's output, so each frame hands its console lines (and uncaught errors and content
// policy refusals) to the shell over a handler of its own, which prints them.
constexpr const char* kConsoleForwardScript = R"JS(
(() => {
    const sink = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kvconsole;
    if (!sink) return;
    const text = (value) => {
        if (typeof value === "string") return value;
        if (value instanceof Error) return String(value);
        try { return JSON.stringify(value) ?? String(value); } catch (e) { return String(value); }
    };
    const send = (line) => { try { sink.postMessage(line); } catch (e) {} };
    for (const level of ["log", "info", "warn", "error", "debug"]) {
        const original = console[level].bind(console);
        console[level] = (...args) => {
            send(`CONSOLE ${level.toUpperCase()} ${args.map(text).join(" ")}`);
            original(...args);
        };
    }
    window.addEventListener("error", (e) => send(`CONSOLE ERROR uncaught ${e.message} at ${e.filename}:${e.lineno}`));
    window.addEventListener("unhandledrejection", (e) => send(`CONSOLE ERROR unhandled rejection ${text(e.reason)}`));
    document.addEventListener("securitypolicyviolation",
        (e) => send(`CONSOLE ERROR refused by the content policy: ${e.blockedURI} (${e.violatedDirective})`));
})();
)JS";

// Sent with every response of the app scheme: every load stays on the app origin, and the only
// page a frame may show is the game page (see IsAllowedFrameUri). The game page's
// start call and style sheet are inline; the engine loader compiles the code module as it streams
// ('wasm-unsafe-eval'), runs the inflated framework script inline and plays media from blob: URLs.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval' blob:; "
    "style-src 'self' 'unsafe-inline'; img-src 'self' blob: data:; media-src 'self' blob: data:; "
    "connect-src 'self' blob: data:; worker-src 'self' blob:; font-src 'self' data:; "
    "frame-src karvale://localhost/karvaleescape/index.html; "
    "object-src 'none'; base-uri 'self'; form-action 'none'";

// The message channel lives in a script world of its own. Only the top frame's document gets the
// bridge below, so no sub-frame (a sandboxed srcdoc frame, any iframe, whatever its origin) can
// reach the handler; the top page talks to the bridge through DOM events on its own document,
// which only script of that document's origin can dispatch.
constexpr const char* kChannelWorld = "kvshell";

// Bridge, in the channel's world, top frame only. A request event's detail is "<id> <message
// JSON>"; the size cap is checked here, before anything crosses to the shell.
constexpr const char* kChannelBridgeScript = R"JS(
(() => {
    const channel = window.webkit.messageHandlers.kv;
    const answer = (id, ok, value) => document.dispatchEvent(new CustomEvent("kvshell-reply", {
        detail: JSON.stringify(ok ? {id, ok, value} : {id, ok, error: String(value)})}));
    document.addEventListener("kvshell-request", (event) => {
        const detail = event.detail;
        if (typeof detail !== "string") return;
        const space = detail.indexOf(" ");
        const id = Number(detail.slice(0, space));
        if (space < 1 || !Number.isSafeInteger(id)) return;
        if (detail.length - space - 1 > 65536) return answer(id, false, "message is larger than 64 KiB");
        channel.postMessage(detail.slice(space + 1)).then(
            (value) => answer(id, true, value),
            (error) => answer(id, false, error && error.message !== undefined ? error.message : error));
    });
})();
)JS";

// The page's side, in the top frame's own world: window.kvShell.invoke(cmd, args) returns a
// promise of the command's reply.
constexpr const char* kChannelPageScript = R"JS(
(() => {
    const pending = new Map();
    let next = 0;
    document.addEventListener("kvshell-reply", (event) => {
        let reply;
        try { reply = JSON.parse(event.detail); } catch (e) { return; }
        const entry = pending.get(reply.id);
        if (!entry) return;
        pending.delete(reply.id);
        if (reply.ok) entry.resolve(reply.value); else entry.reject(new Error(reply.error));
    });
    const invoke = (cmd, args) => new Promise((resolve, reject) => {
        const id = ++next;
        pending.set(id, {resolve, reject});
        document.dispatchEvent(new CustomEvent("kvshell-request", {detail: `${id} ${JSON.stringify({cmd, args})}`}));
    });
    Object.defineProperty(window, "kvShell", {value: Object.freeze({invoke})});
})();
)JS";

void AddScript(WebKitUserContentManager* content, const char* source, WebKitUserContentInjectedFrames frames,
               WebKitUserScriptInjectionTime when, const char* world = nullptr) {
    WebKitUserScript* script =
        world != nullptr ? webkit_user_script_new_for_world(source, frames, when, world, nullptr, nullptr)
                         : webkit_user_script_new(source, frames, when, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

// The length of a JavaScript string without converting it: the message cap is checked before a
// possibly huge string becomes UTF-8.
// The window icon is the pages' icon, drawn at the sizes window managers ask for. Without an
// SVG image loader the window simply has no icon (logged once).
constexpr std::string_view kIconPath = "/icon.svg";

void SetWindowIcon(GtkWindow* window, const AssetEntry* entry) {
    std::vector<uint8_t> svg;
    std::string error;
    if (entry == nullptr ||
        !BrotliDecoder::DecodeAll({entry->compressed, entry->compressedSize}, entry->size, &svg, &error)) {
        g_warning("window icon: %s", entry == nullptr ? "no icon in the asset table" : error.c_str());
        return;
    }
    GList* icons = nullptr;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_mime_type("image/svg+xml", nullptr);
        if (loader == nullptr) {
            g_warning("window icon: no SVG image loader");
            break;
        }
        gdk_pixbuf_loader_set_size(loader, size, size);
        GError* loadError = nullptr;
        const bool written = gdk_pixbuf_loader_write(loader, svg.data(), svg.size(), &loadError);
        const bool closed = gdk_pixbuf_loader_close(loader, written ? &loadError : nullptr);
        GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
        if (pixbuf == nullptr) {
            g_warning("window icon: %s", loadError != nullptr ? loadError->message : "unreadable");
            g_clear_error(&loadError);
            g_object_unref(loader);
            break;
        }
        icons = g_list_append(icons, g_object_ref(pixbuf));
        g_object_unref(loader);
    }
    if (icons != nullptr) gtk_window_set_icon_list(window, icons);
    g_list_free_full(icons, g_object_unref);
}

int64_t StringLength(JSCContext* context, JSCValue* value) {
    JSCValue* lengthOf = jsc_context_evaluate(context, "(s) => s.length", -1);
    JSCValue* length = jsc_value_function_call(lengthOf, JSC_TYPE_VALUE, value, G_TYPE_NONE);
    const double result = jsc_value_to_double(length);
    g_object_unref(length);
    g_object_unref(lengthOf);
    return static_cast<int64_t>(result);
}

}  // namespace

struct Shell::Callbacks {
    static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        const char* uri = webkit_uri_scheme_request_get_uri(request);
        if (uri == nullptr || !IsAppOrigin(uri)) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "only %s://%s is served",
                                        std::string(kAppScheme).c_str(), std::string(kAppHost).c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        const char* path = webkit_uri_scheme_request_get_path(request);
        const AssetEntry* entry = shell->lookup.Resolve(
            path != nullptr ? path : "/", [](std::string_view requested, std::string_view next) {
                g_debug("[AssetLookup] \"%.*s\" 항목이 없어 \"%.*s\" 경로를 시도합니다.",
                        static_cast<int>(requested.size()), requested.data(), static_cast<int>(next.size()),
                        next.data());
            });
        if (entry == nullptr) {
            GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no entry for %s", path);
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        GInputStream* stream = NewBrotliInputStream(*entry);
        WebKitURISchemeResponse* response =
            webkit_uri_scheme_response_new(stream, static_cast<gint64>(entry->size));
        const std::string type(AssetLookup::ContentTypeFor(entry->path));
        webkit_uri_scheme_response_set_content_type(response, type.c_str());
        webkit_uri_scheme_response_set_status(response, 200, nullptr);
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_set_content_type(headers, type.c_str(), nullptr);
        soup_message_headers_set_content_length(headers, static_cast<goffset>(entry->size));
        soup_message_headers_replace(headers, "Content-Security-Policy", kContentSecurityPolicy);
        soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
        webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
    }

    static gboolean OnMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                              gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        JSCContext* context = jsc_value_get_context(value);
        // The bridge posts JSON text. A string of more than kMaxBytes UTF-16 units is more than
        // kMaxBytes UTF-8 bytes too, so it is refused before conversion; CommandMessage::Parse
        // checks the exact byte count of the rest.
        if (!jsc_value_is_string(value)) {
            webkit_script_message_reply_return_error_message(reply, "message is not text");
            return TRUE;
        }
        if (StringLength(context, value) > static_cast<int64_t>(CommandMessage::kMaxBytes)) {
            webkit_script_message_reply_return_error_message(reply, "message is larger than 64 KiB");
            return TRUE;
        }
        char* text = jsc_value_to_string(value);
        const std::string json = text != nullptr ? text : "";
        g_free(text);
        const char* sender = webkit_web_view_get_uri(shell->webView);
        const MessageChannel::Reply answer = shell->channel->Handle(sender != nullptr ? sender : "", json);
        if (answer.ok) {
            JSCValue* result = jsc_value_new_from_json(context, answer.value.c_str());
            webkit_script_message_reply_return_value(reply, result);
            g_object_unref(result);
        } else {
            webkit_script_message_reply_return_error_message(reply, answer.value.c_str());
        }
        return TRUE;
    }

    // A click, key press or touch that GTK delivered: the player's own, which no page can make.
    // It lets the opener launch once, shortly after (LaunchGate), and the pointer be captured
    // (PointerCapture, which Esc also releases). Never handled here.
    static gboolean OnUserInput(GtkWidget*, GdkEvent* event, gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        const GdkEventType type = event->type;
        if (type == GDK_BUTTON_PRESS || type == GDK_KEY_PRESS || type == GDK_TOUCH_BEGIN) {
            shell->gate->NoteUserInput();
            shell->pointer->NotePress(event);
        }
        return FALSE;
    }

    // Frames show only the front page and the game page. A link the user follows to an allowed
    // outside URL goes to the opener (the desktop's browser or mail client); anything else goes
    // nowhere. New windows are never opened.
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;
        }
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string target = uri != nullptr ? uri : "";
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && IsAllowedFrameUri(target)) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        webkit_policy_decision_ignore(decision);
        std::string error;
        if (!IsAppOrigin(target) && webkit_navigation_action_is_user_gesture(action) &&
            shell->opener->IsAllowedUrl(target, nullptr) && !shell->opener->OpenUrl(target, &error)) {
            g_warning("%s", error.c_str());
        }
        return TRUE;
    }

    // The web view's own pointer lock only where the shell does not capture the pointer itself.
    static gboolean OnPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                                        gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request) && uri != nullptr && IsAppOrigin(uri) &&
            std::string_view(shell->pointer->Mode()) == "page") {
            webkit_permission_request_allow(request);
        } else {
            webkit_permission_request_deny(request);
        }
        return TRUE;
    }

    // Returning FALSE lets WebKit go full screen; TRUE stops it.
    static gboolean OnEnterFullscreen(WebKitWebView* view, gpointer) {
        const char* uri = webkit_web_view_get_uri(view);
        return uri != nullptr && IsAppOrigin(uri) ? FALSE : TRUE;
    }

    static void OnConsoleLine(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        char* text = jsc_value_to_string(value);
        std::printf("%s\n", text != nullptr ? text : "");
        std::fflush(stdout);
        g_free(text);
    }

    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
        std::printf("[dialog] %s\n", webkit_script_dialog_get_message(dialog));
        std::fflush(stdout);
        return TRUE;
    }

    // A pointer capture message to the top page, as a "kvshell-pointer" event on its document
    // (dispatched from the channel's world, like the channel's replies).
    static void TellPage(Shell* shell, const std::string& message) {
        const std::string script = "document.dispatchEvent(new CustomEvent(\"kvshell-pointer\", {detail: " +
                                   nlohmann::json(message).dump() + "}));";
        webkit_web_view_evaluate_javascript(shell->webView, script.c_str(), -1, kChannelWorld, nullptr,
                                            nullptr, nullptr, nullptr);
    }

    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

    // A crash shows the shell's own page in the same window (see CrashRecovery); the shell itself
    // never stops for it.
    static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                       gpointer data) {
        auto* shell = static_cast<Shell*>(data);
        shell->pointer->Release();
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
        const char* why =
            reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit" : "crashed";
        const CrashRecovery::Action action = shell->crashes.OnCrash(g_get_monotonic_time());
        std::fprintf(stderr, "%s\n", CrashRecovery::LogLine(action, why).c_str());
        std::fflush(stderr);
        const std::string page = CrashRecovery::PageHtml(action, shell->startUrl);
        webkit_web_view_load_alternate_html(view, page.c_str(), shell->startUrl.c_str(),
                                            shell->startUrl.c_str());
    }
};

Shell::Shell(const AppDescription& description, const ShellOptions& options)
    : description(description), options(options), lookup(description.assets) {}

Shell::~Shell() = default;

bool Shell::Open(std::string* error) {
    const WindowConfig* config = nullptr;
    for (const WindowConfig& candidate : description.windows) {
        if (candidate.label == "main") config = &candidate;
    }
    const WindowPermissions* permissions = description.PermissionsFor("main");
    if (config == nullptr || permissions == nullptr) {
        *error = "the application description has no window \"main\"";
        return false;
    }
    gate = std::make_unique<LaunchGate>(g_get_monotonic_time,
                                        [](const std::string& line) { g_warning("%s", line.c_str()); });
    opener = std::make_unique<Opener>(launcher, permissions->openerSchemes, *gate);

    // Ephemeral: local storage, caches, HSTS and salts live in memory only; the game keeps
    // nothing between runs.
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), Callbacks::OnSchemeRequest, this,
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-with-reply-received::kv", G_CALLBACK(Callbacks::OnMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "kv", kChannelWorld);
    AddScript(content, kChannelBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kChannelWorld);
    AddScript(content, kChannelPageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);

    if (options.consoleToStdout) {
        g_signal_connect(content, "script-message-received::kvconsole", G_CALLBACK(Callbacks::OnConsoleLine),
                         this);
        webkit_user_content_manager_register_script_message_handler(content, "kvconsole");
        AddScript(content, kConsoleForwardScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    }
    if (!options.userStartScript.empty()) {
        AddScript(content, options.userStartScript.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START);
    }
    if (!options.userScript.empty()) {
        AddScript(content, options.userScript.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END);
    }

    WebKitSettings* settings = webkit_settings_new();
    g_object_set(settings, "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS,
                 "enable-webgl", TRUE, "media-playback-requires-user-gesture", FALSE, "enable-fullscreen",
                 TRUE, "javascript-can-open-windows-automatically", FALSE, nullptr);
    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);

    webView =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                     content, "settings", settings, "website-policies", policies, nullptr));
    g_object_unref(policies);
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(context);
    // Black from the first frame, before the front page paints (no light flash at start-up).
    const GdkRGBA black{0, 0, 0, 1};
    webkit_web_view_set_background_color(webView, &black);
    g_signal_connect(webView, "decide-policy", G_CALLBACK(Callbacks::OnDecidePolicy), this);
    g_signal_connect(webView, "permission-request", G_CALLBACK(Callbacks::OnPermissionRequest), this);
    g_signal_connect(webView, "enter-fullscreen", G_CALLBACK(Callbacks::OnEnterFullscreen), this);
    if (options.dialogsToStdout) {
        g_signal_connect(webView, "script-dialog", G_CALLBACK(Callbacks::OnScriptDialog), this);
    }
    g_signal_connect(webView, "create", G_CALLBACK(Callbacks::OnCreate), this);
    g_signal_connect(webView, "web-process-terminated", G_CALLBACK(Callbacks::OnWebProcessTerminated), this);
    g_signal_connect(webView, "event", G_CALLBACK(Callbacks::OnUserInput), this);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Black from the window's first frame, before the web view has drawn anything.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window, window > * { background-color: #000; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gtk_widget_set_name(window, config->label.c_str());
    gtk_window_set_role(GTK_WINDOW(window), config->label.c_str());
    gtk_window_set_title(GTK_WINDOW(window), config->title.c_str());
    const int width = options.width > 0 ? options.width : config->width;
    const int height = options.height > 0 ? options.height : config->height;
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    GdkGeometry hints{};
    hints.min_width = config->minWidth;
    hints.min_height = config->minHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webView));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    pointer = std::make_unique<PointerCapture>(
        window, GTK_WIDGET(webView),
        [this](const std::string& message) { Callbacks::TellPage(this, message); });
    channel = std::make_unique<MessageChannel>(*permissions, *opener, pointer.get());

    startUrl = AppUrl("/" + config->startPage);
    webkit_web_view_load_uri(webView, startUrl.c_str());
    // Drawn while the web process starts (the load above launches it), not before.
    SetWindowIcon(GTK_WINDOW(window), lookup.Find(kIconPath));
    gtk_widget_show_all(window);
    // Keys reach the pages from the start, not only after a first click.
    gtk_widget_grab_focus(GTK_WIDGET(webView));
    return true;
}

void Shell::Run() {
    gtk_main();
}

}  // namespace karvaleescapedesktop_lib
