// Hit volumes of the forces: the creation rows, the struck list and its
// callbacks, the spread of a group along a way, and the scratch records
// and stop of a force's own bonbon flight.
#include "force/force_hit.h"
#include <cstring>
#include "base/dev_line.h"
#include "battle/btl_param.h"
#include "battle/btl_shot.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "force/force_shapes.h"
#include "game/u_etc.h"

namespace {
constexpr s32 kPressCtrl = btl_ctrl::HELD | btl_ctrl::REACT | btl_ctrl::STAGGER;  // force 5
constexpr s32 kWaveCtrl = btl_ctrl::REACT | btl_ctrl::STAGGER;                     // force 22
constexpr s32 kSideEnemy = 2;  // the hit group of the enemy side's volumes
const f32 kZero[3] = {};

// Appends without looking for duplicates, so a combatant struck twice takes two entries. An AURA
// combatant is ignored, and a strike on a full list sets no ctrl bits either. A DEF_ALL combatant
// is listed but keeps its ctrl unchanged.
s32 struck_add(_BHIT_INFO* own, _BHIT_INFO* struck, s32 ctrl) {
  _BTL_CHARA_STATE* g = struck ? struck->btl_state : nullptr;
  _FORCE_HIT_LIST* l = own ? own->user : nullptr;
  if (!g || !l || (g->stat & btl_stat::AURA)) return 0;
  if (l->hit_list_c < 0) l->hit_list_c = 0;
  if (l->hit_list_c >= BHIT_HIT_LIST_MAX) {
    gh_dev_line("force hit list full: a strike past %d dropped", BHIT_HIT_LIST_MAX);
    return 0;
  }
  l->hit_list[l->hit_list_c++] = g;
  if (!(g->stat & btl_stat::DEF_ALL)) g->ctrl |= ctrl;
  return 0;
}

// Where the stopped flights of scratch models fly their last frame.
_PS2_MODEL g_parked_mdl;
// One static pair shared by all stopped flights; it outlives the force's scratch block, so a last
// frame still writes into live memory.
_BATTLE_OBJECT g_parked_obj;
}  // namespace

const ForceHitRow force_hit_rows[4] = {
    {4, {{0.0f, 0.0f, 0.0f, 1.0f}, 4.0f, 0, 1, -1, 0}, {0, 1, 0.0f}, "Frame_f004"},
    {5, {{0.0f, 0.0f, 0.0f, 1.0f}, 40.0f, 0, 18, -1, 0}, {0, 1, 0.0f}, "Frame_Bone02"},
    {8, {{0.0f, 0.0f, 0.0f, 1.0f}, 4.0f, 0, 1, -1, 0}, {0, 1, 0.0f}, "Frame_f008"},
    {22, {{0.0f, 0.0f, 0.0f, 1.0f}, 8.0f, 0, 2, -1, 0}, {0, 1, 0.0f}, nullptr},
};
// These bind to rows by index: moving or inserting a row above them hands a force another one's
// template.
const _BHIT_TEMPLATE& bonbon_hit_tbl04 = force_hit_rows[0].tmpl;
const _BHIT_TEMPLATE& bonbon_hit_tbl05 = force_hit_rows[1].tmpl;
const _BHIT_TEMPLATE& bonbon_hit_tbl08 = force_hit_rows[2].tmpl;
const _BHIT_TEMPLATE& bonbon_hit_tbl22 = force_hit_rows[3].tmpl;

const ForceHitRow* force_hit_row(s32 no) {
  for (const ForceHitRow& r : force_hit_rows)
    if (r.no == no) return &r;
  return nullptr;
}

s32 BHIT_DEF_CALL_BACK_F005(_BHIT_INFO* own, _BHIT_INFO* struck) { return struck_add(own, struck, kPressCtrl); }
s32 BHIT_DEF_CALL_BACK_F022(_BHIT_INFO* own, _BHIT_INFO* struck) { return struck_add(own, struck, kWaveCtrl); }

void force_hit_list_init(_FORCE_HIT_LIST* l, _BATTLE_OBJECT* tgt) {
  std::memset(l, 0, sizeof *l);
  l->tgt = tgt;
}

// The row is const and shared, so its attack is copied into the caller's at before two fields are
// zeroed. The volume keeps only a pointer to list, where the callback appends, so list must
// outlive the volume.
_BHIT_INFO* force_list_volume(_FORCE_WORK* w, const ForceHitRow* hr, _PS2_MODEL* mdl, u32 id, BhitCallback cb,
                              _BHIT_ATTACK* at, _FORCE_HIT_LIST* list) {
  _BTL_CHARA_STATE* bw = w->t->bw;
  *at = hr->at;
  at->eff_no = 0, at->gauge = 0.0f;
  const s32 side = bw && (bw->stat & btl_stat::ENEMY) ? kSideEnemy : 0;
  _BHIT_INFO* bh = bhit_cre_template(mdl, nullptr, &hr->tmpl, BHIT_ATTACK | BHIT_FORCE_SWEEP, id, cb, at, side);
  if (!bh) return nullptr;
  bh->user = list;
  bh->btl_obj = bw ? bw->obj : nullptr;
  bh->btl_state = bw;
  force_own_bhit(w, id, mdl);
  return bh;
}

// Takes the earliest strikes in order and overwrites the target count, so an empty list leaves t
// with no targets. Entries of tgt past the new count keep their old values.
s32 force_hit_list_targets(_BTL_TGT_WORK* t, const _FORCE_HIT_LIST* l) {
  s32 n = l->hit_list_c < 0 ? 0 : l->hit_list_c;
  if (n > BHIT_HIT_LIST_MAX) n = BHIT_HIT_LIST_MAX;
  if (n > BTL_TGT_MAX) {
    gh_dev_line("force hit list: %d struck, the first %d taken", n, BTL_TGT_MAX);
    n = BTL_TGT_MAX;
  }
  for (s32 i = 0; i < n; ++i) t->tgt[i] = l->hit_list[i];
  t->tgt_c = n;
  return n;
}

// Volumes of one group share id and model, so the lowest local_id decides which is first; null
// when none matches.
_BHIT_INFO* force_hit_find(u32 id, _PS2_MODEL* mdl) {
  _BHIT_INFO* first = nullptr;  // the ring holds the newest first
  for (_BHIT_INFO* bh = bhit_root.next; bh && bh != &bhit_root; bh = bh->next)
    if (bh->id == id && bh->obj == mdl && (!first || bh->local_id < first->local_id)) first = bh;
  return first;
}

void force_hit_spread(u32 id, _PS2_MODEL* mdl, const f32 a[4], const f32 b[4]) {
  for (_BHIT_INFO* bh = bhit_root.next; bh && bh != &bhit_root; bh = bh->next) {
    if (bh->id != id || bh->obj != mdl || bh->local_id_max <= 0) continue;
    f32 v[4];
    // With local_id_max 4, local_id 1 gives 0 / 4 = 0 and local_id 3 gives 2 / 4 = 0.5. The check
    // above also rules out a division by zero.
    smooth_vector(v, a, b, f32(bh->local_id - 1) / f32(bh->local_id_max));
    bhit_set_pos_world(bh, v);
  }
}

void force_scratch_init(ForceScratch* s, const f32 pos[4]) {
  std::memset(s, 0, sizeof *s);
  for (s32 a = 0; a < 3; ++a) s->obj.pos[a] = s->mdl.pos[a] = pos[a];
  s->obj.pos[3] = s->mdl.pos[3] = 1.0f;
  // Points into the same block, so a ForceScratch must stay where it was set up; a copy would
  // still refer to the old model.
  s->obj.mdl = &s->mdl;
  s->mdl.scl[0] = s->mdl.scl[1] = s->mdl.scl[2] = s->mdl.scl[3] = 1.0f;
}

void force_scratch_shot_stop(void* req) {
  auto* r = static_cast<_BONBON_SHOT_ETC*>(req);
  if (!r) return;
  if (auto* s = static_cast<_BONBON_SHOT_WORK*>(r->main_work)) {
    if (s->bh) {
      // The list block is freed and unhooked together with the callback before the volume is
      // deleted, so no strike can reach freed memory through it.
      if (s->bh->user) _vq_free(s->bh->user);
      s->bh->user = nullptr;
      s->bh->hit_back = nullptr;
    }
    // The delete looks the volume up by model, so it has to come before s->mdl is swapped for the
    // parked one.
    bhit_delete_id(s->hit_id, s->mdl);
    s->bh = nullptr;
    std::memcpy(g_parked_mdl.pos, s->mdl ? s->mdl->pos : kZero, sizeof(f32) * 3);
    s->mdl = &g_parked_mdl;
    s->obj = &g_parked_obj;
  }
  force_shot_drop(r);
}

void force_shot_finish(_FORCE_WORK* w, _BONBON_SHOT_ETC* req) {
  req->end = 1;
  // A flight still running reads `end` on its next frame; after that it no
  // longer touches the request nor its model.
  if (req->main_work) TsWait(1);
  // If main_work is still set after that frame, the force's own stop ends the flight, or a plain
  // drop when it set none. w->shot is cleared only afterwards, so a task ended during the wait
  // still has the flight on record.
  if (req->main_work) w->shot_stop ? w->shot_stop(req) : force_shot_drop(req);
  w->shot = nullptr;
}

// On a null model, null name or unknown node it returns false and leaves v untouched, so callers
// must check the result before using v.
bool force_model_node(_PS2_MODEL* mdl, const char* name, f32 v[4]) {
  const s32 id = mdl && name ? GetModelObjID(mdl, name) : -1;
  if (id < 0) return false;
  u_CalcLwApply(mdl, id, v, kZero);
  v[3] = 1.0f;
  return true;
}
