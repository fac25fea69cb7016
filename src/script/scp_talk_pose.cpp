// The talk poses: two parties turning heads and bodies towards each other,
// and one party turning towards another object or a point.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include "base/dev_line.h"
#include "base/types.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "engine/vq_sys.h"
#include "platform/snd_if.h"
#include "script/scp_event.h"
#include "script/scp_look.h"
#include "script/scp_talk.h"

namespace {
// Turns characters to face each other or a point for a conversation, sharing the turn between head
// and body. A pose measures the turn from the current facing, decides from the talk type or
// motion, the angle and the small bit whether the body moves, starts the head program, then turns
// the body in equal steps, one per task frame. A body turn therefore holds the calling script
// until it is done. A head being aimed is marked by a bit in scp_stat, which head_back clears.
constexpr u32 kHeadHeld = OBJ_SCP_TALK_POSE;
}  // namespace

// The position is written first, so both early returns leave a usable point.
void obj_turn_point(const _OBJECT* obj, f32 dst[4]) {
  for (int i = 0; i < 4; ++i) dst[i] = obj->pos[i];
  if (!obj->mdl) return;
  const s32 id = GetModelObjID(obj->mdl, "Frame_turn2");
  if (id < 0) return;
  static const f32 zero[3] = {};
  u_CalcLwApply(obj->mdl, id, dst, zero);
}

// Heights and flat distance form a side view; its angle is scaled from 65536 units a circle to
// degrees, so 8192 becomes 45.
s32 head_tilt_deg(const f32 q[4], const f32 p[4]) {
  const f32 d = CalcDistanceXZ(q, p);
  return f2i_sat(360.0f * static_cast<f32>(CalcP2PAng2(q[1], d, p[1], 0.0f)) / 65536.0f);
}

s32 head_yaw_deg(const f32 q[4], const f32 p[4], s32 facing) {
  return f2i_sat(-360.0f * static_cast<f32>(CalcP2PTurn(p, q, facing)) / 65536.0f);
}

// The angles hold for the facing at this moment. Where the body turns as well, the poses use
// head_toward and head_lock, which take the point itself, or aim after the turn.
void scp_head_aim(_OBJECT* obj, const f32 p[4], s32 n) {
  if (!obj->mdl) return;
  f32 q[4];
  obj_turn_point(obj, q);
  obj->scp_stat |= kHeadHeld;
  head_rotate2(obj->mdl, n, static_cast<f32>(head_tilt_deg(q, p)), static_cast<f32>(head_yaw_deg(q, p, obj->rot[1])),
               0.0f);
}

namespace {
constexpr s32 kTalkStand = OBJ_MOTNUM_STAND;
constexpr s32 kNoTurnPose = 107;
constexpr s32 kSmallLimitDeg = 40, kHeadLimitDeg = 80;
constexpr s16 kChatterId = 2134;
constexpr s32 kChatterSe = 276, kChatterWait = 30;
constexpr s32 kAimFrames = 8, kHeadFirstFrames = 5, kReturnFrames = 4;

f32 turn_deg(s32 turn) { return 360.0f * static_cast<f32>(std::abs(turn)) / 65536.0f; }
s32 at_least_one(s32 n) { return n < 1 ? 1 : n; }
// 0x3FFFFFFF is the largest count whose double fits in s32; anything above it saturates instead of
// overflowing.
s32 twice(s32 n) { return n > 0x3FFFFFFF ? 0x7FFFFFFF : n * 2; }

void head_toward(_OBJECT* x, const f32 p[4], s32 frames) {
  if (!x->mdl) return;
  x->scp_stat |= kHeadHeld;
  head_rotate2_head(x->mdl, frames, p[0], p[1], p[2]);
}
void head_lock(_OBJECT* x, const f32 p[4], s32 frames) {
  if (!x->mdl) return;
  x->scp_stat |= kHeadHeld;
  head_rotate2_lock(x->mdl, frames, p[0], p[1], p[2], 0);
}
void head_back(_OBJECT* x) {
  if (!x->mdl) return;
  head_return(x->mdl, kReturnFrames);
  x->scp_stat &= ~kHeadHeld;
}
// Character 134 says something when it turns to talk.
void chatter(const _OBJECT* x) {
  if (x->model_id != kChatterId) return;
  PlaySe(1, kChatterSe);
  TsWait(kChatterWait);
}

s32 derived_type(const _OBJECT* x, const _OBJECT* other) {
  if (!x->mdl) return 2;
  if (!other->mdl) return 5;
  return obj_talk_row(x->motnum).type;
}

// One party of the two-party pose.
struct Party {
  _OBJECT* x;
  s32 type;
  f32 target[4];  // where its body turns: the other's position at the call
  // Angle units per frame; 0 means the body stays, and the later loops skip the party by it.
  s32 step = 0;
  s32 head = 0;   // head frames: opt2, 0 for a small character
  bool head_turns = false;
  s32 m_before_turn = 0;

  // Example: a turn of 16384 (90 degrees) with n 10 gives step 1638. Type 2 moves nothing, 3 only
  // the head, 5 only the body. Types 1 and 4 turn the head, and the body too beyond 80 degrees; a
  // small character turns its body at any angle and leaves its head alone. A turn of fewer than n
  // units gives step 0.
  void resolve(s32 n, s32 opt2) {
    const s32 turn = CalcP2PTurn(target, x->pos, x->rot[1]);
    step = std::abs(turn) / n;
    head = opt2;
    switch (type) {
      case 2: step = 0; break;
      case 3: step = 0; head_turns = true; break;
      case 5: break;
      default:
        head_turns = true;
        if (x->scp_stat & SCP_STAT_SMALL) head = 0;
        else if (turn_deg(turn) <= kHeadLimitDeg) step = 0;
    }
  }
  bool moves_head() const { return head_turns && head != 0; }
  void motion(s32* ex) {
    if (ex) *ex = 0;
    if (type == 4 && ex) *ex = x->motnum;
    if (type == 4 || type == 1) obj_motion_linkf(x, kTalkStand, 0.0f);
  }
};
}  // namespace

// Both parties are resolved before either moves, so each turn is measured from the poses at the
// call. With a null party the two out values stay unwritten.
void _scp_obj2_talk_ex(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 opt2, s32* ex_motion, s32* ex_motion2, s32, s32,
                       s32 type, s32 type2) {
  if (!obj || !obj2) return;
  const s32 n = at_least_one(opt);
  Party a{obj, type ? type : derived_type(obj, obj2), {}};
  Party b{obj2, type2 ? type2 : derived_type(obj2, obj), {}};
  std::copy(obj2->pos, obj2->pos + 4, a.target);
  std::copy(obj->pos, obj->pos + 4, b.target);
  a.resolve(n, opt2);
  b.resolve(n, opt2);
  a.motion(ex_motion);
  b.motion(ex_motion2);

  f32 qa[4], qb[4];
  obj_turn_point(obj, qa);
  obj_turn_point(obj2, qb);
  if (a.head || b.head) {
    for (auto [p, q] : {std::pair{&a, qb}, std::pair{&b, qa}}) {
      if (!p->moves_head()) continue;
      // A head whose body follows is sent to the point itself; one whose body stays gets angles,
      // over twice the frames.
      if (p->step) head_toward(p->x, q, p->head);
      else scp_head_aim(p->x, q, twice(p->head));
    }
    // With opt2 10 the heads have 9 frames before the bodies start.
    TsWait(a.head - 1 > 1 ? a.head - 1 : 1);
    for (auto [p, q] : {std::pair{&a, qb}, std::pair{&b, qa}})
      if (p->moves_head() && p->step) head_lock(p->x, q, n);
  }

  for (Party* p : {&a, &b}) {
    if (!p->step) continue;
    p->m_before_turn = p->x->motnum;
    obj_motion_linkf(p->x, p->x->turn_mot, 0.0f);
  }
  // The n + 1 frames pass even if neither body turns. Ten steps of 1638 make 16380, so the
  // eleventh covers the 4 units lost in the division.
  for (s32 i = 0; i <= n; ++i) {
    for (Party* p : {&a, &b})
      if (p->step) obj_turn(p->x, p->target, p->step, 0);
    TsWait(1);
  }
  for (Party* p : {&a, &b})
    if (p->step) obj_motion_linkf(p->x, p->m_before_turn, 0.0f);
  chatter(obj);
  chatter(obj2);
}

void _scp_obj_talk(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 no_rot) {
  if (!obj || !obj2) return;
  const s32 n = at_least_one(opt);
  const s32 m0 = obj->motnum;
  const s32 turn = CalcP2PTurn(obj2->pos, obj->pos, obj->rot[1]);
  s32 step = std::abs(turn) / n;
  const bool small = (obj->scp_stat & SCP_STAT_SMALL) != 0;
  const f32 limit = static_cast<f32>(no_rot ? kSmallLimitDeg : kHeadLimitDeg);
  // Motion 107 keeps the body still at any angle. For others, 60 degrees stays with the head under
  // the 80-degree limit but turns the body under the 40-degree one.
  const bool body = m0 != kNoTurnPose && !(turn_deg(turn) <= limit && !small);
  if (!body) step = 0;
  f32 q[4];
  obj_turn_point(obj2, q);
  if (!small) {
    if (body) {
      head_toward(obj, q, kHeadFirstFrames);
      TsWait(kHeadFirstFrames);
      head_lock(obj, q, n);
    } else {
      scp_head_aim(obj, q, kAimFrames);
    }
  }
  if (m0 != kNoTurnPose) obj_motion_linkf(obj, body ? obj->turn_mot : kTalkStand, 0.0f);
  if (step) {
    for (s32 i = 0; i <= n; ++i) {
      // The position is read afresh each frame, so a partner who moves is followed, though the
      // step stays as first computed.
      obj_turn(obj, obj2->pos, step, 0);
      TsWait(1);
    }
  }
  if (body) obj_motion_linkf(obj, m0, 0.0f);
  chatter(obj);
  chatter(obj2);
}

void _scp_pos_talk(_OBJECT* obj, const f32 pos[4], s32 opt, s32 no_rot) {
  if (!obj || !pos) return;
  const s32 n = at_least_one(opt);
  const s32 m0 = obj->motnum;
  const s32 turn = CalcP2PTurn(pos, obj->pos, obj->rot[1]);
  const bool body = m0 != kNoTurnPose && (no_rot || turn_deg(turn) > kHeadLimitDeg);
  const s32 step = body ? std::abs(turn) / n : 0;
  if (!body) scp_head_aim(obj, pos, kAimFrames);
  if (m0 != kNoTurnPose) obj_motion_linkf(obj, body ? obj->turn_mot : kTalkStand, 0.0f);
  // This loop runs even with step 0, so a head-only pose towards a point also takes n + 1 frames.
  for (s32 i = 0; i <= n; ++i) {
    obj_turn(obj, pos, step, 0);
    TsWait(1);
  }
  if (body) {
    // Aimed only now because the angles are relative to the facing, which the turn has just
    // changed.
    scp_head_aim(obj, pos, kAimFrames);
    obj_motion_linkf(obj, m0, 0.0f);
  }
  chatter(obj);
}

namespace {
// The head-tilt check: a head tilted up while the target lies below (or
// down while it lies above) goes back first.
void tilt_check(_OBJECT* obj, const f32 target[4]) {
  if (!obj->mdl) return;
  f32 q[4];
  obj_turn_point(obj, q);
  const s32 tilt = head_tilt_deg(q, target);
  const s32 now = obj->mdl->head_rot[0];
  // A level head or a level target, 0 on either side, sends nothing back; a head at 10 with the
  // target at -5 does.
  if ((now > 0 && tilt < 0) || (now < 0 && tilt > 0)) head_back(obj);
}

// What both one-sided poses share; `toward` runs the worker of flags 0, 1
// and 4 with its no_rot.
template <class Toward>
void talk_every(_OBJECT* obj, const f32 target[4], const f32 aim[4], s32 opt, s32 flag, Toward toward) {
  if (flag == 3) head_back(obj);
  else if (flag != 4) tilt_check(obj, target);
  switch (flag) {
    case 0: toward(0); return;
    case 1:
    case 4: toward(1); return;
    case 2: scp_head_aim(obj, aim, twice(opt)); return;
    default: scp_obj_turn(obj, target, opt); return;
  }
}
}  // namespace

void scp_obj_talk_every(_OBJECT* obj, _OBJECT* obj2, s32 opt, s32 flag) {
  if (!obj || !obj2) {
    gh_dev_line("scp_obj_talk_every: no object");
    return;
  }
  f32 q[4];
  obj_turn_point(obj2, q);
  talk_every(obj, obj2->pos, q, opt, flag, [&](s32 no_rot) { _scp_obj_talk(obj, obj2, opt, no_rot); });
}

void scp_pos_talk_every(_OBJECT* obj, const f32 pos[4], s32 opt, s32 flag) {
  if (!obj || !pos) {
    gh_dev_line("scp_pos_talk_every: no object or point");
    return;
  }
  talk_every(obj, pos, pos, opt, flag, [&](s32 no_rot) { _scp_pos_talk(obj, pos, opt, no_rot); });
}
