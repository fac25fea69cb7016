// Move-toward-target records: a node of a reference model is measured in
// the ground plane and its travel, scaled to reach the target, pushes an
// element of the effect or the object the effect is attached to.
#include "effect/effect_tgtz.h"
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "ui/line_shape.h"

namespace {
constexpr u32 kMarkColor = 0xFF3C3CFF;
constexpr f32 kMarkSize = 10.0f;

// The model clone of the first model record with element id `id`.
_PS2_MODEL* model_of_id(const _EFFECT_PLAY_WORK* w, s32 id) {
  const _EFFECT_FILE_WORK* f = w->effect;
  for (s32 i = 0; i < f->model_c; ++i)
    if (f->model_tag[i]->id == id) return w->model[i];
  return nullptr;
}

void copy3(f32* dst, const f32* src) { std::memcpy(dst, src, 3 * sizeof(f32)); }

// The reference model takes the attached object's place, size and turn.
void take_place(_PS2_MODEL* m, const f32 pos[4], const f32 scale[4], const s32 rot[4]) {
  if (!m) return;
  std::memcpy(m->pos, pos, sizeof m->pos);
  std::memcpy(m->scl, scale, sizeof m->scl);
  std::memcpy(m->rot, rot, sizeof m->rot);
}

// The node's world position at each of `n` frames of the reference motion
// (plus the effect's position for a model of the effect). Every node matrix
// is kept aside and put back, so the model draws this frame as it was
// posed. The attached object's model is posed at its place at set-up: the
// drawing moves it to pos + draw_shift, and the push must not measure
// itself (nor the object's own walk). False when there is no room for the
// copy.
bool node_points(const _EFFECT_PLAY_WORK* w, const EFF_TGTZ* r, const _EFFECT_TGTZ_ARG* t, const f32* frames,
                 f32 (*out)[3], s32 n) {
  _PS2_MODEL* m = t->null_mdl;
  f32 place[3];
  copy3(place, m->pos);
  if (r->id2 <= -1) copy3(m->pos, t->null_obj_ori);
  const u32 nobj = m->nobj;
  auto* keep = static_cast<f32(*)[4][4]>(_vq_malloc(nobj * sizeof(f32[4][4])));
  if (!keep) {
    copy3(m->pos, place);
    debug_print_add("btl_tgtz: no room to measure the node");
    return false;
  }
  for (u32 k = 0; k < nobj; ++k) std::memcpy(keep[k], m->root_obj[k].lw_mtx, sizeof keep[k]);
  static const f32 zero[3] = {};
  // Posed from the model's own place: the node lands in world space.
  PushMatrix();
  UnitCurMatrix();
  for (s32 j = 0; j < n; ++j) {
    CalcMotion(m, t->null_mot, frames[j]);
    out[j][0] = out[j][1] = out[j][2] = 0.0f;
    u_CalcLwApply(m, t->null_id, out[j], zero);
    if (r->id2 >= 0)
      for (int c = 0; c < 3; ++c) out[j][c] += w->pos[c];
  }
  PopMatrix();
  copy3(m->pos, place);
  for (u32 k = 0; k < nobj; ++k) std::memcpy(m->root_obj[k].lw_mtx, keep[k], sizeof keep[k]);
  _vq_free(keep);
  return true;
}

// The impact frame: imapct_1 plus a random part of the range; a range that
// runs backwards gives imapct_1.
s32 impact_frame(const EFF_TGTZ* r) {
  const s32 span = s32(r->imapct_2) - s32(r->imapct_1) + 1;
  if (span < 1) {
    debug_print_addf("btl_tgtz: impact range %d..%d runs backwards", r->imapct_1, r->imapct_2);
    return r->imapct_1;
  }
  return r->imapct_1 + game_rand() % span;
}

// The validity test of set-up, with its lines.
bool valid(const _EFFECT_PLAY_WORK* w, const _EFFECT_TGTZ_ARG* t, const char* name) {
  // A battle object without its combatant record has no attack position.
  const bool no_target = w->btl_obj && !w->btl_obj->bw;
  if (t->null_id > -1 && t->null_mot && (t->move_arg || t->move_obj) && !no_target) return true;
  debug_print_add("ｴﾌｪｸﾄｺﾏﾝﾄﾞ btl_tgtzに間違いがあります");
  if (!t->move_arg && !t->move_obj) debug_print_add(" 移動用ﾓﾃﾞﾙの指定が間違っています");
  if (!t->null_mdl) debug_print_add(" 計算用ﾓﾃﾞﾙの指定が間違っています");
  if (!t->null_mot) debug_print_add(" 計算用ﾓｰｼｮﾝが取得できません");
  if (t->null_id <= -1) {
    debug_print_add(" ﾘﾝｸ用のｵﾌﾞｼﾞｪｸﾄが取得できません");
    if (t->null_mdl) debug_print_addf(" 指定ｵﾌﾞｼﾞｪ %s が見つかりません", name);
  }
  return false;
}
}  // namespace

void effect_tgtz_init(_EFFECT_TGTZ_ARG* t) {
  std::memset(t, 0, sizeof *t);
  t->null_id = -1;
}

void effect_tgtz_set(_EFFECT_PLAY_WORK* w, s32 i) {
  const EFF_TGTZ* r = w->effect->tgtz_tag[i];
  _EFFECT_TGTZ_ARG* t = &w->tgtz_arg[i];
  // What is pushed.
  if (r->id <= -1) t->move_obj = w->obj ? static_cast<void*>(w->obj) : static_cast<void*>(w->btl_obj);
  else t->move_arg = find_common_arg_tag(w->effect, w, r->id, nullptr);
  // What is measured.
  if (r->id2 <= -1) {
    if (w->obj) {
      t->null_mdl = w->obj->mdl;
      t->null_mot = w->obj->mot;
      take_place(t->null_mdl, w->obj->pos, w->obj->scale, w->obj->rot);
    } else if (w->btl_obj) {
      t->null_mdl = w->btl_obj->mdl;
      t->null_mot = w->btl_obj->mot;
      take_place(t->null_mdl, w->btl_obj->pos, w->btl_obj->scale, w->btl_obj->rot);
    }
  } else {
    t->null_mdl = model_of_id(w, r->id2);
    t->null_mot = t->null_mdl ? t->null_mdl->motion : nullptr;
  }
  char name[sizeof r->name + 1] = {};
  std::memcpy(name, r->name, sizeof r->name);
  t->null_id = -1;
  if (t->null_mdl && t->null_mdl->root_obj) {
    char node[sizeof name + 8];
    std::snprintf(node, sizeof node, "Frame_%s", name);
    const s32 k = GetModelObjID(t->null_mdl, node);
    if (k >= 0 && k < s32(t->null_mdl->nobj)) t->null_id = k;
  }
  if (!valid(w, t, name)) {
    t->null_id = -1;
    return;
  }
  // The node's travel from frame_1 to the impact frame.
  copy3(t->null_obj_ori, t->null_mdl->pos);
  const f32 frames[2] = {f32(r->frame_1), f32(impact_frame(r))};
  f32 p[2][3];
  if (!node_points(w, r, t, frames, p, 2)) {
    t->null_id = -1;
    return;
  }
  copy3(t->st_pos, p[0]);
  const bool still = p[0][0] == p[1][0] && p[0][2] == p[1][2];
  f32 d = still ? 0.0f : CalcDistanceXZ(p[0], p[1]);
  // Points too close for their difference to square travel 0 as well.
  if (!(d > 0.0f)) {
    d = 0.0f;
    debug_print_add("btl_tgtz 移動の値が0です");
  }
  // The target.
  if (w->btl_obj) {
    copy3(t->move_obj_ori, w->btl_obj->pos);
    std::memcpy(t->tgt_pos, w->btl_obj->bw->attack_pos, sizeof t->tgt_pos);
  } else if (w->obj) {
    copy3(t->move_obj_ori, w->obj->pos);
    move_posi_calc(t->tgt_pos, w->obj->pos, w->obj->rot[1], d * float_rand2(1.0f, 2.0f));
  }
  // The factor: at the impact frame the push covers the way to the target
  // plus the extra distance.
  if (d == 0.0f) {
    t->pos_scl = 1.0f;
  } else {
    const f32 shift = r->shift_1 + (r->shift_2 - r->shift_1) * float_rand();
    t->pos_scl = (CalcDistanceXZ(p[0], t->tgt_pos) + shift - d) / d;
  }
  gh_trace("effect tgtz %d travel %.2f scale %.3f target %.1f %.1f %.1f", i, double(d), double(t->pos_scl),
           double(t->tgt_pos[0]), double(t->tgt_pos[1]), double(t->tgt_pos[2]));
}

void effect_tgtz_move(_EFFECT_PLAY_WORK* w, s32 i) {
  const EFF_TGTZ* r = w->effect->tgtz_tag[i];
  _EFFECT_TGTZ_ARG* t = &w->tgtz_arg[i];
  if (t->null_id <= -1 || w->frame < r->frame_1 || w->frame > r->frame_2) return;
  if (!(f32(w->frame) < t->null_mot->end_frame)) return;
  const f32 frame = f32(w->frame);
  f32 p[1][3];
  if (!node_points(w, r, t, &frame, p, 1)) {
    t->null_id = -1;
    return;
  }
  const f32 d = CalcDistanceXZ(t->st_pos, p[0]) * t->pos_scl;
  if (t->move_arg) {
    t->move_arg->tgtz = d;
  } else if (t->move_obj) {
    const s32 h = w->obj ? w->obj->rot[1] : w->btl_obj->rot[1];
    front_dir_pos(w->btl_obj ? w->btl_obj->draw_shift : w->obj->draw_shift, h, 0, d);
  }
}

bool effect_tgtz_pending(const _EFFECT_PLAY_WORK* w, s32 i) {
  const EFF_TGTZ* r = w->effect->tgtz_tag[i];
  return w->frame <= r->frame_1 || w->frame < r->frame_2;
}

void effect_tgtz_mark(const _EFFECT_PLAY_WORK* w, s32 i) {
  if (!flag_bit(DSW_HIT_DISP)) return;
  static const s32 rot[4] = {};
  static const f32 size[4] = {kMarkSize, kMarkSize, kMarkSize, 1.0f};
  MakeLineCube(w->tgtz_arg[i].tgt_pos, rot, size, kMarkColor);
}
