#!/usr/bin/env bash
# Installs what is missing, builds (optimised, so the tests over large data are quick)
# and runs every test: unit, end-to-end over HTTP, and browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${LAWSEARCH_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
