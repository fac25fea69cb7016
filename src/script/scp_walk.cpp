// Wandering characters and scripted moves. Every wait here is a task frame
// (TsWait): the calling script's task is held while a move runs.
#include "script/scp_walk.h"
#include <algorithm>
#include <cmath>
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "script/scp_look.h"

namespace {
// Moves characters about on their own or along points given by a script. Wandering is a state
// machine kept in the character's list entry and advances one step per call, while the scripted
// moves loop over task frames until they arrive or stop. Routes use the same entry: wander_proc 1
// is standing, 2 walking to a target, 3 on a route and 4 a route broken off, with the point to
// resume at in wander_time2. The scripted moves change speed, and mostly the stat bits, for their
// duration and put them back at the end.
constexpr s32 kHeadBackFrames = 4;
constexpr s32 kWanderTurnSpeed = 1200;
constexpr s32 kTargetTries = 11;       // rejected targets before one is cut back
constexpr f32 kTargetNear = 10.0f;     // a target this far is always far enough
constexpr s32 kRouteBlockedLimit = 30;
constexpr s32 kRouteStopFrames = 30;   // a stop at a point with a facing
constexpr s32 kRouteGiveUpWait = 90;   // the event bit awaited after giving up
constexpr s32 kSeparatMax = 10;
constexpr s32 kSeparatTurnFrames = 16;

chara_list_tag* entry_of(const _OBJECT* obj) { return obj ? static_cast<chara_list_tag*>(obj->scp_tbl) : nullptr; }

// R = rand() << 15 | rand(): 30 random bits from the game's generator.
s32 rand30() {
  // Drawn in its own statement so the order of the two draws is fixed; within one expression C++
  // leaves it open.
  const s32 hi = game_rand();
  return (hi << 15) | game_rand();
}

void head_back(_OBJECT* obj) {
  if (obj->mdl) scp_obj_look_off(obj, kHeadBackFrames);
}

bool in_event(const _OBJECT* obj) { return (obj->stat & OBJ_STAT_EVENT) != 0; }

// Added as unsigned because signed overflow is undefined; a wrap at 32 bits leaves the low 16 bits
// of the angle right.
s32 add_ang(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }

// The facing of an object standing at from and looking at to.
void face_towards(_OBJECT* obj, const f32 to[4]) {
  // From the very same spot there is no direction to take, so the facing is kept.
  if (obj->pos[0] == to[0] && obj->pos[2] == to[2]) return;
  obj->rot[1] = add_ang(obj->rot[1], -CalcP2PTurn(to, obj->pos, obj->rot[1]));
}

void stand(_OBJECT* obj, chara_list_tag* tag, s32 wait, s32 idle) {
  tag->wander_proc = 1;
  tag->wander_time = static_cast<s16>(wait);
  obj_motion_link(obj, idle);
}

// A random target of the wander's area about the entry's home.
void wander_target(f32 t[4], const chara_list_tag* tag, f32 range0, f32 range1, s32 type) {
  // Type 0 picks an angle and a distance about the home; the distance is scaled directly, so
  // targets crowd towards the middle. Other types pick x within range0 and z within range1 of the
  // home.
  if (type == 0) {
    const s32 a = rand30() & 0xFFFF;
    const f32 d = range0 * float_rand();
    t[0] = tag->pos[0] + d * vq_sin(a);
    t[2] = tag->pos[2] + d * vq_cos(a);
  } else {
    t[0] = float_rand2(tag->pos[0] - range0, tag->pos[0] + range0);
    t[2] = float_rand2(tag->pos[2] - range1, tag->pos[2] + range1);
  }
  t[1] = t[3] = 0.0f;
}
}  // namespace

f32 scp_move_speed(ScpMoveSpeed opt) {
  switch (opt) {
    case ScpMoveSpeed::Walk: return 3.0f;
    case ScpMoveSpeed::Slow: return 1.5f;
    case ScpMoveSpeed::Run: return 4.5f;
    case ScpMoveSpeed::Creep: return 0.75f;
  }
  return 1.5f;
}

// Motion 157 is its own idle motion, by which _scp_wandering recognises a character that should
// stand only briefly.
s32 scp_walk_idle_motion(s32 mot) {
  if (mot == 157) return 157;
  if (mot == 124) return 120;
  return OBJ_MOTNUM_STAND;
}

// Each call does one step of the current state, so it has to be called again and again. Without a
// list entry nothing happens. The last parameter is not read.
void _scp_wandering(_OBJECT* obj, f32 range0, f32 range1, s32 type, s32 opt, s32) {
  chara_list_tag* tag = entry_of(obj);
  if (!tag) return;
  // A stop after a walk lasts 120 to 299 calls; the first stop uses the random part alone.
  s32 rtime = rand30() % 180;
  s32 base = 120;
  s32 blocked_limit = 30;
  const s32 idle = scp_walk_idle_motion(opt);
  if (idle == opt) {  // a character with one motion stands only briefly
    rtime = 0;
    base = 10;
    blocked_limit = 10;
  }
  head_back(obj);
  switch (tag->wander_proc) {
    case 1: {
      // A wait of 10 returns on ten calls and picks the target on the eleventh; a wait of 0 picks
      // it on the next call.
      if (--tag->wander_time >= 0) return;
      f32 t[4];
      for (s32 c = 0;; ++c) {
        wander_target(t, tag, range0, range1, type);
        // Targets 0 to 10 may be rejected, each costing a frame. The twelfth is taken whatever its
        // distance, cut back in front of a wall if one is in the way, so the search always ends.
        if (c >= kTargetTries) {
          scp_obj_move_check_wall(t, obj, 1);
          break;
        }
        const f32 d = CalcDistanceXZ(t, obj->pos);
        // In a small area the fixed distance could be out of reach, so half of either range is
        // enough too: with ranges of 6, a target 3 away passes.
        const bool far_enough = d >= kTargetNear || d >= 0.5f * range0 || d >= 0.5f * range1;
        if (far_enough && scp_obj_move_check_wall(t, obj, 0)) break;
        TsWait(1);
      }
      tag->wander_proc = 2;
      tag->wander_time = 0;
      std::copy_n(t, 4, tag->wander_pos);
      obj_motion_link(obj, opt);
      return;
    }
    case 2: {
      const f32 p0[3] = {obj->pos[0], obj->pos[1], obj->pos[2]};
      const s32 r0 = obj->rot[1];
      const f32 half = 0.5f * obj->speed;
      obj_turn_move(obj, tag->wander_pos, half, half, kWanderTurnSpeed, 0, 1, 0, 1);
      // A change of facing counts as movement, so a character turning on the spot is not taken for
      // one that is stuck.
      const bool moved = obj->rot[1] != r0 || CalcDistance(p0, obj->pos) >= 0.1f;
      if (obj->stat & OBJ_STAT_BLOCKED) {
        // The count starts at 0 with each target and is not reset by free steps, so it is the 31st
        // blocked step in all that ends the walk, or the 11th for a character with one motion.
        if (++tag->wander_time > blocked_limit) stand(obj, tag, base + rtime, idle);
      } else if (CalcDistanceXZ(obj->pos, tag->wander_pos) <= 0.1f + obj->speed || !moved) {
        stand(obj, tag, base + rtime, idle);
      } else {
        obj_motion_link(obj, opt);
      }
      return;
    }
    // Takes in a fresh entry as well as the states 3 and 4 left by a route, so wandering can take
    // over from either.
    default: stand(obj, tag, rtime, idle); return;
  }
}

void scp_wandering(_OBJECT* obj, s32 opt, s32 a, f32 range0) { _scp_wandering(obj, range0, range0, 0, opt, a); }

void scp_wandering_rectangle(_OBJECT* obj, s32 opt, s32 a, f32 range0, f32 range1) {
  _scp_wandering(obj, range0, range1, 1, opt, a);
}

void scp_wandering_root_set(_OBJECT* obj, const f32 pos[4]) {
  chara_list_tag* tag = entry_of(obj);
  // Moves only the home that new targets are drawn about; a walk already under way keeps its
  // target.
  if (tag && pos) std::copy_n(pos, 4, tag->pos);
}

u64 scp_check_wall_steps;

// Walks the object itself towards pos as a trial and then puts position and facing back. Returns 1
// if the way is free. With opt set, a wall pulls pos back to the last spot before it, still
// returning 0.
s32 scp_obj_move_check_wall(f32 pos[4], _OBJECT* obj, s32 opt) {
  if (!obj || !pos) return 0;
  const f32 speed = obj->speed;
  if (!(speed > 0.0f)) return 0;  // no step would ever get there
  f32 saved_pos[4];
  std::copy_n(obj->pos, 4, saved_pos);
  const s32 saved_rot = obj->rot[1];
  const f32 distance = CalcDistanceXZ(obj->pos, pos);
  if (!std::isfinite(distance)) return 0;
  face_towards(obj, pos);
  // Each step comes speed nearer: more steps than this cannot arrive.
  const f32 steps = std::ceil(distance / speed) + 1.0f;
  // The cap keeps the conversion within s32 for a huge distance or a tiny speed. A distance of 10
  // at speed 3 gives ceil(3.33) + 1 = 5.
  const s32 limit = steps < 1e6f ? static_cast<s32>(steps) : 1000000;
  s32 free = 0;
  f32 left = distance;
  for (s32 i = 0; i <= limit; ++i) {
    // The last stretch, no longer than one step, is not tested: from 10 at speed 3 the trial
    // stands at 7, 4 and 1 and then counts as arrived.
    if (left <= speed) {
      free = 1;
      break;
    }
    const f32 last[2] = {obj->pos[0], obj->pos[2]};
    f32 step[4];
    obj_get_move_pos(step, obj, 0, speed);
    obj->pos[0] += step[0];
    obj->pos[2] += step[2];
    ++scp_check_wall_steps;
    // A step toward pos from further than a step away comes nearer, unless
    // it is lost in the position's precision far out: then every step of
    // the bound would stand still.
    const f32 now = CalcDistanceXZ(obj->pos, pos);
    if (!(now < left)) break;
    left = now;
    if (obj_check_wall(obj)) {
      if (opt) {
        pos[0] = last[0];
        pos[2] = last[1];
      }
      break;
    }
  }
  std::copy_n(saved_pos, 4, obj->pos);
  obj->rot[1] = saved_rot;
  return free;
}

namespace {
// A route stops: interrupted (result 1) or given up (2), resuming at point next.
s32 route_break(chara_list_tag* tag, s32 next, s32 result) {
  // State 4 is what lets the next flag 3 call start at point next instead of at 0.
  tag->wander_proc = 4;
  tag->wander_time = 0;
  tag->wander_time2 = static_cast<s16>(next);
  return result;
}
}  // namespace

// Returns 0 when the route is finished; 1 (interrupted by an event) and 2 (given up as blocked)
// come only with flag 3. Flag 0 passes walls and solids, 1 and 2 add the door and exit bits, 4
// moves without turning, and 5 is 0 ending in mot itself.
s32 _scp_obj_move(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt, s32 flag) {
  if (!obj) return 0;
  const u32 stat0 = obj->stat;
  const f32 speed0 = obj->speed;
  s32 idle = scp_walk_idle_motion(mot);
  if (flag == 5) {
    idle = mot;
    flag = 0;
  }
  head_back(obj);
  if (flag == 0) obj->stat &= ~(OBJ_STAT_WALL | OBJ_STAT_SOLID);
  if (flag == 1) obj->stat |= OBJ_STAT_DOORS;
  if (flag == 2) obj->stat |= OBJ_STAT_DOORS | OBJ_STAT_EXITS;
  obj->speed = scp_move_speed(opt);
  // A route of an object without an entry keeps its state here.
  chara_list_tag scratch{};
  chara_list_tag* tag = entry_of(obj) ? entry_of(obj) : &scratch;
  s32 start = 0;
  if (flag == 3) {
    if (tag->wander_proc == 4) {
      // A route broken off at point 2 of 5 goes on at 2. If the new route has too few points for
      // the stored index, it starts from the beginning.
      if (tag->wander_time2 < max) start = std::max<s32>(tag->wander_time2, 0);
      else tag->wander_time2 = 0;
    }
    tag->wander_proc = 3;
  }
  s32 result = 0;
  bool stopped = false;
  for (s32 i = start; i < max && !stopped; ++i) {
    const f32* p = pos[i];
    for (;;) {
      const f32 d = CalcDistance(obj->pos, p);
      // The wider range applies to the last point only; those before it must be reached to within
      // a step, 3.1 at walking speed.
      const bool arrived = d <= 0.1f + obj->speed || (i == max - 1 && d <= range);
      if (arrived) {
        // A negative fourth value marks a point passed without stopping; otherwise it is the
        // facing to take there.
        if (flag == 3 && p[3] >= 0.0f) {
          scp_obj_turn2(obj, f2i_sat(p[3]), 15);
          obj_motion_link(obj, idle);
          for (s32 f = 0; f < kRouteStopFrames; ++f) {
            if (in_event(obj)) {
              // The point has been reached, so the route resumes at the next one, or at 0 after
              // the last. A break while walking stores i, the point still ahead.
              result = route_break(tag, i + 1 < max ? i + 1 : 0, 1);
              stopped = true;
              break;
            }
            TsWait(1);
          }
        }
        break;
      }
      obj_motion_link(obj, mot);
      if (flag == 4) obj_pos_move(obj, p, obj->speed, 1, 0);
      else obj_turn_move(obj, p, obj->speed, obj->speed, kWanderTurnSpeed, 0, 1, 0, 0);
      if (obj->stat & OBJ_STAT_LEADER) scp_map_move_func(obj);
      if (flag == 3) {
        if (in_event(obj)) {
          result = route_break(tag, i, 1);
          stopped = true;
          break;
        }
        // Counts blocked frames over the whole route, not in a row; the 31st gives it up.
        if ((obj->stat & OBJ_STAT_BLOCKED) && ++tag->wander_time > kRouteBlockedLimit) {
          if (idle == OBJ_MOTNUM_STAND) {
            obj_motion_link(obj, idle);
            for (s32 f = 0; f < kRouteGiveUpWait && !in_event(obj); ++f) TsWait(1);
          }
          result = route_break(tag, i, 2);
          stopped = true;
          break;
        }
      }
      TsWait(1);
    }
  }
  // The index goes back to 0, so a finished route starts over at its first point on the next call.
  if (flag == 3 && !stopped && !in_event(obj)) {
    tag->wander_proc = 3;
    tag->wander_time = 0;
    tag->wander_time2 = 0;
  }
  obj->speed = speed0;
  // Flag 3 changed no bits itself, and writing back the old word would wipe out an event bit set
  // during the route.
  if (flag != 3) obj->stat = stat0;
  obj_motion_link(obj, idle);
  return result;
}

s32 scp_obj_move(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt) {
  return _scp_obj_move(obj, max, pos, mot, range, opt, 0);
}

s32 scp_obj_move_nodir(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt) {
  return _scp_obj_move(obj, max, pos, mot, range, opt, 4);
}

s32 scp_obj_move_atb(_OBJECT* obj, s32 max, f32 (*pos)[4], s32 mot, f32 range, ScpMoveSpeed opt, s32 flag) {
  return _scp_obj_move(obj, max, pos, mot, range, opt, flag);
}

namespace {
f32 separat_speed(s32 sel, s32 i) {
  switch (sel) {
    case 1: return 1.5f;
    case 2: return 4.5f;
    case 3: return 0.75f;
    // Each place in the list is 5 percent slower, from 1.5 for the first to 0.825 for the tenth,
    // which strings the group out.
    case 4: return 1.5f * (1.0f - 0.05f * static_cast<f32>(i));
    default: return 3.0f;
  }
}

struct SeparatOne {
  u32 stat;
  f32 speed;
  bool arrived;
  s32 turn_left;
  s32 step;
};

// One frame of an arrived object's final turn; the last lands on w exactly.
void separat_turn(_OBJECT* obj, SeparatOne& s, f32 w) {
  // The last step overwrites the sum because the division drops a remainder: a turn of 1000 in 16
  // steps of 62 reaches only 992.
  --s.turn_left;
  obj->rot[1] = add_ang(obj->rot[1], s.step);
  if (s.turn_left == 0) {
    obj->rot[1] = f2i_sat(w);
    obj_motion_link(obj, OBJ_MOTNUM_STAND);
  }
}
}  // namespace

// Moves up to ten objects at once, each to its own point, and returns when all have arrived and
// finished turning. Entries past the tenth are ignored, and a null one counts as arrived.
void scp_obj_move_separat(_OBJECT** obj, f32 (*pos)[4], const f32* range, s32 num, s32 mot, s32 opt) {
  if (!obj || !pos || !range) return;
  num = std::clamp(num, 0, kSeparatMax);
  const s32 sel = opt & 0xFF;
  // Bit 0 is also part of the speed choice, so selections 1 and 3 end with a turn to the point's
  // facing, while 0, 2 and 4 do not.
  const bool turns = (opt & 1) != 0;
  SeparatOne s[kSeparatMax]{};
  for (s32 i = 0; i < num; ++i) {
    _OBJECT* o = obj[i];
    if (!o) {
      s[i].arrived = true;
      continue;
    }
    s[i].stat = o->stat;
    s[i].speed = o->speed;
    o->stat &= ~(OBJ_STAT_WALL | OBJ_STAT_SOLID);
    head_back(o);
    o->speed = separat_speed(sel, i);
    obj_motion_link(o, mot);
    s[i].turn_left = turns ? kSeparatTurnFrames : 0;
    // The turn towards the destination is prepared in one step; the walk
    // faces each object along its way from its first step on.
    if (turns) o->rot[1] = add_ang(o->rot[1], -CalcP2PTurn(pos[i], o->pos, o->rot[1]) / kSeparatTurnFrames);
  }
  for (;;) {
    bool all = true;
    for (s32 i = 0; i < num; ++i) {
      _OBJECT* o = obj[i];
      if (!o) continue;
      if (!s[i].arrived) {
        obj_pos_move(o, pos[i], o->speed, 1, 1);
        const f32 d = CalcDistanceXZ(o->pos, pos[i]);
        if (d <= 0.1f + o->speed || d <= range[i]) {
          obj_motion_link(o, OBJ_MOTNUM_STAND);
          s[i].arrived = true;
          if (turns) {
            // turn_left is still the full 16 here, since it first counts down in the pass after
            // arrival.
            s[i].step = GetDiffAng2(o->rot[1], f2i_sat(pos[i][3])) / s[i].turn_left;
            obj_motion_link(o, OBJ_MOTNUM_WALK);
          }
        } else {
          all = false;
        }
      } else if (s[i].turn_left) {
        separat_turn(o, s[i], pos[i][3]);
      }
    }
    // Objects still turning do not hold this loop; it ends with the last arrival, and the turns
    // left over are finished below.
    if (all) break;
    TsWait(1);
  }
  for (s32 i = 0; i < num; ++i) {
    _OBJECT* o = obj[i];
    if (!o) continue;
    // Restored before the remaining turns, so those already run with the original bits and speed.
    o->stat = s[i].stat;
    o->speed = s[i].speed;
    if (s[i].turn_left) obj_motion_link(o, OBJ_MOTNUM_WALK);
  }
  if (!turns) return;
  for (;;) {
    bool left = false;
    for (s32 i = 0; i < num; ++i) left |= obj[i] && s[i].turn_left > 0;
    if (!left) return;
    TsWait(1);
    for (s32 i = 0; i < num; ++i)
      if (obj[i] && s[i].turn_left > 0) separat_turn(obj[i], s[i], pos[i][3]);
  }
}
