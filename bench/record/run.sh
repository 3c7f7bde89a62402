#!/usr/bin/env bash
# Benchmark of the record page ShowRecordText over the law corpus: in process on one
# core, the longest law with five keywords marked (record_bench); over HTTP, `lawsearch
# serve` pinned to two cores and wrk on other cores at 8 clients, the page of a law of
# median length opened from the search for 合同 in the full text, in rounds. Prints
# medians, spreads and the goals (exit status 3 when one is missed).
# Run by hand:  bench/record/run.sh    Settings (environment): DURATION (seconds per wrk
# run, 5), ROUNDS (3), SERVER_CORES (0,1), CLIENT_CORES (2-5, must not overlap),
# BUDGET_MS (2000 per round in process), LAWSEARCH_CORPUS.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source bench/common.sh

duration=${DURATION:-5}
rounds=${ROUNDS:-3}
server_cores=${SERVER_CORES:-0,1}
client_cores=${CLIENT_CORES:-2-5}
budget=${BUDGET_MS:-2000}
corpus=${LAWSEARCH_CORPUS:-$root/../shared/corpus/laws}
build="$root/build-bench"
check_cores "$server_cores" "$client_cores"
require_corpus "$corpus"

bench_build "$root" "$build" lawsearch record_bench
lawsearch="$build/src/cli/lawsearch"

bench_lock
bench_corpus_workdir record "$lawsearch" "$corpus"

echo "timing the longest law in process ..." >&2
first_core=$(cpus "$server_cores" | head -1)
taskset -c "$first_core" "$build/bench/record/record_bench" --settings "$settings" --rounds "$rounds" \
  --budget-ms "$budget" > "$work/inprocess.txt"
value() { sed -n "s/^$1=//p" "$work/inprocess.txt"; }

port=$(free_port)
taskset -c "$server_cores" "$lawsearch" serve --settings "$settings" --listen "127.0.0.1:$port" 2>"$work/serve.log" &
server=$!
wait_port "$port"
workers=$(sed -n 's/.*(module URL .*, \([0-9]*\) worker threads).*/\1/p' "$work/serve.log" | head -1)
module="http://127.0.0.1:$port/weblaw/lexora.dll"

# The server's own search, then the page of the law of median length among its hits.
select_id=$(curl -s "$module?ShowSearchResult&$(value load_search)" | sed -n 's/.*var m_SelectId= *\([0-9]*\);.*/\1/p' | head -1)
url="$module?ShowRecordText&Db=chl&Id=$(value average_id)&PreSelectId=$select_id&Page=0&PageSize=20"
if ! curl -s "$url" | grep -q "var m_Gid=\"$(value average_gid)\";"; then
  echo "the record page does not show the law of median length (Gid $(value average_gid)): $url" >&2
  exit 1
fi

echo "warming up ..." >&2
taskset -c "$client_cores" wrk -t2 -c8 -d1s "$url" >/dev/null
rates=() p50s=() cpu=()
to_ms() { awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/) n *= 1000; printf "%.3f", n }'; }
for round in $(seq "$rounds"); do
  echo "round $round of $rounds ..." >&2
  before=$(cpu_ticks "$server")
  out=$(taskset -c "$client_cores" wrk -t4 -c8 -d"${duration}s" --latency "$url")
  after=$(cpu_ticks "$server")
  if echo "$out" | grep -q -e 'Non-2xx' -e 'Socket errors'; then
    echo "errors during the run:" >&2
    echo "$out" >&2
    exit 1
  fi
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  rates+=("$rps")
  p50s+=("$(to_ms "$(echo "$out" | awk '$1 == "50%" {print $2}')")")
  cpu+=("$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v r="$rps" -v d="$duration" \
    'BEGIN { printf "%.3f", (r > 0 ? 1000 * t / hz / (r * d) : 0) }')")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "record page ShowRecordText over the law corpus; load average before $load_before, after $load_after"
echo
echo "in process, core $first_core: the longest law (Gid $(value longest_gid), $(value longest_bytes) bytes of text,"
echo "  $(value longest_marks) keyword marks of five keywords): median $(value longest_ms) ms" \
  "(round medians $(value longest_lo)-$(value longest_hi), $rounds rounds, $(value longest_reps) pages)"
echo
echo "over HTTP: lawsearch on cores $server_cores ($workers worker threads), wrk on $client_cores, 8 clients, keep-alive,"
echo "  ${duration}s per round, $rounds rounds; the law of median length among the $(value load_hits) hits of 合同"
echo "  (Gid $(value average_gid), $(value average_bytes) bytes; mean of the hits $(value mean_bytes) bytes), marked:"
echo "  requests/s median $(median "${rates[@]}") (spread $(spread "${rates[@]}")), p50 $(median "${p50s[@]}") ms," \
  "server CPU $(median "${cpu[@]}") ms/request"
echo
echo "goals:"
missed=0
verdict=$(awk -v m="$(value longest_ms)" 'BEGIN { printf "longest law with five keywords: %.3f ms median on one core, limit 10 ms: %s", m, (m < 10 ? "met" : "MISSED") }')
echo "  $verdict"; [[ $verdict == *MISSED ]] && missed=1
verdict=$(awk -v r="$(median "${rates[@]}")" 'BEGIN { printf "average law at 8 clients on 2 cores: %.0f pages/s, at least 500: %s", r, (r >= 500 ? "met" : "MISSED") }')
echo "  $verdict"; [[ $verdict == *MISSED ]] && missed=1
[ "$missed" -eq 0 ] || exit 3
