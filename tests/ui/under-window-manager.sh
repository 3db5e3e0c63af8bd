#!/usr/bin/env bash
# Runs a test program on a private X server with a window manager, the way a
# desktop user meets the window. IceWM: small, and it offers a window only the
# actions the window's Motif hints allow, as the larger desktops do.
#   under-window-manager.sh PROGRAM [ARGS...]
# Exits 77 (skipped) when xvfb-run is missing; scripts/setup.sh test installs it.
set -uo pipefail
if [[ ${1:-} != --inside ]]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "xvfb-run is missing: skipped"
        exit 77
    fi
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" "$0" --inside "$@"
fi
shift

icewm >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
# The window manager announces itself on the root window once it manages.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "the window manager did not start"
    exit 1
fi
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"
