#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build for FUZZ_SECONDS each (10 by default), starting
# from its committed seeds. New inputs the fuzzer keeps go to the build folder, never the source
# tree; a crash, a sanitizer finding or a hang leaves its input there and fails the run.
# Usage: scripts/fuzz.sh [build folder, default build-asan]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-asan}
seconds=${FUZZ_SECONDS:-10}
work="$build_dir/fuzz"
mkdir -p "$work"

status=0
for seeds in shell/fuzz/corpus/*/; do
  target=$(basename "$seeds")
  mkdir -p "$work/corpus/$target" "$work/findings/$target"
  echo "-- fuzz_$target for ${seconds} s"
  # A hang is any single input that takes more than 10 s; memory beyond 2 GiB is a finding too.
  if ! "$build_dir/shell/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/$target/" \
    "$work/corpus/$target" "$seeds" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "fuzz_$target found a fault; its input is in $work/findings/$target/" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$work/$target.log" | tr '\n' ' '
    echo
  fi
done
exit "$status"
