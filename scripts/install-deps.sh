#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev libsecret-1-dev
  libgtest-dev googletest nlohmann-json3-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick librsvg2-bin bc
  webkit2gtk-driver chromium
  dbus dbus-x11 gnome-keyring
  fonts-noto-cjk fonts-noto-color-emoji
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 python3-pefile openbox
)
# Packaging and its checks only (the Windows installer, the Debian package): not needed to run.
packages+=(
  nsis dpkg-dev file lintian desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Windows build compiles brotli from the source of Debian's package.
scripts/fetch-brotli-source.sh

command -v node >/dev/null || { echo "Node.js 20 or newer is required (node not found)" >&2; exit 1; }
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
