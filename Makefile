# The whole set-up on a fresh Debian or Ubuntu machine: `make run`, `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
BUILD_PACKAGE ?= build-package
BUILD_WEB  ?= build-web
WEB_PORT   ?= 8000
# emscripten's optimiser loads Debian's acorn, whichever node comes first on
# the path.
WEB_ENV    := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 5
# Any sanitizer report fails the run; tests/lsan.supp silences only leaks
# that belong to system libraries.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp

.PHONY: all build run test test-asan bench fuzz package package-build install screenshot format \
        format-check clean web web-serve npm

all: build

# The program and its tests, in the one build directory that `make test` uses
# too, configured the same way, so that either leaves `ctest --test-dir build`
# ready to run.
build:
	@scripts/setup.sh run
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DKARVELUNE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The web page, in $(BUILD_WEB)/site: open its index.html from disk, or serve
# the folder (make web-serve).
web:
	@scripts/setup.sh web
	$(WEB_ENV) emcmake cmake -S . -B $(BUILD_WEB) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DKARVELUNE_WEB=ON -DKARVELUNE_UI=OFF -DKARVELUNE_TESTS=OFF
	$(WEB_ENV) cmake --build $(BUILD_WEB) --target site -j $(JOBS)

# The npm package, $(BUILD_WEB)/npm/karvelune-<version>.tgz: ES modules over
# the page's own WebAssembly module, packed by npm.
npm: web
	$(WEB_ENV) cmake --build $(BUILD_WEB) --target npm -j $(JOBS)

# Serves the page on this machine only, at the address it prints, as the
# page's tests and benchmarks serve it (tests/web/serve.mjs).
web-serve: web
	@echo "web-serve: http://localhost:$(WEB_PORT)/ (Ctrl+C stops it)"
	node tests/web/serve.mjs $(BUILD_WEB)/site $(WEB_PORT)

# Without a display the program says so in one line and stops.
run: build
	$(BUILD)/bin/karvelune

# Everything CI checks: the tests, brief fuzz runs, then the same tests under
# the sanitizers.
test:
	@scripts/setup.sh test
	$(MAKE) --no-print-directory format-check
	$(MAKE) --no-print-directory npm
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DKARVELUNE_TESTS=ON -DKARVELUNE_WEB_SITE=$(CURDIR)/$(BUILD_WEB)/site
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)
	$(MAKE) --no-print-directory test-asan

# Retakes docs/screenshot.png under a private X server.
screenshot: build
	@scripts/setup.sh screenshot
	cmake --build $(BUILD) --target karvelune-screenshot
	scripts/screenshot.sh $(BUILD)

# The project's C++ sources, as .clang-format lays them out: `make format`
# rewrites them, `make format-check` (part of `make test`) fails on any
# difference.
FORMAT_FILES = $(shell git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
format:
	@scripts/setup.sh format
	clang-format -i $(FORMAT_FILES)

format-check:
	@scripts/setup.sh format
	@clang-format --dry-run --Werror $(FORMAT_FILES) || \
	    { echo "format-check: run 'make format' to lay the files out as .clang-format says" >&2; exit 1; }

# The whole test suite again, built with AddressSanitizer and UBSan.
test-asan:
	@scripts/setup.sh test
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DKARVELUNE_TESTS=ON -DKARVELUNE_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# The libFuzzer targets, built by clang with the sanitizers, each run for
# FUZZ_SECONDS on a scratch copy of its seed corpus.
fuzz:
	@scripts/setup.sh fuzz
	cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ -DKARVELUNE_FUZZ=ON \
	    -DKARVELUNE_UI=OFF -DKARVELUNE_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	fuzz/run.sh $(BUILD_FUZZ)/bin $(FUZZ_SECONDS)

# Speed and memory figures, in a Release build of their own; not part of test.
bench:
	@scripts/setup.sh bench
	cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKARVELUNE_BENCH=ON \
	    -DKARVELUNE_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(MAKE) --no-print-directory npm
	bench/run.sh $(BUILD_BENCH) 30 $(BUILD_WEB)/site

# The Debian packages, $(BUILD_PACKAGE)/<package>_<version>_<arch>.deb for
# karvelune, libkarvelune1 and libkarvelune-dev, made by CPack from a Release
# build of the programs and the library alone.
package: package-build
	cmake --build $(BUILD_PACKAGE) --target package

# The programs (in PREFIX/games), their manual pages, menu entry, icons and
# metainfo, and the C library (header, shared and static libraries,
# karvelune.pc, CMake package, karvelune(3)) under PREFIX, through sudo when PREFIX is not writable. The list of installed files is moved out of the
# way of CPack, which writes its own: $(BUILD_PACKAGE)/installed-files.txt.
install: package-build
	@dir="$(PREFIX)"; while [ ! -d "$$dir" ]; do dir=$$(dirname "$$dir"); done; \
	sudo=; if [ "$$(id -u)" -ne 0 ] && [ ! -w "$$dir" ]; then sudo=sudo; fi; \
	set -ex; \
	$$sudo cmake --install $(BUILD_PACKAGE) --prefix "$(PREFIX)"; \
	$$sudo mv -f $(BUILD_PACKAGE)/install_manifest.txt $(BUILD_PACKAGE)/installed-files.txt

package-build:
	@scripts/setup.sh package
	cmake -S . -B $(BUILD_PACKAGE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKARVELUNE_TESTS=OFF
	cmake --build $(BUILD_PACKAGE) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_PACKAGE) $(BUILD_WEB)
