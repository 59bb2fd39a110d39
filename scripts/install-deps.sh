#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds, tests and benchmarks with. Idempotent: when every
# package is present it asks apt nothing and returns at once.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ clang cmake ninja-build pkg-config
  # Qt 6
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # video playback: MPEG-1/2 (ugly, bad), MP4 H.264 and WMV (libav); the tools make the test clips
  gstreamer1.0-plugins-ugly gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-tools
  # imaging and metadata
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libopenjp2-7-dev libtiff-dev libgif-dev
  libwebp-dev libraw-dev libpoppler-qt6-dev libheif-dev libjxr-dev libmagick++-6.q16-dev libexiv2-dev
  libvips-dev liblcms2-dev
  # screen capture (X11)
  libxcb1-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-keysyms1-dev
  # scanning
  libsane-dev sane-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev fd-find libvips-tools xdg-utils shared-mime-info libimage-exiftool-perl
  xvfb xauth openbox xdotool wmctrl imagemagick x11-utils x11-xserver-utils libjpeg-turbo-progs exiv2
  libclang-rt-14-dev gnome-backgrounds plasma-workspace-wallpapers chromium strace dbus-daemon
  ghostscript poppler-utils xserver-xephyr x11-xserver-utils xclip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
