// The second sample scene "tst02", on the field t02 under the scene's name
// ("map/test/t01/tst02"): a wall stands free across x 50 from the north side
// to z 25. Exit 3 at x 0 (z 10..30) leads back to tst01, exit 15 beside it
// (z 0..10) to the elevator floor tst03, exit 28 (z 30..40) to the bedroom.
//   散歩の人 (uid 201): wanders a disc of radius 15 about (25, 20).
//   畑の人 (uid 202): wanders a rectangle of half widths 12 and 8 about
//       (75, 20), on the far side of the wall.
//   見回り (uid 203): walks a round of three points (it stops facing east at
//       the second); a talk stops it, message 990201, and it walks on.
//   道連れ (uid 160, tst02_join.cpp): joins the party after its talk.
// The scene names every operation of the map moves, chapters, pods and
// scripted moves through the export list, behind a flag it never sets.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "script/scp_chapter.h"
#include "script/scp_map.h"
#include "script/scp_pod.h"
#include "script/scp_walk.h"
#include "tests/support/scenes/tst02_parts.h"

namespace {
constexpr u32 kFlagNever = 4000;
constexpr s32 kMsgPatrol = 990201;

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }
bool requested(const _OBJECT* self) { return self && (self->stat & OBJ_STAT_EVENT); }

void stroller_func(_TsSys* task) { scp_wandering(self_of(task), OBJ_MOTNUM_WALK, 0, 15.0f); }
void farmer_func(_TsSys* task) { scp_wandering_rectangle(self_of(task), OBJ_MOTNUM_WALK, 0, 12.0f, 8.0f); }

f32 g_round[3][4] = {{20.0f, 0.0f, 34.0f, -1.0f}, {40.0f, 0.0f, 34.0f, 16384.0f}, {40.0f, 0.0f, 28.0f, -1.0f}};

// Every operation of the map moves, chapters, pods and scripted moves, so
// that a missing export fails the module's link. Never run.
void named_only(_OBJECT* self) {
  f32 p[4] = {1.0f, 0.0f, 1.0f, 0.0f};
  char name[128];
  _OBJECT* all[1] = {self};
  const f32 range[1] = {0.0f};
  scp_obj_move(self, 1, g_round, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow);
  scp_obj_move_nodir(self, 1, g_round, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Walk);
  _scp_obj_move(self, 1, g_round, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Run, 5);
  scp_obj_move_separat(all, g_round, range, 1, OBJ_MOTNUM_WALK, 1);
  _scp_wandering(self, 10.0f, 10.0f, 0, OBJ_MOTNUM_WALK);
  scp_wandering_root_set(self, p);
  scp_obj_move_check_wall(p, self, 1);
  scp_map_door_sw(0.0f, 0.0f, 0.0f, 1);
  scp_map_door_open(0.0f, 0.0f, 0.0f, 0);
  scp_mapname_change(name, "scene152");
  scp_map_move_change(name, name, 1);
  scp_map_move_change_name();
  scp_map_move_change_rot();
  scp_map_move_func(self);
  scp_map_exit_sw(1, 0);
  scp_map_exit_check(1);
  scp_map_move_id_set(scp_map_move_id_get());
  scp_map_next_id_set(scp_map_next_id_get());
  scp_map_come_id_set(scp_map_come_id_get());
  scp_map_exit_clr();
  scp_map_door_clr();
  scp_fld_change_time();
  scp_jump_work_init();
  scp_go_map_battle_win();
  scp_call_map_name2();
  scp_pod_set_next(0);
  scp_pod_get_scenario(scp_pod_get_next(1));
  scp_get_pod_dest_name(scp_get_pod_dest_now_map_gate2());
  scp_get_pod_dest_movie_up(1);
  scp_get_pod_dest_movie_down(1);
  scp_get_pod_dest_map_gate1(1);
  scp_get_pod_dest_map_gate2(1);
  scp_movepack_jump(0);
  p[0] = scp_fabsf(scp_atan2f(p[0], p[2]));
  get_chapter();
  setting_scp_flag();
  scp_go_bed();
  scp_map_jump2("tst01", scp_map_exit_get() + scp_map_door_get(), 8, 16);
  scp_map_jump("tst01", 1);
}

void patrol_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!self) return;
  if (flag_bit(kFlagNever)) named_only(self);
  if (requested(self)) {
    if (Player1) scp_obj_turn(self, Player1->pos, 8);
    scp_message(kMsgPatrol);
    _scp_event_end_ex(self, nullptr);
    return;
  }
  scp_obj_move_atb(self, 3, g_round, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 3,
    .model_id = {0, kSampleWord1, kSampleWord2},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 3,
    .tag = {
        {.uid = 201, .name = "散歩の人", .type = 1, .model = 1, .func = stroller_func,
         .pos = {25.0f, 0.0f, 20.0f, 0.0f}},
        {.uid = 202, .name = "畑の人", .type = 1, .model = 2, .func = farmer_func, .pos = {75.0f, 0.0f, 20.0f, 0.0f}},
        {.uid = 203, .name = "見回り", .type = 1, .model = 1, .func = patrol_func,
         .pos = {20.0f, 0.0f, 34.0f, 49152.0f}},
    },
};

void read_main() {
  tst02_join_add(&chara_list);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) { scp_init_bgm(0); }

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
