// The gate-1 test scene "tspod" on its field "map/test/t01/tspod" (the ride
// corridor with gate men 100..105 at x -2 every 30 from z 40; the map has no
// gate man 106): the library's gate rows along z, as in the gate scenes
// whose gate runs along z. Walking forward into the gate box (|x| < 8, z 15
// to 50) runs the party through the gate past the gate men, who pop, and
// on to the pod station scene162 with flag 18.
#include "scp_src/common/scene.h"

f32 move_pos[3][4] = {{0.0f, 0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 245.2f, 0.0f}, {0.0f, 0.0f, -35.0f, 0.0f}};

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, -20.0f, 32768.0f}},
    .entry_max = 0,
};

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_add_podgate1(&chara_list);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  scp_init_func_podgate1_list("scene162", 0);
}

// The template's main_ctrl with the gate men's check in its endless loop.
void main_ctrl(_TsSys* task) { scp_tpl_main_ctrl(task, SCP_TEMPLATE, scp_main_ctrl_podgate1); }

void done_func(_TsSys*) {
  scp_done_func();
  scp_done_func_podgate1();
}

const _MAIN_FUNC_ENTRY entry = {read_main, main_ctrl};
SCP_DLL_ENTRY(entry)
