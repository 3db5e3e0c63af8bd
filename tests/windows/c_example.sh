#!/usr/bin/env bash
# The C example (examples/c/names.c) as a Windows programmer builds it: by
# mingw-w64, against the header and import library of the zip's 32- or
# 64-bit C library, run under Wine on that folder's karvelune.dll. It writes
# the Linux command line's names (KARVELUNE_NATIVE_NAMES, when set, is that
# program; else the Windows build's karvelune-names.exe, whose output the
# golden files hold), and loads the DLL rather than holding a copy of it.
#   c_example.sh ZIP 32|64 SOURCE_DIR SCRATCH_DIR WINDOWS_KARVELUNE_NAMES
# In the environment of karvelune_wine_test: KARVELUNE_WINE, KARVELUNE_WINE_PREFIX.
set -euo pipefail
zip=$1 bits=$2 source=$3 scratch=$4 windows_names=$5
case $bits in
32) triplet=i686-w64-mingw32 ;;
64) triplet=x86_64-w64-mingw32 ;;
*) echo "c_example.sh: 32 or 64, not $bits" >&2; exit 2 ;;
esac
run() { "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/zip"
python3 -m zipfile -e "$zip" "$scratch/zip"
library=$scratch/zip/c-library/$bits-bit
program=$scratch/names.exe
"$triplet-gcc-posix" -std=c11 -Wall -Wextra -Werror -I"$library" "$source/examples/c/names.c" \
    -L"$library" -lkarvelune -o "$program"
cp "$library/karvelune.dll" "$scratch/"
[[ $("$triplet-objdump" -p "$program") == *"DLL Name: karvelune.dll"* ]] ||
    fail "names.exe does not load karvelune.dll"

args=(--seed 42 --count 10 --translate --format csv)
if [[ -n ${KARVELUNE_NATIVE_NAMES:-} ]]; then
    "$KARVELUNE_NATIVE_NAMES" "${args[@]}" >"$scratch/expected"
else
    run "$windows_names" "${args[@]}" >"$scratch/expected"
fi
run "$program" >"$scratch/got"
cmp "$scratch/expected" "$scratch/got" || fail "names.exe ($bits-bit) wrote other bytes than karvelune-names"
echo "names.exe ($bits-bit): $(($(wc -l <"$scratch/got") - 1)) names, as karvelune-names writes them"
