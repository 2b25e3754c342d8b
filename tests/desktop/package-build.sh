#!/usr/bin/env bash
# Makes the Debian package of the build with the project's own CPack
# configuration, into OUT_DIR (emptied first): the build installed into a
# throw-away root (DESTDIR), and that root packed. Left to itself, cpack
# would first build the whole project (one job at a time) when any source is
# newer than the build, under the feet of the tests running from it.
# Usage: package-build.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
stage=$out/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$out" -D CPACK_INSTALL_CMAKE_PROJECTS= \
    -D "CPACK_INSTALLED_DIRECTORIES=$stage;." >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
rm -rf "$stage" "$out/_CPack_Packages"
deb=$(echo "$out"/ondavia_*.deb)
[ -f "$deb" ] || fail "cpack made no ondavia_*.deb"
echo "made $(basename "$deb"): $(du -h "$deb" | cut -f1)"
dpkg-deb -f "$deb"
