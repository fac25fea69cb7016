#!/usr/bin/env bash
# Sets up, builds what a run needs (gamehost, its modules and the synthetic
# disc: the CMake target "game") and runs the game. Extra arguments go to
# gamehost (for example: --frames 300).
#
# Without a display and without arguments, the run passes the start-up
# warning with the A button, stops once the field is on screen, writes that
# frame as a PNG and names the file in its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
b=build/default
mkdir -p "$b/nand" "$b/host"
run=("$b/src/gamehost" --disc "$b/disc" --nand "$b/nand" --host "$b/host")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${run[@]}" "$@"
fi
if (($#)); then
  exec "${run[@]}" --headless --frames 120 "$@"
fi

# Headless: A on the remote every 20 frames (the warning takes a press from
# its 30th frame on; on the field it does nothing) and a capture every 4
# frames. Once the trace says the warning is done, the first capture two
# frames later is kept and the run is stopped.
out=$b/run
rm -rf "$out"
mkdir -p "$out/frames"
last=900
shots=()
for ((f = 40; f <= last; f += 20)); do echo "$f wpad0 A"; done >"$out/input.txt"
for ((f = 4; f <= last; f += 4)); do shots+=(--screenshot "$f"); done
"${run[@]}" --headless --unpaced --frames "$last" --input "$out/input.txt" --trace "$out/trace.txt" \
  --screenshot-dir "$out/frames" "${shots[@]}" &
pid=$!
pick=""
while kill -0 "$pid" 2>/dev/null; do
  if [ -z "$pick" ]; then
    done_at=$(awk '/^frame [0-9]+ begin/ { f = $2 } /^start-up warning done/ { print f; exit }' "$out/trace.txt" 2>/dev/null || true)
    [ -n "$done_at" ] && pick=$(((done_at + 2 + 3) / 4 * 4))
  fi
  # The capture after the kept one exists: the kept one is written whole.
  if [ -n "$pick" ] && [ -e "$out/frames/frame$((pick + 4)).png" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
  sleep 0.2
done
wait "$pid" 2>/dev/null || true
if [ -z "$pick" ]; then
  done_at=$(awk '/^frame [0-9]+ begin/ { f = $2 } /^start-up warning done/ { print f; exit }' "$out/trace.txt" || true)
  [ -n "$done_at" ] && pick=$(((done_at + 2 + 3) / 4 * 4))
fi
if [ -z "$pick" ] || [ ! -e "$out/frames/frame$pick.png" ]; then
  echo "run.sh: the field was not on screen within $last frames (see $out/trace.txt)" >&2
  exit 1
fi
mv "$out/frames/frame$pick.png" "$out/field.png"
rm -rf "$out/frames"
echo "run.sh: the field on screen at frame $pick: $out/field.png"
