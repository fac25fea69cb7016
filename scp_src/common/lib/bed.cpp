// The bed row: the story kind of the coming sleep, lying down, lining the
// party up at an inn keeper, and the bed row's script with the wake-up.
#include "base/trace.h"
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"

s32 bed_func_st = 0;
f32 c_bed_pos[4] = {};
s32 c_bed_start = 0;
s32 c_party_start = 0;
s32 bed_flag = 0;
ScpBedEx st_bed_func_ex = {};

namespace {
constexpr u32 kFlagHover = 11;
constexpr s32 kMotionLying = 104, kMotionGetUp = 105;
constexpr s32 kGetUpWait = 30, kTurnFrames = 15;
constexpr f32 kInnDistance = 15.0f;
constexpr u32 kFlagHandOver = 1064, kFlagHandOver2 = 715;

// The story kinds in the order they are tested: the first that holds wins.
constexpr struct {
  s32 kind;
  u32 set, clear;
} kKinds[] = {{1, 471, 472}, {2, 542, 543}, {3, 693, 694}, {4, 1704, 1703}};
// What waking after a kind marks.
constexpr struct {
  s32 kind;
  u32 flag;
} kWokeMarks[] = {{3, 694}, {4, 1703}};
}  // namespace

SCP_LIB void init_bed_func_st() {
  bed_func_st = 0;
  for (const auto& k : kKinds)
    if (flag_bit(k.set) && !flag_bit(k.clear)) {
      bed_func_st = k.kind;
      return;
    }
}

SCP_LIB void bed_func_set(const f32 pos[4]) {
  if (flag_bit(kFlagHover)) scp_hover_off();
  if (!Player1) return;
  scp_obj_posi(Player1, f2i_sat(pos[3]), pos[0], pos[1], pos[2]);
  scp_set_motion_init(Player1, kMotionLying, -1, -1);
  obj_motion_set2(Player1, kMotionLying);
  scp_obj_shadow(Player1, 0);
  c_party_start = 0;
  for (s32 n = 1; n <= 3; ++n) {
    _OBJECT* m = scp_find_object_party(Player1, n);
    if (!m) continue;
    for (int i = 0; i < 4; ++i) m->pos[i] = pos[i];
    m->color[3] = 0.0f;
  }
}

SCP_LIB void bed_func_ex() {
  if (st_bed_func_ex.state != 1) return;
  _OBJECT* obj = st_bed_func_ex.obj;
  const auto* tag = obj ? static_cast<const chara_list_tag*>(obj->scp_tbl) : nullptr;
  if (tag) {
    const f32* row = tag->pos;
    const s32 r = f2i_sat(row[3]);
    scp_obj_look_off(Player1, 0);
    scp_obj_look_off(obj, 0);
    scp_obj_turn2(obj, r, 0);
    const u32 i = (u32(r) & 0xFFFF) >> 3;
    const f32 at[4] = {row[0] - kInnDistance * SinTbl[i], row[1], row[2] - kInnDistance * SinTbl[i + 2048],
                       f32(32768 + r)};
    scp_party_posi_row_ex(at, -1.0f);
    scp_party_move_reset();
  }
  st_bed_func_ex = {};
}

SCP_LIB void scp_bed_get_up() {
  if (!Player1) return;
  scp_set_motion_init(Player1, kMotionGetUp, -1, -1);
  obj_motion_linkf(Player1, kMotionGetUp, 0.0f);
  gh_trace("bed motion %d", kMotionGetUp);
  TsWait(kGetUpWait);
  scp_obj_eye(Player1, 0);
  scp_obj_shadow(Player1, 1);
  obj_motion_wait(Player1);
  obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
  gh_trace("bed motion %d", OBJ_MOTNUM_STAND);
  scp_obj_eye(Player1, -1);
}

namespace {
// Getting up after a night: the trail of followers starts again, the
// player waits for a button and rises.
void wake_up() {
  if (auto* trail = static_cast<_OBJ_TRAIL*>(Player1->scp_work)) trail->tmp_pos_c = trail->tmp_pos_max = 0;
  scp_key_wait();
  scp_bed_get_up();
  for (const auto& m : kWokeMarks)
    if (bed_func_st == m.kind) flag_bit_set(m.flag);
  bed_func_st = 0;
}
}  // namespace

SCP_LIB void playerBed_func(_TsSys* task) {
  _OBJECT* obj = scp_task_obj(task);
  if (!obj || !Player1) return;
  if (!scp_requested(obj)) {
    if (c_bed_start == 1) scp_event_mode_set(obj);
    return;
  }
  s32 slept;
  if (c_bed_start == 0) {
    scp_obj_turn(Player1, obj->pos, kTurnFrames);
    slept = bed_func_start(c_bed_pos, 1);
  } else {
    bed_func_start(c_bed_pos, 0);
    c_bed_start = 0;
    slept = 1;
  }
  if (slept == 1) wake_up();
  if (!flag_bit(kFlagHandOver) && !flag_bit(kFlagHandOver2)) {
    _scp_event_end_ex(Player1, nullptr);
  } else {
    c_party_start = 1;  // the module's script takes the player over
  }
  obj->stat &= ~u32(OBJ_STAT_EVENT);
}

SCP_LIB void playerBed_func2(_TsSys* task) {
  if (bed_flag != 0 || c_bed_start != 0) return;
  bed_flag = 1;
  for (int i = 0; i < 4; ++i) c_bed_pos[i] = c_bed_pos2[i];
  playerBed_func(task);
  bed_flag = 0;
}
