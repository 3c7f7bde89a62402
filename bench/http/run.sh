#!/usr/bin/env bash
# Requests per second of the command Default over keep-alive connections, against
# Debian's nginx serving a static file of the same size; both servers pinned to the
# same two cores, wrk on other cores. Run by hand:  bench/http/run.sh [SECONDS]
# SERVER_CORES, CLIENT_CORES (must not overlap), CONNECTIONS, ROUNDS; PROFILE=FILE
# also records where lawsearch spends its time (perf record -g) during one more run.
set -euo pipefail
cd "$(dirname "$0")/../.."

duration=${1:-10}
connections=${CONNECTIONS:-64}
server_cores=${SERVER_CORES:-0,1}
client_cores=${CLIENT_CORES:-2-5}
build=${LAWSEARCH_BUILD_DIR:-build}

source bench/common.sh
check_cores "$server_cores" "$client_cores"

bash scripts/install-deps.sh
# perf only for a profile, and only for this benchmark.
if [ -n "${PROFILE:-}" ] && ! command -v perf >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends linux-perf
fi
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target lawsearch
lawsearch=$(realpath "$build")/src/cli/lawsearch

work=$(mktemp -d /tmp/lawsearch-bench-http.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Prints "RATE CPU_SECONDS" of one wrk run against URL served by the processes PIDS.
rate() {
  local url=$1; shift
  local before after out
  before=$(cpu_ticks "$@")
  out=$(taskset -c "$client_cores" wrk -t4 -c"$connections" -d"${duration}s" "$url")
  after=$(cpu_ticks "$@")
  echo "$out" >> "$work/wrk.txt"
  echo "$(echo "$out" | awk '/Requests\/sec/ {print $2}') $(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN {print t / hz}')"
}

# lawsearch on a demo installation.
"$lawsearch" demo "$work/install" 2>/dev/null
lport=$(free_port)
taskset -c "$server_cores" "$lawsearch" serve --settings "$work/install/settings.ini" \
  --listen "127.0.0.1:$lport" 2>/dev/null &
lpid=$!
pids+=($lpid)
wait_port "$lport"
url="http://127.0.0.1:$lport/weblaw/lexora.dll?Default"
size=$(curl -s "$url" | wc -c)

# nginx serving a file of the same size.
mkdir -p "$work/nginx/html" "$work/nginx/logs" "$work/nginx/tmp"
head -c "$size" /dev/zero | tr '\0' 'a' > "$work/nginx/html/default.html"
chmod -R a+rX "$work/nginx"
nport=$(free_port)
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  # Its best setup for this: no access log, the file's descriptor kept open.
  access_log off;
  open_file_cache max=16;
  keepalive_requests 10000000;
  client_body_temp_path $work/nginx/tmp;
  proxy_temp_path $work/nginx/tmp;
  fastcgi_temp_path $work/nginx/tmp;
  uwsgi_temp_path $work/nginx/tmp;
  scgi_temp_path $work/nginx/tmp;
  default_type text/html;
  server {
    listen 127.0.0.1:$nport reuseport;
    root $work/nginx/html;
  }
}
CONF
taskset -c "$server_cores" nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
npid=$!
pids+=($npid)
wait_port "$nport"

# Warm both, then measure in alternating rounds (the median of each), so that other
# load on the machine falls on both alike.
rounds=${ROUNDS:-3}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
taskset -c "$client_cores" wrk -t2 -c8 -d1s "$url" >/dev/null
taskset -c "$client_cores" wrk -t2 -c8 -d1s "http://127.0.0.1:$nport/default.html" >/dev/null
ours_all=() theirs_all=() ours_eff=() theirs_eff=() ratios=() eff_ratios=()
for _ in $(seq "$rounds"); do
  read -r r c < <(rate "$url" "$lpid")
  ours_all+=("$r"); ours_eff+=("$(awk -v r="$r" -v c="$c" -v d="$duration" 'BEGIN {printf "%.0f", (c > 0 ? r * d / c : 0)}')")
  read -r r c < <(rate "http://127.0.0.1:$nport/default.html" "$npid")
  theirs_all+=("$r"); theirs_eff+=("$(awk -v r="$r" -v c="$c" -v d="$duration" 'BEGIN {printf "%.0f", (c > 0 ? r * d / c : 0)}')")
  # Each round's own ratio: both measured within seconds of each other.
  ratios+=("$(awk -v a="${ours_all[-1]}" -v b="$r" 'BEGIN { printf "%.2f", a / b }')")
  eff_ratios+=("$(awk -v a="${ours_eff[-1]}" -v b="${theirs_eff[-1]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')")
done
ours=$(median "${ours_all[@]}")
theirs=$(median "${theirs_all[@]}")
oe=$(median "${ours_eff[@]}")
te=$(median "${theirs_eff[@]}")
echo "body $size bytes, $connections connections, ${duration}s x $rounds rounds, servers on cores $server_cores, wrk on cores $client_cores"
echo "load average before: $load_before"
echo "lawsearch Default: $ours requests/s (rounds: ${ours_all[*]}), $oe requests per CPU second"
echo "nginx static file: $theirs requests/s (rounds: ${theirs_all[*]}), $te requests per CPU second"
echo "ratio: $(median "${ratios[@]}") (goal >= 0.8; rounds: ${ratios[*]}, spread $(spread "${ratios[@]}"))"
echo "per CPU second: $(median "${eff_ratios[@]}") (rounds: ${eff_ratios[*]}, spread $(spread "${eff_ratios[@]}"))"

if [ -n "${PROFILE:-}" ]; then
  # DWARF call graphs: the C library has no frame pointers. Five seconds, about 300 MB.
  taskset -c "$client_cores" wrk -t4 -c"$connections" -d7s "$url" >/dev/null &
  sleep 1
  perf record -F 999 --call-graph dwarf,16384 -o "$PROFILE" -p "$lpid" -- sleep 5 2>/dev/null
  wait
  echo "profile of lawsearch under load: $PROFILE (perf report -i $PROFILE --no-children)"
fi
