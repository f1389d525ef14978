#!/usr/bin/env bash
# Runs inside xvfb-run and a D-Bus session: starts `gearloom` as a member would, by its name on
# PATH, waits up to 60 s for its window titled "Gearloom", then closes it.
set -euo pipefail
log=$(mktemp)
gearloom >"$log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 120); do
  if xdotool search --onlyvisible --name '^Gearloom$' >/dev/null 2>&1; then
    kill "$app"
    wait "$app" 2>/dev/null || true
    exit 0
  fi
  kill -0 "$app" 2>/dev/null || break
  sleep 0.5
done
echo "no window titled Gearloom; its output:" >&2
cat "$log" >&2
exit 1
