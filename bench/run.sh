#!/usr/bin/env bash
# Measures the engine against the reference tools on the same files, in one
# run, and prints the figures with their goals. Not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" >/dev/null
build="$root/build"
fixtures="$build/fixtures"
KOVA_FIXTURE_TOOL="$build/tests/fixtures/kova_fixturegen" bash "$root/tests/fixtures/make_fixtures.sh" "$fixtures" >/dev/null
song="$fixtures/bench_3min_128k.mp3"
bench="$build/bench/engine_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs="${BENCH_RUNS:-5}"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v k="$1" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}'; }
now() { date +%s.%N; }

decode_runs="${BENCH_DECODE_RUNS:-15}"
echo "== decode 3 min MP3 to WAV (median of $decode_runs, alternating; both write a 31 MB file, ours also syncs it to disk)"
ours=(); ref=()
for _ in $(seq "$decode_runs"); do
    ours+=("$(KOVA_AUDIO_OUTPUT=null-untimed "$bench" decode "$song" "$work/ours.wav" | field decode_seconds)")
    t0=$(now); mpg123 -q -w "$work/ref.wav" "$song"; t1=$(now)
    ref+=("$(echo "$t1 - $t0" | bc -l)")
done
o=$(printf '%s\n' "${ours[@]}" | median); r=$(printf '%s\n' "${ref[@]}" | median)
printf 'vbmp3_decodeWave %.3f s   mpg123 -w %.3f s   ratio %.3f (goal <= 1.05)\n' "$o" "$r" "$(echo "$o / $r" | bc -l)"
cmp -s <(tail -c +45 "$work/ours.wav") <(tail -c +45 "$work/ref.wav") && echo "outputs identical" || echo "outputs differ"

echo "== real-time play 20 s, view polled every 20 ms (null output)"
line=$(KOVA_AUDIO_OUTPUT=null "$bench" play "$song" 20)
echo "x1:                 cpu $(echo "$line" | field cpu_percent) % (goal <= 1)   peak memory $(echo "$line" | field peak_rss_mb) MB (goal <= 20)"
line=$(KOVA_AUDIO_OUTPUT=null "$bench" play "$song" 20 fx)
echo "pitch 150, x2, EQ:  cpu $(echo "$line" | field cpu_percent) % (goal <= 3)   peak memory $(echo "$line" | field peak_rss_mb) MB"

echo "== open and seek (median of 50)"
echo "vbmp3_open:                 $(KOVA_AUDIO_OUTPUT=null "$bench" open "$song" 50 | field open_ms) ms (goal <= 5)"
echo "vbmp3_open all-frames scan: $(KOVA_AUDIO_OUTPUT=null "$bench" open "$song" 50 scan | field open_ms) ms (goal <= 30)"
echo "vbmp3_seek:                 $(KOVA_AUDIO_OUTPUT=null "$bench" seek "$song" 50 | field seek_ms) ms (goal <= 2)"

echo "== program start-up (median of $runs, under Xvfb when no display is set)"
if [ -z "${DISPLAY:-}" ]; then
    Xvfb :97 -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    export DISPLAY=:97
    sleep 1
fi
QT_QPA_PLATFORM=xcb "$build/bench/startup_bench" "$build/app/kova" "$runs" "$root/resources/demo.mp3" | while read -r key value; do
    case "$key" in
        first_window_ms) echo "first window shown:               $value ms (goal <= 80)";;
        panel_with_file_ms) echo "main panel with the last file:    $value ms (goal <= 250)";;
        peak_memory_playing_mb) echo "peak memory while playing:        $value MB (goal <= 45)";;
        cpu_playing_spectrum_percent) echo "CPU playing, spectrum every 20 ms: $value % of one core over 20 s (goal <= 1.5)";;
    esac
done

echo "== view tick while playing (spectrum and oscilloscope drawn on the panel, offscreen, null output)"
QT_QPA_PLATFORM=offscreen "$build/bench/view_bench" "$song" 1000 2>/dev/null | while read -r key value; do
    case "$key" in
        spectrum_median_ms) echo "spectrum tick, median:     $value ms (goal <= 0.3)";;
        oscilloscope_median_ms) echo "oscilloscope tick, median: $value ms (goal <= 0.3)";;
    esac
done

echo "== program list of 10,000 entries: start to the first entry playing (median of $runs, null output)"
"$build/bench/program_list_bench" "$fixtures/l3_44k_mono.mp3" "$runs" 2>/dev/null | while read -r key value; do
    case "$key" in
        folder_10000_first_playing_ms) echo "folder of 10,000 files: $value ms (goal <= 150)";;
        list_10000_first_playing_ms) echo "list of 10,000 entries: $value ms (goal <= 100)";;
    esac
done

echo "== encode 180 s WAV to MP3 at 128 kbit/s (median of ${BENCH_ENCODE_RUNS:-5}, alternating)"
mpg123 -q -w "$work/src.wav" "$song"
ours=(); ref=()
for _ in $(seq "${BENCH_ENCODE_RUNS:-5}"); do
    ours+=("$("$build/bench/convert_bench" encode "$work/src.wav" "$work/ours.mp3" | field encode_seconds)")
    t0=$(now); lame --quiet -b 128 "$work/src.wav" "$work/ref.mp3"; t1=$(now)
    ref+=("$(echo "$t1 - $t0" | bc -l)")
done
o=$(printf '%s\n' "${ours[@]}" | median); r=$(printf '%s\n' "${ref[@]}" | median)
printf 'vbmp3_encode* %.3f s   lame -b 128 %.3f s   ratio %.3f (goal <= 0.95)\n' "$o" "$r" "$(echo "$o / $r" | bc -l)"

echo "== render a 3-minute MIDI song to WAV through the command strings"
echo "$("$build/bench/convert_bench" midi "$work/song.mid" 180) (goal: realtime_factor >= 100)"
