// Where a target lies as seen from a combatant: ahead, either side or
// behind, the front or back half, or the side.
#include "battle/btl_if.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kAheadHalf = 8192, kSideEnd = 24576, kHalfFront = 16384, kHalfTurn = 32768;
}  // namespace

s32 battle_calc_target_dir(const f32 pos[4], const f32 tgt[4], s32 rot, s32 opt) {
  const s32 t = CalcP2PTurn(tgt, pos, rot);
  if (opt == 0) {
    if (t > -kAheadHalf && t < kAheadHalf) return 1;
    if (t >= kAheadHalf && t < kSideEnd) return 3;
    if (t > -kSideEnd && t <= -kAheadHalf) return 2;
    return 0;
  }
  if (opt == 1) return (t > -kHalfFront && t < kHalfFront) ? 1 : 0;
  return (t >= 0 && t < kHalfTurn) ? 3 : 2;
}
