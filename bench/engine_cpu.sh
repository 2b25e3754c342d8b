#!/usr/bin/env bash
# CPU time of playback through the engine against the mpv player on the same
# files (see engine_cpu_bench.cpp): a 10 s WAV with null audio output, and a
# 10 s 640x360 video in a shown window under a private Xvfb server with a
# window manager. Goal: ratio <= 1.0 for the WAV, <= 1.2 for the video.
# Usage: bench/engine_cpu.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
"$root/scripts/build.sh" "$dir" >/dev/null
bench=$dir/bench/engine_cpu_bench
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter=BM_AudioCpu
QT_QPA_PLATFORM=xcb "$root/tests/run-xvfb.sh" --wm "$bench" --benchmark_filter=BM_VideoCpu
