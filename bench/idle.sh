#!/usr/bin/env bash
# The whole program's CPU and wake-ups while it sits there: stopped with no
# file, stopped with the memory meter shown, and playing (view on, view off),
# under Xvfb on the engine's timed null output. CPU from /proc/PID/stat,
# wake-ups as the context switches of all its threads, over BENCH_SECONDS.
#   bench/idle.sh [KOVA_BINARY]     (default: build/app/kova)
# Not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kova="${1:-$root/build/app/kova}"
song="$root/build/fixtures/bench_3min_128k.mp3"
seconds="${BENCH_SECONDS:-20}"
settle="${BENCH_SETTLE:-3}"
hz=$(getconf CLK_TCK)

switches() {  # PID: voluntary + involuntary context switches of every thread
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'
}
ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }

measure() {  # NAME INI-TEXT ARGS...
    local name=$1 ini=$2
    shift 2
    local work
    work=$(mktemp -d)
    printf '%s' "$ini" >"$work/KOVA.ini"
    KOVA_CONFIG_DIR="$work" KOVA_RUNTIME_DIR="$work" KOVA_AUDIO_OUTPUT=null \
        "$kova" /u "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local t0 s0 t1 s1
    t0=$(ticks $pid); s0=$(switches $pid)
    sleep "$seconds"
    t1=$(ticks $pid); s1=$(switches $pid)
    local rss
    rss=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    rm -rf "$work"
    printf '%-28s cpu %6.2f %%   wake-ups %7.1f /s   peak memory %6.1f MB\n' "$name" \
        "$(echo "100 * ($t1 - $t0) / $hz / $seconds" | bc -l)" "$(echo "($s1 - $s0) / $seconds" | bc -l)" \
        "$(echo "$rss / 1024" | bc -l)"
}

run_all() {
    local base='[KOVA]
Version=201RSX
[Setting]
'
    measure "stopped, no file" "${base}Spectrum=2
"
    measure "stopped, memory meter" "${base}Spectrum=3
"
    measure "playing, view on" "${base}Spectrum=2
" "$song" /p
    measure "playing, view off" "${base}Spectrum=2
[Config]
ViewMode=1
" "$song" /p
}

echo "== $kova, ${seconds} s each (goals stopped: <= 0.1 % and <= 10 wake-ups/s)"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a bash "$0" "$kova" | tail -n +2
else
    run_all
fi
