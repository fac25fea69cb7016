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
for preset in default sanitize; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz targets"
bash scripts/fuzz_smoke.sh
