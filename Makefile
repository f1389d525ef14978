# The two set-up commands of the README: `make run` and `make check`.
BUILD_DIR ?= build
export BUILD_DIR
PORT ?= 8000

.PHONY: deps configure build run check devserver bench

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

check: build
	scripts/check.sh

devserver: deps
	node devserver/main.js --port $(PORT)

bench: build
	bench/bench.sh
