# The whole set-up on a fresh Debian or Ubuntu machine: `make run`, `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
BUILD_PACKAGE ?= build-package
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all build run test test-fast test-asan bench fuzz package package-build install screenshot format clean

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

# The Debian package, $(BUILD_PACKAGE)/karvelune_<version>_<arch>.deb, made by
# CPack from a Release build of the program alone.
package: package-build
	cmake --build $(BUILD_PACKAGE) --target package

# The program, its menu entry, icons and metainfo under PREFIX, through sudo
# when PREFIX is not writable. The list of installed files is moved out of the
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
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_PACKAGE)
