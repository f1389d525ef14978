#!/usr/bin/env bash
# Checks the Windows build on Linux: the executable's header, resources and imports (pefile), then
# under Wine and Xvfb the unit tests, the main window and the missing-runtime path. What needs the
# real WebView2 runtime is checked on Windows by the steps in README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WINDOWS_BUILD_DIR:-build-win}

echo "-- resources of $build/gearloom.exe"
/usr/bin/python3 scripts/windows/check_resources.py "$build/gearloom.exe"
version=$(sed -n 's/^project(gearloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
echo "-- resources of $build/gearloom-$version-setup.exe"
/usr/bin/python3 scripts/windows/check_installer.py "$build/gearloom-$version-setup.exe" \
  icons/icon.ico "$version"

prefix=$(mktemp -d)
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all xvfb-run -a -s "-screen 0 1920x1080x24" \
  scripts/windows/wine-checks.sh "$build"
