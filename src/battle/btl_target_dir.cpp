// Where a target lies as seen from a combatant: ahead, either side or
// behind.
#include "battle/btl_if.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kAheadHalf = 8192, kSideEnd = 24576;
}  // namespace

s32 battle_calc_target_dir(const f32 pos[4], const f32 tgt[4], s32 rot, s32) {
  // A facing rot looks along the direction whose angle (CalcP2PAng of the
  // object less the point) is rot: the turn towards tgt is its angle less
  // rot, folded. A target on the spot counts as ahead.
  const bool same = pos[0] == tgt[0] && pos[2] == tgt[2];
  const s32 t = same ? 0 : GetDiffAng2(rot, CalcP2PAng(pos, tgt));
  if (t > -kAheadHalf && t < kAheadHalf) return 1;
  if (t >= kAheadHalf && t < kSideEnd) return 3;
  if (t > -kSideEnd && t <= -kAheadHalf) return 2;
  return 0;
}
