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
source scripts/run_lib.sh
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
b=build/default
mkdir -p "$b/nand" "$b/host"
gamehost=("$b/src/gamehost" --disc "$b/disc" --nand "$b/nand" --host "$b/host")
run=("${gamehost[@]}" --scene tst01)
first_run "$@"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${first[@]}" "$@"
fi
if (($#)); then
  first_headless "$@"
  exec "${first[@]}" "$@"
fi

# Headless: the scene is on screen from frame 110 on; A at frame 120 talks to
# the villager, A at 145 closes its message and ends the talk, and the
# villager turns back to its own facing after its wait. At 230 the party
# steps north beside it, runs east (where the test module's row of talkers
# stands) and turns south into Nel; A at 268
# talks to her, each later A moves her talk on, DOWN at 506 steps her list
# to word 1. Her talk is over by 550; Y at 570 opens the top menu, LEFT at
# 600 moves to the cards and RIGHT at 630 back, A at 650 opens the status
# page (everyone), each RIGHT from 710 on shows the next member and the
# last one everyone again, B at 950 and 990 closes the page and the menu.
out=$b/run
rm -rf "$out"
mkdir -p "$out"
cat >"$out/input.txt" <<'END'
120      wpad0 A
145      wpad0 A
230      pad0  -  stick=0,127
231-242  pad0  -  stick=-127,25
248      pad0  -  stick=0,-127
268      wpad0 A
316      wpad0 A
356      wpad0 A
396      wpad0 A
436      wpad0 A
476      wpad0 A
506      pad0  DOWN
530      wpad0 A
570      pad0  Y
600      pad0  LEFT
630      pad0  RIGHT
650      pad0  A
710      pad0  RIGHT
770      pad0  RIGHT
830      pad0  RIGHT
890      pad0  RIGHT
950      pad0  B
990      pad0  B
END
shots_run "$out" 110:field 220:talked 328:nel 525:choice 625:menu_cards 700:menu_status 760:menu_member \
  'transcript=talk end "村人" uid 101' 'transcript=answer 1 "あおい　さお"' \
  'trace=menu start 0 0' 'trace=menu page 01 start 0' 'trace=menu page 01 start 1' -- \
  "${run[@]}" --frames 1020 --input "$out/input.txt"
grep '^talk \|^answer ' "$out/transcript.txt" || true
echo "run.sh: the scene at rest: $out/field.png"
echo "run.sh: after the talk: $out/talked.png"
echo "run.sh: Nel's first page and her hearts: $out/nel.png"
echo "run.sh: Nel's list, the arrow on word 1: $out/choice.png"
echo "run.sh: the field menu on the cards: $out/menu_cards.png"
echo "run.sh: the status page, everyone: $out/menu_status.png"
echo "run.sh: the status page, the first member: $out/menu_member.png"

# Then a second headless run of the sample scene: Y at 120 opens the top
# menu, DOWN to "ボンボン" and A open the equipment page (the leader's
# bonbon wears a gold coating in slot 0), DOWN to the empty coating slot 1
# and A open its list, A takes the bag's gold coating, A answers yes and two
# more acknowledge; B back, DOWN to "フォース" and A open
# the leader's forces by category with their FP, RIGHT the next member's
# page, B twice closes the menu.
fout=$b/run/forces
mkdir -p "$fout"
cat >"$fout/input.txt" <<'END'
120      pad0  Y
150      pad0  DOWN
160      pad0  A
200      pad0  DOWN
210      pad0  A
230      pad0  A
250      pad0  A
270      pad0  A
285      pad0  A
320      pad0  B
350      pad0  DOWN
360      pad0  A
410      pad0  RIGHT
460      pad0  B
490      pad0  B
END
shots_run "$fout" 205:equipment 305:equipped 400:forces 450:forces_next \
  'trace=menu page 03 start 0' 'trace=menu page 03 slot 1 item 41' \
  'trace=menu page 02 start 0' 'trace=menu page 02 start 1' -- \
  "${run[@]}" --frames 520 --input "$fout/input.txt"
grep '^answer \|^item 41 ' "$fout/transcript.txt" || true
echo "run.sh: the equipment page, coating slot 1 empty: $fout/equipment.png"
echo "run.sh: a second gold coating in slot 1, gloss raised: $fout/equipped.png"
echo "run.sh: the leader's forces by category: $fout/forces.png"
echo "run.sh: the next member's forces: $fout/forces_next.png"
# Then a third headless run with input of its own (tests/scene/hover_tst01.txt):
# up onto the platform to the board seller, a talk (the board is given),
# the camera turned to look south past the platform's house, the hover
# button (PLUS), south on the board into exit 3, where tst02
# drops the ride. Its pictures: the rider on its board, tst02 on foot.
hover=$out/hover
mkdir -p "$hover"
shots_run "$hover" 477:board 570:tst02 'trace=hover on 1' \
  'transcript=move scp_src/tst01 -> scp_src/tst02 link 3' 'trace=hover dropped' -- "${run[@]}" --frames 580 --input tests/scene/hover_tst01.txt
grep '^talk \|^move ' "$hover/transcript.txt" || true
echo "run.sh: the rider on its board: $hover/board.png"
echo "run.sh: tst02, the ride dropped: $hover/tst02.png"
# The friend and the licence desk of tst01 (in the north-west corner and
# on the platform's south edge), a run with input of its own
# (tests/scene/friends_tst01.txt): the friend's talk and pillar offer, the
# desk with nothing to give, the job giver, the desk's promotion.
friends=$out/friends
mkdir -p "$friends"
shots_run "$friends" 248:pillar_offer 746:licence 'transcript=licence 4 on' \
  'transcript=flag 1701 on' -- "${run[@]}" --frames 950 --input tests/scene/friends_tst01.txt
grep '^talk \|^licence 4\|^people_rank 1 7\|^int_flag 13' "$friends/transcript.txt" || true
echo "run.sh: the licence desk's promotion talk: $friends/licence.png"
echo "run.sh: the friend's pillar offer, yes/no: $friends/pillar_offer.png"
# The litter and crowd square, a run of its own (tests/scene/
# litter_tst05.txt): a litter round is scattered a second into tst05 with
# its four-line counter and the game timer; on boards the party sucks up a
# jewel, a paper and two cans (the counter rises), then rides into the crowd
# of six, which is startled and scrambles.
litter=$b/run/litter
mkdir -p "$litter"
shots_run "$litter" 195:litter_scattered 372:litter_counted 'trace=gomi scattered 500 0' \
  'trace=gomi counted 156' 'trace=mob startled 100' -- \
  "${gamehost[@]}" --scene tst05 --frames 440 --input tests/scene/litter_tst05.txt
grep '^gomi \|^mob s' "$litter/trace.txt" || true
echo "run.sh: the counter and the round's clock over the scattered litter: $litter/litter_scattered.png"
echo "run.sh: the counter after four pieces, among the crowd: $litter/litter_counted.png"
# The elevators, a run of its own with its own input
# (tests/scene/elevator_run.txt): on tst02 its companion joins the party
# after a talk; the two walk through exit 15 onto the elevator floor tst03
# and into exit 11, where the up car rises under the fade and arrives on
# tst04 with the two standing in it, who walk out; then along the floor
# into exit 14, where the follower fades out as it boards the gondola,
# which takes the party down to tst03.
elv=$b/run/elevator
mkdir -p "$elv"
shots_run "$elv" 330:elevator_ride 410:elevator_arrived 518:gondola_boarding 640:gondola_arrived \
  'transcript=party 1 0 -> 2' 'transcript=move scp_src/tst03 -> scp_src/tst04 link 11' \
  'transcript=move scp_src/tst04 -> scp_src/tst03 link 14' -- \
  "${gamehost[@]}" --scene tst02 --frames 660 --input tests/scene/elevator_run.txt
grep '^talk \|^party \|^move ' "$elv/transcript.txt" || true
echo "run.sh: the up car rising out of tst03 with the two: $elv/elevator_ride.png"
echo "run.sh: the two in the car arrived on tst04: $elv/elevator_arrived.png"
echo "run.sh: the follower fading out as it boards the gondola: $elv/gondola_boarding.png"
echo "run.sh: the gondola arrived on tst03, the follower fading in: $elv/gondola_arrived.png"
# The exit ride, a run of its own: from tst02's start north into exit 20,
# which leads to the -z end of the ride corridor tst06; forward onto the
# boarding area, where the leader steps onto the wagon, which runs the
# 7008 units to the +z end; the leader gets off there.
ride=$b/run/ride
mkdir -p "$ride"
cat >"$ride/input.txt" <<'END'
120-180  pad0  -  stick=-127,0
220-320  pad0  -  stick=-100,80
END
shots_run "$ride" 320:ride_corridor 554:ride_halfway 688:ride_far_end 900:ride_off \
  'transcript=move scp_src/tst02 -> scp_src/tst06 link 20' 'transcript=flag 14 on' -- \
  "${gamehost[@]}" --scene tst02 --frames 920 --input "$ride/input.txt"
grep '^move \|^flag 14 ' "$ride/transcript.txt" || true
echo "run.sh: the leader in the ride corridor: $ride/ride_corridor.png"
echo "run.sh: the wagon halfway along the corridor: $ride/ride_halfway.png"
echo "run.sh: the wagon at the far end: $ride/ride_far_end.png"
echo "run.sh: the leader off the wagon: $ride/ride_off.png"
# The bedroom, a run of its own (tests/scene/bedroom_tst02.txt): from
# tst02's start north beside exit 3 and west into exit 28, the bedroom,
# where the fresh state's opening plays once (dark, the player in bed,
# Zareva's talk, her walk out to the door, the room name); out through the
# bedroom's exit 28 to tst02 and in again: neither event.
bedroom=$b/run/bedroom
mkdir -p "$bedroom"
shots_run "$bedroom" 452:bedroom_awake 907:bedroom_leaving 1020:bedroom_room_name 1170:bedroom_again \
  'transcript=flag 101 on' 'transcript=move scp_src/bedroom -> scp_src/tst02 link 28' -- \
  "${gamehost[@]}" --scene tst02 --frames 1180 --input tests/scene/bedroom_tst02.txt
grep '^move \|^flag 101 ' "$bedroom/transcript.txt" || true
echo "run.sh: the player in bed under the light, Zareva beside: $bedroom/bedroom_awake.png"
echo "run.sh: Zareva on her way to the door over the hall: $bedroom/bedroom_leaving.png"
echo "run.sh: the room name after the opening: $bedroom/bedroom_room_name.png"
echo "run.sh: the second visit, no event: $bedroom/bedroom_again.png"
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
120 pad0 Y
145 pad0 RIGHT
160 pad0 A
220 pad0 DOWN
226 pad0 DOWN
232 pad0 DOWN
250 pad0 A
280 pad0 A
310 pad0 A
360 pad0 A
390 pad0 RIGHT
410 pad0 A
460 pad0 A
500 pad0 B
560 pad0 DOWN
580 pad0 A
600 pad0 A
660 pad0 B
720 pad0 UP
740 pad0 A
760 pad0 DOWN
780 pad0 A
820 pad0 A
870 pad0 RIGHT
940 pad0 A
960 pad0 DOWN
980 pad0 A
1020 pad0 LEFT
1080 pad0 DOWN
1086 pad0 DOWN
1100 pad0 A
1120 pad0 A
1180 pad0 A
1220 pad0 A
1270 pad0 UP
1290 pad0 A
1310 pad0 A
1370 pad0 RIGHT
1380 pad0 RIGHT
1420 pad0 LEFT
1430 pad0 LEFT
1450 pad0 DOWN
1470 pad0 A
END
shots_run "$items" 220:bag 440:healed 900:personal 1460:move_pack 1610:tst02 \
  'transcript=item 52 3 -> 2' 'trace=menu page 05 start 0' \
  'transcript=jump scp_src/tst01 -> scp_src/tst02 link 3' -- \
  "${run[@]}" --frames 1620 --input "$items/input.txt"
echo "run.sh: the bag by type: $items/bag.png"
echo "run.sh: the hurt member healed on page 07: $items/healed.png"
echo "run.sh: the first member's personal items: $items/personal.png"
echo "run.sh: the move pack's destinations: $items/move_pack.png"
echo "run.sh: arrived in tst02: $items/tst02.png"
# The developers' position editor, a headless run of its own on tst01: the
# leader steps a few paces west (to x -16, where A finds nobody to talk
# to), START raises the debug switch 3847 and the editor opens on the
# leader ("SCRIPT POS"; the same switch shows the developer overlay, which
# labels every object and map object); A held is [POS ROT] (UP lifts,
# LEFT turns by 800; the leader follows the floor, so only the turn
# stays), Y held [TALK] (RIGHT widens the talk radius), B held [CHARA
# SELECT], X held [OTHER]: UP prints the leader's row, DOWN grounds it, UP
# prints again. X is also the developers' hover key of the field loop: the
# leader gets on the board. START ends debug mode.
editor=$out/editor
mkdir -p "$editor"
cat >"$editor/input.txt" <<'END'
120-123  pad0  -  stick=127,0
135      pad0  START
150-161  pad0  A
152      pad0  A+UP
154      pad0  A+L+UP
156      pad0  A+LEFT
165-176  pad0  Y
167      pad0  Y+RIGHT
180-191  pad0  B
195-210  pad0  X
197      pad0  X+UP
200      pad0  X+DOWN
203      pad0  X+UP
220      pad0  START
END
shots_run "$editor" 145:pos_editor 160:pos_rot 175:talk 190:chara_select 205:other \
  'trace=editor mode position' 'trace=editor grounded 2000 0.000' -- \
  "${run[@]}" --frames 250 --input "$editor/input.txt"
grep '^ { \|^ DEG_ANG\|^editor grounded ' "$editor/trace.txt" || true
echo "run.sh: the position editor on the leader: $editor/pos_editor.png"
echo "run.sh: its modes: $editor/pos_rot.png $editor/talk.png $editor/chara_select.png $editor/other.png"
# The bed, a headless run of its own (tests/scene/bed_tst01.txt): east
# up the ramp onto the platform, to the bed south of the house there, A:
# the offer, yes, the night
# (the screen fades, the first night's calendar, the day), A gets the
# player up.
bed=$out/bed
mkdir -p "$bed"
shots_run "$bed" 590:bed_morning 'transcript=message 770029 "おやすみなさい。"' -- "${run[@]}" --frames 600 --input tests/scene/bed_tst01.txt
grep '^talk \|^answer \|^message 7700' "$bed/transcript.txt" || true
echo "run.sh: the morning after the night in bed: $bed/bed_morning.png"
# The common objects, a headless run with input of its own
# (tests/scene/common_tst01.txt): by tst01's west wall the chest 1000
# opens (its lid, its messages, the money rises), the chest 1001 and the
# hidden key are found, the recovery post, the save post (its question,
# the leader's bonbon floating beside it) and the sign answer; the camper's
# talk (on the platform) starts the tent's night (the tent unfolds, the screen goes dark, a
# new day); the chests stay open.
cmn=$out/common
rm -rf "$cmn/nand"
mkdir -p "$cmn/nand"
# Its own flash memory, so that the save post always finds slot 1 empty.
cmn_run=("$b/src/gamehost" --disc "$b/disc" --nand "$cmn/nand" --host "$b/host" --scene tst01)
shots_run "$cmn" 180:chest_opened 580:save_post 632:save_page 1180:tent 1360:new_day \
  'transcript=money 0 -> 12345' 'transcript=message 770060 "セーブしますか？"' 'transcript=flag 210 on' -- \
  "${cmn_run[@]}" --frames 1370 --input tests/scene/common_tst01.txt
grep '^money \|^item 65 \|^talk \|^flag 210 \|^message 770060 \|^message 999030 ' "$cmn/transcript.txt" || true
grep '^save write ' "$cmn/trace.txt" || true
echo "run.sh: the chest opened, its message: $cmn/chest_opened.png"
echo "run.sh: the save post asks, the leader's bonbon beside it: $cmn/save_post.png"
echo "run.sh: the save page it opens (slot 1 is then written): $cmn/save_page.png"
echo "run.sh: the tent unfolding behind the party: $cmn/tent.png"
echo "run.sh: the new day after the night: $cmn/new_day.png"

# Loading the common run's save, a further run on its flash memory: in
# tst01 the developer menu (Z) opens SaveLoad -> Load; the load page lists
# the slot written at the save post, A loads it and the game starts again
# where the party stood, with the saved music and wallpaper.
ld=$out/load
mkdir -p "$ld"
cat > "$ld/input.txt" <<'EOF_LOAD'
270-280 pad0 - stick=-127,0
320 pad0 Z
330 pad0 UP
340 pad0 UP
350 pad0 A
355 pad0 DOWN
360 pad0 A
366 pad0 B
372 pad0 B
420 pad0 A
EOF_LOAD
shots_run "$ld" 415:load_page 610:loaded -- "${cmn_run[@]}" --frames 620 --input "$ld/input.txt"
grep '^load slot \|^loaded settings ' "$ld/trace.txt" || true
echo "run.sh: the load page on the common run's save: $ld/load_page.png"
echo "run.sh: tst01 entered again from the loaded save: $ld/loaded.png"

# A battle, a headless run of its own in the battle test scene "btst01":
# two seconds after the scene is on screen a scripted battle starts (row 20:
# one enemy, ten seconds on the clock). The screen is captured, and the
# battle opens in two wipes of shrinking tiles: first of the field while the
# arena loads, then (the screen captured again, black by then) onto the arena
# btl01 under the battle camera, the leader holding its bonbon in the glow
# of its coating and parts (translucent shells a third larger). The remote
# has its nunchuk: at 275 its B opens the command window over the leader's
# gauge ("フォース", "ボンボン", "アイテム", the first command lit), at 285 A
# takes "フォース" (the force page), at 320 A the leader's キュアオール (force
# 41, 9 FP, which the scene teaches it) and at 360 A its target page, the
# whole party: the leader casts it, its purple ball (entry 205) growing at
# the leader's "Frame_a" over its head; from 390 the nunchuk's stick is
# tilted for three frames
# every ten and let go (a small charge, its sound, thrown on the release
# whenever the leader's gauge is full: the bonbon flying from the hand
# with its trail, each hit wounding by the damage formula with its number
# bouncing out of the ball until it falls), and A after each takes the
# result messages on (the win, the experience and money, the level rise
# with its force, the drop); the field comes back as it was.
btl=$out/battle
mkdir -p "$btl"
printf '1 wpad0 - ext=nunchuk\n275 wpad0 B\n285 wpad0 A\n320 wpad0 A\n360 wpad0 A\n' >"$btl/input.txt"
for f in $(seq 390 10 650); do printf '%s-%s wpad0 - stick=127,0\n%s wpad0 A\n' $((f - 3)) $((f - 1)) "$f" >>"$btl/input.txt"; done
shots_run "$btl" 146:battle_start 147:battle_loading 170:battle_wipe 206:battle_held 235:battle_opening \
  282:battle_window 360:battle_force 420:battle_arena 453:battle_hit 520:battle_win 589:battle_level 720:battle_back \
  'trace=battle start 20 map btl01 kind 0 mode 1' 'trace=battle end won' 'trace=battle level up chara 1 1 -> 2' \
  'transcript=message 750022 "ファイアの　ちからに　めざめた！"' 'trace=btst01 battle 1' \
  'trace=battle wipe ended' 'trace=battle bonbon work 1: 1 bonbons' 'trace=battle command close 1' \
  'trace=menu use_force_no 1 1 41' 'trace=force start id 41 actor pc 0 targets 1 real' \
  'trace=effect play 205 at -0.8 -27.9 -51.8' 'trace=force end id 41' 'trace=battle charge begin pc 0' -- \
  "${gamehost[@]}" --scene btst01 --frames 730 --input "$btl/input.txt"
if grep -q '^dev: ' "$btl/trace.txt"; then
  echo "run.sh: the battle run wrote development lines (see $btl/trace.txt)" >&2
  exit 1
fi
grep '^battle start \|^battle wipe \|^battle bonbon \|^battle turn \|^battle command \|^battle charge \|^battle action \|^force start \|^force end \|^effect play 205 \|^battle_num \|^param dmg \|^param stage \|^enemy book kill \|^bonbon throw \|^bhit contact \|^bonbon flight \|^battle end \|^battle reward \|^battle drop \|^battle level up \|^battle result ' \
  "$btl/trace.txt" || true
grep '^message \|^money \|^item ' "$btl/transcript.txt" || true
echo "run.sh: the field as the battle starts: $btl/battle_start.png"
echo "run.sh: the captured field held up as the battle loads: $btl/battle_loading.png"
echo "run.sh: the field's picture shrinking away in tiles while the arena loads: $btl/battle_wipe.png"
echo "run.sh: the screen held black between the two wipes: $btl/battle_held.png"
echo "run.sh: the arena opening from the tiles of the second wipe: $btl/battle_opening.png"
echo "run.sh: the command window over the leader's gauge: $btl/battle_window.png"
echo "run.sh: the leader's キュアオール, its purple ball growing over the leader's head, FP 12 down to 3: $btl/battle_force.png"
echo "run.sh: the arena under the battle camera, the bonbon thrown from the hand flying with its trail, the gauge and the clock: $btl/battle_arena.png"
echo "run.sh: the bonbon striking the ball, its sparks and the damage number: $btl/battle_hit.png"
echo "run.sh: the win message over the fading arena: $btl/battle_win.png"
echo "run.sh: the level-rise message: $btl/battle_level.png"
echo "run.sh: the field back after the won battle: $btl/battle_back.png"
# The formation, a battle of its own: btst01 with row 120's module in its
# place (btst120, on a copy of the disc whose other files are links): three
# rows of enemies on the three tiers facing the party of three, idling each
# at its own phase (a second picture four frames later). The leader's aim
# first follows the buttons and the stick: right along the front row, down
# to the back row, up, left twice (on to the top tier's back row), the stick
# with the aim button (right trigger) back to the front; then the right
# stick tilted for three frames and let go every ten frames from 340 on
# throws for whoever holds the turn; the third throw
# fells the ball in the ground tier's slot 1 (on the left), which sinks in
# its death motion and leaves it.
fm=$out/formation
mkdir -p "$fm"
cp -al "$b/disc" "$fm/disc"
rm "$fm/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btst120.dll" "$fm/disc/dll/scp_src/btst01.dll"
cat >"$fm/input.txt" <<'EOF_AIM'
280 wpad0 - ext=classic classic=RIGHT
290 wpad0 - classic=DOWN
300 wpad0 - classic=UP
310 wpad0 - classic=LEFT
320 wpad0 - classic=LEFT
330 wpad0 - stick=127,0 trig=0,255
EOF_AIM
for f in $(seq 340 10 460); do printf '%s-%s wpad0 - cstick=127,0\n' $((f - 3)) $((f - 1)) >>"$fm/input.txt"; done
shots_run "$fm" 295:formation_aim_back 328:formation_aim_top 335:formation 339:formation_idling 540:formation_felled \
  'trace=battle start 120 map btl01 kind 0 mode 1' 'trace=battle entry pc 2 model 2003: in play' \
  'trace=target select 2 at 8 0 2 se 106' 'trace=target select 1 at 6 2 2 se 106' \
  'trace=battle entry enemy 107 at 6 2 2 group 2: in play' 'trace=battle release enemy at 1 0 0 opt 0 ene_smf 12' -- \
  "$b/src/gamehost" --disc "$fm/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 550 --input "$fm/input.txt"
grep '^battle entry \|^battle release \|^target select ' "$fm/trace.txt" || true
rm -rf "$fm/disc"
echo "run.sh: the aim moved down to the back row: $fm/formation_aim_back.png"
echo "run.sh: the aim on the top tier's back row: $fm/formation_aim_top.png"
echo "run.sh: the formation in its slots facing the party of three, the aim back in front: $fm/formation.png"
echo "run.sh: four frames later, each enemy bobbed by its own phase: $fm/formation_idling.png"
echo "run.sh: the felled ball gone from its slot on the left: $fm/formation_felled.png"
# The enemies acting on their own, a battle of its own: btst01 with row
# 123's module in its place (btst123, on a disc of links as the formation's):
# the leader's first throw (270) meets the catcher on the left in its
# stance, which catches the bonbon, holds it and throws it back; the guards
# (the red boxes) guard, the caster casts its force at the leader; back in
# play, the leader aims one to the right (395, at the dodger) and throws
# (405): the dodger blocks it, "ミス！", and dodges. The caster goes on
# with its press (456), which flattens the leader (536), and its wave (559).
en=$out/enemies
mkdir -p "$en"
cp -al "$b/disc" "$en/disc"
rm "$en/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btst123.dll" "$en/disc/dll/scp_src/btst01.dll"
cat >"$en/input.txt" <<'EOF_ENE'
1 wpad0 - ext=nunchuk
257-259 wpad0 - stick=127,0
260 wpad0 A
267-269 wpad0 - stick=127,0
270 wpad0 A
395 wpad0 RIGHT
402-404 wpad0 - stick=127,0
405 wpad0 A
EOF_ENE
shots_run "$en" 306:enemies_catch 320:enemies_guard 338:enemies_force 438:enemies_miss 542:enemies_press \
  'trace=battle start 123 map btl01 kind 0 mode 1' 'trace=battle enemy 132 catch: thrown back at frame 15' \
  'trace=battle bonbon returned 1 after 60 frames' 'trace=battle enemy 130 guard begun' \
  'trace=battle enemy 133 casts force 19' 'trace=force hit id 19 target 0 1/1' \
  'trace=target select 1 at 3 0 0 se 106' 'trace=bhit contact miss' 'trace=battle enemy 131 dodged' \
  'trace=battle enemy 133 casts force 6' 'trace=force 6 press targets 1' 'trace=battle enemy 133 casts force 22' -- \
  "$b/src/gamehost" --disc "$en/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 562 --input "$en/input.txt"
grep '^battle enemy [0-9]* \(choice\|catch\|caught\|casts\|dodged\|uses\)\|^bhit contact \|^force hit ' "$en/trace.txt" || true
rm -rf "$en/disc"
echo "run.sh: the catcher on the left reaching for the leader's bonbon, \"ボンボンキャッチされた！\" over it: $en/enemies_catch.png"
echo "run.sh: the catcher holding the bonbon, the guards on the right pressed low in their guard: $en/enemies_guard.png"
echo "run.sh: the bonbon flying back to the leader, the caster's force named and spreading over it: $en/enemies_force.png"
echo "run.sh: the leader's throw at the dodger blocked, \"ミス！\" over it as it dodges: $en/enemies_miss.png"
echo "run.sh: the leader pressed flat by the caster's press, \"ミス！\" over it: $en/enemies_press.png"
# The map and the friends page, a headless run of its own on tst01: west
# and north to the friend ゴロウ (friend 9) in the north-west corner, whose
# two talks make him a friend (friendship 1, then 3); there the GPS key (−
# on the remote; the GPS card is carried only by the second member, as a
# battle item) opens the map with the player's mark where the party
# stands, turned as it faces, and − again closes the whole menu. Y opens
# the top menu, three DOWNs and A the friends page (22 rows in id order,
# the sample state's friends at levels 0 to 7, those not met "？？？");
# eight DOWNs to ゴロウ, his name, place, text and
# marks, and A opens his photo; B closes it, B the page and B the menu.
gps=$out/gps
mkdir -p "$gps"
{
  echo "120-122 pad0 - stick=127,0"
  echo "126-129 pad0 - stick=0,127"
  for f in $(seq 150 12 402); do echo "$f wpad0 A"; done
  echo "450 wpad0 MINUS"
  echo "490 wpad0 MINUS"
  echo "520 pad0 Y"
  for f in 545 555 565; do echo "$f pad0 DOWN"; done
  echo "575 pad0 A"
  for f in $(seq 640 6 682); do echo "$f pad0 DOWN"; done
  echo "700 pad0 A"
  for f in 760 790 820; do echo "$f pad0 B"; done
} >"$gps/input.txt"
shots_run "$gps" 480:gps_map 630:friends 740:friend_photo 'transcript=friendship 9 1 -> 3' \
  'trace=menu page 31 mark 314 236 angle -3.014' 'trace=menu page 31 gps key' 'trace=menu page 32 friends 22' \
  'trace=menu page 32 photo 9 shown' -- "${run[@]}" --frames 850 --input "$gps/input.txt"
grep '^menu page 3[12] ' "$gps/trace.txt" || true
echo "run.sh: the GPS map, the player's mark by the crossroads turned as the party faces: $gps/gps_map.png"
echo "run.sh: the friends page on its first eight rows, their levels, friend 7 not met: $gps/friends.png"
echo "run.sh: ゴロウ's row with his marks, his text and his photo: $gps/friend_photo.png"
# The books, a run of the sample scene with input of its own: the walk of
# tests/scene/shop_tst01.txt onto the platform's north edge, past the
# shopkeeper to the scribe beside it; A through its talk: word 4's message
# registers the word, work 4's the work, and each of the party's three
# gains an artistic point (a 999106 each, in slot order). Then Y opens the
# menu, LEFT to the cards, DOWN to the word list (card 250) and A; A opens
# word 1's page, RIGHT steps to word 3 (the next known one), B twice back to
# the cards. DOWN to the enemy book (card 248), A, B; DOWN to the art
# catalogue (card 249), A, DOWN three times to work 4 and A open its page
# (no picture: the placeholder), RIGHT wraps to work 1 (its compressed
# picture); B three times closes the menu.
bk=$out/books
mkdir -p "$bk"
cat >"$bk/input.txt" <<'END'
120-133 pad0 - stick=-127,25
145-146 pad0 - stick=-25,127
240-241 pad0 - stick=0,-127
260-269 pad0 - stick=-127,127
270-276 pad0 - stick=-127,60
280-282 pad0 - stick=-127,-127
286-288 pad0 - stick=-127,127
290-296 pad0 - stick=-30,127
310-320 pad0 - stick=127,0
350-355 pad0 - stick=-127,-127
359 pad0 - stick=0,127
375 wpad0 A
405 wpad0 A
435 wpad0 A
465 wpad0 A
495 wpad0 A
525 wpad0 A
570 pad0 Y
595 pad0 LEFT
605 pad0 DOWN
615 pad0 A
655 pad0 A
695 pad0 RIGHT
710 pad0 B
750 pad0 B
770 pad0 DOWN
780 pad0 A
820 pad0 B
850 pad0 DOWN
860 pad0 A
895 pad0 DOWN
901 pad0 DOWN
907 pad0 DOWN
916 pad0 A
956 pad0 RIGHT
986 pad0 B
1026 pad0 B
1056 pad0 B
END
shots_run "$bk" 460:books_artistic_1 485:books_artistic_2 650:books_words 705:books_word 815:books_enemies \
  890:books_catalogue 945:books_work_placeholder 975:books_work_picture 'transcript=talk end "書記" uid 221' \
  'trace=word register 4' 'trace=catalogue register 4' 'trace=catalogue artistic 1' 'trace=catalogue artistic 2' \
  'trace=catalogue artistic 3' 'trace=menu page 35 start' 'trace=menu page 37 start 1' 'trace=menu page 33 start' \
  'trace=menu page 34 start' 'trace=menu page 38 start 4' 'trace=catalogue picture 1 loaded' 'trace=menu ret 1' -- \
  "${run[@]}" --frames 1080 --input "$bk/input.txt"
grep '^message 999106 ' "$bk/transcript.txt" || true
echo "run.sh: the scribe's talk, work 4 registered, タヴリン's artistic point: $bk/books_artistic_1.png"
echo "run.sh: and ミラ's, in slot order: $bk/books_artistic_2.png"
echo "run.sh: the word list, five words known (ことば4 new), the rest ？？？: $bk/books_words.png"
echo "run.sh: word 3's page: $bk/books_word.png"
echo "run.sh: the enemy book, the sample kills, a star for 1000, ？？？ in both columns: $bk/books_enemies.png"
echo "run.sh: the art catalogue, works 1 to 4 known (港の朝 new): $bk/books_catalogue.png"
echo "run.sh: work 4's page, no picture, the placeholder: $bk/books_work_placeholder.png"
echo "run.sh: work 1's page with its picture: $bk/books_work_picture.png"
# The settings and key pages, a headless run of their own on tst01 (the
# sample state holds wallpapers 2 and 3 in the bag and 4 as the second
# member's battle item, six kinds of secret key, five of key 12, and story
# flag 4): Y opens the menu, LEFT twice and DOWN to "せってい", A opens the
# page; LEFT turns the music down (the master volume follows at once), six
# DOWNs and LEFT take the wallpaper row from 1 round to 4, loaded after its
# wait; B back to the menu, which wears it; UP to "ひみつキー", A opens the
# key page, four DOWNs to key 12, A shows its three offers, A takes the
# first, A answers yes and A acknowledges; B three times closes.
sk=$out/settings_keys
mkdir -p "$sk"
cat >"$sk/input.txt" <<'END'
120      pad0  Y
150      pad0  LEFT
170      pad0  LEFT
190      pad0  DOWN
205      pad0  A
260      pad0  LEFT
270      pad0  DOWN
276      pad0  DOWN
282      pad0  DOWN
288      pad0  DOWN
294      pad0  DOWN
300      pad0  DOWN
320      pad0  LEFT
410      pad0  B
450      pad0  UP
460      pad0  A
500      pad0  DOWN
506      pad0  DOWN
512      pad0  DOWN
518      pad0  DOWN
530      pad0  A
560      pad0  A
590      pad0  A
620      pad0  A
650      pad0  A
690      pad0  B
730      pad0  B
770      pad0  B
END
shots_run "$sk" 350:settings_wallpaper 445:menu_wallpaper 550:key_offers \
  'trace=menu settings option 0 = 4' 'trace=bgm master 0.53' 'trace=menu settings wallpaper 4 loaded' \
  'trace=menu page 41 exchange key 12 item 1 price 1: keys 4 bag 1' 'transcript=item 1 0 -> 1' -- \
  "${run[@]}" --frames 820 --input "$sk/input.txt"
grep '^menu settings \|^bgm master \|^menu page 41 exchange ' "$sk/trace.txt" || true
echo "run.sh: the settings page, music at 4, wallpaper 4 (a member's battle item) behind it: $sk/settings_wallpaper.png"
echo "run.sh: the menu wearing wallpaper 4: $sk/menu_wallpaper.png"
echo "run.sh: the key page, key 12's three offers: $sk/key_offers.png"
# The shops, a headless run of its own on tst01: Y opens the field menu,
# RIGHT twice to "ネット", A on "ショップ": refused (720040-720042, no
# purchase yet), three presses and B close the menu. Then, 300 frames
# later than in tests/scene/shop_tst01.txt (its input, shifted), the walk
# onto the platform's north edge to the shopkeeper: its talk opens scene
# shop 6's front; A buys, DOWN and A pick 回復薬Ａ, RIGHT makes two and A
# decides, yes: this first purchase explains the points (flag 3776) before
# the two points earned. B back to the front, "持ち物を売る": one 回復薬Ａ
# sold from the bag tab (by kind), RIGHT to the leader's tab, its 回復薬
# sold too; B twice closes the shop, the shopkeeper thanks (the shop
# answered 3); the scribe's talk beside it. Y, RIGHT twice, A on
# "ショップ": now the net shop's front, its row chosen by the leader's level.
shop=$out/shop
mkdir -p "$shop"
{
  printf '120 pad0 Y\n150 pad0 RIGHT\n170 pad0 RIGHT\n190 pad0 A\n230 pad0 A\n270 pad0 A\n310 pad0 A\n350 pad0 B\n'
  grep -v '^#' tests/scene/shop_tst01.txt |
    awk '{ n = split($1, r, "-"); $1 = n > 1 ? (r[1] + 300) "-" (r[2] + 300) : $1 + 300; print }'
  printf '1880 pad0 Y\n1910 pad0 RIGHT\n1930 pad0 RIGHT\n1950 pad0 A\n'
} >"$shop/input.txt"
shots_run "$shop" 220:netshop_refused 745:shop_front 815:shop_quantity 1020:shop_points 1262:shop_bag \
  1420:shop_member 2020:netshop_front 'transcript=message 720040 "vurediネットショップは　ただいま　準備中です。"' \
  'transcript=talk begin "店番" uid 220' 'trace=shop bought item 63 x2: purse 210 bank 0 points 2' \
  'transcript=flag 3776 on' 'trace=shop sold item 63 x1 from the bag for 50' \
  'trace=shop sold item 52 x1 from member 1 for 20' 'trace=shop 6: 3' 'trace=menu page 22 start shop 10' -- \
  "${run[@]}" --frames 2030 --input "$shop/input.txt"
grep '^shop \|^menu page 2[2678] start ' "$shop/trace.txt" || true
grep '^message 72000[59] \|^message 72004[0-2] \|^money \|^bank \|^coupon \|^item 63 \|^flag 3776 ' "$shop/transcript.txt" || true
echo "run.sh: the net shop refused before any purchase: $shop/netshop_refused.png"
echo "run.sh: the shopkeeper's shop 6, its front, \"とじる\" in the bar: $shop/shop_front.png"
echo "run.sh: the buying list, 回復薬Ａ in the quantity step, two for 210: $shop/shop_quantity.png"
echo "run.sh: the first purchase explaining the points: $shop/shop_points.png"
echo "run.sh: the bag tab by kind, 回復薬Ａ in the quantity step: $shop/shop_bag.png"
echo "run.sh: the leader's tab with its 回復薬: $shop/shop_member.png"
echo "run.sh: the net shop's front from the field menu, open after the purchase: $shop/netshop_front.png"
# The point exchange and the bank, from tst01's field menu with 300 points
# (the set-up scene tspoints; its input is tests/scene/points_bank_tspoints.txt):
# Y, RIGHT three times to "その他", DOWN to "買物ポイント", A; DOWN to 回復薬
# (100 points), A, RIGHT (two), A and yes: two in the bag for 200 points.
# B, LEFT to "ネット", DOWN to "バンク", A: LEFT to the tens digit, DOWN five
# times and A: 50 deposited after yes; A opens the bank again on the new
# purse and account.
pb=$out/points_bank
mkdir -p "$pb"
shots_run "$pb" 345:points_quantity 650:bank_question 780:bank_again \
  'trace=points exchanged item 52 x2 for 200: points 100' 'transcript=coupon 300 -> 100' \
  'trace=bank written: money 12295 bank 67940' 'trace=bank open: purse 12295 balance 67940, 5 digits' -- \
  "${gamehost[@]}" --scene tspoints --frames 860 --input tests/scene/points_bank_tspoints.txt
grep '^points \|^bank ' "$pb/trace.txt" || true
grep '^message 72002[56] \|^message 99920[24] \|^money \|^bank \|^coupon \|^item 52 ' "$pb/transcript.txt" || true
echo "run.sh: the point exchange, two 回復薬 for 200 of 300 points: $pb/points_quantity.png"
echo "run.sh: the bank asking to deposit 50, the cursor on the tens digit: $pb/bank_question.png"
echo "run.sh: the bank opened again, purse 12295 and account 67940: $pb/bank_again.png"
# The TV, a run of its own through the set-up scene tsst16 (the TV allowed,
# then tst01; its input is tests/scene/tv_tsst16.txt): Y opens the field
# menu, RIGHT twice to "ネット", DOWN twice to "テレビ", A: the channel list
# of tst01's region. Programme 2 ("ネコの夢") plays its first episode with
# its pictures; programme 20 ("テニス中継") loops its movie on the set
# until its last message closes; programme 13 ("ダンス教室") swaps the
# field for the stage, the dancer shows the first lesson's moves, and tst01
# comes back as it was.
tv=$out/tv
mkdir -p "$tv"
shots_run "$tv" 315:tv_list 450:tv_picture 900:tv_movie 1400:tv_stage 1750:tv_back \
  'trace=tv picture tv_cat_dream_003 pack 1 handle 3' 'trace=tv dance motion 204' \
  'trace=tv watched programme 13 episode 1' -- \
  "${gamehost[@]}" --scene tsst16 --frames 1760 --input tests/scene/tv_tsst16.txt
grep '^tv list row \|^tv picture \|^tv movie \|^tv stage \|^tv watched ' "$tv/trace.txt" || true
echo "run.sh: the channel list of tst01's region, six programmes, programme 2 chosen: $tv/tv_list.png"
echo "run.sh: programme 2's picture tv_common_003 on the set: $tv/tv_picture.png"
echo "run.sh: programme 20's movie looping on the set: $tv/tv_movie.png"
echo "run.sh: the dance stage mid-lesson, the dancer before the back wall: $tv/tv_stage.png"
echo "run.sh: the channel list again, the three watched without their marks: $tv/tv_back.png"

# The enemy book's 3D viewer, a run of its own in tst01 (the sample kills):
# Y opens the menu, LEFT to the cards, DOWN twice to "ダークローグブック", A
# opens the list, A on entry 1: its figure turns in its idle motion under
# the fixed light beside its data; RIGHT to entry 2 (its model's own
# motion), entry 3 and entry 15 (no model pack: the panel alone, two item
# icons), each appearing once its pack has loaded; B three times closes.
bv=$out/book_viewer
mkdir -p "$bv"
printf '120 pad0 Y\n145 pad0 LEFT\n155 pad0 DOWN\n165 pad0 DOWN\n175 pad0 A\n215 pad0 A\n290 pad0 RIGHT\n340 pad0 RIGHT\n400 pad0 RIGHT\n420 pad0 B\n460 pad0 B\n490 pad0 B\n' >"$bv/input.txt"
shots_run "$bv" 280:viewer_entry1 330:viewer_entry2 390:viewer_entry3 415:viewer_entry15 \
  'trace=menu page 39 start 1' 'trace=enemy viewer load 1 entry 1 built' 'trace=enemy viewer load 2 entry 2 built' \
  'trace=enemy viewer load 4 entry 15 missing' 'trace=menu ret 1' -- \
  "${run[@]}" --frames 510 --input "$bv/input.txt"
grep '^enemy viewer ' "$bv/trace.txt" || true
echo "run.sh: entry 1's figure in its idle motion beside its data: $bv/viewer_entry1.png"
echo "run.sh: entry 2 in its model's own motion, farther off: $bv/viewer_entry2.png"
echo "run.sh: entry 3, a small figure brought near by its row's scale: $bv/viewer_entry3.png"
echo "run.sh: entry 15 without a model pack, its two item icons and 999 defeated: $bv/viewer_entry15.png"
# The trial fighter 腕試し of tst01 (south-east of the start, off the
# other runs' paths), a run of its own with the nunchuk: south and east
# into it, A talks to it; its offer, A takes the arrow's "まとめて", then
# the formation battle of row 120 in place: the field captured and held as the arena loads, the party
# of three against the formation, each member's turn taken by a tilt of the
# stick (a middle charge, thrown on the release) and A, until the last
# enemy falls with the clock nearly run out; the win and reward messages,
# then the field back where the talk was, and the fighter's line for a win.
trial=$out/trial
mkdir -p "$trial"
printf '1 wpad0 - ext=nunchuk\n120-125 wpad0 - stick=0,-127\n132-142 wpad0 - stick=-127,0\n150 wpad0 A\n210 wpad0 A\n' \
  >"$trial/input.txt"
for f in $(seq 420 16 3695); do printf '%s-%s wpad0 - stick=127,0\n%s wpad0 A\n' $((f - 9)) $((f - 1)) "$f"; done >>"$trial/input.txt"
echo "3710 wpad0 A" >>"$trial/input.txt"
shots_run "$trial" 205:trial_offer 222:trial_loading 440:trial_arena 3550:trial_win 3706:trial_back \
  'transcript=message 990150 "うでだめしだ！\nまとめて　かかって　こい！"' 'trace=battle start 120 map btl01 kind 0 mode 1' \
  'trace=battle end won' 'trace=battle end 120 1 0: 1' 'transcript=message 990151 "まいった！\nつよいな　きみたちは。"' -- \
  "${run[@]}" --frames 3740 --input "$trial/input.txt"
if grep -q '^dev: ' "$trial/trace.txt"; then
  echo "run.sh: the trial battle run wrote development lines (see $trial/trace.txt)" >&2
  exit 1
fi
grep '^battle start \|^battle end \|^battle result \|^enemy book kill ' "$trial/trace.txt" || true
echo "run.sh: the trial fighter's offer and its choice: $trial/trial_offer.png"
echo "run.sh: the captured field held up as the formation's arena loads: $trial/trial_loading.png"
echo "run.sh: the party of three before the formation, a throw under way: $trial/trial_arena.png"
echo "run.sh: the win message of the grade the time left gives, the party alone in the arena: $trial/trial_win.png"
echo "run.sh: the field back, the fighter's line for the win: $trial/trial_back.png"
# The states and the parts' item hits, a battle of its own: btst01 with
# row 125's module in its place (btstparts, on a disc of links as the
# formation's): the green ball entered poisoned (a violet ball floats over
# its head) and loses 1 HP at the end of each of its guards, the red crate
# entered with its attack raised (an orange band round its foot); the
# leader, put under overlimit as the battle starts, throws with the stick
# held (a full charge) every 120 frames; each hit fires the three item
# parts its bonbon wears (forces 150, 152 and 156, two frames apart: the
# struck ball tinted by each, a 6 over it for each); after its third throw
# the overlimit turns into speed_down and the next turn comes later. No
# development line.
sp=$out/states
mkdir -p "$sp"
cp -al "$b/disc" "$sp/disc"
rm "$sp/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btstparts.dll" "$sp/disc/dll/scp_src/btst01.dll"
echo "1 wpad0 - ext=nunchuk" >"$sp/input.txt"
for f in $(seq 290 40 800); do printf '%s-%s wpad0 - stick=127,0\n%s wpad0 A\n' $((f - 30)) $((f - 1)) "$f"; done >>"$sp/input.txt"
shots_run "$sp" 280:states_visuals 315:states_throw 354:states_parts 484:states_guarding \
  'trace=battle start 125 map btl01 kind 0 mode 1' 'trace=battle state ene 3 0 1 visual poison started' \
  'trace=battle state ene 5 0 1 visual atk_up started' 'trace=battle state ene 3 0 1 poison tick 1' \
  'trace=bonbon item 105 fired force 150 targets 1' 'trace=bonbon item 107 fired force 156 targets 1' \
  'trace=battle state pc 0 overlimit into speed_down time -1 actc 3 visual on' \
  'trace=battle state pc 0 visual overlimit stopped' -- \
  "$b/src/gamehost" --disc "$sp/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 800 --input "$sp/input.txt"
if grep -q '^dev: \|^param miss text$' "$sp/trace.txt"; then
  echo "run.sh: the states run wrote development lines or a miss (see $sp/trace.txt)" >&2
  exit 1
fi
grep '^battle state \|^bonbon item \|^state parts \|^battle turn pc 0 result ' "$sp/trace.txt" || true
echo "run.sh: the poison over the green ball's head, the raised attack round the crate's foot: $sp/states_visuals.png"
echo "run.sh: the leader's full-charge throw flying at the poisoned ball: $sp/states_throw.png"
echo "run.sh: the parts' item hits on the struck ball, tinted, a 6 for each over it: $sp/states_parts.png"
echo "run.sh: both guarding, the visuals following the pressed ball and crate: $sp/states_guarding.png"
# The move-toward-target effect in the browser: the developer menu as in
# the effects' run below, " Effect", DOWN to "tgtz.bin", A: the green box
# on its model's travelling node, measured toward the origin (its set-up
# traced), no development line.
tg=$out/effect_tgtz
mkdir -p "$tg"
{
  echo "120 pad0 A"
  echo "320 pad0 Z"
  f=324
  for k in DOWN DOWN DOWN DOWN DOWN DOWN DOWN A DOWN DOWN DOWN DOWN DOWN DOWN DOWN RIGHT B UP A DOWN A; do
    echo "$f pad0 $k"
    f=$((f + 4))
  done
} >"$tg/input.txt"
shots_run "$tg" 450:browser_tgtz 'trace=effect play viewer tgtz.bin' \
  'trace=effect tgtz 0 travel 10.00 scale 0.500 target 0.0 0.0 0.0' -- \
  "${gamehost[@]}" --frames 456 --input "$tg/input.txt"
if grep -q '^dev: .*btl_tgtz' "$tg/trace.txt"; then
  echo "run.sh: the browser's tgtz.bin showed a development line (see $tg/trace.txt)" >&2
  exit 1
fi
echo "run.sh: the effect browser playing tgtz.bin, the box on its travelling node: $tg/browser_tgtz.png"
# The aura, a battle of its own: btst01 with row 28's module in its place
# (btst28, on a disc of links as the formation's): the rare gold ball
# spins down from above, drifts over two waypoints to a free slot and
# stands there bobbing; the aim moved left finds it, and a small throw at it
# bursts it into its force ファイア, cast for the party on the training ball,
# while it sinks away.
au=$out/aura
mkdir -p "$au"
cp -al "$b/disc" "$au/disc"
rm "$au/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btst28.dll" "$au/disc/dll/scp_src/btst01.dll"
printf '450 wpad0 - ext=classic classic=LEFT\n457-459 wpad0 - cstick=127,0\n' >"$au/input.txt"
shots_run "$au" 146:aura_field 206:aura_wipe 258:aura_descent 455:aura_standing 525:aura_burst \
  'trace=battle aura landed at -34.1 20.4 after 63 frames' 'trace=battle aura stop begun at -40.8 54.6' \
  'trace=battle aura burst slot 2 force 1 targets 1' -- \
  "$b/src/gamehost" --disc "$au/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 580 --input "$au/input.txt"
grep '^battle aura ' "$au/trace.txt" || true
rm -rf "$au/disc"
# Then row 33 (btst33): the same aura, the training ball on B 3 behind its
# landing point. A small throw at the ball as the aura lands meets the
# aura setting off: aimed at another, it only knocks it about; the aura
# reels back up the arena, spinning, and plans a new path.
aus=$au/struck
mkdir -p "$aus"
cp -al "$b/disc" "$aus/disc"
rm "$aus/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btst33.dll" "$aus/disc/dll/scp_src/btst01.dll"
printf '266-268 wpad0 - ext=classic cstick=0,127\n' >"$aus/input.txt"
shots_run "$aus" 323:aura_struck 332:aura_reeled \
  'trace=battle aura hit body power 0.06 at -23.2 33.0' \
  'trace=battle aura knock-back s 2.47 n 2 spin 1 from -23.2 33.0' -- \
  "$b/src/gamehost" --disc "$aus/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 356 --input "$aus/input.txt"
grep '^battle aura \(hit\|knock-back\|path\)' "$aus/trace.txt" || true
rm -rf "$aus/disc"
echo "run.sh: the aura spinning down above its shadow: $au/aura_descent.png"
echo "run.sh: the aura standing on its slot, aimed at: $au/aura_standing.png"
echo "run.sh: the throw bursting it: $au/aura_burst.png"
echo "run.sh: the aura struck by a throw at the training ball: $aus/aura_struck.png"
echo "run.sh: the aura reeled back up the arena, spinning: $aus/aura_reeled.png"

# The boss, a battle of its own: btst01 with row 30's module in its place
# (btst30, on a disc of links): the intro under its cut-in camera, the shield
# sparking under the throws, START on the pad felling each of the first
# three forms (a change under its cut-in each), the bits riding their
# carrier and acting, thrown at one by one, then the body; the final defeat
# and the battle won.
bo=$out/boss
mkdir -p "$bo"
cp -al "$b/disc" "$bo/disc"
rm "$bo/disc/dll/scp_src/btst01.dll"
cp "$b/disc/dll/scp_src/btst30.dll" "$bo/disc/dll/scp_src/btst01.dll"
{
  echo "1 wpad0 - ext=nunchuk"
  for f in $(seq 450 10 1580); do
    echo "$((f - 3))-$((f - 1)) wpad0 - stick=127,0"
    echo "$f wpad0 A"
  done
  printf '529 pad0 START\n649 pad0 START\n769 pad0 START\n'
} >"$bo/input.txt"
shots_run "$bo" 490:boss_shield 1010:boss_bits \
  'trace=camera cut-in eye -21.5 -60.0 -44.0' 'trace=boss shield sparks 1' 'trace=boss form 237' 'trace=boss glide ended bits 3' \
  'trace=boss defeated ene_smf 4' 'trace=battle end won' -- \
  "$b/src/gamehost" --disc "$bo/disc" --nand "$b/nand" --host "$b/host" --scene btst01 --frames 1615 --input "$bo/input.txt"
grep '^boss ' "$bo/trace.txt" || true
rm -rf "$bo/disc"
echo "run.sh: the shield up round the boss, a throw sparking on it: $bo/boss_shield.png"
echo "run.sh: the four bits riding their carrier, seen from the last change's cut-in: $bo/boss_bits.png"

# The trial fighter's other choice, "なかまと" (DOWN, then A): the ally,
# character 4, takes the third member's place and story flag 9 is set for
# the battle of row 29 (two dodging balls, the rare enemy at its highest
# chance). The gold aura spins down; the ally heals member 2, whom the
# sample state leaves at 4 of 22 HP, then charges (sound 118), leaps at
# the nearest ball, strikes it with a number and leaps back. Standing on
# its slot, the aura is aimed at (LEFT) and a small throw bursts it into
# ライトニング for the party on both balls; the ally fells them, and with the
# field back the party and flag 9 are as before and the fighter says its
# line for the win. Only the sparkle's development line is expected (its
# effect is not on the disc).
al=$out/ally
mkdir -p "$al"
{
  printf '1 wpad0 - ext=nunchuk\n120-125 wpad0 - stick=0,-127\n132-142 wpad0 - stick=-127,0\n150 wpad0 A\n'
  printf '195 wpad0 DOWN\n210 wpad0 A\n652 wpad0 LEFT\n659-661 wpad0 - stick=127,0\n662 wpad0 A\n'
  for f in $(seq 1760 30 1970); do echo "$f wpad0 A"; done
  echo "2000 wpad0 A"
} >"$al/input.txt"
shots_run "$al" 205:ally_offer 332:ally_descent 365:ally_heal 429:ally_leap 450:ally_strike 656:ally_aimed \
  740:ally_burst 1995:ally_back \
  'transcript=answer 0 "なかまと"' 'transcript=party 2 3 -> 4' 'transcript=int_flag 6 0 -> 1' \
  'transcript=flag 9 off' 'transcript=party 2 4 -> 3' 'transcript=message 990151 "まいった！\nつよいな　きみたちは。"' \
  'trace=battle start 29 map btl01 kind 0 mode 1' 'trace=battle entry pc 2 chara 4 hp 30/30 fp 0/0' \
  'trace=battle entry pc 1 chara 2 hp 4/22 fp 20/20' 'trace=npc 2 heal pc 1 uses today 1' 'trace=se play 118' \
  'trace=npc 2 leap off frames 16 strike at 11' 'trace=npc 2 strike hit' 'trace=npc 2 leap back frames 19' \
  'trace=battle aura landed at 27.4 119.5 after 63 frames' 'trace=battle aura stop begun at -40.7 52.9' \
  'trace=battle aura burst slot 5 force 19 targets 2' 'trace=battle end 29 1 0: 1' -- \
  "${run[@]}" --frames 2010 --input "$al/input.txt"
if grep '^dev: ' "$al/trace.txt" | grep -qvx 'dev: sparkle: effects/e000/e000 is not loaded'; then
  echo "run.sh: the ally's battle run wrote development lines (see $al/trace.txt)" >&2
  exit 1
fi
grep '^npc 2 \(heal\|target\|strike\|leap\)\|^battle aura \(landed\|stop begun\|burst\|end\)\|^battle end ' "$al/trace.txt" || true
echo "run.sh: the fighter's choice, the arrow on \"なかまと\": $al/ally_offer.png"
echo "run.sh: the gold aura spinning down over the arena: $al/ally_descent.png"
echo "run.sh: the ally's dish for the hurt member 2: $al/ally_heal.png"
echo "run.sh: the ally mid-leap at the nearest ball: $al/ally_leap.png"
echo "run.sh: the ally's strike, its number 12 over it: $al/ally_strike.png"
echo "run.sh: the aura standing on its slot, aimed at: $al/ally_aimed.png"
echo "run.sh: the force the burst cast, its cloud over both balls: $al/ally_burst.png"
echo "run.sh: the field back, the fighter's line for the win: $al/ally_back.png"
# The lunge, the element carried forward: the test scene tslunge in tst01's
# place (on a disc of links) gives the leader, standing by the white block,
# the party's lunge (motion 199) on the scene's frame 30. Its motion effect
# pushes the drawn leader along its heading, 20 units by the lunge's frame
# 12, and carries its blue ball with it, while the leader's place stays.
ln=$out/lunge
mkdir -p "$ln"
cp -al "$b/disc" "$ln/disc"
rm "$ln/disc/dll/scp_src/tst01.dll"
cp "$b/disc/dll/scp_src/tslunge.dll" "$ln/disc/dll/scp_src/tst01.dll"
shots_run "$ln" 122:lunge_mid 128:lunge_end \
  'trace=effect tgtz 1 travel 20.00 scale 0.881 target -25.1 0.0 15.0' \
  'trace=tslunge frame 0 pos 10.000 0.000 15.000 shift 0.000 0.000 0.000' \
  'trace=tslunge frame 12 pos 10.000 0.000 15.000 shift -19.427 0.000 -0.015' -- \
  "$b/src/gamehost" --disc "$ln/disc" --nand "$b/nand" --host "$b/host" --scene tst01 --frames 132
rm -rf "$ln/disc"
if grep -q '^dev: ' "$ln/trace.txt"; then
  echo "run.sh: the lunge's run wrote development lines (see $ln/trace.txt)" >&2
  exit 1
fi
grep '^tslunge frame \(0\|6\|12\) \|^effect tgtz ' "$ln/trace.txt" || true
echo "run.sh: the leader mid-lunge, its ball beside it: $ln/lunge_mid.png"
echo "run.sh: the lunge's end, leader and ball carried forward: $ln/lunge_end.png"
# The effects, two short runs: on tst02 the leader walks east over the
# floor patch at x 20..40, a puff of dust at its feet every 4 frames; then
# the developer menu (Z), " Viewer" with DispFrame on, and " Effect", whose
# browser plays "effects/bin/e001.bin" (the sparkle) at the leader, its
# name and frame at the lower left.
fx=$out/effects
mkdir -p "$fx"
echo "170-198 pad0 - stick=127,60" >"$fx/puffs.txt"
shots_run "$fx" 187:puffs 'trace=effect play 504 at 29.3 0.0 4.6' -- \
  "${gamehost[@]}" --scene tst02 --frames 200 --input "$fx/puffs.txt"
{
  echo "120 pad0 A"
  echo "320 pad0 Z"
  f=324
  for k in DOWN DOWN DOWN DOWN DOWN DOWN DOWN A DOWN DOWN DOWN DOWN DOWN DOWN DOWN RIGHT B UP A A; do
    echo "$f pad0 $k"
    f=$((f + 4))
  done
} >"$fx/browser.txt"
shots_run "$fx" 440:browser 'trace=effect play viewer e001.bin' -- \
  "${gamehost[@]}" --frames 460 --input "$fx/browser.txt"
echo "run.sh: puffs of dust at the leader's feet on tst02's patch: $fx/puffs.png"
echo "run.sh: the effect browser playing e001.bin, its name and frame: $fx/browser.png"
