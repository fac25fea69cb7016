// What an attack volume's contact does: the contact handlers, the graze
// value, the hit's share and evasion, and the hit itself (flash, sound,
// sparks, guard, damage) or its miss.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_line.h"
#include "battle/btl_sys.h"
#include "engine/vq_rand.h"
#include "game/debug_menu.h"
#include "game/pc_param.h"

// Settles what a volume does when it meets a combatant. Each handler passes its row of kHandlers
// to handle, which judges the contact by the shot's flight and its chosen target. A contact that
// counts goes to bhit_hit_template, which has bhit_damage_calc work out hit share and evasion in
// the shared hit_work, then plays the effects and applies the damage, or shows the miss. The share
// depends on user->hit_per, which the graze contacts store just before the hit. The table here
// holds evasion chances out of 10000, so 625 means 6.25%.
const s32 avoid_tbl[4] = {0, 156, 625, 2500};

namespace {
constexpr s32 kItemCatchProof = 69;  // a catching enemy cannot take this bonbon
constexpr s32 kItemHitUp = 83;       // hit share x 1.5
constexpr f32 kGrazeLimit = 0.7f;
constexpr f32 kLowShot = -4.5f;     // a shot below this height never grazes
constexpr s32 kHitSeBase = 123;     // hit sound: level + 123
constexpr s32 kSparkBurstsMax = 8;  // bursts of one hit, however high its level

_SPARK_PARAM spark_preset(s16 line_c, f32 mv_y) {
  _SPARK_PARAM p{};
  p.line_c = line_c;
  p.line_len_r = 2;
  p.pow = p.pow_r = 1.6f;
  p.width = p.width_r = 0.1f;
  p.life = 8;
  p.line_alpha_sub = 0.083f;
  p.g = 0.387f;
  p.f = 0.921f;
  p.af = 0.971f;
  p.e = 0.5f;
  p.type = 1;
  const u8 a[4] = {254, 253, 202, 113}, b[4] = {168, 255, 20, 0};
  std::memcpy(p.cola, a, 4);
  std::memcpy(p.colb, b, 4);
  p.mv[1] = mv_y;
  return p;
}

bool is_enemy(const _BTL_CHARA_STATE* bw) { return bw && (bw->stat & btl_stat::ENEMY); }
// param is untyped and the ENEMY bit tells what it points to, so the cast is valid only behind
// is_enemy. Null means a party member or no combatant at all.
const _ENE_PARAM_WORK* enemy_work(const _BTL_CHARA_STATE* bw) {
  return is_enemy(bw) ? static_cast<const _ENE_PARAM_WORK*>(bw->param) : nullptr;
}
// The equipment test of a party attacker (an enemy wears nothing).
bool wears(const _BTL_CHARA_STATE* bw, s32 item) {
  return bw && !is_enemy(bw) && pc_equip_check(static_cast<const _PC_PARAM_WORK*>(bw->param), item);
}
// Both null tests matter: without the one on btl_obj, a shot with no target would match a struck
// volume with no object.
bool aimed(const _BHIT_INFO* shot, const _BHIT_INFO* struck) {
  return shot->user && struck->btl_obj && shot->user->tgt == struck->btl_obj;
}
f32 dist3(const f32 a[3], const f32 b[3]) {
  const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// A struck object that was not the aimed target gets etc_gurad whatever the direction. A dir
// outside 0..3 falls to r_gurad.
f32 guard_factor(const _ENE_PARAM& now, s32 dir, bool at_target) {
  if (!at_target) return now.etc_gurad;
  switch (dir) {
    case 0: return now.f_gurad;
    case 1: return now.u_gurad;
    case 2: return now.d_gurad;
    case 3: return now.l_gurad;
    default: return now.r_gurad;
  }
}

// The handlers' columns: what an immune struck volume answers (-1: no
// such column), how the contact is judged, and the answers after a hit
// and otherwise.
enum class Contact { Graze, AimedHit, AimedOnly, Hit, Nothing };
struct HandlerRow {
  s32 immune;
  Contact contact;
  s32 after_hit, otherwise;
};
// Rows follow the order of the BHIT_DEF_CALL_BACK functions. A non-zero answer makes test_pairs
// set the volume's life to 0, so in the second row a hit spends the shot while a graze lets it fly
// on.
constexpr HandlerRow kHandlers[6] = {
    {0, Contact::Graze, 0, 0},      {1, Contact::Graze, 1, 0},   {0, Contact::AimedHit, 1, 0},
    {-1, Contact::AimedOnly, 1, 0}, {0, Contact::Hit, 0, 0},     {-1, Contact::Nothing, 0, 0},
};

// own is the volume whose callback runs and struck the one it met; bhit_hit_template takes them
// the other way round.
s32 handle(const HandlerRow& row, _BHIT_INFO* own, _BHIT_INFO* struck) {
  if (!own->btl_state || !own->btl_obj || !struck->btl_state || !struck->btl_obj) return 0;
  if (row.immune >= 0 && (struck->btl_state->stat & btl_stat::AURA)) return row.immune;
  const bool at = aimed(own, struck);
  switch (row.contact) {
    case Contact::Graze: {
      const f32 n = kasuri_n(own, struck);
      // Stored before the hit because bhit_damage_calc reads it back through the shot's user.
      if (own->user) own->user->hit_per = n;
      // A value of exactly 0.7 still grazes, unless the shot was aimed at this object, which is
      // hit at any value.
      if (n > kGrazeLimit || at) {
        bhit_hit_template(struck, own);
        return row.after_hit;
      }
      if (own->user) own->user->flag |= BHIT_USER_GRAZED;
      spark_effect(own->now_pos, 0.0f, &bhit_graze_spark, 0);
      gh_trace("bhit contact graze kasuri %.3f", n);
      return row.otherwise;
    }
    case Contact::AimedHit:
      if (!at) return row.otherwise;
      bhit_hit_template(struck, own);
      return row.after_hit;
    // Only answers, without calling bhit_hit_template, so this contact does no damage here.
    case Contact::AimedOnly: return at ? row.after_hit : row.otherwise;
    case Contact::Hit: bhit_hit_template(struck, own); return row.after_hit;
    case Contact::Nothing: break;
  }
  return row.otherwise;
}

// The hit work: one hit at a time, inside the frame pass.
_BTL_TGT_WORK hit_work;
}  // namespace

const _SPARK_PARAM bhit_hit_spark = spark_preset(25, -1.5f);
const _SPARK_PARAM bhit_graze_spark = spark_preset(5, -2.5f);

s32 BHIT_DEF_CALL_BACK(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[0], a, b); }
s32 BHIT_DEF_CALL_BACK2(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[1], a, b); }
s32 BHIT_DEF_CALL_BACK3(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[2], a, b); }
s32 BHIT_DEF_CALL_BACK4(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[3], a, b); }
s32 BHIT_DEF_CALL_BACK5(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[4], a, b); }
s32 BHIT_DEF_CALL_BACK6(_BHIT_INFO* a, _BHIT_INFO* b) { return handle(kHandlers[5], a, b); }

// Measures how directly the shot closes in: the change in its distance to obj_pos[1] divided by
// the length of its last step. A step of 2 that takes it from 10 away to 9 away gives 0.5, a
// graze, while flying straight at the point gives 1.
f32 kasuri_n(const _BHIT_INFO* shot, const _BHIT_INFO* struck) {
  if (shot->user && (shot->user->flag & BHIT_USER_SWEEP)) return 1.0f;
  f32 n = 1.0f;  // a shot that has not moved yet counts as flying straight at it
  if (struck->btl_obj && (shot->flag & BHIT_POS_PREV)) {
    const f32* t = struck->btl_obj->obj_pos[1];
    const f32 step = dist3(shot->now_pos, shot->prev_pos);
    // A shot that stood still has a step of 0; it skips the division and keeps 1.
    if (step > 0.0f) n = std::fabs((dist3(t, shot->prev_pos) - dist3(t, shot->now_pos)) / step);
  }
  if (const _ENE_PARAM_WORK* e = enemy_work(struck->btl_state)) n *= e->lv_up.kasuri;
  // Up is -y, so a shot at y -2 is under the height limit and its graze is raised to 0.8, enough
  // to count as a hit.
  if (n <= kGrazeLimit && shot->now_pos[1] > kLowShot) n = 0.8f;
  return n;
}

void bhit_damage_calc(_BTL_TGT_WORK* w, _BHIT_INFO* struck, _BHIT_INFO* shot) {
  // hit_work is reused from hit to hit, so it is cleared first; a miss then carries no damage from
  // the one before.
  std::memset(w, 0, sizeof *w);
  _BTL_CHARA_STATE* bw = shot->btl_state;
  _BTL_CHARA_STATE* t = struck->btl_state;
  w->bw = bw;
  w->tgt_c = 1;
  w->tgt[0] = t;
  w->dmg_set_per = 0.0f;
  if (shot->flag & BHIT_STRONG) w->flag |= btl_act::STRONG;
  w->flag |= btl_act::NO_EVADE;
  w->gauge = shot->at ? shot->at->gauge : -1.0f;
  const bool at = aimed(shot, struck);
  f32 per = at ? 1.0f : 0.5f;
  if (wears(bw, kItemHitUp)) per *= 1.5f;
  if (shot->user) {
    const f32 g = shot->user->hit_per;
    // Without the item, an aimed shot with g 0.6 gets 1 x 0.5 = 0.5, and an unaimed one with g
    // 0.85 gets 0.5 x 0.8 = 0.4.
    if (g <= kGrazeLimit) per *= 0.5f;
    else if (g < 0.95f && !at) per *= g >= 0.8f ? 0.8f : 0.4f;
  }
  w->hit_per = per;
  bool evaded = false;
  // The empty branch leaves evaded false, and because it is tried first it also overrides DODGE.
  if (t && (t->ctrl & btl_ctrl::CATCH) && wears(bw, kItemCatchProof)) {
  } else if (t && (t->ctrl & btl_ctrl::DODGE)) {
    evaded = true;
  } else if (const _ENE_PARAM_WORK* e = enemy_work(t)) {
    // Folds any value into 0..3 so the table index holds for negatives too: -1 gives 3.
    const s32 cls = ((e->now.avoid % 4) + 4) % 4;
    evaded = (game_rand() % 10000) < avoid_tbl[cls];
  }
  if (!evaded) {
    param_calc(0, w);
    return;
  }
  // t is not null from here on, since both ways to evade need a combatant.
  w->tgt_flag[0] |= btl_tgt::MISSED;
  if (t->ctrl & btl_ctrl::DODGE) t->ctrl |= btl_ctrl::BLOCKED;
  if (t->ctrl & btl_ctrl::CATCH) w->tgt_flag[0] |= btl_tgt::CATCHING;
}

void bhit_hit_template(_BHIT_INFO* struck, _BHIT_INFO* shot) {
  _BTL_TGT_WORK& w = hit_work;
  bhit_damage_calc(&w, struck, shot);
  _BTL_CHARA_STATE* bw = shot->btl_state;
  _BTL_CHARA_STATE* t = struck->btl_state;
  _BATTLE_OBJECT* obj = struck->btl_obj;
  if (!(w.tgt_flag[0] & btl_tgt::MISSED)) {
    f32 p[4];
    bhit_get_pos(p, shot);
    const bool party = bw && !is_enemy(bw);
    if (shot->at && shot->at->eff_no != 0) {
      const s32 lv = shot->at->eff_no;
      call_hit_effect(p, lv, 1, 0);
      if (party && obj) PlaySe3DPc(0, lv + kHitSeBase, obj->pos);
      // Level 3 gives k 2: pow 2.6, life 18, line_len_r 3 and three bursts. Above level 8 the
      // burst count stays put but the other values keep growing.
      const s32 k = lv - 1;
      _SPARK_PARAM sp = bhit_hit_spark;
      sp.pow += 0.5f * f32(k);
      sp.pow_r += 0.5f * f32(k);
      sp.life += 5 * k;
      sp.line_len_r = s16(sp.line_len_r + s32(0.5f * f32(k)));
      for (s32 i = 0; i < std::min(lv, kSparkBurstsMax); ++i) spark_effect(p, 0.0f, &sp, 0);
    }
    // Has to stand between bhit_damage_calc, which leaves the damage in w, and param_calc_set,
    // which takes the reduced figure.
    if ((shot->flag & BHIT_GUARD) && enemy_work(t)) {
      const f32 f = guard_factor(enemy_work(t)->now, shot->shot_dir, aimed(shot, struck));
      w.dmg[0] = s32(f32(w.dmg[0]) * f);
    }
    w.num = bw ? bw->num : nullptr;
    param_calc_set(&w);
    gh_trace("bhit contact hit hit_per %.3f dmg %d", w.hit_per, w.dmg[0]);
    if (party) bonbon_parts_dmg(p, bw, t);
    return;
  }
  // Returns for a null t as well, so the lines below may use t without a test.
  if (!is_enemy(t)) return;
  if (w.tgt_flag[0] & btl_tgt::CATCHING) {
    // The catcher remembers who threw; no miss text is shown for a catch.
    if (bw && bw->obj) t->bon_catch = bw;
    gh_trace("bhit contact catch");
    return;
  }
  if (obj) {
    dmy_text_set("ミス！", 10, 20, s32(0xFFFFFFFF), 30, 0, obj->pos[0], obj->pos[1] - 5.0f, obj->pos[2]);
    gh_trace("bhit miss text at %.1f %.1f %.1f", obj->pos[0], obj->pos[1] - 5.0f, obj->pos[2]);
  }
  gh_trace("bhit contact miss");
}
