#!/usr/bin/env bash
# `make bench`: start-up, memory, transfers and search of build/gearloom against its peers, printed as
# one table (README.md, "Reading make bench"); `make soak` (`bench.sh soak`): the long idle.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."

# Always a private Xvfb screen (the probe's points assume 1920 x 1080), a private D-Bus session and
# a scratch home, so the save dialog and the services D-Bus starts never touch the real ones.
if [ -z "${GEARLOOM_BENCH_SESSION:-}" ]; then
  scratch_home=$(mktemp -d)
  trap 'rm -rf "$scratch_home"' EXIT
  HOME="$scratch_home" GEARLOOM_BENCH_SESSION=1 xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- "$self" "$@" 2> >(grep -v -e '^dbus-daemon' -e '^SpiRegistry' -e '^GNOME_KEYRING' >&2)
  exit
fi

[ -x build/gearloom ] || { echo "build/gearloom is missing: run make build first" >&2; exit 1; }
helpers=build/bench
mkdir -p "$helpers"
cc -O2 -o "$helpers/bare_webview" bench/bare_webview.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
cc -O2 -o "$helpers/bare_save_dialog" bench/bare_save_dialog.c $(pkg-config --cflags --libs gtk+-3.0)
cc -O2 -o "$helpers/first_paint_probe" bench/first_paint_probe.c $(pkg-config --cflags --libs x11)
cc -O2 -o "$helpers/window_events" bench/window_events.c $(pkg-config --cflags --libs x11)
# `bench.sh soak …` runs the long idle of `make soak` in the same private session instead.
if [ "${1:-}" = soak ]; then
  shift
  exec node bench/soak.js "$@"
fi
node bench/bench.js --helpers "$helpers" "$@"
