#!/usr/bin/env bash
# Runs a test program as an unprivileged user when the tests run as root (as
# they do in CI): root reads a file without read permission and writes into a
# read-only folder, so the cases about those would skip. Not root, it runs the
# program as it is.
# Usage: run-unprivileged.sh PROGRAM [test function[:data tag]...]
# The user is ONDAVIA_TEST_USER, or nobody. The program is copied into a
# folder that user can reach (the build folder may be in one it cannot).
set -euo pipefail
bin=$1
shift
[ "$(id -u)" -eq 0 ] || exec "$bin" "$@"

user=${ONDAVIA_TEST_USER:-nobody}
id -u "$user" >/dev/null 2>&1 || { echo "SKIPPED: no user $user to run as"; exit 77; }
command -v setpriv >/dev/null || { echo "SKIPPED: setpriv (util-linux) is not installed"; exit 77; }
uid=$(id -u "$user")
gid=$(id -g "$user")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$bin" "$work/"
mkdir -m 700 "$work/home" "$work/runtime"
chown "$uid:$gid" "$work/home" "$work/runtime"

echo "running $(basename "$bin") as $user (uid $uid, no capabilities)"
rc=0
env HOME="$work/home" TMPDIR="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all --bounding-set=-all -- \
    "$work/$(basename "$bin")" "$@" || rc=$?
exit $rc
