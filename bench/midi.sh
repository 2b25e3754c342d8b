#!/usr/bin/env bash
# MIDI playback (see midi_bench.cpp): the time to the first audio of a
# five-minute song, and CPU time per second of it played, against the
# fluidsynth program on the same song. Goals: first audio within 100 ms;
# ratio <= 1.0. Installs the fluidsynth program (used only here) if missing.
# Usage: bench/midi.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
if ! command -v fluidsynth >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends fluidsynth
fi
"$root/scripts/build.sh" "$dir" >/dev/null
"$dir/bench/midi_bench" --benchmark_filter=BM_Midi
