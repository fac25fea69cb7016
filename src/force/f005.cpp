// Force 5: a falling weight. Its effect drops at the main target's feet
// carrying one large hit volume; whoever the weight strikes before frame
// 35 is listed, pressed flat a step a frame and hit 5 frames apart from
// frame 36; from frame 80 they spring back.
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon_parts.h"
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "force/force_hit.h"
#include "force/force_press.h"
#include "game/cam.h"
#include "ui/ruv_main.h"

namespace {
constexpr s32 kId = 5;
constexpr s32 kFrames = 88, kCarryEnd = 70, kStrike = 35, kCamera = 68, kSpring = 80;
constexpr s32 kCamPreset = 3, kCamEnd = 20;
constexpr f32 kFade = 0.125f;

// The struck combatants, as many as the list holds.
s32 struck_count(const _FORCE_HIT_LIST& l) { return std::clamp<s32>(l.hit_list_c, 0, BHIT_HIT_LIST_MAX); }

// The volume onto the weight's carrier node while the weight plays; it
// stays where it is without the weight or the node. The volume is always
// placed in world terms, so it never reads the weight's model, which goes
// with the effect.
void carry(_FORCE_WORK* w, u32 hid, _PS2_MODEL* mdl, const char* node) {
  _BHIT_INFO* bh = force_hit_find(hid, mdl);
  f32 v[4];
  if (bh && force_effect_node(force_bound_effect(w), node, v)) bhit_set_pos_world(bh, v);
}

// Each struck combatant pressed (before frame 80) or springing back, by its
// current standing scale.
void press_struck(const _FORCE_HIT_LIST& l, bool spring) {
  for (s32 i = 0; i < struck_count(l); ++i) {
    _BTL_CHARA_STATE* g = l.hit_list[i];
    if (!g || !g->obj) continue;
    const f32* s = g->obj->scale_tmp;
    spring ? force_spring_back(g, s) : force_press_step(g, s);
  }
}
}  // namespace

void f005_func(_FORCE_WORK* w) {
  _BTL_TGT_WORK* t = w->t;
  _BTL_CHARA_STATE* bw = t->bw;
  const bool enemy = force_enemy_actor(t);
  if (!enemy) InitRUVSelectAction();
  _BTL_CHARA_STATE* aim = t->main_tgt ? t->main_tgt : force_tgt_count(t) ? t->tgt[0] : nullptr;
  const ForceRow* row = force_row_of(kId);
  const ForceHitRow* hr = force_hit_row(kId);
  if (!bw || !aim || !aim->obj || !row || !hr) {
    gh_dev_line("force %d: no actor or target for its weight", kId);
    return;  // nothing applied; the task releases the actor
  }
  f32 at[4] = {aim->obj->tgt_pos[0], 0.0f, aim->obj->tgt_pos[2], 1.0f};
  _EFFECT_PLAY_WORK* p = force_play(row->shape.entry[0], at);
  if (!p) {
    gh_dev_line("force %d: its weight could not be played", kId);
    return;
  }
  force_bind_end_effect(w, p);
  // The volume's attack record and struck list live on this stack until the
  // volume goes (at frame 35, or by the task's end).
  _BHIT_ATTACK atk;
  _FORCE_HIT_LIST list;
  force_hit_list_init(&list, aim->obj);
  _PS2_MODEL* mdl = p->model[0];
  const u32 hid = bhit_get_id();
  if (_BHIT_INFO* bh = force_list_volume(w, hr, mdl, hid, BHIT_DEF_CALL_BACK_F005, &atk, &list))
    bhit_set_pos_world(bh, at);
  for (s32 k = 0; k < kFrames; ++k) {
    act_force_bon_fade(w, t, -kFade, kFade);
    if (k > 0 && k < kCarryEnd) carry(w, hid, mdl, hr->node);
    if (k == kStrike) {
      bhit_delete_id(hid, mdl);
      w->bhit_c = 0;
      gh_trace("force 5 struck %d", force_hit_list_targets(t, &list));
      param_calc(enemy ? 2 : 1, t);
      _act_force_timing_set2(t, 1, 0, 5, 1, 0, 0, 0, 0);
    }
    if (k > kStrike) force_hit_step(w);
    if (!enemy && k == kCamera) battle_cam_effect_set(&battle_camera_base[kCamPreset], 0, kCamEnd, 1.0f);
    if (k >= kSpring) act_force_bon_fade(w, t, 1.0f, 1.0f);
    press_struck(list, k >= kSpring);
    TsWait(1);
  }
  force_signal(w->act_endback);
}
