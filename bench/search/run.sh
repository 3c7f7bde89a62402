#!/usr/bin/env bash
# Load benchmark of the search pages over the law corpus: the searches of scenarios.txt
# through `lawsearch serve` pinned to two cores, wrk on other cores, at 1, 8 and 32
# clients, in rounds; and in the same run the engine's share of each page, timed in
# process (search_bench). Prints medians, spreads, ratios and the goals.
# Run by hand:  bench/search/run.sh    Settings (environment): DURATION (seconds per wrk
# run, 5), ROUNDS (3), CLIENTS ("1 8 32"), SERVER_CORES (0,1), CLIENT_CORES (2-5, must not
# overlap), ENGINE_BUDGET_MS (2000 per search and round in process), SCENARIOS (the searches,
# bench/search/scenarios.txt), LAWSEARCH_CORPUS.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source bench/common.sh

duration=${DURATION:-5}
rounds=${ROUNDS:-3}
clients=${CLIENTS:-1 8 32}
server_cores=${SERVER_CORES:-0,1}
client_cores=${CLIENT_CORES:-2-5}
engine_budget=${ENGINE_BUDGET_MS:-2000}
corpus=${LAWSEARCH_CORPUS:-$root/../shared/corpus/laws}
build="$root/build-bench"
scenarios=${SCENARIOS:-$root/bench/search/scenarios.txt}
check_cores "$server_cores" "$client_cores"
require_corpus "$corpus"

bash scripts/install-deps.sh
bench_build "$root" "$build" lawsearch search_bench
lawsearch="$build/src/cli/lawsearch"

bench_lock
bench_corpus_workdir search "$lawsearch" "$corpus"

# The engine's share, in process, on one of the server's cores, before the server runs.
echo "timing the pages in process ..." >&2
first_core=$(cpus "$server_cores" | head -1)
taskset -c "$first_core" "$build/bench/search/search_bench" --settings "$settings" --scenarios "$scenarios" \
  --rounds "$rounds" --budget-ms "$engine_budget" > "$work/engine.tsv"

port=$(free_port)
taskset -c "$server_cores" "$lawsearch" serve --settings "$settings" --listen "127.0.0.1:$port" 2>"$work/serve.log" &
server=$!
wait_port "$port"
workers=$(sed -n 's/.*(module URL .*, \([0-9]*\) worker threads).*/\1/p' "$work/serve.log" | head -1)
module="http://127.0.0.1:$port/weblaw/lexora.dll"

names=() queries=()
while read -r name goals query; do
  [[ -z $name || $name == \#* ]] && continue
  names+=("$name"); queries+=("$query")
  if ! curl -s "$module?$query" | grep -q 'm_LibInfoList\[0\] = {'; then
    echo "$name does not answer with a result page: $module?$query" >&2
    exit 1
  fi
done < "$scenarios"

# Milliseconds of a wrk latency such as 812.00us, 1.25ms or 1.02s.
to_ms() { awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/) n *= 1000; printf "%.3f", n }'; }
# Prints "P50_MS P99_MS REQUESTS_PER_S SERVER_CPU_MS_PER_REQUEST" of one wrk run.
measure() {
  local url=$1 c=$2 threads out before after
  threads=$((c < 4 ? c : 4))
  before=$(cpu_ticks "$server")
  out=$(taskset -c "$client_cores" wrk -t"$threads" -c"$c" -d"${duration}s" --latency "$url")
  after=$(cpu_ticks "$server")
  echo "$out" >> "$work/wrk.txt"
  if echo "$out" | grep -q -e 'Non-2xx' -e 'Socket errors'; then
    echo "errors during the run against $url with $c clients:" >&2
    echo "$out" >&2
    exit 1
  fi
  local p50 p99 rps
  p50=$(to_ms "$(echo "$out" | awk '$1 == "50%" {print $2}')")
  p99=$(to_ms "$(echo "$out" | awk '$1 == "99%" {print $2}')")
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  echo "$p50 $p99 $rps $(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v r="$rps" -v d="$duration" \
    'BEGIN { printf "%.3f", (r > 0 ? 1000 * t / hz / (r * d) : 0) }')"
}

echo "warming up ..." >&2
for q in "${queries[@]}"; do taskset -c "$client_cores" wrk -t2 -c8 -d1s "$module?$q" >/dev/null; done
# Rounds outermost, so that a change of load on the machine falls on every search alike.
declare -A p50s p99s rates cpu
for round in $(seq "$rounds"); do
  echo "round $round of $rounds ..." >&2
  for i in "${!names[@]}"; do
    for c in $clients; do
      measure "$module?${queries[$i]}" "$c" > "$work/measured"
      read -r a b r u < "$work/measured"
      key="${names[$i]}/$c"
      p50s[$key]+="$a "; p99s[$key]+="$b "; rates[$key]+="$r "; cpu[$key]+="$u "
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

field() { awk -F'\t' -v n="$1" -v c="$2" '$1 == n { print $c }' "$work/engine.tsv"; }
records=$(grep -h '^  [a-z]* *[0-9]* records' "$work/import.log" | awk '{s += $2} END {print s}')
echo "search pages over the law corpus ($records records); lawsearch on cores $server_cores ($workers worker threads), wrk on $client_cores"
echo "${duration}s per wrk run, $rounds rounds; load average before $load_before, after $load_after"
echo
echo "in process, one core (median of $rounds rounds, spread lowest-highest):"
printf '  %-11s %-24s %-10s %-10s %-24s %s\n' search "engine ms" "searches" "reads" "page ms" "engine calls"
for n in "${names[@]}"; do
  printf '  %-11s %-24s %-10s %-10s %-24s %s\n' "$n" "$(field "$n" 2) ($(field "$n" 3)-$(field "$n" 4))" \
    "$(field "$n" 5)" "$(field "$n" 6)" "$(field "$n" 7) ($(field "$n" 8)-$(field "$n" 9))" \
    "$(field "$n" 10) searches, $(field "$n" 11) reads, $(field "$n" 12) bytes"
done
echo
echo "over HTTP (median of rounds, spread lowest-highest):"
printf '  %-11s %-8s %-24s %-10s %-24s %s\n' search clients "p50 ms" "p99 ms" "requests/s" "server CPU ms/request"
for n in "${names[@]}"; do
  for c in $clients; do
    k="$n/$c"
    printf '  %-11s %-8s %-24s %-10s %-24s %s\n' "$n" "$c" "$(median ${p50s[$k]}) ($(spread ${p50s[$k]}))" \
      "$(median ${p99s[$k]})" "$(median ${rates[$k]}) ($(spread ${rates[$k]}))" "$(median ${cpu[$k]})"
  done
done
echo
echo "goals:"
missed=0
while read -r name goals query; do
  [[ -z $name || $name == \#* ]] && continue
  engine=$(field "$name" 2)
  if [[ $goals == *single* ]]; then
    first=$(echo "$clients" | awk '{print $1}')
    p50=$(median ${p50s[$name/$first]})
    verdict=$(awk -v p="$p50" -v e="$engine" 'BEGIN {
      limit = (2 * e > 2 ? 2 * e : 2)
      printf "%s: p50 %.3f ms at %s client(s), engine %.3f ms, ratio %.2f; limit max(2 x engine, 2 ms) = %.3f ms: %s",
        "'"$name"'", p, "'"$first"'", e, (e > 0 ? p / e : 0), limit, (p <= limit ? "met" : "MISSED") }')
    echo "  $verdict"
    [[ $verdict == *MISSED ]] && missed=1
  fi
  if [[ $goals == *summary20* ]]; then
    p50=$(median ${p50s[$name/8]:-})
    verdict=$(awk -v p="$p50" 'BEGIN { printf "%.3f ms median at 8 clients, limit 20 ms: %s", p, (p < 20 ? "met" : "MISSED") }')
    echo "  $name: $verdict"
    [[ $verdict == *MISSED ]] && missed=1
  fi
done < "$scenarios"
# Exit status 3 when a goal is missed.
[ "$missed" -eq 0 ] || exit 3
