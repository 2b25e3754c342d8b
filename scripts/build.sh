#!/usr/bin/env bash
# Configures and builds Ondavia into a build folder.
# Usage: build.sh [-j N] [--target NAME] [build-dir] [extra cmake arguments...]
# -j N builds with N jobs; without it, CMAKE_BUILD_PARALLEL_LEVEL gives the
# number where it is set, and otherwise every processor (nproc) is used.
# CMake configures again whenever the folder holds no finished configure: no
# cache, no build system (Makefile, build.ninja), or a configure that failed
# or was interrupted; and whenever extra arguments are given. Otherwise the
# build itself re-runs CMake where a CMakeLists.txt changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
target=()
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs=${2:-}; shift 2 || shift ;;
        -j*) jobs=${1#-j}; shift ;;
        --target) target=(--target "$2"); shift 2 ;;
        *) break ;;
    esac
done
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "build.sh: the number of jobs must be a whole number above 0, not '$jobs'" >&2
    exit 2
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
cmake --build "$dir" -j"$jobs" "${target[@]}"
