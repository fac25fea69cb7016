// Scenes that only show each template line builds into a module linked
// against the export list (one source, a variant per module):
//   1 "tsv1": bgm-only main_ctrl, the ride row in read_main, done_func with
//             encounters back on, the func_flag player script, a sign and
//             the motion-189 pair.
//   2 "tsv2": a seated character in main_ctrl, the pod gate's two rows, the
//             follower trigger.
//   3 "tsv3": the template main_ctrl with two seated characters in its
//             init_func; the dolphin ride, the pod gate and a posed
//             character as set-ups.
#include "scp_src/common/scene.h"

namespace {
chara_list_tag extra_a = {.uid = 0, .name = "乗り場", .type = 1, .model = -1, .talk_r = -1.0f};
chara_list_tag extra_b = {.uid = 0, .name = "ゲート", .type = 1, .model = -1, .talk_r = -1.0f};
s32 motion_check = 0;
}  // namespace

#if SCENE_VARIANT == 1
void other_inits(_TsSys* task) { npc4_func(task); }
SCP_READ_MAIN(&extra_a)
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_DONE_FUNC_BATTLE_ON()
SCP_PC_FUNC_FLAG()
SCP_SIGN_FUNC(null1_func)
SCP_MOTION189_FUNC(null2_func, motion_check)
#elif SCENE_VARIANT == 2
SCP_READ_MAIN(&extra_a, &extra_b)
SCP_MAIN_CTRL(scp_seated("3055元聖者の村長(106)MOT07"))
SCP_HANDOVER_FOLLOW_FUNC(null1_func, "6021その他店員A(男)(023c)")
SCP_HANDOVER_FUNC(null2_func, "7108その他店員A(女)(026b)")
void other_inits(_TsSys* task) { pcNull_func(task); }
#else
SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_INIT_FUNC(scp_seated("390 飲食店員A（女）（022）", "391"))
SCP_HANDOVER_FUNC(null1_func, "2035その他店員A(女)(026)")
void null2_func(_TsSys* task) { scp_read_main_a(); scp_main_ctrl_b(); npc8_func(task); }
void other_inits(_TsSys* task) {
  scp_tpl_setup(task, SCP_DOLPHIN);
  scp_tpl_setup(task, SCP_POD_GATE);
  scp_tpl_setup(task, scp_posed("A", 143));
}
#endif

// Code the entry does not reach is dropped before the export check: the
// list names every function above.
void null1_func(_TsSys* task);
void null2_func(_TsSys* task);
void other_inits(_TsSys* task);
struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 3,
    .tag = {{.uid = 1, .name = "a", .type = 1, .model = -1, .func = null1_func},
            {.uid = 2, .name = "b", .type = 1, .model = -1, .func = null2_func},
            {.uid = 3, .name = "c", .type = 1, .model = -1, .func = other_inits}},
};

SCP_SCENE_ENTRY()
