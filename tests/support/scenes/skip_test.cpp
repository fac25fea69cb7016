// The scene-070 skip row's test scene "tsskip": the row alone (uid 2010, no
// model), on the sample field as "map/test/t05/tsskip". Its set-up scenes
// enter it through link 131 (tsst8) or through link 1 with flag 764 (tsst9);
// the decide button then fades out and jumps on.
#include "scp_src/common/scene.h"

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 2010, .name = "スキップ", .type = 1, .model = -1, .func = skip_event_scene070_func,
         .pos = {0.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
