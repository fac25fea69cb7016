// Gate-1 test scenes (the library's gate rows along z, as in the gate
// scenes whose gate runs along z), one source, one variant per module:
//   tspod   (0) on its field "map/test/t01/tspod" (the ride corridor with
//       gate men 100..105 at x -2 every 30 from z 40; the map has no gate
//       man 106): walking forward into the gate box (|x| < 8, z 15 to 50)
//       runs the party through the gate past the gate men, who pop, and on
//       to the pod station scene162 with flag 18.
//   tspod3  (1) the same with a party of three;
//   tspod4  (2) a party of three and the pet, which waits outside (flag 27).
//   tsgate1 (3) the gate of pod destination 2, installed as scene077 on
//       its field "map/city/c02/scene077": the party arriving by pod stands
//       at exit 65 and walks out past the gate men 100..106. 見張り (uid
//       230, no model) writes "tsgate1 man K scale S" the first frame gate
//       man K stands at twice its size and "tsgate1 out X Z" where the
//       walk-out ended; a fixed camera from the side (-x, ahead of the gate men) sees them pop.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "engine/vq_fld.h"
#include "script/scp_state.h"

f32 move_pos[3][4] = {{0.0f, 0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 245.2f, 0.0f}, {0.0f, 0.0f, -35.0f, 0.0f}};

namespace {
#if SCENE_VARIANT == 3
bool g_arriving = false;  // flag 19 at the scene's start

void watcher_func(_TsSys*) {
  static bool seen[kGateMen] = {};
  static bool told = false;
  for (s32 k = 0; k < kGateMen; ++k) {
    const _FLD_OBJ* man = gate_man[k].obj;
    if (man && !seen[k] && man->scl[0] >= 2.0f) {
      seen[k] = true;
      printf("tsgate1 man %d scale %.2f", 100 + k, man->scl[0]);
    }
  }
  if (!g_arriving || told || !Player1 || flag_bit(19) || (Player1->stat & OBJ_STAT_EVENT)) return;
  told = true;
  printf("tsgate1 out %.1f %.1f", Player1->pos[0], Player1->pos[2]);
}

chara_list_tag g_watcher = {
    .uid = 230, .name = "見張り", .type = 1, .model = -1, .func = watcher_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
#endif
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, -20.0f, 32768.0f}},
    .entry_max = 0,
};

void read_main() {
#if SCENE_VARIANT == 1 || SCENE_VARIANT == 2
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
#endif
#if SCENE_VARIANT == 2
  flag_int_set(53, 1);  // the pet's kind
  scp_party_set_add(-1, 1);
  flag_bit_set(27);
#endif
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_add_podgate1(&chara_list);
#if SCENE_VARIANT == 3
  scp_chara_list_add(&chara_list, -1, &g_watcher);
#endif
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
#if SCENE_VARIANT == 3
  g_arriving = flag_bit(19);
  scp_init_func_podgate1_list("scene160", 0);
  scp_event_cam_start();
  scp_event_cam_param(-55.0f, -30.0f, 120.0f, 0.0f, -10.0f, 60.0f, 45.0f);
#else
  scp_init_func_podgate1_list("scene162", 0);
#endif
}

// The template's main_ctrl with the gate men's check in its endless loop.
void main_ctrl(_TsSys* task) { scp_tpl_main_ctrl(task, SCP_TEMPLATE, scp_main_ctrl_podgate1); }

void done_func(_TsSys*) {
  scp_done_func();
  scp_done_func_podgate1();
}

const _MAIN_FUNC_ENTRY entry = {read_main, main_ctrl};
SCP_DLL_ENTRY(entry)
