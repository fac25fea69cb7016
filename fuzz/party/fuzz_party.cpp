// Fuzzes the party and item rules with a damaged GameEnv: the input is a
// list of byte patches (offset u16 little-endian modulo the record's size,
// then the value) over a new game's record with three party members, items
// and licences. The sheets are made once by the sheet writer. Then the party
// refresh, level-ups, equipment updates, item uses and moves run on every
// character number and slot, in range or not.
#include <climits>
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
#include "tests/game/party_sheets.h"
#include "tools/lib/param_writer.h"

#include "fuzz/param_stubs.h"

// What the party rules take beyond the database.
char16_t gNum[kMsgNumSlots][kMsgNumUnits];
bool gh_trace_on() { return false; }
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }
void SJIStoUCS2_fromCode2(char16_t* dst, const char* src) {
  size_t i = 0;
  for (; src[i]; ++i) dst[i] = static_cast<u8>(src[i]);
  dst[i] = 0;
}

namespace {

_GAME_ENV g_base;

void load_sheets() {
  OSInitMemory();
  std::vector<u8> pack = param_pack_build(param_parse(party_test::all_sheets(), "fuzz"));
  auto* image = static_cast<u8*>(OSGetMEM1ArenaLo());
  std::memcpy(image, pack.data(), pack.size());
  fuzz_param_alloc_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (load_sheets(), true);
  (void)ready;
  std::memcpy(&GameEnv, &g_base, sizeof GameEnv);
  auto* env = reinterpret_cast<u8*>(&GameEnv);
  for (size_t i = 0; i + 3 <= size; i += 3)
    env[(data[i] | data[i + 1] << 8) % sizeof GameEnv] = data[i + 2];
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
  return 0;
}
