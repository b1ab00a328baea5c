#!/usr/bin/env bash
# Builds everything and runs every test headless, then builds the same suite with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs it again (the
# sanitizer options and the leak suppressions come with the tests: tests/CMakeLists.txt).
# Set SOWTALLY_SANITIZED=0 to skip the second run. Then, when SOWTALLY_QT_MINGW names Qt for
# MinGW (a .tar.xz or an unpacked tree), the Windows stage: cross-builds sowtally.exe, its tests
# and the portable zip in build-win/, checks that a second build gives the same bytes, and runs
# the tests and the zip under Wine (tools/windows/).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ensure_packages "${SOWTALLY_TEST_PACKAGES[@]}"

status=0
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=1

if [ "${SOWTALLY_SANITIZED:-1}" != 0 ]; then
    echo "== the suite again, with AddressSanitizer and UndefinedBehaviorSanitizer"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOWTALLY_SANITIZE=ON -DSOWTALLY_BENCH=OFF
    (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=1
fi
if [ -n "${SOWTALLY_QT_MINGW:-}" ]; then
    echo "== the Windows stage: cross build with MinGW-w64, tests under Wine"
    ensure_packages "${SOWTALLY_WINDOWS_PACKAGES[@]}"
    ensure_wine_locale
    start=$SECONDS
    if tools/windows/build.sh build-win; then
        echo "windows: built in $((SECONDS - start)) s"
        tools/windows/check_reproducible.sh build-win || status=1
        tools/windows/test.sh build-win || status=1
        echo "windows: stage took $((SECONDS - start)) s"
    else
        status=1
    fi
else
    echo "== the Windows stage was skipped: set SOWTALLY_QT_MINGW to Qt for MinGW (.tar.xz or folder) to run it, e.g. SOWTALLY_QT_MINGW=../shared/windows/qt6.4.2-mingw64.tar.xz ./test.sh"
fi
exit $status
