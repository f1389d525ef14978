#!/usr/bin/env bash
# Configures and builds the sanitizer build (clang; ASan + UBSan with libFuzzer's coverage, and the
# fuzz targets) in its own folder, default build-asan. -O1 with line tables: readable reports at a
# fraction of a full debug build's compile time.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-asan}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DGEARLOOM_SANITIZE=ON >/dev/null
mkdir -p "$build_dir"
cmake --build "$build_dir" -j2 >"$build_dir/build.log" 2>&1 || {
  tail -n 80 "$build_dir/build.log"
  exit 1
}
