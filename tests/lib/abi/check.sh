#!/usr/bin/env bash
# Holds the C library to the ABI of the last release, whose record
# (libkarvelune-VERSION.abi) and C example with its header (VERSION/) are kept
# beside this script.
#   check.sh abi     BASELINE LIBRARY HEADERS_DIR
#   check.sh program BASELINE LIBRARY KARVELUNE_NAMES CC SCRATCH_DIR
#   check.sh skip    REASON
# abi compares the built library with the record; program builds the
# release's example against the release's header alone, runs it on the built
# library and compares what it writes with karvelune-names. Exits 77
# (skipped) when the check cannot apply: abidiff not installed, a library
# without debug information, another architecture, or an ABI number moved on
# purpose since the release (a new SONAME owes nothing to the old one).
set -euo pipefail

mode=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# The baseline's attribute (soname, architecture) as abidw wrote it.
recorded() { # baseline, attribute
    sed -n "1s/.* $2='\\([^']*\\)'.*/\\1/p" "$1"
}

# Skips when the library is not one the baseline can speak for.
comparable() { # baseline, library
    local soname
    soname=$(readelf -d "$2" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
    [[ $soname == "$(recorded "$1" soname)" ]] ||
        skip "the library is $soname, the release $(recorded "$1" soname): the ABI number moved"
}

case $mode in
abi)
    baseline=$2 library=$3 headers=$4
    command -v abidiff >/dev/null || skip "abidiff is not installed (abigail-tools)"
    comparable "$baseline" "$library"
    # (Read whole first: grep -q would stop reading early, and readelf's
    # broken pipe fail the pipeline.)
    sections=$(readelf -S "$library")
    [[ $sections == *.debug_info* ]] ||
        skip "the library has no debug information, where abidiff reads its types (a Release build)"
    # The architecture abidw names, the ELF machine's.
    architecture=$(abidw --exported-interfaces-only --drop-private-types --headers-dir "$headers" \
        "$library" | sed -n "1s/.* architecture='\\([^']*\\)'.*/\\1/p")
    [[ $architecture == "$(recorded "$baseline" architecture)" ]] ||
        skip "the baseline is for $(recorded "$baseline" architecture), the library for $architecture"
    # abidiff marks only a removed function or variable as an incompatible
    # change (exit status bit 8); a changed member, member type, struct size
    # or parameter type is a plain change (bit 4), though a program built
    # against the release's header then reads and writes the wrong bytes. So
    # added functions and variables, the one change a release may make, are
    # left out of the comparison (--no-added-syms), and any change that
    # remains fails, as does any error of abidiff itself (bits 1 and 2). The
    # baseline holds only karvelune.h's types (abidw --drop-private-types);
    # the same is dropped from the built library, by the current headers.
    status=0
    abidiff --no-added-syms --drop-private-types --hd2 "$headers" "$baseline" "$library" ||
        status=$?
    ((status == 0)) || fail "abidiff exit status $status: the library breaks programs built" \
        "against karvelune.h $(basename "$baseline" .abi | sed 's/^libkarvelune-//'), see above" \
        "(an incompatible change moves KARVELUNE_ABI in lib/CMakeLists.txt)"
    # What it leaves out, to see in the test's log.
    abidiff --drop-private-types --hd2 "$headers" "$baseline" "$library" | sed -n '/Added/,$p' || true
    echo "the library keeps the ABI of $(basename "$baseline" .abi)"
    ;;
program)
    baseline=$2 library=$3 names=$4 cc=$5 scratch=$6
    release=${baseline%.abi}
    release=$(dirname "$baseline")/${release##*/libkarvelune-}
    comparable "$baseline" "$library"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    # The release's header, and no other: the library's folder is not on
    # the include path, and the compiler's own list of what it read says so.
    flags=(-std=c99 -Wall -Wextra -Wpedantic -Werror -I "$release")
    "$cc" "${flags[@]}" -MM "$release/names.c" >"$scratch/names.d"
    grep -q "$release/karvelune.h" "$scratch/names.d" ||
        fail "the example did not read the release's header: $(cat "$scratch/names.d")"
    "$cc" "${flags[@]}" "$release/names.c" "$library" -o "$scratch/names"
    libdir=$(dirname "$library")
    loaded=$(LD_LIBRARY_PATH=$libdir ldd "$scratch/names")
    [[ $loaded == *"libkarvelune.so.1 => $libdir/libkarvelune.so.1 "* ]] ||
        fail "the example does not load the built library: $loaded"
    # The command whose bytes the example's comment promises.
    read -r -a arguments < <(sed -n 's/^ \* *karvelune-names //p' "$release/names.c")
    ((${#arguments[@]} > 0)) || fail "no karvelune-names command in the example's comment"
    LD_LIBRARY_PATH=$libdir "$scratch/names" >"$scratch/names.out" ||
        fail "the release's example fails on the built library"
    "$names" "${arguments[@]}" >"$scratch/expected"
    (($(wc -l <"$scratch/expected") > 1)) ||
        fail "karvelune-names ${arguments[*]} wrote no names: $(cat "$scratch/expected")"
    cmp "$scratch/names.out" "$scratch/expected" ||
        fail "the release's example writes other bytes than karvelune-names ${arguments[*]}"
    echo "the example of $(basename "$release") writes the names of karvelune-names ${arguments[*]}"
    ;;
skip)
    skip "$2"
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac
