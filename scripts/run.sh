#!/usr/bin/env bash
# Starts the built client for `make run`. Starts the demo club server when the client would talk to
# the default local address and nothing answers there; without a display, runs the window under Xvfb
# and saves a screenshot of it; without a session bus, runs inside a private one. The terminal shows
# the client's own output; what the helpers around it print goes to a log file.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
binary=$build_dir/gearloom
screenshot=$build_dir/run-screenshot.png
log=$build_dir/run.log

[ -x "$binary" ] || { echo "$binary is missing: run 'make build' first" >&2; exit 1; }

if [ -n "${GEARLOOM_RUN_TERMINAL:-}" ]; then
  # Inside the private bus: the terminal back for the client.
  exec 1>&3 2>&4 3>&- 4>&-
  unset GEARLOOM_RUN_TERMINAL
else
  : >"$log"
  echo "Messages of the demo server, Xvfb, the session bus and its services: $(realpath "$log")"
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "No D-Bus session bus: running inside a private one (dbus-run-session)."
    # The bus and the services it starts (keyring, accessibility bus) write to the log; this script
    # runs again inside it and takes the terminal back from fds 3 and 4.
    exec 3>&1 4>&2
    # Ctrl-C reaches the bus too; it is how the member ends the client, not a failure.
    trap 'exit 0' INT
    status=0
    GEARLOOM_RUN_TERMINAL=1 dbus-run-session -- "$0" "$@" >>"$log" 2>&1 || status=$?
    exit "$status"
  fi
fi

children=()
stop_children() {
  local i pid
  # Newest first: the client goes before the display and the server it uses.
  for ((i = ${#children[@]} - 1; i >= 0; i--)); do
    pid=${children[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_children EXIT
# Ctrl-C is how the member ends the client: a normal end, not an error for make.
trap 'exit 0' INT
trap 'exit 143' TERM

answers() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

# The address the build puts into the client until the user saves another one.
server_base=$(sed -n 's/^DEFAULT_SERVER_BASE:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null || true)
server_base=${server_base:-http://127.0.0.1:8000}
if [ "$server_base" = "http://127.0.0.1:8000" ]; then
  if answers 127.0.0.1 8000; then
    echo "A club server already answers at $server_base."
  else
    echo "Nothing answers at $server_base: starting the demo club server (devserver/) there."
    node devserver/main.js --port 8000 >>"$log" 2>&1 &
    children+=($!)
    for _ in $(seq 50); do answers 127.0.0.1 8000 && break; sleep 0.2; done
    answers 127.0.0.1 8000 || { echo "the demo club server did not start; see $log" >&2; exit 1; }
  fi
fi

headless=""
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  # Xvfb picks a free display number and writes it to fd 3.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >>"$log" 2>&1 &
  children+=($!)
  for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.2; done
  display_number=$(head -n1 "$display_file")
  rm -f "$display_file"
  [ -n "$display_number" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display_number"
  echo "No display (\$DISPLAY is empty): running the window under Xvfb on $DISPLAY."
  echo "To see and use it: x11vnc -display $DISPLAY -localhost, then a VNC viewer on localhost:5900."
fi

"$binary" "$@" &
client=$!
children+=("$client")

if [ -n "$headless" ]; then
  if window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Gearloom$' 2>/dev/null); then
    window=$(head -n1 <<<"$window")
    # Debian's imagemagick always ships the versioned names; the plain ones are alternatives.
    import_cmd=$(command -v import-im6.q16 || command -v import)
    identify_cmd=$(command -v identify-im6.q16 || command -v identify)
    # A blank window has a handful of colours; once the page has painted its text it has hundreds.
    for _ in $(seq 30); do
      "$import_cmd" -window "$window" "$screenshot"
      (($("$identify_cmd" -format %k "$screenshot") > 256)) && break
      sleep 1
    done
    sleep 1 # the rest of the first paint: images and late styles
    "$import_cmd" -window "$window" "$screenshot"
    echo "Screenshot of the window: $(realpath "$screenshot")"
  else
    echo "The window did not appear within 20 s; no screenshot taken." >&2
  fi
  echo "The client keeps running under Xvfb; press Ctrl-C to stop it."
fi

status=0
wait "$client" || status=$?
exit "$status"
