#!/usr/bin/env bash
# Builds the engine benchmark optimised (its own build directory) and runs it on two cores.
# Arguments go to engine_bench, e.g.: bench/engine/run.sh --copies 10
# One run at a time on the same cores: a second run waits, so two never share them.
# LAWSEARCH_BENCH_CORES picks other cores (default 0,1), e.g. for a run beside another.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
cores="${LAWSEARCH_BENCH_CORES:-0,1}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DLAWSEARCH_BENCH=ON -DLAWSEARCH_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g -DNDEBUG" >/dev/null
fi
ninja -C "$build" engine_bench >/dev/null
if [ "$cores" = "0,1" ]; then
  lock=/tmp/lawsearch-engine-bench.lock
else
  lock="/tmp/lawsearch-engine-bench-cores-${cores//[^0-9]/-}.lock"
fi
exec 9>"$lock"
if ! flock -n 9; then
  echo "another engine benchmark is running on cores $cores; waiting for it" >&2
  flock 9
fi
exec taskset -c "$cores" "$build/bench/engine/engine_bench" "$@"
