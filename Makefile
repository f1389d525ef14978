# The two set-up commands of the README: `make run` and `make check`.
BUILD_DIR ?= build
export BUILD_DIR
PORT ?= 8000

WINDOWS_BUILD_DIR ?= build-win
export WINDOWS_BUILD_DIR

.PHONY: deps configure build run check devserver bench windows

deps:
	scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD_DIR) -j2

# Builds only the executable it starts, not the test programs.
run: configure
	cmake --build $(BUILD_DIR) -j2 --target gearloom
	scripts/run.sh

check: build windows
	scripts/check.sh

# The Windows executable, cross-built with MinGW-w64; the asset packer runs from the native build.
windows: configure
	cmake --build $(BUILD_DIR) --target gearloom-pack -j2
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DGEARLOOM_HOST_PACKER=$(abspath $(BUILD_DIR))/shell/gearloom-pack
	cmake --build $(WINDOWS_BUILD_DIR) -j2

devserver: deps
	node devserver/main.js --port $(PORT)

bench: build
	bench/bench.sh
