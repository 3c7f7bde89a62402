#!/usr/bin/env bash
# Benchmark of the linked-names page ShowLinkNames over the law corpus: in process on one
# core, the article with the most link rows, with the keylist the page sends and the laws
# that cite it listed. Prints the median, the spread of the round medians and the goal
# (exit status 3 when it is missed).
# Run by hand:  bench/links/run.sh    Settings (environment): ROUNDS (5), CORE (0),
# BUDGET_MS (2000 per round), LAWSEARCH_CORPUS.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source bench/common.sh

rounds=${ROUNDS:-5}
core=${CORE:-0}
budget=${BUDGET_MS:-2000}
corpus=${LAWSEARCH_CORPUS:-$root/../shared/corpus/laws}
build="$root/build-bench"
require_corpus "$corpus"

bench_build "$root" "$build" lawsearch links_bench
lawsearch="$build/src/cli/lawsearch"

bench_lock
bench_corpus_workdir links "$lawsearch" "$corpus"

echo "timing the most cited article in process ..." >&2
taskset -c "$core" "$build/bench/links/links_bench" --settings "$settings" --rounds "$rounds" \
  --budget-ms "$budget" > "$work/inprocess.txt"
value() { sed -n "s/^$1=//p" "$work/inprocess.txt"; }
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "linked-names page ShowLinkNames over the law corpus; load average before $load_before, after $load_after"
echo
echo "in process, core $core: article $(value most_tiao) of law $(value most_gid), $(value most_rows) link rows," \
  "$(value listed) records listed, $(value bytes) bytes:"
echo "  median $(value ms) ms (round medians $(value lo)-$(value hi), $rounds rounds, $(value reps) pages)"
echo
echo "goal:"
verdict=$(awk -v m="$(value ms)" 'BEGIN { printf "most cited article: %.3f ms median on one core, limit 10 ms: %s", m, (m < 10 ? "met" : "MISSED") }')
echo "  $verdict"
[[ $verdict == *MISSED ]] && exit 3
exit 0
