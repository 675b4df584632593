# The two commands a player or developer needs: `make run` and `make test`.
# Each installs what is missing, configures and builds first.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: run demo test test-clang build release setup sanitize fuzz bench clean

setup:
	@scripts/setup

$(BUILD)/build.ninja: | setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: setup $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

# The game, on the demo data the build writes into $(BUILD)/data.
run: build
	@cd $(BUILD)/data && TOVAN_REGISTRY=$${TOVAN_REGISTRY:-/nonexistent/registry.ini} ../app/tovan

# The display demonstration: a test picture drawn with the primitives.
demo: build
	@$(BUILD)/app/display_demo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Release build (-O3), as a user who builds it themselves gets it: GCC
# warns differently with more inlining, and warnings are errors.
release: setup
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-release -j $(JOBS)

# Every test again, built with clang in build-clang.
test-clang: setup
	@CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-clang -j $(JOBS)
	@cd build-clang && ctest --output-on-failure -j $(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVAN_SANITIZE=ON -DTOVAN_BENCH=OFF >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS each, starting from its seed corpus.
FUZZ_SECONDS ?= 20
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVAN_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) build-release build-clang build-sanitize build-fuzz
