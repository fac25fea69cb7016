// The dolphin-ride test scene "tsdolphin", with the library's swim paths
// (scene046's table). Its exit 199 is closed, so that walking into it is
// the ride's event and not a map move. Entered through link 199 (its
// set-up scene tsst7 opens the ride, flag_int 51 = 50, and puts three in
// the party), its set-up seats the party on the dolphin at the row's first
// key, and its ride event swims along the row the arrival picks, then lets
// the riders jump off beside the first key and ends their events. Entered
// by a link no row names (tsst13) the party stands on foot by the exit;
// once the leader walks into it the ride event seats the party at the
// leaving row's first key, swims it and jumps to the row's scene. Traces
// "tsdolphin row R" and "tsdolphin swim done".
#include "base/trace.h"
#include "scp_src/common/scene.h"

namespace {
// Where the riders land when they get off: beside the first key.
f32 g_off[kIrukaRiders][4] = {{30, 92.4f, -476, 0}, {40, 92.4f, -476, 0}, {50, 92.4f, -476, 0}, {60, 92.4f, -476, 0}};

s32 row_in_use() {
  const s32 r = get_jump_tbl_id(0);
  return r < 0 ? 0 : r;
}

// The party on the dolphin at row r's first key.
void seat(_OBJECT* dolphin, s32 r) {
  const IRUKA_JUMP_TBL& t = jump_tbl[r];
  const f32 start[4] = {t.pos[0][0], t.pos[0][1], t.pos[0][2], t.rot[0][0]};
  scp_init_func_ride_iruka(dolphin, start);
}
}  // namespace

void scp_init_func_iruka() {
  scp_map_exit_sw(event_start_id, 1);
  const s32 r = get_jump_tbl_id(0);
  if (r >= 0) seat(scp_find_object(kIrukaName), r);
}

void iruka_move_event(_OBJECT* dolphin) {
  static bool done = false;
  if (done) return;
  if (ride_proc != 1) {
    if (scp_map_exit_get() != event_start_id) return;
    seat(dolphin, row_in_use());
  }
  done = true;
  const s32 r = row_in_use();
  const IRUKA_JUMP_TBL& t = jump_tbl[r];
  gh_trace("tsdolphin row %d", r);
  scp_iruka_move(dolphin, t.n, t.pos, t.rot, t.fade_frame, t.frames, t.mode, t.speed);
  gh_trace("tsdolphin swim done");
  if (t.scene) scp_map_jump(t.scene, t.exit_id);
  for (s32 k = 0; k < partyCount; ++k)
    if (pobj[k]) scp_obj_jump_move(pobj[k], g_off[k], 1, 0);
  ride_proc = 0;
  for (s32 k = 0; k < partyCount; ++k)
    if (pobj[k]) _scp_event_end_ex(pobj[k], nullptr);
  scp_cam_pad_on();
}

struct chara_list chara_list = {
    .model_max = 2,
    .model_id = {0, 124},
    // On foot: on the platform 10 west of exit 199, facing it.
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {150.0f, -20.0f, 20.0f, 49152.0f}},
    .entry_max = 3,
    .tag = {
        {.uid = 2000, .name = kIrukaName, .type = 1, .model = 1, .func = iruka_func, .pos = {54.4f, 92.4f, -476.3f, 0.0f}},
        {.uid = 2001, .name = "座標リンク", .type = 1, .model = -1, .func = link_coordinate_func, .pos = {0, 0, 0, 0},
         .talk_r = -1.0f},
        {.uid = 2002, .name = "イルカ上下振動", .type = 1, .model = -1, .func = iruka_up_down_func, .pos = {0, 0, 0, 0},
         .talk_r = -1.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_DOLPHIN)
SCP_SCENE_ENTRY()
