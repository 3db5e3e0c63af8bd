#!/usr/bin/env bash
# Builds the examples (examples/) against the library installed into a
# scratch prefix, the C one with pkg-config and the C++ one with CMake's
# find_package, runs them and compares what they write with karvelune-names;
# the Python example with the module installed there too.
#   run.sh BUILD_DIR SCRATCH_DIR KARVELUNE_NAMES SOURCE_DIR
set -euo pipefail
build=$1 scratch=$2 names=$3 source=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
for component in libkarvelune1 libkarvelune-dev; do
    cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
libdir=$prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")

# C, with pkg-config, every warning an error.
flags=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs karvelune)
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$source/examples/c/names.c" $flags \
    -o "$scratch/names-c"
LD_LIBRARY_PATH=$libdir "$scratch/names-c" >"$scratch/c.out"
"$names" --seed 42 --count 10 --translate --format csv >"$scratch/c.expected"
cmp "$scratch/c.out" "$scratch/c.expected" || fail "the C example differs from karvelune-names"
# It loads the installed library, by its SONAME.
loaded=$(LD_LIBRARY_PATH=$libdir ldd "$scratch/names-c")
[[ $loaded == *"libkarvelune.so.1 => $libdir/libkarvelune.so.1 "* ]] ||
    fail "the C example does not load $libdir/libkarvelune.so.1: $loaded"

# C++, with find_package(Karvelune).
cmake -S "$source/examples/cpp" -B "$scratch/cpp" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$scratch/cpp.log" 2>&1 ||
    { cat "$scratch/cpp.log" >&2; fail "the C++ example does not configure"; }
cmake --build "$scratch/cpp" >>"$scratch/cpp.log" 2>&1 ||
    { cat "$scratch/cpp.log" >&2; fail "the C++ example does not build"; }
"$scratch/cpp/names" 7 >"$scratch/cpp.out"
"$names" --seed 7 --count 20 --unique --max-letters 24 --letters --format jsonl \
    >"$scratch/cpp.expected"
cmp "$scratch/cpp.out" "$scratch/cpp.expected" || fail "the C++ example differs from karvelune-names"
# Python, the module installed under the prefix as `make install` puts it.
if grep -q '^KARVELUNE_PYTHON_MODULE:' "$build/CMakeCache.txt"; then
    cmake --install "$build" --prefix "$prefix" --component python3-karvelune >/dev/null
    PYTHONPATH=$prefix/lib/python3/dist-packages python3 "$source/examples/python/names.py" \
        >"$scratch/python.out"
    "$names" --seed 2026 --count 12 --prefix 2 --translate --letters --format jsonl \
        >"$scratch/python.expected"
    cmp "$scratch/python.out" "$scratch/python.expected" ||
        fail "the Python example differs from karvelune-names"
fi

# Node.js, with the npm package installed from its tarball (make npm), when
# the web build that packs it is known.
site=$(sed -n 's/^KARVELUNE_WEB_SITE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [[ -n $site ]]; then
    mkdir -p "$scratch/node"
    echo '{ "private": true }' >"$scratch/node/package.json"
    (cd "$scratch/node" && npm install --offline --no-audit --no-fund --loglevel=error \
        "$site"/../npm/karvelune-*.tgz >/dev/null)
    cp "$source/examples/node/names.mjs" "$scratch/node/"
    node "$scratch/node/names.mjs" >"$scratch/node.out"
    "$names" --seed 42 --count 10 --unique --translate --letters --format jsonl >"$scratch/node.expected"
    cmp "$scratch/node.out" "$scratch/node.expected" || fail "the Node.js example differs from karvelune-names"
fi

echo "the examples write what karvelune-names writes"
