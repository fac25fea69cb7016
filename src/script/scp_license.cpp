// Job licences: 128 bits of GameEnv; taking or giving one up recomputes the
// equipment bonuses of the characters it affects.
#include "base/trace.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "script/scp_state.h"
#include "script/scp_state_impl.h"

namespace {
constexpr s32 kLicenceMax = s32(sizeof GameEnv.license * 8) - 1;  // 127
}

s32 scp_license_get(s32 n) {
  if (n < 0 || n > kLicenceMax) return 0;
  return byte_bit(GameEnv.license, u32(n)) ? flag_bit_mask(u32(n)) : 0;
}

s32 scp_license_set(s32 n) {
  if (!scp_state_index_ok("scp_license_set", n, 0, kLicenceMax) || scp_license_get(n)) return n;
  byte_bit_set(GameEnv.license, u32(n), true);
  gh_trace("licence %d taken: equipment of 1 and 2 recomputed", n);
  pc_equip_update(1);
  pc_equip_update(2);
  return n;
}

s32 scp_license_off(s32 n) {
  if (!scp_state_index_ok("scp_license_off", n, 0, kLicenceMax) || !scp_license_get(n)) return n;
  byte_bit_set(GameEnv.license, u32(n), false);
  gh_trace("licence %d given up: equipment of 1 recomputed", n);
  pc_equip_update(1);
  return n;
}
