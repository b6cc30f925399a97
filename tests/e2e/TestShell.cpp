// karvaleescapedesktop_testshell: the shell as the window tests drive it. Same library and table
// as the product, plus what only a test may do: a chosen window size, page console and alerts on
// standard output, and a probe script that reports the game canvas's place in the window.
//   karvaleescapedesktop_testshell [WIDTHxHEIGHT]
#include "src/lib/Run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs in every frame. The game page's line carries the canvas rectangle in CSS pixels; the
// front page also talks to the shell over the message channel.
constexpr const char* kProbeScript = R"JS(
(() => {
    const report = () => {
        const canvas = document.getElementById("game-canvas");
        if (!canvas) return;
        const r = canvas.getBoundingClientRect();
        console.log(`[e2e] canvas ${Math.round(r.left)} ${Math.round(r.top)} ${Math.round(r.width)} ${Math.round(r.height)} in ${window.innerWidth} ${window.innerHeight}`);
    };
    setInterval(report, 500);
    // The real message channel, once per page: `greet`, and an opener request it must refuse.
    const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kv;
    if (window === window.top && channel) {
        channel.postMessage({cmd: "greet", args: {name: "e2e"}}).then(
            (reply) => console.log(`[e2e] greet reply: ${reply}`),
            (error) => console.log(`[e2e] greet error: ${error}`));
        channel.postMessage({cmd: "plugin:opener|open_url", args: {url: "javascript:alert(1)"}}).then(
            (reply) => console.log(`[e2e] opener reply: ${reply}`),
            (error) => console.log(`[e2e] opener error: ${error}`));
        // A frame sent off the app origin must stay where it was (about:blank, still readable).
        const probe = document.createElement("iframe");
        probe.style.display = "none";
        document.body.appendChild(probe);
        probe.src = "data:text/html,<p>elsewhere</p>";
        setTimeout(() => {
            let where;
            try { where = probe.contentWindow.location.href; } catch (e) { where = "unreadable"; }
            console.log(`[e2e] foreign frame at ${where}`);
        }, 1500);
    }
})();
)JS";

}  // namespace

int main(int argc, char** argv) {
    karvaleescapedesktop_lib::ShellOptions options;
    options.consoleToStdout = true;
    options.dialogsToStdout = true;
    options.userScript = kProbeScript;
    if (argc == 2 && std::sscanf(argv[1], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    karvaleescapedesktop_lib::RunWith(karvaleescapedesktop_lib::BuildDefaultDescription, options);
    return 0;
}
