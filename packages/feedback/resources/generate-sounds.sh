#!/usr/bin/env bash
# Regenerates the feedback sounds (short synthesised tones) with sox.
# Needs the Debian packages sox and libsox-fmt-mp3 (for Switch.mp3).
# The player reads WAV, AIFF, CAF and MP3; the sounds named *.m4a elsewhere are WAV files here.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/KTUIFeedback_KTUIFeedback.bundle"
mkdir -p "$out"
common=(-r 22050 -c 1 -b 16)
tone() { # file, then sox synth arguments and effects
  local file="$1"; shift
  sox -n "${common[@]}" "$out/$file" "$@"
}
tone Error.wav        synth 0.12 square 220 : synth 0.16 square 165 vol 0.35 fade 0 0 0.04
tone Bckspace.wav     synth 0.05 sine 520 fade 0 0.05 0.03 vol 0.6
tone Clear.wav        synth 0.22 sine 900-300 fade 0 0.22 0.08 vol 0.6
tone Number.wav       synth 0.04 sine 1200 fade 0 0.04 0.025 vol 0.6
tone Operators.caf    synth 0.05 sine 1500 fade 0 0.05 0.03 vol 0.6
tone Quick_Action.wav synth 0.08 sine 700 : synth 0.08 sine 1050 fade 0 0 0.03 vol 0.5
tone Open.wav         synth 0.14 sine 400-800 fade 0.01 0.14 0.05 vol 0.5
sox -n -r 22050 -c 1 "$out/Switch.mp3" synth 0.06 triangle 1000 fade 0 0.06 0.03 vol 0.6
tone Success.wav      synth 0.09 sine 660 : synth 0.09 sine 880 : synth 0.12 sine 1320 fade 0 0 0.05 vol 0.5
tone Alert.wav        synth 0.1 sine 880 : synth 0.05 sine 0 : synth 0.1 sine 880 fade 0 0 0.03 vol 0.5
tone tap-mellow.aif   synth 0.05 sine 800 fade 0 0.05 0.04 vol 0.5
tone Bookmark.caf     synth 0.1 sine 523 : synth 0.14 sine 784 fade 0 0 0.05 vol 0.5
tone Eqlto.wav        synth 0.1 sine 988 : synth 0.12 sine 1319 fade 0 0 0.05 vol 0.5
tone Tweet.caf        synth 0.12 sine 2000-3200 : synth 0.1 sine 2600-3600 fade 0 0 0.03 vol 0.4
