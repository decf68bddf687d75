#!/usr/bin/env bash
# Installs the Debian 12 packages that Quellor needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    # The sounds that the file picker offers: Windows Media (ASF demuxer and the libav
    # decoders, also for AAC in .m4a) and MIDI (a synthesizer with a General MIDI sound font).
    gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-plugins-bad timgm6mb-soundfont
    libpulse-dev pulseaudio pulseaudio-utils
    dbus dbus-daemon xvfb xauth
    libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-dbusmock
    python3 tzdata
    gstreamer1.0-tools
    fonts-liberation
    desktop-file-utils appstream
    x11-apps x11-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
        exit 1
    fi
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
