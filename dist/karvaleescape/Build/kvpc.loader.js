// Engine loader: createKarvaleInstance(canvas, config) starts the engine in `canvas` and returns
// a promise that resolves once the engine runs and its first scene is loading.
//
// The three build files are gzip streams whose header comment marks them as ours; the loader
// checks that header and inflates them itself (DecompressionStream). All three are fetched at
// once and each goes on as soon as its own response is in: the framework script (Emscripten
// output, MODULARIZE with EXPORT_NAME createKarvaleModule) runs first and gives the code module
// its imports; the module then compiles and is instantiated while it streams in
// (WebAssembly.instantiateStreaming on the inflating stream), beside the data container inflating.
// The engine sets up its graphics first and then asks for the container (Module.kvData, a
// promise of its bytes), so neither waits for the other.
//
// The engine calls Module.onEngineStarted() once its first scene is loading. If anything fails, the error goes to
// the console and an alert, and the promise never settles: the page keeps its loading picture.
(function (global) {
    "use strict";

    const GZIP_COMMENT = "KarvaleWeb Compressed Content (gzip)";
    const DATA_MAGIC = "KarvaleData_1.0\0";
    const GRAPHICS_ATTRIBUTES = {
        alpha: false,
        depth: false,
        stencil: false,
        antialias: false,
        premultipliedAlpha: false,
        preserveDrawingBuffer: false,
    };
    const FLAG_HCRC = 0x02;
    const FLAG_EXTRA = 0x04;
    const FLAG_NAME = 0x08;
    const FLAG_COMMENT = 0x10;

    // Start-up stages as performance marks ("kvpc:..."), for whoever measures the start.
    function mark(stage) {
        if (global.performance && performance.mark) performance.mark(`kvpc:${stage}`);
    }

    function concat(a, b) {
        const out = new Uint8Array(a.length + b.length);
        out.set(a, 0);
        out.set(b, a.length);
        return out;
    }

    // The gzip header at the start of `bytes`: {name, comment}, or null when more bytes are
    // needed. Throws when the bytes are not a gzip stream.
    function parseGzipHeader(bytes, url) {
        if (bytes.length >= 3 && (bytes[0] !== 0x1f || bytes[1] !== 0x8b || bytes[2] !== 0x08)) {
            throw new Error(`${url} is not a gzip stream`);
        }
        if (bytes.length < 10) return null;
        const flags = bytes[3];
        let at = 10;
        if (flags & FLAG_EXTRA) {
            if (bytes.length < at + 2) return null;
            at += 2 + (bytes[at] | (bytes[at + 1] << 8));
        }
        const readZeroTerminated = () => {
            const end = bytes.indexOf(0, at);
            if (end < 0) return null;
            const text = new TextDecoder("latin1").decode(bytes.subarray(at, end));
            at = end + 1;
            return text;
        };
        let name = "";
        let comment = "";
        if (flags & FLAG_NAME) {
            name = readZeroTerminated();
            if (name === null) return null;
        }
        if (flags & FLAG_COMMENT) {
            comment = readZeroTerminated();
            if (comment === null) return null;
        }
        if (flags & FLAG_HCRC) at += 2;
        if (bytes.length < at) return null;
        return { name, comment };
    }

    // Fetches a build file, checks its gzip header and returns the inflating stream of its content.
    async function openBuildFile(url) {
        const response = await fetch(url);
        if (!response.ok || !response.body) throw new Error(`${url}: HTTP ${response.status}`);
        const reader = response.body.getReader();
        let head = new Uint8Array(0);
        let header = null;
        while (header === null) {
            const { done, value } = await reader.read();
            if (done) throw new Error(`${url} ends inside its gzip header`);
            head = concat(head, value);
            header = parseGzipHeader(head, url);
        }
        if (header.comment !== GZIP_COMMENT) {
            throw new Error(`${url} is not a KarvaleWeb build file (gzip comment "${header.comment}")`);
        }
        // Replay the bytes read for the header, then pass the rest of the body through.
        const whole = new ReadableStream({
            start(controller) {
                controller.enqueue(head);
            },
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) controller.close();
                else controller.enqueue(value);
            },
            cancel(reason) {
                return reader.cancel(reason);
            },
        });
        return { url, name: header.name, stream: whole.pipeThrough(new DecompressionStream("gzip")) };
    }

    // Checks the container's header and records, so a broken data file fails here with its
    // reason rather than somewhere inside the engine. Returns the inner file names.
    function readDataContainer(bytes, url) {
        const magic = new TextDecoder("latin1").decode(bytes.subarray(0, 16));
        if (bytes.length < 20 || magic !== DATA_MAGIC) throw new Error(`${url} is not a data container`);
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const headerSize = view.getUint32(16, true);
        if (headerSize < 20 || headerSize > bytes.length) throw new Error(`${url}: header size out of range`);
        const names = [];
        let at = 20;
        while (at < headerSize) {
            if (headerSize - at < 12) throw new Error(`${url}: record cut off at byte ${at}`);
            const offset = view.getUint32(at, true);
            const size = view.getUint32(at + 4, true);
            const nameLength = view.getUint32(at + 8, true);
            at += 12;
            if (nameLength > headerSize - at) throw new Error(`${url}: record name runs past the header`);
            const name = new TextDecoder().decode(bytes.subarray(at, at + nameLength));
            at += nameLength;
            if (offset + size > bytes.length) throw new Error(`${url}: "${name}" runs past the end of the file`);
            names.push(name);
        }
        return names;
    }

    // Runs the framework script; it defines createKarvaleModule globally. An inline script runs
    // as it is inserted, with no load of its own (a blob: URL would be one more round trip).
    function evaluateFramework(text) {
        const script = document.createElement("script");
        script.textContent = text;
        document.body.appendChild(script);
    }

    async function start(canvas, config, resolve, fail) {
        // Asked for in this order, smallest first: the app scheme answers them one after the other,
        // so the framework script is in and run before much of the code module has come. Each file
        // goes on as soon as its own response is in: the framework script asks for the code module
        // with its imports, and the module compiles and is instantiated while it is still arriving
        // and inflating; the data container inflates beside them.
        const frameworkFile = openBuildFile(config.frameworkUrl);
        const codeFile = openBuildFile(config.codeUrl);
        codeFile.catch(fail);
        const dataBytes = openBuildFile(config.dataUrl)
            .then((data) => new Response(data.stream).arrayBuffer())
            .then((buffer) => {
                const bytes = new Uint8Array(buffer);
                const names = readDataContainer(bytes, config.dataUrl);
                mark("data-inflated");
                console.info(`[kvpc.loader] data container: ${names.length} files, ${bytes.length} bytes`);
                return bytes;
            });
        dataBytes.catch(fail);
        // The graphics context is made now, while the files are on their way, rather than when
        // the engine starts: the engine's request for it then returns this one. The attributes are
        // the engine's (WebPlatform::Init), which checks them.
        canvas.getContext("webgl2", GRAPHICS_ATTRIBUTES);
        mark("context-made");
        const framework = await frameworkFile;
        evaluateFramework(await new Response(framework.stream).text());
        mark("framework-run");
        if (typeof global.createKarvaleModule !== "function") {
            throw new Error("the framework script did not define createKarvaleModule");
        }

        const moduleArg = {
            canvas,
            arguments: config.arguments || [],
            karvaleConfig: config,
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            onAbort: (what) => fail(new Error(`the engine stopped: ${what}`)),
            onEngineStarted: () => {
                console.info("[kvpc.loader] engine started");
                resolve({ module: moduleArg });
            },
            // Taken once by the engine, which copies the bytes into its own memory; dropped then,
            // so the page does not keep a second copy of the container for its whole life.
            kvData: dataBytes,
            instantiateWasm(imports, success) {
                codeFile.then((code) => WebAssembly.instantiateStreaming(
                    new Response(code.stream, { headers: { "Content-Type": "application/wasm" } }), imports)).then(
                    ({ module, instance }) => {
                        mark("code-compiled");
                        success(instance, module);
                    },
                    (error) => fail(new Error(`the code module could not be compiled and instantiated: ${error}`)));
                return {};
            },
        };
        const created = global.createKarvaleModule(moduleArg);
        if (created && typeof created.catch === "function") created.catch(fail);
    }

    global.createKarvaleInstance = function createKarvaleInstance(canvas, config) {
        return new Promise((resolve) => {
            let failed = false;
            const fail = (error) => {
                if (failed) return;
                failed = true;
                const message = `KARVALE ESCAPE could not start: ${error && error.message ? error.message : error}`;
                console.error(message);
                global.alert(message);
            };
            start(canvas, config, resolve, fail).catch(fail);
        });
    };
})(window);
