# The two set-up commands of the README: `make run` and `make check`.
BUILD_DIR ?= build
export BUILD_DIR
PORT ?= 8000

WINDOWS_BUILD_DIR ?= build-win
export WINDOWS_BUILD_DIR

.PHONY: deps configure build run check devserver bench soak windows package fuzz chaos

deps:
	scripts/install-deps.sh all

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD_DIR) -j2

# Installs only what running needs and builds only the executable it starts, one line per stage
# (the stages' output goes to $(RUN_LOG)).
RUN_LOG = $(BUILD_DIR)/make-run.log
run:
	@mkdir -p $(BUILD_DIR) && : >$(RUN_LOG)
	@scripts/stage.sh $(RUN_LOG) "Installing what running needs" scripts/install-deps.sh run
	@scripts/stage.sh $(RUN_LOG) "Configuring the build" \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	@scripts/stage.sh $(RUN_LOG) "Building gearloom" cmake --build $(BUILD_DIR) -j2 --target gearloom
	@scripts/run.sh

check: build windows package
	scripts/check.sh

# The Windows executable and its installer, cross-built with MinGW-w64; the asset packer runs from
# the native build.
windows: configure
	cmake --build $(BUILD_DIR) --target gearloom-pack -j2
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DGEARLOOM_HOST_PACKER=$(abspath $(BUILD_DIR))/shell/gearloom-pack
	cmake --build $(WINDOWS_BUILD_DIR) -j2

# The Debian package $(BUILD_DIR)/gearloom_<version>_amd64.deb (CPack; see packaging/debian/).
package: configure
	cmake --build $(BUILD_DIR) -j2 --target gearloom debian-doc
	cd $(BUILD_DIR) && cpack -G DEB

devserver: deps
	node devserver/main.js --port $(PORT)

bench: build
	bench/bench.sh

# The signed-in client idle on the library for MINUTES (`make soak MINUTES=60`): summed PSS, USS
# and CPU at the start, every ten minutes and at the end.
MINUTES ?= 60
soak: build
	bench/bench.sh soak --minutes $(MINUTES)

# Every fuzz target of the sanitizer build for SECONDS each (`make fuzz SECONDS=600`).
SECONDS ?= 60
fuzz: deps
	scripts/build-sanitized.sh build-asan
	FUZZ_SECONDS=$(SECONDS) scripts/fuzz.sh build-asan

# The fault journey through every tab with a seed and a number of steps of one's own
# (`make chaos SEED=7 STEPS=40`); a failure names its seed and step so it can be replayed.
SEED ?= 20261216
STEPS ?= 40
chaos: build
	GEARLOOM_CHAOS_SEED=$(SEED) GEARLOOM_CHAOS_STEPS=$(STEPS) \
	  npx playwright test -c e2e/browser/playwright.config.ts chaos.e2e.ts
