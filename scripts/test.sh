#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# nproc counts the processors this run may use (taskset -c 0,1: 2).
jobs=$(nproc)
# Compiles go through ccache when it is there: a run after an earlier one
# (CI on the same machine) rebuilds only what changed.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  # Paths under the checkout are hashed relative to the build folder (and no
  # unit's text names the checkout: tests/support/paths.h), so a clone in
  # another folder reuses what an earlier build there compiled.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  # With debug information ccache also hashes the build folder, unless told
  # not to: without it a clone elsewhere would compile everything again (its
  # objects' debug information then names the folder first built in).
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
# CI builds no benchmarks: no test runs them (bench/ is run by hand).
bench=()
[ -n "${CI:-}" ] && bench=(-DGH_BUILD_BENCH=OFF)
# Each stage's wall time, printed at the end (docs/build.md: the budget).
stages=()
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  stages+=("$(printf '%-16s %4d s' "$name" $((SECONDS - start)))")
}
for preset in default sanitize; do
  echo "== $preset"
  stage "configure $preset" cmake --preset "$preset" "${bench[@]}" >/dev/null
  stage "build $preset" cmake --build --preset "$preset" -j "$jobs"
  stage "ctest $preset" ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz targets"
stage "fuzz smoke" bash scripts/fuzz_smoke.sh
echo "== stage times ($jobs processors)"
printf '%s\n' "${stages[@]}"
printf '%-16s %4d s\n' total "$SECONDS"
