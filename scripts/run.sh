#!/usr/bin/env bash
# Sets up, builds what a run needs (gamehost, its modules and the synthetic
# disc: the CMake target "game") and runs the game from the sample scene
# "tst01" (--scene tst01). Extra arguments go to gamehost after it (for
# example: --frames 300, or --scene NAME for another first scene).
#
# Without a display and without arguments, the run presses A (check) on the
# remote once the scene is on screen, which talks to the villager in front
# of the party, and A again to close its message; then it walks to Nel by
# the ramp and talks with her (her pages, a yes/no and a list answered with
# the pad's DOWN: the remote alone moves no choice arrow). Then it opens the
# field menu with the pad's Y, steps to the cards and back, opens the status
# page, steps through each member's page and back to everyone, and closes
# the menu with B twice. It writes seven frames as PNGs (the scene at rest
# under its room name, the villager turned back after the talk, Nel's first
# page with her hearts, her list, the menu's cards, everyone's status, the
# first member's page) and names them in its last lines.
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
# villager turns back to its own facing after its wait. At 210 the party
# steps north beside it, runs east along the front of the row of talkers
# (clear of the walkers farther north) and turns south into Nel; A at 248
# talks to her, each later A moves her talk on, DOWN at 486 steps her list
# to word 1. Her talk is over by 530; Y at 550 opens the top menu, LEFT at
# 580 moves to the cards and RIGHT at 610 back, A at 630 opens the status
# page (everyone), each RIGHT from 690 on shows the next member and the
# last one everyone again, B at 930 and 970 closes the page and the menu.
out=$b/run
rm -rf "$out"
mkdir -p "$out"
cat >"$out/input.txt" <<'END'
100      wpad0 A
125      wpad0 A
210      pad0  -  stick=0,127
211-222  pad0  -  stick=-127,25
228      pad0  -  stick=0,-127
248      wpad0 A
296      wpad0 A
336      wpad0 A
376      wpad0 A
416      wpad0 A
456      wpad0 A
486      pad0  DOWN
510      wpad0 A
550      pad0  Y
580      pad0  LEFT
610      pad0  RIGHT
630      pad0  A
690      pad0  RIGHT
750      pad0  RIGHT
810      pad0  RIGHT
870      pad0  RIGHT
930      pad0  B
970      pad0  B
END
shots=(90 200 308 505 605 680 740)
args=()
for f in "${shots[@]}"; do args+=(--screenshot "$f"); done
"${run[@]}" --headless --unpaced --frames 1000 --input "$out/input.txt" --trace "$out/trace.txt" \
  --transcript "$out/transcript.txt" --screenshot-dir "$out" "${args[@]}" --shots-only
for f in "${shots[@]}"; do
  if [ ! -e "$out/frame$f.png" ]; then
    echo "run.sh: no pictures were written (see $out/trace.txt)" >&2
    exit 1
  fi
done
mv "$out/frame90.png" "$out/field.png"
mv "$out/frame200.png" "$out/talked.png"
mv "$out/frame308.png" "$out/nel.png"
mv "$out/frame505.png" "$out/choice.png"
mv "$out/frame605.png" "$out/menu_cards.png"
mv "$out/frame680.png" "$out/menu_status.png"
mv "$out/frame740.png" "$out/menu_member.png"
grep '^talk \|^answer ' "$out/transcript.txt" || true
echo "run.sh: the scene at rest: $out/field.png"
echo "run.sh: after the talk: $out/talked.png"
echo "run.sh: Nel's first page and her hearts: $out/nel.png"
echo "run.sh: Nel's list, the arrow on word 1: $out/choice.png"
echo "run.sh: the field menu on the cards: $out/menu_cards.png"
echo "run.sh: the status page, everyone: $out/menu_status.png"
echo "run.sh: the status page, the first member: $out/menu_member.png"

# Then a second headless run of the sample scene: Y at 100 opens the top
# menu, DOWN to "ボンボン" and A open the equipment page, A on the empty
# coating slot 0 opens its list, A takes the gold coating from the bag, A
# answers yes and two more acknowledge; B back, DOWN to "フォース" and A open
# the leader's forces by category with their FP, RIGHT the next member's
# page, B twice closes the menu.
fout=$b/run/forces
mkdir -p "$fout"
cat >"$fout/input.txt" <<'END'
100      pad0  Y
130      pad0  DOWN
140      pad0  A
190      pad0  A
210      pad0  A
230      pad0  A
250      pad0  A
265      pad0  A
300      pad0  B
330      pad0  DOWN
340      pad0  A
390      pad0  RIGHT
440      pad0  B
470      pad0  B
END
fshots=(180 285 380 430)
fargs=()
for f in "${fshots[@]}"; do fargs+=(--screenshot "$f"); done
"${run[@]}" --headless --unpaced --frames 500 --input "$fout/input.txt" --trace "$fout/trace.txt" \
  --transcript "$fout/transcript.txt" --screenshot-dir "$fout" "${fargs[@]}" --shots-only
for f in "${fshots[@]}"; do
  if [ ! -e "$fout/frame$f.png" ]; then
    echo "run.sh: no pictures were written (see $fout/trace.txt)" >&2
    exit 1
  fi
done
mv "$fout/frame180.png" "$fout/equipment.png"
mv "$fout/frame285.png" "$fout/equipped.png"
mv "$fout/frame380.png" "$fout/forces.png"
mv "$fout/frame430.png" "$fout/forces_next.png"
grep '^answer \|^item 41 ' "$fout/transcript.txt" || true
echo "run.sh: the equipment page, slot 0 empty: $fout/equipment.png"
echo "run.sh: the gold coating in slot 0, gloss raised: $fout/equipped.png"
echo "run.sh: the leader's forces by category: $fout/forces.png"
echo "run.sh: the next member's forces: $fout/forces_next.png"
# Then a third headless run with input of its own (tests/scene/hover_tst01.txt):
# up onto the platform to the board seller, a talk (the board is given),
# the hover button (PLUS), south on the board into exit 3, where tst02
# drops the ride. Its pictures: the rider on its board, tst02 on foot.
hover=$out/hover
mkdir -p "$hover"
"${run[@]}" --headless --unpaced --frames 560 --input tests/scene/hover_tst01.txt --trace "$hover/trace.txt" \
  --transcript "$hover/transcript.txt" --screenshot-dir "$hover" --screenshot 457 --screenshot 550 --shots-only
for f in 457 550; do
  if [ ! -e "$hover/frame$f.png" ]; then
    echo "run.sh: the hover run wrote no pictures (see $hover/trace.txt)" >&2
    exit 1
  fi
done
mv "$hover/frame457.png" "$hover/board.png"
mv "$hover/frame550.png" "$hover/tst02.png"
grep '^talk \|^move ' "$hover/transcript.txt" || true
echo "run.sh: the rider on its board: $hover/board.png"
echo "run.sh: tst02, the ride dropped: $hover/tst02.png"
# The elevators, a run of its own (tst02's wanderers stand in the way of a
# scripted walk to its exit 15, so it starts on the elevator floor tst03):
# north into exit 11, the up car rises under the fade and arrives on tst04
# with the leader standing in it, who walks out; then a step south, east
# along the floor and north into exit 14, where the gondola takes the party
# down to tst03.
elv=$b/run/elevator
mkdir -p "$elv"
cat >"$elv/input.txt" <<'END'
100-112  pad0  -  stick=-127,0
250-262  pad0  -  stick=127,0
263-300  pad0  -  stick=0,127
301-325  pad0  -  stick=-127,0
END
elv_shots=(150 220 340 420)
args=()
for f in "${elv_shots[@]}"; do args+=(--screenshot "$f"); done
"$b/src/gamehost" --disc "$b/disc" --nand "$b/nand" --host "$b/host" --scene tst03 --headless --unpaced \
  --frames 450 --input "$elv/input.txt" --trace "$elv/trace.txt" --transcript "$elv/transcript.txt" \
  --screenshot-dir "$elv" "${args[@]}" --shots-only
for f in "${elv_shots[@]}"; do
  if [ ! -e "$elv/frame$f.png" ]; then
    echo "run.sh: no elevator pictures were written (see $elv/trace.txt)" >&2
    exit 1
  fi
done
mv "$elv/frame150.png" "$elv/elevator_ride.png"
mv "$elv/frame220.png" "$elv/elevator_arrived.png"
mv "$elv/frame340.png" "$elv/gondola_boarded.png"
mv "$elv/frame420.png" "$elv/gondola_arrived.png"
echo "run.sh: the up car rising out of tst03: $elv/elevator_ride.png"
echo "run.sh: the leader in the car arrived on tst04: $elv/elevator_arrived.png"
echo "run.sh: the leader in the gondola on tst04: $elv/gondola_boarded.png"
echo "run.sh: the gondola arrived on tst03: $elv/gondola_arrived.png"
# The item pages, a headless run of its own: Y opens the menu, the
# bag ("アイテム", sorted by type); the healing item used through page 07 on
# the first member (no effect) and on the hurt second one (its count
# drops); the item for everyone opens page 07 with three cursors; one
# healing item handed to the first member, shown on its page 05 and
# returned; the letter read; the move pack's page 08 warps the party to
# tst02, which runs on.
items=$out/items
mkdir -p "$items"
cat >"$items/input.txt" <<'END'
100 pad0 Y
125 pad0 RIGHT
140 pad0 A
200 pad0 DOWN
206 pad0 DOWN
212 pad0 DOWN
230 pad0 A
260 pad0 A
290 pad0 A
340 pad0 A
370 pad0 RIGHT
390 pad0 A
440 pad0 A
480 pad0 B
540 pad0 DOWN
560 pad0 A
580 pad0 A
640 pad0 B
700 pad0 UP
720 pad0 A
740 pad0 DOWN
760 pad0 A
800 pad0 A
850 pad0 RIGHT
920 pad0 A
940 pad0 DOWN
960 pad0 A
1000 pad0 LEFT
1060 pad0 DOWN
1066 pad0 DOWN
1080 pad0 A
1100 pad0 A
1160 pad0 A
1200 pad0 A
1250 pad0 UP
1270 pad0 A
1290 pad0 A
1350 pad0 RIGHT
1360 pad0 RIGHT
1400 pad0 LEFT
1410 pad0 LEFT
1430 pad0 DOWN
1450 pad0 A
END
ishots=(200 420 880 1440 1590)
iargs=()
for f in "${ishots[@]}"; do iargs+=(--screenshot "$f"); done
"${run[@]}" --headless --unpaced --frames 1600 --input "$items/input.txt" --trace "$items/trace.txt" \
  --transcript "$items/transcript.txt" --screenshot-dir "$items" "${iargs[@]}" --shots-only
mv "$items/frame200.png" "$items/bag.png"
mv "$items/frame420.png" "$items/healed.png"
mv "$items/frame880.png" "$items/personal.png"
mv "$items/frame1440.png" "$items/move_pack.png"
mv "$items/frame1590.png" "$items/tst02.png"
echo "run.sh: the bag by type: $items/bag.png"
echo "run.sh: the hurt member healed on page 07: $items/healed.png"
echo "run.sh: the first member's personal items: $items/personal.png"
echo "run.sh: the move pack's destinations: $items/move_pack.png"
echo "run.sh: arrived in tst02: $items/tst02.png"
