#!/usr/bin/env bash
# wine-run.sh BUILD_DIR PROGRAM.exe [ARGUMENT...]
# Runs a program of the Windows build in BUILD_DIR under Wine, with that build's Wine prefix,
# Qt and MinGW runtime (BUILD_DIR/wine-env.sh, written by build.sh). The CTest emulator of the
# Windows build. Wine's own messages are silenced unless WINEDEBUG says otherwise. The programs
# run under a Russian system locale, as on the players' Windows: ANSI code page 1251
# (SOWTALLY_WINE_LOCALE chooses another).
set -euo pipefail
build=$1; shift
source "$build/wine-env.sh"
export LC_ALL=${SOWTALLY_WINE_LOCALE:-ru_RU.UTF-8}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
