// Fuzzes what the menu reads of the game state: the input is a list of byte
// patches (offset u16 little-endian modulo the record's size, then the
// value) over the save image of a new game's record with three party
// members, read back through the save-image reader, over sheets made once
// by the sheet writer. Then the party list, the top menu's entries of an
// opening, and the texts of page 09 (each column, money, bank, the map's
// name) and of page 01 (each party slot and the ids around the records,
// the people rank) are built, and the held licences and the work list of
// pages 11 and 12 collected with every row's and job's texts; every buffer
// is checked for its terminator and every listed entry for its range.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include "game/game.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "engine/vq_alloc.h"
#include "engine/vq_msg.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "sdk/os_arena.h"
#include "tests/script/state_sheets.h"
#include "tools/lib/param_writer.h"
#include "ui/ruv_01.h"
#include "ui/ruv_09.h"
#include "ui/ruv_11.h"
#include "ui/ruv_12.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"
#include "menu/ruv_if.h"

#include "fuzz/param_stubs.h"
#include "fuzz/state_stubs.h"

_FLD_SLOT* CurrentFld;
_OBJECT* Player1;

// The pages the top menu's tables name: never started here.
#define PAGE(n) \
  _TsSys* init_menu_##n(_RUV_WORK*) { return nullptr; }
PAGE(01) PAGE(02) PAGE(02b) PAGE(03) PAGE(03b) PAGE(04) PAGE(05) PAGE(05b) PAGE(07) PAGE(08) PAGE(09) PAGE(11)
PAGE(12) PAGE(tgt) PAGE(21) PAGE(22) PAGE(23) PAGE(31) PAGE(32) PAGE(33) PAGE(34) PAGE(35) PAGE(41) PAGE(42)
PAGE(44) PAGE(45) PAGE(46)
#undef PAGE

namespace {
// Licences of the low and high ids, one past the 128 the state holds bits
// for, a grade "0" and texts to their fields' last byte.
const std::string kLicences =
    "[license_param.bin]\n"
    "row\nid = 0\nname = a\nlv_name = 0\ntxt = 0\n"
    "row\nid = 127\nname = 0123456789012345678901234567890\n"
    "txt = 012345678901234567890123456789012345678901234567890123456789012\n"
    "row\nid = 128\nname = b\nrow\nid = 255\nname = c\nrow\nid = 65535\nname = d\n"
    "row\nid = 9\nname = e\nrow\nid = 10\nname = f\n";
_GAME_ENV g_base;
_FLD_SLOT g_slot;
MAPFLAG_PARAM_SHEET_TAG g_map;

void load_sheets() {
  OSInitMemory();
  std::vector<u8> pack = param_pack_build(param_parse(state_test::sheets() + kLicences, "fuzz"));
  auto* image = static_cast<u8*>(OSGetMEM1ArenaLo());
  std::memcpy(image, pack.data(), pack.size());
  fuzz_param_alloc_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
  party_change_end();
  std::memcpy(&g_base, &GameEnv, sizeof GameEnv);
  std::memcpy(g_map.fld_file, "t01", 4);
  g_slot.map_flag = &g_map;
}

void terminated(const char* s, size_t n) {
  if (!std::memchr(s, 0, n)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (load_sheets(), true);
  (void)ready;
  fuzz_game_env_patched(g_base, data, size);
  party_change_end();
  // The map's name lines filled to their last byte, no terminator.
  std::memset(g_map.fld_name, size ? data[0] | 0x80 : 'A', sizeof g_map.fld_name);
  std::memset(g_map.fld_name2, 'B', sizeof g_map.fld_name2);
  CurrentFld = size & 1 ? &g_slot : nullptr;

  _RUV_WORK w{};
  w.party_num = ruv_party_list(w.party_id);
  w.view_party_no = size ? s8(data[size - 1]) : 0;
  ruv_top_tables();
  for (auto& cat : ruv_font_main_set)
    for (auto& e : cat)
      if (!e.name || !e.sub_name || !e.explain) __builtin_trap();
  static RUV_09_WORK p09;
  p09 = {};
  p09.w = &w;
  for (s32 k = -1; k <= 3; ++k) ruv_09_column_texts(&p09, k < 0 || k > 2 ? 0 : k);
  ruv_09_texts(&p09);
  for (auto& t : p09.fnt_data) terminated(t, sizeof t);
  for (auto& set : p09.fnt_data2)
    for (auto& t : set) terminated(t, sizeof t);
  for (auto& t : p09.map_name) terminated(t, sizeof t);
  static RUV_01_WORK p01;
  static const s32 ids[] = {INT_MIN, -1, 0, 1, 2, 3, 19, 20, INT_MAX};
  for (s32 id : ids) {
    p01 = {};
    ruv_01_texts(&p01, id);
    ruv_01_rank(&p01);
    for (auto& t : p01.fnt_data) terminated(t, sizeof t);
    terminated(p01.name, sizeof p01.name);
    terminated(p01.rank_name, sizeof p01.rank_name);
  }
  u8* const mark = g_next;
  static RUV_11_WORK p11;
  p11 = {};
  p11.w = &w;
  if (ruv_11_collect(&p11)) {
    if (p11.num > p11.type_num) __builtin_trap();
    for (p11.scroll = 0; p11.scroll <= p11.num; ++p11.scroll) {
      ruv_11_texts(&p11);
      for (auto& t : p11.name) terminated(t, sizeof t);
      for (auto& t : p11.lv_name) terminated(t, sizeof t);
      for (auto& t : p11.txt) terminated(t, sizeof t);
      for (auto& t : p11.fnt_data) terminated(t, sizeof t);
    }
  }
  static RUV_12_WORK p12;
  p12 = {};
  p12.w = &w;
  if (ruv_12_collect(&p12)) {
    if (p12.num > RUV_12_LIST) __builtin_trap();
    for (s32 k = 0; k < p12.num; ++k) {
      if (p12.work_type[k] <= 0) __builtin_trap();
      ruv_12_icon(p12.work_grade[k]);
      ruv_12_set_active_info(&p12, p12.work_type[k]);
      for (auto& t : p12.info) terminated(t, sizeof t);
      for (auto& t : p12.fnt_data) terminated(t, sizeof t);
    }
  }
  g_next = mark;  // the lists' arrays given back to the bump allocator
  return 0;
}
