#!/usr/bin/env bash
# Builds the engine benchmark optimised (its own build directory) and runs it on two cores.
# Arguments go to engine_bench, e.g.: bench/engine/run.sh --copies 10
# One run at a time on this machine: a second run waits, so two never share the pinned cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DLAWSEARCH_BENCH=ON -DLAWSEARCH_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g -DNDEBUG" >/dev/null
fi
ninja -C "$build" engine_bench >/dev/null
lock=/tmp/lawsearch-engine-bench.lock
exec 9>"$lock"
if ! flock -n 9; then
  echo "another engine benchmark is running; waiting for it" >&2
  flock 9
fi
exec taskset -c 0,1 "$build/bench/engine/engine_bench" "$@"
