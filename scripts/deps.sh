#!/usr/bin/env bash
# Installs the Debian packages Tolvane needs to build, test and run, when any is missing: links
# to web pages, documents and folders open through the desktop's opener (xdg-open, in
# xdg-utils); the real-desktop tests run under Xvfb with openbox, xfwm4 (on a session bus of its
# own, dbus-run-session), metacity and icewm (and picom for opacity, xrandr to change the screen,
# xprop to see a window manager ready), and they and the bench scripts move the pointer with
# xdotool.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev
          gstreamer1.0-plugins-good fonts-liberation clang-format libxcb1-dev libxcb-xfixes0-dev libx11-dev
          desktop-file-utils xdg-utils xvfb openbox xfwm4 metacity icewm dbus-daemon picom xdotool
          x11-xserver-utils x11-utils)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
export DEBIAN_FRONTEND=noninteractive
if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
    "${cmd[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
else
    echo "Tolvane needs these packages. Please run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
