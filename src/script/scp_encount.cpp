// The scripts' encounter timer: the sea's fishing event asks it whether
// something bites, more likely once half its time has run.
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "script/scp_minigame.h"

f32 scp_encount_rate;
s32 scp_encount_max;
s32 scp_encount_time;

namespace {
constexpr f32 kQuarterTurn = 16383.75f;  // its sine is the table's entry below a quarter
}  // namespace

void scp_encount_param_set(s32 max_, f32 par) {
  scp_encount_rate = 0.01f * (0.5f * par);
  // In single precision: 30 x max_ does not wrap as an int product would.
  scp_encount_max = f2i_sat(0.01f * (15.0f * (30.0f * f32(max_))));
}

s32 scp_encount_update() {
  const s32 before = scp_encount_time;
  scp_encount_time = s32(u32(before) + 1u);
  return before;
}

void scp_encount_clear() { scp_encount_time = 0; }

s32 scp_encount_check() {
  if (!(scp_encount_rate > 0.0f)) return 0;
  const s32 half = scp_encount_max / 2;
  // A maximum below 2 has no first half.
  const s32 ramp = (half != 0 && scp_encount_time < half) ? s32(s64(scp_encount_time) / half) : 1;
  const s32 chance = f2i_sat(scp_encount_rate * vq_sin(f2i_sat(kQuarterTurn * f32(ramp))));
  s32 bite = 0;
  if (scp_encount_time >= scp_encount_max) bite = 1;
  else bite = 100.0f * float_rand() < f32(chance) ? 1 : 0;
  gh_trace("bite check %d %d %d", scp_encount_time, chance, bite);
  return bite;
}
