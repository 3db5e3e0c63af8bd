#!/usr/bin/env bash
# karvelune-names.exe writing to a console: Wine makes one of a terminal
# (here a pseudo-terminal of script(1)), and the names must show there as
# the bytes a pipe gets, accents included (UTF-8 handed to a console as
# bytes would be read in its code page, "é" shown as "├⌐"). The console's own
# cursor codes and line ends are taken away before comparing.
#   console.sh KARVELUNE_NAMES_EXE
# In the environment of karvelune_wine_test: KARVELUNE_WINE, KARVELUNE_WINE_PREFIX.
set -euo pipefail
program=$1
args=(-s 42 -n 20 -t -r -l --complement 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$program" "${args[@]}" >"$scratch/piped"
grep -q 'é' "$scratch/piped" || { echo "FAIL: no accent to show in the names" >&2; exit 1; }
# A console as wide as the longest line, which it would wrap.
script -qefc "stty cols 500; $(printf '%q ' "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$program" "${args[@]}")" \
    /dev/null </dev/null >"$scratch/console"
sed -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' -e 's/\r//g' "$scratch/console" >"$scratch/shown"
diff "$scratch/piped" "$scratch/shown" || { echo "FAIL: the console shows other text" >&2; exit 1; }
echo "the console shows the $(grep -c . "$scratch/piped") lines as written"
