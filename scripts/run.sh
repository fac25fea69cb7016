#!/usr/bin/env bash
# Sets up, builds gamehost and the synthetic disc, and runs the game.
# Extra arguments go to gamehost (for example: --frames 300).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
b=build/default
mode=()
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && mode=(--headless --frames 120)
mkdir -p "$b/nand" "$b/host"
exec "$b/src/gamehost" --disc "$b/disc" --nand "$b/nand" --host "$b/host" "${mode[@]}" "$@"
