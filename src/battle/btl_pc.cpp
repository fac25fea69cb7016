// The party member's battle task: it reads the bits the turn, the throw
// and the damage application raise and plays the member's motions from
// them; it decides nothing. Every wait is one frame.
#include "battle/btl_pc.h"
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_face.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "force/force_if.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "platform/snd_if.h"
#include "ui/scp_msg.h"

namespace {
using C = _BTL_CHARA_STATE;
namespace mot = btl_pc_mot;
constexpr s32 kUsing = BON_FLAG_ITEM | BON_FLAG_USE2 | BON_FLAG_USE3;  // the command drives the motions
constexpr s32 kDown = btl_ctrl::LIES_DOWN | btl_ctrl::DEAD;
constexpr s32 kAllyChara = 4;
constexpr s32 kSoundFade = 15, kEffectFade = 15;
constexpr s32 kThrowSe = 120;  // + stage 0..3
constexpr s32 kEyesClosed = 2, kEyesBlink = -1;
constexpr s32 kHalfTurn = 32768;
constexpr s32 kReviveNull = 3;
constexpr f32 kPartyZ = -50.0f;
constexpr s32 kCodeNoWin = 16, kCodeWins = 1 | 2 | 4 | 8;
constexpr u32 kCodeLinked = 0x80000000u;
constexpr size_t kNameBytes = sizeof(PC_PARAM_SHEET_HEAD_TAG::name);

// The state visuals and their keep words, in the same order.
_EFFECT_PLAY_WORK* C::* const kEff[] = {&C::eff_shield,    &C::eff_sleep,      &C::eff_poison,    &C::eff_paralysis,
                                     &C::eff_seal,      &C::eff_confusion,  &C::eff_blindness, &C::eff_overlimit,
                                     &C::eff_speed_down, &C::eff_atk_up,    &C::eff_def_all};
// knock_out pairs kEff[i] with kKeep[i] by index alone. The assertion below compares only the
// lengths, so a new visual must go in at the same place in both lists.
s32 C::* const kKeep[] = {&C::_eff_shield,    &C::_eff_sleep,      &C::_eff_poison,    &C::_eff_paralysis,
                          &C::_eff_seal,      &C::_eff_confusion,  &C::_eff_blindness, &C::_eff_overlimit,
                          &C::_eff_speed_down, &C::_eff_atk_up,    &C::_eff_def_all};
static_assert(std::size(kEff) == std::size(kKeep));

_BONBON_WORK* bon_of(const _BATTLE_OBJECT* obj) { return obj->bw->bonwork; }
s32 flag_of(const _BATTLE_OBJECT* obj) { return bonbon_work_flag(bon_of(obj)); }
bool fatal(const C* b) { return (b->stat & btl_stat::FATAL) != 0; }
bool dead_or_fatal(const C* b) { return (b->ctrl & btl_ctrl::DEAD) || fatal(b); }
bool is_down(const C* b) { return (b->ctrl & kDown) || fatal(b); }
_PC_PARAM_WORK* pc_of(const C* b) { return static_cast<_PC_PARAM_WORK*>(b->param); }
s32 slot_of(const _BATTLE_OBJECT* obj) { return obj->bw->party_id; }

void set(_BATTLE_OBJECT* obj, s32 n) {
  btl_obj_motion_set(obj, n);
  gh_trace("pc %d motion set %d", slot_of(obj), n);
}
void link(_BATTLE_OBJECT* obj, s32 n) {
  if (obj->motnum == n) return;
  btl_obj_motion_link(obj, n);
  gh_trace("pc %d motion link %d", slot_of(obj), n);
}
void set_idle(_BATTLE_OBJECT* obj) { set(obj, btl_obj_health_idle(obj)); }
void link_idle(_BATTLE_OBJECT* obj) { link(obj, btl_obj_health_idle(obj)); }

// A motion the list lacks, or no list at all, counts as ended: a wait on
// it would otherwise never end (a fall would hold pc_die_smf for ever).
bool ended(const _BATTLE_OBJECT* obj) {
  if (obj->mol && obj->mot) return btl_obj_motion_ended(obj);
  gh_dev_line("pc %d: motion %d missing: counted as ended", slot_of(obj), obj->motnum);
  return true;
}

}  // namespace

bool pc_motion_ended(const _BATTLE_OBJECT* obj) { return ended(obj); }

namespace {
void wait_until(bool (*done)(_BATTLE_OBJECT*), _BATTLE_OBJECT* obj) {
  while (!done(obj)) TsWait(1);
}

// A status pose: its start until it ends (or the state goes, or the member
// falls), the loop while the state stays, its end; then the health idle.
struct Pose {
  s32 bit, in, loop, out;
  bool sleep;  // waking ends on a fall rather than on the state's going
};
// The order is a priority: pc_state_action plays the first row whose bit is set, so a member both
// paralysed and asleep shows the paralysis.
constexpr Pose kPoses[] = {
    {btl_stat::PARALYSIS, mot::PARALYSIS_IN, mot::PARALYSED, mot::PARALYSIS_OUT, false},
    {btl_stat::SLEEP, mot::SLEEP_IN, mot::SLEEP, mot::SLEEP_OUT, true},
    {btl_stat::DANCING, mot::DANCE_IN, mot::DANCE, mot::DANCE_OUT, false},
    {btl_stat::FLOATING, mot::FLOAT_IN, mot::FLOAT, mot::FLOAT_OUT, false},
};

// Holds the task for the whole state. f is the bonbon flag word read before the pose began and
// does not change here; a nonzero one skips the wait on the closing motion. For sleep that wait
// lasts until the waking motion ends or the member falls.
void pose(_BATTLE_OBJECT* obj, const Pose& p, s32 f) {
  C* b = obj->bw;
  set(obj, p.in);
  while (!(ended(obj) || !(b->stat & p.bit) || dead_or_fatal(b))) TsWait(1);
  set(obj, p.loop);
  while ((b->stat & p.bit) && !dead_or_fatal(b)) TsWait(1);
  set(obj, p.out);
  while (!(ended(obj) || (p.sleep ? dead_or_fatal(b) : !(b->stat & p.bit)) || f != 0)) TsWait(1);
  link_idle(obj);
  // A kill noted during the pose is dropped here, or pc_state_action would play its gesture late,
  // on a following pass.
  b->stat &= ~btl_stat::KILLER;
}

// The name of a fallen member for the result texts, read within its field.
void name_slot(const C* b) {
  const _PC_PARAM_WORK* pc = pc_of(b);
  if (!pc || !pc->chara_tag) return;
  // One byte more than the field, so a name that fills it without a terminator still ends
  // properly.
  char name[kNameBytes + 1];
  std::memcpy(name, pc->chara_tag->name, kNameBytes);
  name[kNameBytes] = '\0';
  scp_message_val_str_set(BTL_PC_NAME_SLOT, name);
}

// One try of the automatic revival by the equipped bonbon part.
void revive_by_part(_BATTLE_OBJECT* obj) {
  // Runs once a frame from knock_out's lying loop while hp is 0. It builds a target list for the
  // revival force, calculates and applies it, and the loop sees the result through hp.
  C* b = obj->bw;
  _PC_PARAM_WORK* pc = pc_of(b);
  if (!pc || !pc_equip_check(pc, BTL_PC_REVIVE_PART)) return;
  FORCE_PARAM_SHEET_TAG* force = find_FORCE_PARAM_SHEET(BTL_PC_REVIVE_FORCE);
  if (!force) return;
  force_eff_call(b, kReviveNull, BTL_PC_REVIVE_EFFECT, 0);
  _BTL_TGT_WORK w;
  if (pc_battle_target_enum_pc(&w, b, force->target_type, b) == 0) return;
  w.force = force;
  param_calc(1, &w);
  param_calc_set(&w);
  // The part is used up after the force has been applied; with no target the return above leaves
  // it equipped.
  battle_bonbon_parts_consumpt(pc, find_ITEM_PARAM_SHEET(BTL_PC_REVIVE_PART), 1);
  gh_trace("pc %d revival by part %d: hp %d", slot_of(obj), BTL_PC_REVIVE_PART, b->hp);
}

// Handles a fall from start to finish and returns only once the member is on its feet again: fall,
// lying until hp rises, getting up, idle. A revival in mid-fall skips the lying part.
s32 knock_out(_BATTLE_OBJECT* obj, s32 se) {
  C* b = obj->bw;
  if (se != -1) StopSe(se, kSoundFade);
  name_slot(b);
  for (size_t i = 0; i < std::size(kEff); ++i) {
    if (b->*kKeep[i] != 0) continue;
    if (b->*kEff[i]) effect_fade_stop(b->*kEff[i], kEffectFade);
    b->*kEff[i] = nullptr;
  }
  // Both loops below read a nonzero hp as a revival. A member brought down by FATAL or LIES_DOWN
  // may still have some left, which would raise it again at once.
  b->hp = 0;
  b->ctrl = (b->ctrl | btl_ctrl::DEAD) & ~btl_ctrl::TURN;
  b->stat = 0;
  obj->rot[0] = 0;
  b->ctrl |= btl_ctrl::DOWN;
  gh_trace("pc %d knocked out", slot_of(obj));
  set(obj, mot::FALL);
  // A member already lying starts at the end of the fall: with end_frame 40, f becomes 39.
  if ((b->ctrl & btl_ctrl::LIES_DOWN) && obj->mot) obj->f = obj->mot->end_frame - 1.0f;
  bool revived = false;
  for (;;) {
    if (b->hp != 0) {
      revived = true;
      break;
    }
    if (ended(obj)) break;
    TsWait(1);
  }
  if (!revived) {
    set(obj, mot::LYING);
    if (obj->mdl) set_eye_anime(obj->mdl, kEyesClosed);
    // The party-fell messages wait until this counter is no longer above 0, so it drops only once
    // the fall has been seen. The increment below belongs to the same branch: whoever never
    // lowered it must not raise it.
    --bsys.pc_die_smf;
    gh_trace("pc %d lying pc_die_smf %d", slot_of(obj), bsys.pc_die_smf);
    while (b->hp == 0) {
      revive_by_part(obj);
      TsWait(1);
    }
    ++bsys.pc_die_smf;
  }
  // DEAD must go before the getting-up wait, which would otherwise end on its first test. DOWN
  // stays until the member is back in its idle.
  b->ctrl &= ~(btl_ctrl::LIES_DOWN | btl_ctrl::DEATH2 | btl_ctrl::DEAD);
  b->stat = 0;
  gh_trace("pc %d revived pc_die_smf %d", slot_of(obj), bsys.pc_die_smf);
  set(obj, mot::GET_UP);
  if (obj->mdl) set_eye_anime(obj->mdl, kEyesBlink);
  _BONBON_WORK* bon = bon_of(obj);
  // Drops whatever the bonbon work was doing before the fall; the wait at the end therefore holds
  // only for a throw raised since.
  if (bon) bon->flag = 0;
  while (!(ended(obj) || dead_or_fatal(b))) TsWait(1);
  set_idle(obj);
  b->ctrl &= ~(btl_ctrl::DOWN | btl_ctrl::STAGGER | btl_ctrl::REACT);
  while (bon && (bon->flag & BON_FLAG_THROW)) TsWait(1);
  return 2;
}

// While force_lock_smf is nonzero, death alone does not cut the throw motion short; a hit does.
bool throw_done(_BATTLE_OBJECT* obj) {
  const C* b = obj->bw;
  return ended(obj) || (b->ctrl & (btl_ctrl::REACT | btl_ctrl::STAGGER)) ||
         (b->force_lock_smf == 0 && dead_or_fatal(b));
}
bool throw_over(_BATTLE_OBJECT* obj) {
  return !(flag_of(obj) & BON_FLAG_THROW) || (obj->bw->ctrl & kDown) || fatal(obj->bw);
}

// Stage 1..4 of a share above 0, 0.25, 0.5, 0.75; 0 for none.
s32 stage_of(f32 p) { return p > 0.75f ? 4 : p > 0.5f ? 3 : p > 0.25f ? 2 : p > 0.0f ? 1 : 0; }

// A share of 0.6 with shot_mot 2 gives stage 3, motion 801 + 2 + 20 = 823 and sound 122. A share
// of 0 plays neither but still waits for the throw to be over.
void throw_step(_BATTLE_OBJECT* obj) {
  C* b = obj->bw;
  const s32 k = stage_of(bsys.bonbon_shot_pow), v = 10 * bon_of(obj)->shot_mot;
  if (k) {
    set(obj, mot::THROW + k - 1 + v);
    PlaySe3D(kThrowSe + k - 1, obj->pos[0], obj->pos[1], obj->pos[2]);
    gh_trace("pc %d throw se %d", slot_of(obj), kThrowSe + k - 1);
  }
  wait_until(throw_done, obj);
  link_idle(obj);
  wait_until(throw_over, obj);
  // pc_damage_action leaves these bits alone during a throw; cleared here, they cannot cause a
  // stagger afterwards.
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
}

// Does not wait: the task calls it once a frame while charging, and the motion is set only when
// its number changes, so it is not restarted. 600 of 1000 is 0.6, stage 3, motion 703 for shot_mot
// 0.
void charge_step(_BATTLE_OBJECT* obj) {
  const f32 c = ACTION_ENERGY_MAX > 0 ? f32(bsys.bonbon_pow) / f32(ACTION_ENERGY_MAX) : 0.0f;
  const s32 k = stage_of(c);
  const s32 n = mot::CHARGE + k - 1 + 10 * bon_of(obj)->shot_mot;
  if (k && obj->motnum != n) set(obj, n);
}

s32 grade_of(s32 code) { return code & 1 ? 1 : code & 2 ? 2 : code & 4 ? 4 : 8; }
}  // namespace

s32 pc_state_action(_BATTLE_OBJECT* obj) {
  C* b = obj->bw;
  const s32 f = flag_of(obj);
  for (const Pose& p : kPoses) {
    if (!(b->stat & p.bit)) continue;
    pose(obj, p, f);
    return 1;
  }
  if (b->stat & btl_stat::WATING) {
    set_idle(obj);
    while ((b->stat & btl_stat::WATING) && !dead_or_fatal(b)) TsWait(1);
    b->stat &= ~btl_stat::KILLER;
    return 1;
  }
  if (b->stat & btl_stat::KILLER) {
    set(obj, mot::KILL_GESTURE);
    // A hit cuts the gesture short; its bits stay set for pc_damage_action on the next pass.
    while (!(ended(obj) || (b->ctrl & (btl_ctrl::REACT | btl_ctrl::STAGGER)) || !(b->stat & btl_stat::KILLER)))
      TsWait(1);
    b->stat &= ~btl_stat::KILLER;
    link_idle(obj);
    return 1;
  }
  return 0;
}

s32 pc_damage_action(_BATTLE_OBJECT* obj, s32 se) {
  C* b = obj->bw;
  if (is_down(b)) return knock_out(obj, se);
  if (flag_of(obj) & BON_FLAG_THROW) return 0;
  if (!(b->ctrl & btl_ctrl::STAGGER)) {
    if (b->ctrl & btl_ctrl::REACT) {
      TsWait(1);
      b->ctrl &= ~btl_ctrl::REACT;
    }
    return 0;
  }
  if (se != -1) PauseSe(se, kSoundFade);
  b->ctrl &= ~btl_ctrl::STAGGER;
  gh_trace("pc %d stagger%s", slot_of(obj), (b->ctrl & btl_ctrl::HELD) ? " held" : "");
  if (!(b->ctrl & btl_ctrl::HELD)) {
    set(obj, mot::STAGGER);
    while (!ended(obj) && !(flag_of(obj) & BON_FLAG_THROW)) {
      if (b->ctrl & btl_ctrl::STAGGER) {
        b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
        set(obj, mot::STAGGER);
      }
      TsWait(1);
    }
  } else {
    // A held member freezes in the current motion; the rate must be put back to 1 on the way out
    // or later motions would stand still too.
    obj->fspd = 0.0f;
    while ((b->ctrl & btl_ctrl::HELD) && !dead_or_fatal(b)) TsWait(1);
    obj->fspd = 1.0f;
  }
  b->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  set_idle(obj);
  return 1;
}

void pc_win_motion2(_BATTLE_OBJECT* obj) {
  const s32 grade = grade_of(bsys.result.flag);
  const bool ally = pc_param_id(pc_of(obj->bw)) == kAllyChara;
  const s32 n = ally ? mot::STANCE8 : grade <= 2 ? btl_obj_health_idle(obj) : grade == 4 ? mot::STANCE4 : mot::STANCE8;
  if (grade <= 2) link(obj, n);
  else set(obj, n);
}

s32 pc_result_end_action(_BATTLE_OBJECT* obj) {
  // The code is read once and returned as read: if bsys.result.flag changes during the pose, the
  // task's closing loop sees the difference and plays the new one.
  const s32 code = bsys.result.flag;
  if (code & kCodeNoWin) {
    set(obj, mot::NO_WIN);
    while (!ended(obj)) TsWait(1);
    set(obj, mot::NO_WIN_HOLD);
    return code;
  }
  if (!(code & kCodeWins)) return 0;
  if (_BONBON_WORK* bon = bon_of(obj)) {
    for (s32 c = 0; c < bon->bon_c && c < kBonWorkBonMax; ++c) bon->bon_col[c][3] = 1.0f;
  }
  obj->rot[1] = kHalfTurn;
  const s32 grade = grade_of(code);
  const s32 n = grade == 1 ? mot::WIN1 : grade == 2 ? mot::WIN2 : grade == 4 ? mot::WIN4 : mot::WIN8;
  gh_trace("pc %d end pose grade %d", slot_of(obj), grade);
  // 0x80000001 has both bits: the drops-only code that a result sequence may set after the no-win
  // pose, so the win pose is linked on from the hold motion.
  if (grade == 1 && (u32(code) & kCodeLinked)) link(obj, n);
  else set(obj, n);
  while (!ended(obj)) TsWait(1);
  pc_win_motion2(obj);
  return code;
}

void pc_task_ctrl(_TsSys* task) {
  auto* w = static_cast<_PC_TASK_WORK*>(task->work);
  _BATTLE_OBJECT* obj = w ? w->obj : nullptr;
  if (!obj || !obj->bw) {
    gh_dev_line("pc_task_ctrl: no member to drive");
    for (;;) TsWait(1);
  }
  s32 r = 0;
  for (;;) {
    if (!(flag_of(obj) & kUsing)) {
      pc_damage_action(obj, -1);
      if ((r = pc_result_end_action(obj)) != 0) break;
      // Read again, as the damage action may have held the task for many frames and a command may
      // have started meanwhile; then its motions are left alone.
      const s32 f = flag_of(obj);
      if (f & kUsing) {
      } else if (f & BON_FLAG_THROW) {
        throw_step(obj);
      } else if (f & BON_FLAG_CHARGE) {
        charge_step(obj);
      } else if (pc_state_action(obj) == 0 && flag_of(obj) == 0) {
        const s32 idle = btl_obj_health_idle(obj);
        if (obj->motnum != idle) set(obj, idle);
      }
    }
    TsWait(1);
  }
  for (;;) {
    TsWait(1);
    if (bsys.result.flag != r) r = pc_result_end_action(obj);
  }
}

void pc_task_draw(_TsSys* task) {
  auto* w = static_cast<_PC_TASK_WORK*>(task->work);
  if (w && w->obj && flag_bit(BTL_PC_DRAW_SWITCH)) w->obj->pos[2] = kPartyZ + debug_val[0];
}

void pc_task_done(_TsSys* task) {
  // The pointer is cleared as well, so a second call frees nothing.
  if (task->work) _vq_free(task->work);
  task->work = nullptr;
}
