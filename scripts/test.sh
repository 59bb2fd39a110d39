#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Release build with warnings as errors
# (unit, window and end-to-end tests), then the unit tests again built with AddressSanitizer and
# UndefinedBehaviorSanitizer. The fuzz targets run for a short bounded time in between.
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

echo "== Sanitizer build and unit tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANA_WERROR=ON \
  -DKORVANA_SANITIZE=address,undefined -DKORVANA_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --parallel "$JOBS" --timeout 600 -LE e2e)
