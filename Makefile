# Thin wrappers over CMake; see README for what each target does.
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local
# Extra configure options for the release build, e.g. CMAKE_FLAGS=-DTT_WERROR=ON (CI).
CMAKE_FLAGS ?=

.PHONY: build game play test bench deps asan tsan soak install clean screenshots web serve-web test-web format-check

deps:
	@scripts/install-deps.sh

build:
	cmake --preset release $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

# The game alone: tests and benchmarks are built by `make test` and `make bench`.
game:
	cmake --preset release $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target tentowns

play: deps game
	build/tentowns

test: deps build
	ctest --preset release -j $(JOBS)

# Every C++ file as the repository's .clang-format lays it out.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

bench: deps build
	@for b in build/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

asan: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# ThreadSanitizer: the advert network's worker thread and everything that talks to it (the
# test preset gives the tests their TSAN_OPTIONS).
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build build-tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The binary, desktop entry, icons, metainfo and man page under PREFIX (DESTDIR for staging).
install: deps
	cmake --preset release $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target tentowns tt_package
	cmake --install build --prefix "$(PREFIX)"

# The monkey for a million events (TT_SOAK_EVENTS, TT_SOAK_SEED to repeat a run), then the
# route soak on the release build and on the asan build.
TT_SOAK_EVENTS ?= 1000000
soak: deps build
	cd build && TT_SOAK_EVENTS=$(TT_SOAK_EVENTS) ./test_app --gtest_filter='MonkeySoak.*'
	python3 scripts/soak-route.py build/tentowns
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS) --target tentowns
	python3 scripts/soak-route.py --sanitized build-asan/tentowns

# The README's gallery, drawn by the autopilot into docs/screenshots.
screenshots: deps game
	scripts/screenshots.sh build/tentowns

# The browser build: build-web/index.html with its .js, .wasm and .data. The libraries are
# compiled from Debian's sources once, into .web-deps/ (kept by `make clean`).
PORT ?= 8080
web:
	@scripts/install-deps.sh web
	@scripts/build-web-deps.sh
	NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS) --target tentowns tt_web_page

serve-web:
	python3 web/serve.py --port $(PORT) --dir build-web

# The browser build's tests under ctest: GL, sound and input ones in headless Chromium, the
# others under node; then the page's smoke test through window.tentowns.
test-web: web
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)
	cd build-web && NODE_PATH=/usr/share/nodejs ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-debug build-asan build-tsan build-web
