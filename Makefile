# Thin wrapper over the CMake presets. `make play` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc)

.PHONY: deps play test bench build-release build-asan format clean

deps:
	@tools/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: build-release
	@echo "No window host yet: running the headless host for 600 frames."
	build/release/tumblerden --headless --frames 600

test: build-asan
	ctest --preset asan -V

bench: build-release
	build/release/tumblerden_bench

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
