#!/usr/bin/env bash
# Builds the program (not the tests or benchmarks) and starts it on the sample catalogue beside it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sowtally
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run: there is no display to show the window on." >&2
    echo "run: start it inside a desktop session, or on a virtual screen with:" >&2
    echo "       xvfb-run -a build/program/sowtally" >&2
    exit 1
fi
exec build/program/sowtally "$@"
