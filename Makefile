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

run: build
	./$(BUILD)/skymonkey $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./$(BUILD)/bench/skymonkey_bench

clean:
	rm -rf build
