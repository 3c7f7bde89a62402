#!/usr/bin/env bash
# Benchmark of the downloads over the law corpus: every form of the longest law (Word HTML
# .doc, .htm, Word XML, plain text, text with header block, .docx), in process on one
# core (export_bench). Prints medians, spreads and the goal of 20 ms per form (exit
# status 3 when one is missed).
# Run by hand:  bench/export/run.sh    Settings (environment): ROUNDS (3), CORE (0),
# BUDGET_MS (1000 per round and form), LAWSEARCH_CORPUS.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source bench/common.sh

rounds=${ROUNDS:-3}
core=${CORE:-0}
budget=${BUDGET_MS:-1000}
goal_ms=20
corpus=${LAWSEARCH_CORPUS:-$root/../shared/corpus/laws}
build="$root/build-bench"
require_corpus "$corpus"

bench_build "$root" "$build" lawsearch export_bench
lawsearch="$build/src/cli/lawsearch"

bench_lock
bench_corpus_workdir export "$lawsearch" "$corpus"

echo "timing the downloads of the longest law in process ..." >&2
taskset -c "$core" "$build/bench/export/export_bench" --settings "$settings" --rounds "$rounds" \
  --budget-ms "$budget" > "$work/inprocess.txt"
value() { sed -n "s/^$1=//p" "$work/inprocess.txt"; }
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "downloads of the longest law over the law corpus; load average before $load_before, after $load_after"
echo "in process, core $core: Gid $(value longest_gid), $(value longest_bytes) bytes of text; goal under $goal_ms ms per form"
missed=0
for form in doc htm xml txt sfx docx; do
  ms=$(value "${form}_ms")
  verdict=$(awk -v m="$ms" -v g="$goal_ms" 'BEGIN { print (m < g ? "ok" : "MISSED") }')
  [ "$verdict" = ok ] || missed=1
  printf '  %-5s median %8s ms (round medians %s-%s, %s downloads), %s bytes  %s\n' "$form" "$ms" \
    "$(value "${form}_lo")" "$(value "${form}_hi")" "$(value "${form}_reps")" "$(value "${form}_bytes")" "$verdict"
done
[ "$missed" = 0 ] || exit 3
