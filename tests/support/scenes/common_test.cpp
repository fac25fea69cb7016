// The common-object test scene "tscmn", built from the templates, on a copy
// of tst01's field under its name ("map/test/t01/tscmn", its exit numbered
// 45), with tst01's chests, hidden key, ore deposit, sign and posts (uids
// 1000..1006). The party stands east of them, facing south.
//   試験係 (uid 151): a marker (no model, never talked to) whose script, on
//       its 60th frame, runs every operation of the common objects, the
//       shop, save, revival, tent, battle, wall and bonbon calls in turn
//       through the export list, printing what each answers; presses of
//       the decide button pass the messages and take each choice's first
//       word. Last it asks for the tent's night, which the field control
//       runs on its next pass.
#include <cstdio>
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kChest = 1000, kChestItem = 1001, kKey = 1002, kOre = 1003, kSign = 1004;
constexpr s32 kSignId = 40;
constexpr u32 kFlagHover = 11;

void common_objects() {
  common_obj_func(kChest, kCommonChest);
  common_obj_func(kChest, kCommonChest);  // opened: the empty messages
  common_obj_func(kChestItem, kCommonChest);
  common_obj_func(kKey, kCommonKey);
  common_obj_func(kSign, kSignId);
  // The deposit breaks only from the hover board, with both tools.
  common_obj_func(kOre, kCommonOre);
  flag_bit_set(kFlagHover);
  scp_item_calc("ロックドリル", 1);
  scp_item_calc("ホバージェット", 1);
  common_obj_func(kOre, kCommonOre);
  flag_bit_clr(kFlagHover);
  printf("tscmn chest open %d deposit open %d", word_bit(GameEnv.common_open, u32(kChest - kCommonUidFirst)),
         word_bit(GameEnv.common_open, u32(kOre - kCommonUidFirst)));
}

// The table's handlers, each in an event of the leader's as the check
// search runs them.
void table_handlers() {
  for (s32 id : {152, 153, 5, 32, 33, 157, 10, 58, 1}) {
    const CommonObjFunc h = common_obj_tbl_get(id);
    printf("tscmn handler %d %s", id, h ? "found" : "none");
    if (!h) continue;
    scp_event_mode_set(Player1);
    h(nullptr);
    _scp_event_end(Player1);
  }
  printf("tscmn handler 2 %s", common_obj_tbl_get(2) ? "found" : "none");
  printf("tscmn pods from 5: %d, may visit 4: %d", powerstand2_set_msg(5), powerstand2_check_scenario_msg1(4));
}

void menus_and_battles() {
  printf("tscmn shop 6: %d", scp_start_shop(6));
  printf("tscmn save: %d", scp_start_save());
  scp_battle_off();
  printf("tscmn encounters off %d", GameEnv.flag & 1);
  scp_battle_on();
  scp_battle_win_calc(3);
  scp_battle_lose_calc(-5);
  printf("tscmn wins %d losses %d", scp_battle_win_check(), scp_battle_lose_check());
  printf("tscmn battle: %d", scp_battle_start(204, 1, 1));
  scp_change_wall_atb(2, 1);
  scp_wall_atb_uid(kOre, 0);
  scp_wall_atb_uid(kOre, 1);
  scp_wall_atb_uid(4321, 0);
}

void bonbon_calls() {
  f32 at[4] = {1, 2, 3, 4};
  scp_bonbon_switch(Player1, 1);
  scp_bonbon_get_null(Player1, 0, at);
  scp_bonbon_set_pos(Player1, 9, at);
  printf("tscmn bonbon scale %.2f at %.0f %.0f %.0f", double(scp_bonbon_get_scale(Player1)), double(at[0]),
         double(at[1]), double(at[2]));
}

constexpr s32 kStart = 60;
s32 g_frames;

void tester_func(_TsSys*) {
  if (!Player1 || ++g_frames != kStart) return;
  // An event camera near the objects by the west wall.
  scp_event_cam_start();
  scp_event_cam_param(-12, -26, 4, -26, 0, -2, 45);
  common_objects();
  table_handlers();
  menus_and_battles();
  bonbon_calls();
  printf("tscmn revival map %s tent %d", scp_revival_map_get(), scp_tent_check());
  scp_revival_pos_set();
  // The camera on the spot the leader revived at, where the tent stands.
  scp_event_cam_param(30, -40, 70, -9, -8, 22, 45);
  scp_tent_event(Player1);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {-6.0f, 0.0f, -4.0f, 32768.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 151, .name = "試験係", .type = 1, .model = -1, .func = tester_func,
         .pos = {0.0f, 0.0f, 40.0f, 0.0f}, .talk_r = -1.0f},
    },
};

void read_main() {
  if (!(GameFlag & GAME_FLAG_PRELOAD)) flag_bit_set(kFlagKeysFindable);
  scp_chara_list_read(&chara_list);
}

SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
