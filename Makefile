# Thin wrappers over CMake; see README for what each target does.
JOBS ?= $(shell nproc)

.PHONY: build play test bench deps asan tsan clean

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

# ThreadSanitizer: the advert network's worker thread and everything that talks to it.
TSAN_OPTIONS = halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan-suppressions.txt
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="$(TSAN_OPTIONS)" ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-debug build-asan build-tsan
