#!/usr/bin/env bash
# CPU seconds per minute and resident memory of vantorel.exe beside the system's task manager,
# both running at once in the test prefix, with N idle child processes alive.
# Usage: bench/side_by_side.sh [children (0)] [seconds (60)]   (after a build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
children=${1:-0}
seconds=${2:-60}
source "$top/scripts/wine-env.sh" "$top/build/wine-test" >/dev/null 2>&1
trap 'kill $(jobs -p) >/dev/null 2>&1; wineserver -k >/dev/null 2>&1 || true' EXIT
bin="$top/build/bin"
log=$(mktemp)

if [ "$children" -gt 0 ]; then
  timeout $((seconds + 300)) wine "$bin/bench_refresh.exe" hold "$children" $((seconds + 120)) >"$log" 2>&1 &
  for _ in $(seq 600); do grep -q holding "$log" && break; sleep 0.5; done
fi

# The Linux process that runs the Windows program: its command line starts with the program.
pid_of() { pgrep -f "^[^ ]*$1" | head -n 1; }
cpu() { awk '{print $14 + $15}' "/proc/$(pid_of "$1")/stat"; }  # user+system clock ticks
rss() { awk '/VmRSS/ {print $2}' "/proc/$(pid_of "$1")/status"; }

timeout $((seconds + 200)) wine "$bin/vantorel.exe" >/dev/null 2>&1 &
timeout $((seconds + 200)) wine taskmgr.exe >/dev/null 2>&1 &
sleep 15  # both have filled their lists
v0=$(cpu vantorel.exe); t0=$(cpu taskmgr.exe)
sleep "$seconds"
v1=$(cpu vantorel.exe); t1=$(cpu taskmgr.exe)
hz=$(getconf CLK_TCK)
awk -v v=$((v1 - v0)) -v t=$((t1 - t0)) -v s="$seconds" -v hz="$hz" -v vr="$(rss vantorel.exe)" -v tr="$(rss taskmgr.exe)" \
  -v n="$children" 'BEGIN {
    vm = v / hz * 60 / s; tm = t / hz * 60 / s;
    printf "children %d: vantorel %.3f CPU-s/min, task manager %.3f CPU-s/min, ratio %.2f\n", n, vm, tm, (tm > 0 ? vm / tm : 0);
    printf "resident: vantorel %d KB, task manager %d KB, ratio %.2f\n", vr, tr, vr / tr }'
