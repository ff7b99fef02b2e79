# The two set-up commands: `make run` and `make test`. Both install what they
# need first, so they work on a fresh Debian 12 machine.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: run test deps configure build bench fuzz clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Only the game itself: a first `make run` should not wait for the tests and benchmarks.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target skymonkey
	./$(BUILD)/skymonkey $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Results go to build/bench.json; a short table of the headline figures follows the runs.
bench: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target skymonkey_bench
	./$(BUILD)/bench/skymonkey_bench --benchmark_out=build/bench.json --benchmark_out_format=json $(BENCH_ARGS)

# The loaders of outside input under libFuzzer, each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := fuzz_remote_values fuzz_device_settings fuzz_settings_file
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 build/fuzz/corpus/$$t fuzz/seeds/$$t; \
	done

clean:
	rm -rf build
