// karvaleescapedesktop_testshell: the shell as the window tests drive it. Same library and table
// as the product, plus what only a test may do: a chosen window size, page console and alerts on
// standard output, and a probe script that reports the game canvas's place in the window.
//   karvaleescapedesktop_testshell [WIDTHxHEIGHT] [--frame-probe] [--clear-only] [--render-scale S]
//                                  [--clear-scale S] [--clear-layer] [--script FILE] [--startup-probe]
// --frame-probe   every 2 s, one line "[fps] frames N mean_ms M worst_ms W over_50ms S" of the
//                 animation-frame intervals seen by the game page (or by the clear-only page); this
//                 run leaves out the message-channel checks, as --startup-probe does
// --clear-only    the ceiling to compare with: the front page is replaced by one WebGL2 canvas
//                 filling the view that only clears each frame (the game never starts)
// --clear-scale S with --clear-only: the canvas holds S of the view's pixels per axis, scaled up
// --clear-layer   with --clear-only: a transparent full-size 2D canvas drawn over it each frame
// --render-scale  the 3D scene's drawing scale (0.25 to 1) instead of the engine's default
// --startup-probe one line "[startup] STAGE MS" per start-up stage (wall-clock ms, see below)
// --script FILE   one more script for every frame, before the probe (a test's own page actions)
#include "src/lib/Run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs in every frame: the game page's line carries the canvas rectangle in CSS pixels.
constexpr const char* kCanvasProbeScript = R"JS(
(() => {
    const report = () => {
        const canvas = document.getElementById("game-canvas");
        if (!canvas) return;
        const r = canvas.getBoundingClientRect();
        console.log(`[e2e] canvas ${Math.round(r.left)} ${Math.round(r.top)} ${Math.round(r.width)} ${Math.round(r.height)} in ${window.innerWidth} ${window.innerHeight}`);
    };
    setInterval(report, 500);
})();
)JS";

// The real message channel, from the top page only: `greet`, an opener request it must refuse, a
// message over the size cap, refused before it reaches the shell, and frames that must never run
// (a sandboxed srcdoc, a same-origin srcdoc, another page of the app). Left out of the measuring runs: the 50 MB message alone leaves the JavaScript engine's heap
// holding 100-150 MB of pages it never gives back, which would swamp any memory figure.
constexpr const char* kChannelProbeScript = R"JS(
(() => {
    if (window === window.top && window.kvShell) {
        const channel = window.kvShell;
        channel.invoke("greet", {name: "e2e"}).then(
            (reply) => console.log(`[e2e] greet reply: ${reply}`),
            (error) => console.log(`[e2e] greet error: ${error}`));
        channel.invoke("plugin:opener|open_url", {url: "javascript:alert(1)"}).then(
            (reply) => console.log(`[e2e] opener reply: ${reply}`),
            (error) => console.log(`[e2e] opener error: ${error}`));
        // Building 50 MB blocks the page for a while: only after the front page's text overlay.
        setTimeout(() => {
            const sent = performance.now();
            channel.invoke("greet", {name: "x".repeat(50 * 1024 * 1024)}).then(
                (reply) => console.log(`[e2e] oversized reply: ${reply.length} characters`),
                (error) => console.log(`[e2e] oversized error: ${error.message} after ${Math.round(performance.now() - sent)} ms`));
        }, 4000);
        // A sandboxed frame (origin "null") tries every road to the channel; none may answer.
        window.addEventListener("message", (event) => {
            if (typeof event.data === "string" && event.data.startsWith("[e2e] frame ")) console.log(event.data);
        });
        document.addEventListener("kvshell-reply", (event) => {
            if (String(event.detail).includes("Hello, frame")) console.log("[e2e] frame event: answered");
        });
        const sandboxed = document.createElement("iframe");
        sandboxed.sandbox = "allow-scripts";
        sandboxed.style.display = "none";
        sandboxed.srcdoc = `<script>
            const report = (road, outcome) => parent.postMessage("[e2e] frame " + road + ": " + outcome, "*");
            const greet = JSON.stringify({cmd: "greet", args: {name: "frame"}});
            const direct = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kv;
            if (!direct) report("handler", "absent");
            else direct.postMessage(greet).then((r) => report("handler", "answered " + r), (e) => report("handler", "refused " + e));
            try {
                parent.kvShell.invoke("greet", {name: "frame"}).then((r) => report("parent", "answered " + r), (e) => report("parent", "refused " + e));
            } catch (e) { report("parent", "blocked"); }
            try {
                parent.document.dispatchEvent(new CustomEvent("kvshell-request", {detail: "1 " + greet}));
                report("event", "dispatched");
            } catch (e) { report("event", "blocked"); }
        <\/script>`;
        document.body.appendChild(sandboxed);
        // A frame of the app's own origin that is not the game page (srcdoc, another path): it
        // would reach the channel through its parent, so it must never run.
        const sameOrigin = document.createElement("iframe");
        sameOrigin.style.display = "none";
        sameOrigin.srcdoc = `<script>
            window.kvRan = true;
            parent.postMessage("[e2e] frame same-origin: ran", "*");
            parent.kvShell.invoke("greet", {name: "frame"}).then((r) => parent.postMessage("[e2e] frame same-origin: answered " + r, "*"));
        <\/script>`;
        document.body.appendChild(sameOrigin);
        const otherPage = document.createElement("iframe");
        otherPage.style.display = "none";
        otherPage.src = "/icon.svg";
        document.body.appendChild(otherPage);
        setTimeout(() => {
            const ran = (frame) => { try { return frame.contentWindow.kvRan === true || frame.contentDocument.URL !== "about:blank"; } catch (e) { return "unreadable"; } };
            console.log(`[e2e] same-origin frames ran: srcdoc ${ran(sameOrigin)} other page ${ran(otherPage)}`);
        }, 1500);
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

// Frame intervals from requestAnimationFrame in the page that draws (the game page, or the top
// page in clear-only mode): its callbacks run once per presented frame of that document.
constexpr const char* kFrameProbeScript = R"JS(
(() => {
    // The capture the benchmark's click asks for, confirmed once (the shell's message to the top page).
    if (window === window.top)
        document.addEventListener("kvshell-pointer", (e) => {
            if (e.detail === "captured") console.log("[fps] pointer captured");
        });
    const draws = document.getElementById("game-canvas") || (window === window.top && window.kvClearOnly);
    if (!draws) return;
    let last = 0, count = 0, sum = 0, worst = 0, slow = 0, since = performance.now();
    const tick = (now) => {
        if (last) {
            const dt = now - last;
            ++count; sum += dt; worst = Math.max(worst, dt);
            if (dt > 50) ++slow;
        }
        last = now;
        if (now - since >= 2000 && count) {
            console.log(`[fps] frames ${count} mean_ms ${(sum / count).toFixed(2)} worst_ms ${worst.toFixed(1)} over_50ms ${slow}`);
            count = 0; sum = 0; worst = 0; slow = 0; since = now;
        }
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
})();
)JS";

// Start-up stages as wall-clock times (milliseconds since the epoch), one line each:
// "[startup] STAGE MS". The front page's and the game page's navigation starts, the front page's
// first frame, each fetch of the game page (asked, headers, body read to its end; the pass-through
// stream costs a little), the loader's and the engine's marks (framework run, code compiled, data
// inflated, main entered, graphics ready, content loaded, scene started, first tick
// done), the loader's "engine started",
// the engine's first presented frame and, in clear-only mode, the bare canvas's first presented
// frame: both marked in the first animation frame after the one that drew (the engine's first
// WebGL draw call, the bare canvas's first clear).
constexpr const char* kStartupProbeScript = R"JS(
(() => {
    const now = () => performance.timeOrigin + performance.now();
    const mark = (stage, at) => console.log(`[startup] ${stage} ${Math.round(at)}`);
    const afterNextFrame = (then) => requestAnimationFrame(() => requestAnimationFrame(then));
    if (window === window.top) {
        mark("front-page-navigation", performance.timeOrigin);
        afterNextFrame(() => mark(window.kvClearOnly ? "bare-first-frame" : "front-page-frame", now()));
        return;
    }
    if (!location.pathname.startsWith("/karvaleescape/")) return;  // runs before the page exists
    mark("game-page-navigation", performance.timeOrigin);
    // The loader's and the engine's own stages, performance marks named "kvpc:STAGE".
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            if (entry.name.startsWith("kvpc:")) mark(entry.name.slice(5), performance.timeOrigin + entry.startTime);
    }).observe({entryTypes: ["mark"]});
    const info = console.info;
    console.info = (...args) => {
        if (String(args[0]).includes("engine started")) mark("engine-started", now());
        info(...args);
    };
    // Each fetch through the app scheme: when asked, when its headers came, when its body ended.
    const fetchOriginal = window.fetch;
    window.fetch = async (input, init) => {
        const file = String(input && input.url ? input.url : input).split("/").pop();
        mark(`fetch-asked ${file}`, now());
        const response = await fetchOriginal(input, init);
        mark(`fetch-headers ${file}`, now());
        if (!response.body) return response;
        const body = response.body.pipeThrough(new TransformStream({flush() { mark(`fetch-body-end ${file}`, now()); }}));
        return new Response(body, {status: response.status, statusText: response.statusText, headers: response.headers});
    };
    const proto = WebGL2RenderingContext.prototype;
    let drawn = false;
    for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "drawRangeElements"]) {
        const original = proto[name];
        proto[name] = function (...args) {
            if (!drawn) {
                drawn = true;
                mark("engine-first-draw-call", now());
                // The draw is made inside the page's animation frame (the engine's tick), so the
                // next frame's callback comes once it is presented: the same one frame after the
                // drawing frame as the bare view's mark above.
                requestAnimationFrame(() => mark("engine-first-frame", now()));
            }
            return original.apply(this, args);
        };
    }
})();
)JS";

// The bare view: one opaque WebGL2 canvas over the whole view, cleared each frame, nothing else.
// With `window.kvClearScale` (--clear-scale) the canvas holds that share of the view's pixels per
// axis and the web view scales it up; with `window.kvClearLayer` (--clear-layer) a transparent 2D
// canvas at the view's full size lies over it with a small rectangle redrawn each frame: what an
// interface layer of its own would cost the web view's compositing.
constexpr const char* kClearOnlyScript = R"JS(
(() => {
    if (window !== window.top) return;
    window.kvClearOnly = true;
    const dropFrames = () => document.querySelectorAll("iframe").forEach((f) => f.remove());
    new MutationObserver(dropFrames).observe(document.documentElement, {childList: true, subtree: true});
    document.body.replaceChildren();
    document.body.style.cssText = "margin:0;overflow:hidden;background:#000";
    const canvas = document.createElement("canvas");
    canvas.style.cssText = "display:block;width:100vw;height:100vh";
    document.body.appendChild(canvas);
    const scale = window.kvClearScale || 1;
    canvas.width = Math.round(window.innerWidth * devicePixelRatio * scale);
    canvas.height = Math.round(window.innerHeight * devicePixelRatio * scale);
    const gl = canvas.getContext("webgl2", {alpha: false, antialias: false, depth: true});
    let layer = null;
    if (window.kvClearLayer) {
        const top = document.createElement("canvas");
        top.style.cssText = "position:fixed;left:0;top:0;width:100vw;height:100vh;pointer-events:none";
        top.width = Math.round(window.innerWidth * devicePixelRatio);
        top.height = Math.round(window.innerHeight * devicePixelRatio);
        document.body.appendChild(top);
        layer = top.getContext("2d");
    }
    console.log(`[e2e] clear-only page ${canvas.width}x${canvas.height} webgl2 ${gl ? "yes" : "no"} layer ${layer ? "yes" : "no"}`);
    let n = 0;
    const frame = () => {
        gl.clearColor(0.02, 0.035, 0.03, 1);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
        if (layer) {
            layer.clearRect(0, 0, layer.canvas.width, layer.canvas.height);
            layer.fillStyle = "rgba(40, 220, 90, 0.8)";
            layer.fillRect(40 + (++n % 200), 40, 160, 48);
        }
        requestAnimationFrame(frame);
    };
    if (gl) requestAnimationFrame(frame);
})();
)JS";

}  // namespace

int main(int argc, char** argv) {
    karvaleescapedesktop_lib::ShellOptions options;
    options.consoleToStdout = true;
    options.dialogsToStdout = true;
    bool frameProbe = false, clearOnly = false, startupProbe = false;
    std::string extraScript, renderScale, clearExtras;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frame-probe")
            frameProbe = true;
        else if (arg == "--startup-probe")
            startupProbe = true;
        else if (arg == "--clear-only")
            clearOnly = true;
        else if (arg == "--clear-scale" && i + 1 < argc && std::atof(argv[i + 1]) > 0)
            clearExtras +=
                std::string("window.kvClearScale = ") + std::to_string(std::atof(argv[++i])) + ";\n";
        else if (arg == "--clear-layer")
            clearExtras += "window.kvClearLayer = true;\n";
        else if (arg == "--render-scale" && i + 1 < argc && std::atof(argv[i + 1]) > 0)
            renderScale +=
                std::string("if (document.getElementById(\"game-canvas\")) window.kvRenderScale = ") +
                std::to_string(std::atof(argv[++i])) + ";\n";
        else if (arg == "--script" && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 2;
            }
            extraScript += "\n" + text.str();
        } else if (std::sscanf(argv[i], "%dx%d", &options.width, &options.height) != 2) {
            std::fprintf(stderr,
                         "usage: %s [WIDTHxHEIGHT] [--frame-probe] [--clear-only] [--render-scale S] "
                         "[--clear-scale S] [--clear-layer] [--script FILE] [--startup-probe]\n",
                         argv[0]);
            return 2;
        }
    }
    // Order matters: the clear-only page must exist before the probe looks for what draws, and a
    // test's own script runs before the channel checks' slower work (their 50 MB message).
    // The measuring runs (start-up, frame rate and memory) leave the channel checks out.
    const bool measuring = startupProbe || frameProbe;
    options.userScript =
        extraScript + "\n" + kCanvasProbeScript + (measuring ? "" : kChannelProbeScript) + renderScale;
    if (clearOnly) options.userScript = clearExtras + kClearOnlyScript + options.userScript;
    if (frameProbe) options.userScript += kFrameProbeScript;
    if (startupProbe) options.userStartScript = kStartupProbeScript;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    karvaleescapedesktop_lib::RunWith(karvaleescapedesktop_lib::BuildDefaultDescription, options);
    return 0;
}
