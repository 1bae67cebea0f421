# Thin wrapper over the CMake presets. `make play` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc)
NODE_MODULES := $(CURDIR)/tools/node/node_modules
WEB_BUILD := build/web

.PHONY: deps web-deps play web serve-web test test-web bench build-release build-asan format clean \
	fuzz kill-test soak test-reliability

deps:
	@tools/install-deps.sh

web-deps: deps
	@tools/install-web-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@tools/build-progress.py release -- cmake --build --preset release -j $(JOBS)

# The builds say nothing but their errors and warnings and, every 20 seconds, how far they are.
build-asan: deps
	@cmake --preset asan >/dev/null
	@tools/build-progress.py asan -- cmake --build --preset asan -j $(JOBS)

# The desktop window. Only the program is built, not the tests or the benchmarks; with no display
# to open it on, make says at once how else to play and builds nothing.
ifneq ($(filter play,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
$(error no display to open a window on. Play in the browser: `make web serve-web`, then open \
http://127.0.0.1:8080/ - or without a window: `make build-release`, then \
`build/release/tumblerden --headless --autoplay 5`)
endif
endif
play: deps
	@cmake --preset release >/dev/null
	@tools/build-progress.py release -- cmake --build --preset release -j $(JOBS) --target tumblerden
	build/release/tumblerden

# The web build: page, script, wasm and data in build/web/out. Emscripten's JS optimizer finds
# acorn through NODE_PATH.
web: web-deps
	@NODE_PATH=$(NODE_MODULES) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@NODE_PATH=$(NODE_MODULES) tools/build-progress.py web -- cmake --build $(WEB_BUILD) -j $(JOBS)
	@tools/web-sizes.sh $(WEB_BUILD)/out

# The web build at http://127.0.0.1:$(PORT)/, compressed as a real host serves it. A port that
# is taken is said in one line, before anything starts.
PORT ?= 8080
ifneq ($(filter serve-web,$(MAKECMDGOALS)),)
ifneq ($(shell python3 -c "import socket; s = socket.socket(); \
	s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(('127.0.0.1', int('$(PORT)')))" \
	2>/dev/null && echo free),free)
$(error port $(PORT) is taken (or no port): pick another with `make serve-web PORT=8081`, or PORT=0 for a free one)
endif
endif
serve-web:
	@tools/serve-web.py $(WEB_BUILD)/out $(PORT)

# Unit tests and the desktop screenshots (under a virtual display) with the sanitizers, then the
# web page and the game in Chromium. Prints a line per suite and failures in full; everything
# the suites print goes to build/test.log.
test: build-asan web
	@tools/run-tests.py build/test.log \
		-- ctest ctest --preset asan -V \
		-- web-page env NODE_PATH=$(NODE_MODULES) node web/tests/page.test.mjs $(WEB_BUILD)/out build/screenshots \
		-- web-game env NODE_PATH=$(NODE_MODULES) node web/tests/game.test.mjs $(WEB_BUILD)/out build/screenshots \
		-- web-offline env NODE_PATH=$(NODE_MODULES) node web/tests/offline.test.mjs $(WEB_BUILD)/out build/screenshots \
		-- reliability $(MAKE) --no-print-directory test-reliability

test-web: web
	@NODE_PATH=$(NODE_MODULES) node web/tests/page.test.mjs $(WEB_BUILD)/out build/screenshots

# Reliability tools. `make fuzz` runs every fuzz target for FUZZ_SECONDS each (clang, ASan and
# UBSan, its own preset) and fails on any finding; `make kill-test` SIGKILLs the bot KILLS times
# (half of them inside store writes) and checks the store after each; `make soak` plays
# SOAK_STAGES stages in one sanitizer process and prints its memory at the start, middle and end.
FUZZ_SECONDS ?= 60
KILLS ?= 500
SOAK_STAGES ?= 1000

fuzz: deps
	@tools/fuzz.sh $(FUZZ_SECONDS)

kill-test: build-release
	@tools/kill-test/kill-test.py build/release/tumblerden --kills $(KILLS)

soak: build-asan
	@tools/soak.py build/asan/tumblerden --stages $(SOAK_STAGES)

# What CI runs of them: each fuzz target for a few seconds and a short kill test.
test-reliability: build-release
	@tools/fuzz.sh 5
	@tools/kill-test/kill-test.py build/release/tumblerden --kills 50

# Medians of nine runs of each benchmark, then our physics figures beside Bullet's. Only the
# benchmark program is built, not the game or the tests.
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tumblerden_bench
	build/release/tumblerden_bench --benchmark_repetitions=9 --benchmark_display_aggregates_only=true \
		--benchmark_out=build/release/bench.json --benchmark_out_format=json
	@tools/bench-table.py build/release/bench.json

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
