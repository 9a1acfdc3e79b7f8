#!/usr/bin/env bash
# CPU seconds per minute and resident memory of vantorel.exe beside the system's task manager,
# both running at once in the test prefix, with N idle child processes alive, or while child
# processes keep starting and ending (each lives LIFETIME ms, env SBS_LIFETIME, default 5000).
# Usage: bench/side_by_side.sh [children (0)] [seconds (60)]   (after a build)
#        bench/side_by_side.sh churn [starts a second (2)] [seconds (60)]
# The task manager opens on its applications tab, where it does not draw its process list;
# SBS_TASKMGR_TAB=processes clicks its process tab first (needs xdotool and xwininfo), so both
# programs draw their process lists. SBS_RUNS=N measures N windows of that many seconds one
# after the other and adds the medians, since single windows on a shared machine vary a lot.
# SBS_PROGRAM="bench_floor.exe query" measures another program of build/bin in vantorel's place
# (the floor programs: what the platform costs for a window, a process query, the meter readings).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
children=0
rate=0
if [ "${1:-}" = churn ]; then
  rate=${2:-2}
  seconds=${3:-60}
else
  children=${1:-0}
  seconds=${2:-60}
fi
warmup=${SBS_WARMUP:-30}
runs=${SBS_RUNS:-1}
span=$((seconds * runs))
source "$top/scripts/wine-env.sh" "$top/build/wine-test" >/dev/null 2>&1
trap 'kill $(jobs -p) >/dev/null 2>&1; wineserver -k >/dev/null 2>&1 || true' EXIT
bin="$top/build/bin"
read -r -a program <<<"${SBS_PROGRAM:-vantorel.exe}"
name=${program[0]}
log=$(mktemp)

# Children first, so both programs start with the same load and keep it to the end.
if [ "$rate" != 0 ]; then
  lasts=$((warmup + span + 60))
  timeout $((lasts + 60)) wine "$bin/bench_refresh.exe" churn "$rate" "$lasts" "${SBS_LIFETIME:-5000}" >"$log" 2>&1 &
  for _ in $(seq 600); do grep -q churning "$log" && break; sleep 0.5; done
elif [ "$children" -gt 0 ]; then
  timeout $((warmup + span + 300)) wine "$bin/bench_refresh.exe" hold "$children" $((warmup + span + 90)) >"$log" 2>&1 &
  for _ in $(seq 600); do grep -q holding "$log" && break; sleep 0.5; done
fi

# The Linux process that runs the Windows program: its command line starts with the program.
pid_of() { pgrep -f "^[^ ]*$1" | head -n 1; }
cpu() { awk '{print $14 + $15}' "/proc/$(pid_of "$1")/stat"; }  # user+system clock ticks
rss() { awk '/VmRSS/ {print $2}' "/proc/$(pid_of "$1")/status"; }

timeout $((warmup + span + 170)) wine "$bin/$name" "${program[@]:1}" >/dev/null 2>&1 &
timeout $((warmup + span + 170)) wine taskmgr.exe >/dev/null 2>&1 &
if [ "${SBS_TASKMGR_TAB:-}" = processes ]; then
  command -v xdotool >/dev/null || { echo "SBS_TASKMGR_TAB=processes needs xdotool (apt-get install xdotool)"; exit 1; }
  for _ in $(seq 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"任务管理器"/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.2
  done
  sleep 2
  xdotool mousemove --window "$window" 98 57 click 1  # the second tab, "进程"
fi
sleep "$warmup"  # both have filled their lists
if [ "$rate" != 0 ]; then label="churn $rate/s"; else label="children $children"; fi
[ "${SBS_TASKMGR_TAB:-}" = processes ] && label="$label (task manager on its process tab)"
hz=$(getconf CLK_TCK)
windows=$(mktemp)
for _ in $(seq "$runs"); do
  v0=$(cpu "$name"); t0=$(cpu taskmgr.exe)
  sleep "$seconds"
  v1=$(cpu "$name"); t1=$(cpu taskmgr.exe)
  awk -v v=$((v1 - v0)) -v t=$((t1 - t0)) -v s="$seconds" -v hz="$hz" -v label="$label" -v name="${program[*]}" -v out="$windows" 'BEGIN {
    vm = v / hz * 60 / s; tm = t / hz * 60 / s;
    printf "%s: %s %.3f CPU-s/min, task manager %.3f CPU-s/min, ratio %.2f\n", label, name, vm, tm, (tm > 0 ? vm / tm : 0);
    printf "%f %f\n", vm, tm >> out }'
done
if [ "$runs" -gt 1 ]; then
  awk -v name="${program[*]}" '{v[NR] = $1; t[NR] = $2} function median(a, n,  i, j, x) {
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END { vm = median(v, NR); tm = median(t, NR);
      printf "median of %d: %s %.3f CPU-s/min, task manager %.3f CPU-s/min, ratio %.2f\n", NR, name, vm, tm, (tm > 0 ? vm / tm : 0) }' "$windows"
fi
rm -f "$windows"
awk -v vr="$(rss "$name")" -v tr="$(rss taskmgr.exe)" -v name="$name" 'BEGIN {
    printf "resident: %s %d KB, task manager %d KB, ratio %.2f\n", name, vr, tr, vr / tr }'
if [ "$rate" != 0 ]; then grep -q churning "$log" || { echo "churn did not start:"; cat "$log"; }; fi
rm -f "$log"
