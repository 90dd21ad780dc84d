#!/usr/bin/env bash
# Renders the KOVA PLAYER demo tune (resources/demo.mp3) from scratch with sox
# and lame: a short piece in C major at 109 BPM -- soft pad chords, a plucked
# arpeggio, a sine bass and a bell-like melody -- with a fade in and out.
#
#   bash resources/make_demo.sh [OUT.mp3]      (default: next to this script)
#
# Deterministic (sox -R: fixed random seed for the plucked strings; -D: no
# dither), so re-running gives the same bytes as the committed file.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "${1:-$here/demo.mp3}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

SOX=(sox -R -D)
BEAT=0.55  # seconds per quarter note
RATE=44100

secs() { awk -v b="$1" -v t="$BEAT" 'BEGIN { printf "%.4f", b * t }'; }

# voice OUT KIND GAIN "NOTE:BEATS ..." -- one note after another; NOTE "r" is a rest.
# KIND: bell (sine + plucked string, decaying), pluck, bass (sine), pad (chord "C4+E4+G4").
voice() {
  local outfile=$1 kind=$2 gain=$3 parts=() i=0 tok note beats dur
  for tok in $4; do
    note=${tok%%:*} beats=${tok##*:} dur=$(secs "$beats")
    local f=n_${outfile%.wav}_$i.wav
    if [[ $note == r ]]; then
      "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" trim 0 "$dur"
    else
      case $kind in
        bell) "${SOX[@]}" -n -r $RATE -b 16 "$f" synth "$dur" sine "$note" pluck "$note" \
                remix 1v0.6,2v0.5 fade q 0.01 "$dur" "$dur" ;;
        pluck) "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" synth "$dur" pluck "$note" fade 0 "$dur" 0.04 ;;
        bass) "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" synth "$dur" sine "$note" fade h 0.03 "$dur" 0.3 ;;
        pad)
          local tones=() n
          for n in ${note//+/ }; do tones+=(triangle "$n"); done
          "${SOX[@]}" -n -r $RATE -b 16 "$f" synth "$dur" "${tones[@]}" remix - \
            lowpass 1200 fade h 0.4 "$dur" 0.6 ;;
      esac
    fi
    parts+=("$f")
    i=$((i + 1))
  done
  "${SOX[@]}" "${parts[@]}" "$outfile" gain "$gain"
}

# Eleven bars: C Am F G | C Am F G | C F | C (held).
CHORDS=(C Am F G C Am F G C F C)
declare -A PAD=([C]="C4+E4+G4" [Am]="A3+C4+E4" [F]="F3+A3+C4" [G]="G3+B3+D4")
declare -A ARP=([C]="C4 G4 C5 E5 G5 E5 C5 G4" [Am]="A3 E4 A4 C5 E5 C5 A4 E4"
                [F]="F3 C4 F4 A4 C5 A4 F4 C4" [G]="G3 D4 G4 B4 D5 B4 G4 D4")
declare -A BASS=([C]="C2" [Am]="A1" [F]="F1" [G]="G1")

pad="" arp="" bass=""
for bar in "${!CHORDS[@]}"; do
  c=${CHORDS[bar]}
  if ((bar == ${#CHORDS[@]} - 1)); then  # last bar: one long chord
    pad+="${PAD[$c]}:6 " arp+="C4:1 G4:1 C5:1 E5:3 " bass+="C2:6 "
    continue
  fi
  pad+="${PAD[$c]}:4 "
  for n in ${ARP[$c]}; do arp+="$n:0.5 "; done
  bass+="${BASS[$c]}:2 ${BASS[$c]}:2 "
done

# The melody enters in bar 5 after four bars of accompaniment.
melody="r:16
  E5:1 G5:1 C6:1.5 B5:0.5  A5:2 E5:1 C5:1  F5:1 A5:1 C6:1 A5:1  G5:3 D5:1
  E5:1 G5:1 C6:1 E6:1  D6:1 C6:1 A5:1 B5:1  C6:6"

voice pad.wav pad -17 "$pad"
voice arp.wav pluck -11 "$arp"
voice bass.wav bass -13 "$bass"
voice mel.wav bell -12 "$melody"

"${SOX[@]}" pad.wav pad_st.wav remix 1v0.9 1v0.9
"${SOX[@]}" arp.wav arp_st.wav lowpass 4000 remix 1v0.55 1v0.85  # softer, a little right
"${SOX[@]}" bass.wav bass_st.wav remix 1 1
"${SOX[@]}" mel.wav mel_st.wav remix 1v0.85 1v0.6        # melody a little left
"${SOX[@]}" -m -v 1 pad_st.wav -v 1 arp_st.wav -v 1 bass_st.wav -v 1 mel_st.wav mix.wav \
  pad 0 1.5 reverb 35 50 80 fade t 1.5 -0 3 norm -1

lame --quiet --noreplaygain --nohist -m j -b 112 --cbr --id3v2-only \
  --tt "KOVA Demo" --ta "KOVA PLAYER" mix.wav "$out"
echo "make_demo: wrote $out ($(stat -c %s "$out") bytes)"
