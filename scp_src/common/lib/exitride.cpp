// The exit ride: a wagon carrying the party along a straight track between
// the two ends of a long corridor. The wagon row (uid 400) watches for the
// player stepping onto the boarding area, gathers the riders on their
// places, runs the journey and lets them off at the far end; story flag 14
// records the end the wagon waits at.
#include "base/dev_line.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagFarEnd = 14;
constexpr f32 kBoardX = 30.0f, kBoardZ = 3655.0f;
constexpr s32 kSeRun = 425, kSeStop = 426, kSeBoard = 427;
constexpr s32 kWaitFrames = 30;
constexpr s32 kWalk = OBJ_MOTNUM_WALK;
constexpr f32 kOffSpacing = 15.0f;

s32 rider_slot(const _OBJECT* obj) {
  for (s32 i = 0; i < ride_member_c && i < kRideMembers; ++i)
    if (obj && ride_member[i] == obj) return i;
  return -1;
}

void flip_entry_end() { ride_entry.pos[2] = -ride_entry.pos[2]; }

// Story flag 14: the wagon waits at the +z end.
void mark_end() {
  if (ride_type == 1) flag_bit_set(kFlagFarEnd);
  else flag_bit_clr(kFlagFarEnd);
}

// A walk of obj to one place (x, y, z, facing).
void walk_to(_OBJECT* obj, const f32 at[4]) {
  f32 point[1][4];
  for (s32 c = 0; c < 4; ++c) point[0][c] = at[c];
  scp_obj_move(obj, 1, point, kWalk, 0.0f, ScpMoveSpeed::Walk);
}

// The leader and the party members at places 1..3 that are riders, with
// their places (of `table` at the current end).
s32 party_group(_OBJECT* leader, const f32 (*table)[4], _OBJECT* group[4], f32 targets[4][4]) {
  s32 n = 0;
  for (s32 k = 0; k <= 3; ++k) {
    _OBJECT* m = k == 0 ? leader : scp_find_object_party(leader, k);
    const s32 i = rider_slot(m);
    if (i < 0) continue;
    group[n] = m;
    for (s32 c = 0; c < 4; ++c) targets[n][c] = table[i][c];
    ++n;
  }
  return n;
}
}  // namespace

SCP_LIB _SCP_SUBFLD* sub_fld[2] = {};
SCP_LIB s32 ride_start = 0;
SCP_LIB s32 ride_setup = 0;
SCP_LIB s32 ride_type = 0;
SCP_LIB s32 ride_member_c = 0;
SCP_LIB _OBJECT* ride_member[kRideMembers] = {};

SCP_LIB void scp_chara_list_add_exitride(struct chara_list* list) { scp_chara_list_add(list, -1, &ride_entry); }

SCP_LIB void scp_init_func_exitride() {
  for (s32 t = 0; t < 2; ++t) sub_fld[t] = scp_subfld_entry(exitride[t].map);
  ride_start = ride_setup = ride_type = ride_member_c = 0;
  exitride_pos_init();
  ride_member_add(Player1);
}

SCP_LIB void exitride_pos_init() {
  if (scp_load_check()) {
    if (flag_bit(kFlagFarEnd)) {
      ride_type = 1;
      flip_entry_end();
    }
  } else if (Player1 && Player1->pos[2] * ride_entry.pos[2] < 0.0f) {
    ride_type ^= 1;
    flip_entry_end();
  }
  if (_OBJECT* row = scp_find_object(ride_entry.name))
    scp_obj_posi(row, f2i_sat(ride_entry.pos[3]), ride_entry.pos[0], ride_entry.pos[1], ride_entry.pos[2]);
  scp_fld_disp_name(exitride[1 - ride_type].wagon, 0);
  mark_end();
}

SCP_LIB s32 ride_member_add(_OBJECT* obj) {
  if (!obj) return 0;
  if (ride_member_c >= kRideMembers) {
    gh_dev_line("ride_member_add: the wagon holds %d riders", kRideMembers);
    return 0;
  }
  ride_member[ride_member_c++] = obj;
  return 1;
}

SCP_LIB void ride_member_add_party(_OBJECT* leader) {
  for (s32 k = 1; k <= 3; ++k) {
    _OBJECT* m = scp_find_object_party(leader, k);
    if (!m) continue;
    scp_event_mode_set(m);
    if (ride_member_add(m)) ++ride_setup;
  }
}

SCP_LIB void ride_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!self || scp_requested(self)) return;
  if (Player1 && !(Player1->stat & OBJ_STAT_EVENT) && scp_fabsf(Player1->pos[0]) < kBoardX &&
      scp_fabsf(Player1->pos[2]) < kBoardZ) {
    ride_setup = 0;
    ride_start = 2;
    scp_cam_pad_off();
    for (s32 i = 0; i < ride_member_c; ++i) scp_event_mode_set(ride_member[i]);
    TsWait(1);
    ++ride_setup;
    ride_member_add_party(Player1);
    ride_member_ride_party(Player1);
  }
  if (ride_start != 1 && !(ride_start == 2 && ride_setup >= ride_member_c)) return;
  const s32 type = ride_type;
  TsWait(kWaitFrames);
  const s32 hd = PlaySe(1, kSeRun);
  scp_subfld_flag(sub_fld[type], 1, 1);
  scp_fld_disp_name(exitride[type].wagon, 0);
  g_fld_light_no = s16(exitride[type].light);
  ride_member_ride_move(self, type);
  PlaySe(1, kSeStop);
  if (hd >= 0) StopSe(hd, 0);
  // The standing wagon of the far end takes the moving one's place.
  scp_subfld_flag(sub_fld[type], 0, 0);
  ride_type ^= 1;
  scp_fld_disp_name(exitride[ride_type].wagon, 1);
  g_fld_light_no = 0;
  TsWait(kWaitFrames);
  if (ride_start == 2) {
    ride_member_ride_off_party(Player1);
    scp_cam_pad_on();
  }
  ride_start = 0;
  mark_end();
}

SCP_LIB f32 ride_ease(f32 t) {
  auto s = [](f32 u) { return SinTbl[(s32(16383.8f * u) & 0xFFFF) >> 3]; };
  return t * s(t) + (1.0f - t) * (1.0f - s(1.0f - t));
}

SCP_LIB void ride_journey_step(_OBJECT* obj, s32 type, f32 z) {
  const f32 step = z - obj->pos[2];
  obj->pos[2] = z;
  scp_subfld_pos(sub_fld[type & 1], obj->pos);
  const s32 n = ride_member_c < kRideMembers ? ride_member_c : kRideMembers;
  for (s32 r = 0; r < n; ++r)
    if (ride_member[r]) ride_member[r]->pos[2] += step;
}

SCP_LIB void ride_member_ride_move(_OBJECT* obj, s32 type) {
  if (!obj) return;
  const f32 z0 = obj->pos[2];
  const f32 dir = type == 0 ? 1.0f : -1.0f;
  const s32 n = ride_member_c < kRideMembers ? ride_member_c : kRideMembers;
  for (s32 r = 0; r < n; ++r)
    if (ride_member[r]) ride_member[r]->stat &= ~u32(OBJ_STAT_WALL);
  for (s32 i = 0; i < kRideFrames; ++i) {
    ride_journey_step(obj, type, z0 + kRideLength * ride_ease(f32(i) / f32(kRideFrames)) * dir);
    TsWait(1);
  }
  for (s32 r = 0; r < n; ++r)
    if (ride_member[r]) ride_member[r]->stat |= OBJ_STAT_WALL;
}

SCP_LIB void ride_member_ride(_OBJECT* obj) {
  const s32 i = rider_slot(obj);
  if (i < 0) return;
  const s32 hd = ride_type == 1 ? PlaySe(1, kSeBoard) : -1;
  walk_to(obj, ride_point[ride_type & 1][i]);
  if (hd >= 0) StopSe(hd, 0);
}

SCP_LIB void ride_member_ride_party(_OBJECT* leader) {
  _OBJECT* group[4];
  f32 targets[4][4];
  const s32 n = party_group(leader, ride_point[ride_type & 1], group, targets);
  if (n == 0) return;
  const f32 ranges[4] = {};
  const s32 hd = ride_type == 1 ? PlaySe(1, kSeBoard) : -1;
  scp_obj_move_separat(group, targets, ranges, n, kWalk, 1);
  if (hd >= 0) StopSe(hd, 0);
}

SCP_LIB void ride_member_ride_off(_OBJECT* obj) {
  const s32 i = rider_slot(obj);
  if (i < 0) return;
  walk_to(obj, ride_off_point[ride_type & 1][i]);
  obj->stat &= ~u32(OBJ_STAT_EVENT);
}

SCP_LIB void ride_member_ride_off_party(_OBJECT* leader) {
  const s32 i = rider_slot(leader);
  if (i < 0) return;
  _OBJECT* group[4] = {leader};
  f32 targets[4][4];
  for (s32 c = 0; c < 4; ++c) targets[0][c] = ride_off_point[ride_type & 1][i][c];
  s32 n = 1, leaving = 0;
  for (s32 k = 1; k <= 3; ++k) {
    _OBJECT* m = scp_find_object_party(leader, k);
    if (!m) continue;
    move_posi_calc(targets[n], targets[0], s32(u32(leader->rot[1]) + 32768u), kOffSpacing * f32(k));
    group[n++] = m;
    // The party was appended behind every other rider at the boarding;
    // one the full wagon refused was never counted.
    if (rider_slot(m) >= 0) ++leaving;
  }
  ride_member_c -= leaving;
  const f32 ranges[4] = {};
  scp_obj_move_separat(group, targets, ranges, n, kWalk, 4);
  for (s32 g = 0; g < n; ++g) group[g]->stat &= ~u32(OBJ_STAT_EVENT);
}
