#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first paint of the document, and summed peak memory of
# all processes, for build/gearloom against a bare GTK + WebKitGTK program. Medians of RUNS runs,
# interleaved. Needs an X display; runs itself under Xvfb when there is none.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."
RUNS=${RUNS:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$self" "$@"
fi

out=build/bench
mkdir -p "$out"
cc -O2 -o "$out/bare_webview" bench/bare_webview.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
cc -O2 -o "$out/first_paint_probe" bench/first_paint_probe.c $(pkg-config --cflags --libs x11)
[ -x build/gearloom ] || { echo "build/gearloom is missing: run make build first" >&2; exit 1; }

# Both windows are 1100 x 850, centred on the 1920 x 1080 screen: sample the page ground just
# inside the top-left corner.
probe() { "$out/first_paint_probe" 420 125 eef3fc 6 -- "$@"; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"

probe build/gearloom >/dev/null   # first start creates the profile; not counted
: >"$out/gearloom.txt"
: >"$out/bare.txt"
for _ in $(seq "$RUNS"); do
  probe build/gearloom >>"$out/gearloom.txt"
  probe "$out/bare_webview" >>"$out/bare.txt"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
g_ms=$(cut -d' ' -f1 "$out/gearloom.txt" | median)
b_ms=$(cut -d' ' -f1 "$out/bare.txt" | median)
g_mem=$(cut -d' ' -f2 "$out/gearloom.txt" | median)
b_mem=$(cut -d' ' -f2 "$out/bare.txt" | median)
printf 'first paint (median of %d): gearloom %.0f ms, bare %.0f ms, ratio %.2f\n' \
  "$RUNS" "$g_ms" "$b_ms" "$(echo "$g_ms / $b_ms" | bc -l)"
printf 'peak memory, all processes (median): gearloom %.0f MiB, bare %.0f MiB, ratio %.2f\n' \
  "$(echo "$g_mem / 1024" | bc -l)" "$(echo "$b_mem / 1024" | bc -l)" "$(echo "$g_mem / $b_mem" | bc -l)"
