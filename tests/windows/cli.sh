#!/usr/bin/env bash
# Runs the command line's tests (tests/cli/cli_test.py) on a Windows build's
# karvelune-names.exe under Wine, with the bash completion its own
# karvelune-names-docs.exe writes there.
#   cli.sh BIN_DIR VERSION SOURCE_DIR SCRATCH_DIR [PATTERN]...
# Without a PATTERN, all of them. On the emulator, where a 32-bit program
# takes a second or more to start, the 32-bit build runs only the tests of
# what the width of its integers and pointers can change, in parts that run
# side by side: a part's PATTERNs name its tests (cli_test.py's -k), and it
# runs there only. So each exits 77 (skipped) where the other runs: the whole
# suite on the emulator, a part where the program runs natively.
# In the environment of karvelune_wine_test: KARVELUNE_WINE, KARVELUNE_WINE_PREFIX.
set -euo pipefail
bin=$1 version=$2 source=$3 scratch=$4
shift 4
how=$("$KARVELUNE_WINE" how "$KARVELUNE_WINE_PREFIX" "$bin/karvelune-names.exe")
only=()
if (($#)); then
    case $how in
    emulated) ;;
    native) echo "cli.sh: karvelune-names.exe runs natively here, where its whole suite runs at once" >&2; exit 77 ;;
    *) echo "cli.sh: this machine cannot run karvelune-names.exe" >&2; exit 77 ;;
    esac
    for pattern; do
        # A pattern that names no test would leave its tests out unseen.
        grep -q "^    def test_[a-z_]*$pattern" "$source/tests/cli/cli_test.py" ||
            { echo "cli.sh: no test of tests/cli/cli_test.py is named *$pattern*" >&2; exit 1; }
        only+=(-k "$pattern")
    done
    # A busy machine's emulator may take a minute to start a process.
    export KARVELUNE_AT_ONCE=180
elif [[ $how == emulated ]]; then
    echo "cli.sh: karvelune-names.exe runs on the emulator here, where its tests run in parts" >&2
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch"
# A Windows path for the program to write to: Wine's drive Z: is /.
completion=$scratch/karvelune-names
"$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$bin/karvelune-names-docs.exe" bash \
    "Z:${completion//\//\\}"
KARVELUNE_ARGUMENTS=utf-16 KARVELUNE_RUNNER="$(printf '%q ' "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX")" \
    exec python3 "$source/tests/cli/cli_test.py" "$bin/karvelune-names.exe" "$version" "$source" \
    "$bin/print_word_lists.exe" "$completion" "${only[@]}"
