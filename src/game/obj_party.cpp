// The leader's trail and the party members walking along it behind the
// leader, and their fade-in.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/obj_move_impl.h"
#include "game/u_etc.h"

namespace {
constexpr f32 kTrailStep = 0.25f;   // the trail takes a point once the leader is this far from the last
constexpr f32 kMemberGap = 15.0f;   // trail length between members
constexpr s32 kFadeStack = 0x4000;
constexpr s32 kFadeMembers = 3;     // members, counted from the leader, that fade in
constexpr s32 kFadeTrail = 20;      // trail points per place before a member fades in

f32 sq(f32 v) { return v * v; }

// Valid points of a trail whatever its count says.
s32 trail_count(const _OBJ_TRAIL* tr) { return std::clamp(tr->tmp_pos_max, 0, OBJ_TRAIL_MAX); }

// One fade task per member: the move step asks on every step while the
// member's alpha is 0, and the task only raises it a frame later.
struct FadeSlot {
  _OBJECT* obj;
  _TsSys* task;
};
FadeSlot fade_tbl[OBJ_MAX];

void fade_done(_TsSys* t) {
  for (FadeSlot& s : fade_tbl)
    if (s.task == t) s = {};
}

void fade_start(_TsSys* parent, _OBJECT* member) {
  FadeSlot* free_slot = nullptr;
  for (FadeSlot& s : fade_tbl) {
    if (s.obj == member) return;
    if (!s.obj && !free_slot) free_slot = &s;
  }
  if (!free_slot) return;
  _TsSys* t = _TsChild(parent, party_fade_ctrl, kFadeStack);
  t->work = member;
  t->done_func = fade_done;
  *free_slot = {member, t};
}

void record_point(_OBJECT* obj, _OBJ_TRAIL* tr) {
  if (sq(obj->pos[0] - tr->tmp_pos[0][0]) + sq(obj->pos[2] - tr->tmp_pos[0][2]) <= sq(kTrailStep)) return;
  const f32 p[4] = {obj->pos[0], obj->pos[1], obj->pos[2], static_cast<f32>(obj->rot[1])};
  constexpr size_t kShift = (OBJ_TRAIL_MAX - 1) * sizeof tr->tmp_pos[0];
  std::memmove(tr->tmp_pos[1], tr->tmp_pos[0], kShift);
  std::memmove(GameEnv.move_pos[1], GameEnv.move_pos[0], kShift);
  std::memcpy(tr->tmp_pos[0], p, sizeof p);
  std::memcpy(GameEnv.move_pos[0], p, sizeof p);
  tr->tmp_pos_max = GameEnv.move_pos_max = std::min(trail_count(tr) + 1, OBJ_TRAIL_MAX);
}

bool member(const _OBJECT* o) { return o != &ObjectRoot && (o->stat & OBJ_STAT_PARTY); }
}  // namespace

void objmove::party_follow(_OBJECT* obj, s32 ok) {
  auto* tr = static_cast<_OBJ_TRAIL*>(obj->scp_work);
  if (!tr) return;
  record_point(obj, tr);
  if (!member(obj->prev)) return;
  const s32 max = trail_count(tr);
  if (obj->tp_scp) {
    s32 place = 1;
    for (_OBJECT* o = obj->prev; o != &ObjectRoot && place <= kFadeMembers; o = o->prev, ++place)
      if ((o->stat & OBJ_STAT_PARTY) && o->color[3] == 0.0f && max > kFadeTrail * place) fade_start(obj->tp_scp, o);
  }
  _OBJECT* ahead = obj;
  s32 n = 1;
  for (_OBJECT* f = obj->prev; member(f); ahead = f, f = f->prev) {
    std::memcpy(f->pad_move, ahead->pad_move, sizeof f->pad_move);
    if ((f->stat & OBJ_STAT_EVENT) || max < n) continue;
    f32 dst[4];
    n = party_move_n(tr, dst, ahead, n, kMemberGap);
    if (n < 0) return;
    if (ok)
      rot_add(f->rot[1], GetDiffAng2(f->rot[1], f2i_sat(tr->tmp_pos[n][3])) / 4);
    else
      turn_toward(f, ahead->pos, f2i_sat(3640.0f * BattleSpeedScale));
    for (int i = 0; i < 3; ++i) f->pos[i] = 0.22f * f->pos[i] + 0.78f * dst[i];
  }
}

s32 party_move_n(void* scp_work, f32 dst[4], _OBJECT* o1, s32 n1, f32 total) {
  const auto* tr = static_cast<const _OBJ_TRAIL*>(scp_work);
  if (!tr || !o1 || n1 < 0) return -1;
  f32 remaining = total;
  for (s32 i = n1; i < trail_count(tr); ++i) {
    const f32* p = i == n1 ? o1->pos : tr->tmp_pos[i - 1];
    const f32* q = tr->tmp_pos[i];
    const f32 len = std::sqrt(sq(q[0] - p[0]) + sq(q[2] - p[2]));
    remaining -= len;
    if (remaining > 0.0f) continue;
    // On the line through p and q, |remaining| from p away from q.
    const f32 t = len > 0.0f ? remaining / len : 0.0f;
    for (int k = 0; k < 3; ++k) dst[k] = p[k] + (q[k] - p[k]) * t;
    dst[3] = 1.0f;
    return i;
  }
  return -1;
}

void party_fade_ctrl(_TsSys* task) {
  auto* o = static_cast<_OBJECT*>(task->work);
  while (o->color[3] != 1.0f) {
    const f32 a = o->color[3] + 1.0f / 15.0f;
    o->color[3] = a < 1.0f ? (a > 0.0f ? a : 0.0f) : 1.0f;  // a NaN alpha ends at 1
    o->near_alpha = o->color[3];
    TsWait(1);
  }
  TsDoneOne(task);
}

void party_fade_release(_OBJECT* obj) {
  for (FadeSlot& s : fade_tbl)
    if (s.obj == obj && s.task) TsDoneOne(s.task);
}
