#!/usr/bin/env bash
# Runs inside xvfb-run with WINEPREFIX set: a window manager, a fresh Wine prefix, then the checks.
set -euo pipefail
build=$1
wine=/usr/lib/wine/wine64
# No Mono or Gecko prompts: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
scratch=$(mktemp -d)
openbox >/dev/null 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null || true; rm -rf "$scratch"' EXIT
"$wine" wineboot -i >/dev/null 2>&1

fail() {
  echo "FAIL: $*"
  exit 1
}
ok() { echo "ok: $*"; }

# The id of the visible window titled exactly $1, waiting up to 60 s.
wait_for_window() {
  for _ in $(seq 120); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 && return 0
    sleep 0.5
  done
  return 1
}

# Waits up to 20 s for process $1 to end; its exit status becomes ours.
wait_for_exit() {
  for _ in $(seq 40); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return; }
    sleep 0.5
  done
  fail "process $1 did not end"
}

echo "-- unit tests under Wine"
(cd "$scratch" && "$wine" "$OLDPWD/$build/gearloom_tests.exe" --gtest_brief=1) ||
  fail "unit tests under Wine"

echo "-- main window (probe without web view)"
"$wine" "$build/gearloom_window_probe.exe" >"$scratch/probe.txt" 2>"$scratch/probe.err" &
probe=$!
window=$(wait_for_window Gearloom) || fail "no window titled Gearloom"
sleep 1
# The probe prints through the C runtime in text mode: drop the carriage returns.
probe_lines() { tr -d '\r' <"$scratch/probe.txt"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r _ work_left work_top work_right work_bottom < <(probe_lines | grep '^work ')
[ "$WIDTH x $HEIGHT" = "1100 x 850" ] || fail "inner size is $WIDTH x $HEIGHT, not 1100 x 850"
ok "window opens with an inner size of 1100 x 850"
probe_lines | grep -qx 'title Gearloom' || fail "title: $(probe_lines | grep '^title')"
ok "window title is Gearloom"
centre_x=$((X + WIDTH / 2 - (work_left + work_right) / 2))
centre_y=$((Y + HEIGHT / 2 - (work_top + work_bottom) / 2))
# The inner area sits below the title bar, so its centre is a few pixels below the window's.
((${centre_x#-} <= 2 && centre_y >= 0 && centre_y <= 30)) ||
  fail "window not centred on the work area: inner centre off by $centre_x, $centre_y"
ok "window is centred on the work area ($work_left $work_top $work_right $work_bottom)"
probe_lines | grep -qx 'min-client 900 700' ||
  fail "minimum inner size: $(probe_lines | grep '^min-client')"
ok "WM_GETMINMAXINFO keeps the inner size at 900 x 700 or more"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for_exit "$probe" || fail "closing the window left the probe running"
ok "closing the window ends the process"

echo "-- without a WebView2 runtime"
"$wine" "$build/gearloom.exe" 2>"$scratch/gearloom.err" &
app=$!
box=$(wait_for_window Gearloom) || fail "no message box titled Gearloom"
eval "$(xdotool getwindowgeometry --shell "$box")"
((WIDTH < 1100)) || fail "the window that opened is not the message box ($WIDTH x $HEIGHT)"
kill -0 "$app" || fail "the program ended before the message box was closed"
ok "a message box says the runtime is missing"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
status=0
wait_for_exit "$app" || status=$?
((status != 0)) || fail "the program ended normally without its web view"
grep -q 'failed to set up the web view' "$scratch/gearloom.err" ||
  fail "no diagnostic on stderr: $(cat "$scratch/gearloom.err")"
ok "the program then ends abnormally (status $status) with the diagnostic on stderr"

echo "-- the real gearloom.exe against a stand-in WebView2 runtime"
# Z: is the root of the Linux file system in every Wine prefix.
windows_path() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
standin_library="$build/standin-runtime/EBWebView/x64/EmbeddedBrowserWebView.dll"
[ -f "$standin_library" ] || fail "no stand-in runtime at $standin_library"
mkdir -p "$scratch/saved"
# The system's handler for https: addresses (and for the files a file: address could open) is the
# stand-in's recorder, so the test sees what the program hands to it without starting a browser.
recorder="rundll32.exe \\\"$(windows_path "$standin_library" | sed 's/\\/\\\\/g')\\\",RecordOpenedAddress %1"
cat >"$scratch/handlers.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Classes\\https\\shell\\open\\command]
@="$recorder"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\file\\shell\\open\\command]
@="$recorder"

[HKEY_LOCAL_MACHINE\\Software\\Classes\\inifile\\shell\\open\\command]
@="$recorder"
REG
"$wine" regedit /S "$(windows_path "$scratch/handlers.reg")" >/dev/null 2>&1

# Runs the scenario $1 of the stand-in; the program must end with status 0 ($2 = normal) or
# another ($2 = abnormal). Prints the report's "stand-in:" lines.
stand_in() {
  local name=$1 ending=$2 status=0
  local report="$scratch/standin-$name.txt"
  WEBVIEW2_BROWSER_EXECUTABLE_FOLDER="$(windows_path "$build/standin-runtime")" \
    GEARLOOM_STANDIN_SCENARIO="$name" \
    GEARLOOM_STANDIN_REPORT="$(windows_path "$report")" \
    GEARLOOM_STANDIN_DIST="$(windows_path "$build/dist")" \
    GEARLOOM_STANDIN_SCRATCH="$(windows_path "$scratch/saved")" \
    GEARLOOM_STANDIN_OPENED="$(windows_path "$scratch/opened-$name.txt")" \
    timeout 120 "$wine" "$build/gearloom.exe" 2>"$scratch/standin-$name.err" || status=$?
  [ -f "$report" ] || fail "stand-in $name: no report (status $status): $(cat "$scratch/standin-$name.err")"
  if grep -q '^FAIL' "$report"; then
    grep '^FAIL' "$report"
    fail "stand-in $name"
  fi
  grep -qx done "$report" || fail "stand-in $name did not run to its end (status $status)"
  case $ending in
    normal) ((status == 0)) || fail "stand-in $name: the program ended with status $status" ;;
    abnormal) ((status != 0 && status != 124)) ||
      fail "stand-in $name: the program ended with status $status, not abnormally" ;;
  esac
  grep '^stand-in:' "$report"
}

stand_in session normal
stand_in desktop normal
stand_in recovery normal
stand_in too-many-failures abnormal
stand_in environment-fails abnormal
stand_in controller-fails abnormal

echo "-- the installer"
scripts/windows/installer-checks.sh "$build"
