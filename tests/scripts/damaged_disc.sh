#!/usr/bin/env bash
# Runs gamehost headless over a copy of the disc with each file damaged in
# turn: missing, empty, truncated to half, its first 32 bytes zeroed, bytes
# flipped through it, 1 MB appended; a module (".dll") also with every
# defined symbol's section index past the section table. A file the walk reads (found by the
# undamaged run) is walked missing, truncated and with bytes flipped: the leader walks through t01 into t02
# and back (the walk script of the scene tests), then the home menu is
# opened and closed; a file the movie test scene reads is also played
# damaged; any other file is damaged under the first 60 frames. Every run
# must carry on (exit 0) or end with a clear line (a non-zero exit with
# "fatal: " or "gamehost: " on standard error); a crash, a sanitizer report,
# a hang or a silent exit fails. A file the run reads that is missing while
# the run carries on must be said: with no development line it fails, unless
# damaged_disc_optional.txt lists it as read only when it is there.
#   damaged_disc.sh GAMEHOST DISC LISTS undamaged
#       the undamaged disc: the walk reaches t02 and comes back, the home
#       menu opens, the movie plays; the files each run opened are written
#       into the folder LISTS (every file when strace is missing)
#   damaged_disc.sh GAMEHOST DISC LISTS K/N
#       part K of N of the cases (file and damage, in order; the K-th of
#       every N), after the undamaged run wrote LISTS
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
# they take the 60-frame run (a walk in the sanitizer build costs ten). A
# module is linked when a scene or an object needs it, at any time of the
# walk: its symbols are walked damaged.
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
# The movie scene plays the full-screen movie (30 frames) and then loops
# the small one.
movie_frames=200
still_frames=60

damage() {  # damage FILE KIND
  local f=$1 size
  size=$(stat -c %s "$f")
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

# One run of SCENARIO (walk or movie) over a copy of the disc with REL
# damaged by KIND; prints "PASS|FAIL path damage: what happened [scenario]"
# and leaves the trace in $work/trace.SCENARIO when REL is empty.
run_case() {
  local scenario=$1 rel=$2 kind=$3 dir frames args
  dir=$(mktemp -d "$work/case.XXXXXX")
  cp -r "$disc" "$dir/disc"
  if [ "$scenario" = movie ]; then
    # The movie test scene in place of the map viewer, on the plain start.
    cp "$dir/disc/dll/tsmovie.dll" "$dir/disc/dll/scene268.dll"
    rm -f "$dir/disc/system/start_fld.txt"
    frames=$movie_frames args=""
  elif [ "$scenario" = walk ]; then
    frames=$walk_frames args="--input $work/walk.txt"
  else
    frames=$still_frames args=""
  fi
  [ -n "$rel" ] && damage "$dir/disc/$rel" "$kind"
  # shellcheck disable=SC2086
  timeout -s KILL 120 "$gamehost" --disc "$dir/disc" --nand "$dir/nand" --headless --unpaced \
    --shots-only --frames "$frames" $args --trace "$dir/trace" >"$dir/out" 2>"$dir/err"
  local code=$? verdict=PASS what
  if [ -z "$rel" ]; then
    # The files the undamaged run opens, seen by strace (the leak check
    # cannot run under it: that is the run above).
    if command -v strace >/dev/null; then
      ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 strace -f -qq -e trace=openat -o "$dir/opened" "$gamehost" \
        --disc "$dir/disc" --nand "$dir/nand2" --headless --unpaced --shots-only --frames "$frames" $args \
        >/dev/null 2>&1
      grep -o "$dir/disc/[^\"]*" "$dir/opened" | sed "s|^$dir/disc/||" | sort -u >"$lists/$scenario.txt"
    else
      (cd "$disc" && find . -type f -printf '%P\n' | sort) >"$lists/$scenario.txt"
    fi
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
  echo "$verdict $rel $kind: $what [$scenario]"
  [ -z "$rel" ] && cp "$dir/trace" "$work/trace.$scenario"
  rm -rf "$dir"
}

if [ "$part" = undamaged ]; then
  mkdir -p "$lists"
  # Each scenario carries on undamaged and gets where it is meant to.
  fails=0
  # The two scenarios run side by side: the sweep's parts wait for both.
  for scenario in walk movie; do
    run_case "$scenario" "" none >"$work/undamaged.$scenario" &
  done
  wait
  for scenario in walk movie; do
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
  expect movie "scene tsmovie full-screen movie ended"
  expect movie "scene tsmovie small movie at"
  [ $fails -eq 0 ]
  exit
fi

k=${part%/*} n=${part#*/}
for scenario in walk movie; do
  [ -f "$lists/$scenario.txt" ] || { echo "no $lists/$scenario.txt: the undamaged run comes first"; exit 1; }
done
# Every case with the runs it takes ("file damage walk|still [movie]"), in
# file order: one pass over the lists, not a search per case.
(cd "$disc" && find . -type f -printf '%P\n' | sort) | awk -v walk="$lists/walk.txt" -v movie="$lists/movie.txt" \
  -v damages="${damages[*]}" -v walk_damages="${walk_damages[*]}" -v unread_damages="${unread_damages[*]}" \
  -v symbol_damages="${symbol_damages[*]}" '
  BEGIN {
    while ((getline l < walk) > 0) in_walk[l] = 1
    while ((getline l < movie) > 0) in_movie[l] = 1
    nd = split(damages, d, " "); split(walk_damages, w, " "); for (i in w) walked[w[i]] = 1
    split(unread_damages, u, " "); for (i in u) seen_unread[u[i]] = 1
    split(symbol_damages, y, " "); for (i in y) of_modules[y[i]] = 1
  }
  { for (i = 1; i <= nd; ++i) {
      if ((d[i] in of_modules) && $0 !~ /\.dll$/) continue
      runs = "still"
      if ($0 in in_walk) { if (d[i] in walked) runs = "walk" }
      else if ($0 in in_movie) runs = "still movie"
      else if (!(d[i] in seen_unread)) continue
      print $0, d[i], runs
  } }' >"$work/cases"
# The parts share the cases by their cost (a walk is ten 60-frame runs, the
# movie four): the dearest case first, each to the part that holds least so
# far. Every part computes the same split.
awk '
  { c = 0; for (i = 3; i <= NF; ++i) c += $i == "walk" ? 10 : $i == "movie" ? 4 : 1
    printf "%d %d %s\n", c, NR, $0 }' "$work/cases" | sort -k1,1nr -k2,2n | awk -v k="$k" -v n="$n" '
  { best = 1; for (p = 2; p <= n; ++p) if (load[p] < load[best]) best = p
    load[best] += $1
    if (best == k) print }' | sort -k2,2n | while read -r _ _ rel kind runs; do
  for scenario in $runs; do run_case "$scenario" "$rel" "$kind"; done
done >"$work/results"

fails=0
while read -r verdict rel kind rest; do
  listed=0
  [ -f "$pending_list" ] && grep -qxF "$rel ${kind%:}" "$pending_list" && listed=1
  line="$rel $kind $rest"
  if [ "$verdict" = FAIL ] && [ $listed -eq 1 ]; then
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
echo "$(wc -l <"$work/results") damaged runs in part $part, $fails failed"
[ $fails -eq 0 ]
