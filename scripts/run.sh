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
# names them in its last lines; then it opens the field menu, looks at the
# status pages and closes it (three more pictures).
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
# Then the field menu (Y on the first pad): the carousel turned left to the
# cards and back, "ステータス" decided, right through each member's page and
# back to everyone, and B twice closes it; the field runs again.
printf "100 wpad0 A\n125 wpad0 A\n" >"$out/input.txt"
printf "220 pad0 Y\n250 pad0 LEFT\n280 pad0 RIGHT\n300 pad0 A\n" >>"$out/input.txt"
printf "360 pad0 RIGHT\n420 pad0 RIGHT\n480 pad0 RIGHT\n540 pad0 RIGHT\n600 pad0 B\n640 pad0 B\n" >>"$out/input.txt"
"${run[@]}" --headless --unpaced --frames 700 --input "$out/input.txt" --trace "$out/trace.txt" \
  --transcript "$out/transcript.txt" --screenshot-dir "$out" --screenshot 90 --screenshot 200 \
  --screenshot 275 --screenshot 350 --screenshot 410 --shots-only
if [ ! -e "$out/frame90.png" ] || [ ! -e "$out/frame200.png" ] || [ ! -e "$out/frame410.png" ]; then
  echo "run.sh: no pictures were written (see $out/trace.txt)" >&2
  exit 1
fi
mv "$out/frame90.png" "$out/field.png"
mv "$out/frame200.png" "$out/talked.png"
mv "$out/frame275.png" "$out/menu_cards.png"
mv "$out/frame350.png" "$out/menu_status.png"
mv "$out/frame410.png" "$out/menu_member.png"
grep '^talk ' "$out/transcript.txt" || true
echo "run.sh: the scene at rest: $out/field.png"
echo "run.sh: after the talk: $out/talked.png"
echo "run.sh: the menu's cards, everyone's status, the first member: $out/menu_cards.png $out/menu_status.png $out/menu_member.png"
