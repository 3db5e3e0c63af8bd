#!/usr/bin/env bash
# A display that cannot be opened: the program says so in one line on stderr
# and exits with status 1, whichever way the display was asked for.
#   display-failure.sh path/to/karvelune
set -uo pipefail
program=$1

# A display number no X server holds.
number=4099 # far from where xvfb-run starts its servers
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
    number=$((number + 1))
done

failures=0
# check WHAT START VAR=VALUE...: the one line starts with START.
check() {
    local what=$1 start=$2
    shift 2
    local err status lines
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$err" | wc -l)
    if [[ $status -ne 1 || $lines -ne 1 || $err != "$start"* ]]; then
        echo "FAIL: $what: status $status, $lines line(s) on stderr:"
        printf '%s\n' "$err" | head -20
        failures=$((failures + 1))
    else
        echo "ok: $what: $err"
    fi
}

named="karvelune: cannot open the display :$number: "
unnamed="karvelune: cannot open the display: "
check "DISPLAY=:$number" "$named" DISPLAY=:$number
check "DISPLAY=:$number, xcb asked for" "$named" DISPLAY=:$number QT_QPA_PLATFORM=xcb
check "xcb asked for, no DISPLAY" "$unnamed" QT_QPA_PLATFORM=xcb
# An unknown platform is named, with those there are.
check "no such platform" 'karvelune: there is no Qt platform "karvelune-none" (available: ' \
    QT_QPA_PLATFORM=karvelune-none
exit $((failures > 0))
