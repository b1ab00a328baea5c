#!/usr/bin/env bash
# tools/screenshot.sh [OUTPUT]
# Builds the program and makes the picture of its main window shown in the README (default
# docs/screenshot.png): the real start-up on a copy of the sample catalogue, on a virtual X
# screen, with a crop clicked and a count typed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
ensure_packages

output=${1:-docs/screenshot.png}
crop="Ripe Pumpkin"
count=37

cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target screenshot_app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R data/sample/. "$work/"
mkdir -p "$(dirname "$output")"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
    build/bench/screenshot_app "$work" "$output" "$crop" "$count"
