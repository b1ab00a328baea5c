#!/usr/bin/env bash
# Builds everything and runs every test headless, then builds the same suite with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs it again (the
# sanitizer options and the leak suppressions come with the tests: tests/CMakeLists.txt).
# Set SOWTALLY_SANITIZED=0 to skip the second run. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ensure_packages

status=0
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=1

if [ "${SOWTALLY_SANITIZED:-1}" != 0 ]; then
    echo "== the suite again, with AddressSanitizer and UndefinedBehaviorSanitizer"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOWTALLY_SANITIZE=ON -DSOWTALLY_BENCH=OFF
    (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)") || status=1
fi
exit $status
