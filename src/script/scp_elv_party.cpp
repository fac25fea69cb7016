// Elevators: walking the party and guests into and out of a car, placing
// them in it, and the arrival through an elevator (see scp_elv.h).
#include <algorithm>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/u_main.h"
#include "engine/vq_face.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_elv.h"
#include "script/scp_event.h"
#include "script/scp_find.h"
#include "script/scp_map.h"
#include "script/scp_state.h"
#include "script/scp_subfld.h"

namespace {
// Riders walk as small state machines: each frame every unfinished Walker takes a step or part of
// its turn, then the task waits, until all are done. keep saves a rider's state before a walk and
// give_back restores it after. Boarding events walk the riders to their slots and hand over to
// scp_elv_move. On arrival elv_arrival_place puts the player in the car, and scp_elv_out_obj later
// places the party, plays the ride and walks everyone out. The part lookups depend on
// enum_elv_type having run for the map.
constexpr s32 kMembers = 4;
// Four members and 17 guests make 21 riders; riders_of drops guests beyond that.
constexpr s32 kRidersMax = kMembers + kElvOrder;
constexpr f32 kWalk = 1.5f;
constexpr s32 kTurnSpeed = 1200;
constexpr s32 kHeadRest = 4;
constexpr u32 kHeadHeld = 0x800;
constexpr f32 kExitStep = 13.0f;  // exit points 13 units apart behind the car's facing
constexpr f32 kNear = 15.0f;         // followers fade out this near their slot in a gondola
constexpr f32 kGapMax = 25.0f;
constexpr f32 kEntrance = 50.0f;

f32 xz(const f32 a[3], const f32 b[3]) { return CalcDistanceXZ(a, b); }
s32 add_ang(s32 a, s32 b) { return s32(u32(a) + u32(b)); }

// One walker: what it had before, where it goes, how far its turn is.
struct Walker {
  _OBJECT* o;
  u32 stat;
  f32 speed;
  f32 target[4];
  bool approach;  // to the approach point first
  s32 turn_left;  // frames of the final turn left, -1 not turning yet
  s32 turn_step;
  bool turned, done;
};

// obj, then its chain when it leads the party; their number.
s32 chain_of(_OBJECT* obj, _OBJECT* out[kMembers]) {
  if (!obj) return 0;
  if (!(obj->stat & OBJ_STAT_LEADER)) {
    out[0] = obj;
    return 1;
  }
  s32 n = 0;
  // Missing members are skipped, so the output has no holes and an index is a place in the walking
  // order, not a party slot.
  for (s32 k = 0; k < kMembers; ++k)
    if (_OBJECT* m = scp_find_object_party(obj, k)) out[n++] = m;
  return n;
}

void keep(Walker& w, _OBJECT* o, f32 speed) {
  w = {};
  w.o = o;
  // Saved before the bits below change, since give_back writes the whole word back. The cleared
  // head bit in scp_stat is not restored.
  w.stat = o->stat;
  w.speed = o->speed;
  w.turn_left = -1;
  if (o->mdl) head_return(o->mdl, kHeadRest);
  o->scp_stat &= ~kHeadHeld;
  o->stat = (o->stat & ~(OBJ_STAT_WALL | OBJ_STAT_SOLID)) | OBJ_STAT_EVENT;
  o->speed = speed;
  obj_motion_link(o, OBJ_MOTNUM_WALK);
}

void give_back(Walker* w, s32 n) {
  for (s32 k = 0; k < n; ++k) {
    w[k].o->speed = w[k].speed;
    // This overwrites any change made to stat during the walk, so lasting bits must be set after
    // this call.
    w[k].o->stat = w[k].stat;
  }
}

void walk_to(Walker& w, const f32 target[4]) {
  obj_turn_move(w.o, target, w.o->speed, w.o->speed, kTurnSpeed, 0, 1, 0, 0);
}

// Starts the final turn toward rot over `frames` frames.
void start_turn(Walker& w, s32 rot, s32 frames) {
  w.turn_left = frames;
  // The division drops the remainder, which turn_on makes up on its last frame. A turn of 16384
  // over 15 frames steps by 1092, covers 16380 and then snaps the last 4.
  w.turn_step = GetDiffAng2(w.o->rot[1], rot) / frames;
}

// One frame of the final turn; true once it stands facing rot.
bool turn_on(Walker& w, s32 rot) {
  w.o->rot[1] = add_ang(w.o->rot[1], w.turn_step);
  if (--w.turn_left > 0) return false;
  w.o->rot[1] = rot;
  obj_motion_link(w.o, OBJ_MOTNUM_STAND);
  w.turned = true;
  return true;
}

bool all_done(const Walker* w, s32 n) {
  for (s32 k = 0; k < n; ++k)
    if (!w[k].done) return false;
  return true;
}

// Only three components are copied; the fourth keeps its value, so callers that need it must set
// it themselves.
void set4(f32 dst[4], const f32 src[3]) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// n must be at least 1, because w[0] is read before any loop; scp_elv_move_party returns early on
// an empty chain.
void board(Walker* w, s32 n, const f32 pos[4], s32 rot, s32 elv_type) {
  f32 A[4] = {};
  // A lies on the line from pos along rot, 5 units nearer than the leader: a leader 60 away puts
  // it 55 out.
  move_posi_calc(A, pos, rot, xz(w[0].o->pos, pos) - 5.0f);
  f32 P[kMembers][4] = {};
  for (s32 k = 0; k < n; ++k) std::memcpy(P[k], pos, sizeof P[k]);
  // For other types all targets stay at pos itself, and the followers fade out on the way.
  if (elv_type == 0) scp_elv_pos_set(P, n, 0, pos, rot);
  for (s32 k = 0; k < n; ++k) {
    std::memcpy(w[k].target, P[k], sizeof P[k]);
    const f32 da = xz(w[k].o->pos, A);
    // A follower goes by way of A only if A is more than 13 away and no farther than its slot.
    // With A at 20 and the slot at 30 it goes to A first; with A at 10 it walks straight in.
    w[k].approach = k >= 1 && elv_type < 2 && !(xz(w[k].o->pos, P[k]) < da || da <= 13.0f);
  }
  // From type 2 on the leader counts as already standing in place, and only the followers walk.
  if (elv_type >= 2) {
    obj_motion_link(w[0].o, OBJ_MOTNUM_STAND);
    w[0].turned = w[0].done = true;
  }
  while (!all_done(w, n)) {
    for (s32 k = 0; k < n; ++k) {
      Walker& m = w[k];
      if (m.done) continue;
      if (elv_type != 0 && k >= 1 && xz(m.o->pos, m.target) <= kNear) m.o->color[3] = std::max(0.0f, m.o->color[3] - 0.1f);
      if (m.approach) {
        // While the walker ahead is still approaching, this one follows it instead of A, which
        // keeps them in file.
        if (k >= 2 && w[k - 1].approach) {
          f32 p[4] = {};
          set4(p, w[k - 1].o->pos);
          walk_to(m, p);
        } else {
          walk_to(m, A);
          // The margin exceeds one step, so a walker can't keep stepping over the point: at speed
          // 1.5 it arrives within 2.0.
          if (xz(m.o->pos, A) <= m.o->speed + 0.5f) m.approach = false;
        }
      } else if (!m.turned) {
        if (m.turn_left < 0) {
          walk_to(m, m.target);
          if (xz(m.o->pos, m.target) <= m.o->speed + 0.1f) {
            obj_motion_link(m.o, OBJ_MOTNUM_WALK);
            start_turn(m, rot, 15);
          }
        } else {
          turn_on(m, rot);
        }
      }
      // Outside type 0 a follower must also be fully faded, or the loop would end with it still
      // visible.
      m.done = m.turned && !(elv_type != 0 && k >= 1 && m.o->color[3] > 0.0f);
    }
    TsWait(1);
  }
}

void leave(Walker* w, s32 n, const f32 pos[4], s32 rot, s32 elv_type) {
  f32 F[4] = {};
  set4(F, w[0].o->pos);
  f32 gap[kMembers] = {};
  for (s32 k = 0; k < n; ++k) {
    // Targets lie 0, 13, 26 and 39 units behind the exit point, so the leader stops in front.
    move_posi_calc(w[k].target, pos, add_ang(rot, 32768), kExitStep * f32(k));
    // Half of the walk, capped at 25: a walk of 40 gives 20, one of 60 gives 25.
    gap[k] = std::min(0.5f * xz(F, w[k].target), kGapMax);
  }
  while (!all_done(w, n)) {
    for (s32 k = 0; k < n; ++k) {
      Walker& m = w[k];
      if (elv_type != 0 && k >= 1) {
        const _OBJECT* before = w[k - 1].o;
        // A follower starts to appear once the walker ahead has come gap units from the leader's
        // starting point; from the third on, that walker must also be at least half visible.
        // Followers walk even while invisible.
        if (xz(before->pos, F) >= gap[k - 1] && (k < 2 || before->color[3] >= 0.5f))
          m.o->color[3] = std::min(1.0f, m.o->color[3] + 1.0f / 15.0f);
      }
      if (m.done) continue;
      if (!m.turned) {
        if (m.turn_left < 0) {
          walk_to(m, m.target);
          if (xz(m.o->pos, m.target) <= m.o->speed + 0.1f) start_turn(m, rot, 5);
        } else {
          turn_on(m, rot);
        }
      }
      m.done = m.turned && !(elv_type != 0 && k >= 1 && m.o->color[3] < 1.0f);
    }
    TsWait(1);
  }
}

// The riders of a boarding event: obj, its chain when `with_chain`, then
// the guests; their number.
s32 riders_of(_OBJECT* obj, bool with_chain, _OBJECT** guest, s32 guest_num, _OBJECT* out[kRidersMax], s32* np) {
  _OBJECT* c[kMembers] = {};
  s32 members = 0;
  if (with_chain) members = chain_of(obj, c);
  else if (obj) c[members++] = obj;
  s32 n = 0;
  for (s32 k = 0; k < members; ++k) out[n++] = c[k];
  // Null guests are skipped, so callers take the guest count from the result less *np, not from
  // guest_num.
  for (s32 j = 0; guest && j < guest_num && n < kRidersMax; ++j)
    if (guest[j]) out[n++] = guest[j];
  *np = members;
  return n;
}

// The slots of a boarding event (obj counts as a party member only when it
// is Player1).
void event_slots(f32 dst[][4], _OBJECT* obj, s32 np, s32 guest_num, const f32 pos[4], s32 rot) {
  if (obj == Player1) scp_elv_pos_set(dst, np, guest_num, pos, rot);
  else scp_elv_pos_set(dst, np - 1, guest_num + 1, pos, rot);
}

bool part_at(s32 n, f32 pos[4], s32* rot, ELV_WORL_TBL** row) {
  _FLD_FIND f{};
  ELV_WORL_TBL* t = elv_part_find(n, &f, nullptr);
  if (!t) {
    gh_dev_line("elevator: no elevator part for link %d", n);
    return false;
  }
  set4(pos, f.mobj->pos);
  pos[3] = 0.0f;
  *rot = elv_part_facing(f.mobj);
  if (row) *row = t;
  return true;
}
}  // namespace

void scp_elv_move_party(_OBJECT* obj, const f32 pos[4], s32 rot, s32 opt, s32 elv_type) {
  _OBJECT* m[kMembers] = {};
  const s32 n = chain_of(obj, m);
  if (n == 0) return;
  gh_trace("elevator party %s %d", opt == 0 ? "in" : "out", n);
  Walker w[kMembers];
  // On the way out each follower is slower than the one ahead, at 1.5, 1.275, 1.05 and 0.825,
  // which spreads the file. Boarding uses 1.5 for everyone.
  for (s32 k = 0; k < n; ++k) keep(w[k], m[k], opt == 0 ? kWalk : kWalk * (1.0f - 0.15f * f32(k)));
  if (opt == 0) board(w, n, pos, rot, elv_type);
  else leave(w, n, pos, rot, elv_type);
  give_back(w, n);
}

void scp_elv_set_party2(_OBJECT* obj, const f32 pos[4], s32 base_rot, s32 mode) {
  _OBJECT* m[kMembers] = {};
  const s32 found = chain_of(obj, m);
  if (mode == 0) {
    // The slot pattern follows the party count, while the loop below also stops at the members
    // really found.
    const s32 n = std::min(std::max(scp_get_party_num(2), 0), kMembers);
    f32 P[kMembers][4] = {};
    scp_elv_pos_set(P, n, 0, pos, base_rot);
    for (s32 k = 0; k < n && k < found; ++k) {
      set4(m[k]->pos, P[k]);
      m[k]->rot[1] = base_rot;
    }
    return;
  }
  for (s32 k = 0; k < found; ++k) {
    set4(m[k]->pos, pos);
    m[k]->rot[1] = base_rot;
    // Followers start invisible; leave fades them in when the type isn't 0.
    if (k >= 1) m[k]->color[3] = 0.0f;
  }
}

void scp_elv_move_party_remodel(const f32 pos[4], s32 opt) {
  scp_elv_move_party(Player1, pos, f2i_sat(pos[3]), opt, 0);
}
void scp_elv_move_party_remodel2(const f32 pos[4], s32 opt, s32 elv_type) {
  scp_elv_move_party(Player1, pos, f2i_sat(pos[3]), opt, elv_type);
}
void scp_elv_set_party_remodel(const f32 pos[4]) { scp_elv_set_party2(Player1, pos, f2i_sat(pos[3]), 0); }

void scp_elv_event_in(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 exit_id, s32 opt) {
  f32 pos[4];
  s32 rot = 0;
  if (!obj || !part_at(exit_id, pos, &rot, nullptr)) return;
  _OBJECT* r[kRidersMax] = {};
  s32 np = 0;
  const s32 n = riders_of(obj, obj == Player1, guest, guest_num, r, &np);
  Walker w[kRidersMax];
  for (s32 k = 0; k < n; ++k) keep(w[k], r[k], kWalk);
  f32 A[4] = {};
  move_posi_calc(A, pos, rot, kEntrance);
  f32 S[kRidersMax][4] = {};
  event_slots(S, obj, np, n - np, pos, rot);
  for (s32 k = 0; k < n; ++k) {
    std::memcpy(w[k].target, S[k], sizeof S[k]);
    w[k].approach = true;
  }
  while (!all_done(w, n)) {
    for (s32 k = 0; k < n; ++k) {
      Walker& m = w[k];
      if (m.done) continue;
      if (m.approach) {
        walk_to(m, A);
        if (CalcDistance(m.o->pos, A) <= m.o->speed + 1.0f) m.approach = false;
      } else if (m.turn_left < 0) {
        walk_to(m, m.target);
        if (CalcDistance(m.o->pos, m.target) <= m.o->speed + 0.1f) {
          obj_motion_link(m.o, OBJ_MOTNUM_WALK);
          // Ten steps of a tenth cover the turn, and the eleventh frame snaps to rot.
          m.turn_left = 11;
          m.turn_step = GetDiffAng2(m.o->rot[1], rot) / 10;
        }
      } else {
        m.done = turn_on(m, rot);
      }
    }
    TsWait(1);
  }
  // This must come before the ride, which sets event and floor bits that the saved words would
  // wipe out.
  give_back(w, n);
  scp_elv_move(obj, exit_id, guest, guest_num, 0, opt);
}

void scp_elv_event_set(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 n) {
  f32 pos[4];
  s32 rot = 0;
  if (!obj || !part_at(n, pos, &rot, nullptr)) return;
  _OBJECT* r[kRidersMax] = {};
  s32 np = 0;
  const s32 all = riders_of(obj, (obj->stat & OBJ_STAT_LEADER) != 0, guest, guest_num, r, &np);
  f32 S[kRidersMax][4] = {};
  event_slots(S, obj, np, all - np, pos, rot);
  for (s32 k = 0; k < all; ++k) {
    set4(r[k]->pos, S[k]);
    r[k]->rot[1] = rot;
  }
}

void elv_exit_point(_OBJECT* obj, s32 c, s32 raid_type, f32 exit[4]) {
  const f32 f = raid_type == 0 ? obj->speed : obj->speed * f32(scp_get_party_num(2));
  const f32 r = obj->r;
  f32 stood[4];
  // obj_exit_stand moves obj itself, so the position is saved here and put back once the result
  // has been read.
  std::memcpy(stood, obj->pos, sizeof stood);
  obj->r = r + f;
  obj_exit_stand(obj, c);
  exit[0] = obj->pos[0], exit[1] = obj->pos[1], exit[2] = obj->pos[2], exit[3] = 0.0f;
  obj->r = r;
  std::memcpy(obj->pos, stood, sizeof stood);
}

void scp_elv_out_obj(_OBJECT* obj) {
  const s32 c = scp_map_come_id;
  gh_trace("elevator out %d", c);
  f32 pos[4];
  s32 rot = 0;
  ELV_WORL_TBL* t = nullptr;
  if (!obj || elv_enum_c == 0 || !part_at(c, pos, &rot, &t)) {
    // Dropped on failure too, so that the arrival doesn't stay pending.
    flag_bit_clr(kElvFlagArrive);
    return;
  }
  GameFlag |= GAME_FLAG_CTRL_LOCK;
  // The party is placed before the ride because the ride changes only heights.
  scp_elv_set_party2(obj, pos, rot, t->raid_type);
  scp_elv_move(obj, c, nullptr, 0, 1, 0);
  f32 exit[4];
  elv_exit_point(obj, c, t->raid_type, exit);
  scp_elv_move_party(obj, exit, rot, 1, t->raid_type);
  scp_party_move_reset();
  flag_bit_clr(kElvFlagArrive);
  _scp_event_end(obj);
  GameFlag &= ~GAME_FLAG_CTRL_LOCK;
}

void elv_arrival_place(s32 arrival) {
  if (elv_enum_c == 0 || flag_bit(kElvFlagSkip)) {
    gh_trace("elevator arrival %d none", arrival);
    return;
  }
  _FLD_FIND f{};
  s32 up = 0;
  ELV_WORL_TBL* t = elv_part_find(arrival, &f, &up);
  if (!t) {
    gh_trace("elevator arrival %d no part", arrival);
    return;
  }
  _SCP_SUBFLD* anim = t->elv_fld[up][1];
  _FLD_FIND car{};
  // The ride needs the same car part, so the arrival flag is set only when it exists.
  if (!anim || !anim->fld || !fld_find_obj_name(anim->fld, f.name, 0, 20000, &car) || !car.mobj) {
    gh_trace("elevator arrival %d no car", arrival);
    return;
  }
  flag_bit_set(kElvFlagArrive);
  if (Player1) {
    Player1->pos[0] = f.mobj->pos[0];
    // The part's height plus the car's own height in its field, the same sum the ride uses for its
    // riders.
    Player1->pos[1] = f.mobj->pos[1] + car.mobj->pos[1];
    Player1->pos[2] = f.mobj->pos[2];
    Player1->rot[1] = f2i_sat(65536.0f * f.mobj->rot[1] / 6.28319f);
  }
  gh_trace("elevator arrival %d placed", arrival);
}
