#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each briefly on
# generated inputs, so that a target which stopped building or crashes at
# once is seen. Long fuzzing runs are done by hand (docs/build.md).
#   scripts/fuzz_smoke.sh [build-root]   (default build/fuzz-smoke)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/fuzz-smoke}
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
dirs=(fuzz)
for d in fuzz/*/; do [ -f "$d/CMakeLists.txt" ] && dirs+=("${d%/}"); done
for d in "${dirs[@]}"; do
  name=$(basename "$d")
  b="$out/$name"
  cmake --no-warn-unused-cli -S "$d" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    "${launcher[@]}" >/dev/null
  cmake --build "$b" -j "$jobs" >"$b/build.log" 2>&1 ||
    { echo "fuzz smoke: $name does not build"; grep -E "error|undefined" "$b/build.log" | head -30; exit 1; }
  for t in "$b"/fuzz_*; do
    [ -x "$t" ] && [ -f "$t" ] || continue
    [[ $(nm "$t" 2>/dev/null) == *' T LLVMFuzzerTestOneInput'* ]] || continue  # seed writers
    mkdir -p "$b/smoke"
    "$t" -runs=2000 -max_len=4096 -seed=1 "$b/smoke" >"$b/$(basename "$t").log" 2>&1 ||
      { echo "fuzz smoke: $(basename "$t") failed"; tail -30 "$b/$(basename "$t").log"; exit 1; }
    echo "fuzz smoke: $(basename "$t") ok"
  done
done
