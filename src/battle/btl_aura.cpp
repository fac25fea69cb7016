// The aura's entry, its control task (descent, the loop, the end), the stop,
// the knock-back, the hit callbacks and the burst.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_aura.h"
#include "battle/btl_ene.h"
#include "battle/btl_ene_impl.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "battle/btl_target.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"

namespace {
// Runs the aura as a task of its own. battle_aura_entry allocates the work and starts
// battle_aura_ctrl, which sets up the hit volumes, drops the aura onto the field and then moves it
// frame by frame until the battle stops or it is down. The hit callbacks run in the volumes' frame
// pass and mostly just leave a request: they fill hit_pos and my_stat and raise STAGGER, which the
// loop answers with a knock-back. An aimed hit instead bursts the aura at once. battle_aura_done
// detaches the volumes before it frees the work they point to.
constexpr s32 kTaskStack = 0x4000;
constexpr f32 kDropFrom = -100.0f, kDropAccel = 0.049f, kLanded = -3.6f;
constexpr f32 kBobTop = -1.8f, kBobBottom = 0.4f;
constexpr f32 kStartX = 50.0f, kStartZ0 = -30.0f, kStartZ1 = 150.0f;
constexpr s32 kAuraGroup = 3;
constexpr f32 kFadeFrames = 15.0f;

using btl_ene_impl::down;

// Undoes the cast of user_of, so it is valid only for volumes that battle_aura_set_state has wired
// to an aura work.
_BTL_AURA_WORK* work_of(const _BHIT_INFO* bh) { return reinterpret_cast<_BTL_AURA_WORK*>(bh->user); }
_BONBON_HIT_USER* user_of(_BTL_AURA_WORK* a) { return reinterpret_cast<_BONBON_HIT_USER*>(a); }

bool battle_runs() { return (GameFlag & GAME_FLAG_BATTLE) != 0; }
bool aura_down(const _BATTLE_OBJECT* w) { return !w->bw || down(w->bw); }
bool halted(const _BATTLE_OBJECT* w) {
  return !battle_runs() || aura_down(w) || (w->bw->ctrl & btl_ctrl::STAGGER);
}

// Leaves the motion alone when it is already the current one, so it is not set again from the
// start.
void switch_to(_BATTLE_OBJECT* w, s32 n) {
  if (w->motnum != n || !w->mot) btl_ene_impl::set(w, n);
}
// Waits for the current motion to end; leaves early when the battle stops,
// the aura is down or hit.
void motion_end_wait(_BATTLE_OBJECT* w) {
  while (!btl_ene_impl::ended(w, w->motnum) && !halted(w)) TsWait(1);
}

// Draws random places until one passes the check, giving up after AURA_TRIES and using away_pos,
// so the search cannot run forever.
void start_point(_BATTLE_OBJECT* w) {
  f32 p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (s32 i = 0; i < AURA_TRIES; ++i) {
    p[0] = float_rand2(-kStartX, kStartX), p[1] = 0.0f, p[2] = float_rand2(kStartZ0, kStartZ1);
    if (_battle_aura_pos_check(p, nullptr)) {
      std::memcpy(w->pos, p, sizeof p);
      return;
    }
  }
  std::memcpy(w->pos, away_pos, sizeof w->pos);
  gh_trace("battle aura start away");
}

void descent(_BATTLE_OBJECT* w) {
  f32 v = 0.0f;
  w->pos[1] = kDropFrom;
  s32 frames = 0;
  while (w->pos[1] < kLanded) {
    v += kDropAccel;
    w->pos[1] += v;
    w->rot[1] += AURA_SPIN_STEP;
    ++frames;
    TsWait(1);
  }
  w->pos[1] = 0.0f;
  gh_trace("battle aura landed at %.1f %.1f after %d frames", w->pos[0], w->pos[2], frames);
}

void end_sequence(_BATTLE_OBJECT* w) {
  if (w->bw) w->bw->ctrl &= ~btl_ctrl::AURA_STANDS;
  btl_ene_impl::set(w, aura_mot::END);
  gh_trace("battle aura end begun");
  // alpha falls by 1/15 a frame, counted from where it stood (no rounding
  // left over at the end).
  const f32 alpha = w->color[3];
  for (s32 i = 1; i <= AURA_END_FRAMES; ++i) {
    // From alpha 1.0, the third fading frame gives 1 - 3/15 = 0.8, and the fifteenth reaches 0.
    if (i >= AURA_FADE_FROM) w->color[3] = std::clamp(alpha - f32(i - AURA_FADE_FROM + 1) / kFadeFrames, 0.0f, 1.0f);
    if (w->color[3] <= 0.0f) w->fspd = 0.0f;
    TsWait(1);
  }
}
}  // namespace

const _BHIT_TEMPLATE aura_tbl = {{0.0f, 10.0f, 0.0f, 1.0f}, 2.0f, 0, 1, -1, 0};
// Holds the bob's step and its direction in one value: battle_aura_bob turns the aura round by
// flipping the sign.
f32 speed_f = 0.06f;
void battle_aura_test_reset() { speed_f = 0.06f; }

// The work belongs to the task once that exists; if the task cannot be made, the work is freed
// here. btl_eff_smf goes up only on success, to be matched by the decrement in battle_aura_done.
void battle_aura_entry(_BATTLE_OBJECT* w) {
  if (!w) return;
  auto* a = static_cast<_BTL_AURA_WORK*>(_vq_mallocf(sizeof(_BTL_AURA_WORK), 0));
  _TsSys* t = a ? _TsCreate(&TsCtrlGrp2, battle_aura_ctrl, kTaskStack) : nullptr;
  if (!t) {
    // Nothing raised: the battle's end does not wait for an aura that never came.
    gh_dev_line("battle_aura_entry: no room for the aura's %s", a ? "task" : "work");
    if (a) _vq_free(a);
    return;
  }
  a->obj = w;
  t->work = a;
  t->draw_func = battle_aura_draw;
  t->done_func = battle_aura_done;
  bsys.btl_eff_smf += 1;
  gh_trace("battle aura entered enemy %d btl_eff_smf %d", w->ene_param_work.now.id, bsys.btl_eff_smf);
}

void battle_aura_draw(_TsSys*) {}

void battle_aura_done(_TsSys* task) {
  auto* a = static_cast<_BTL_AURA_WORK*>(task->work);
  if (!a) return;
  // Cleared first so that a second call returns early instead of freeing the work and lowering the
  // count twice.
  task->work = nullptr;
  // The sphere goes; any other volume still pointing at the work (the
  // body, when the aura object outlives its task) is cut loose.
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root;) {
    // Read before bhit_delete can take bh out of the ring.
    _BHIT_INFO* next = bh->next;
    if (bh->user == user_of(a)) {
      // The sphere is recognised by id and model together.
      if (a->sphere_made && bh->id == a->sphere_id && bh->obj == a->sphere_mdl) {
        bhit_delete(bh);
      } else {
        bh->user = nullptr;
        bh->callback = default_damage_callback;
      }
    }
    bh = next;
  }
  _vq_free(a);
  if (bsys.btl_eff_smf > 0) bsys.btl_eff_smf -= 1;
  gh_trace("battle aura done btl_eff_smf %d", bsys.btl_eff_smf);
}

// Wires both volumes to the work: the existing body gets battle_aura_hit2, and a new attack sphere
// gets battle_aura_hit. They share one group, so may_touch keeps them apart unless one carries
// BHIT_SAME_GROUP.
void battle_aura_set_state(_BTL_AURA_WORK* a) {
  _BATTLE_OBJECT* w = a->obj;
  if (_BHIT_INFO* bh = w->bh) {
    bh->group = kAuraGroup;
    bh->callback = battle_aura_hit2;
    bh->user = user_of(a);
  }
  const u32 id = bhit_get_id();
  _BHIT_INFO* s = bhit_cre(id, kAuraGroup, aura_tbl.wait, aura_tbl.life, w->mdl);
  if (!s) return;
  s->flag |= BHIT_ATTACK;
  s->callback = battle_aura_hit;
  bhit_set_pos_lw(s, aura_tbl.lv, aura_tbl.lwc, w->mdl);
  bhit_set_shape_sphere(s, aura_tbl.size);
  s->user = user_of(a);
  a->sphere_id = id;
  a->sphere_mdl = w->mdl;
  a->sphere_made = 1;
}

// Moves first, then turns at the limits. From y 0 with a step of 0.06, the seventh frame reaches
// 0.42, past 0.4, and the next one goes back up.
void battle_aura_bob(_BATTLE_OBJECT* w) {
  w->pos[1] += speed_f;
  if (w->pos[1] < kBobTop || w->pos[1] > kBobBottom) speed_f = -speed_f;
}

void battle_aura_ctrl(_TsSys* task) {
  auto* a = static_cast<_BTL_AURA_WORK*>(task->work);
  if (!a || !a->obj) {
    TsDoneOne(task);
    return;
  }
  _BATTLE_OBJECT* w = a->obj;
  battle_aura_get_no_enemy_pos();
  battle_aura_set_state(a);
  start_point(w);
  a->my_stat = aura_req::PLAN;
  btl_ene_impl::set(w, aura_mot::DRIFT);
  descent(w);
  // Set up before the battle's own start (the wipe, a surprise attack): the
  // loop begins once the battle runs.
  while (!battle_runs() && bsys.init && !(GameFlag & GAME_FLAG_BATTLE_LOST) && !aura_down(w)) TsWait(1);
  while (battle_runs() && !aura_down(w)) {
    // The knock-back spans many frames with its own waits, so this call returns only when it has
    // ended or was cut short.
    if (w->bw->ctrl & btl_ctrl::STAGGER) battle_aura_action_damage(a);
    else battle_aura_action_check(a);
    battle_aura_bob(w);
    TsWait(1);
  }
  end_sequence(w);
  gh_trace("battle aura end");
  // The battle's own end may have released the object already.
  if (w->stat & 0x1) battle_ene_release(w, 0);
  TsDoneOne(task);
}

// Mode 0 begins a stop; any other mode counts one frame of it and ends it when wait_c reaches
// wait_max. battle_aura_action_check calls both in the frame a stop begins, so that frame already
// counts.
void battle_aura_action_target(_BTL_AURA_WORK* a, s32 mode) {
  _BATTLE_OBJECT* w = a->obj;
  _BTL_CHARA_STATE* b = w->bw;
  if (mode == 0) {
    a->wait_c = 0;
    a->wait_max = AURA_STOP_FRAMES;
    a->my_stat2 = aura_mode::STOPPED;
    motion_end_wait(w);
    if (!halted(w)) switch_to(w, aura_mot::IDLE);
    b->ctrl |= btl_ctrl::AURA_STANDS;
    gh_trace("battle aura stop begun at %.1f %.1f", w->pos[0], w->pos[2]);
    return;
  }
  if (++a->wait_c < a->wait_max) return;
  a->wait_c = 0;
  // Set before the wait below, so a hit arriving during that wait overwrites it and its request
  // survives.
  a->my_stat = aura_req::PLAN;
  motion_end_wait(w);
  if (!halted(w)) switch_to(w, aura_mot::DRIFT);
  b->ctrl &= ~btl_ctrl::AURA_STANDS;
  gh_trace("battle aura stop ended");
}

void battle_aura_action_check(_BTL_AURA_WORK* a) {
  // Kept to compare afterwards: the calls below may wait several frames or leave a new request,
  // and only an unchanged one is cleared.
  const s32 req = a->my_stat;
  if (req == aura_req::PLAN) battle_aura_action_wait(a);
  else if (req == aura_req::STOP) battle_aura_action_target(a, 0);
  // A hit that came in while the stop waited keeps its request.
  if (a->my_stat == req) a->my_stat = aura_req::NONE;
  if (a->my_stat2 == aura_mode::STOPPED) battle_aura_action_target(a, 1);
  else battle_aura_action_move2(a);
}

// Pushes the aura away from hit_pos for 3 x n frames, then, for a spin, lets the turning run down.
// With speed 0 and bon_power 1, s is 2.4 and n is 2: six frames of up to 2.4 units each.
void battle_aura_action_damage(_BTL_AURA_WORK* a) {
  _BATTLE_OBJECT* w = a->obj;
  _BTL_CHARA_STATE* b = w->bw;
  // STAGGER has to go first, because halted tests it and would end the push at once. Seen again
  // later, it means a new hit.
  b->ctrl &= ~(btl_ctrl::AURA_STANDS | btl_ctrl::STAGGER);
  btl_ene_impl::set(w, aura_mot::DRIFT);
  // Taken now because a new hit may change my_stat during the waits.
  const bool spin = a->my_stat == aura_req::HIT_SPIN;
  const f32 s = 1.2f * (1.0f + a->speed + a->bon_power);
  const s32 n = s32(s);
  const s32 sign = a->hit_pos[0] < w->pos[0] ? 1 : -1;
  gh_trace("battle aura knock-back s %.2f n %d spin %d from %.1f %.1f", s, n, spin ? 1 : 0, a->hit_pos[0],
           a->hit_pos[2]);
  bool cut = false;
  // A full turn is 65536, so this is 12 x n degrees a frame; n 2 gives 24 degrees, or 4369.
  const s32 push_turn = s32(65536LL * 12 * n / 360);
  for (s32 i = 0; i < 3 * n && !(cut = halted(w)); ++i) {
    // Points from the aura to the hit in x and z, but to height 0 in y. Subtracting x and z pushes
    // it away, while adding y brings it back toward 0.
    const f32 v[3] = {a->hit_pos[0] - w->pos[0], -w->pos[1], a->hit_pos[2] - w->pos[2]};
    f32 u[3];
    _NormalizeXYZ(u, v);  // a hit at the aura's own place pushes nowhere
    w->pos[0] -= u[0] * s;
    w->pos[2] -= u[2] * s;
    w->pos[1] += u[1] * s;
    if (spin) w->rot[1] += sign * push_turn;
    TsWait(1);
  }
  // Turns by k degrees a frame with k falling to 1: for n 2 that is 24, 23 and so on, 300 degrees
  // in all. A push that was cut skips it.
  for (s32 k = 12 * n; spin && k >= 1 && !cut && !(cut = halted(w)); --k) {
    w->rot[1] += sign * s32(65536LL * k / 360);
    TsWait(1);
  }
  a->speed = 0.0f;
  // Ends a stop the hit interrupted, so the loop goes back to moving.
  a->my_stat2 = aura_mode::MOVING;
  // A new hit keeps its own place, strength and request.
  if (cut && (b->ctrl & btl_ctrl::STAGGER)) {
    gh_trace("battle aura knock-back cut by a hit");
    return;
  }
  std::memset(a->hit_pos, 0, sizeof a->hit_pos);
  a->bon_power = 0.0f;
  a->my_stat = aura_req::PLAN;
}

s32 battle_aura_hit(_BHIT_INFO* own, _BHIT_INFO* shot) {
  _BTL_AURA_WORK* a = work_of(own);
  if (!a || !a->obj || aura_down(a->obj)) return 0;
  // bhit_skip_check has just listed the struck model; emptying the lists lets the sphere touch it
  // again on a later frame.
  own->dmg_skip_c = own->hm_skip_c = 0;
  // Only a volume with a combatant can carry a force (a shield box or a
  // scratch volume has none).
  const bool force = shot->btl_state && (shot->btl_state->ctrl & btl_ctrl::FORCE_ACT);
  // A spin already asked for is not weakened by a plain hit that follows before the knock-back
  // starts.
  a->my_stat = force || a->my_stat == aura_req::HIT_SPIN ? aura_req::HIT_SPIN : aura_req::HIT;
  bhit_get_pos(a->hit_pos, shot);
  a->obj->bw->ctrl |= btl_ctrl::STAGGER;
  gh_trace("battle aura hit sphere spin %d at %.1f %.1f", a->my_stat == aura_req::HIT_SPIN ? 1 : 0, a->hit_pos[0],
           a->hit_pos[2]);
  return 0;
}

// Answers a hit on the body. An aimed attack bursts the aura and kills it; any other contact asks
// for a spinning knock-back whose strength comes from the shot's power.
s32 battle_aura_hit2(_BHIT_INFO* own, _BHIT_INFO* shot) {
  _BTL_AURA_WORK* a = work_of(own);
  if (!a || !a->obj || aura_down(a->obj)) return 0;
  _BATTLE_OBJECT* w = a->obj;
  // Only a thrower's attack volume (its user record first, a combatant
  // behind it) can aim at the aura; a sweeping wave never bursts it.
  const bool aimed = (shot->flag & BHIT_ATTACK) && shot->user && shot->btl_state && shot->user->tgt == w &&
                     !(shot->flag & BHIT_FORCE_SWEEP);
  if (aimed) {
    battle_aura_explosion(shot->btl_state, w->bw);
    w->bw->hp = 0;
    w->bw->ctrl |= btl_ctrl::DEAD;
    return 0;
  }
  bhit_get_pos(a->hit_pos, shot);
  // A share of full energy, so a full-power shot gives 1.0; the test avoids dividing by zero.
  a->bon_power = ACTION_ENERGY_MAX > 0 ? f32(bsys.bonbon_pow) / f32(ACTION_ENERGY_MAX) : 0.0f;
  a->my_stat = aura_req::HIT_SPIN;
  w->bw->ctrl |= btl_ctrl::STAGGER;
  gh_trace("battle aura hit body power %.2f at %.1f %.1f", a->bon_power, a->hit_pos[0], a->hit_pos[2]);
  return 0;
}

// Picks one of the aura's six action slots at random and bursts with its force. A slot without a
// valid force ends it with a trace only, so not every burst has an effect.
void battle_aura_explosion(_BTL_CHARA_STATE* attacker, _BTL_CHARA_STATE* aura) {
  if (!attacker || !aura || !aura->obj) return;
  const s32 k = btl_entry_impl::rand30() % 6;
  auto* rec = static_cast<_BTL_ENE_ACTION*>(aura->obj->ene_param_work.now.action[k]);
  // The record is checked before its type is read, and work is cast only when the type is FORCE.
  const bool force = rec && ene_action_valid(rec) && rec->type == btl_ene_type::FORCE;
  auto* row = force ? static_cast<FORCE_PARAM_SHEET_TAG*>(rec->work.get()) : nullptr;
  if (!row) {
    gh_trace("battle aura burst slot %d: no force", k + 1);
    return;
  }
  // The attacker's own action work is reused, so whatever targets and force it held are replaced.
  _BTL_TGT_WORK* t = &attacker->t;
  const s32 n = pc_battle_target_enum_aura(t, attacker, row->target_type, aura);
  gh_trace("battle aura burst slot %d force %d targets %d", k + 1, s32(row->id), n);
  if (n <= 0) return;
  // Force and item are settled before param_calc, which works from this record, and aura_eff_call
  // comes after the results are in.
  t->force = row;
  t->item = nullptr;
  param_calc(1, t);
  aura_eff_call(t);
}
