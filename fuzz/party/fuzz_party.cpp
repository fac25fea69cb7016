// Fuzzes the party and item rules with a damaged GameEnv: the input is a
// list of byte patches (offset u16 little-endian modulo the record's size,
// then the value) over the save image of a new game's record with three
// party members, items and licences, read back through the save-image
// reader. The sheets are made once by the sheet writer. Then the party
// refresh, level-ups, equipment updates, item uses and moves run on every
// character number and slot, in range or not, and every game-state
// operation of the scripts runs with arguments taken from the input within
// their documented ranges.
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include "game/game.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "engine/vq_msg.h"
#include "engine/vq_rand.h"
#include "sdk/os_arena.h"
#include "tests/script/state_exercise.h"
#include "tests/script/state_sheets.h"
#include "engine/vq_sys.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "script/scp_state.h"
#include "ui/ruv_data.h"
#include "battle/btl_cmd.h"
#include "battle/btl_hud.h"
#include "ui/scp_msg.h"
#include "base/dev_line.h"
#include "tools/lib/param_writer.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"

#include "fuzz/state_stubs.h"

// No message window; the map's row below.
void scp_message(s32) {}
s32 scp_message_wait() { return 0; }
void scp_message_close() {}
s32 CenterStrListAdd(const char*, s32) { return 0; }
s32 CenterStrListSub(const char*) { return 0; }
void CenterStrListEnd() {}
_FLD_SLOT* CurrentFld;
_OBJECT* Player1;
MAPFLAG_PARAM_SHEET_TAG* find2_MAPFLAG_PARAM_SHEET(const char* name) {
  return std::strcmp(name, "t01") == 0 && CurrentFld ? static_cast<MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag)
                                                      : nullptr;
}
void movepack_learning2(const MAPFLAG_PARAM_SHEET_TAG*) {}

namespace {

_GAME_ENV g_base;
_FLD_SLOT g_slot;
MAPFLAG_PARAM_SHEET_TAG g_map;
// The leader, two followers and a bystander in a ring with the root.
_OBJECT g_root, g_obj[4];
_OBJ_TRAIL g_trail;

void ring_init(const u8* data, size_t size) {
  _OBJECT* order[] = {&g_root, &g_obj[3], &g_obj[2], &g_obj[1], &g_obj[0]};
  for (size_t i = 0; i < 5; ++i) {
    order[i]->next = order[(i + 1) % 5];
    order[i]->prev = order[(i + 4) % 5];
  }
  for (s32 i = 0; i < 4; ++i) {
    _OBJECT& o = g_obj[i];
    o.stat = i < 3 ? OBJ_STAT_PARTY : OBJ_STAT_SOLID;
    for (s32 k = 0; k < 3; ++k) o.pos[k] = size > size_t(i * 3 + k) ? f32(s8(data[i * 3 + k])) * 7.5f : 0.0f;
    o.rot[1] = size > size_t(12 + i) ? data[12 + i] * 1000 : 0;
  }
  g_obj[0].speed = size > 16 ? f32(s8(data[16])) * 0.05f : 1.0f;
  g_obj[0].scp_work = &g_trail;
  g_trail.tmp_pos_max = size > 17 ? data[17] * 2 : 0;
  Player1 = &g_obj[0];
}

void load_sheets() {
  OSInitMemory();
  fuzz_sheets_prepare(state_test::sheets());
  // A new game with the whole party, items in the bag and on the bonbons.
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
  party_change_end();
  map_item_add(20, 3);
  map_item_add(50, 2);
  for (s32 n = 1; n <= 3; ++n) {
    map_chara_item_add(n, 30, 1);
    map_chara_item_add(n, 50, 1);
    map_chara_item_add(n, 82, 0);
    item_entry_set(GameEnv.pc_param_work[n].save.equip.bonbon_coating[0], 30, 0x81);
    item_entry_set(GameEnv.pc_param_work[n].save.equip.bonbon_parts[0], 50, 0x84);
  }
  for (u32 id : {1u, 4u, 5u}) byte_bit_set(GameEnv.license, id, true);
  std::memcpy(&g_base, &GameEnv, sizeof GameEnv);
  std::memcpy(g_map.fld_file, "t01", 4);
  std::memcpy(g_map.single_name, "port", 5);
  g_slot.map_flag = &g_map;
  CurrentFld = &g_slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (load_sheets(), true);
  (void)ready;
  fuzz_game_env_patched(g_base, data, size);
  game_srand(size);
  party_change_end();
  party_full_hpfp();
  static const s32 ids[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 19, 20, INT_MAX};
  static const s32 slots[] = {INT_MIN, -1, 0, 1, 17, 18, 50, 255, 256};
  for (s32 n : ids) {
    pc_lvup_calc(0, n, n & 7);
    pc_equip_update(n);
    _PC_PARAM_WORK* w = pc_param_find(n);
    grow_chip_func(w);
    pc_param_bonbon_scale(w, n & 1);
    pc_param_model(w);
    find_exp_PC_PARAM_SHEET_LV(n, n * 100);
    map_item_calc(n, n * 13);
    for (s32 k : slots) {
      map_item_use(n, 1, k);
      map_item_use2(0, n, k, 0);
      map_item_move(n, k, 2, k);
      map_item_move(n, k, 3, -1);
      map_item_move(n, k, 0, 0);
      map_item_move(0, k, n, -1);
      map_chara_item_add(n, k, k & 1);
      map_chara_item_sub2(n, k, 0);
      if (w) battle_bonbon_parts_consumpt(w, find_ITEM_PARAM_SHEET(k), k & 1);
      map_chara_item_sub(n, k, 0);
      map_item_add(k, n);
    }
  }
  // The battle command window's saved cursor: read and written for every
  // id, the saved bytes as the input made them; nothing past the three
  // entries changes.
  {
    static _GAME_ENV before;
    std::memcpy(&before, &GameEnv, sizeof GameEnv);
    for (s32 n : ids) {
      const s32 slot = btl_cmd_slot(n);
      const s32 csr = btl_cmd_saved(slot);
      if (csr < 0 || csr > 2) std::abort();
      btl_cmd_store(slot, (csr + n) & 3);
    }
    std::memcpy(before.use_btlcmd_no, GameEnv.use_btlcmd_no, sizeof before.use_btlcmd_no);
    if (std::memcmp(&before, &GameEnv, sizeof GameEnv) != 0) std::abort();
  }
  ring_init(data, size);
  stock_id = size > 68 ? data[68] : 0;
  state_test::exercise(data, size, &g_obj[3], &g_obj[1 + (size ? data[0] % 3 : 0)]);
  // The window is left out here (the stand-ins above return at once).
  scp_single_word_start();
  return 0;
}
