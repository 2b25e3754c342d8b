#!/usr/bin/env bash
# Installs what is missing, builds and starts Ondavia. Usage: run.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/ondavia" "$@"
