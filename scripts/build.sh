#!/usr/bin/env bash
# Configures and builds the suite in Release into build/ (programs in build/bin/), warnings as errors.
# scripts/run-viewer.sh and scripts/test.sh both build through this script, with the same flags into
# the same folder, so whichever runs second finds the build done.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANA_WERROR=ON "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
