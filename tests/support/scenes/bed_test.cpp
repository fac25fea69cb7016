// The night and revival test scenes, built from the templates, one variant
// per module. The party stands at the origin facing north; the revival
// fee is 500 in every variant (the scene's own scp_get_medical_money, which
// the library's calls reach first).
//   1 tsstand   flags 3 and 40, money 200, bank 1000: the save stand's
//               revival (the fee from money, then the bank).
//   2 tsstand0  the same with money and bank 0.
//   3 tsbed     ベッド (uid 200) 15 in front of the player: A offers the
//               night; the input says no, then yes.
//   4 tsbedrev  flag 3, money 100, bank 200: the revival in bed.
//   5 tsbed693  flag 3 and flag 693, money 100, day 10: the revival of
//               story kind 3 (no fee, three days, flag 694 on waking); the
//               bed then offers an ordinary night.
//   6 tspet     the pet (character 9) in the party, on tst01's map-flag
//               row (the pet allowed); about 100, 160 and 220 frames later
//               the pet messages run as on entering tst02 (which forbids
//               it), tst02 again and tst01.
//   7 tscmd     scene-entry command 1 with a1 12 and a4 9.
//   8 tsbedrev0 the revival in bed with money and bank 0.
//   9 tspetcage the pet, a pet cage in the bag, on tst02's map-flag row.
//  10 tscmd7    scene-entry command 7 (none) with command 1's arguments.
#include "scp_src/common/scene.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "tests/support/scenes/bed_scene.h"

s32 scp_get_medical_money() { return 500; }

namespace {
constexpr bool kHasBed = (SCENE_VARIANT >= 3 && SCENE_VARIANT <= 5) || SCENE_VARIANT == 8;
constexpr f32 kBedPos[4] = {0.0f, 0.0f, -15.0f, 0.0f};
chara_list_tag bed_entry = {.uid = 200, .name = "ベッド", .type = 1, .model = -1, .func = playerBed_func,
                            .pos = {kBedPos[0], kBedPos[1], kBedPos[2], kBedPos[3]}, .talk_r = 20.0f};

// The map-flag row of a field taken for the current map's.
void map_row(const char* field) {
  if (CurrentFld) CurrentFld->map_flag = const_cast<MAPFLAG_PARAM_SHEET_TAG*>(find2_MAPFLAG_PARAM_SHEET(field));
}

// The pet messages as on entering tst02 (forbids the pet) twice, then tst01
// (allows it): on the 100th, 160th and 220th calls of this row's script.
void pet_again(_TsSys*) {
  static s32 frame = 0;
  ++frame;
  if (frame != 100 && frame != 160 && frame != 220) return;
  map_row(frame == 220 ? "tst01" : "tst02");
  scp_init_pet_dashiire();
}
chara_list_tag pet_entry = {.uid = 201, .name = "ペットの番", .type = 1, .model = -1, .func = pet_again,
                            .pos = {0.0f, 0.0f, 60.0f, 0.0f}, .talk_r = -1.0f};
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 0,
    .tag = {},
};

// The state the scene starts from, set while the scene loads: a later night
// (flag 210) on the calendar's last day, so that the night adds no day and
// no bank interest (but for kind 3's days). A run from a saved game of it
// (tests/scene/night_saves.cpp) has it already.
void starting_state() {
  flag_bit_set(210);
  // Kind 3's three days show on a calendar with room (its bank is empty).
  GameEnv.headline.day_time = game_day_time_pack(SCENE_VARIANT == 5 ? 10 : 999, 0, 0);
  switch (SCENE_VARIANT) {
    case 1:
    case 2:
      flag_bit_set(3);
      flag_bit_set(40);
      GameEnv.money = SCENE_VARIANT == 1 ? 200 : 0;
      GameEnv.bank = SCENE_VARIANT == 1 ? 1000 : 0;
      break;
    case 4:
    case 5:
    case 8:
      flag_bit_set(3);
      GameEnv.money = SCENE_VARIANT == 8 ? 0 : 100;
      GameEnv.bank = SCENE_VARIANT == 4 ? 200 : 0;
      if (SCENE_VARIANT == 5) flag_bit_set(693);
      break;
    case 6:
    case 9:
      flag_int_set(53, 1);
      scp_party_set_add(-1, 1);
      if (SCENE_VARIANT == 9) scp_item_calc("ペットケージ", 1);
      break;
    case 7:
    case 10: {
      const s16 words[5] = {SCENE_VARIANT == 7 ? s16(1) : s16(7), 12, 0, 0, 9};
      for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, words[i]);
      break;
    }
    default: break;
  }
}

void read_main() {
  if (!(GameFlag & GAME_FLAG_LOAD)) starting_state();
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  if (kHasBed) scp_chara_list_add(&chara_list, -1, &bed_entry);
  if (SCENE_VARIANT == 6) scp_chara_list_add(&chara_list, -1, &pet_entry);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  if (SCENE_VARIANT == 6) map_row("tst01");  // the scene starts where the pet may go
  if (SCENE_VARIANT == 9) map_row("tst02");
  if (!kHasBed) return;
  bed_scene_start(kBedPos);
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
