#!/usr/bin/env bash
# Installs what is missing, builds (scripts/build.sh: Release, warnings as errors, into build/), and
# starts the Viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/Viewer.exe" "$@"
