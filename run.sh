#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the toolbar.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF \
      -DTOLVANE_WERROR=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target tolvane tolvane_resources
exec ./build-release/tolvane "$@"
