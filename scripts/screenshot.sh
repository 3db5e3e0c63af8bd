#!/usr/bin/env bash
# Takes docs/screenshot.png: the window at 96 dpi under a private X server,
# after one press with the translate and count options on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot.png}
mkdir -p "$(dirname "$output")"
xvfb-run --auto-servernum --server-args="-screen 0 640x480x24 -dpi 96" \
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    "$build/bin/karvelune-screenshot" "$output"
echo "screenshot: $output"
