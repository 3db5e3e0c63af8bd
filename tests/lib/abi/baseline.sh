#!/usr/bin/env bash
# Records the ABI of the C library as released, for tests/lib/abi to hold
# later versions to (`make abi-baseline`, run on a release's commit):
# libkarvelune-VERSION.abi, and VERSION/ with that version's karvelune.h and
# C example, in place of the previous release's.
#   baseline.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
build=$2
abi=$source/tests/lib/abi

if [[ -n $(git -C "$source" status --porcelain -- lib examples/c 2>/dev/null) ]]; then
    echo "abi-baseline: lib/ or examples/c/ has changes not committed; a baseline records a release" >&2
    exit 1
fi

# The library as the packages build it, with debug information besides,
# where abidw reads the types (the packages strip it; the code is the same).
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-g \
    -DCMAKE_CXX_FLAGS=-g -DKARVELUNE_UI=OFF -DKARVELUNE_TESTS=OFF -DKARVELUNE_PYTHON=OFF >/dev/null
cmake --build "$build" --target karvelune
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")

rm -rf "$abi"/libkarvelune-*.abi "$abi"/[0-9]*/
# karvelune.h's types and the exported functions alone, with file names but
# no folders (the record is the same from any checkout), and type ids from
# the types themselves rather than their order.
abidw --headers-dir "$source/lib" --drop-private-types --exported-interfaces-only \
    --no-corpus-path --no-comp-dir-path --short-locs --type-id-style hash \
    --out-file "$abi/libkarvelune-$version.abi" "$build/lib/libkarvelune.so.1"
mkdir "$abi/$version"
cp "$source/lib/karvelune.h" "$source/examples/c/names.c" "$abi/$version/"
echo "abi-baseline: tests/lib/abi/libkarvelune-$version.abi and tests/lib/abi/$version/"
