#!/usr/bin/env bash
# What the Windows build links: karvelune.dll (32- and 64-bit) exports
# exactly the functions karvelune.h declares, as the compiler reads the
# header (not as the build's .def file was made), and no program or DLL
# needs a DLL of mingw-w64's runtimes (libstdc++, libgcc, winpthread); each
# program carries the icon, and each program and DLL the version resource
# (product, version).
# (x86_64-w64-mingw32-objdump reads 32- and 64-bit files alike.)
#   exports.sh SOURCE_DIR VERSION_HEADER_DIR BUILD_DIR X64_BUILD_DIR VERSION
set -euo pipefail
source=$1 include=$2 build=$3 x64=$4 version=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The header's functions, from GCC's list of the prototypes it read.
i686-w64-mingw32-gcc-posix -fsyntax-only -x c -I"$include" -aux-info "$scratch/prototypes" \
    "$source/lib/karvelune.h"
grep '^/\* [^ ]*karvelune\.h:' "$scratch/prototypes" | sed -E 's/.*[ *](karvelune_[a-z0-9_]+) \(.*/\1/' |
    sort >"$scratch/header"
(($(wc -l <"$scratch/header") > 30)) || fail "read only $(wc -l <"$scratch/header") functions of karvelune.h"

for dll in "$build/bin/karvelune.dll" "$x64/bin/karvelune.dll"; do
    # The names of the export table, after its "[Ordinal/Name Pointer] Table" line.
    x86_64-w64-mingw32-objdump -p "$dll" |
        awk '/\[Ordinal\/Name Pointer\] Table/ { t = 1; next } t && /^\t\[/ { print $NF; next } { t = 0 }' |
        sort >"$scratch/exports"
    diff -u "$scratch/header" "$scratch/exports" || fail "$dll does not export exactly karvelune.h's functions"
    echo "$dll: $(wc -l <"$scratch/exports") functions, those of karvelune.h"
done

for file in "$build"/bin/*.exe "$build"/bin/*.dll "$x64"/bin/*.exe "$x64"/bin/*.dll; do
    runtimes=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\tDLL Name: //p' |
        grep -iE '^(libstdc\+\+|libgcc|libwinpthread|libssp)' || true)
    [[ -z $runtimes ]] || fail "$file needs $runtimes"
done
echo "no program or DLL needs a runtime DLL"

# Resource type 14 is an icon group, 16 the version; the version's texts are
# UTF-16.
for file in "$build"/bin/karvelune*.exe "$x64/bin/karvelune-names.exe" "$build/bin/karvelune.dll" \
    "$x64/bin/karvelune.dll"; do
    [[ $file == *-docs.exe ]] && continue
    [[ $file == *.dll || -n $(wrestool --list --type=14 "$file") ]] || fail "$file has no icon"
    texts=$(wrestool --extract --type=16 --raw "$file" | tr -d '\0')
    [[ $texts == *ProductName*Karvelune* && $texts == *ProductVersion*"$version"* ]] ||
        fail "$file has no version resource of Karvelune $version"
done
echo "every program has its icon, and every program and DLL its version $version"
