// Enemy decisions: the control task, the dispatcher and the choice of an
// action by the enemy's rule, flee chance and its group's cool-downs.
#include <cstdint>
#include <cstdio>
#include <span>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_ene.h"
#include "battle/btl_sys.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "script/scp_state.h"

const s32 _tbl[4][6] = {
    {1, 1, 1, 1, 1, 1}, {7, 6, 5, 4, 3, 2}, {100, 20, 7, 4, 2, 1}, {50, 50, 50, 10, 8, 8}};
const s32 per_tbl[4][5] = {{0, 0, 0, 0, 0}, {10, 20, 30, 30, 30}, {0, 10, 20, 30, 30}, {0, 0, 10, 20, 30}};
const f32 stop_tbl[4][2] = {{0, 0}, {1, 1}, {2, 4}, {3, 3}};

namespace {
using C = _BTL_CHARA_STATE;
constexpr s32 kSlots = 6;

_ENE_PARAM* now_of(C* b) { return b->param ? &static_cast<_ENE_PARAM_WORK*>(b->param)->now : nullptr; }
s32 id_of(C* b) { return b->param ? now_of(b)->id : 0; }
// The remainder keeps the sign of v in C++, so 6 is added before the second one: -1 gives 5. Any
// action_proc thus yields a valid slot.
s32 mod6(s32 v) { return (v % kSlots + kSlots) % kSlots; }
// Two draws are joined, the first shifted by 15 bits, because the weighted choice needs values up
// to 100 * 1000, more than 15 bits hold.
s32 rand30() { return s32((u32(game_rand()) << 15) | u32(game_rand())); }

// Column of the flee table by the party's highest level; -1: no check.
s32 level_column(s32 lv) {
  if (lv < 5) return -1;
  return lv < 10 ? 0 : lv < 20 ? 1 : lv < 30 ? 2 : lv < 50 ? 3 : 4;
}

// Rolls the flee chance and, on success, only sets ESCAPE. The caller then returns no action, and
// the escape itself starts from the dispatcher's next call.
bool flees(C* b, const _ENE_PARAM& p) {
  if (p.escape_per == 0) return false;
  const s32 col = level_column(scp_pc_lv_get_top());
  if (col < 0) return false;
  const s32 row = p.escape_per < 0 ? 0 : p.escape_per;  // below 0 counts as row 0
  // Only rows 1 to 3 can flee: row 0 holds zeros and rows from 4 up count as 0. Row 2 at level 12
  // is column 1, 10 percent, so per is 1000 and draws of 0 to 1000 flee.
  const s32 per = row < 4 ? per_tbl[row][col] * 100 : 0;
  if (per <= 0 || game_rand() % 10000 > per) return false;
  b->ctrl |= btl_ctrl::ESCAPE;
  gh_trace("battle enemy %d flees (row %d column %d)", id_of(b), row, col);
  return true;
}

// Slot by the weights of rule type (0..3) over the slots `allowed` marks;
// -1 when every draw is 0.
s32 weighted(s32 type, const bool allowed[kSlots]) {
  s32 best = -1, top = 0;
  for (s32 k = 0; k < kSlots; ++k) {
    if (!allowed[k]) continue;
    // Each slot draws a number below its weight times 1000 and the highest wins, so the chances
    // are not proportional to the weights. Between weights 100 and 20 alone, the second wins about
    // one time in ten, not one in six. A draw of 0 never wins.
    const s32 v = rand30() % (_tbl[type][k] * 1000);
    if (v > top) best = k, top = v;
  }
  return best;
}

// One draw of the rule; -1 for none. `allowed` limits the random rules
// (and moves the ordered ones on to the next allowed slot).
s32 draw(C* b, s32 rule, const bool allowed[kSlots]) {
  s32 slot = -1;
  if (rule >= 0 && rule <= 3) return weighted(rule, allowed);
  if (rule == 7) {
    gh_dev_line("## 未対応個所 %s %d\n", "btl", 8777);
    rule = 4;
  }
  if (rule == 4) {
    // Rule 4 takes the slots in turn, 0 to 5 and round again. A redraw moves action_proc on as
    // well, which is how a cooling slot gets passed over.
    slot = mod6(b->action_proc);
    b->action_proc = mod6(slot + 1);
  } else if (rule == 5) {
    // Rule 5 goes through the slots in pairs and tosses for one of the two: from action_proc 2 it
    // takes slot 2 or 3 and moves on to 4.
    const s32 at = mod6(b->action_proc);
    slot = mod6(at + (rand30() & 1));
    b->action_proc = mod6(at + 2);
  } else if (rule == 6) {
    // Rule 6 alternates slot 0 with a random one of slots 1 to 5.
    if (b->action_proc == 0) {
      slot = 0;
      b->action_proc = 1;
    } else {
      slot = rand30() % 5 + 1;
      b->action_proc = 0;
    }
  } else {
    return -1;
  }
  // Six steps visit every slot, so the search ends even if none is allowed. action_proc was
  // already moved on from the slot first drawn and is not corrected here.
  for (s32 n = 0; n < kSlots && !allowed[slot]; ++n) slot = mod6(slot + 1);
  return slot;
}

// Enemies on the field in bw's group neither dead nor down.
s32 group_living(s32 group) {
  s32 m = 0;
  // The list is a ring through btl_obj_root. The choosing enemy is itself counted while it is
  // neither dead nor down.
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o && o != &btl_obj_root; o = o->next) {
    const C* c = o->bw;
    if (c && (c->stat & btl_stat::ENEMY) && c->encount_group == group &&
        !(c->ctrl & (btl_ctrl::DEAD | btl_ctrl::DOWN)))
      ++m;
  }
  return m;
}
}  // namespace

// The counters belong to the group, so a slot used by one enemy is held back for all enemies of
// that group.
s32* ene_stop_row(const _BTL_CHARA_STATE* b) {
  const s32 g = b->encount_group;
  return g >= 0 && g < BTL_GROUP_MAX ? bsys.ene_stop_action[g] : nullptr;
}

// The guard routine also waits on this test, so a change here alters how long a guard is held as
// well as when a new action starts.
bool ene_action_ready(const _BTL_CHARA_STATE* b) {
  return b->hp != 0 && b->energy >= ACTION_ENERGY_MAX && GameEnv.energy_timer != 0 &&
         !(b->stat & btl_stat::STOPPED) && !(b->ctrl & btl_ctrl::NPC);
}

_BTL_ENE_ACTION* battle_get_ene_action(_BTL_CHARA_STATE* b) {
  _ENE_PARAM* p = b ? now_of(b) : nullptr;
  if (!p) return nullptr;
  if (flees(b, *p)) return nullptr;
  s32* stop = ene_stop_row(b);  // null: this enemy keeps no cool-downs
  if (stop) {
    // With every slot cooling down, the turn is given up but still counts each counter down, so
    // the slots come free in time. Without this exit an ordered rule would redraw for ever.
    bool all = true;
    for (s32 k = 0; k < kSlots; ++k) all = all && stop[k] != 0;
    if (all) {
      for (s32 k = 0; k < kSlots; ++k) --stop[k];
      gh_trace("battle enemy %d choice blocked", id_of(b));
      return nullptr;
    }
  }
  // While the draw is open to any slot, one that is cooling is thrown away and drawn again. This
  // keeps the ordered rules stepping and the random weights as they are.
  bool any[kSlots] = {true, true, true, true, true, true}, free[kSlots];
  for (s32 k = 0; k < kSlots; ++k) free[k] = !stop || stop[k] == 0;
  s32 slot = -1;
  for (s32 round = 0;; ++round) {
    // The random rules may miss the one free slot for very long: past the
    // limit only the free slots are drawn.
    const bool only_free = round >= BTL_ENE_CHOICE_ROUNDS;
    if (round == BTL_ENE_CHOICE_ROUNDS)
      gh_dev_line("enemy %d: no free slot after %d choices: drawn among the free ones", id_of(b), round);
    slot = draw(b, p->action_type, only_free ? free : any);
    if (slot < 0 || free[slot]) break;
  }
  if (slot < 0) {
    gh_trace("battle enemy %d choice rule %d none", id_of(b), p->action_type);
    return nullptr;
  }
  if (stop) {
    // The old counters go down before the new one is set, so a choice does not shorten its own
    // cool-down. A counter of 3 keeps its slot out of the group's next three choices.
    for (s32 k = 0; k < kSlots; ++k)
      if (stop[k] != 0) --stop[k];
    // The low two bits give the cool-down class; class 0 leaves the slot free for the next choice.
    const s32 c = p->group[slot] & 3;
    if (c != 0) {
      const s32 m = group_living(b->encount_group);
      // The cool-down grows with the living members of the group and drops any fraction: class 3
      // with two living gives 2 * 3 = 6, class 2 with three living gives 6 to 12.
      stop[slot] = s32(f32(m) * float_rand2(stop_tbl[c][0], stop_tbl[c][1]));
    }
  }
  auto* rec = static_cast<_BTL_ENE_ACTION*>(p->action[slot]);
  char counters[64] = "none";
  if (stop) std::snprintf(counters, sizeof counters, "%d %d %d %d %d %d", stop[0], stop[1], stop[2], stop[3], stop[4], stop[5]);
  gh_trace("battle enemy %d choice rule %d slot %d type %d counters %s", id_of(b), p->action_type, slot + 1,
           rec ? rec->type : -1, counters);
  return rec;
}

namespace {
// Whether p is null or the start of a row of sh.
template <class T>
bool row_or_null(const void* p, PARAM_SHEET* sh) {
  if (!p) return true;
  const std::span<T> rows = param_util::rows_of<T>(sh);
  // The addresses are compared as integers because p may point anywhere, not just into this sheet.
  // The remainder test refuses a pointer into the middle of a row.
  const auto at = reinterpret_cast<uintptr_t>(p), base = reinterpret_cast<uintptr_t>(rows.data());
  return at >= base && at < base + rows.size_bytes() && (at - base) % sizeof(T) == 0;
}
}  // namespace

bool ene_action_valid(const _BTL_ENE_ACTION* a) {
  if (!a) return false;
  const void* work = a->work.get();
  const void* work2 = a->work2.get();
  if (a->type == btl_ene_type::ITEM)
    return work && row_or_null<ITEM_PARAM_SHEET_TAG>(work, item_param_sheet) &&
           row_or_null<FORCE_PARAM_SHEET_TAG>(work2, force_param_sheet);
  // A force needs its row, while types 0 to 5 may go without one. Only items may carry a second
  // row.
  const bool listed = a->type == btl_ene_type::FORCE ? work != nullptr : a->type >= 0 && a->type <= btl_ene_type::CATCH;
  return listed && !work2 && row_or_null<FORCE_PARAM_SHEET_TAG>(work, force_param_sheet);
}

_BTL_ENE_ACTION* ene_action_next(_BTL_CHARA_STATE* b) {
  // Owed actions are counted down before the choice, so one that yields nothing is used up too.
  if (b->multi_attack_c > 0) {
    --b->multi_attack_c;
    return battle_get_ene_action(b);
  }
  _BTL_ENE_ACTION* a = battle_get_ene_action(b);
  const s32 m = now_of(b) ? now_of(b)->multi_attack : 0;
  // multi_attack 1 gives one or two actions at even odds, 2 gives two, 3 gives three, and any
  // other value one.
  const s32 n = m == 1 ? (float_rand() <= 0.5f ? 2 : 1) : m == 2 ? 2 : m == 3 ? 3 : 1;
  // The action just chosen is the first of the n, so three actions leave two owed. The count is
  // set even when the choice gave none.
  b->multi_attack_c = n - 1;
  return a;
}

// The order of the tests is the priority: death, stagger, actions already flagged, sleep and
// paralysis, forces and items, waiting, then a new choice. Choosing only sets flags; the next pass
// of the loop finds them and runs the routine.
void ene_action_func(_BATTLE_OBJECT* w, s32 once, s32 no_new) {
  C* b = w->bw;
  if (!b) return;
  for (;;) {
    const bool waiting = !(GameFlag & GAME_FLAG_BATTLE) || b->force_lock_smf != 0;
    const bool killed = flag_bit(DSW_BATTLE_START) && !(b->ctrl & btl_ctrl::NO_TARGET);
    if ((b->ctrl & btl_ctrl::DEAD) || (b->stat & btl_stat::FATAL) || killed) {
      b->hp = 0;
      // Under a force lock an enemy that is not held plays the damage reaction first. Its death
      // follows on a later call, when the lock is gone.
      if (b->force_lock_smf != 0 && !(b->ctrl & btl_ctrl::HELD)) ene_action_damage(w);
      else if (!(b->ctrl & btl_ctrl::NO_DEATH_SEQ)) ene_action_die(w);
      return;
    }
    if (b->ctrl & btl_ctrl::STAGGER) return ene_action_damage(w);
    struct Step {
      s32 ctrl;
      void (*run)(_BATTLE_OBJECT*);
    };
    // CATCH must stand before DODGE: a catch sets both bits, and the other order would run it as a
    // plain dodge.
    static constexpr Step kTurnSteps[] = {{btl_ctrl::ESCAPE, ene_action_escape},
                                          {btl_ctrl::GUARD, ene_action_guard},
                                          {btl_ctrl::CATCH, ene_action_bon_catch},
                                          {btl_ctrl::DODGE, ene_action_avoid}};
    for (const Step& s : kTurnSteps)
      if (b->ctrl & s.ctrl) {
        s.run(w);
        return battle_state_action_end_update(b, 1);
      }
    if (b->stat & btl_stat::SLEEP) return ene_action_sleep(w);
    if (b->stat & btl_stat::PARALYSIS) return ene_action_paralysis(w);
    if (b->ctrl & (btl_ctrl::FORCE_ACT | btl_ctrl::ITEM_ACT)) {
      if (b->ctrl & btl_ctrl::FORCE_ACT) ene_action_force(w);
      else ene_action_item(w);
      return battle_state_action_end_update(b, 1);
    }
    if (waiting || (b->ctrl & btl_ctrl::WAIT) || (b->stat & btl_stat::WATING)) return ene_action_wait(w);
    if (no_new) return;
    b->ctrl &= ~btl_ctrl::REACT;
    // Actions still owed from a multiple attack go ahead without full energy.
    if (!ene_action_ready(b) && b->multi_attack_c <= 0) return;
    _BTL_ENE_ACTION* a = ene_action_next(b);
    // Stored even when null, so an enemy that has just decided to flee does not keep its previous
    // record.
    b->action_p = a;
    if (!a) return;
    if (!ene_action_valid(a)) {
      gh_trace("battle enemy %d record type %d skipped", id_of(b), a->type);
      return;
    }
    switch (a->type) {
      case btl_ene_type::WAIT: b->ctrl |= btl_ctrl::WAIT; break;
      case btl_ene_type::ESCAPE: b->ctrl |= btl_ctrl::ESCAPE; break;
      case btl_ene_type::GUARD: b->ctrl |= btl_ctrl::GUARD; break;
      case btl_ene_type::SLEEP:
        b->s_sleep_time = a->val;
        b->s_sleep_actc = -1;
        b->stat |= btl_stat::SLEEP;
        break;
      case btl_ene_type::DODGE: b->ctrl |= btl_ctrl::DODGE; break;
      case btl_ene_type::CATCH: b->ctrl |= btl_ctrl::DODGE | btl_ctrl::CATCH; break;
      case btl_ene_type::ITEM: b->ctrl |= btl_ctrl::TURN | btl_ctrl::ITEM_ACT; break;
      case btl_ene_type::FORCE: b->ctrl |= btl_ctrl::TURN | btl_ctrl::FORCE_ACT; break;
      default: return;
    }
    // With once set the flags stay on and the next call begins the action.
    if (once) return;
  }
}

void ene_action_ctrl(_TsSys* task) {
  auto* work = static_cast<_BTL_BOSS_WORK*>(task->work);
  _BATTLE_OBJECT* w = work ? work->obj : nullptr;
  if (!w || !w->bw) return;  // returns: runs again next frame, doing nothing
  C* b = w->bw;
  // An AURA enemy stays in this loop: its task lives on but never reaches the dispatcher.
  if (b->stat & btl_stat::AURA)
    for (;;) TsWait(1);
  for (;;) {
    if ((b->stat & btl_stat::FIRST_HELD) && b->energy == ACTION_ENERGY_MAX) b->stat |= btl_stat::FIRST_BEGUN;
    ene_action_func(w, 0, 0);
    // Death, escape and bombs end with the release: nothing is left to do.
    while (w->next == w) TsWait(1);
    // The dispatcher can return without waiting a frame, so this wait is what hands control back
    // to the other tasks.
    TsWait(1);
  }
}
