// Enemy action routines: the reactions (damage, death), escape, guard,
// dodge, sleep, paralysis and wait, and the steps they share. The catch is
// in btl_ene_catch.cpp, forces and items in btl_ene_force.cpp.
#include <algorithm>
#include <cmath>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_ene_impl.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "engine/vq_mot.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

namespace btl_ene_impl {
namespace {
constexpr s32 kKeep = 9999999;  // a stance's state time while it lasts
constexpr s32 kDieSe = 107;
// An escape of fewer than 25 steps is run as 50, so the 25 steps of fading fit into any run. At
// 0.04 a step they take off 25 * 0.04 = 1.0, and a fully opaque enemy reaches alpha 0 on its last
// step.
constexpr s32 kEscapeMin = 25, kEscapeSteps = 50, kEscapeFade = 25;
constexpr f32 kEscapeFadeStep = 0.04f;
}  // namespace

s32 id_of(const _BATTLE_OBJECT* w) { return w->ene_param_work.now.id; }

bool has(_BATTLE_OBJECT* w, s32 n) { return w->mol && w->mot && CheckMotion(w->mol, n); }

namespace {
bool usable(_BATTLE_OBJECT* w, s32 n) {
  // A motion that cannot be played is logged only for an object that has a model; one without a
  // model is skipped silently.
  if (has(w, n)) return true;
  if (w->mol) gh_dev_line("enemy %d: motion %d missing: skipped", id_of(w), n);
  return false;
}
}  // namespace

void set(_BATTLE_OBJECT* w, s32 n) {
  if (usable(w, n)) btl_obj_motion_set(w, n);
}
void link(_BATTLE_OBJECT* w, s32 n) {
  if (usable(w, n)) btl_obj_motion_link(w, n);
}
// A missing motion counts as ended, so a routine that waits for the end of a motion goes on at
// once instead of hanging.
bool ended(_BATTLE_OBJECT* w, s32 n) { return !has(w, n) || btl_obj_motion_ended(w); }

void fade(_BATTLE_OBJECT* w, f32 d) { w->color[3] = std::clamp(w->color[3] - d, 0.0f, 1.0f); }

s32 stance_time(const C* b) {
  const _BTL_ENE_ACTION* a = record(b);
  // Without a record the stance lasts a random 150 to 599 frames.
  return a ? a->val : 150 + game_rand() % 450;
}

void spend(C* b, s32 done) {
  const _BTL_ENE_ACTION* a = record(b);
  // The energy use sees the record only as type and work row. Without a record it gets null in
  // place of a command.
  const _BTL_CMD cmd = {a ? a->type : 0, a ? a->work.get() : nullptr};
  const s32 before = b->energy;
  battle_energy_use(b, a ? &cmd : nullptr, nullptr, nullptr, done);
  gh_trace("battle enemy %d energy %d -> %d done %d", b->obj ? id_of(b->obj) : 0, before, b->energy, done);
}

void record_defeat(_BATTLE_OBJECT* w, const char* how) {
  battle_result_ene_add(&w->ene_param_work, w->bw->stat);
  bhit_obj_delete(w->mdl);
  w->bh = nullptr;
  gh_trace("battle enemy %d at %d %d %d down", id_of(w), w->x, w->y, w->z);
  gh_trace("battle enemy %d defeated (%s) result %d", id_of(w), how, bsys.result.ene_c);
}

void text_over(_BATTLE_OBJECT* w, const char* text, f32 lift) {
  gh_trace("battle enemy %d text %s", id_of(w), text);
  dmy_text_set(text, 10, 20, s32(0xFFFFFFFF), 30, 0, w->pos[0], w->pos[1] - lift, w->pos[2]);
}

void begun(_BATTLE_OBJECT* w, const char* what) { gh_trace("battle enemy %d %s begun", id_of(w), what); }
void finished(_BATTLE_OBJECT* w, const char* what) { gh_trace("battle enemy %d %s ended", id_of(w), what); }
}  // namespace btl_ene_impl

using namespace btl_ene_impl;

const f32 _esc_pos[2][3] = {{0.0f, 0.0f, 200.0f}, {0.0f, -12.0f, 200.0f}};

// Plays the hit reaction, and starts it again for each new hit until the motion ends or the enemy
// is down. STAGGER is what sends the dispatcher here, so it must be cleared or the reaction would
// run again on the next call. Clearing multi_attack_c gives up the extra actions still owed.
void ene_action_damage(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "damage");
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER | btl_ctrl::WAIT);
  b->multi_attack_c = 0;
  if (b->ctrl & btl_ctrl::HELD) {
    w->fspd = 0.0f;
    while ((b->ctrl & btl_ctrl::HELD) && !down(b)) TsWait(1);
    // A down enemy stays frozen unless an event holds it.
    if (!down(b) || (b->ctrl & btl_ctrl::EVENT)) w->fspd = 1.0f;
    return finished(w, "damage");
  }
  set(w, mot::DAMAGE);
  // The inner wait lets a down enemy go early only when no force lock is on it; under a lock the
  // motion plays on to its end.
  for (;;) {
    while (!(ended(w, mot::DAMAGE) || new_hit(b) || (b->force_lock_smf == 0 && down(b)))) TsWait(1);
    if (!new_hit(b) || down(b)) break;
    gh_trace("battle enemy %d damage again", id_of(w));
    set(w, mot::DAMAGE);
    b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  }
  set(w, mot::IDLE);
  finished(w, "damage");
}

// Counts the defeat, then takes one of three endings: a held enemy waits for its release and fades
// out, an extinguished one waits until DOWN is cleared, any other plays a death motion. Each ends
// in battle_ene_release.
void ene_action_die(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "death");
  // With sp_battle_work at 2 only id 212 is next in order and raises it to 3; any other id sets
  // auto_fail.
  if (bsys.sp_battle == 2) {
    // The enemies of this battle must fall in id order from 210.
    if (id_of(w) - 210 == bsys.sp_battle_work) ++bsys.sp_battle_work;
    else bsys.auto_fail = 1;
  }
  b->multi_attack_c = 0;
  record_defeat(w, "death");
  if ((b->ctrl & btl_ctrl::HELD) && !(b->ctrl & btl_ctrl::EVENT)) {
    w->fspd = 0.0f;
    while (b->ctrl & btl_ctrl::HELD) TsWait(1);
    PlaySe(0, kDieSe);
    const s32 n = b->press_die_time;
    if (n <= 0) w->color[3] = 0.0f;  // no fade time: gone at once
    // The fade is spread evenly over press_die_time: 20 frames take 0.05 of alpha each.
    for (s32 i = 0; i < n; ++i) {
      fade(w, 1.0f / f32(n));
      TsWait(1);
    }
  } else if (b->stat & (btl_stat::EXTINGUISH | btl_stat::EXTINGUISH2)) {
    while (b->ctrl & btl_ctrl::DOWN) TsWait(1);
  } else {
    const s32 m = (b->ctrl & (btl_ctrl::DEATH2 | btl_ctrl::DEAD)) == (btl_ctrl::DEATH2 | btl_ctrl::DEAD) ? mot::DEATH2
                                                                                                          : mot::DEATH;
    set(w, m);
    // The damage routine can leave a down enemy at speed 0. The motion would then never come near
    // its end frame and the wait below would not finish.
    w->fspd = 1.0f;
    while (has(w, m) && !(w->f + w->fspd > w->mot->end_frame - 2.0f)) TsWait(1);
    PlaySe(0, kDieSe);
    // The last two motion frames play at 1/15 speed, about 30 task frames, which matches the 30
    // fade steps of 1/30 each.
    w->fspd = 1.0f / 15.0f;
    while (!ended(w, m)) {
      fade(w, 1.0f / 30.0f);
      TsWait(1);
    }
  }
  finished(w, "death");
  battle_ene_release(w, 0);
}

void ene_action_escape(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "escape");
  b->multi_attack_c = 0;
  const _BTL_ENE_ACTION* a = record(b);
  s32 n = a ? a->val : w->ene_param_work.now.escape_val;
  // The enemy counts as dead from the start of its run: group_living skips it and ene_action_ready
  // refuses it. record_defeat is not called, so the escape adds no defeat to the result.
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  bhit_obj_delete(w->mdl);
  w->bh = nullptr;
  link(w, mot::ESCAPE_IN);
  while (!(!blending(w) && ended(w, mot::ESCAPE_IN))) TsWait(1);
  if (n < kEscapeMin) n = kEscapeSteps;
  const f32* goal = _esc_pos[w->y == 0 ? 0 : 1];
  f32 step[3];
  // Dividing by n + 1 ends the run one step short of the goal. From z 0 with n 50 each step is 200
  // / 51, about 3.92, and the enemy stops near 196.
  for (s32 k = 0; k < 3; ++k) step[k] = (goal[k] - w->pos[k]) / f32(n + 1);  // unit × distance / (n + 1)
  w->rot[1] = CalcP2PAng(goal, w->pos);
  set(w, mot::RUN);
  gh_trace("battle enemy %d runs %d steps", id_of(w), n);
  for (s32 i = 0; i < n; ++i) {
    for (s32 k = 0; k < 3; ++k) w->pos[k] += step[k];
    if (i >= n - kEscapeFade) fade(w, kEscapeFadeStep);
    TsWait(1);
  }
  finished(w, "escape");
  battle_ene_release(w, 0);
  // The state is still written after the release, here and in the dispatcher's end update, so it
  // has to outlive battle_ene_release.
  b->ctrl &= ~btl_ctrl::ESCAPE;
  b->energy = 0;
}

void ene_action_guard(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "guard");
  const s32 t = stance_time(b);
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  b->stat |= btl_stat::DEF_UP;
  b->multi_attack_c = 0;
  b->s_def_up_time = kKeep;
  // The stance time is refilled after every frame, so def_up cannot run out while the guard lasts.
  auto wait = [b] {
    TsWait(1);
    b->s_def_up_time = kKeep;
  };
  if (record(b)) {
    link(w, mot::GUARD_IN);
    while (!(ended(w, mot::GUARD_IN) || down(b))) wait();
  }
  set(w, mot::GUARD);
  for (s32 i = 0; i < t && !down(b); ++i) wait();
  // The energy is spent before the second wait because that wait ends when the enemy is ready
  // again: the guard is held while the energy refills. Spent afterwards, it could still be full
  // and the wait would end at once.
  spend(b, 0);
  while (!(down(b) || ene_action_ready(b))) wait();
  // Hits taken behind the guard leave no reaction. Those that arrive during GUARD_OUT keep their
  // flags and cut that motion short.
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  b->s_def_up_time = 0;  // the state update ends def_up next frame
  set(w, mot::GUARD_OUT);
  while (!(interrupted(b) || down(b) || ended(w, mot::GUARD_OUT))) TsWait(1);
  set(w, mot::IDLE);
  b->ctrl &= ~btl_ctrl::GUARD;
  finished(w, "guard");
}

void ene_action_avoid(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "dodge");
  const s32 t = stance_time(b);
  // A BLOCKED left from earlier would set off the dodge motion on the first frame.
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::BLOCKED);
  b->stat |= btl_stat::DEF_ALL;
  b->multi_attack_c = 0;
  b->s_def_all_time = kKeep;
  for (s32 i = 0; i < t && !down(b) && !interrupted(b); ++i) {
    // The first blocked hit ends the stance: one dodge is played, whatever is left of t.
    if (b->ctrl & btl_ctrl::BLOCKED) {
      gh_trace("battle enemy %d dodged", id_of(w));
      set(w, mot::DODGE);
      while (!((b->ctrl & (btl_ctrl::REACT | btl_ctrl::DEAD)) || down(b) || ended(w, mot::DODGE))) {
        TsWait(1);
        b->s_def_all_time = kKeep;
      }
      b->ctrl &= ~btl_ctrl::BLOCKED;
      break;
    }
    TsWait(1);
    b->s_def_all_time = kKeep;
  }
  b->s_def_all_time = 0;
  set(w, mot::IDLE);
  b->ctrl &= ~btl_ctrl::DODGE;
  // Unlike the guard, the dodge spends its energy last and does not wait for the refill.
  spend(b, 0);
  finished(w, "dodge");
}

void ene_action_sleep(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "sleep");
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  b->multi_attack_c = 0;
  auto asleep = [b] { return (b->stat & btl_stat::SLEEP) != 0; };
  if (record(b)) {
    link(w, mot::SLEEP_IN);
    while (!(ended(w, mot::SLEEP_IN) || interrupted(b) || !asleep() || down(b))) TsWait(1);
  }
  set(w, mot::SLEEP);
  while (asleep() && !interrupted(b) && !down(b)) TsWait(1);
  set(w, mot::WAKE);
  while (!(interrupted(b) || down(b) || ended(w, mot::WAKE))) TsWait(1);
  set(w, mot::IDLE);
  // After a hit or a fall the bit may still be set; left on, it would send the dispatcher back
  // into sleep.
  b->stat &= ~btl_stat::SLEEP;
  finished(w, "sleep");
}

void ene_action_paralysis(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  begun(w, "paralysis");
  b->multi_attack_c = 0;
  w->fspd = 0.0f;
  while ((b->stat & btl_stat::PARALYSIS) && !down(b)) TsWait(1);
  w->fspd = 1.0f;
  set(w, mot::IDLE);
  b->stat &= ~btl_stat::PARALYSIS;
  // Reactions that came in during the paralysis are dropped, so none is played late.
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER | btl_ctrl::WAIT);
  finished(w, "paralysis");
}

void ene_action_wait(_BATTLE_OBJECT* w) {
  C* b = w->bw;
  b->multi_attack_c = 0;
  const _BTL_ENE_ACTION* a = record(b);
  const bool wating = (b->stat & btl_stat::WATING) != 0;
  // The dispatcher also comes here when no battle runs or a force lock is on, perhaps with nothing
  // to wait for. Past this test a is null only if WATING is set, and the code below reads a->val
  // only without WATING.
  if (!a && !wating) {
    b->ctrl &= ~btl_ctrl::WAIT;
    return;
  }
  const bool quiet = !wating && a->val <= 0;  // a wait of no frames: no lines every frame
  if (!quiet) begun(w, "wait");
  b->ctrl &= ~btl_ctrl::REACT;
  // Idle is set only when another motion is playing, so repeated waits do not restart it.
  if (w->motnum != mot::IDLE) set(w, mot::IDLE);
  if (wating) {
    while ((b->stat & btl_stat::WATING) && !down(b)) TsWait(1);
  } else {
    for (s32 i = 0; i < a->val && !down(b) && !interrupted(b); ++i) TsWait(1);
  }
  if (w->motnum != mot::IDLE) set(w, mot::IDLE);
  if (wating) {
    // The bit is cleared here too because the wait may have ended with the enemy down and WATING
    // still on.
    b->stat &= ~btl_stat::WATING;
    b->s_wating_time = b->s_wating_actc = -1;
  }
  b->ctrl &= ~btl_ctrl::WAIT;
  if (!quiet) finished(w, "wait");
}
