#!/usr/bin/env bash
# Debian's own check of the package: lintian reports no error and no warning
# (its informational and pedantic notes are shown, and pass).
# Usage: package-lintian.sh OUT_DIR   (the folder package-build.sh filled)
set -euo pipefail
deb=$(echo "$1"/ondavia_*.deb)
[ -f "$deb" ] || { echo "FAIL: no package in $1" >&2; exit 1; }
command -v lintian >/dev/null || { echo "SKIPPED: lintian is not installed (scripts/deps.sh ci installs it)"; exit 77; }
# lintian notes that it runs as root; that says nothing about the package.
report=$(lintian --info --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges is not recommended!$' || true)
echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings" >&2
    exit 1
fi
echo "lintian: $(grep -c '^E: ' <<<"$report" || true) errors, $(grep -c '^W: ' <<<"$report" || true) warnings," \
     "$(grep -c '^I: ' <<<"$report" || true) informational, $(grep -c '^P: ' <<<"$report" || true) pedantic"
