#!/usr/bin/env bash
# Regenerates the system sounds of our own (short synthesised tones, Ogg Vorbis) with sox.
# Needs the Debian package sox. Each is named after the tone it stands in for; the sounds of the
# freedesktop theme are preferred where the table maps one.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/SystemSounds.bundle"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
tone() { # name, then sox synth arguments and effects; every sound peaks at -10 dBFS
  local name="$1"; shift
  sox -n -r 22050 -c 1 "$tmp/$name.wav" "$@"
  sox "$tmp/$name.wav" -t vorbis -C 3 "$out/$name.oga" gain -n -10
}
# Keyboard clicks.
tone tap            synth 0.025 sine 1800 fade 0 0.025 0.02 vol 0.45
tone selection      synth 0.02 sine 2600 fade 0 0.02 0.015 vol 0.35
# Message tones: two to five notes each.
tone note           synth 0.12 sine 1047 : synth 0.2 sine 1568 fade 0 0 0.08 vol 0.5
tone aurora         synth 0.5 sine 660-990 sine 990-1320 fade 0.05 0.5 0.25 vol 0.4
tone bamboo         synth 0.06 sine 1760 : synth 0.06 sine 1320 : synth 0.1 sine 1760 fade 0 0 0.05 vol 0.5
tone chord          synth 0.4 sine 523 sine 659 sine 784 fade 0.01 0.4 0.2 vol 0.4
tone circles        synth 0.08 sine 880 : synth 0.08 sine 1109 : synth 0.08 sine 1319 : synth 0.12 sine 1760 fade 0 0 0.05 vol 0.45
tone complete       synth 0.1 sine 784 : synth 0.1 sine 988 : synth 0.2 sine 1175 fade 0 0 0.1 vol 0.5
tone hello          synth 0.12 sine 659 : synth 0.2 sine 988 fade 0 0 0.1 vol 0.5
tone input          synth 0.05 sine 1397 : synth 0.08 sine 1865 fade 0 0 0.04 vol 0.45
tone keys           synth 0.04 square 1200 : synth 0.04 sine 0 : synth 0.04 square 1400 fade 0 0 0.02 vol 0.3
tone popcorn        synth 0.03 sine 1600 : synth 0.05 sine 0 : synth 0.03 sine 1900 : synth 0.05 sine 0 : synth 0.03 sine 2200 vol 0.45
tone pulse          synth 0.3 sine 880 tremolo 20 90 fade 0 0.3 0.1 vol 0.5
tone synth          synth 0.15 sawtooth 440 : synth 0.2 sawtooth 660 vol 0.3 lowpass 2000 fade 0 0 0.1
tone alert          synth 0.12 square 988 : synth 0.06 sine 0 : synth 0.12 square 988 vol 0.3 lowpass 3000
tone anticipate     synth 0.1 sine 587 : synth 0.1 sine 659 : synth 0.1 sine 740 : synth 0.2 sine 880 fade 0 0 0.1 vol 0.45
tone bell           synth 0.6 sine 1318 sine 2637 fade 0 0.6 0.55 vol 0.45
tone bloom          synth 0.4 sine 392-784 fade 0.1 0.4 0.2 vol 0.45
tone calypso        synth 0.09 sine 784 : synth 0.09 sine 659 : synth 0.09 sine 784 : synth 0.15 sine 1047 fade 0 0 0.08 vol 0.45
tone chime          synth 0.5 sine 1568 sine 2093 fade 0 0.5 0.45 vol 0.4
tone choochoo       synth 0.15 square 392 : synth 0.05 sine 0 : synth 0.15 square 440 vol 0.3 lowpass 1500
tone descent        synth 0.1 sine 1175 : synth 0.1 sine 988 : synth 0.1 sine 784 : synth 0.2 sine 587 fade 0 0 0.1 vol 0.45
tone ding           synth 0.4 sine 1760 fade 0 0.4 0.38 vol 0.5
tone electronic     synth 0.06 square 1320 : synth 0.06 square 1760 : synth 0.06 square 1320 vol 0.3 lowpass 2500
tone fanfare        synth 0.1 sawtooth 523 : synth 0.1 sawtooth 659 : synth 0.1 sawtooth 784 : synth 0.3 sawtooth 1047 vol 0.3 lowpass 2500 fade 0 0 0.15
tone glass          synth 0.5 sine 2093 sine 3136 fade 0 0.5 0.48 vol 0.35
tone horn           synth 0.3 sawtooth 220 sawtooth 277 vol 0.35 lowpass 1200 fade 0.02 0.3 0.1
tone ladder         synth 0.06 sine 523 : synth 0.06 sine 587 : synth 0.06 sine 659 : synth 0.06 sine 698 : synth 0.12 sine 784 fade 0 0 0.06 vol 0.45
tone minuet         synth 0.12 sine 784 : synth 0.06 sine 659 : synth 0.06 sine 698 : synth 0.2 sine 784 fade 0 0 0.1 vol 0.45
tone newsflash      synth 0.08 square 880 : synth 0.08 square 1175 : synth 0.16 square 1760 vol 0.3 lowpass 3000 fade 0 0 0.08
tone noir           synth 0.25 sine 330 : synth 0.35 sine 311 fade 0 0 0.2 vol 0.5
tone sherwoodforest synth 0.1 sine 659 : synth 0.1 sine 880 : synth 0.25 sine 784 fade 0 0 0.15 vol 0.45
tone spell          synth 0.4 sine 1568-3136 fade 0 0.4 0.3 vol 0.35
tone suspence       synth 0.2 sine 440 : synth 0.2 sine 466 : synth 0.3 sine 494 fade 0 0 0.15 vol 0.45
tone swish          synth 0.2 pinknoise highpass 3000 fade 0.05 0.2 0.12 vol 0.4
tone swoosh         synth 0.3 pinknoise bandpass 1500 1000 fade 0.1 0.3 0.15 vol 0.5
tone telegraph      synth 0.04 sine 1000 : synth 0.04 sine 0 : synth 0.12 sine 1000 : synth 0.04 sine 0 : synth 0.04 sine 1000 vol 0.45
tone tiptoes        synth 0.04 sine 1319 : synth 0.06 sine 0 : synth 0.04 sine 1568 : synth 0.06 sine 0 : synth 0.06 sine 1760 vol 0.45
tone tritone        synth 0.1 sine 1047 : synth 0.1 sine 1319 : synth 0.2 sine 1568 fade 0 0 0.1 vol 0.5
tone tweet          synth 0.08 sine 2500-3500 : synth 0.1 sine 3000-4000 fade 0 0 0.04 vol 0.35
tone typewriters    synth 0.02 whitenoise : synth 0.05 sine 0 : synth 0.02 whitenoise : synth 0.05 sine 0 : synth 0.15 sine 2637 fade 0 0 0.1 vol 0.3
tone update         synth 0.1 sine 880 : synth 0.2 sine 1319 fade 0 0 0.1 vol 0.45
