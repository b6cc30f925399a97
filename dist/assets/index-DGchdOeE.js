// Front page: frames the game page and covers it with a text overlay for the first 2000 ms, so
// the player sees a steady screen while the game page and the engine come up behind it. It is
// also the one page that talks to the shell: the game page's pointer requests come here as window
// messages and go on to the shell, and the shell's pointer messages go back to the game page.
const OVERLAY_MS = 2000;

function applyStyle(element, style) {
    Object.assign(element.style, style);
    return element;
}

function createOverlay() {
    const overlay = applyStyle(document.createElement("div"), {
        position: "absolute",
        top: "0",
        left: "0",
        width: "100%",
        height: "100%",
        backgroundColor: "black",
        display: "flex",
        justifyContent: "center",
        alignItems: "center",
        zIndex: "1000",
        color: "white",
        fontSize: "24px",
        fontFamily: "Arial, sans-serif",
    });
    overlay.textContent = "Loading KARVALE ESCAPE...";
    return overlay;
}

function createFrame() {
    const frame = applyStyle(document.createElement("iframe"), {
        width: "100%",
        height: "100%",
        border: "none",
        margin: "0",
        padding: "0",
    });
    frame.src = "/karvaleescape/index.html";
    frame.title = "KARVALE ESCAPE Game";
    frame.allow = "autoplay; fullscreen";
    return frame;
}

// Pointer capture between the game page and the shell. The game page posts
// {kvPointerRequest: "mode" | "capture" | "release"}; it gets back {kvPointer: TEXT}, TEXT being
// "mode shell" or "mode page", "captured", "refused REASON", or one of the shell's own messages
// ("captured", "motion DX DY", "released REASON"). Without the shell (the pages opened elsewhere)
// the answer is "mode page": the game page then uses the browser's pointer lock.
function relayPointer(frame) {
    const toGame = (text) => {
        if (frame.contentWindow) frame.contentWindow.postMessage({ kvPointer: text }, location.origin);
    };
    const answers = {
        mode: (value) => `mode ${value === "shell" ? "shell" : "page"}`,
        capture: () => "captured",
        release: () => null,
    };
    window.addEventListener("message", (event) => {
        if (event.source !== frame.contentWindow || event.origin !== location.origin) return;
        const request = event.data && event.data.kvPointerRequest;
        if (!Object.hasOwn(answers, request)) return;
        if (!window.kvShell) {
            if (request === "mode") toGame("mode page");
            return;
        }
        window.kvShell.invoke(`pointer|${request}`).then(
            (value) => {
                const text = answers[request](value);
                if (text) toGame(text);
            },
            (error) => toGame(request === "mode" ? "mode page" : `refused ${error.message}`));
    });
    document.addEventListener("kvshell-pointer", (event) => {
        if (typeof event.detail === "string") toGame(event.detail);
    });
    // Keys go to the game from the start, not only after a first click into it.
    frame.addEventListener("load", () => frame.contentWindow && frame.contentWindow.focus());
}

// Renders the view into `root`; returns its teardown, which also cancels the overlay timer.
function mountApp(root) {
    let loading = true;
    const container = applyStyle(document.createElement("div"), {
        width: "100vw",
        height: "100vh",
        margin: "0",
        padding: "0",
        backgroundColor: "black",
        overflow: "hidden",
    });
    const overlay = createOverlay();
    const frame = createFrame();

    function render() {
        if (loading && overlay.parentNode !== container) container.prepend(overlay);
        if (!loading) overlay.remove();
    }

    relayPointer(frame);
    container.append(frame);
    render();
    root.append(container);
    const timer = setTimeout(() => {
        loading = false;
        render();
    }, OVERLAY_MS);
    return () => {
        clearTimeout(timer);
        container.remove();
    };
}

const unmount = mountApp(document.getElementById("root"));
window.addEventListener("pagehide", unmount, { once: true });
