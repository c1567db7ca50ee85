# Thin wrappers over CMake; see README for what each target does.
JOBS ?= $(shell nproc)

.PHONY: build play test bench deps asan soak clean

deps:
	@scripts/install-deps.sh

build:
	cmake --preset release >/dev/null
	cmake --build build -j $(JOBS)

play: deps build
	build/tentowns

test: deps build
	cd build && ctest --output-on-failure -j $(JOBS)

bench: deps build
	@for b in build/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

asan: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The monkey for a million events (TT_SOAK_EVENTS, TT_SOAK_SEED to repeat a run), then the
# route soak on the release build and on the asan build.
TT_SOAK_EVENTS ?= 1000000
soak: deps build
	cd build && TT_SOAK_EVENTS=$(TT_SOAK_EVENTS) ./test_app --gtest_filter='MonkeySoak.*'
	python3 scripts/soak-route.py build/tentowns
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS) --target tentowns
	python3 scripts/soak-route.py --sanitized build-asan/tentowns

clean:
	rm -rf build build-debug build-asan
