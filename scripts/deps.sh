#!/usr/bin/env bash
# Installs the Debian packages Ondavia needs, if any is missing. Quick when
# nothing is missing.
# Usage: deps.sh [run|test|ci]
#   run   to build and run the player (scripts/run.sh)
#   test  that, and the test tools and the German locale one test runs
#         under (scripts/test.sh; the default)
#   ci    that, and what only .ci/run uses: clang and LLVM for the fuzz
#         targets, lintian for the Debian package
set -euo pipefail
profile=${1:-test}

# Building and running: the compiler and CMake, Qt 6 (with its OpenGL parts,
# its SVG plugin for the icons and its Wayland plugin for a Wayland session),
# Qt Linguist's tools and Qt's own translations (the program's German, Qt's dialogs),
# libmpv, FluidSynth with a General MIDI SoundFont, xcb for the X11 window
# manager's frame borders, and OpenGL drivers; Python for the build's check of
# the includes against the layering.
run_packages=(
    g++ make cmake pkg-config python3
    qt6-base-dev libqt6opengl6-dev libqt6svg6 qt6-wayland libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libmpv-dev libfluidsynth-dev timgm6mb-soundfont libxcb1-dev
    libgl1-mesa-dri libglx-mesa0 libegl1
)
# Testing: the benchmarks' library; private X servers (Xvfb), a window
# manager and tools that drive, close (as a taskbar does) and picture real windows; a Wayland compositor;
# the accessibility bus and its Python bindings; private session buses and an
# MPRIS client; the desktop's validators and man; the Debian package tools; the
# locales package for the German locale; setpriv for the cases that must not
# run as root; FFmpeg for test media (H.264, chapters, the streams a local web
# server serves) and Python for that server.
test_packages=(
    libbenchmark-dev
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick weston
    at-spi2-core python3-gi gir1.2-atspi-2.0
    dbus-daemon dbus-bin playerctl
    desktop-file-utils appstream shared-mime-info man-db
    dpkg-dev file locales util-linux
    # mpv: the player the benchmarks compare with, and the reader the tests hand
    # a saved M3U8 to; xcb-damage: the window's drawing; xcb-xtest: the
    # clicks the Remove benchmark makes
    mpv libxcb-damage0-dev libxcb-xtest0-dev
    libsm-dev # the session manager the logout test runs
    ffmpeg python3 # test media, and the stream tests' local web server
)
# clang's runtime for the fuzzers and sanitizers, and the LLVM tools and
# linker CMake picks for a clang build (llvm-ar, llvm-symbolizer for the
# sanitizers' reports, ld.lld), so that every machine's fuzz build finds the same;
# clang-format for the check of the lines changed since .ci/format-base.
ci_packages=(clang libclang-rt-14-dev llvm lld lintian clang-format-14)

case "$profile" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    ci) packages=("${run_packages[@]}" "${test_packages[@]}" "${ci_packages[@]}") ;;
    *) echo "usage: $0 [run|test|ci]" >&2; exit 2 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # Another apt-get (an update, another install) may hold the package
    # database: wait for it rather than fail.
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
    "${sudo_cmd[@]}" "${apt[@]}" update -qq
    "${sudo_cmd[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$profile" != run ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi
