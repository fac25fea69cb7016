#!/usr/bin/env bash
# Runs gamehost headless over a copy of the disc with each file damaged in
# turn: missing, empty, truncated to half, its first 32 bytes zeroed, bytes
# flipped through it, 1 MB appended. Every run must carry on (exit 0) or end
# with a clear line (a non-zero exit with "fatal: " or "gamehost: " on
# standard error); a crash, a sanitizer report, a hang or a silent exit
# fails.
#   damaged_disc.sh GAMEHOST DISC [FRAMES]
# Cases listed in damaged_disc_pending.txt ("path damage" a line) are readers
# still being mended: their failures are shown but do not fail the run, and
# a listed case that passes is pointed out so the line can go.
set -uo pipefail
gamehost=${1:?gamehost}
disc=${2:?disc directory}
frames=${3:-90}
here=$(cd "$(dirname "$0")" && pwd)
pending_list="$here/damaged_disc_pending.txt"
work=$(mktemp -d "${TMPDIR:-/tmp}/gh_damaged.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

damages=(missing empty truncated header_zeroed bytes_flipped appended_1mb)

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
    none) ;;
  esac
}

# One case: prints "PASS|FAIL path damage: what happened".
run_case() {
  local rel=$1 kind=$2 dir
  dir=$(mktemp -d "$work/case.XXXXXX")
  cp -r "$disc" "$dir/disc"
  [ -n "$rel" ] && damage "$dir/disc/$rel" "$kind"
  timeout -s KILL 120 "$gamehost" --disc "$dir/disc" --nand "$dir/nand" --headless --unpaced \
    --frames "$frames" >"$dir/out" 2>"$dir/err"
  local code=$? verdict=PASS what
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
  else
    what="carries on ($(grep -c '^dev: ' "$dir/err") development lines)"
  fi
  echo "$verdict $rel $kind: $what"
  rm -rf "$dir"
}
export -f run_case damage
export work disc gamehost frames

# The undamaged disc first: it must carry on.
run_case "" none >"$work/results"
if ! grep -q "^PASS  none: carries on" "$work/results"; then
  echo "the undamaged disc does not run: $(cat "$work/results")"
  exit 1
fi

(cd "$disc" && find . -type f -printf '%P\n' | sort) | while read -r rel; do
  for kind in "${damages[@]}"; do echo "$rel $kind"; done
done | xargs -P "${GH_JOBS:-2}" -L 1 bash -c 'run_case "$0" "$1"' >>"$work/results"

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
done < <(tail -n +2 "$work/results" | sort -k2)
echo "$(($(wc -l <"$work/results") - 1)) damaged runs, $fails failed"
[ $fails -eq 0 ]
