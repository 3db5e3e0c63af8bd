#!/usr/bin/env bash
# The Windows window's start-up under Wine against a bare window of the same
# toolchain (bench/win/StartupBench.cpp), in a Wine prefix of its own, in
# Xvfb: the 32-bit programs of a Windows build, or its 64-bit twins where the
# machine runs no 32-bit code.
#   bench/win/run.sh WINDOWS_BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: bench/win/run.sh WINDOWS_BUILD_DIR [RUNS]}
runs=${2:-30}
wine=$(dirname "$0")/../../tests/windows/wine.sh
# Timings on an emulator say nothing of the programs: natively or not at all.
export KARVELUNE_WINE_EMULATION=0
if [[ ! -f $build/bin/WinStartupBench.exe ]]; then
    echo "skipped: no Windows build in $build (make windows)"
    exit 0
fi
# A file's name as Wine's drive Z: (the whole file system) gives it.
windows_path() { local path; path=$(realpath "$1"); printf 'Z:%s' "${path//\//\\}"; }
prefix=$(mktemp -d)
trap '"$wine" end "$prefix/wine"; rm -rf "$prefix"' EXIT
"$wine" make "$prefix/wine"
for bin in "$build/bin" "$build/x64/bin"; do
    status=0
    # Wine's processes end before the display does.
    KARVELUNE_WINE_PREFIX=$prefix/wine xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c 'status=0; "$0" run "$KARVELUNE_WINE_PREFIX" "$@" || status=$?
                 "$0" end "$KARVELUNE_WINE_PREFIX"; exit $status' "$wine" \
        "$bin/WinStartupBench.exe" "$runs" "$(windows_path "$bin/WinBareWindow.exe")" \
        "$(windows_path "$bin/karvelune.exe")" || status=$?
    ((status == 77)) || exit $status
    echo "(the 32-bit programs cannot run here: their 64-bit build instead)"
done
