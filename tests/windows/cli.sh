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
KARVELUNE_ARGUMENTS=utf-16 KARVELUNE_RUNNER="$(printf '%q ' "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX")" \
    exec python3 "$source/tests/cli/cli_test.py" "$bin/karvelune-names.exe" "$version" "$source" \
    "$bin/print_word_lists.exe" "$completion"
