// Forces 4 and 8: a bonbon that drags four hit volumes behind it. The
// flight is a scratch model's (request flag 0x8) carrying the force's
// looping effect; the actor's bonbon 0 rides on the effect's node and the
// four volumes are spread over the way it came each frame, striking
// whatever they touch. The damage is all the volumes'.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_line.h"
#include "battle/btl_shot.h"
#include "effect/eff_if.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "game/game.h"
#include "game/p_param_rows.h"
#include "game/pc_block.h"
#include "game/u_etc.h"
#include "sdk/mtx.h"

namespace {
constexpr f32 kReach = 270.0f;    // the farthest the bonbon flies
constexpr f32 kLift8 = 4.0f;      // force 8 starts this far over the actor's feet
constexpr f32 kTrailWidth = 0.0625f;
constexpr s32 kVolumes = 4, kCarryFrom = 3, kTrailFrames = 16;
constexpr s32 kSideEnemy = 2;

f32 dist(const f32 a[4], const f32 b[4]) {
  const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return PSVECMag(reinterpret_cast<const Vec*>(d));
}

// Bonbon 0 onto the node of the effect's model (the effect's position
// without that node).
void carry(_BONBON_WORK* bon, _EFFECT_PLAY_WORK* p, const char* node) {
  if (!bon || !bon->bon[0] || !p) return;
  f32 v[4] = {p->pos[0], p->pos[1], p->pos[2], 1.0f};
  force_model_node(p->model[0], node, v);
  std::memcpy(bon->bon[0]->pos, v, sizeof(f32) * 3);
}

void trails(_BONBON_WORK* bon, bool after) {
  if (!bon) return;
  const s32 n = bon->bon_c < 0 ? 0 : bon->bon_c > kBonWorkBonMax ? kBonWorkBonMax : bon->bon_c;
  for (s32 c = 0; c < n; ++c) {
    _D3LINE_WORK* l = &bon->d3line[c];
    if (bon->bon[c]) std::memcpy(l->pos, bon->bon[c]->pos, sizeof(f32) * 3);
    if (after || (bon->flag & BON_FLAG_FLIGHT_END)) l->width = kTrailWidth;
    d3line_one_update(l, 0);
    d3line_one_draw(l);
  }
}

void run(_FORCE_WORK* w, s32 id, s32 tmpl_no) {
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* bw = t->bw;
  _BTL_CHARA_STATE* first = force_tgt_count(t) ? t->tgt[0] : nullptr;
  const ForceRow* row = force_row_of(id);
  const ForceHitRow* hr = force_hit_row(tmpl_no);
  if (!bw || !bw->obj || !first || !first->obj || !row || !hr) {
    gh_dev_line("force %d: no actor or target for its bonbon", id);
    return;  // nothing applied; the task releases the actor
  }
  // An enemy has no bonbon work: force 8's start, the volumes on the
  // scratch model, no bonbon carried, no trails.
  _BONBON_WORK* bon = bw->bonwork && bw->bonwork->bon[0] ? bw->bonwork : nullptr;
  f32 start[4] = {bw->obj->pos[0], bw->obj->pos[1] - kLift8, bw->obj->pos[2], 1.0f};
  if (id == 4 && bon) std::memcpy(start, bon->bon[0]->pos, sizeof(f32) * 3);
  ForceScratch sc;
  force_scratch_init(&sc, start);
  _BONBON_SHOT_ETC req{};
  req.obj = &sc.obj, req.mdl = &sc.mdl;
  req.bw = bw, req.tgt = first->obj;
  req.pow = 0.2f, req.damage_scl = 0.0f, req.speed_scl = 1.0f;
  req.x = 0.0f, req.y = 1.0f;
  req.hit_eff = 0, req.hit_func = 3;
  req.flag = SHOT_ETC_TGT_POS | SHOT_ETC_OWN_OBJ;
  std::memcpy(req.shot_pos, start, sizeof start);
  range_vector(req.tgt_pos, start, first->obj->tgt_pos, kReach);
  req.tgt_pos[3] = 1.0f;
  bonbon_shot_init(bw);
  bonbon_shot(&req);
  if (auto* s = static_cast<_BONBON_SHOT_WORK*>(req.main_work)) {
    s->flag |= shot_flag::FLY_ON;
    w->shot = &req;
    w->shot_stop = force_scratch_shot_stop;
  }
  _EFFECT_PLAY_WORK* p = effect_play_pac(force_pac, start, bw->obj->rot, 0, nullptr, row->shape.entry[0]);
  if (!p) {
    gh_dev_line("force %d: its effect could not be played", id);
    force_shot_finish(w, &req);
    return;
  }
  p->flag |= EFF_LOOP;
  const s32 held = force_hold_effect(w, p);
  // The run's own attack record, alive until its volumes are deleted.
  _BHIT_ATTACK at = hr->at;
  at.eff_no = 2;
  at.gauge = 0.01f * f32(param_draw(t->force->power_atk_2, t->force->power_atk_3));
  _FORCE_HIT_LIST list;
  force_hit_list_init(&list, first->obj);
  _PS2_MODEL* vm = bon ? bon->bon[0] : &sc.mdl;
  const u32 hid = bhit_get_id();
  const s32 side = (bw->stat & btl_stat::ENEMY) ? kSideEnemy : 0;
  s32 made = 0;
  for (s32 i = 0; i < kVolumes; ++i, ++made) {
    _BHIT_INFO* bh = bhit_cre_template(vm, nullptr, &hr->tmpl, BHIT_ATTACK | BHIT_FORCE_SWEEP, hid,
                                       BHIT_DEF_CALL_BACK5, &at, side);
    if (!bh) break;
    bh->user = &list;
    bh->btl_obj = bw->obj;
    bh->btl_state = bw;
    bhit_set_pos_world(bh, start);
  }
  force_own_bhit(w, hid, vm);
  gh_trace("force volumes id %d made %d gauge %.2f", id, made, double(at.gauge));
  f32 last[4];
  std::memcpy(last, vm->pos, sizeof last);
  for (s32 k = 0; !req.hit && !req.end; ++k) {
    p = force_held_effect(w, held);
    if (!p || (k > 0 && dist(p->pos, start) >= kReach)) break;
    if (k >= kCarryFrom) {
      carry(bon, p, hr->node);
      std::memcpy(p->pos, sc.mdl.pos, sizeof(f32) * 3);
    }
    f32 now[4];
    std::memcpy(now, vm->pos, sizeof now);
    force_hit_spread(hid, vm, last, now);
    std::memcpy(last, now, sizeof last);
    if (id == 8 && bon && bon->bon_c > 1 && bon->bon[1])
      if (const _BHIT_INFO* v0 = force_hit_find(hid, vm)) {
        f32 q[4];
        bhit_get_pos(q, v0);
        std::memcpy(bon->bon[1]->pos, q, sizeof(f32) * 3);
      }
    trails(bon, false);
    TsWait(1);
  }
  req.end = 1;
  p = force_held_effect(w, held);
  carry(bon, p, hr->node);
  if (p) {
    p->eff_back = nullptr;
    effect_stop(p);
  }
  if (held >= 0) w->hold[held] = nullptr;
  bhit_delete_id(hid, vm);
  w->bhit_c = 0;
  gh_trace("force volumes id %d deleted", id);
  force_signal(w->act_endback);
  for (s32 f = 0; f < kTrailFrames; ++f) {
    trails(bon, true);
    TsWait(1);
    if (f == 0 && req.main_work) force_scratch_shot_stop(&req);
    if (f == 0) w->shot = nullptr;
  }
  if (req.main_work) force_shot_finish(w, &req);
}
}  // namespace

void f004_func(_FORCE_WORK* w) { run(w, 4, 4); }
void f008_func(_FORCE_WORK* w) { run(w, 8, 8); }
