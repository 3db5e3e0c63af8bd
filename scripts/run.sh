#!/usr/bin/env bash
# Opens the window, or says in one line why it cannot.
set -euo pipefail
program=$1
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-} ]]; then
    echo "karvelune: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set); run it on a desktop." >&2
    exit 1
fi
if [[ ! -x $program ]]; then
    echo "karvelune: the window is not built yet ($program is missing)." >&2
    exit 1
fi
exec "$program"
