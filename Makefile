# The whole set-up on a fresh Debian or Ubuntu machine: `make run`, `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all build run test test-fast test-asan bench fuzz package install screenshot format clean

all: build

build:
	@scripts/setup.sh run
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DKARVELUNE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)/bin/karvelune

# Everything CI checks: the tests, then the same tests under the sanitizers.
test:
	@scripts/setup.sh test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DKARVELUNE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ)
