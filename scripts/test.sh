#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in stages: the Release build of
# scripts/build.sh (warnings as errors) with its unit, window and end-to-end tests; every fuzz target
# for a short bounded time (scripts/fuzz.sh); the threaded tests under ThreadSanitizer; the unit and
# window tests again built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

echo "== Release build (the one scripts/run-viewer.sh makes) and its unit, window and end-to-end tests"
BUILD_DIR=build bash scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$JOBS" --timeout 300)

echo "== Fuzz targets"
bash scripts/fuzz.sh

echo "== ThreadSanitizer build and the threaded tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANA_WERROR=ON \
  -DKORVANA_SANITIZE=thread -DKORVANA_BUILD_BENCH=OFF
cmake --build build-tsan --parallel "$JOBS" --target transition_control_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --parallel "$JOBS" -L tsan)

echo "== Sanitizer build and unit tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANA_WERROR=ON \
  -DKORVANA_SANITIZE=address,undefined -DKORVANA_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --parallel "$JOBS" --timeout 600 -LE e2e)
