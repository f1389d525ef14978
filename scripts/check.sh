#!/usr/bin/env bash
# Runs every test: shell unit and window tests, interface tests, club-server double tests, end-to-end.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build folder under test (the Makefile's BUILD_DIR): its executable and its interface build.
build_dir=${BUILD_DIR:-build}
GEARLOOM_BINARY=$(realpath -m "$build_dir/gearloom")
export GEARLOOM_DIST_DIR="$build_dir/dist" GEARLOOM_BINARY

run_in_session() { xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$@"; }

echo "== formatting and lint (clang-format, Prettier, ESLint)"
git ls-files 'shell/*.cpp' 'shell/*.h' 'bench/*.c' | xargs clang-format --dry-run -Werror
npx prettier --check --log-level warn .
npx eslint --max-warnings 0 .

echo "== shell (CTest)"
run_in_session ctest --test-dir "$build_dir" --output-on-failure

echo "== shell under ASan + UBSan, fuzz targets, the sanitized executable"
scripts/check-sanitized.sh

echo "== interface and browser tests (type check), interface (Vitest)"
npx tsc --noEmit -p .
npx tsc --noEmit -p e2e
npx vitest run

echo "== club-server double (node:test)"
node --test devserver/tests/

echo "== end-to-end in Chromium (Playwright)"
npx playwright test -c e2e/browser/playwright.config.ts

echo "== end-to-end in the real executable"
# A scratch home: services that D-Bus starts for the app (a keyring) must not touch the real one.
scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
HOME="$scratch_home" run_in_session node --test --test-concurrency=1 e2e/shell/

echo "== Windows build: resources, unit tests and window under Wine"
scripts/check-windows.sh

echo "== Debian package: lint, install, start from PATH, remove"
scripts/check-package.sh
