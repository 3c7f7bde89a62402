#!/usr/bin/env bash
# The engine at growing corpus sizes: runs the engine benchmark (run.sh, so pinned and one
# run at a time) on 1, 10 and 30 copies of the corpus, then the write probes when they are
# built, and prints every figure as a ratio: ours / fastest peer per size, and each
# engine's time at N copies / its time at one copy per query.
#   bench/engine/scale.sh [--copies "1 10 30"] [--repeats N] [--out DIR] [--report-only]
#                         [engine_bench options]
# Figures of repeated runs are medians, with the spread (lowest-highest) of the ratios.
# --report-only prints the ratios of the figures already in --out, running nothing.
# LAWSEARCH_BENCH_CORES picks the cores, as for run.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build-bench"
copies="1 10 30"
repeats=1
out=""
report_only=0
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --copies) copies="$2"; shift 2 ;;
    --repeats) repeats="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --report-only) report_only=1; shift ;;
    *) pass+=("$1"); shift ;;
  esac
done
if [ "$report_only" -eq 1 ] && [ -z "$out" ]; then
  echo "--report-only needs --out DIR" >&2
  exit 2
fi
if [ -z "$out" ]; then
  out="$(mktemp -d /tmp/lawsearch-engine-scale.XXXXXX)"
fi
mkdir -p "$out"
echo "figures and logs in $out"
if [ "$report_only" -eq 0 ]; then
  df -h /tmp | tail -1 | awk '{print "free space under /tmp before the runs: " $4}'

  for c in $copies; do
    for r in $(seq 1 "$repeats"); do
      echo "== $c copies, run $r of $repeats"
      status=0
      "$here/run.sh" --copies "$c" --figures "$out/figures-$c-$r.txt" ${pass[@]+"${pass[@]}"} \
        >"$out/run-$c-$r.log" 2>&1 || status=$?
      grep -E "^(import|MISMATCH|all engines|SOME|peak resident|corpus:)" "$out/run-$c-$r.log" || true
      if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
        echo "engine_bench failed ($status); see $out/run-$c-$r.log"
        exit 1
      fi
    done
  done

  # The write probes: each size's record count, probed on its own.
  probe="$build/bench/engine/engine_write_probe"
  if ninja -C "$build" -t query engine_write_probe >/dev/null 2>&1 && ninja -C "$build" engine_write_probe >/dev/null; then
    cores="${LAWSEARCH_BENCH_CORES:-0,1}"
    for c in $copies; do
      records=$(awk '$1 == "records" {print $2; exit}' "$out/figures-$c-1.txt")
      for r in $(seq 1 "$repeats"); do
        taskset -c "$cores" "$probe" --records "$records" >"$out/probe-$c-$r.txt" 2>"$out/probe-$c-$r.log" ||
          echo "write probe failed at $records records; see $out/probe-$c-$r.log"
      done
    done
  else
    echo "(no engine_write_probe target in $build: write probes skipped)"
  fi
fi

awk -v copies="$copies" -v repeats="$repeats" -v out="$out" '
function median(list, n,   a, i, j, t) {
  n = split(list, a, " ")
  for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function spread(list,   n, a, i, lo, hi) {
  n = split(list, a, " ")
  if (n < 2) return ""
  lo = hi = a[1] + 0
  for (i = 2; i <= n; i++) { if (a[i] + 0 < lo) lo = a[i] + 0; if (a[i] + 0 > hi) hi = a[i] + 0 }
  return sprintf(" (%.2f-%.2f)", lo, hi)
}
function add(key, value) { val[key] = (key in val ? val[key] " " : "") value }
BEGIN {
  nq = 0  # queries in the order of the mix
  nc = split(copies, cs, " ")
  for (ci = 1; ci <= nc; ci++) {
    c = cs[ci]
    for (r = 1; r <= repeats; r++) {
      file = out "/figures-" c "-" r ".txt"
      delete run
      while ((getline line < file) > 0) {
        n = split(line, f, " ")
        if (f[1] == "query") {
          run["q " f[2] " " f[3]] = f[4]; engines[f[3]] = 1
          if (!(f[2] in queries)) { queries[f[2]] = 1; qs[++nq] = f[2] }
        }
        else if (f[1] == "import") run["i " f[2] " " f[3]] = f[4]
        else if (f[1] == "records" || f[1] == "peak_mb" || f[1] == "agree") run[f[1]] = f[2]
      }
      close(file)
      for (k in run) add(c " " k, run[k])
      # Ratios per run, so that their spread shows.
      for (q in queries) {
        best = -1
        for (e in engines) if (e != "ours" && e != "scan" && (("q " q " " e) in run) && (best < 0 || run["q " q " " e] < best)) best = run["q " q " " e]
        if (best > 0 && ("q " q " ours") in run) add(c " rq " q, run["q " q " ours"] / best)
      }
      split("wall cpu", ks, " ")
      for (ki = 1; ki <= 2; ki++) {
        best = -1
        for (e in engines) if (e != "ours" && e != "scan" && (("i " e " " ks[ki]) in run) && (best < 0 || run["i " e " " ks[ki]] < best)) best = run["i " e " " ks[ki]]
        if (best > 0 && ("i ours " ks[ki]) in run) add(c " ri " ks[ki], run["i ours " ks[ki]] / best)
      }
    }
  }
  peers = ""
  for (e in engines) if (e != "ours" && e != "scan") peers = peers " " e
  np = split(peers, ps, " ")

  printf "\nours / fastest peer (%s), per corpus size\n%-8s", peers, "query"
  for (ci = 1; ci <= nc; ci++) printf " %20s", cs[ci] "x"
  printf "\n"
  for (i = 1; i <= nq; i++) {
    printf "%-8s", qs[i]
    for (ci = 1; ci <= nc; ci++) {
      k = cs[ci] " rq " qs[i]
      printf " %20s", (k in val) ? sprintf("%.2f", median(val[k])) spread(val[k]) : "-"
    }
    printf "\n"
  }
  split("wall cpu", ks, " ")
  for (ki = 1; ki <= 2; ki++) {
    printf "%-8s", "imp " ks[ki]
    for (ci = 1; ci <= nc; ci++) {
      k = cs[ci] " ri " ks[ki]
      printf " %20s", (k in val) ? sprintf("%.2f", median(val[k])) spread(val[k]) : "-"
    }
    printf "\n"
  }

  printf "\neach engine at N copies / itself at %sx (median ms at %sx in brackets)\n%-8s %-8s", cs[1], cs[1], "query", "engine"
  for (ci = 2; ci <= nc; ci++) printf " %10s", cs[ci] "x/" cs[1] "x"
  printf "\n"
  split("ours" peers, es, " ")
  for (i = 1; i <= nq; i++) {
    for (ei = 1; ei <= np + 1; ei++) {
      e = es[ei]
      base = cs[1] " q " qs[i] " " e
      if (!(base in val)) continue
      b = median(val[base])
      printf "%-8s %-8s", qs[i], e
      for (ci = 2; ci <= nc; ci++) {
        k = cs[ci] " q " qs[i] " " e
        printf " %10s", (k in val && b > 0) ? sprintf("%.1f", median(val[k]) / b) : "-"
      }
      printf "  [%.3f ms]\n", b
    }
  }
  for (ki = 1; ki <= 2; ki++) {
    for (ei = 1; ei <= np + 1; ei++) {
      e = es[ei]
      base = cs[1] " i " e " " ks[ki]
      if (!(base in val)) continue
      b = median(val[base])
      printf "%-8s %-8s", "imp " ks[ki], e
      for (ci = 2; ci <= nc; ci++) {
        k = cs[ci] " i " e " " ks[ki]
        printf " %10s", (k in val && b > 0) ? sprintf("%.1f", median(val[k]) / b) : "-"
      }
      printf "  [%.2f s]\n", b
    }
  }
  printf "\n%-8s %10s %12s %12s %8s\n", "copies", "records", "peak RSS MB", "ours imp MB", "agree"
  for (ci = 1; ci <= nc; ci++) {
    c = cs[ci]
    printf "%-8s %10s %12.0f %12.0f %8s\n", c "x", median(val[c " records"]), median(val[c " peak_mb"]),
           (c " i ours peak_mb") in val ? median(val[c " i ours peak_mb"]) : -1, val[c " agree"]
  }

  # Write probes: lines "name ms"; each as ms and as a ratio to the first size.
  have = 0
  npr = 0
  for (ci = 1; ci <= nc; ci++) for (r = 1; r <= repeats; r++) {
    file = out "/probe-" cs[ci] "-" r ".txt"
    while ((getline line < file) > 0) {
      if (split(line, f, " ") == 2 && f[2] ~ /^[0-9.eE+-]+$/) {
        add("p " cs[ci] " " f[1], f[2]); have = 1
        if (!(f[1] in probes)) { probes[f[1]] = 1; prs[++npr] = f[1] }
      }
    }
    close(file)
  }
  if (have) {
    printf "\nwrite probes: ms (MB for *_mb_*) at %sx records, at N copies / at %sx, and at each size / the warm\nsearch of that size (search_warm)\n%-34s %10s", cs[1], cs[1], "probe", cs[1] "x"
    for (ci = 2; ci <= nc; ci++) printf " %10s", cs[ci] "x/" cs[1] "x"
    for (ci = 1; ci <= nc; ci++) printf " %10s", "/warm " cs[ci] "x"
    printf "\n"
    for (pi = 1; pi <= npr; pi++) {
      p = prs[pi]
      base = "p " cs[1] " " p
      b = (base in val) ? median(val[base]) : -1
      printf "%-34s %10.3f", p, b
      for (ci = 2; ci <= nc; ci++) {
        k = "p " cs[ci] " " p
        printf " %10s", (k in val && b > 0) ? sprintf("%.1f", median(val[k]) / b) : "-"
      }
      for (ci = 1; ci <= nc; ci++) {
        k = "p " cs[ci] " " p
        w = "p " cs[ci] " search_warm"
        printf " %10s", (k in val && w in val && median(val[w]) > 0 && p !~ /_mb_/) ? sprintf("%.1f", median(val[k]) / median(val[w])) : "-"
      }
      printf "\n"
    }
  }
}'
