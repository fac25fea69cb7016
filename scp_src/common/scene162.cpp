// scene162: the pod station of pod destination 1, built from the pod-gate
// template: read_main with the save stand and the station's rows 1400 and
// 1401, main_ctrl with scp_init_bgm and scp_init_func_podgate2. Its points
// and event-camera tracks are scene160's (the library's defaults), its
// pod animations its own (docs/scenes.md).
#include "scp_src/common/scene.h"

// Boarding point, pod point (its facing set at run time), leaving point.
f32 move_pos[3][4] = {{0.0f, -35.0f, 105.0f, 0.0f}, {0.0f, -56.0f, 180.0f, 0.0f}, {0.0f, 0.0f, -280.0f, 0.0f}};
const char* podgate2_map[2] = {"map/city/c01/a_scene162_1.map", "map/city/c01/a_scene162_2.map"};

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 40.0f, 32768.0f}},
    .entry_max = 0,
};

SCP_READ_MAIN(&podgate2_entry, &podgate2_sub_entry)
SCP_MAIN_CTRL(SCP_POD_GATE)
SCP_SCENE_ENTRY()
