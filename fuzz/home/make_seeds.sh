#!/bin/sh
# Writes the seeds of fuzz_home into $2 from the disc image $1
# (build/default/disc): the selector byte (0 layout, 1 labels, 2 configuration,
# 3 sound archive), then the file.
set -e
disc=${1:-build/default/disc}
out=${2:-build/fuzz-home/seed}
d="$disc/HomeButton2"
mkdir -p "$out"
{ printf '\000'; cat "$d/homeBtn.arc"; } > "$out/layout"
{ printf '\001'; cat "$d/home.csv"; } > "$out/labels"
{ printf '\002'; cat "$d/config.txt"; } > "$out/config"
{ printf '\003'; cat "$d/HomeButtonSe.arc"; } > "$out/sound"
{ printf '\003'; cat "$d/SpeakerSe.arc"; } > "$out/speaker"
