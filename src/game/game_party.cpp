// The party's run-time records after the party or a loaded game changed,
// and the full recovery.
#include <cstring>
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_msg.h"
#include "base/trace.h"

namespace {
constexpr s32 kPartySlots = 4;
constexpr s32 kNameSlot = 24;  // message value slot of the leader's name
}  // namespace

void party_change_end() {
  for (s32 i = 0; i < kPartySlots; ++i) {
    s32 id = GameEnv.party_id[i];
    if (id == 0) {
      GameEnv2.party_pc[i] = nullptr;
      continue;
    }
    _PC_PARAM_WORK* rec = pc_param_find(id);
    GameEnv2.party_pc[i] = rec;
    // An id outside the 20 characters (a damaged save) has no save record
    // to read and no rows: it stays without a record.
    if (id < 0 || id >= PC_PARAM_NUM) continue;
    if (GameEnv.pc_param_work[id].save.lv <= 0) {
      pc_lvup_calc(0, id, 1);
    } else if (rec) {
      rec->lv_tag = find_PC_PARAM_SHEET_LV(id, GameEnv.pc_param_work[id].save.lv);
    }
    pc_equip_update(id);
    if (i == 0 && rec && rec->tag) {
      // The sheet's name field holds 32 bytes and need not be terminated;
      // the value slot holds 15 characters and its terminator.
      char name[sizeof rec->tag->name + 1];
      std::memcpy(name, rec->tag->name, sizeof rec->tag->name);
      name[sizeof rec->tag->name] = 0;
      char16_t wide[sizeof name];
      SJIStoUCS2_fromCode2(wide, name);
      constexpr size_t kUnits = sizeof gNum[kNameSlot] / sizeof gNum[kNameSlot][0];
      size_t n = 0;
      while (n < kUnits - 1 && wide[n]) ++n;
      std::memcpy(gNum[kNameSlot], wide, n * sizeof(char16_t));
      gNum[kNameSlot][n] = 0;
    }
  }
  for (s32 i = 0; i < kPartySlots; ++i) {
    const _PC_PARAM_WORK* rec = GameEnv2.party_pc[i].get();
    if (!rec || !rec->save) continue;
    gh_trace("party %d lv %d hp_max %d attack %d defence %d model %d", pc_param_id(rec), rec->save->lv,
             rec->now.hp_max, pc_param_attack(&rec->now), pc_param_defense(&rec->now), pc_param_model(rec));
  }
}

void party_full_hpfp() {
  for (s32 i = 0; i < kPartySlots; ++i) {
    _PC_PARAM_WORK* rec = GameEnv2.party_pc[i].get();
    if (!rec || !rec->save) continue;
    rec->save->hp = rec->now.hp_max;
    rec->save->fp = rec->now.force_max;
  }
}
