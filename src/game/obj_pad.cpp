// The leader's movement by the pad and by sliding floors, the turning and
// moving operations of the scripts, and small find and distance operations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/obj_move_impl.h"
#include "game/u_etc.h"
#include "game/u_pad.h"

namespace {
// Each frame's leader step runs in a fixed order: the sliding floor pushes first, then the stick
// is read, turned by the camera angle and walked off in unit steps through obj_move_calc. Both
// parts set obj->speed to 1 while they step, so obj_pad_move saves it beforehand and puts it back.
// The script operations turn an object by a limited angle and then move it along its facing.
// Angles count 65536 to a full turn, and rot[1] points half a turn away from the walking
// direction, hence the added 32767.
constexpr u32 kFlagNoMoveA = 11, kFlagNoMoveB = 13;  // both set: the leader may not move
constexpr u32 kFlagNoPad = 31;
constexpr u32 kDevNoPadA = 3850, kDevNoPadB = 3851;
constexpr u32 kDevRunBoost = 3858;  // developer value 0 adds to the run speed
constexpr s32 kRounds = 16;         // sliding-floor rounds and pad unit steps per call
constexpr f32 kRunStick = 80.0f;
constexpr f32 kRunSpeed = 3.24f, kWalkSpeed = 2.7f;
constexpr s32 kWallRunTurn = 364;   // 2 degrees off a wall the slide runs along
constexpr s32 kWideTurn = 8192;     // 45 degrees

bool leader(const _OBJECT* o) { return o->stat & OBJ_STAT_LEADER; }
bool held_still() { return flag_bit(kFlagNoMoveA) && flag_bit(kFlagNoMoveB); }
f32 xz_dist(const f32 a[3], const f32 b[3]) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// The sliding-floor distance and pad factor of the current field.
void slide_row(f32& v, f32& k) {
  _FLD_ENV* fld = map_fld_get(0);
  const f32 y = fld ? fld_get_yobi(fld, 1) : 0.0f;
  if (fld && y > 0.0f) {
    // The field's value picks the row, held to 0 to 3: 2.0 takes row 2 and 7.0 takes row 3.
    // Without a field, or with a value of 0 or less, the global pair is used.
    const s32 row = std::clamp(f2i_sat(y), 0, 3);
    v = g_walk_tbl[row][0];
    k = g_walk_tbl[row][1];
  } else {
    v = g_walk_v1;
    k = g_walk_k;
  }
}

// One sliding-floor round's step: down the floor's vector, or along the wall
// the last round ran into.
void slide_step(f32 step[3], const f32 n[4], const f32 last[3], const _OBJECT* obj, const _ATB_KAB* w) {
  if (!w) {
    step[0] = n[0], step[1] = 0.0f, step[2] = n[2];
    return;
  }
  // The caller passes one array as both step and last, so last has to be read before step is
  // written.
  const f32 ahead[3] = {obj->pos[0] + last[0], obj->pos[1], obj->pos[2] + last[2]};
  const s32 r = CalcP2PAng(ahead, obj->pos);
  const f32 e1[3] = {w->x1, 0.0f, w->z1}, e0[3] = {w->x0, 0.0f, w->z0};
  const s32 wa = CalcP2PAng(e1, e0);
  const s32 d = GetDiffAng2(r, wa + 16383);
  // Folds the difference into a quarter turn either way, so the wall counts as a line without
  // direction: 20000 becomes -12767. The sign of e picks the side of the 2 degree offset, and the
  // sign of d picks which way along the wall to run.
  const s32 e = d > 16383 ? d - 32767 : d < -16383 ? d + 32767 : d;
  const s32 s = (e >= 0 ? wa - kWallRunTurn : wa + kWallRunTurn) + (d > 0 ? 0 : 32768);
  step[0] = vq_sin(s), step[1] = 0.0f, step[2] = vq_cos(s);
}

// Step 2 of obj_pad_move: 1 when the object stands on a sliding floor.
bool slide(_OBJECT* obj, f32& k) {
  f32 n[4];
  // k stays unwritten here, so the caller has to initialise it.
  if (!obj_get_atb_auto_nml(obj, n)) return false;
  f32 v;
  slide_row(v, k);
  const f32 v0 = v;
  g_atb_last_wall = nullptr;
  f32 step[3] = {};
  for (s32 i = 0; i < kRounds && v > 0.0f; ++i) {
    obj->speed = 1.0f;
    // The wall is taken and cleared before the move, so a round that hits nothing sends the next
    // one back to the floor's own direction.
    const _ATB_KAB* w = g_atb_last_wall;
    slide_step(step, n, step, obj, w);
    g_atb_last_wall = nullptr;
    const f32 before[3] = {obj->pos[0], obj->pos[1], obj->pos[2]};
    obj_move_calc(obj, step[0], step[1], step[2], 0, 1);
    // The distance really covered is charged, not the nominal step. Against a wall v hardly
    // shrinks, and the round limit ends the loop.
    v -= xz_dist(obj->pos, before);
  }
  const f32 s = std::min(v0, obj->r);
  const f32 sl[4] = {n[0] * s, 0.0f, n[2] * s, 0.0f};
  // Turns the object by the change between the old and new floor direction, so it must run before
  // floor_move is overwritten.
  objmove::rot_add(obj->rot[1], GetDiffAng2(CalcP2PAng(zero_vector, obj->floor_move), CalcP2PAng(zero_vector, sl)));
  std::memcpy(obj->floor_move, sl, sizeof sl);
  return true;
}
}  // namespace

s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]) {
  if (held_still() || flag_bit(kDevNoPadA) || flag_bit(kDevNoPadB) || !leader(obj) || !CurrentCamera) return 0;
  f32 ov[2];
  GetD2Ang(ov, static_cast<f32>(MPadData[0].stick[1][0]), static_cast<f32>(MPadData[0].stick[1][1]));
  dst[0] = ov[0];
  dst[1] = ov[1];
  return 1;
}

s32 obj_pad_move(_OBJECT* obj, s32 rot_set) {
  if (!leader(obj) || held_still() || flag_bit(kFlagNoPad)) return 0;
  const f32 speed = obj->speed;
  f32 k = 0.0f;
  const bool sliding = slide(obj, k);
  f32 pad[4] = {};
  f32 st[4];
  // st is filled only when the call returns 1, which also guarantees the CurrentCamera used below.
  const bool input = obj_pad_move_get(obj, st) && st[1] != 0.0f;
  if (input) {
    const bool walking = st[1] < kRunStick;
    f32 sp;
    if (obj->scp_stat & OBJ_SCP_HOVER)
      sp = walking ? 0.5f * speed : speed;
    else
      sp = walking ? kWalkSpeed : kRunSpeed + (flag_bit(kDevRunBoost) ? debug_val[0] : 0.0f);
    // On a sliding floor the row's factor replaces the walk, run or hover speed.
    if (sliding) sp = 2.0f * k;
    const f32 ang = -(st[0] + CurrentCamera->ry);
    pad[0] = sp * std::cos(ang);
    pad[2] = sp * std::sin(ang);
    pad[3] = walking ? 1.0f : 0.0f;
    if (rot_set) obj->rot[1] = objmove::facing_of_rad(ang);
    obj->pad_move[3] = pad[3];
  }
  obj->pad_move[0] = pad[0], obj->pad_move[1] = pad[1], obj->pad_move[2] = pad[2];
  if (!input && !sliding) {
    obj->speed = speed;
    return 0;
  }
  f32 u[3];
  _NormalizeXYZ(u, pad);
  f32 m = flen(pad);
  // A part of a unit still costs a full step: 3.24 gives four rounds and 2.7 gives three.
  for (s32 i = 0; i < kRounds && m > 0.0f; ++i, m -= 1.0f) {
    obj->speed = 1.0f;
    obj_move_calc(obj, u[0], u[1], u[2], 0, 1);
  }
  obj->speed = speed;
  // 1 means the pad moved the leader, 2 that only the floor did.
  return input ? 1 : 2;
}

s32 objmove::turn_toward(_OBJECT* obj, const f32 pos[3], s32 lim) {
  const s32 t = CalcP2PTurn(pos, obj->pos, obj->rot[1]);
  // std::clamp needs a limit that is not negative, and INT32_MIN has no positive counterpart. With
  // a turn of 5000 and a limit of 3640, rot changes by 3640 and 5000 is returned.
  if (lim < 0) lim = lim == INT32_MIN ? INT32_MAX : -lim;
  rot_add(obj->rot[1], -std::clamp(t, -lim, lim));
  return t;
}

s32 obj_turn(_OBJECT* obj, const f32 target[4], s32 turn_speed, s32 turn_lower_limit) {
  const s32 t = CalcP2PTurn(target, obj->pos, obj->rot[1]);
  // The negation is done in 64 bits so that INT32_MIN cannot overflow. A negative limit makes the
  // range empty, so the object turns.
  if (-s64{turn_lower_limit} <= t && t <= turn_lower_limit) return 0;
  objmove::turn_toward(obj, target, f2i_sat(static_cast<f32>(turn_speed) * BattleSpeedScale));
  return 1;
}

s32 obj_turn_move(_OBJECT* obj, const f32 move_pos[4], f32 move_speed, f32 turn_move_speed, s32 turn_speed,
                  s32 turn_lower_limit, s32 smooth, s32 mode, s32 opt) {
  obj->stat &= ~OBJ_STAT_BLOCKED;
  bool moving = true;
  f32 speed = move_speed;
  // More than 45 degrees off, the object turns on the spot whatever mode says; below that, mode 0
  // lets it walk while turning.
  if (turn_speed != 0 && std::abs(CalcP2PTurn(move_pos, obj->pos, obj->rot[1])) > kWideTurn) {
    mode = 1;
    moving = false;
  }
  if (turn_speed != 0 && obj_turn(obj, move_pos, turn_speed, turn_lower_limit)) {
    moving = mode == 0;
    speed = turn_move_speed;
  }
  // Capped at the distance left, so the step does not overshoot move_pos.
  speed = std::min(speed, xz_dist(move_pos, obj->pos));
  if (!moving || speed == 0.0f) return 0;
  const s32 r = objmove::ang_add(obj->rot[1], 32767);
  const f32 fx = vq_sin(r), fz = vq_cos(r);
  if (opt == 1 && obj_check_obj(obj, obj->char_r * fx, 0.0f, obj->char_r * fz)) {
    obj->stat |= OBJ_STAT_BLOCKED;
    return 0;
  }
  return obj_move_calc(obj, speed * fx, 0.0f, speed * fz, 0, smooth);
}

s32 obj_pos_move(_OBJECT* obj, const f32 target[4], f32 speed, s32 smooth, s32 rot_set) {
  f32 d[3] = {target[0] - obj->pos[0], 0.0f, target[2] - obj->pos[2]};
  _NormalizeXYZ(d, d);
  return obj_move_calc(obj, d[0] * speed, 0.0f, d[2] * speed, rot_set, smooth);
}

_ATB_KAB* u_obj_check_wall(_OBJECT* obj) { return obj_check_wall(obj); }

_OBJECT* obj_find_id(s32 id) {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
    if (o->id == id) return o;
  return nullptr;
}

f32 obj_distanceD2(const _OBJECT* obj, const _OBJECT* obj2) {
  // The gap between the two circles: 10 apart with radii 3 and 4 gives 3, and overlapping objects
  // give 0.
  return std::max(xz_dist(obj->pos, obj2->pos) - obj->char_r - obj2->char_r, 0.0f);
}

void obj_get_move_pos(f32 dst[4], const _OBJECT* obj, s32 ang, f32 dist) {
  const s32 a = objmove::ang_add(objmove::ang_add(obj->rot[1], 32767), ang);
  // x and z are an offset from the object, while y is its actual height.
  dst[0] = dist * vq_sin(a);
  dst[1] = obj->pos[1];
  dst[2] = dist * vq_cos(a);
  dst[3] = 1.0f;
}
