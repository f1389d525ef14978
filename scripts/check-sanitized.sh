#!/usr/bin/env bash
# The sanitizer build (clang, ASan + UBSan, libFuzzer coverage) in its own folder: the unit tests
# run again under the sanitizers, every fuzz target runs for FUZZ_SECONDS (10 by default), and the
# executable is taken once through start, sign-in, a download and sign-out. Prints what each part
# took.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SANITIZE_BUILD_DIR:-build-asan}
run_in_session() { xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$@"; }
timed() {
  local label=$1 start=$SECONDS
  shift
  "$@"
  echo "-- $label took $((SECONDS - start)) s"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== sanitizer build ($build_dir)"
timed "the sanitizer build" scripts/build-sanitized.sh "$build_dir"

echo "== shell unit tests under ASan + UBSan"
timed "the sanitized unit tests" run_in_session ctest --test-dir "$build_dir" --output-on-failure

echo "== fuzzing (${FUZZ_SECONDS:-10} s per target)"
timed "fuzzing" scripts/fuzz.sh "$build_dir"

echo "== the sanitized executable: start, sign-in, download, sign-out"
scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
GEARLOOM_BINARY=$(realpath "$build_dir/gearloom")
export GEARLOOM_BINARY
HOME="$scratch_home" timed "the sanitized executable's journey" run_in_session node --test e2e/sanitized/
