#!/usr/bin/env bash
# Runs the command line's tests (tests/cli/cli_test.py) on a Windows build's
# karvelune-names.exe under Wine, with the bash completion its own
# karvelune-names-docs.exe writes there.
#   cli.sh BIN_DIR VERSION SOURCE_DIR SCRATCH_DIR
# In the environment of karvelune_wine_test: KARVELUNE_WINE, KARVELUNE_WINE_PREFIX.
set -euo pipefail
bin=$1 version=$2 source=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"
# A Windows path for the program to write to: Wine's drive Z: is /.
completion=$scratch/karvelune-names
"$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$bin/karvelune-names-docs.exe" bash \
    "Z:${completion//\//\\}"
# On the emulator, where a 32-bit program takes seconds to start, the 32-bit
# build runs the tests of what the width of its integers and pointers can
# change (seeded output, figures, bounds, memory); its 64-bit twin runs them
# all.
only=()
if [[ $("$KARVELUNE_WINE" how "$KARVELUNE_WINE_PREFIX" "$bin/karvelune-names.exe") == emulated ]]; then
    only=(-k golden -k counts -k letter -k lengths -k rare -k remember)
    # A busy machine's emulator may take a minute to start a process.
    export KARVELUNE_AT_ONCE=180
fi
KARVELUNE_ARGUMENTS=utf-16 KARVELUNE_RUNNER="$(printf '%q ' "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX")" \
    exec python3 "$source/tests/cli/cli_test.py" "$bin/karvelune-names.exe" "$version" "$source" \
    "$bin/print_word_lists.exe" "$completion" "${only[@]}"
