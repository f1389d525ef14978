#!/usr/bin/env bash
# Runs one stage of `make run` quietly: the terminal shows the stage's title, its output goes to a
# log, whose end is shown only when the stage fails.
# Usage: stage.sh <log> <title> <command> [arguments…]
set -uo pipefail
log=$1 title=$2
shift 2
echo "$title"
if ! "$@" >>"$log" 2>&1; then
  echo "$title failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
