// Forces 17, 53, 54 and 56: a bonbon flown on a scratch model from the
// actor's box point "Frame_b" at the first target, the first effect
// following it, then a second effect and the results whether it struck
// or not. 53 and 54 sound while it flies; 53 passes a dance the target
// took on to the actor; 56's bonbon strikes nothing itself and its second
// effect shows only on a target that has FP and loses some.
#include <cstring>
#include "base/dev_line.h"
#include "battle/btl_shot.h"
#include "effect/eff_if.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "game/game.h"
#include "platform/snd_if.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "sdk/mtx.h"

namespace {
constexpr s32 kFadeFrames = 15;
constexpr s32 kSound53 = 1045, kSound54 = 1047;
const s32 kNoRot[4] = {};

_EFFECT_PLAY_WORK* play(s32 entry, const f32 pos[4]) {
  return entry < 0 ? nullptr : effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, entry);
}

void run(_FORCE_WORK* w, s32 id) {
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* bw = t->bw;
  _BTL_CHARA_STATE* first = force_tgt_count(t) ? t->tgt[0] : nullptr;
  const ForceRow* row = force_row_of(id);
  if (!bw || !bw->obj || !first || !first->obj || !row) {
    gh_dev_line("force %d: no actor or target for its bonbon", id);
    return;  // nothing applied; the task releases the actor
  }
  const ForceShape& s = row->shape;
  act_force_lock_start(t);
  f32 from[4];
  std::memcpy(from, act_force_null_posBOX(t, "Frame_b", -1, 0.0f), sizeof from);
  ForceScratch sc;
  force_scratch_init(&sc, from);
  _BONBON_SHOT_ETC req{};
  req.obj = &sc.obj, req.mdl = &sc.mdl;
  req.bw = bw, req.tgt = first->obj;
  std::memcpy(req.shot_pos, from, sizeof from);
  std::memcpy(req.tgt_pos, first->obj->tgt_pos2, sizeof req.tgt_pos);
  req.hit_eff = 0, req.hit_func = 1;
  req.flag = SHOT_ETC_TGT_POS | SHOT_ETC_OWN_OBJ;
  req.damage_scl = 0.0f, req.speed_scl = 1.0f;
  Vec d{float_rand2(-1.0f, 1.0f), 0.0f, 0.0f};
  d.y = float_rand2(0.5f, 1.0f);
  _NormalizeXYZ(&d.x, &d.x);
  req.x = d.x, req.y = d.y;
  req.pow = id == 56 ? 0.3f : 0.4f;
  s32 se = -1;
  if (id == 53 || id == 54) se = PlaySe(0, id == 53 ? kSound53 : kSound54);
  bonbon_shot(&req);
  if (req.main_work) {
    w->shot = &req;
    w->shot_stop = force_scratch_shot_stop;
  }
  if (id == 56 && req.bh) bhit_disable_id(req.bh->id, 0, req.bh->obj);
  const s32 held = force_hold_effect(w, play(s.entry[0], from));
  while (!req.hit && !req.end) {
    if (_EFFECT_PLAY_WORK* p = force_held_effect(w, held)) std::memcpy(p->pos, sc.mdl.pos, sizeof(f32) * 3);
    TsWait(1);
  }
  if (_EFFECT_PLAY_WORK* p = force_held_effect(w, held)) effect_fade_stop(p, kFadeFrames);
  _EFFECT_PLAY_WORK* second = nullptr;
  if (id == 17) {
    second = play(s.entry[1], act_force_null_posBOX2(t, "Frame_c", 0, bw->obj->pos, 0.0f));
  } else if (id != 56 || (t->fpD[0] != 0 && first->fp != 0)) {
    second = play(s.entry[1], sc.mdl.pos);
  }
  force_bind_end_effect(w, second);
  const ForceTiming& m = s.tm;
  _act_force_timing_set2(t, m.pattern, m.start, m.tempo, m.hits, m.dmg_tempo, m.type2, m.root2, m.start2);
  force_hit_loop(w);
  if (id == 53 && (first->stat_cng & btl_stat::DANCING)) {
    bw->stat |= btl_stat::DANCING;
    bw->s_dancing_time = first->s_dancing_time;
    bw->s_dancing_actc = first->s_dancing_actc;
  }
  if (se >= 0) StopSe(se, 0);
  force_signal(w->act_endback);
  act_force_lock_end(t);
  force_shot_finish(w, &req);
}
}  // namespace

void f017_func(_FORCE_WORK* w) { run(w, 17); }
void f053_func(_FORCE_WORK* w) { run(w, w->t->force && w->t->force->id == 54 ? 54 : 53); }
void f056_func(_FORCE_WORK* w) { run(w, 56); }
