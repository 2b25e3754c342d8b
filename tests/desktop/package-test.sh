#!/usr/bin/env bash
# The Debian package end to end. Unpacked into a throw-away root (dpkg-deb -x):
# it holds exactly the files of an install, its fields name its libraries and
# no made-up address, and the unpacked program starts under Xvfb on a private
# session bus (its window appears, it is on the bus, SIGTERM ends it cleanly).
# Then, only in CI (CI=true) or with ONDAVIA_PACKAGE_TEST=1, since it installs
# into this system: installed with apt-get, the desktop's databases know it,
# the installed program starts the same way, and it is purged leaving nothing.
# An ondavia package installed before is never touched.
# Usage: package-test.sh OUT_DIR EXPECTED_FILES RUN_XVFB   (OUT_DIR: as package-build.sh filled it)
set -euo pipefail
out=$1
expected=$2
xvfb=$3
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
deb=$(echo "$out"/ondavia_*.deb)
[ -f "$deb" ] || fail "no package in $out"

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

# starts PROGRAM under Xvfb on a private bus, with private settings; it must
# show its window, own its name on the bus and end cleanly on SIGTERM.
start_and_end() {
    local run=$work/run
    rm -rf "$run" && mkdir -p "$run/config" "$run/runtime" && chmod 700 "$run/runtime"
    cat >"$run/run.sh" <<'RUN'
"$1" & pid=$!
shown() { xdotool search --onlyvisible --pid "$pid" --name '^Ondavia$' >/dev/null 2>&1; }
for _ in $(seq 100); do shown && break; sleep 0.1; done
shown || { echo "FAIL: no Ondavia window" >&2; kill "$pid"; exit 1; }
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ondavia /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:Identity | grep -q '"Ondavia"' ||
    { echo "FAIL: not on the session bus" >&2; kill "$pid"; exit 1; }
kill -TERM "$pid"
wait "$pid"
RUN
    XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/runtime" XDG_STATE_HOME="$run/state" QT_QPA_PLATFORM=xcb \
        dbus-run-session -- "$xvfb" bash "$run/run.sh" "$1" 2>"$run/run.log" ||
        { cat "$run/run.log" >&2; fail "$1 did not start and end cleanly"; }
}

# Unpacked into a throw-away root.
root=$work/root
dpkg-deb -x "$deb" "$root"
diff -u <(sed 's|^|usr/|' "$expected") <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the package's files differ from an install's ($expected)"
fields=$(dpkg-deb -f "$deb")
grep -q '^Depends:.*libmpv' <<<"$fields" || fail "the package does not depend on libmpv: $fields"
! grep -qi '^Homepage:' <<<"$fields" || fail "the package names a homepage: there is none yet"
start_and_end "$root/usr/bin/ondavia"
phase unpacked-and-started

if [ "${CI:-}" != true ] && [ "${ONDAVIA_PACKAGE_TEST:-}" != 1 ]; then
    echo "package test passed in a throw-away root; at:${phases%,}"
    echo "not installed into this system: that part runs in CI (CI=true) or with ONDAVIA_PACKAGE_TEST=1"
    exit 0
fi
[ "${ONDAVIA_PACKAGE_TEST:-}" != 0 ] || skip "ONDAVIA_PACKAGE_TEST=0"
[ -f /etc/debian_version ] || skip "not a Debian system: the package is not installed"
echo "installing the package into this system (CI=${CI:-} ONDAVIA_PACKAGE_TEST=${ONDAVIA_PACKAGE_TEST:-}); it is purged at the end"

# One package test at a time on this machine: others wait for it.
exec 9>/tmp/ondavia-package-test.lock
flock -w 240 9 || fail "another package test holds /tmp/ondavia-package-test.lock"
status() { dpkg-query -W -f='${db:Status-Status}' ondavia 2>/dev/null || true; }
[ "$(status)" != installed ] || skip "an ondavia package is installed already; it is left alone"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Waits for the package database when another apt-get holds it.
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=120 "$@" >"$work/apt.log" 2>&1; }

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
start_and_end /usr/bin/ondavia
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
echo "package test passed, also installed into this system and purged; at:${phases%,}"
