#!/usr/bin/env bash
# Installs what building and testing need, if missing; builds and runs the
# tests: all but the long runs (the soak, the Debian package), which .ci/run
# runs, or this script with --long (only those) or --all.
# Usage: test.sh [--long|--all] [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
select=(-LE long)
case "${1:-}" in
    --long) select=(-L long); shift ;;
    --all) select=(); shift ;;
esac
dir=${1:-$root/build}
shift || true
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" "$dir" "$@"
cd "$dir"
ctest --output-on-failure -j"$(nproc)" "${select[@]}"
