#!/usr/bin/env bash
# Configures and builds Ondavia into a build folder.
# Usage: build.sh [--target NAME] [build-dir] [extra cmake arguments...]
# CMake configures again whenever the folder holds no finished configure: no
# cache, no build system (Makefile, build.ninja), or a configure that failed
# or was interrupted; and whenever extra arguments are given. Otherwise the
# build itself re-runs CMake where a CMakeLists.txt changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=()
if [ "${1:-}" = "--target" ]; then
    target=(--target "$2")
    shift 2
fi
dir=${1:-$root/build}
shift || true

# Written only after a configure succeeded; removed before each one.
stamp=$dir/.ondavia-configured
configured() {
    [ -f "$stamp" ] && [ -f "$dir/CMakeCache.txt" ] || return 1
    local generator
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
    case "$generator" in
        Ninja*) [ -f "$dir/build.ninja" ] ;;
        *Makefiles) [ -f "$dir/Makefile" ] ;;
        *) return 0 ;;
    esac
}
if [ $# -gt 0 ] || ! configured; then
    rm -f "$stamp"
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    touch "$stamp"
fi
cmake --build "$dir" -j"$(nproc)" "${target[@]}"
