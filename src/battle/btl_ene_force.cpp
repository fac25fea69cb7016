// The enemy's forces (normal, the bomb that waits for its defeat, the
// self-destruct) and items, through the action work and the force runtime.
#include <algorithm>
#include "base/trace.h"
#include "battle/btl_ene_impl.h"
#include "battle/btl_obj.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_etc.h"

using namespace btl_ene_impl;

namespace {
// Runs an enemy's forces and items as task routines that wait frame by frame. The force action
// pays FP and HP, then passes by act_type to the normal cast, the bomb or the self-destruct; both
// bombs end in explode, which also releases the enemy. The action record gives the sheet row and a
// frame count, while b->t carries targets, row and damage number to the calculation, so targets
// are listed before a force is started or an item applied.
constexpr s32 kTurnFrames = 24, kTurnStep = 910;
constexpr f32 kTurnLift = 10.0f;
constexpr f32 kNameLift = 10.0f;

FORCE_PARAM_SHEET_TAG* force_row(const C* b) {
  const _BTL_ENE_ACTION* a = record(b);
  return a ? static_cast<FORCE_PARAM_SHEET_TAG*>(a->work.get()) : nullptr;
}
s32 first_motion(const FORCE_PARAM_SHEET_TAG* row) { return row->motnum[0]; }
s32 value(const C* b) { return record(b) ? record(b)->val : 0; }
// A stagger is enough to end these waits, while interrupted() needs REACT. Defeat ends them only
// with force_lock_smf at 0, so a held lock lets a downed enemy play on.
bool stop_wait(const C* b) { return new_hit(b) || (b->force_lock_smf == 0 && down(b)); }
s32 targets(C* b) { return battle_target_enum(&b->t, b, action_target_type(b)); }

template <size_t N>
void name_over(_BATTLE_OBJECT* w, const char (&name)[N]) {
  text_over(w, param_util::FieldText<N>(name).s, kNameLift);
}

// Turns toward the centre of its targets, for at most 24 frames.
void turn_to(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  if (w->ene_param_work.now.turn == 1) return;
  for (s32 i = 0; i < kTurnFrames; ++i) {
    if (b->ctrl & btl_ctrl::ROTTO) {
      const f32 c[4] = {b->attack_pos[0], b->attack_pos[1] - kTurnLift, b->attack_pos[2], 1.0f};
      if (!rotto360(w, c, kTurnStep)) return;
    } else {
      // At most 910 units a frame: a difference of 2000 goes as 910, 910, 180, and the next pass
      // finds 0. In 24 frames that is 21840 of 65536, about a third of a circle.
      const s32 t = std::clamp(CalcP2PTurn(b->attack_pos, w->pos, w->rot[1]), -kTurnStep, kTurnStep);
      if (t == 0) return;
      w->rot[1] -= t;
    }
    TsWait(1);
  }
}

// Needs targets() to have filled b->t and b->num to be drawn. The item is cleared because item
// actions use the same work.
void start(C* b, FORCE_PARAM_SHEET_TAG* row) {
  b->t.bw = b;
  b->t.force = row;
  b->t.item = nullptr;
  b->t.num = b->num;
  btl_eff_call(&b->t);
}

// The bomb from its arming on: its motion, its force on the targets, gone
// without a death motion but counted.
void explode(_BATTLE_OBJECT* w, FORCE_PARAM_SHEET_TAG* row) {
  C* b = w->bw;
  gh_trace("battle enemy %d bomb fired", id_of(w));
  bsys.btl_eff_smf += 1;
  const s32 m = first_motion(row);
  set(w, m);
  b->ctrl |= btl_ctrl::SELF_BOMB;
  // The record's value is the delay in frames from the start of the motion to the blast; a motion
  // that ends sooner fires it then. Hits do not cut this wait.
  for (s32 i = 0; i < value(b) && !ended(w, m); ++i) TsWait(1);
  if (targets(b) > 0) {
    start(b, row);
    while (!ended(w, m)) TsWait(1);
    while (!b->t.act_endback) TsWait(1);
  } else {
    while (!ended(w, m)) TsWait(1);
  }
  w->color[3] = 0.0f;
  w->fspd = 0.0f;
  b->multi_attack_c = 0;
  record_defeat(w, "bomb");
  // The battle's end waits for btl_eff_smf: a looping effect would hold it
  // for ever, so the wait also ends with the battle loop.
  while (w->eff && w->eff_back == 0 && (GameFlag & GAME_FLAG_BATTLE)) TsWait(1);
  // Lowered before the release, which itself waits for the battle loop to end: with the count
  // still up, each would wait for the other.
  bsys.btl_eff_smf -= 1;
  battle_ene_release(w, 0);
}
}  // namespace

void ene_action_force(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "force");
  b->num = btl_dmg_num_take();
  FORCE_PARAM_SHEET_TAG* row = force_row(b);
  if (!row) {
    spend(b, 1);
  } else if (b->fp < row->fp_use) {
    gh_trace("battle enemy %d force %d: fp %d short of %d", id_of(w), row->id, b->fp, row->fp_use);
    // Being short of FP is charged as an action that took place. FP equal to the cost is enough:
    // 10 for a cost of 10 leaves 0.
    spend(b, 0);
    if (param_bits_get(row, FORCE_BITS[0])) name_over(w, row->name);
    text_over(w, "FPが足りない！", 0.0f);
  } else {
    // Paid before the cast; a cast that is interrupted or finds no target gets nothing back here.
    b->fp -= row->fp_use;
    b->hp -= row->hp_use;  // may pass 0: the force runtime marks it dead
    switch (row->act_type) {
      case 0: ene_action_force_normal(w); break;
      case 1:
      case 2: ene_action_force_bomb(w); break;
      case 3: ene_action_force_selfbomb(w); break;
      default: break;
    }
  }
  b->ctrl &= ~(btl_ctrl::TURN | btl_ctrl::FORCE_ACT);
  finished(w, "force");
}

void ene_action_force_normal(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  FORCE_PARAM_SHEET_TAG* row = force_row(b);
  if (!row || targets(b) <= 0) return spend(b, 1);
  param_calc_center_pos(b->attack_pos, &b->t);
  turn_to(w);
  const s32 m = first_motion(row);
  link(w, m);
  while (blending(w) && !stop_wait(b)) TsWait(1);
  // Only REACT cancels the cast during this count; a stagger merely cuts the blend before it
  // short.
  for (s32 i = 0; i < value(b) && !interrupted(b); ++i) TsWait(1);
  if (interrupted(b)) {
    gh_trace("battle enemy %d force %d interrupted", id_of(w), row->id);
    spend(b, 1);
  } else {
    gh_trace("battle enemy %d casts force %d", id_of(w), row->id);
    start(b, row);
  }
  while (!(ended(w, m) || stop_wait(b))) TsWait(1);
  set(w, mot::IDLE);
  while (!(b->t.act_endback || interrupted(b))) TsWait(1);
}

void ene_action_force_bomb(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  FORCE_PARAM_SHEET_TAG* row = force_row(b);
  // Energy is charged at arming, since the wait below lasts until the enemy is down.
  spend(b, 0);
  gh_trace("battle enemy %d bomb armed (force %d)", id_of(w), row ? row->id : -1);
  while (!down(b)) TsWait(1);
  if (row) explode(w, row);
}

void ene_action_force_selfbomb(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  FORCE_PARAM_SHEET_TAG* row = force_row(b);
  spend(b, 0);
  gh_trace("battle enemy %d self-destructs (force %d)", id_of(w), row ? row->id : -1);
  if (row) explode(w, row);
}

void ene_action_item(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "item");
  b->num = btl_dmg_num_take();
  link(w, mot::IDLE);
  while (blending(w) && !stop_wait(b)) TsWait(1);
  for (s32 i = 0; i < value(b) && !interrupted(b); ++i) TsWait(1);
  const _BTL_ENE_ACTION* a = record(b);
  auto* item = a ? static_cast<ITEM_PARAM_SHEET_TAG*>(a->work.get()) : nullptr;
  if (interrupted(b) || !item) {
    spend(b, 1);
  } else {
    // Targets are listed after the hold, so the list is current. Finding none still costs the
    // energy of a done action, unlike a normal force.
    const s32 n = targets(b);
    spend(b, 0);
    if (n > 0) {
      gh_trace("battle enemy %d uses item %d on %d", id_of(w), item->id, n);
      name_over(w, item->name);
      b->t.bw = b;
      b->t.item = item;
      b->t.force = static_cast<FORCE_PARAM_SHEET_TAG*>(a->work2.get());
      b->t.num = b->num;
      param_calc(4, &b->t);
      param_calc_set(&b->t);
    }
  }
  set(w, mot::IDLE);
  b->ctrl &= ~(btl_ctrl::TURN | btl_ctrl::ITEM_ACT);
  finished(w, "item");
}
