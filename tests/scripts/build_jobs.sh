#!/usr/bin/env bash
# scripts/build.sh builds with the number of jobs its caller chose (-j N,
# -jN, CMAKE_BUILD_PARALLEL_LEVEL), every processor otherwise, and refuses a
# number that is none. CMake is a stand-in on PATH that records its arguments
# and, for a configure, leaves what a finished one leaves.
# Usage: build_jobs.sh BUILD_SCRIPT
set -uo pipefail
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
cat >"$dir/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_LOG"
if [ "$1" = -S ]; then
    printf 'CMAKE_GENERATOR:INTERNAL=Ninja\n' >"$4/CMakeCache.txt"
    : >"$4/build.ninja"
fi
STUB
chmod +x "$dir/bin/cmake"
export PATH="$dir/bin:$PATH" CMAKE_LOG="$dir/log"
failures=0

# case NAME WANTED-BUILD-LINE|refused PARALLEL-LEVEL ARGS...
case_() {
    local name=$1 want=$2 level=$3
    shift 3
    local out="$dir/out-$RANDOM"
    mkdir -p "$out"
    : >"$CMAKE_LOG"
    if [ -n "$level" ]; then
        CMAKE_BUILD_PARALLEL_LEVEL=$level "$script" "$@" "$out" 2>"$dir/err"
    else
        env -u CMAKE_BUILD_PARALLEL_LEVEL "$script" "$@" "$out" 2>"$dir/err"
    fi
    local rc=$?
    local got
    got=$(grep -- '^--build' "$CMAKE_LOG" | sed "s|$out|BUILD|")
    if [ "$want" = refused ]; then
        if [ "$rc" -ne 2 ] || [ -n "$got" ] || ! grep -q 'number of jobs' "$dir/err"; then
            echo "FAIL $name: not refused (exit $rc, built: '$got', said: $(cat "$dir/err"))"
            failures=$((failures + 1))
        fi
    elif [ "$rc" -ne 0 ] || [ "$got" != "$want" ]; then
        echo "FAIL $name: built with '$got' (exit $rc), not '$want'"
        failures=$((failures + 1))
    fi
}

case_ "every processor by default" "--build BUILD -j$(nproc)" ""
case_ "CMAKE_BUILD_PARALLEL_LEVEL" "--build BUILD -j3" 3
case_ "-j N" "--build BUILD -j2" "" -j 2
case_ "-jN over CMAKE_BUILD_PARALLEL_LEVEL" "--build BUILD -j5" 7 -j5
case_ "-j with --target" "--build BUILD -j4 --target ondavia" "" -j 4 --target ondavia
case_ "--target, then -j" "--build BUILD -j4 --target ondavia" "" --target ondavia -j4
case_ "-j of no number" refused "" -j many
case_ "-j 0" refused "" -j 0
case_ "-j with nothing after it" refused "" -j
case_ "CMAKE_BUILD_PARALLEL_LEVEL of no number" refused "x2"

[ "$failures" -eq 0 ] && echo "build_jobs: all cases pass"
exit $((failures > 0))
