# The helpers of scripts/run.sh, apart so that a test can run them
# (tests/scripts/run_lib.sh).

# given OPTION ARGUMENTS...: whether OPTION is among the arguments.
given() {
  local o=$1 a
  shift
  for a in "$@"; do [ "$a" = "$o" ] && return 0; done
  return 1
}

# first_run ARGUMENTS...: sets first to the gamehost command that the
# arguments go after: the array run (which names the sample scene), or
# gamehost (the array) alone when the arguments choose the first scene
# themselves (--scene, or the saved game of --load-slot): gamehost refuses
# an option given twice.
first_run() {
  first=("${run[@]}")
  if given --scene "$@" || given --load-slot "$@"; then first=("${gamehost[@]}"); fi
}

# first_headless ARGUMENTS...: without a display, first gets --headless and
# 120 frames unless the arguments say so themselves.
first_headless() {
  given --headless "$@" || first+=(--headless)
  given --frames "$@" || first+=(--frames 120)
}

# One headless run whose pictures are kept: shots_run DIR FRAME:NAME ...
# [trace=LINE | transcript=LINE ...] -- GAMEHOST-ARGUMENTS. The trace and
# transcript go to DIR, frame FRAME is written as DIR/NAME.png. Each
# trace=/transcript= LINE is what the pictures claim (the page opened, the
# talk held, the move made): the run must have written it, as a whole line,
# before its pictures are named. A missing picture or claim stops the script.
shots_run() {
  local dir=$1 pairs=() claims=() shot=() p c
  shift
  while [ "$1" != "--" ]; do
    case $1 in
      trace=* | transcript=*) claims+=("$1") ;;
      *) pairs+=("$1") ;;
    esac
    shift
  done
  shift
  for p in "${pairs[@]}"; do shot+=(--screenshot "${p%%:*}"); done
  "$@" --headless --unpaced --trace "$dir/trace.txt" --transcript "$dir/transcript.txt" \
    --screenshot-dir "$dir" "${shot[@]}" --shots-only
  for p in "${pairs[@]}"; do
    if [ ! -e "$dir/frame${p%%:*}.png" ]; then
      echo "run.sh: no pictures were written (see $dir/trace.txt)" >&2
      exit 1
    fi
    mv "$dir/frame${p%%:*}.png" "$dir/${p#*:}.png"
  done
  for c in "${claims[@]}"; do
    if ! grep -qxF -- "${c#*=}" "$dir/${c%%=*}.txt"; then
      echo "run.sh: the run in $dir did not get where its pictures say: no line '${c#*=}' in $dir/${c%%=*}.txt" >&2
      exit 1
    fi
  done
}

