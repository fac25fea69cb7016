// The battle spine: the sequence from the roll to the field (btl_seq.cpp),
// the battle task with energy and turns (btl_sys.cpp), the combatants'
// set-up (battle/btl_entry.h), and what they call of the enemy behaviour,
// the party's turn, states and results; the tests' reset of it all is
// btl_test_reset.cpp. See docs/battle.md.
#pragma once
#include "battle/btl.h"
#include "battle/btl_entry.h"
#include "battle/btl_hud.h"
#include "battle/btl_param.h"
#include "battle/btl_result.h"
#include "battle/btl_target.h"

struct _TsSys;
struct _BTL_CMD;

// Sequence.
s32 encount_func(s32 mode);
void battle_start(_BTL_ENTRY* entry, ENEMY_ENCOUNTER_SHEET_TAG* row);
void battle_start_event(_BTL_ENTRY* entry);
void battle_end(s32 opt);
void battle_scp_pop_data(s32 mode, s32 wait);
void battle_free();
// Puts the field saved at the battle's start back as current with its kept
// control and draw words and attribute heads; nothing once
// battle_scp_pop_data has put it back and forgotten it.
void battle_field_restore();
extern _FLD_SLOT* currenct_fld_tmp;
extern s32 currenct_fld_tmp_ctrl, currenct_fld_tmp_draw;
extern s32 bmap_unique;
extern void* fld_cam[5];

// Battle task, energy and turns.
void battle_sys_ctrl(_TsSys* task);
// One step of a combatant's energy (shared by both sides): rises by its
// speed within -MAX..MAX; active_frame marks the frame it became full.
void battle_energy_step(_BTL_CHARA_STATE* bw);
// The party side's energy, once per frame from the control hook.
void battle_pc_energy_update();
s32 battle_check_energy_full(s32 opt);
void pc_action_func();
s32 battle_check_enemy_alive(s32 opt);
// cmd = {kind, row}: kind 101 an item row, any other a force row.
struct _BTL_CMD {
  s32 kind;
  void* row;
};
void battle_energy_use(_BTL_CHARA_STATE* bw, const _BTL_CMD* cmd, const ITEM_PARAM_SHEET_TAG* item,
                       const FORCE_PARAM_SHEET_TAG* force, s32 opt);
void battle_eff_smf(s32 n);
void PlaySe3DPc(s32 opt, s32 n, const f32* pos);
void obj_effect_play(_BATTLE_OBJECT* w);
void get_tgt_pos(_BATTLE_OBJECT* w, f32* dst, s32 all);
// The object of grid slot (x, y, z): y 3 the S slots, 4 the aura.
_BATTLE_OBJECT* battle_obj_at(s32 x, s32 y, s32 z);

// The party object's control task: it waits frame after frame (the
// member's behaviour is its party task).
void pc_action_ctrl(_TsSys* task);

// The work of every enemy's control task, zeroed at entry; an ordinary
// enemy uses only `obj`, the rest is the boss behaviour's.
struct _BTL_BOSS_WORK {
  _BATTLE_OBJECT* obj;
  _BATTLE_OBJECT* bit[4];
  _EFFECT_PLAY_WORK* e0;
  _EFFECT_PLAY_WORK* e4[4];
  _BHIT_INFO* bh;
  s32 e0_back, e4_back[4];
  s32 e0_time;
  s32 proc, proc2;
  s32 start;
  s32 bit_live, bit_live2;
  s32 e4_time;
};

// The enemy's control task (battle/btl_ene.h).
void ene_action_ctrl(_TsSys* task);
// The boss body's and bits' tasks and the driver of the boss battle
// (battle/btl_boss.cpp).
void ene_action_ctrl_boss(_TsSys* task);
void ene_action_ctrl_boss_bit(_TsSys* task);
void boss_battle_update();
// The ally's task (battle/btl_npc.h).
void npc_task_ctrl(_TsSys* task);
// The aura's entry (battle/btl_aura.h).
void battle_aura_entry(_BATTLE_OBJECT* w);
// The states (battle/btl_state.cpp): mode 0 one frame, 1 one action done;
// at an action's end with apply non-zero the poison and recovery ticks
// first.
void battle_state_update(_BTL_CHARA_STATE* bw, s32 mode);
void battle_state_action_end_update(_BTL_CHARA_STATE* bw, s32 apply);
// The bonbon parts' share of a hit by a party member's bonbon
// (battle/btl_bonbon_parts.h).
s32 bonbon_parts_dmg(const f32* pos, _BTL_CHARA_STATE* attacker, _BTL_CHARA_STATE* struck);

// The player's turn (btl_input.cpp), called every frame for the member
// whose gauge is full; what the turn became.
namespace btl_turn {
inline constexpr s32 NONE = 0;    // nothing yet, or the turn was handed over
inline constexpr s32 THROW = 1;   // throw the charge, or the turn was lost
inline constexpr s32 FORCE = 2;   // a force was cast
inline constexpr s32 ITEM = 3;    // an item was used
}  // namespace btl_turn
s32 bonbon_input(_BTL_CHARA_STATE* bw);
// The member casts the force or item of a window's command (its motion,
// the start at frame 20, the wait for its end); FORCE or ITEM.
struct ruv_ret_work;
s32 btl_turn_cast(_BTL_CHARA_STATE* bw, const ruv_ret_work* cmd);
// A caster's turn before its action: at most 24 frames, each by the turn
// clamped to +-0x38E, toward tgt's position (or, without tgt, the centre of
// t's targets), stopping once no turn is left.
void btl_cast_turn(_BATTLE_OBJECT* obj, const _BTL_TGT_WORK* t, const _BATTLE_OBJECT* tgt);
// The charge a charging frame takes from the energy at charge fraction c:
// 19 from empty down to 1 near full.
s32 btl_charge_step(f32 c);
// The swing sound's rule for one charging frame at charge fraction c and
// stick speed s on control tick `now`: +1 to start it (when none plays),
// -1 to stop it, 0 to leave it; a fast swing notes its tick in last_fast.
s32 btl_swing_rule(f32 c, f32 s, u32 now, u32* last_fast, bool playing);
// The turn's damage-number record: the next of the ring, emptied.
_BTL_DMG_NUM_WORK* btl_dmg_num_take();
void btl_input_test_reset();

// Back to the state of a fresh machine (tests).
void btl_test_reset();
