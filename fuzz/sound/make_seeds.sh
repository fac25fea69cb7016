#!/bin/sh
# Writes the seeds of fuzz_sound into $2 from the disc image $1
# (build/default/disc): the selector byte (0 archive, 1 id table), then the file.
set -e
disc=${1:-build/default/disc}
out=${2:-build/fuzz-sound/seed}
mkdir -p "$out"
{ printf '\000'; cat "$disc/sound/tavrin.brsar"; } > "$out/archive"
{ printf '\001'; cat "$disc/sound/sound_id.bin"; } > "$out/sound_id"
