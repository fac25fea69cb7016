#!/usr/bin/env bash
# Sets up, builds what a run needs (gamehost, its modules and the synthetic
# disc: the CMake target "game") and runs the game from the sample scene
# "tst01" (--scene tst01). Extra arguments go to gamehost after it (for
# example: --frames 300, or --scene NAME for another first scene).
#
# Without a display and without arguments, the run presses A (check) on the
# remote once the scene is on screen, which talks to the villager in front
# of the party, and A again to close its message; it writes two frames as
# PNGs (the scene at rest, and the villager turned back after the talk) and
# names them in its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
b=build/default
mkdir -p "$b/nand" "$b/host"
run=("$b/src/gamehost" --disc "$b/disc" --nand "$b/nand" --host "$b/host" --scene tst01)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${run[@]}" "$@"
fi
if (($#)); then
  exec "${run[@]}" --headless --frames 120 "$@"
fi

# Headless: the scene is on screen from frame 90 on; A at frame 100 talks to
# the villager, A at 125 closes its message and ends the talk, and the
# villager turns back to its own facing after its wait.
out=$b/run
rm -rf "$out"
mkdir -p "$out"
printf "100 wpad0 A\n125 wpad0 A\n" >"$out/input.txt"
"${run[@]}" --headless --unpaced --frames 210 --input "$out/input.txt" --trace "$out/trace.txt" \
  --transcript "$out/transcript.txt" --screenshot-dir "$out" --screenshot 90 --screenshot 200 --shots-only
if [ ! -e "$out/frame90.png" ] || [ ! -e "$out/frame200.png" ]; then
  echo "run.sh: no pictures were written (see $out/trace.txt)" >&2
  exit 1
fi
mv "$out/frame90.png" "$out/field.png"
mv "$out/frame200.png" "$out/talked.png"
grep '^talk ' "$out/transcript.txt" || true
echo "run.sh: the scene at rest: $out/field.png"
echo "run.sh: after the talk: $out/talked.png"
