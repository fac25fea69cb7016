// Money, coupons, character levels, the doctor's fee and the current map's
// file name; the shared look-ups of the game-state operations.
#include <algorithm>
#include <cstring>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/pc_param.h"
#include "script/scp_state.h"
#include "script/scp_state_impl.h"

namespace {
constexpr s32 kMoneyMax = 999999999, kCouponMax = 99999;
constexpr s32 kFeePerLevel = 5;

// value = clamp(value + amount, 0, max) in 64 bits; the change applied.
s32 clamped_add(s32& value, s32 amount, s32 max) {
  // The result is the change that fitted, not the amount asked for: 999999990 plus 20 returns 9 at
  // the money limit, and taking 50 from 30 returns -30.
  const s32 old = value;
  value = s32(std::clamp<s64>(s64(old) + amount, 0, max));
  return s32(s64(value) - old);
}

// Null for an empty slot; party_pc keeps the ownership.
_PC_PARAM_WORK* slot_pc(s32 i) { return GameEnv2.party_pc[i].get(); }
}  // namespace

const MAPFLAG_PARAM_SHEET_TAG* scp_state_map_row() {
  return CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
}

// Shortest signed turn from a to b, with 65536 as a full circle: from 65000 to 100 gives 636. An
// exact half turn comes out as +32768.
s32 scp_state_turn(s32 a, s32 b) {
  s32 d = s32((u32(b) - u32(a)) & 0xFFFFu);
  return d > 32768 ? d - 65536 : d;
}

s32 scp_get_money() { return GameEnv.money; }
s32 scp_money_calc(s32 amount) { return clamped_add(GameEnv.money, amount, kMoneyMax); }
s32 scp_get_coupon() { return GameEnv.coupon; }
s32 scp_coupon_calc(s32 amount) { return clamped_add(GameEnv.coupon, amount, kCouponMax); }

s32 scp_level_get(s32 id) {
  const _PC_PARAM_WORK* pc = pc_param_find(id);
  return pc ? pc->save->lv : 0;
}

s32 scp_level_calc(s32 id, s32 lv) {
  // Without a record the answer is 1 and pc_lvup_calc is not reached.
  if (!pc_param_rec(id)) return 1;
  return pc_lvup_calc(0, id, lv);
}

s32 scp_pc_lv_get_top() {
  // The floor of 1 is also the answer when no slot is filled. The fourth slot counts here, but not
  // in the doctor's fee.
  s32 top = 1;
  for (s32 i = 0; i < 4; ++i)
    if (const _PC_PARAM_WORK* pc = slot_pc(i); pc && pc->save) top = std::max(top, pc->save->lv);
  return top;
}

s32 scp_get_medical_money() {
  s64 fee = 0;
  for (s32 i = 0; i < 3; ++i) {
    const _PC_PARAM_WORK* pc = slot_pc(i);
    if (!pc || !pc->save) continue;
    // Any difference from the maximum in either value charges the full 5 per level: a hurt level
    // 20 member and an unhurt level 12 one cost 100 together.
    if (pc->save->hp != pc->now.hp_max || pc->save->fp != pc->now.force_max) fee += s64(kFeePerLevel) * pc->save->lv;
  }
  return s32(std::clamp<s64>(fee, INT32_MIN, INT32_MAX));
}

const char* scp_fld_name_get() {
  // Shared by all calls, so the text holds until the next one. The extra byte ends a name that
  // fills its whole field.
  static char name[33];
  const MAPFLAG_PARAM_SHEET_TAG* row = scp_state_map_row();
  if (!row) return kScpError;
  std::memcpy(name, row->fld_file, sizeof row->fld_file);
  name[sizeof row->fld_file] = 0;
  return name;
}
