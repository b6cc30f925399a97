#!/usr/bin/env bash
# The Debian package end to end:
#   tests/release/release_test.sh SHOTS_DIR
# builds it (packaging/build-deb.sh, from the native build's executable), runs lintian (no error and
# no warning: each is mended or overridden with its reason in packaging/debian), validates the
# desktop entry and the AppStream metainfo, unpacks it into a scratch root and starts the installed
# executable under Xvfb until the game draws its first picture. The pictures stay in SHOTS_DIR
# (installed-first-picture.png, installed-game-picture.png); everything else is removed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
appId=com.karvaleescapedesktop.app

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Brightest grey level and largest chroma (0..1) of a picture: the page's loading line is grey on
# black, the engine's frames are in colour.
brightest() { convert "$1" -colorspace Gray -format '%[fx:maxima]' info:; }
chroma() { convert "$1" -colorspace HCL -channel G -separate -format '%[fx:maxima]' info:; }
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }

# Inside the X display: start the game and watch the screen until it shows the page's first
# picture and then the engine's first frame; then check the window's class.
if [[ ${1:-} == --in-display ]]; then
    exe=$2 shots=$3 wmClass=$4 work=$5
    "$exe" >"$work/game.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
    start=$SECONDS first="" game=""
    while ((SECONDS - start < 90)); do
        kill -0 "$pid" 2>/dev/null || { cat "$work/game.log"; fail "the installed game exited"; }
        if import -window root "$work/shot.png" 2>/dev/null; then
            if [[ -z $first ]] && above "$(brightest "$work/shot.png")" 0.1; then
                cp "$work/shot.png" "$shots/installed-first-picture.png"
                first=$((SECONDS - start))
            fi
            if [[ -n $first ]] && above "$(chroma "$work/shot.png")" 0.2; then
                cp "$work/shot.png" "$shots/installed-game-picture.png"
                game=$((SECONDS - start))
                break
            fi
        fi
        sleep 0.25
    done
    [[ -n $first ]] || fail "the installed game showed nothing but black in 90 s"
    [[ -n $game ]] || { cat "$work/game.log"; fail "the installed game's engine drew no frame in 90 s"; }
    echo "first picture after ${first} s, the engine's first frame after ${game} s: $shots/installed-*.png"
    class="$(xprop -name "KARVALE ESCAPE" WM_CLASS)"
    echo "$class"
    [[ $class == *"= \"$wmClass\","* ]] || fail "the window's class is not StartupWMClass=$wmClass"
    exit 0
fi

shots="${1:?usage: release_test.sh SHOTS_DIR}"
mkdir -p "$shots"
rm -f "$shots"/installed-*.png
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== package"
deb="$("$root/packaging/build-deb.sh" "$work")"
version="$(dpkg-deb -f "$deb" Version)"
echo "$deb"
dpkg-deb -f "$deb" Depends
dpkg-deb -c "$deb" | awk '{print $1, $3, $6}'

echo "== lintian"
if ! lintian --info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt"
    fail "lintian reports errors or warnings"
fi
grep -v '^running with root privileges' "$work/lintian.txt" || echo "(no tags)"

echo "== installed files"
dpkg -x "$deb" "$work/root"
inst="$work/root"
exe="$inst/usr/games/karvaleescapedesktop"
desktop="$inst/usr/share/applications/$appId.desktop"
metainfo="$inst/usr/share/metainfo/$appId.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# The whole installed tree: the metainfo's launchable is the desktop entry the package installs.
appstreamcli validate-tree --no-net "$inst" || fail "appstreamcli validate-tree"
dpkg-deb -f "$deb" Depends | grep -q 'libwebkit2gtk-4.1-0' || fail "Depends lacks the computed WebKitGTK dependency"
readelf -S "$exe" | grep -q '\.symtab' && fail "the installed executable is not stripped"
grep -q "^Icon=$appId\$" "$desktop" || fail "the desktop entry's Icon is not $appId"
for size in 16 32 48 64 128 256; do
    png="$inst/usr/share/icons/hicolor/${size}x$size/apps/$appId.png"
    [[ -f $png && $(identify -format '%wx%h' "$png") == "${size}x$size" ]] || fail "no ${size}x$size icon"
done
[[ -s $inst/usr/share/icons/hicolor/scalable/apps/$appId.svg ]] || fail "no scalable icon"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release entry for $version"
zgrep -q "KARVALE ESCAPE $version" "$inst/usr/share/man/man6/karvaleescapedesktop.6.gz" || fail "the man page is not of $version"
for shot in $(grep -o '<image>[^<]*</image>' "$metainfo" | sed -e 's|</image>||' -e 's|.*/||'); do
    [[ -f $root/docs/screenshots/$shot ]] || fail "metainfo screenshot $shot is not in docs/screenshots"
done

echo "== --help and --version, with no display"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --version) == "KARVALE ESCAPE $version" ]] || fail "--version"
env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --help | grep -q '^Usage: karvaleescapedesktop' || fail "--help"

echo "== the installed game under Xvfb"
wmClass="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
xvfb-run -a -s "-screen 0 1280x720x24" "${BASH_SOURCE[0]}" --in-display "$exe" "$shots" "$wmClass" "$work"
echo "release package: all checks passed"
