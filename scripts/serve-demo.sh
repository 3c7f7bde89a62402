#!/usr/bin/env bash
# Installs what is missing, builds, makes the sample installation in ./demo and serves
# it on http://127.0.0.1:8080/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${LAWSEARCH_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target lawsearch
[ -f demo/settings.ini ] || "$build/src/cli/lawsearch" demo demo
exec "$build/src/cli/lawsearch" serve --settings demo/settings.ini --listen 127.0.0.1:8080
