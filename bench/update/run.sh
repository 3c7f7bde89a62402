#!/usr/bin/env bash
# Benchmark of loading an update package: a package of LAWS changed laws of the corpus
# (make-package) loaded by AddPack into the corpus installation, against the import of
# the same records into empty tables; and the latency of a full-text search while the
# package loads, against the idle server. Every round starts from a copy of the same
# installation. Also the engine's own part: one ImportAndRemove per table of the same
# records into the corpus tables (what any load of replaced records costs). Prints
# figures per round, their medians and spreads.
# Run by hand:  bench/update/run.sh    Settings (environment): ROUNDS (3), LAWS (500),
# SERVER_CORES (11,12), CLIENT_CORES (13,14), IDLE_SECONDS (5), PAUSE_MS (10: the pause
# between two searches of the probe), LAWSEARCH_BUILD_DIR (build), LAWSEARCH_CORPUS.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
source bench/common.sh

rounds=${ROUNDS:-3}
laws=${LAWS:-500}
server_cores=${SERVER_CORES:-11,12}
client_cores=${CLIENT_CORES:-13,14}
idle_seconds=${IDLE_SECONDS:-5}
pause_ms=${PAUSE_MS:-10}
build=$(realpath "${LAWSEARCH_BUILD_DIR:-build}")
corpus=${LAWSEARCH_CORPUS:-$root/../shared/corpus/laws}
check_cores "$server_cores" "$client_cores"
require_corpus "$corpus"

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake -S . -B "$build" -DLAWSEARCH_BENCH=ON >/dev/null
taskset -c 0-10 ninja -C "$build" -j4 lawsearch update_bench >/dev/null
lawsearch="$build/src/cli/lawsearch"
probe="$build/bench/update/update_bench"

bench_lock
work=$(mktemp -d /tmp/lawsearch-bench-update.XXXXXX)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

taskset -c 0-10 "$lawsearch" demo --corpus "$corpus" "$work/pristine" >/dev/null 2>"$work/import.log" || {
  cat "$work/import.log" >&2
  exit 1
}
# LAWS national laws and regulations (library chl), each with one sentence added.
(cd "$corpus" && find 宪法 宪法相关法 民法典 民法商法 行政法 经济法 社会法 刑法 诉讼与非诉讼程序法 行政法规 \
  -name '*.md' ! -name '_index.md' 2>/dev/null | sort | head -n "$laws") > "$work/laws.txt"
while IFS= read -r path; do
  mkdir -p "$work/changed/$(dirname "$path")"
  { cat "$corpus/$path"; printf '\n本法的更新测试说明。\n'; } > "$work/changed/$path"
done < "$work/laws.txt"
changed=$(wc -l < "$work/laws.txt")
start=$(date +%s%N)
taskset -c "$server_cores" "$lawsearch" make-package --settings "$work/pristine/settings.ini" --number 1 \
  --from "$work/changed" "$work/packages" > "$work/package.txt" 2>/dev/null
make_seconds=$(awk -v s="$start" -v e="$(date +%s%N)" 'BEGIN { printf "%.2f", (e - s) / 1e9 }')

# A full-text search of chl; 合同 in GBK.
target="/weblaw/lexora.dll?ShowSearchResult&Db=chl&fulltext=%BA%CF%CD%AC&PageSize=20"
stats() {  # FILE [FROM_NS TO_NS]: count median p95 max of the durations (ms) of the requests started in the span
  awk -v from="${2:-0}" -v to="${3:-9e18}" '$1 >= from && $1 <= to && $3 == 200 { print $2 / 1000 }' "$1" | sort -g |
    awk '{ a[NR] = $1 } END { if (NR == 0) { print "0 - - -"; exit }
      p = int(NR * 0.95 + 0.999); if (p > NR) p = NR
      printf "%d %.2f %.2f %.2f\n", NR, a[int((NR + 1) / 2)], a[p], a[NR] }'
}

declare -a load_s import_s replace_s ratio idle_med idle_p95 idle_max busy_med busy_p95 busy_max busy_n
for round in $(seq "$rounds"); do
  rm -rf "$work/install"
  cp -a "$work/pristine" "$work/install"
  sed -i "s|^edn15setuppath=.*|edn15setuppath=$work/install|" "$work/install/settings.ini"
  mkdir -p "$work/install/download/PackRar"
  cp -a "$work/packages/1" "$work/install/download/PackRar/1"
  port=$(free_port)
  taskset -c "$server_cores" "$lawsearch" serve --settings "$work/install/settings.ini" \
    --listen "127.0.0.1:$port" >"$work/serve.log" 2>&1 &
  server=$!
  wait_port "$port"
  for _ in $(seq 30); do curl -s -o /dev/null "http://127.0.0.1:$port$target"; done

  # Idle: searches alone.
  (sleep "$idle_seconds") | taskset -c "$client_cores" "$probe" probe --port "$port" --target "$target" --out "$work/idle.txt" \
    --pause-ms "$pause_ms"
  # Loading: the same searches while AddPack runs.
  mkfifo "$work/stop"
  taskset -c "$client_cores" "$probe" probe --port "$port" --target "$target" --out "$work/busy.txt" \
    --pause-ms "$pause_ms" < "$work/stop" &
  probe_pid=$!
  exec 8>"$work/stop"
  sleep 1
  from=$(date +%s%N)
  answer=$(taskset -c "$client_cores" curl -s -w ' %{time_total}' "http://127.0.0.1:$port/weblaw/lexora.dll?AddPack&PackId=1")
  to=$(date +%s%N)
  sleep 1
  exec 8>&-
  wait "$probe_pid"
  rm -f "$work/stop"
  failed=$(awk -v from="$from" -v to="$to" '$1 >= from && $1 <= to && $3 != 200' "$work/busy.txt" | wc -l)
  [ "$failed" -eq 0 ] || echo "round $round: $failed searches failed during the load" >&2
  case "$answer" in
    "<RESULT>=1 "*) ;;
    *) echo "round $round: AddPack answered: $answer" >&2; exit 1 ;;
  esac
  load_s[$round]=${answer##* }
  kill "$server"; wait "$server" 2>/dev/null || true; server=""

  import_s[$round]=$(taskset -c "$server_cores" "$probe" import --settings "$work/install/settings.ini" \
    --package "$work/packages/1" 2>>"$work/tables.txt" | sed -n 's/^import_seconds=\([0-9.]*\).*/\1/p')
  replace_s[$round]=$(taskset -c "$server_cores" "$probe" replace --settings "$work/install/settings.ini" \
    --package "$work/packages/1" 2>>"$work/tables.txt" | sed -n 's/^replace_seconds=\([0-9.]*\).*/\1/p')
  ratio[$round]=$(awk -v a="${load_s[$round]}" -v b="${import_s[$round]}" 'BEGIN { printf "%.2f", a / b }')
  read -r _ idle_med[$round] idle_p95[$round] idle_max[$round] < <(stats "$work/idle.txt")
  read -r busy_n[$round] busy_med[$round] busy_p95[$round] busy_max[$round] < <(stats "$work/busy.txt" "$from" "$to")
  echo "round $round: AddPack ${load_s[$round]} s, import into empty tables ${import_s[$round]} s (ratio ${ratio[$round]})," \
    "engine replace in the corpus tables ${replace_s[$round]} s;" \
    "search idle median ${idle_med[$round]} ms p95 ${idle_p95[$round]} max ${idle_max[$round]};" \
    "during the load (${busy_n[$round]} searches) median ${busy_med[$round]} p95 ${busy_p95[$round]} max ${busy_max[$round]}" >&2
done

echo "update package load: $changed changed laws of the corpus; server cores $server_cores, client cores $client_cores;" \
  "$rounds rounds; one search every $pause_ms ms besides"
echo "make-package: $make_seconds s"
sed 's/^/  /' "$work/package.txt"
row() { echo "  $1: median $(median "${@:2}") (spread $(spread "${@:2}"))"; }
row "AddPack seconds" "${load_s[@]}"
row "import of the same records into empty tables, seconds" "${import_s[@]}"
row "ratio AddPack / import" "${ratio[@]}"
row "engine replace of the same records in the corpus tables, seconds" "${replace_s[@]}"
echo "  per table (every round):"
sort "$work/tables.txt" | sed 's/^/    /'
row "search latency idle, median ms" "${idle_med[@]}"
row "search latency idle, p95 ms" "${idle_p95[@]}"
row "search latency idle, max ms" "${idle_max[@]}"
row "searches answered during the load" "${busy_n[@]}"
row "search latency during the load, median ms" "${busy_med[@]}"
row "search latency during the load, p95 ms" "${busy_p95[@]}"
row "search latency during the load, max ms" "${busy_max[@]}"
worst=$(printf '%s\n' "${ratio[@]}" | sort -g | tail -1)
awk -v r="$worst" 'BEGIN { printf "goal: AddPack at most 2x the import: worst ratio %.2f, %s\n", r, (r <= 2 ? "met" : "MISSED") }'
