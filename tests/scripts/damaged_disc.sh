#!/usr/bin/env bash
# Runs gamehost headless over a copy of the disc with each file damaged in
# turn: missing, empty, truncated to half, its first 32 bytes zeroed, bytes
# flipped through it, 1 MB appended; a module (".dll") also with every
# defined symbol's section index past the section table. A file the walk reads (found by the
# undamaged run) is walked missing, truncated and with bytes flipped: the leader walks through t01 into t02
# and back (the walk script of the scene tests), then the home menu is
# opened and closed; the walk of a file ends 60 frames after the undamaged
# walk last read it. A file the movie test scene reads is also played
# damaged; any other damage of a file a run reads is run for the first 60
# frames. The files no run reads are damaged all at once, one run a damage;
# so are, for their 60-frame runs, the files the 60-frame run does not open
# (the walk or the movie reads them later); when such a run fails, each of
# its files is run alone with that damage, so the failure names its file. Every run
# must carry on (exit 0) or end with a clear line (a non-zero exit with
# "fatal: " or "gamehost: " on standard error); a crash, a sanitizer report,
# a hang or a silent exit fails. A file the run reads that is missing while
# the run carries on must be said: with no development line it fails, unless
# damaged_disc_optional.txt lists it as read only when it is there.
#   damaged_disc.sh GAMEHOST DISC LISTS undamaged
#       the undamaged disc: the walk reaches t02 and comes back, the home
#       menu opens, the movie plays, the 60-frame run carries on; the files
#       each run opened are written into the folder LISTS (every file when
#       strace is missing), and the last frame the walk read each of them
#       (from the trace's "disc read" lines)
#   damaged_disc.sh GAMEHOST DISC LISTS K/N
#       part K of N of the cases (file and damage, in order, shared by
#       cost), after the undamaged run wrote LISTS
# Cases listed in damaged_disc_pending.txt ("path damage" a line) are readers
# still being mended: their failures are shown but do not fail the run, and
# a listed case that passes is pointed out so the line can go.
set -uo pipefail
gamehost=${1:?gamehost}
disc=${2:?disc directory}
lists=${3:?folder of file lists}
part=${4:?undamaged or K/N}
here=$(cd "$(dirname "$0")" && pwd)
pending_list="$here/damaged_disc_pending.txt"
optional_list="$here/damaged_disc_optional.txt"
work=$(mktemp -d "${TMPDIR:-/tmp}/gh_damaged.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

damages=(missing empty truncated header_zeroed bytes_flipped appended_1mb symbols_unsectioned)
# The damages a file the walk reads is walked with: a file gone, one cut
# short and one whose every part is slightly wrong reach every reader of the
# walk; the other damages are refused or read alike at the first load, so
# they take the 60-frame run. A module is linked when a scene or an object
# needs it, at any time of the walk: its symbols are walked damaged.
walk_damages=(missing truncated bytes_flipped symbols_unsectioned)
# The damages only modules ("*.dll") take.
symbol_damages=(symbols_unsectioned)
# A file no run opens (neither the walk nor the movie, whose lists the
# undamaged run writes; the 60-frame run's frames are the walk's first) is
# seen only by its name and size: the damages that change neither (header
# zeroed, bytes flipped) give the undamaged run again and are not run.
unread_damages=(missing empty truncated appended_1mb)

# The walk: into t02 by frame 330, back in t01 by 520; the home menu opens
# at 560 and closes at 600.
walk_frames=640
{
  cat "$here/../scene/walk_t01.txt"
  echo "560 wpad0 HOME"
  echo "600 wpad0 HOME"
} >"$work/walk.txt"
# A damaged file is walked until this many frames after the undamaged walk
# last read it (its reader has then taken it in and used it), never past the
# walk's end.
read_margin=60
# Files read early for a use later in the walk, as "path-prefix:frame": the
# home menu reads its files when the game starts and shows them when it
# opens (560) and closes (600).
late_uses=(HomeButton2/:600)
# The movie scene plays the full-screen movie (30 frames) and then loops
# the small one.
movie_frames=200
still_frames=60
# What a run costs, in frames: gamehost's start (the sanitizer's set-up, the
# disc's fonts and system files) counts as this many.
start_cost=150

damage() {  # damage FILE KIND
  local f=$1 size
  [ -e "$f" ] || return 0
  size=$(stat -c %s "$f")
  # The copy's files are links to the disc's: the damaged one gets a file
  # of its own first, so that the disc itself is never written.
  # When no copy can be made (a full disk), nothing is damaged: the link
  # would write through into the disc.
  [ "$2" = missing ] || { cp "$f" "$f.own" && mv -f "$f.own" "$f"; } || { rm -f "$f.own"; return 1; }
  case $2 in
    missing) rm -f "$f" ;;
    empty) : >"$f" ;;
    truncated) truncate -s $((size / 2)) "$f" ;;
    header_zeroed) dd if=/dev/zero of="$f" bs=1 count=$((size < 32 ? size : 32)) conv=notrunc status=none ;;
    bytes_flipped)
      # every 61st byte inverted, from byte 5 on
      python3 - "$f" <<'PY'
import sys
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
for i in range(5, len(b), 61):
    b[i] ^= 0xFF
open(p, 'wb').write(b)
PY
      ;;
    appended_1mb) head -c 1048576 /dev/urandom >>"$f" ;;
    symbols_unsectioned)
      # every symbol of the symbol table that lies in a section given the
      # index past the last section (ELF, 32-bit big-endian or 64-bit
      # little-endian)
      python3 - "$f" <<'PY'
import struct, sys
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
if b[:4] == b'\x7fELF':
    wide, e = b[4] == 2, '>' if b[5] == 2 else '<'
    shoff = struct.unpack_from(e + ('Q' if wide else 'I'), b, 40 if wide else 32)[0]
    shentsize, shnum = struct.unpack_from(e + 'HH', b, 58 if wide else 46)
    for i in range(shnum):
        sh = shoff + i * shentsize
        if struct.unpack_from(e + 'I', b, sh + 4)[0] != 2:
            continue
        off, size = struct.unpack_from(e + ('QQ' if wide else 'II'), b, sh + (24 if wide else 16))
        entsize = 24 if wide else 16
        for s in range(off, off + size - entsize + 1, entsize):
            at = s + (6 if wide else 14)
            if 0 < struct.unpack_from(e + 'H', b, at)[0] < shnum:
                struct.pack_into(e + 'H', b, at, shnum)
open(p, 'wb').write(b)
PY
      ;;
    none) ;;
  esac
}

# optional REL: REL matches a pattern of damaged_disc_optional.txt, a file
# read only when it is there.
optional() {
  local pattern _
  while read -r pattern _; do
    case $pattern in '#'* | '') continue ;; esac
    # shellcheck disable=SC2053
    [[ $1 == $pattern ]] && return 0
  done <"$optional_list"
  return 1
}

# damage_all DIR KIND LIST: every file named in LIST under DIR damaged by
# KIND (as damage does it; not symbols_unsectioned), in one process. The run
# opens none of these files, so the 1 MB appended is a hole: their sizes are
# what it can see.
damage_all() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, sys
root, kind, names = sys.argv[1], sys.argv[2], open(sys.argv[3]).read().split('\n')
for n in filter(None, names):
    p = os.path.join(root, n)
    b = bytearray(open(p, 'rb').read())
    os.unlink(p)  # a link to the disc's file: the damaged one is a file of its own
    if kind == 'missing':
        continue
    if kind == 'truncated':
        b = b[:len(b) // 2]
    elif kind == 'empty':
        b = b''
    elif kind == 'header_zeroed':
        b[:32] = bytes(min(len(b), 32))
    elif kind == 'bytes_flipped':
        for i in range(5, len(b), 61):
            b[i] ^= 0xFF
    with open(p, 'wb') as f:
        f.write(b)
    if kind == 'appended_1mb':
        os.truncate(p, len(b) + 1048576)
PY
}

# group_list REL KIND: the list of files a group case ("@unread", "@unseen")
# damages.
group_list() {
  if [ "$1" = @unread ]; then echo "$work/unread"; else echo "$work/unseen.$2"; fi
}

# One run of SCENARIO (walk, movie or still) over a copy of the disc with
# REL damaged by KIND ("@unread", "@unseen": every file of its group_list), for FRAMES
# frames when given; prints "PASS|FAIL path damage: what happened
# [scenario]" and leaves the trace in $work/trace.SCENARIO when REL is empty.
run_case() {
  local scenario=$1 rel=$2 kind=$3 dir frames args
  dir=$(mktemp -d "$work/case.XXXXXX")
  # Links, not copies: each damage gives its file a copy of its own.
  cp -rl "$disc" "$dir/disc"
  if [ "$scenario" = movie ]; then
    # The movie test scene in place of the map viewer, on the plain start.
    rm -f "$dir/disc/dll/scene268.dll"
    cp "$dir/disc/dll/tsmovie.dll" "$dir/disc/dll/scene268.dll"
    rm -f "$dir/disc/system/start_fld.txt"
    frames=$movie_frames args=""
  elif [ "$scenario" = walk ]; then
    frames=$walk_frames args="--input $work/walk.txt"
  else
    frames=$still_frames args=""
  fi
  [ -n "${4:-}" ] && frames=$4
  if [[ $rel == @* ]]; then
    damage_all "$dir/disc" "$kind" "$(group_list "$rel" "$kind")"
  elif [ -n "$rel" ]; then
    if ! damage "$dir/disc/$rel" "$kind"; then
      echo "FAIL $rel $kind: the copy's file could not be made its own, so it was not damaged [$scenario]"
      return
    fi
  fi
  # shellcheck disable=SC2086
  timeout -s KILL 120 "$gamehost" --disc "$dir/disc" --nand "$dir/nand" --headless --unpaced \
    --shots-only --frames "$frames" $args --trace "$dir/trace" >"$dir/out" 2>"$dir/err" </dev/null
  local code=$? verdict=PASS what
  if [ -z "$rel" ]; then
    # The files the undamaged run opens, seen by strace (the leak check
    # cannot run under it: that is the run above).
    if command -v strace >/dev/null; then
      ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 strace -f -qq -e trace=openat -o "$dir/opened" "$gamehost" \
        --disc "$dir/disc" --nand "$dir/nand2" --headless --unpaced --shots-only --frames "$frames" $args \
        >/dev/null 2>&1 </dev/null
      grep -o "$dir/disc/[^\"]*" "$dir/opened" | sed "s|^$dir/disc/||" | sort -u >"$lists/$scenario.txt"
    else
      (cd "$disc" && find . -type f -printf '%P\n' | sort) >"$lists/$scenario.txt"
    fi
    # The last frame at which the run read each file ("frame N begin" lines
    # date the "disc read PATH" lines after them).
    awk '$1 == "frame" && $3 == "begin" { f = $2 } $1 == "disc" && $2 == "read" { last[$3] = f }
      END { for (p in last) print p, last[p] }' "$dir/trace" | sort >"$lists/$scenario.frames"
  fi
  if grep -qE "Sanitizer|runtime error:" "$dir/err"; then
    verdict=FAIL what="sanitizer report: $(grep -m1 -E 'Sanitizer|runtime error:' "$dir/err")"
  elif [ $code -eq 137 ]; then
    verdict=FAIL what="hang (killed after 120 s)"
  elif [ $code -ge 128 ]; then
    verdict=FAIL what="crash (signal $((code - 128)))"
  elif [ $code -ne 0 ] && ! grep -qE "^(fatal|gamehost): " "$dir/err"; then
    verdict=FAIL what="silent exit $code"
  elif [ $code -ne 0 ]; then
    what="stops ($code): $(grep -m1 -E '^(fatal|gamehost): ' "$dir/err")"
  elif [ "$kind" = missing ] && grep -qxF "$rel" "$lists/$scenario.txt" 2>/dev/null &&
    ! grep -q '^dev: ' "$dir/err" && ! optional "$rel"; then
    verdict=FAIL what="carries on without the file and without a development line"
  else
    what="carries on ($(grep -c '^dev: ' "$dir/err") development lines)"
  fi
  [[ $rel == @* ]] && rel="$rel($(wc -l <"$(group_list "$rel" "$kind")"))"
  echo "$verdict $rel $kind: $what [$scenario${4:+ to frame $4}]"
  [ -z "$rel" ] && cp "$dir/trace" "$work/trace.$scenario"
  rm -rf "$dir"
}

if [ "$part" = undamaged ]; then
  mkdir -p "$lists"
  # Each scenario carries on undamaged and gets where it is meant to.
  fails=0
  # The scenarios run side by side: the sweep's parts wait for them.
  for scenario in walk movie still; do
    run_case "$scenario" "" none >"$work/undamaged.$scenario" &
  done
  wait
  for scenario in walk movie still; do
    line=$(cat "$work/undamaged.$scenario")
    echo "$line"
    case $line in "PASS  none: carries on"*) ;; *) fails=$((fails + 1)) ;; esac
  done
  expect() {  # expect SCENARIO TEXT: a trace line of the scenario starts with TEXT
    if ! grep -q "^$2" "$work/trace.$1" 2>/dev/null; then
      echo "FAIL: the undamaged $1 run never traced \"$2\""
      fails=$((fails + 1))
    fi
  }
  expect walk "map installed map/test/t01/t02"
  expect walk "elevator arrival 1 none"
  [ "$(grep -c '^map installed map/test/t01/t01' "$work/trace.walk" 2>/dev/null)" -ge 2 ] ||
    { echo "FAIL: the undamaged walk did not come back into t01"; fails=$((fails + 1)); }
  expect walk "home open channel"
  expect walk "disc read "
  expect movie "scene tsmovie full-screen movie ended"
  expect movie "scene tsmovie small movie at"
  [ $fails -eq 0 ]
  exit
fi

k=${part%/*} n=${part#*/}
for scenario in walk movie still; do
  [ -f "$lists/$scenario.txt" ] || { echo "no $lists/$scenario.txt: the undamaged run comes first"; exit 1; }
done
(cd "$disc" && find . -type f -printf '%P\n' | sort) >"$work/files"
# The files no run opens.
sort -u "$lists/walk.txt" "$lists/movie.txt" | comm -23 "$work/files" - >"$work/unread"
# Every case with the runs it takes ("file damage walk:FRAMES|still
# [movie]"; "@unread damage still" for the unread files together), in file
# order: one pass over the lists, not a search per case. A file the walk
# opens that it never read through the disc's reads (the trace has no date
# for it) is walked whole; one of late_uses is walked past its use. A
# 60-frame run of a file that run does not open (it sees only the file's
# name and size) is run with the others of its damage: "@unseen damage
# still", its files in $work/unseen.DAMAGE.
rm -f "$work"/unseen.*
awk -v walk="$lists/walk.txt" -v movie="$lists/movie.txt" -v frames="$lists/walk.frames" \
  -v still_list="$lists/still.txt" -v unseen="$work/unseen" \
  -v damages="${damages[*]}" -v walk_damages="${walk_damages[*]}" -v unread_damages="${unread_damages[*]}" \
  -v symbol_damages="${symbol_damages[*]}" -v walk_frames=$walk_frames -v margin=$read_margin \
  -v late_uses="${late_uses[*]}" '
  BEGIN {
    while ((getline l < walk) > 0) in_walk[l] = 1
    while ((getline l < movie) > 0) in_movie[l] = 1
    while ((getline l < still_list) > 0) in_still[l] = 1
    while ((getline l < frames) > 0) { split(l, a, " "); last[a[1]] = a[2] }
    nd = split(damages, d, " "); split(walk_damages, w, " "); for (i in w) walked[w[i]] = 1
    nu = split(unread_damages, u, " ")
    split(symbol_damages, y, " "); for (i in y) of_modules[y[i]] = 1
    nl = split(late_uses, lu, " ")
  }
  { for (i = 1; i <= nd; ++i) {
      if ((d[i] in of_modules) && $0 !~ /\.dll$/) continue
      runs = "still"
      if ($0 in in_walk) {
        if (d[i] in walked) {
          f = ($0 in last) ? last[$0] + margin : walk_frames
          for (j = 1; j <= nl; ++j) {
            split(lu[j], use, ":")
            if (index($0, use[1]) == 1 && f < use[2] + margin) f = use[2] + margin
          }
          runs = "walk:" (f < walk_frames ? f : walk_frames)
        }
      }
      else if ($0 in in_movie) runs = "still movie"
      else continue
      if (runs ~ /^still/ && !($0 in in_still) && !(d[i] in of_modules)) {
        print $0 > (unseen "." d[i])
        grouped[d[i]] = 1
        sub(/^still ?/, "", runs)
        if (runs == "") continue
      }
      print $0, d[i], runs
  } }
  END {
    for (i = 1; i <= nu; ++i) print "@unread", u[i], "still"
    for (i = 1; i <= nd; ++i) if (d[i] in grouped) print "@unseen", d[i], "still"
  }' "$work/files" >"$work/cases"
# The parts share the cases by their cost (frames run, each run's start
# counted as start_cost frames): the dearest case first, each to the part
# that holds least so far. Every part computes the same split.
awk -v still=$still_frames -v movie=$movie_frames -v start=$start_cost '
  { c = 0
    for (i = 3; i <= NF; ++i) c += start + ($i == "movie" ? movie : $i == "still" ? still : substr($i, 6))
    printf "%d %d %s\n", c, NR, $0 }' "$work/cases" | sort -k1,1nr -k2,2n | awk -v k="$k" -v n="$n" '
  { best = 1; for (p = 2; p <= n; ++p) if (load[p] < load[best]) best = p
    load[best] += $1
    if (best == k) print }' | sort -k2,2n | while read -r _ _ rel kind runs; do
  for run in $runs; do
    scenario=${run%%:*} frames=
    [ "$scenario" = walk ] && frames=${run#walk:}
    if [[ $rel == @* ]]; then
      # All the group's files at once; when that fails, each alone names
      # the file that fails.
      group=$(group_list "$rel" "$kind")
      [ -s "$group" ] || continue
      line=$(run_case still "$rel" "$kind")
      if [ "${line%% *}" = PASS ]; then
        echo "$line"
      else
        echo "GROUP ${line#FAIL }"
        while read -r f; do run_case still "$f" "$kind"; done <"$group"
      fi
    else
      run_case "$scenario" "$rel" "$kind" $frames
    fi
  done
done >"$work/results"

fails=0
while read -r verdict rel kind rest; do
  listed=0
  [ -f "$pending_list" ] && grep -qxF "$rel ${kind%:}" "$pending_list" && listed=1
  line="$rel $kind $rest"
  if [ "$verdict" = GROUP ]; then
    echo "failed with every unread file damaged alike, so each was run alone: $line"
  elif [ "$verdict" = FAIL ] && [ $listed -eq 1 ]; then
    echo "pending (reader being mended): $line"
  elif [ "$verdict" = FAIL ]; then
    echo "FAIL: $line"
    fails=$((fails + 1))
  elif [ $listed -eq 1 ]; then
    echo "passes now, drop it from damaged_disc_pending.txt: $line"
  else
    echo "ok: $line"
  fi
done < <(sort -k2 "$work/results")
echo "$(grep -vc '^GROUP' "$work/results") damaged runs in part $part, $fails failed"
[ $fails -eq 0 ]
