#!/usr/bin/env bash
# Installs on Debian 12, only what is missing, what a group of the README's commands needs:
#   install-deps.sh run   building and running the client (`make run`)
#   install-deps.sh all   also the tests, the Windows build and the packages (`make check`,
#                         `make windows`, `make package`)
set -euo pipefail
cd "$(dirname "$0")/.."

group=${1:-all}
case "$group" in
  run | all) ;;
  *)
    echo "usage: $0 [run|all]" >&2
    exit 2
    ;;
esac

# Building the executable and its interface, and what scripts/run.sh starts around it (a display
# when there is none and its screenshot, a session bus, the keyring, the fonts the interface uses).
run_packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev libsecret-1-dev
  nlohmann-json3-dev
  xvfb xdotool imagemagick
  dbus dbus-x11 gnome-keyring
  fonts-noto-cjk fonts-noto-color-emoji
)
# The tests (among them a Chinese locale made with localedef and the accessibility tree read over
# AT-SPI), the icons' sources and the Windows build under Wine.
check_packages=(
  clang-format libgtest-dev googletest
  xauth x11-apps x11-utils librsvg2-bin bc
  webkit2gtk-driver chromium
  locales at-spi2-core python3-gi gir1.2-atspi-2.0
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 python3-pefile openbox
  # Packaging and its checks (the Windows installer, the Debian package).
  nsis dpkg-dev file lintian desktop-file-utils appstream
  # The sanitizer build and the fuzz targets: clang with its sanitizer and libFuzzer runtimes.
  clang libclang-rt-14-dev
)
packages=("${run_packages[@]}")
if [ "$group" = all ]; then packages+=("${check_packages[@]}"); fi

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
if [ "$group" = all ]; then scripts/fetch-brotli-source.sh; fi

command -v node >/dev/null || { echo "Node.js 20 or newer is required (node not found)" >&2; exit 1; }
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
