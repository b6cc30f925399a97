// A page script for tools/scene_shot.sh: a standard-mapping gamepad that the page's
// navigator.getGamepads reports (a web view under Xvfb has none), driven by a timed list:
//   kvPad([[14000, 9, 200], [15000, "up", 1600]]);  // Start at 14 s for 0.2 s; stick up for 1.6 s
// Each step is [ms after the page starts, button index (0 A, 1 B, 3 Y, 9 Start, 12-15 D-pad up,
// down, left, right) or a left-stick direction ("up", "down", "left", "right"), ms held].
// Example: the pause menu's options by pad, pictured at 20 s:
//   { cat tools/scripted_pad.js; echo 'kvPad([[14000, 9, 200], [15000, 14, 1600], [15000, 12, 1600],
//     [17000, 15, 988], [17000, 13, 628], [19000, 0, 200]]);'; } | tools/scene_shot.sh out.png 15,6,-27,90 20
if (document.getElementById("game-canvas")) {
    const pad = {id: "scripted pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
                 axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
    Object.defineProperty(navigator, "getGamepads", {configurable: true, value: () => {
        pad.timestamp = performance.now();
        return [pad];
    }});
    const stick = {up: [1, -1], down: [1, 1], left: [0, -1], right: [0, 1]};
    const set = (what, on) => {
        if (typeof what === "number") pad.buttons[what] = {pressed: on, value: on ? 1 : 0};
        else pad.axes[stick[what][0]] = on ? stick[what][1] : 0;
    };
    window.kvPad = (steps) => {
        for (const [at, what, ms] of steps) {
            setTimeout(() => set(what, true), at);
            setTimeout(() => set(what, false), at + ms);
        }
    };
} else {
    window.kvPad = () => {};
}
