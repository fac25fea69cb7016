#!/usr/bin/env bash
# Builds every libFuzzer target (one clang build of fuzz/) and runs each for
# 2,000 inputs grown from its seeds, so that a target which stopped building
# or crashes at once is seen. A target's seeds and longest input are those its
# name.smoke says (gh_fuzz_smoke in fuzz/gh_fuzz.cmake): files of the disc,
# of seed folders and of seed scripts. Long fuzzing runs are done by hand
# (docs/build.md).
#   scripts/fuzz_smoke.sh [build-dir] [disc]   (default build/fuzz-smoke, build/default/disc)
set -euo pipefail
shopt -s globstar  # DISC globs may say **/
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build/fuzz-smoke}
disc=${2:-build/default/disc}
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
[ -d "$disc" ] || echo "fuzz smoke: no disc at $disc, the targets run without its seeds"
cmake --no-warn-unused-cli -S fuzz -B "$out" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  "${launcher[@]}" >/dev/null
cmake --build "$out" -j "$jobs" >"$out/build.log" 2>&1 ||
  { echo "fuzz smoke: the fuzz targets do not build"; grep -E "error|undefined" "$out/build.log" | head -30; exit 1; }

# One target: its seeds gathered into smoke/NAME.seeds, then 2,000 runs
# (or the target's own count).
smoke_one() {
  local t=$1 name d seeds corpus max_len=4096 runs=2000 key val f p
  name=$(basename "$t")
  d=$(dirname "$t")
  seeds=$d/smoke/$name.seeds
  corpus=$d/smoke/$name.corpus
  rm -rf "$seeds" "$corpus"
  mkdir -p "$seeds" "$corpus"
  if [ -f "$t.smoke" ]; then
    while read -r key val; do
      case $val in /*) p=$val ;; *) p=$root/$val ;; esac
      case $key in
        max_len) max_len=$val ;;
        runs) runs=$val ;;
        disc)
          for f in "$disc"/$val; do
            [ -f "$f" ] && cp "$f" "$seeds/$(echo "${f#"$disc"/}" | tr / _)"
          done ;;
        dir) [ -d "$p" ] && find "$p" -maxdepth 1 -type f -exec cp -t "$seeds" {} + ;;
        writer)
          [ -d "$disc" ] || continue
          case $p in
            *.py) python3 "$p" "$disc" "$seeds" >/dev/null ;;
            *) bash "$p" "$disc" "$seeds" >/dev/null ;;
          esac ;;
      esac
    done <"$t.smoke"
  fi
  local start=$SECONDS
  if ! "$t" -runs="$runs" -max_len="$max_len" -seed=1 -artifact_prefix="$d/" "$corpus" "$seeds" >"$d/$name.log" 2>&1; then
    echo "fuzz smoke: $name failed"
    tail -30 "$d/$name.log"
    return 1
  fi
  echo "fuzz smoke: $name ok ($(ls "$seeds" | wc -l) seeds, max_len $max_len, $(grep -o 'cov: [0-9]*' "$d/$name.log" | tail -1), $((SECONDS - start)) s)"
}

targets=()
for t in $(find "$out" -name 'fuzz_*' -type f -perm -u+x | sort); do
  [[ $(nm "$t" 2>/dev/null) == *' T LLVMFuzzerTestOneInput'* ]] && targets+=("$t")  # not the seed writers
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz smoke: no targets built"; exit 1; }
# The targets run side by side, as many as there are processors, the
# longest first, in this order (a long one started among the last runs on
# alone): on two processors fuzz_pack about 17 s, fuzz_tpl 14,
# fuzz_btl_encount and fuzz_btl_param 8, fuzz_btl_result and fuzz_loader 7,
# fuzz_map 6, fuzz_maplink 5, every other target under 5.
first=" fuzz_pack fuzz_tpl fuzz_btl_encount fuzz_btl_param fuzz_btl_result fuzz_loader fuzz_map fuzz_maplink "
order=()
for f in $first; do
  for t in "${targets[@]}"; do [ "$(basename "$t")" = "$f" ] && order+=("$t"); done
done
for t in "${targets[@]}"; do [[ $first == *" $(basename "$t") "* ]] || order+=("$t"); done
fail=0
for t in "${order[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || fail=1; done
  smoke_one "$t" >"$t.smoke.out" 2>&1 &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || fail=1; done
for t in "${targets[@]}"; do cat "$t.smoke.out"; done
exit $fail
