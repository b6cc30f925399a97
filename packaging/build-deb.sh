#!/usr/bin/env bash
# Builds karvaleescape_<version>_amd64.deb from the native Release build, with no second build:
#   packaging/build-deb.sh [OUT_DIR]        (default: build/; `make deb` runs it)
# The version is the one of debian/changelog, and must be the one the executable reports. The
# package is put together here and built by dpkg-deb rather than CPack: it takes the executable as
# it is, with no install rules or second configure, and dpkg-shlibdeps (dependencies) and
# dpkg-gencontrol (control file) do what they do in a debian/rules build.
# KV_DEB_EXE and KV_DEB_ICON name another executable or icon (default: the native build's).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="${1:-$root/build}"
exe="${KV_DEB_EXE:-$root/build/bin/karvaleescapedesktop}"
icon="${KV_DEB_ICON:-$root/build/native/art/pages/icon.svg}"
package=karvaleescape
appId=com.karvaleescapedesktop.app

for file in "$exe" "$icon"; do
    [[ -f $file ]] || { echo "build-deb: $file is missing (run make native first)" >&2; exit 1; }
done
version="$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)"
reported="$("$exe" --version)"
if [[ $reported != "KARVALE ESCAPE $version" ]]; then
    echo "build-deb: debian/changelog says $version, the executable says '$reported'" >&2
    exit 1
fi
# Every time stamp in the package is the changelog's.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$here/debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/debian"
cp "$here/debian/control" "$here/debian/changelog" "$stage/debian/"
pkg="$stage/debian/$package"
share="$pkg/usr/share"

mkdir -p "$pkg/DEBIAN"
install -D -m 755 "$exe" "$pkg/usr/games/karvaleescapedesktop"
# As dh_strip does: symbols and the compiler's notes go.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$pkg/usr/games/karvaleescapedesktop"

install -D -m 644 "$here/$appId.desktop" "$share/applications/$appId.desktop"
install -D -m 644 "$here/$appId.metainfo.xml" "$share/metainfo/$appId.metainfo.xml"
# The window's own icon sizes (src/lib/Shell.cpp) from the same picture, and the picture itself.
for size in 16 32 48 64 128 256; do
    mkdir -p "$share/icons/hicolor/${size}x$size/apps"
    rsvg-convert -w "$size" -h "$size" -o "$share/icons/hicolor/${size}x$size/apps/$appId.png" "$icon"
done
install -D -m 644 "$icon" "$share/icons/hicolor/scalable/apps/$appId.svg"

mkdir -p "$share/man/man6" "$share/doc/$package"
gzip -9n <"$here/karvaleescapedesktop.6" >"$share/man/man6/karvaleescapedesktop.6.gz"
gzip -9n <"$here/debian/changelog" >"$share/doc/$package/changelog.gz"
install -m 644 "$here/debian/copyright" "$share/doc/$package/copyright"

find "$pkg" -type d -exec chmod 755 {} +
find "$pkg" -type f ! -path "*/usr/games/*" -exec chmod 644 {} +
(
    cd "$stage"
    dpkg-shlibdeps -T"debian/$package.substvars" "debian/$package/usr/games/karvaleescapedesktop"
    dpkg-gencontrol -p"$package" -P"debian/$package" -T"debian/$package.substvars"
)
(cd "$pkg" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$pkg/DEBIAN/md5sums"
chmod 644 "$pkg/DEBIAN/control" "$pkg/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/${package}_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$pkg" "$deb" >/dev/null
echo "$deb"
