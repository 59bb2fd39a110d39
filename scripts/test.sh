#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build with warnings as errors
# (unit, window and end-to-end tests), then the unit tests again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. In between: the fuzz targets for a short bounded time, and the threaded
# tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANA_WERROR=ON
cmake --build build --parallel "$JOBS"
(cd build && ctest --output-on-failure --parallel "$JOBS" --timeout 300)

if [ -x scripts/fuzz.sh ] || [ -f scripts/fuzz.sh ]; then
  echo "== Fuzz targets"
  bash scripts/fuzz.sh
fi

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
