#!/usr/bin/env bash
# One table as two shard processes of our engine on loopback, against the same table in
# process. Builds optimised (build-bench/), starts the shards pinned one to a core, runs the
# coordinator on another core and stops the shards at the end.
#   bench/scaling/run.sh [--copies N] [--budget-ms MS] [--min-reps N]
# LAWSEARCH_SHARD_CORES (default "12 13", one shard per core listed) and
# LAWSEARCH_COORDINATOR_CORE (default 14) pick the cores; LAWSEARCH_SHARD_PORT the first port.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-bench"
shard_cores=(${LAWSEARCH_SHARD_CORES:-12 13})
coordinator_core="${LAWSEARCH_COORDINATOR_CORE:-14}"
port="${LAWSEARCH_SHARD_PORT:-18470}"
copies=1
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --copies) copies="$2"; pass+=("$1" "$2"); shift 2 ;;
    *) pass+=("$1"); shift ;;
  esac
done
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DLAWSEARCH_BENCH=ON -DLAWSEARCH_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g -DNDEBUG" >/dev/null
fi
ninja -C "$build" scaling_shard scaling_bench scaling_remote_postings >/dev/null

work="$(mktemp -d /tmp/lawsearch-scaling.XXXXXX)"
pids=()
stop() {
  for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

shards=""
n=${#shard_cores[@]}
for i in $(seq 0 $((n - 1))); do
  p=$((port + i))
  taskset -c "${shard_cores[$i]}" "$build/bench/scaling/scaling_shard" --shard "$i" --shards "$n" --port "$p" \
    --work "$work/shard$i" --copies "$copies" >"$work/shard$i.log" 2>&1 &
  pids+=($!)
  shards="${shards:+$shards,}127.0.0.1:$p"
done
status=0
taskset -c "$coordinator_core" "$build/bench/scaling/scaling_bench" --shards "$shards" --work "$work/local" \
  "${pass[@]}" || status=$?
for i in $(seq 0 $((n - 1))); do
  echo "shard $i (core ${shard_cores[$i]}): $(head -1 "$work/shard$i.log") (records, import seconds; loaded side by side)"
done

# The other way: Xapian's remote backend serving shard 0's index, read as our evaluator reads
# (whole posting lists).
if command -v xapian-tcpsrv >/dev/null && [ "$status" -eq 0 ]; then
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
  db="$work/shard0/engine/laws/xapian"
  taskset -c "${shard_cores[0]}" xapian-tcpsrv --port "$((port + n))" --interface 127.0.0.1 --quiet "$db" \
    >"$work/tcpsrv.log" 2>&1 &
  pids+=($!)
  sleep 1
  echo
  echo "posting lists walked, ms per list (median of 5): shard 0's index opened locally and through xapian-tcpsrv"
  taskset -c "$coordinator_core" "$build/bench/scaling/scaling_remote_postings" --db "$db" \
    --remote "127.0.0.1:$((port + n))" || echo "(remote posting-list probe failed; see $work/tcpsrv.log)"
fi
exit "$status"
