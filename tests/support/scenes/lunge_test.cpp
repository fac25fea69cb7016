// The lunge test scene "tslunge", run in place of tst01 on a disc copy (its
// field and camera): the leader alone at (10, 0, 15), facing -x (to the
// right of the picture). Frame 30 of the scene puts it in event mode (the
// field control leaves its motions alone) and gives it the party's lunge,
// motion 199, whose motion effect pushes the drawn model forward. Each of
// the lunge's frames 0..12 is traced: "tslunge frame F pos X Y Z shift X Y
// Z" (the object's `pos` and `draw_shift` as the scene's task sees them).
#include <cstdio>
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kStart = 30, kLunge = 199, kLastFrame = 12;
s32 g_frames;

void player_func(_TsSys* task) {
  if (Player1) {
    const s32 f = g_frames++ - kStart;
    if (f == 0) {
      scp_event_mode_set(Player1);
      obj_motion_set(Player1, kLunge);
    }
    if (f >= 0 && f <= kLastFrame) {
      const f32* p = Player1->pos;
      const f32* d = Player1->draw_shift;
      printf("tslunge frame %d pos %.3f %.3f %.3f shift %.3f %.3f %.3f", int(f), double(p[0]), double(p[1]),
             double(p[2]), double(d[0]), double(d[1]), double(d[2]));
    }
  }
  pc_func(task);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = player_func,
           .pos = {10.0f, 0.0f, 15.0f, 16384.0f}},
    .entry_max = 0,
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_TEMPLATE)

void init_func(_TsSys*) { scp_init_bgm(0); }

SCP_SCENE_ENTRY()
