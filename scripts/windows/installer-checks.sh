#!/usr/bin/env bash
# Runs inside wine-checks.sh's Wine prefix, display and window manager: the installer's silent cycle.
# Install; files, Start-menu shortcut and uninstall entry; the installed program starts; a running
# program stops both the installer and the uninstaller; a second install leaves one entry; the silent
# uninstall removes program, shortcut and entry and keeps the member's data.
set -euo pipefail
build=$1
version=$(sed -n 's/^project(gearloom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
wine=/usr/lib/wine/wine64
# Shortcuts must not become menu entries and icons in the home folder of the user running the checks.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
installer="$build/gearloom-$version-setup.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gearloom'

fail() {
  echo "FAIL: $*"
  exit 1
}
ok() { echo "ok: $*"; }

# A Windows path of this prefix as a Linux path.
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

local_app_data=$(windows_variable LOCALAPPDATA)
program_dir="$local_app_data\\Programs\\Gearloom"
program=$(unix_path "$program_dir")
start_menu=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
desktop=$(unix_path "$(windows_variable USERPROFILE)\\Desktop")
data=$(unix_path "$local_app_data\\com.gearloom.windows")

# The value $1 of the uninstall entry, as `reg query` prints it: "<type> <data>".
entry_value() {
  "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z_]*\) \{4\}\(.*\)$/\1 \2/p"
}

expect_value() {
  local actual
  actual=$(entry_value "$1")
  [ "$actual" = "$2" ] || fail "uninstall entry $1 is '$actual', not '$2'"
}

echo "-- silent install of $installer"
install_log=$(mktemp)
app_log=""
trap 'rm -f "$install_log" "$app_log"' EXIT
WINEDEBUG=-all,fixme+shell "$wine" "$installer" /S 2>"$install_log" ||
  fail "the installer ended with status $?"
[ -f "$program/gearloom.exe" ] && [ -f "$program/uninstall.exe" ] ||
  fail "program folder holds: $(ls "$program")"
cmp -s "$program/gearloom.exe" "$build/installer/gearloom.exe" ||
  fail "the installed gearloom.exe is not the stripped build"
x86_64-w64-mingw32-nm "$program/gearloom.exe" 2>&1 | grep -q 'no symbols' ||
  fail "the installed gearloom.exe has symbols"
((($(stat -c %s "$program/gearloom.exe")) < $(stat -c %s "$build/gearloom.exe"))) ||
  fail "the installed gearloom.exe is not smaller than the build's"
ok "gearloom.exe (stripped) and uninstall.exe in %LOCALAPPDATA%\\Programs\\Gearloom"

shortcut="$start_menu/Gearloom.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut Gearloom.lnk"
grep -qaF "$program_dir\\gearloom.exe" "$shortcut" || fail "the shortcut does not start gearloom.exe"
[ ! -e "$desktop/Gearloom.lnk" ] || fail "a desktop shortcut nobody asked for"
ok "Start-menu shortcut Gearloom to the installed gearloom.exe; no desktop shortcut"
# Wine's shell link stores no properties: where it does, the identifier must be in the file;
# where it does not, its stub must have been handed the property.
app_id=$(printf 'com.gearloom.windows' | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n')
if od -An -tx1 "$shortcut" | tr -d ' \n' | grep -q "$app_id"; then
  ok "the shortcut carries the AppUserModelID com.gearloom.windows"
else
  grep -q 'propertystore_SetValue' "$install_log" &&
    grep -q 'propertystore_Commit' "$install_log" ||
    fail "the installer never set the shortcut's AppUserModelID"
  ok "the installer set and committed the shortcut's AppUserModelID (Wine does not store it)"
fi

expect_value DisplayName "REG_SZ Gearloom"
expect_value DisplayVersion "REG_SZ $version"
expect_value Publisher "REG_SZ gearloom"
expect_value DisplayIcon "REG_SZ $program_dir\\gearloom.exe,0"
expect_value InstallLocation "REG_SZ $program_dir"
expect_value UninstallString "REG_SZ \"$program_dir\\uninstall.exe\""
expect_value QuietUninstallString "REG_SZ \"$program_dir\\uninstall.exe\" /S"
expect_value NoModify "REG_DWORD 0x1"
expect_value NoRepair "REG_DWORD 0x1"
size=$(entry_value EstimatedSize)
kib=$(($(cat "$program"/* | wc -c) / 1024))
[[ "$size" == "REG_DWORD 0x"* ]] && (($((${size#REG_DWORD })) >= kib - 1)) &&
  (($((${size#REG_DWORD })) <= kib + 1)) || fail "EstimatedSize is '$size', the folder $kib KiB"
ok "uninstall entry: name, version, publisher, icon, location, size ($kib KiB), commands, no modify/repair"

echo "-- the installed program, and a running one"
app_log=$(mktemp)
WINEDEBUG=-all,fixme+shcore "$wine" "$program/gearloom.exe" 2>"$app_log" &
app=$!
box=""
for _ in $(seq 120); do
  box=$(xdotool search --onlyvisible --name '^Gearloom$' 2>/dev/null | head -n1) && [ -n "$box" ] && break
  sleep 0.5
done
[ -n "$box" ] || fail "the installed gearloom.exe showed no message box about the runtime"
ok "the installed gearloom.exe starts and, without a runtime, says so"
# Wine's stub of the call names what it was given.
grep -q 'SetCurrentProcessExplicitAppUserModelID L"com.gearloom.windows"' "$app_log" ||
  fail "gearloom.exe did not claim the AppUserModelID com.gearloom.windows"
ok "gearloom.exe claims the shortcut's AppUserModelID com.gearloom.windows"
status=0
"$wine" "$installer" /S || status=$?
((status == 2)) || fail "installing over a running Gearloom ended with status $status, not 2"
status=0
"$wine" "$program/uninstall.exe" /S "_?=$program_dir" || status=$?
((status == 2)) || fail "uninstalling a running Gearloom ended with status $status, not 2"
[ -f "$program/gearloom.exe" ] && [ "$(entry_value DisplayName)" = "REG_SZ Gearloom" ] ||
  fail "the refused uninstall removed something"
ok "a running Gearloom stops the silent install and uninstall (status 2), nothing changed"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
for _ in $(seq 40); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.5
done
status=0
wait "$app" || status=$?
((status != 0)) || fail "the installed program ended normally without a runtime"
ok "closing the message box ends it (status $status)"

echo "-- second install over the first"
"$wine" "$installer" /S || fail "the second install ended with status $?"
entries=$("$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
  tr -d '\r' | grep -ci 'gearloom' || true)
((entries == 1)) || fail "$entries uninstall entries after the second install"
[ "$(find "$start_menu" -iname '*gearloom*' | wc -l)" = 1 ] || fail "more than one shortcut"
ok "one uninstall entry, one shortcut, one program folder"

echo "-- silent uninstall"
mkdir -p "$data/EBWebView"
echo "member's profile" >"$data/EBWebView/Local State"
"$wine" "$program/uninstall.exe" /S || fail "the uninstaller ended with status $?"
# It runs on from a copy of itself and removes the folder a few seconds after it returns.
for _ in $(seq 60); do
  [ -e "$program" ] || break
  sleep 0.5
done
[ ! -e "$program" ] || fail "the program folder is still there: $(ls "$program")"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
ok "the program folder, the shortcut and the uninstall entry are gone"
[ "$(cat "$data/EBWebView/Local State")" = "member's profile" ] ||
  fail "the silent uninstall touched the member's data"
ok "the member's data in %LOCALAPPDATA%\\com.gearloom.windows is kept"
