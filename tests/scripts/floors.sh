#!/usr/bin/env bash
# The floors of the source tree: base includes nothing of the project; the
# platform stand-in (sdk) only base and itself; nothing above the host
# includes a host header (the host implements interfaces declared below it).
# Prints every include that goes the wrong way; fails when there is one.
set -uo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2
bad=0
check() {  # folder, pattern of headers it must not include
  local dir=$1 pattern=$2 hits
  [ -d "$dir" ] || return 0
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" "$dir" --include='*.h' --include='*.cpp' --include='*.inc' || true)
  if [ -n "$hits" ]; then
    echo "$hits" | sed "s|\$| (not allowed in $dir)|"
    bad=1
  fi
}
check src/base 'sdk|engine|platform|game|ui|script|battle|effect|force|menu|host'
check src/sdk 'engine|platform|game|ui|script|battle|effect|force|menu|host'
for d in engine platform game ui script battle effect force menu; do check "src/$d" host; done
check scp_src host
if [ "$bad" -ne 0 ]; then
  echo "floors: includes above go against the floors (docs/build.md)"
  exit 1
fi
echo "floors: every include goes down"
