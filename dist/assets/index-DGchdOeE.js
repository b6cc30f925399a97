// Front page: frames the game page and covers it with a text overlay for the first 2000 ms, so
// the player sees a steady screen while the game page and the engine come up behind it.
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
