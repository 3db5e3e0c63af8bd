# The whole set-up on a fresh Debian or Ubuntu machine: `make run`, `make test`.
# Each build is one of CMakePresets.json's configurations, in the folder
# named here (`cmake --preset NAME` alone uses the preset's own folder, the
# same by default).
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
BUILD_PACKAGE ?= build-package
BUILD_ABI  ?= build-abi
BUILD_WEB  ?= build-web
BUILD_WHEEL ?= build-wheel
BUILD_WINDOWS ?= build-windows
WEB_PORT   ?= 8000
# emscripten's optimiser loads Debian's acorn, whichever node comes first on
# the path.
WEB_ENV    := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 5
# Any sanitizer report fails the run; tests/lsan.supp silences only leaks
# that belong to system libraries.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: all build run test test-fuzz-run test-bench-brief test-asan bench bench-build fuzz fuzz-build package package-build install \
        screenshot format \
        format-check clean web web-serve npm abi-baseline wheel windows

all: build

# The program and all its tests, in the build directory `make test` uses too
# (it leaves out the unit tests there, which it runs under the sanitizers):
# `ctest --test-dir build` runs them all after `make build`.
build:
	@scripts/setup.sh run
	cmake --preset default -B $(BUILD) -DKARVELUNE_UNIT_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The web page, in $(BUILD_WEB)/site: open its index.html from disk, or serve
# the folder (make web-serve).
web:
	@scripts/setup.sh web
	$(WEB_ENV) cmake --preset web -B $(BUILD_WEB)
	$(WEB_ENV) cmake --build $(BUILD_WEB) --target site -j $(JOBS)

# The npm package, $(BUILD_WEB)/npm/karvelune-<version>.tgz: ES modules over
# the page's own WebAssembly module, packed by npm.
npm: web
	$(WEB_ENV) cmake --build $(BUILD_WEB) --target npm -j $(JOBS)

# The Python module's sdist and wheel, $(BUILD_WHEEL)/karvelune-<version>.tar.gz
# and karvelune-<version>-cp39-abi3-<platform>.whl (one wheel for every
# CPython from 3.9 on), built by setuptools as pip builds them: the wheel
# from the sdist, with Debian's setuptools and no network. Install the wheel
# with `pip install $(BUILD_WHEEL)/karvelune-*.whl`.
wheel:
	@scripts/setup.sh wheel
	rm -rf $(BUILD_WHEEL)
	KARVELUNE_BUILD_BASE=$(CURDIR)/$(BUILD_WHEEL)/setuptools \
	    /usr/bin/python3 -m build --no-isolation --outdir $(BUILD_WHEEL) .

# The Windows programs and C library, cross-compiled by mingw-w64 into
# $(BUILD_WINDOWS): karvelune-<version>-win32.zip (the programs, and the
# library in 32 and 64 bits) and karvelune-<version>-setup.exe (the
# installer). `ctest --test-dir $(BUILD_WINDOWS)` tests them under Wine. The
# 64-bit library's build inside it takes its jobs from
# CMAKE_BUILD_PARALLEL_LEVEL.
windows:
	@scripts/setup.sh windows
	cmake --preset windows -B $(BUILD_WINDOWS)
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(BUILD_WINDOWS) -j $(JOBS)

# Serves the page on this machine only, at the address it prints, as the
# page's tests and benchmarks serve it (tests/web/serve.mjs).
web-serve: web
	@echo "web-serve: http://localhost:$(WEB_PORT)/ (Ctrl+C stops it)"
	node tests/web/serve.mjs $(BUILD_WEB)/site $(WEB_PORT)

# Builds the window alone (its tests wait for `make build` or `make test`).
# Without a display the program says so in one line and stops.
run:
	@scripts/setup.sh run
	cmake --preset default -B $(BUILD)
	cmake --build $(BUILD) --target karvelune -j $(JOBS)
	$(BUILD)/bin/karvelune

# Everything CI checks, on every configuration a user is told to build, each
# built as its own `make` target builds it: the page and the npm package
# (make npm), the Release tree of make install and make package, which the
# install, package and examples tests check, the benchmarks' tree, then the
# tests of what is built, installed and served, the Windows programs under
# Wine, the unit tests and the rest under the sanitizers, the fuzz targets of
# make fuzz, each run briefly, and last every benchmark of make bench, once
# and briefly (KARVELUNE_BENCH_BRIEF=1: one round on a hundredth of its
# work): no figure is judged, but its byte checks are. One part at a time:
# each build keeps the cores busy by itself, so does the native suite, and a
# suite run beside another only waits longer for its programs (the Windows
# ones under Wine and an emulator, where the window's tests give a control
# seconds to answer). Only the last two run side by side: the fuzz run, one
# process, and the brief benchmarks, which leave the cores half idle and judge
# no figure.
test:
	@scripts/setup.sh test
	$(MAKE) --no-print-directory format-check
	$(MAKE) --no-print-directory npm
	$(MAKE) --no-print-directory package-build
	$(MAKE) --no-print-directory bench-build
	$(MAKE) --no-print-directory fuzz-build
	cmake --preset default -B $(BUILD) -DKARVELUNE_WEB_SITE=$(CURDIR)/$(BUILD_WEB)/site \
	    -DKARVELUNE_PACKAGE_TREE=$(CURDIR)/$(BUILD_PACKAGE) -DKARVELUNE_UNIT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory windows
	KARVELUNE_NATIVE_NAMES=$(CURDIR)/$(BUILD)/bin/karvelune-names \
	    ctest --test-dir $(BUILD_WINDOWS) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory -j 2 --output-sync=target test-fuzz-run test-bench-brief

# make test's last two parts, which it runs side by side (above).
test-fuzz-run:
	fuzz/run.sh $(BUILD_FUZZ)/bin $(FUZZ_TEST_SECONDS)

test-bench-brief:
	KARVELUNE_BENCH_BRIEF=1 KARVELUNE_WINDOWS_BUILD=$(CURDIR)/$(BUILD_WINDOWS) \
	    bench/run.sh $(BUILD_BENCH) 1 $(BUILD_WEB)/site

# Retakes docs/screenshot.png under a private X server.
screenshot: build
	@scripts/setup.sh screenshot
	cmake --build $(BUILD) --target karvelune-screenshot
	scripts/screenshot.sh $(BUILD)

# The project's C++ sources, as .clang-format lays them out: `make format`
# rewrites them, `make format-check` (part of `make test`) fails on any
# difference. A release's header kept for the ABI tests (tests/lib/abi/) stays
# as released.
FORMAT_FILES = $(shell git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' \
                   ':!tests/lib/abi/')
format:
	@scripts/setup.sh format
	clang-format -i $(FORMAT_FILES)

format-check:
	@scripts/setup.sh format
	@clang-format --dry-run --Werror $(FORMAT_FILES) || \
	    { echo "format-check: run 'make format' to lay the files out as .clang-format says" >&2; exit 1; }

# The whole test suite again, built by clang with AddressSanitizer and UBSan.
test-asan:
	@scripts/setup.sh test
	cmake --preset sanitizers -B $(BUILD_ASAN)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# The libFuzzer targets, built by clang with the sanitizers, each run for
# FUZZ_SECONDS on a scratch copy of its seed corpus.
fuzz: fuzz-build
	fuzz/run.sh $(BUILD_FUZZ)/bin $(FUZZ_SECONDS)

fuzz-build:
	@scripts/setup.sh fuzz
	cmake --preset fuzz -B $(BUILD_FUZZ)
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

# Speed and memory figures, in a Release build of their own; not part of test.
bench: bench-build
	$(MAKE) --no-print-directory npm
	$(MAKE) --no-print-directory windows
	KARVELUNE_WINDOWS_BUILD=$(BUILD_WINDOWS) bench/run.sh $(BUILD_BENCH) 30 $(BUILD_WEB)/site

bench-build:
	@scripts/setup.sh bench
	cmake --preset bench -B $(BUILD_BENCH)
	cmake --build $(BUILD_BENCH) -j $(JOBS)

# The Debian packages, $(BUILD_PACKAGE)/<package>_<version>_<arch>.deb for
# karvelune, libkarvelune1 and libkarvelune-dev, made by CPack from a Release
# build of the programs and the library alone.
package: package-build
	cmake --build $(BUILD_PACKAGE) --target package

# The programs (in PREFIX/games), their manual pages, menu entry, icons and
# metainfo, and the C library (header, shared and static libraries,
# karvelune.pc, CMake package, karvelune(3)) under PREFIX, through sudo when
# PREFIX is not writable; then ldconfig when the library's folder is one the
# loader searches, or a note on how to reach it (scripts/install.sh). The list
# of installed files is $(BUILD_PACKAGE)/installed-files.txt.
install: package-build
	scripts/install.sh $(BUILD_PACKAGE) "$(PREFIX)"

# At a release, on its commit: records the C library's ABI, header and C
# example in tests/lib/abi/, which the tests hold later versions to.
abi-baseline:
	@scripts/setup.sh abi
	tests/lib/abi/baseline.sh . $(BUILD_ABI)

package-build:
	@scripts/setup.sh package
	cmake --preset release -B $(BUILD_PACKAGE)
	cmake --build $(BUILD_PACKAGE) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_PACKAGE) $(BUILD_WEB) $(BUILD_ABI) \
	    $(BUILD_WHEEL) $(BUILD_WINDOWS)
