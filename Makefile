# The two set-up commands: `make run` and `make test`. Both install what they
# need first, so they work on a fresh Debian 12 machine.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)
ARGS ?=

.PHONY: run test deps configure build bench clean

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

clean:
	rm -rf build

# Fuzzing (not part of `make test`): clang's libFuzzer with address and
# undefined-behaviour checks. `make fuzz SECONDS=60` runs every target for
# that long and fails on any crash, hang or leak.
SECONDS ?= 60
.PHONY: fuzz fuzz-deps fuzz-build clang
fuzz-deps:
	bash scripts/install-deps.sh --clang

fuzz-build: deps fuzz-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	bash fuzz/run.sh build/fuzz/fuzz $(SECONDS)

# The whole project and its tests built with clang.
clang: deps fuzz-deps
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Soak (not part of `make test`): the autoplay bot plays the whole game in a
# loop for MINUTES of wall time; fails when memory or open descriptors grow
# after the warm-up, or when the bot fails a step.
MINUTES ?= 60
.PHONY: soak
soak: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target skymonkey
	bash scripts/soak.sh ./$(BUILD)/skymonkey $(MINUTES)
