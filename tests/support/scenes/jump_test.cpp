// The jump test scene "tsjump", built from the templates, on a copy of the
// sample field under its name ("map/test/t01/tsjump"). The party stands at
// the origin facing north.
//   案内係 (uid 170): 24 east of the start, facing it. A talk shows message 991500,
//       ends, and jumps to the scene "tst02" (arrival link 3).
// The developer chapter jump is reached from the developer menu, which the
// field control hands to the player's task; the scene adds nothing to it.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"

namespace {
constexpr s32 kMsgGuide = 991500;

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }

void guide_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(kMsgGuide);
  scp_message_wait();
  scp_message_close();
  _scp_event_end_ex(self, nullptr);
  scp_map_jump("tst02", 3);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 2,
    .model_id = {0, kSampleWord1},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 170, .name = "案内係", .type = 1, .model = 1, .func = guide_func, .pos = {24.0f, 0.0f, 0.0f, 16384.0f}},
    },
};

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) { scp_init_bgm(0); }

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
