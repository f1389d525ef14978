#!/usr/bin/env bash
# Runs inside wine-checks.sh's Wine prefix, display and window manager: the installer's silent cycle.
# Install; files, Start-menu shortcut and uninstall entry; the installed program starts; a running
# program stops both the installer and the uninstaller; a second install leaves one entry; the silent
# uninstall removes program, shortcut and entry and keeps the member's data. Then, through the pages:
# the WebView2 runtime offer without a runtime, and none with one registered per user; uninstalling
# with the data box ticked removes the member's data and remembered sign-in.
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
uninstall_log=""
trap 'rm -f "$install_log" "$app_log" "$uninstall_log"' EXIT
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

echo "-- the WebView2 runtime check, through the installer's pages"
# The installer's window whose title begins "Gearloom 安装" (the page's title adds the step) narrower
# (box) or wider (page) than 500 px. Wine does not always report the page as viewable.
setup_window() {
  local window width
  for window in $(xdotool search --name '^Gearloom 安装' 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | sed -n 's/^WIDTH=//p')
    [ -n "$width" ] || continue
    if { [ "$1" = box ] && ((width < 500)); } || { [ "$1" = page ] && ((width >= 500)); }; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
# Waits up to $2 half-seconds for the window of kind $1 and prints it.
wait_for_setup_window() {
  for _ in $(seq "$2"); do
    setup_window "$1" && return 0
    sleep 0.5
  done
  return 1
}
# Installs through the pages with the defaults, answering "No" to the runtime offer when it comes;
# sets runtime_offered to "offered" or "not offered". Opening a browser is switched off meanwhile.
install_through_pages() {
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winebrowser.exe=d" "$wine" "$installer" &
  local setup=$! page box
  runtime_offered="not offered"
  page=$(wait_for_setup_window page 120) || fail "the installer's window did not open"
  xdotool windowactivate --sync "$page" key Return
  sleep 1
  xdotool windowactivate --sync "$page" key Return
  # The offer comes at the end of the installation, before the last page.
  if box=$(wait_for_setup_window box 30); then
    runtime_offered=offered
    sleep 1
    xdotool windowactivate --sync "$box" key n
  fi
  # The last page follows by itself: untick "运行 Gearloom", then finish.
  page=$(wait_for_setup_window page 60) || fail "the installer's last page did not show"
  sleep 1
  xdotool windowactivate --sync "$page" key alt+r Return
  for _ in $(seq 60); do
    kill -0 "$setup" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$setup" 2>/dev/null; then
    kill "$setup"
    fail "the installer's last page did not close"
  fi
  wait "$setup" || fail "the installer ended with status $?"
}

install_through_pages
[ "$runtime_offered" = offered ] || fail "without a runtime the installer made no offer"
ok "without a runtime the installer offers Microsoft's download page"
# A per-user runtime known only by its version: the executable looks in its version folder.
runtime_key='HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
runtime=$(unix_path "$local_app_data\\Microsoft\\EdgeWebView\\Application\\120.0.2210.91")
mkdir -p "$runtime/EBWebView/x64"
touch "$runtime/EBWebView/x64/EmbeddedBrowserWebView.dll"
"$wine" reg add "$runtime_key" /v pv /d 120.0.2210.91 /f >/dev/null 2>&1
install_through_pages
[ "$runtime_offered" = "not offered" ] || fail "the installer did not find the per-user runtime"
ok "with a per-user runtime registered by its version, no offer"
"$wine" reg delete "$runtime_key" /f >/dev/null 2>&1
rm -rf "$runtime"

echo "-- uninstalling through the pages with the data box ticked"
mkdir -p "$data/EBWebView"
echo "member's profile" >"$data/EBWebView/Local State"
# In place (_?=), so that this process is the one showing the pages.
uninstall_log=$(mktemp)
WINEDEBUG=-all,trace+cred "$wine" "$program/uninstall.exe" "_?=$program_dir" 2>"$uninstall_log" &
uninstaller=$!
uninstall_page() { xdotool search --name '^Gearloom 卸载' 2>/dev/null | head -n1; }
page=""
for _ in $(seq 120); do
  page=$(uninstall_page) && [ -n "$page" ] && break
  sleep 0.5
done
[ -n "$page" ] || fail "the uninstaller's window did not open"
xdotool windowactivate --sync "$page" key Return
sleep 1
# The list of parts has the focus on the program; the member's data is the next line.
xdotool windowactivate --sync "$page" key Down space Return
for _ in $(seq 60); do
  [ -e "$program/gearloom.exe" ] || break
  sleep 0.5
done
sleep 1
xdotool windowactivate --sync "$(uninstall_page)" key Return
for _ in $(seq 60); do
  kill -0 "$uninstaller" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$uninstaller" 2>/dev/null && fail "the uninstaller's last page did not close"
wait "$uninstaller" || fail "the uninstaller ended with status $?"
[ ! -e "$program/gearloom.exe" ] || fail "the program is still there"
[ ! -e "$data" ] || fail "the ticked box left the member's data: $(find "$data")"
ok "with its box ticked, uninstalling also removes the member's data"
# Wine's trace of the call names the credential it was asked to delete.
grep -q 'CredDeleteW.*L"com.gearloom.windows/remembered-token"' "$uninstall_log" ||
  fail "the uninstaller did not delete the remembered sign-in"
ok "and deletes the remembered sign-in com.gearloom.windows/remembered-token"
