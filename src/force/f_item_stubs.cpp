// STAND-INS of the item effects and the status visuals until they are
// built, each with a trace line. The holding item effects keep the calling
// task their frames; item 75 answers force row 181 + rand % 5; the metered
// items apply their results at once; a status visual fills its slot with a
// record of a small pool that is free again once stopped (its end word
// unhooked) or let go of and hooks the slot's end word.
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"

namespace {
void item_effect(const char* name, _BTL_CHARA_STATE* w, s32 hold) {
  char b[32];
  gh_trace("stub %s %s hold %d", name, force_who(w, b, sizeof b), hold);
  if (hold > 0 && TsWXFlag) TsWait(hold);
}
void item_visual(const char* name, _BTL_CHARA_STATE* w) {
  char b[32];
  gh_trace("stub %s %s", name, force_who(w, b, sizeof b));
}

constexpr s32 kPool = 192;
_EFFECT_PLAY_WORK pool[kPool];
_EFFECT_PLAY_WORK** owner[kPool];  // the slot a record was given to
// Free once stopped, or once its slot lets go of it (a fresh battle).
bool is_free(s32 k) { return !pool[k].eff_back || !owner[k] || *owner[k] != &pool[k]; }

void status_visual(const char* name, _BTL_CHARA_STATE* w, _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*slot,
                   s32 _BTL_CHARA_STATE::*end) {
  if (!w) return;
  if (_EFFECT_PLAY_WORK* old = w->*slot) {
    old->eff_back = nullptr;
    effect_fade_stop(old, 15);
  }
  w->*slot = nullptr;
  _EFFECT_PLAY_WORK* p = nullptr;
  for (s32 k = 0; k < kPool && !p; ++k)
    if (is_free(k)) p = &pool[k], owner[k] = &(w->*slot);
  char b[32];
  gh_trace("stub %s %s %s", name, force_who(w, b, sizeof b), p ? "filled" : "pool full");
  if (!p) return;
  std::memset(p, 0, sizeof *p);
  p->col[3] = 1.0f;
  if (w->obj) std::memcpy(p->pos, w->obj->obj_pos[0], sizeof p->pos);
  p->eff_back = &(w->*end);
  w->*slot = p;
  w->*end = 0;
}
}  // namespace

void f150_func(_BTL_CHARA_STATE* w) { item_effect("f150_func", w, 10); }
void f151_func(_BTL_CHARA_STATE* w) { item_effect("f151_func", w, 11); }
void f152_func(_BTL_CHARA_STATE* w) { item_effect("f152_func", w, 0); }
void f153_func(_BTL_CHARA_STATE* w) { item_effect("f153_func", w, 12); }
void f154_func(_BTL_CHARA_STATE* w) { item_effect("f154_func", w, 12); }
void f155_func(_BTL_CHARA_STATE* w) { item_effect("f155_func", w, 0); }
void f156_func(_BTL_CHARA_STATE* w) { item_effect("f156_func", w, 0); }
void f158_func(_BTL_CHARA_STATE* w) { item_effect("f158_func", w, 10); }
void f160_func(_BTL_CHARA_STATE* w) { item_effect("f160_func", w, 12); }

FORCE_PARAM_SHEET_TAG* f075_func(_BTL_CHARA_STATE* w, const f32*) {
  const s32 r = game_rand() % 5;
  char b[32];
  gh_trace("stub f075_func %s row %d", force_who(w, b, sizeof b), 181 + r);
  return find_FORCE_PARAM_SHEET(181 + r);
}

void f155_func_qx(_BTL_TGT_WORK* t) {
  gh_trace("stub f155_func_qx");
  param_calc_set(t);
}
void f171_func_qx(_BTL_TGT_WORK* t) {
  gh_trace("stub f171_func_qx");
  param_calc_set(t);
}

void f900_func(_BTL_CHARA_STATE* w, const f32*) { item_visual("f900_func", w); }
void f901_func(_BTL_CHARA_STATE* w, const f32*) { item_visual("f901_func", w); }
void f902_func(_BTL_CHARA_STATE* w, const f32*) { item_visual("f902_func", w); }
void f164_func(_BTL_CHARA_STATE* w, const f32*) { item_visual("f164_func", w); }
void f165_func(_BTL_CHARA_STATE* w, const f32*) { item_visual("f165_func", w); }

using C = _BTL_CHARA_STATE;
void f302_func(C* w) { status_visual("f302_func", w, &C::eff_poison, &C::_eff_poison); }
void f304_func(C* w) { status_visual("f304_func", w, &C::eff_seal, &C::_eff_seal); }
void f305_func(C* w) { status_visual("f305_func", w, &C::eff_confusion, &C::_eff_confusion); }
void f307_func(C* w) { status_visual("f307_func", w, &C::eff_atk_up, &C::_eff_atk_up); }
void f309_func(C* w) { status_visual("f309_func", w, &C::eff_def_all, &C::_eff_def_all); }
