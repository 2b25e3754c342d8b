#!/usr/bin/env bash
# Builds the fuzz targets with clang (library instrumented, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a bounded time, all of
# them side by side. The log of each ends with its runs a second and its
# coverage (cov:) at the start and the end. A finding is kept as BUILD-DIR/fuzz-findings/TARGET-crash-…
# and fails the run; replay it with: BUILD-DIR/fuzz/TARGET FILE
# Usage: run.sh [build-dir] [seconds per target]   (defaults: build-fuzz, 60)
# By hand, for longer: run.sh build-fuzz 3600
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-fuzz}
seconds=${2:-60}
targets=(fuzz_playlistfile fuzz_settings fuzz_titles fuzz_midi fuzz_m3u fuzz_pls fuzz_xspf)

# Configured every time: cheap, and it mends a configure that failed or was cut short.
cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DONDAVIA_FUZZ=ON \
    -DONDAVIA_TESTS=OFF -DONDAVIA_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"

seeds=$dir/fuzz-seeds
rm -rf "$seeds"
"$root/fuzz/make-corpus.sh" "$seeds"
mkdir -p "$dir/fuzz-findings"

# The targets write small files for each input: into memory where there is some.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$dir/fuzz-corpus/${t#fuzz_}"
    # The first folder gathers what the run finds; the seeds are only read.
    "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz-findings/$t-" \
        "$dir/fuzz-corpus/${t#fuzz_}" "$seeds/${t#fuzz_}" >"$dir/fuzz-findings/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    log=$dir/fuzz-findings/$t.log
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        first=$(grep -m1 -o 'cov: [0-9]*' "$log" || true)
        last=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
        echo "$t: ${runs:-?} runs in ${seconds} s (${rate:-?} a second), ${first:-cov: ?} -> ${last#cov: }, no finding"
    else
        failed=1
        echo "$t: FINDING (log: $log)"
        tail -n 40 "$log"
    fi
done
exit $failed
