#!/bin/sh
# Builds WebAudioHarness.cpp with em++ against a configured web build's core libraries and runs it
# under node with mock-web-audio.js standing in for the browser. Usage: run.sh [web build folder]
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/web}
out=${TMPDIR:-/tmp}/kv-web-audio-harness.js
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -DGLM_ENABLE_EXPERIMENTAL -I"$root" -isystem "$build/include-shim" -isystem "$build/include-shim/stb" \
    "$root/tests/audio/web/WebAudioHarness.cpp" "$root"/engine/audio/*.cpp "$root/engine/audio/web/WebAudioBackend.cpp" \
    "$build/engine/core/libkv_core.a" "$build/engine/input/libkv_input.a" "$build/engine/math/libkv_math.a" \
    --pre-js "$root/tests/audio/web/mock-web-audio.js" -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 \
    -o "$out"
node "$out"
