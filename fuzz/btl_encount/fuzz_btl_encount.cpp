// Fuzzes the encounters: the input's bytes become the fields of encounter,
// area and enemy rows (any id, floor, time, chance, rare code, group code,
// area ids, group weights, enemies and counts; slot codes; heights, rows,
// sizes and gimmick marks), written by the sheet writer and prepared as the
// game prepares them. Then the field's rows are taken, the next row chosen
// and every row's entry filled. The entry and the fill state are checked
// for values only the sheets could have put there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "battle/btl_encount.h"
#include "engine/vq_rand.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "tools/lib/param_writer.h"

#include "fuzz/param_stubs.h"

// The float generator and the sine of the roll.
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }
float SinTbl[10241];
// What the special kinds and formations call: nothing to load here.
void scp_hover_off() {}
void party_change_end() {}
void party_full_hpfp() {}
s32 scp_item_check_all(const char*) { return 0; }
_OBJECT_DATA_PACK* obj_data_read(s32, s32, s32) { return nullptr; }
_OBJECT_DATA_PACK* obj_data_find(s32) { return nullptr; }
_OBJECT_DATA_PACK* obj_data_find_wait(s32) { return nullptr; }

namespace {
struct Bytes {
  const uint8_t* p;
  size_t n, at = 0;
  int next() { return at < n ? p[at++] : 0; }
  int in(int lo, int hi) { return lo + next() % (hi - lo + 1); }
};

std::string text(Bytes& b) {
  static const char kCodes[] = "01abcdefghijABC";
  std::string s;
  s += "[enemy_param.bin]\n";
  for (int i = 1; i <= 6; ++i) {
    s += "row\nid = " + std::to_string(i) + "\nmodel_id = " + std::to_string(100 + i) + "\n";
    s += "height = " + std::to_string(b.in(-2, 6)) + "\ncharacteristic = " + std::to_string(b.in(-1, 4)) + "\n";
    s += "box_x = " + std::to_string(b.in(-20, 120)) + "\nbox_z = " + std::to_string(b.in(-20, 120)) + "\n";
    s += "gimmick = " + std::to_string(b.in(0, 3)) + "\n";
  }
  s += "[enemy_area_param.bin]\n";
  for (int i = 1; i <= 3; ++i) {
    s += "row\nid = " + std::to_string(i) + "\n";
    for (auto [name, len] : {std::pair{"b_tbl", 13}, {"c_tbl", 8}, {"f_tbl", 9}}) {
      s += std::string(name) + " = ";
      for (int k = 0; k < len; ++k) s += kCodes[b.next() % (sizeof kCodes - 1)];
      s += "\n";
    }
  }
  s += "[encounter.bin]\n";
  const int rows = b.in(1, 20);
  for (int i = 0; i < rows; ++i) {
    s += "row\nid = " + std::to_string(b.in(0, 300)) + "\nfloor_name = " + (b.next() & 1 ? "f" : "g") + "\n";
    s += "map_name = btl01\nencount_time = " + std::to_string(b.in(-5, 300)) + "\n";
    s += "encount_par = " + std::to_string(b.in(-5, 300)) + "\naura = " + std::to_string(b.in(0, 9)) + "\n";
    s += "group_per = " + std::to_string(b.in(0, 9)) + "\narea =";
    for (int k = 0; k < 10; ++k) s += " " + std::to_string(b.in(0, 4));
    s += "\n";
    for (int k = 0; k < 11; ++k) {
      if (!(b.next() & 1)) continue;
      const std::string g = "per[" + std::to_string(k) + "].";
      s += g + "per = " + std::to_string(b.in(-3, 50)) + "\n" + g + "ene = " + std::to_string(b.in(0, 8)) + "\n";
      s += g + "c = " + std::to_string(b.in(-2, 12)) + "\n";
    }
  }
  return s;
}

void check(const _BTL_ENTRY& e) {
  for (s32 m : e.model_list)
    if (m != 0 && (m < 101 || m > 106) && (m < 191 || m > 194)) std::abort();  // an enemy's model or a rare one
  for (const _BTL_ENTRY_ROW& r : e.tbl) {
    for (s32 v : r.F) if (v < 0 || v > 6) std::abort();
    for (s32 v : r.C) if (v < 0 || v > 6) std::abort();
    for (s32 v : r.B) if (v < 0 || v > 6) std::abort();
  }
  if (encount_entry_work.group_use_c < 0 || encount_entry_work.group_use_c > BTL_GROUP_MAX) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b{data, size};
  std::vector<u8> pack;
  try {
    pack = param_pack_build(param_parse(text(b), "fuzz"));
  } catch (const std::exception&) {
    return 0;  // the writer refuses what breaks the format's rules
  }
  u8* image = gh_fuzz_place_image(pack.data(), pack.size());
  if (!image) return 0;
  fuzz_param_alloc_reset();
  param_data_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
  encount_test_reset();
  game_srand(b.next());
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (u32 f : {9u, 12u, 15u}) if (b.next() & 1) flag_bit_set(f);
  encount_set_floor(b.next() & 1 ? "f" : "g");
  for (s32 i = 0; i < ENCOUNT_ENEMY_ID_MAX; ++i)
    if (enemy_id_tbl[i] == 0) break;
    else if (enemy_id_tbl[i] < 1000 || enemy_id_tbl[i] > 1008) std::abort();
  for (int i = 0; i < 4; ++i) encount_tile_id_get(0);
  for (ENEMY_ENCOUNTER_SHEET_TAG& row : param_util::rows_of<ENEMY_ENCOUNTER_SHEET_TAG>(enemy_encounter_sheet)) {
    ENEMY_AREA_PARAM_SHEET_TAG* area = find_ENEMY_AREA_PARAM_SHEET(area_id_get_ENEMY_ENCOUNTER_SHEET(&row, 0));
    if (!area) continue;
    battle_entry_info_init(&def_btl_entry, 0);
    entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, &row, area, 0);
    check(def_btl_entry);
  }
  return 0;
}
