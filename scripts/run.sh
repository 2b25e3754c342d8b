#!/usr/bin/env bash
# Installs what building and running need (not the test tools), if missing;
# builds the player and starts it. Usage: run.sh [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
"$root/scripts/build.sh" --target ondavia "$root/build"
exec "$root/build/ondavia" "$@"
