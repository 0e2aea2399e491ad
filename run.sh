#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the toolbar.
set -euo pipefail
cd "$(dirname "$0")"
say() { echo "run.sh: $*"; }
say "checking the Debian packages Tolvane needs (missing ones are installed)"
./scripts/deps.sh
if [ -f build-release/build.ninja ]; then
    say "bringing the Release build in build-release up to date"
else
    say "building Tolvane in build-release: the first build takes a few minutes"
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF \
      -DTOLVANE_WERROR=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target tolvane tolvane_resources
say "starting Tolvane: the toolbar appears at the top of the screen the first time, later where it was left (see the README for how to end it)"
exec ./build-release/tolvane "$@"
