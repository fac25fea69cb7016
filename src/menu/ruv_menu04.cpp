// The item bag page: the carried-item counters other parts use (the
// page's carried-count texts are ruv_menu04_num.cpp).
#include <algorithm>
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/pc_param.h"
#include "menu/ruv_pages.h"

s32 check_btl_item_num(s32 chara_id, s32 item_no) {
  const _PC_PARAM_WORK* pc = pc_param_rec(chara_id);
  if (!pc || !pc->save) return 0;
  s32 n = 0;
  for (const auto& e : pc->save->equip.btl_item) n += item_entry_id(e) == item_no;
  return n;
}

s32 check_item_num_all(s32 item_no) {
  // A negative bag count (a damaged save) counts as none, as the bag check reads it.
  s32 n = item_no >= 0 && item_no < 256 ? std::max<s32>(GameEnv.item[item_no], 0) : 0;
  for (s32 i = 0; i < 3; ++i)
    if (GameEnv.party_id[i] != 0) n += check_btl_item_num(GameEnv.party_id[i], item_no);
  return n;
}
