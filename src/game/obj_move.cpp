// The move step of field objects: displacement, contact with other objects
// (stop, creep around, push apart), walls with doors and exits, facing,
// floor, and the leader's trail with the party behind it (obj_party.cpp).
#include <cmath>
#include <cstdlib>
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/obj_move_impl.h"
#include "game/u_etc.h"
#include "script/scp_if.h"

f32 g_walk_v1 = 9.0f;
f32 g_walk_k = 6.0f;
const f32 g_walk_tbl[4][2] = {{0.0f, 0.0f}, {9.0f, 6.0f}, {5.0f, 4.0f}, {2.0f, 3.0f}};

namespace {
constexpr u32 kNoObjectContact = 3855;  // developer switch: objects pass through each other
constexpr u32 kNoWalls = 3852;          // developer switch: walls are not tested
constexpr s32 kHeadOn = 10922;          // 60 degrees in 16-bit angle units
constexpr s32 kCreepMax = 10;           // angle units an object creeps around another per step
constexpr s32 kPushTurn = 4095;
constexpr s32 kPushTries = 7;
constexpr u16 kCommonWall = 0x8000;
constexpr s32 kExitNotWalked = 900;     // exits from this id on are taken by scripts only

f32 sq(f32 v) { return v * v; }

// The 16-bit angle of a direction's angle (GetD2Ang), unmasked.
s32 d2_ang(f32 x, f32 z) {
  f32 ov[2];
  GetD2Ang(ov, x, z);
  return f2i_sat(ov[0] * objmove::kRadToAng);
}

bool leader(const _OBJECT* o) { return o->stat & OBJ_STAT_LEADER; }

// Step 3 with smoothing: creep around h along a circle about it, by at most
// kCreepMax angle units; the leader creeps less the more h lies ahead.
void creep_around(_OBJECT* obj, const _OBJECT* h, const f32 prev[4], const f32 mv[3]) {
  const f32 ax = prev[0] - h->pos[0], az = prev[2] - h->pos[2];
  const f32 bx = prev[0] + 10.0f * mv[0] - h->pos[0], bz = prev[2] + 10.0f * mv[2] - h->pos[2];
  s32 d = GetDiffAng2(d2_ang(ax, az), d2_ang(bx, bz));
  d = d > kCreepMax ? kCreepMax : d < -kCreepMax ? -kCreepMax : d;
  const f32 c = vq_cos(d), s = vq_sin(d);
  f32 v[3] = {h->pos[0] + ax * c - az * s - prev[0], h->pos[1] - prev[1], h->pos[2] + ax * s + az * c - prev[2]};
  if (leader(obj)) {
    const f32 t = static_cast<f32>(std::abs(CalcP2PTurn(h->pos, prev, obj->rot[1])));
    const f32 k = t / 12000.0f < 1.0f ? t / 12000.0f : 1.0f;
    for (f32& e : v) e *= k;
  }
  for (int i = 0; i < 3; ++i) obj->pos[i] = prev[i] + v[i];
}

// The leader's last wall once the door it opened took the wall's chunk away:
// a sliding floor's next round still runs along it.
_ATB_KAB g_last_wall_gone;

// Step 4: the attribute-map walls, with the leader's doors and exits.
s32 walls(_OBJECT* obj, const f32 prev[4], const f32 mv[3]) {
  const f32 a = std::atan2(mv[0], mv[2]);
  const s32 rot = obj->rot[1];
  obj->rot[1] = CalcP2PAng(zero_vector, mv);
  _ATB_KAB* w = obj_check_atb_wall(obj, a);
  obj->rot[1] = rot;
  if (leader(obj)) g_atb_last_wall = w;
  if (!w) return 1;
  // A copy of the wall hit: opening a door takes the door's wall chunk out
  // of the lists and frees it, with the record w points into.
  const _ATB_KAB hit = *w;
  s32 ok = 1;
  const s32 e = get_atb_exit_id(w);
  const s32 id = g_atb_common_id;
  _FLD_ENV* fld = map_fld_get(0);
  if ((leader(obj) || (obj->stat & OBJ_STAT_DOORS)) && (id & kCommonWall) && fld_is_door(fld, id)) {
    ScpDoorId = fld_door_open(fld, obj->pos, 1) ? id & 0x7FFF : 0;
    ok = 0;
    if (!atb_wall_listed(w)) {  // its wall is gone: the copy stands in for it
      w = nullptr;
      if (leader(obj)) {
        g_last_wall_gone = hit;
        g_atb_last_wall = &g_last_wall_gone;
      }
    }
  }
  if (leader(obj) || (obj->stat & OBJ_STAT_EXITS)) {
    ScpExitId = e;
    if (e != 0 && e < kExitNotWalked && scp_map_exit_check(e) == 0) {
      ok = 0;
      scp_map_move_id_set(e);
    }
  }
  if (id >= kCommonWall && atb_ang_diff(hit.angle, atb_rad_to_ang(a)) < kHeadOn) return 0;
  f32 from[3] = {prev[0], prev[1], prev[2]};
  // The list's own record where it is still there: the slide tells it from
  // the walls it meets next by its address.
  _ATB_KAB gone = hit;
  if (obj_check_wall_smooth(obj, w ? w : &gone, from, a)) ok = 0;
  return ok;
}

// Step 7: push obj out of h by the overlap, turning the push away from walls.
void push_apart(_OBJECT* obj, _OBJECT* h) {
  if (flen(obj->inertia) > flen(h->inertia)) {
    h->inertia[0] += 0.8f * obj->inertia[0];
    h->inertia[2] += 0.8f * obj->inertia[2];
  }
  const f32 dir[3] = {obj->pos[0] - h->pos[0], obj->pos[1] - h->pos[1], obj->pos[2] - h->pos[2]};
  const f32 d = obj->char_r + h->char_r - flen(dir);
  f32 u[3];
  _NormalizeXYZ(u, dir);  // coincident positions: no vertical part
  const f32 py = 0.2f * d * u[1];
  f32 ov[2];
  GetD2Ang(ov, dir[0], dir[2]);
  const s32 g = f2i_sat(16383.0f - objmove::kRadToAng * ov[0]);
  const bool test = (obj->stat & OBJ_STAT_WALL) && !flag_bit(kNoWalls);
  f32 keep[4];
  for (int i = 0; i < 4; ++i) keep[i] = obj->pos[i];
  for (s32 k = 0; k <= kPushTries; ++k) {
    for (s32 side : {1, -1}) {
      const s32 ang = g + side * k * kPushTurn;
      obj->pos[0] = keep[0] + d * vq_sin(ang);
      obj->pos[1] = keep[1] + py;
      obj->pos[2] = keep[2] + d * vq_cos(ang);
      if (!test || !obj_check_wall(obj)) return;
      if (k == 0) break;
    }
  }
  for (int i = 0; i < 4; ++i) obj->pos[i] = keep[i];
}
}  // namespace

_OBJECT* obj_check_obj(_OBJECT* obj, f32 mx, f32 my, f32 mz) {
  if (!(obj->stat & OBJ_STAT_SOLID) || flag_bit(kNoObjectContact)) return nullptr;
  const f32 p[3] = {obj->pos[0] + mx, obj->pos[1] + my, obj->pos[2] + mz};
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    if (o == obj || !(o->stat & OBJ_STAT_SOLID)) continue;
    const f32 d2 = sq(o->pos[0] - p[0]) + sq(o->pos[1] - p[1]) + sq(o->pos[2] - p[2]);
    if (d2 < sq(obj->char_r + o->char_r)) return o;
  }
  return nullptr;
}

s32 obj_move_calc(_OBJECT* obj, f32 mx, f32 my, f32 mz, s32 rot_set, s32 smooth) {
  obj->move_frame = static_cast<s32>(FrameCtrlCount);
  obj->hit_obj = nullptr;
  obj->stat = (obj->stat | OBJ_STAT_MOVED) & ~OBJ_STAT_BLOCKED;
  s32 ok = 1;
  const f32 mv[3] = {mx * BattleSpeedScale + obj->move[0], my * BattleSpeedScale + obj->move[1],
                     mz * BattleSpeedScale + obj->move[2]};
  obj->move[0] = obj->move[1] = obj->move[2] = 0.0f;
  f32 prev[4];
  for (int i = 0; i < 4; ++i) prev[i] = obj->pos[i];
  for (int i = 0; i < 3; ++i) obj->pos[i] += mv[i];

  _OBJECT* h = obj_check_obj(obj, 0, 0, 0);
  obj->hit_obj = h;
  if (h) {
    obj->stat |= OBJ_STAT_BLOCKED;
    const f32 to_h[3] = {h->pos[0] - obj->pos[0], 0.0f, h->pos[2] - obj->pos[2]};
    if (std::abs(GetDiffAng2(d2_ang(mv[0], mv[2]), d2_ang(to_h[0], to_h[2]))) <= kHeadOn) {
      ok = 0;
      h = nullptr;
    } else if (!smooth) {
      ok = 0;
    } else {
      creep_around(obj, h, prev, mv);
      h = obj_check_obj(obj, 0, 0, 0);
      if (h || obj_check_wall(obj)) ok = 0;
      smooth = 0;
    }
  }
  if (ok && (obj->stat & OBJ_STAT_WALL) && !flag_bit(kNoWalls)) ok = walls(obj, prev, mv);
  if (rot_set && ok && (mv[0] != 0.0f || mv[2] != 0.0f)) obj->rot[1] = objmove::facing_of(mv[0], mv[2]);
  if (!ok) {
    obj->pos[0] = prev[0];
    obj->pos[2] = prev[2];
  }
  if (h) push_apart(obj, h);
  if (obj->stat & OBJ_STAT_FLOOR) obj_update_height(obj);
  obj_erase_last_exit(obj);
  const s32 since = static_cast<s32>(FrameCtrlCount - static_cast<u32>(obj->smooth_move_f));
  if (!smooth || since > 8) obj->smooth_move_c = obj->smooth_move_f = 0;
  if (leader(obj)) objmove::party_follow(obj, ok);
  return ok;
}

s32 objmove::facing_of(f32 x, f32 z) {
  f32 ov[2];
  GetD2Ang(ov, x, z);
  return facing_of_rad(ov[0]);
}
