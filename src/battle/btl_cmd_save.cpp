// The battle command window's last command per character, kept in the
// saved game state: only the three entries of use_btlcmd_no are read or
// written, whatever the character id or the saved byte.
#include "battle/btl_cmd.h"
#include "game/game_env.h"

s32 btl_cmd_slot(s32 chara_id) {
  if (chara_id == 7) return 0;
  return chara_id >= 1 && chara_id <= 3 ? chara_id - 1 : -1;
}

s32 btl_cmd_saved(s32 slot) {
  if (slot < 0 || slot > 2) return 0;
  const s32 v = GameEnv.use_btlcmd_no[slot];
  return v <= 2 ? v : 0;
}

void btl_cmd_store(s32 slot, s32 csr) {
  if (slot < 0 || slot > 2 || csr < 0 || csr > 2) return;
  GameEnv.use_btlcmd_no[slot] = u8(csr);
}
