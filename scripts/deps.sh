#!/usr/bin/env bash
# Installs the Debian packages Ondavia needs to build, run and test, if any is
# missing, and the German locale one test runs under. Quick when nothing is missing.
set -euo pipefail

packages=(
    g++ make cmake pkg-config clang libclang-rt-14-dev
    qt6-base-dev libqt6svg6 libgl-dev libmpv-dev libbenchmark-dev
    libfluidsynth-dev timgm6mb-soundfont
    xvfb xauth openbox xdotool x11-utils imagemagick
    libgl1-mesa-dri libglx-mesa0 libegl1 locales
    dpkg-dev desktop-file-utils appstream shared-mime-info dbus-daemon dbus-bin playerctl
    mpv libxcb-damage0-dev # the benchmarks: the player to compare with, the window's first drawing
)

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
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi
