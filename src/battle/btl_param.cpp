// The computation step of a battle action (param_calc, force_param_calc)
// and the small routines of the damage calculation (the state kinds are
// btl_state_kinds.cpp).
// The application step is btl_param_set.cpp.
#include <cmath>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_if.h"
#include "battle/btl_param_impl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/debug_print.h"
#include "game/item_param.h"
#include "game/p_param.h"

using namespace btl_param_impl;
using C = _BTL_CHARA_STATE;

namespace {
s32 target_count(const _BTL_TGT_WORK* w) { return std::clamp(w->tgt_c, 0, BTL_TGT_MAX); }

// Defence D and stagger defence S of a target for one strike, drawn afresh.
struct Defence {
  s32 d, s;
};
// An enemy with a sheet row gets base + draw - low bound: 40 now with a pair of 30..35 gives
// 40..45. Two calls can therefore differ, so a caller that needs the same value twice must keep
// it. Without a parameter block both values are 0.
Defence defence_of(const C* t) {
  if (const _ENE_PARAM_WORK* e = ene_of(t)) {
    if (!e->tag) return {e->now.defense, e->now.stiff_def};
    const ENEMY_PARAM_SHEET_TAG& r = *e->tag;
    const s32 d = drawn(e->now.defense, r.defense_2, r.defense_3);
    return {d, drawn(e->now.stiff_def, r.stiff_def_2, r.stiff_def_3)};
  }
  if (const _PC_PARAM_WORK* p = pc_of(t)) return {pc_param_defense(&p->now), p->now.stiff_def};
  return {0, 0};
}
s32 stiff_def_of(const C* t) {
  if (const _ENE_PARAM_WORK* e = ene_of(t)) return e->now.stiff_def;
  if (const _PC_PARAM_WORK* p = pc_of(t)) return p->now.stiff_def;
  return 0;
}

// trunc(0.5 + v), results below 1 counting 0.
s32 rounded_part(f32 v) {
  const s32 r = f2i_sat(0.5f + v);
  return r < 1 ? 0 : r;
}

// Damage is hit_per * g * v * (attack - defence), cut to a whole number and not below 0. Attack
// 100 with STRONG and ATK_UP is 250; against defence 50 with hit_per 1, v 1 and gauge 1.25 that
// gives 250, and this gauge gives stagger level 3.
void normal_attack(_BTL_TGT_WORK* w) {
  w->flag |= btl_act::COMPUTED | btl_act::DAMAGE;
  C* bw = w->bw;
  const _PC_PARAM_WORK* pc = pc_of(bw);
  const _ENE_PARAM_WORK* ene = ene_of(bw);
  // An enemy thrower strikes with its block's attack.
  f32 a = pc ? f32(pc_param_attack(&pc->now)) : ene ? f32(ene->now.attack) : 0.0f;
  if (w->flag & btl_act::STRONG) a += 0.25f * a;
  if (bw->stat & btl_stat::ATK_UP) a *= 2.0f;
  for (s32 i = 0; i < target_count(w); ++i) {
    C* t = w->tgt[i];
    if (!t) {
      gh_dev_line("param_calc: target %d missing", i);
      continue;
    }
    f32 v = float_rand2(0.85f, 1.15f);
    f32 g = 1.0f;
    s32 level = 0;
    // A gauge of -1 stands for none: the factor stays 1, and level 0 staggers only a target whose
    // stagger defence is below 0.
    if (w->gauge != -1.0f) {
      g = w->gauge;
      level = g <= 1.1f ? 1 : g <= 1.2f ? 2 : g <= 1.4f ? 3 : 4;
    }
    Defence def = defence_of(t);
    if (t->stat & btl_stat::DEF_UP) def.d = sat(s64(def.d) * 2);
    // A miss is made by a zero v, which makes the whole product 0. The rolls for AVOID and
    // BLINDNESS are separate, and a draw is taken only when the state is on.
    if ((t->stat & btl_stat::AVOID) && float_rand() < 0.5f) v = 0.0f, w->tgt_flag[i] |= btl_tgt::MISSED;
    if ((bw->stat & btl_stat::BLINDNESS) && float_rand() < 0.5f) v = 0.0f, w->tgt_flag[i] |= btl_tgt::MISSED;
    if (t->stat & btl_stat::DEF_ALL) {
      w->dmg[i] = 0;
      t->ctrl |= btl_ctrl::BLOCKED;
    } else {
      w->dmg[i] = std::max(0, f2i_sat(w->hit_per * g * v * (a - f32(def.d))));
    }
    w->tgt_flag[i] |= btl_tgt::TOUCHED;
    if (stiff_def_check(t, def.s, level)) w->tgt_flag[i] |= btl_tgt::STAGGERED;
    w->hp[i] = w->fp[i] = w->state_on[i] = w->state_off[i] = 0;
  }
}

// The force row used: the next row of the sheet for a type-19 force aimed
// at the other side, unless the row is the sheet's last (or not in it).
const FORCE_PARAM_SHEET_TAG* row_for(const _BTL_TGT_WORK* w, const FORCE_PARAM_SHEET_TAG* row, s32 tt) {
  // The xor leaves the ENEMY bit set only when thrower and target stand on opposite sides. The
  // first target decides the row for the whole force.
  if (tt != 19 || target_count(w) == 0 || !w->tgt[0] || !((w->bw->stat ^ w->tgt[0]->stat) & btl_stat::ENEMY))
    return row;
  const FORCE_PARAM_SHEET_TAG* first = force_param_sheet ? param_rows<FORCE_PARAM_SHEET_TAG>(force_param_sheet) : nullptr;
  const s32 n = force_param_sheet ? force_param_sheet->tag_max : 0;
  if (first && row >= first && row + 1 < first + n) return row + 1;
  gh_dev_line("force %d: no partner row after it", row->id);
  return row;
}

f32 variance(const FORCE_PARAM_SHEET_TAG& r) {
  switch (range(r.force_pow_r_2, r.force_pow_r_3)) {
    case 0: return 1.0f;
    case 1: return float_rand2(0.85f, 1.15f);
    case 2: return float_rand2(0.95f, 1.05f);
    case 3: return float_rand2(0.8f, 1.0f);
    case 4: return float_rand2(0.6f, 1.0f);
    default:
      debug_print_add("フォースの威力揺らぎに対応外の値があります");
      return 1.0f;
  }
}

bool help_kind(s32 k) {
  const BtlStateKind* s = btl_state_kind(k);
  return s && s->help;
}

constexpr s32 kForceOwnSide = 124, kForceUntouched = 123;
}  // namespace

// Unless the target is UNTOUCHABLE, a level above the defence staggers outright. Otherwise a
// non-zero level still staggers a target that is not in a force or item act: defence 3 against
// level 2 holds with FORCE_ACT set and gives way without it.
s32 stiff_def_check(const C* bw, s32 stiff_def, s32 stiff_atk) {
  if (bw->ctrl & btl_ctrl::UNTOUCHABLE) return 0;
  if (stiff_def < stiff_atk) return 1;
  return stiff_atk != 0 && !(bw->ctrl & (btl_ctrl::FORCE_ACT | btl_ctrl::ITEM_ACT)) ? 1 : 0;
}

s32 param_calc(s32 type, _BTL_TGT_WORK* w) {
  if (!w) return 0;
  gh_trace("param_calc %d %d", type, w->tgt_c);
  if (!w->bw) {
    gh_dev_line("param_calc %d: no acting combatant", type);
    return 0;
  }
  switch (type) {
    case 0: normal_attack(w); break;
    case 1:
    case 2:
      // force_param_calc multiplies the power part by both, so a value left in the work would
      // scale this force.
      w->gauge = w->hit_per = 1.0f;
      force_param_calc(type, w, 0);
      break;
    case 3:
    case 4: item_param_calc(type, w); break;
    default: break;
  }
  return 0;
}

void force_param_calc(s32 type, _BTL_TGT_WORK* w, s32 opt) {
  gh_trace("force_param_calc %d %d", type, opt);
  if (!w || !w->force || !w->bw) {
    if (w) gh_dev_line("force computed without its row or acting combatant");
    return;
  }
  w->flag |= btl_act::COMPUTED;
  C* bw = w->bw;
  const s32 tt = opt && w->item ? w->item->target_type : w->force->target_type;
  const FORCE_PARAM_SHEET_TAG& r = *row_for(w, w->force, tt);
  // The item's power is a percentage: 50 makes k 0.5. It scales the restores, the flat part and
  // the element parts, while the power part and the drains stay as they are.
  const f32 k = opt && w->item ? 0.01f * f32(range(w->item->force_pow_2, w->item->force_pow_3)) : 1.0f;
  f32 a = 0.0f;
  if (const _ENE_PARAM_WORK* e = ene_of(bw)) {
    w->hit_per = 1.0f, w->gauge = -1.0f;
    a = f32(e->tag ? drawn(e->now.attack, e->tag->attack_2, e->tag->attack_3) : e->now.attack);
  } else if (const _PC_PARAM_WORK* p = pc_of(bw)) {
    a = f32(pc_param_attack(&p->now));
  }
  if (w->flag & btl_act::STRONG) a *= 1.25f;
  if (bw->stat & btl_stat::ATK_UP) a *= 2.0f;
  const f32 v = variance(r);
  const bool enemy_side = type == 2;
  for (s32 i = 0; i < target_count(w); ++i) {
    C* t = w->tgt[i];
    if (!t) {
      gh_dev_line("force: target %d missing", i);
      continue;
    }
    s32& flag = w->tgt_flag[i];
    const s32 stiff_atk = range(r.stiff_atk_2, r.stiff_atk_3), stiff_def = stiff_def_of(t);
    s32 life = state_type_check_life(r.state_type);
    bool restore = true;
    // Life kind 32 fails on a draw below 0.5: neither the LIFE mark nor the HP restore is given.
    if (life == 32 && float_rand() < 0.5f) life = 0, restore = false;
    if (life) flag |= btl_tgt::LIFE;
    s32 hp = 0, fp = 0;
    if (restore) {
      if (const s32 h = range(r.hp_val_2, r.hp_val_3)) hp = rounded_part(f32(h) * k), flag |= btl_tgt::TOUCHED;
    }
    if (const s32 f = range(r.fp_val_2, r.fp_val_3)) fp = rounded_part(f32(f) * k), flag |= btl_tgt::TOUCHED;
    const s32 hp_d = range(r.hpD_val_2, r.hpD_val_3), fp_d = range(r.fpD_val_2, r.fpD_val_3);
    flag |= btl_tgt::TOUCHED;
    s64 dmg = 0;
    if (bw->param) {
      const s32 p = range(r.power_atk_2, r.power_atk_3);
      if (p) w->flag |= btl_act::DAMAGE;
      const f32 g = opt == 1 ? 1.0f : (w->gauge == -1.0f ? 1.0f : w->gauge), h = opt == 1 ? 1.0f : w->hit_per;
      s32 d = defence_of(t).d;
      if (t->stat & btl_stat::DEF_UP) d = sat(s64(d) * 2);
      // With v, h and g at 1, attack 120 against defence 70 gives a base of 50, and p 150 makes 75
      // of it. The product is taken in 64 bits and its fraction is dropped.
      const s32 base = std::max(0, f2i_sat(0.5f + v * h * g * (a - f32(d))));
      dmg += s64(base) * p / 100;
      flag |= btl_tgt::TOUCHED;
    }
    const s32 n = range(r.normal_atk_2, r.normal_atk_3);
    if (n) w->flag |= btl_act::DAMAGE;
    // Defence is drawn anew, so an enemy's value can differ from the one in the power part. A row
    // with n 0 against defence 30 gives a negative value, which rounded_part counts as 0.
    dmg += rounded_part(v * k * f32(s64(n) - defence_of(t).d));
    flag |= btl_tgt::TOUCHED;
    for (s32 e = 1; e <= 12; ++e) {
      const s32 el = range(r.force_atk_tbl[e - 1][0], r.force_atk_tbl[e - 1][1]);
      if (el) w->flag |= btl_act::DAMAGE;
      const s32 res = resist(t, e);
      // Resistance 30 leaves 0.7 and 100 leaves nothing; above 100 the factor is negative and the
      // part counts 0. WEAKNESS_F doubles it: power 50 at 1.4 with k 1 gives 70.
      f32 m = 0.01f * f32(100 - res);
      if ((t->stat & btl_stat::WEAKNESS_F) && res != 100) m *= 2.0f;
      const s32 part = rounded_part(k * f32(el) * m);
      dmg += part;
      flag |= btl_tgt::TOUCHED;
      if (e == 5) t->s_poison_dmg = part;
    }
    s32 on = 0, off = 0;
    if (const s32 st = r.state_type) {
      flag |= btl_tgt::TOUCHED;
      // A harmful kind is taken off the caster's side and put on the other; a help kind is swapped
      // to the reverse. At most one of on and off is non-zero, and state_step relies on that when
      // it joins them with a bitwise or.
      const bool enemy = (t->stat & btl_stat::ENEMY) != 0;
      (enemy_side == enemy ? off : on) = st;
      if (help_kind(st)) std::swap(on, off);
    }
    if (stiff_def_check(t, stiff_def, stiff_atk)) flag |= btl_tgt::STAGGERED;
    // A kind due to be taken off is put on instead, and one due to be put on is dropped.
    if (r.id == kForceOwnSide) on = off, off = 0;
    if (r.id == kForceUntouched) flag &= ~btl_tgt::TOUCHED;
    w->dmg[i] = sat(dmg);
    w->hp[i] = hp, w->fp[i] = fp, w->hpD[i] = hp_d, w->fpD[i] = fp_d;
    w->state_on[i] = on, w->state_off[i] = off;
    w->state_actc[i] = s16(std::clamp(range(r.state_actc_2, r.state_actc_3), -32768, 32767));
    // The sheet time is multiplied by 30 in 64 bits and held to 16: 1000 is stored as 30000, 1100
    // as 32767 and not 33000.
    w->state_time[i] = s16(std::clamp<s64>(s64(range(r.state_time_2, r.state_time_3)) * 30, -32768, 32767));
  }
}

s16 param_damage_num_get_inc(_BTL_TGT_WORK* w, C* bw) {
  _BTL_DMG_NUM_WORK* rec = w ? w->num : nullptr;
  if (!rec) return 0;
  const s32 c = std::clamp(rec->dmg_num_c, 0, BTL_DMG_NUM_MAX);
  for (s32 i = 0; i < c; ++i)
    if (rec->dmg_num_bw[i] == bw) {
      if (rec->dmg_num[i] < INT16_MAX) ++rec->dmg_num[i];
      return rec->dmg_num[i];
    }
  if (c == BTL_DMG_NUM_MAX) return 0;
  rec->dmg_num_bw[c] = bw;
  rec->dmg_num[c] = 0;
  rec->dmg_num_c = c + 1;
  return 0;
}

void param_calc_center_pos(f32 dst[3], const _BTL_TGT_WORK* w) {
  dst[0] = dst[1] = dst[2] = 0.0f;
  if (target_count(w) == 0) {
    gh_dev_line("%s %d", "param", 1201);
    return;
  }
  s32 n = 0;
  for (s32 i = 0; i < target_count(w); ++i) {
    const C* t = w->tgt[i];
    if (!t || !t->obj) continue;
    for (s32 k = 0; k < 3; ++k) dst[k] += t->obj->pos_tmp[k];
    ++n;
  }
  // The test avoids a division by 0 when no target had an object; dst is then still 0, 0, 0.
  if (n)
    for (s32 k = 0; k < 3; ++k) dst[k] /= f32(n);
}
