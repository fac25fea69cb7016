// The aura's ways: the free slots, the enemy check, the way check, random
// points, the nearest free slot, path planning and the moving step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_aura.h"
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/u_etc.h"

namespace {
// The first waypoint is drawn within these bounds and later random points are clamped to them. The
// fall-back point at z 250 lies outside.
constexpr f32 kArenaX = 70.0f, kArenaZ0 = -40.0f, kArenaZ1 = 150.0f;
constexpr f32 kNextRange = 80.0f;
constexpr f32 kAccel = 0.03f, kTopSpeed = 1.0f, kStopSpeed = 0.01f, kPassSpeed = 0.1f, kArrived = 0.01f;

bool living_enemy(const _BATTLE_OBJECT* o) {
  const _BTL_CHARA_STATE* b = o->bw;
  // Objects flagged AURA are left out, so the aura's own volume does not block its way. An object
  // without a combatant counts as no enemy.
  return b && (b->stat & btl_stat::ENEMY) && !(b->stat & btl_stat::AURA) && !(b->ctrl & btl_ctrl::DEAD) &&
         !(b->stat & btl_stat::FATAL);
}

// q is the volume's place and p the point under test. Sizes are cut by AURA_BLOCK, so a sphere of
// radius 10 blocks up to a distance of 7.6.
bool blocks(const _BHIT_INFO* bh, const f32* q, const f32* p) {
  const f32* s = bh->shape_work;
  if (bh->flag & BHIT_SPHERE) {
    const f32 d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= AURA_BLOCK * s[0];
  }
  // The box stretches from q towards negative y, so q lies on its bottom face, while x and z reach
  // out to both sides of q.
  if (bh->flag & BHIT_BOX)
    return std::fabs(p[0] - q[0]) <= AURA_BLOCK * s[0] && std::fabs(p[2] - q[2]) <= AURA_BLOCK * s[2] &&
           p[1] >= q[1] - AURA_BLOCK * s[1] && p[1] <= q[1];
  return false;
}

// One row's free slots: taken when the slot's object holds a living
// combatant in any of the three areas.
void free_list(s32* out, s32 len, s32 z) {
  s32 n = 0;
  for (s32 x = 0; x < len; ++x) {
    bool taken = false;
    for (s32 t = 0; t < BTL_TIERS && !taken; ++t) {
      const _BATTLE_OBJECT* o = battle_obj_at(x, t, z);
      // A combatant whose hp has reached 0 no longer holds its slot, even if its object is still
      // there.
      taken = o && (o->stat & 0x1) && o->bw && o->bw->hp != 0;
    }
    if (!taken) out[n++] = x;
  }
  out[n] = -1;
}

void set_point(f32* dst, f32 x, f32 y, f32 z) { dst[0] = x, dst[1] = y, dst[2] = z, dst[3] = 1.0f; }

// The path as the one fall-back point.
void away(_BTL_AURA_WORK* a, const char* why) {
  std::memcpy(a->next_pos[0], away_pos, sizeof a->next_pos[0]);
  // With a single point battle_aura_action_move2 asks for a new plan on arrival instead of a stop.
  // Legs already found are dropped.
  a->pos_max = 1;
  gh_trace("battle aura path away (%s)", why);
}
}  // namespace

s32 setF[BTL_ROW_F + 1], setC[BTL_ROW_C + 1], setB[BTL_ROW_B + 1];
const f32 away_pos[4] = {0.0f, 0.0f, 250.0f, 1.0f};

void battle_aura_get_no_enemy_pos() {
  free_list(setF, BTL_ROW_F, 0);
  free_list(setC, BTL_ROW_C, 1);
  free_list(setB, BTL_ROW_B, 2);
}

s32 _battle_aura_pos_check(const f32* p, f32* dst) {
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) {
    if (!o->bh || !living_enemy(o)) continue;
    f32 q[4];
    bhit_get_pos(q, o->bh);
    if (!blocks(o->bh, q, p)) continue;
    if (dst) std::memcpy(dst, q, sizeof q);
    return 0;
  }
  return 1;
}

s32 battle_aura_pos_check_f2(_BTL_AURA_WORK* a, const f32* goal, const f32* start) {
  _BATTLE_OBJECT* w = a->obj;
  f32 keep_pos[4], from[3];
  s32 keep_rot[4];
  std::memcpy(from, start, sizeof from);  // start may be the aura's own place
  // The aura's own object serves as the probe that walks the way, so its place and rotation are
  // saved here and put back before returning.
  std::memcpy(keep_pos, w->pos, sizeof keep_pos);
  std::memcpy(keep_rot, w->rot, sizeof keep_rot);
  std::memcpy(w->pos, from, sizeof from);
  w->rot[1] = CalcP2PAng(w->pos, goal);
  const f32 sx = -vq_sin(w->rot[1]), sz = -vq_cos(w->rot[1]);
  s32 ok = 0;
  // Straight at the goal no way takes more steps than AURA_FAR holds.
  constexpr s32 kMaxSteps = s32(AURA_FAR / AURA_STEP) + 2;
  for (s32 steps = 0; steps <= kMaxSteps; ++steps) {
    const f32 d = CalcDistanceXZ(w->pos, goal);
    // The goal counts as reached within one step and is not tested itself. For a way of 20, the
    // points at 7.2 and 14.4 are tested, then the remaining 5.6 ends the walk as clear.
    if (d < AURA_STEP) {
      ok = 1;
      break;
    }
    if (d >= AURA_FAR) break;
    w->pos[0] += AURA_STEP * sx;
    w->pos[2] += AURA_STEP * sz;
    if (!_battle_aura_pos_check(w->pos, nullptr)) break;
  }
  std::memcpy(w->pos, keep_pos, sizeof keep_pos);
  std::memcpy(w->rot, keep_rot, sizeof keep_rot);
  return ok;
}

void battle_aura_set_pos2(f32* dst, const f32* from, f32 range) {
  // 15 random bits doubled: the whole circle.
  const s32 ang = game_rand() << 1;
  // The distance is drawn evenly, not by area, so points gather near from. The clamp can shorten
  // it further: x 60 plus 80 becomes 70.
  const f32 d = range * float_rand();
  set_point(dst, std::clamp(from[0] + d * vq_sin(ang), -kArenaX, kArenaX), from[1],
            std::clamp(from[2] + d * vq_cos(ang), kArenaZ0, kArenaZ1));
}

s32 battle_aura_set_target_pos_near(_BTL_AURA_WORK* a, f32* dst, const f32* from) {
  _BATTLE_OBJECT* w = a->obj;
  // The lists must have been filled by battle_aura_get_no_enemy_pos first: the loop below ends
  // only at the -1 mark, which the zeroed arrays lack.
  const s32* lists[3] = {setF, setC, setB};
  f32 best = AURA_FAR;
  s32 bx = -1, bz = -1;
  f32 bp[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (s32 z = 0; z < 3; ++z)
    for (const s32* s = lists[z]; *s >= 0; ++s) {
      // Only the slot number is compared, so this number is skipped in all three rows.
      if (*s == w->x) continue;
      f32 p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      battle_pos_get(p, *s, 0, z);
      const f32 d = CalcDistanceXZ(p, from);
      // The strict comparison keeps the first of equally near slots, searching row F, then C, then
      // B.
      if (d < best) best = d, bx = *s, bz = z, std::memcpy(bp, p, sizeof bp);
    }
  if (bx < 0) return 0;
  std::memcpy(dst, bp, sizeof bp);
  // The slot is claimed while planning, before the aura has flown there.
  w->x = bx, w->y = 0, w->z = bz;
  return 1;
}

void battle_aura_action_wait(_BTL_AURA_WORK* a) {
  _BATTLE_OBJECT* w = a->obj;
  const s32 n = (game_rand() & 3) + 1;
  a->pos_max = n;
  for (s32 i = 0; i < n; ++i) {
    const f32* prev = i == 0 ? w->pos : a->next_pos[i - 1];
    f32* p = a->next_pos[i];
    // In a path of two or more points the last one is a formation slot. A path of one point keeps
    // a random place.
    if (n > 1 && i == n - 1) {
      if (!battle_aura_set_target_pos_near(a, p, prev)) away(a, "no free slot");
      break;
    }
    bool taken = false;
    for (s32 tries = 0; tries < AURA_TRIES && !taken; ++tries) {
      // The first point may lie anywhere in the arena; later ones stay within kNextRange of the
      // point before.
      if (i == 0) set_point(p, float_rand2(-kArenaX, kArenaX), 0.0f, float_rand2(kArenaZ0, kArenaZ1));
      else battle_aura_set_pos2(p, prev, kNextRange);
      taken = battle_aura_pos_check_f2(a, p, prev) != 0;
    }
    if (!taken) {
      away(a, "no clear way");
      break;
    }
  }
  a->pos_c = 0;
  a->my_stat = a->my_stat2 = 0;
  a->down_range = 0.5f * CalcDistanceXZ(w->pos, a->next_pos[0]);
  char line[160];
  s32 k = std::snprintf(line, sizeof line, "battle aura path %d:", a->pos_max);
  // snprintf returns the length it wanted to write, so k can pass the buffer's size. The test on k
  // stops the loop before the remaining size would wrap.
  for (s32 i = 0; i < a->pos_max && k < s32(sizeof line); ++i)
    k += std::snprintf(line + k, sizeof line - size_t(k), " %.1f %.1f", a->next_pos[i][0], a->next_pos[i][2]);
  gh_trace("%s", line);
}

void battle_aura_action_move2(_BTL_AURA_WORK* a) {
  _BATTLE_OBJECT* w = a->obj;
  if (a->pos_c < 0 || a->pos_c >= a->pos_max) {
    a->my_stat = aura_req::PLAN;
    return;
  }
  const f32* g = a->next_pos[a->pos_c];
  if (w->ene_param_work.now.turn != 1) {
    const s32 d = GetDiffAng2(w->rot[1], CalcP2PAng(w->pos, g));
    const s32 t = std::clamp(d, -AURA_TURN_STEP, AURA_TURN_STEP);
    w->rot[1] += t;
    // The aura turns on the spot until the rest is at most AURA_TURN_HOLD. From 0x4000 off, at 546
    // a frame, it holds for 15 frames and moves on the 16th.
    if (std::abs(d - t) > AURA_TURN_HOLD) return;
  }
  const f32 dist = CalcDistanceXZ(w->pos, g);
  const bool braking = dist <= a->down_range;
  if (!braking) {
    a->speed = std::min(a->speed + kAccel, kTopSpeed);
  } else if (dist < kArrived) {
    a->speed = 0.0f;  // on the point: no distance to brake over
  } else {
    // The loss grows as the point nears: at speed 1 it is 0.05 at distance 10, and the whole speed
    // at 0.5. Below 0.5 the result turns negative, and the next line sets it to 0.
    a->speed -= 0.5f * a->speed / dist;
    if (a->speed < kStopSpeed) a->speed = 0.0f;
  }
  w->pos[0] += a->speed * -vq_sin(w->rot[1]);
  w->pos[2] += a->speed * -vq_cos(w->rot[1]);
  // The last point needs a full standstill, while earlier ones are passed at kPassSpeed or less,
  // and what speed is left carries into the next leg.
  const bool last = a->pos_c == a->pos_max - 1;
  // Arrival is judged while braking: a leg begun from a standstill is not
  // over before it has started.
  if (!braking || a->speed > (last ? 0.0f : kPassSpeed)) return;
  gh_trace("battle aura arrived %d/%d at %.1f %.1f", a->pos_c + 1, a->pos_max, w->pos[0], w->pos[2]);
  if (++a->pos_c >= a->pos_max) {
    a->my_stat = a->pos_max > 1 ? aura_req::STOP : aura_req::PLAN;
    return;
  }
  // The leg is measured from where the aura really is, since it may have passed the waypoint at
  // some distance.
  a->down_range = 0.5f * CalcDistanceXZ(w->pos, a->next_pos[a->pos_c]);
}
