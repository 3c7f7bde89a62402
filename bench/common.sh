# Shell helpers of the load benchmarks (sourced by bench/*/run.sh).

cpus() {  # the CPUs of a taskset list such as 0,1 or 2-5
  local part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}
# Stops the script when the server's and the load generator's cores overlap.
check_cores() {  # SERVER_CORES CLIENT_CORES
  if [ -n "$(comm -12 <(cpus "$1" | sort) <(cpus "$2" | sort))" ]; then
    echo "SERVER_CORES=$1 and CLIENT_CORES=$2 overlap: the load generator would take the servers' time" >&2
    exit 2
  fi
}
free_port() {  # a port of 127.0.0.1 that nothing listens on
  local p
  while true; do
    p=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}
wait_port() {
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0
    sleep 0.1
  done
  echo "server on port $1 did not start" >&2
  return 1
}
cpu_ticks() {  # user + system clock ticks of the processes PIDS and their children
  local total=0 p
  for p in "$@" $(pgrep -P "$(echo "$@" | tr ' ' ',')" 2>/dev/null || true); do
    [ -r "/proc/$p/stat" ] && total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat")))
  done
  echo "$total"
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
spread() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 {lo=$1} {hi=$1} END {print lo "-" hi}'; }
# Builds TARGETS optimised (-O2 -g) into BUILD, configuring it first when needed.
bench_build() {  # ROOT BUILD TARGET...
  local root=$1 build=$2
  shift 2
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DLAWSEARCH_BENCH=ON -DLAWSEARCH_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g -DNDEBUG" >/dev/null
  fi
  ninja -C "$build" "$@" >/dev/null
}
# Makes a fresh installation in DIR from the corpus; the import's log goes to LOG.
corpus_installation() {  # LAWSEARCH CORPUS DIR LOG
  echo "making the corpus installation from $2 ..." >&2
  "$1" demo --corpus "$2" "$3" 2>"$4" >/dev/null || {
    cat "$4" >&2
    return 1
  }
}

# The set-up the corpus benchmarks share. Exits 2 when the corpus is absent.
require_corpus() {  # CORPUS
  if [ ! -d "$1" ]; then
    echo "the law corpus is not at $1 (set LAWSEARCH_CORPUS): nothing to measure" >&2
    exit 2
  fi
}

# One corpus benchmark at a time: two would share the pinned cores.
bench_lock() {
  exec 9>/tmp/lawsearch-search-bench.lock
  if ! flock -n 9; then
    echo "another benchmark is running on the pinned cores; waiting for it" >&2
    flock 9
  fi
}

# A work directory in $work with the corpus installed in $work/install ($settings); the
# server whose pid the caller puts in $server is stopped and the directory removed on exit.
# Sets $load_before.
bench_corpus_workdir() {  # NAME LAWSEARCH CORPUS
  work=$(mktemp -d "/tmp/lawsearch-bench-$1.XXXXXX")
  server=""
  trap bench_cleanup EXIT
  corpus_installation "$2" "$3" "$work/install" "$work/import.log" || exit 1
  settings="$work/install/settings.ini"
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
}

bench_cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
