// Job licences: 128 bits of GameEnv.
#include "game/game_env.h"
#include "script/scp_if.h"

s32 scp_license_get(s32 n) {
  if (n < 0 || n >= static_cast<s32>(sizeof GameEnv.license * 8)) return 0;
  return byte_bit(GameEnv.license, static_cast<u32>(n)) ? 1 : 0;
}
