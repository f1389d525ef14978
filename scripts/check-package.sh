#!/usr/bin/env bash
# Checks the Debian package of `make package` as a member's system would take it: lintian,
# desktop-file-validate and appstreamcli on what it ships; then (as root) `apt-get install` of the
# file, `gearloom` started from PATH under Xvfb until its window shows, removal, and nothing of it
# left under /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
version=$(sed -n 's/^project(gearloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/gearloom_${version}_amd64.deb"

fail() {
  echo "FAIL: $*"
  exit 1
}
ok() { echo "ok: $*"; }

[ -f "$deb" ] || fail "no package at $deb: run make package"
unpacked=$(mktemp -d)
scratch_home=$(mktemp -d)
trap 'rm -rf "$unpacked" "$scratch_home"' EXIT

echo "-- lint of $deb"
# Run as root by make check: lintian says it would rather not, which is no finding.
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2) ||
  fail "lintian"
ok "lintian: no error, no warning"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/gearloom.desktop" || fail "desktop entry"
ok "desktop-file-validate"
appstreamcli validate-tree --no-net --pedantic "$unpacked" >"$unpacked.as" 2>&1 || {
  cat "$unpacked.as"
  fail "appstreamcli"
}
grep -q 'Validation was successful\.$' "$unpacked.as" || {
  cat "$unpacked.as"
  fail "appstreamcli reported remarks"
}
rm -f "$unpacked.as"
ok "appstreamcli validate-tree: no remark"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1 libsecret-1-0; do
  [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
ok "Depends names the executable's libraries"

echo "-- install, start from PATH, remove"
[ "$(id -u)" -eq 0 ] || fail "the install cycle needs root (apt-get)"
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -qq)
if dpkg-query -W -f='${Status}' gearloom 2>/dev/null | grep -q 'install ok installed'; then
  fail "gearloom is already installed here: remove it first"
fi
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "./$deb" >/dev/null 2>&1 ||
  fail "apt-get install ./$deb"
owned=$(dpkg-query -L gearloom)
[ "$(command -v gearloom)" = /usr/bin/gearloom ] || fail "gearloom is not /usr/bin/gearloom on PATH"
ok "apt-get installed it; gearloom is /usr/bin/gearloom"

HOME="$scratch_home" xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
  scripts/package/start-from-path.sh 2>"$scratch_home/session.log" || {
  cat "$scratch_home/session.log"
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove gearloom >/dev/null
  fail "the installed gearloom did not open its window"
}
ok "gearloom from PATH opened its window titled Gearloom"

DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove gearloom >/dev/null 2>&1
if dpkg-query -W -f='${Status}' gearloom 2>/dev/null | grep -q 'installed'; then
  fail "gearloom is still installed"
fi
# Folders shared with other packages (/usr/bin, the hicolor theme) stay; nothing of its own does.
left=()
while read -r path; do
  if [ -e "$path" ] && ! [ -d "$path" ]; then left+=("$path"); fi
done <<<"$owned"
mapfile -t -O "${#left[@]}" left < <(find /usr -iname '*gearloom*')
((${#left[@]} == 0)) || fail "left under /usr after removal: ${left[*]}"
ok "apt-get removed it; nothing of it is left under /usr"
