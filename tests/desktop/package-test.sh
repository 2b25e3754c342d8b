#!/usr/bin/env bash
# The Debian package end to end: built with CPack, installed with apt-get, the
# installed program started under Xvfb on a private session bus (its window
# appears, it is on the bus, SIGTERM ends it cleanly), then purged, and nothing
# it brought may be left. It installs into this system, so it runs only when
# ONDAVIA_PACKAGE_TEST=1, or as root on Debian unless ONDAVIA_PACKAGE_TEST=0;
# otherwise it reports itself skipped. An ondavia package installed before is
# never touched.
# Usage: package-test.sh BUILD_DIR RUN_XVFB
set -euo pipefail
build=$1
xvfb=$2
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

case "${ONDAVIA_PACKAGE_TEST:-}" in
    1) ;;
    0) skip "ONDAVIA_PACKAGE_TEST=0" ;;
    *) { [ "$(id -u)" -eq 0 ] && [ -f /etc/debian_version ]; } ||
           skip "installs into the system: set ONDAVIA_PACKAGE_TEST=1 to run it" ;;
esac
# One package test at a time on this machine: others wait for it.
exec 9>/tmp/ondavia-package-test.lock
flock -w 240 9 || fail "another package test holds /tmp/ondavia-package-test.lock"
status() { dpkg-query -W -f='${db:Status-Status}' ondavia 2>/dev/null || true; }
[ "$(status)" != installed ] || skip "an ondavia package is installed already; it is left alone"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Waits for the package database when another apt-get holds it.
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=120 "$@" >"$work/apt.log" 2>&1; }

started=$SECONDS
phases=""
phase() { phases+=" $1 $((SECONDS - started)) s,"; }
work=$(mktemp -d)
installed=0
cleanup() {
    [ "$installed" = 0 ] || apt purge ondavia || true
    rm -rf "$work"
}
trap cleanup EXIT

# The project's own package configuration, fed with the install tree. Left to
# itself cpack first builds the whole project (one job at a time) when any
# source is newer than the build, under the feet of the tests running from it.
cmake --install "$build" --prefix "$work/stage/usr" --strip >/dev/null
(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$work/package" -D CPACK_INSTALL_CMAKE_PROJECTS= \
    -D "CPACK_INSTALLED_DIRECTORIES=$work/stage;." >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo "$work"/package/ondavia_*.deb)
[ -f "$deb" ] || fail "cpack made no ondavia_*.deb"
phase built

# The package's folders that exist already stay; none of its files may exist yet.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/paths"
: >"$work/before"
while read -r path; do
    [ -e "$path" ] || continue
    [ -d "$path" ] || fail "$path exists before the install"
    echo "$path" >>"$work/before"
done <"$work/paths"

installed=1
apt install --no-install-recommends "$deb" || { cat "$work/apt.log"; fail "apt-get install"; }
phase installed
dpkg -L ondavia | grep -v '^/\.$' >"$work/owned"
grep -qx /usr/bin/ondavia "$work/owned" || fail "the package does not own /usr/bin/ondavia"
grep -q ':application/x-ondavia-playlist:\*\.odv$' /usr/share/mime/globs2 ||
    fail "the MIME database does not know *.odv after the install"
grep -q '^application/x-ondavia-playlist=.*io\.github\.ondavia\.Ondavia\.desktop' \
    /usr/share/applications/mimeinfo.cache || fail "the desktop database does not open .odv with Ondavia"

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/run.sh" <<'RUN'
/usr/bin/ondavia & pid=$!
shown() { xdotool search --onlyvisible --pid "$pid" --name '^Ondavia$' >/dev/null 2>&1; }
for _ in $(seq 100); do shown && break; sleep 0.1; done
shown || { echo "FAIL: no Ondavia window" >&2; kill "$pid"; exit 1; }
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondavia /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:Identity | grep -q '"Ondavia"' ||
    { echo "FAIL: not on the session bus" >&2; kill "$pid"; exit 1; }
kill -TERM "$pid"
wait "$pid"
RUN
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    dbus-run-session -- "$xvfb" bash "$work/run.sh" 2>"$work/run.log" ||
    { cat "$work/run.log" >&2; fail "the installed ondavia did not start and end cleanly"; }

phase started
apt purge ondavia || { cat "$work/apt.log"; fail "apt-get purge"; }
phase purged
installed=0
[ "$(status)" != installed ] || fail "ondavia is still installed"
left=()
while read -r path; do
    grep -qxF "$path" "$work/before" && continue
    [ ! -e "$path" ] || left+=("$path")
done <"$work/owned"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
! grep -q 'x-ondavia-playlist' /usr/share/mime/globs2 || fail "the MIME database still knows *.odv"
! grep -q 'io\.github\.ondavia\.Ondavia' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database still names Ondavia"
echo "package test passed; at:${phases%,}"
