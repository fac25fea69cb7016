#!/usr/bin/env bash
# The helpers of scripts/run.sh (scripts/run_lib.sh): which command the
# extra arguments go after, and a run's pictures named only when its trace
# and transcript hold what they claim. gamehost is stood in for by a
# function that writes what it was asked for: the trace lines of $TRACE_LINES.
set -uo pipefail
source "$1/scripts/run_lib.sh"
fails=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected '$2', got '$3'"; fails=$((fails + 1)); fi
}

gamehost=(gh --disc d)
run=(gh --disc d --scene tst01)
first_run --frames 300; first_headless --frames 300
check "the sample scene, frames given" "gh --disc d --scene tst01 --headless" "${first[*]}"
first_run --scene tst02; first_headless --scene tst02
check "another first scene" "gh --disc d --headless --frames 120" "${first[*]}"
first_run --load-slot 3 --headless
check "a saved game" "gh --disc d" "${first[*]}"

fake() {
  local dir="" shots=()
  while (($#)); do
    case $1 in
      --trace) printf '%s\n' "${TRACE_LINES[@]}" >"$2"; shift ;;
      --transcript) printf 'talk begin "X" uid 1\n' >"$2"; shift ;;
      --screenshot-dir) dir=$2; shift ;;
      --screenshot) shots+=("$2"); shift ;;
    esac
    shift
  done
  for s in "${shots[@]}"; do : >"$dir/frame$s.png"; done
}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
TRACE_LINES=("menu page 02 start 0" "menu page 03 start 0 extra")
( shots_run "$d" 5:five 'trace=menu page 02 start 0' 'transcript=talk begin "X" uid 1' -- fake ) 2>"$d/err"
check "claims held" "0 yes" "$? $([ -e "$d/five.png" ] && echo yes)"
( shots_run "$d" 6:six 'trace=menu page 03 start 0' -- fake ) 2>"$d/err"
check "a claim only part of a line" "1" "$?"
grep -q "no line 'menu page 03 start 0' in $d/trace.txt" "$d/err" || { echo "FAIL the refusal: $(cat "$d/err")"; fails=$((fails + 1)); }
( shots_run "$d" 7:seven 'transcript=talk end "X" uid 1' -- fake ) 2>"$d/err"
check "a missing transcript line" "1" "$?"
exit $((fails != 0))
