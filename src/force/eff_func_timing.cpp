// The hit timing of a force: per target the wait its counter starts from,
// which fixes the call of the hit step on which each hit lands.
#include <cmath>
#include "base/trace.h"
#include "battle/btl.h"
#include "engine/vq_rand.h"
#include "force/eff_func.h"
#include "game/debug_print.h"

namespace {
// Reference positions A and B of the targets' side.
void refs(const _BTL_TGT_WORK* t, s32 pattern, f32 a[4], f32 b[4]) {
  if (t->bw && (t->bw->stat & btl_stat::ENEMY)) {
    battle_pos_get_pc(a, 1);
    battle_pos_get_pc(b, 2);
  } else if (pattern == 3) {
    battle_pos_get(a, 0, 0, 0);
    battle_pos_get(b, 0, 0, 2);
  } else {
    battle_pos_get(a, 0, 0, 2);
    battle_pos_get(b, 12, 0, 2);
  }
}
f32 axis_of(const _BTL_CHARA_STATE* g, s32 k) { return g && g->obj ? g->obj->pos[k] : 0.0f; }
s32 index_of(const _BTL_TGT_WORK* t, const _BTL_CHARA_STATE* g, s32 n) {
  if (!g) return -1;
  for (s32 i = 0; i < n; ++i)
    if (t->tgt[i] == g) return i;
  return -1;
}
// -(int)(start + part), with a part that saturates and a zero span that
// gives the start value.
s16 across(s32 start, f32 num, f32 span) {
  const f32 v = span == 0.0f ? f32(start) : f32(start) + num / span;
  return force_s16(-s64(f2i_sat(v)));
}
}  // namespace

void _act_force_timing_set2(_BTL_TGT_WORK* t, s32 pattern, s32 start, s32 tempo, s32 c, s32 dmg_tempo, s32 type2,
                            s32 root2, s32 start2) {
  const s32 n = force_tgt_count(t);
  t->tm_type = pattern;
  t->tm_st = start;
  // A negative count would stop every hit; 0 counts as one hit (hits done).
  for (s32 i = 0; i < n; ++i) t->dmg_c[i] = c < 0 ? 0 : c, t->dmg_c_use[i] = 0;
  f32 a[4] = {}, b[4] = {};
  refs(t, pattern, a, b);
  const s32 main = index_of(t, t->main_tgt, n);
  auto list_order = [&](s32 k) { return force_s16(s64(dmg_tempo) - (s64(start) + s64(tempo) * k)); };
  switch (pattern) {
    case 1: {
      bool chosen[BTL_TGT_MAX] = {};
      s32 drawn = n;
      if (type2 && main >= 0) {
        chosen[main] = true;
        t->dmg_wait[main] = force_s16(s64(dmg_tempo) - start);
        --drawn;
      }
      for (s32 k = 0; k < drawn; ++k) {
        s32 r = game_rand() % n;
        while (chosen[r]) r = (r + 1) % n;
        chosen[r] = true;
        t->dmg_wait[r] = list_order(k);
      }
      t->dmg_set_per = 1.0f;
      break;
    }
    case 2:
    case 3: {
      const s32 k = pattern == 2 ? 0 : 2;
      for (s32 i = 0; i < n; ++i)
        t->dmg_wait[i] = across(start, f32(tempo) * (a[k] - axis_of(t->tgt[i], k)), a[k] - b[k]);
      t->dmg_set_per = 1.0f;
      break;
    }
    case 4: {
      const s32 m = main >= 0 ? main : 0;  // without a main target: from the first
      const f32 xm = n ? axis_of(t->tgt[m], 0) : 0.0f;
      const f32 half = 0.5f * (a[0] - b[0]);
      for (s32 i = 0; i < n; ++i) {
        if (i == m) {
          t->dmg_wait[i] = force_s16(-s64(start));
          continue;
        }
        const f32 part = half == 0.0f ? 0.0f : std::fabs(f32(tempo) * (axis_of(t->tgt[i], 0) - xm) / half);
        t->dmg_wait[i] = force_s16(-s64(f2i_sat(f32(start) + part)));
      }
      t->dmg_set_per = 1.0f;
      break;
    }
    case 5:
      for (s32 i = 0; i < n; ++i) t->dmg_wait[i] = list_order(i);
      t->dmg_set_per = 1.0f;
      break;
    default:
      for (s32 i = 0; i < n; ++i) t->dmg_wait[i] = list_order(i);
      t->dmg_set_per = c > 0 ? 1.0f / f32(c) : 1.0f;
      break;
  }
  t->dmg_tempo = dmg_tempo;
  if (type2) {
    if (pattern >= 2 && pattern <= 4) {
      debug_print_addf("%s %d", "eff_func", __LINE__);
      debug_print_add("未対応パターン");
    }
    for (s32 i = 0; i < n; ++i)
      if (t->tgt[i] != t->main_tgt) t->dmg_wait[i] = force_s16(s64(t->dmg_wait[i]) - root2 - start2);
  }
  gh_trace("force timing pattern %d start %d tempo %d c %d dmg_tempo %d type2 %d root2 %d start2 %d targets %d",
           pattern, start, tempo, c, dmg_tempo, type2, root2, start2, n);
}
