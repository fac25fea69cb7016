// The battle records: the system record bsys, the battle objects with their
// ring, the combatant record, the battle entry, the enumeration lists and
// the fixed slot positions of the battle field. All static storage: a battle
// clears and refills them, it never allocates them. See docs/battle.md.
#pragma once
#include "base/types.h"
#include "game/cam.h"
#include "game/obj.h"
#include "game/pc_param.h"

struct _BHIT_INFO;
struct _EFFECT_PLAY_WORK;
struct _BTL_CHARA_STATE;
struct _BONBON_WORK;  // battle/btl_bonbon.h
struct _TsSys;
struct ENEMY_PARAM_SHEET_TAG;
struct ENEMY_ENCOUNTER_SHEET_TAG;
struct ITEM_PARAM_SHEET_TAG;
struct FORCE_PARAM_SHEET_TAG;

inline constexpr s32 BTL_TGT_MAX = 33;       // targets of one action
inline constexpr s32 BTL_DMG_NUM_MAX = 36;   // targets of one damage-number record
inline constexpr s32 BTL_ENE_ENUM_MAX = 33;  // btl_obj_enum
inline constexpr s32 BTL_PC_MAX = 3;         // party slots
inline constexpr s32 BTL_GROUP_MAX = 11;     // encounter groups of a row
inline constexpr s32 BTL_ROW_F = 9, BTL_ROW_C = 8, BTL_ROW_B = 13, BTL_TIERS = 3, BTL_S_MAX = 3;
inline constexpr s32 BTL_ROW_LEN[3] = {BTL_ROW_F, BTL_ROW_C, BTL_ROW_B};  // slots of rows z = 0, 1, 2
inline constexpr s32 BTL_RESULT_MAX = 64;
inline constexpr s32 BTL_BREAK_ITEM_MAX = 54;

// Combatant `stat` bits.
namespace btl_stat {
inline constexpr s32 ENEMY = 0x1;           // enemy side (enemies, S, aura)
inline constexpr s32 FIRST_HELD = 0x2;      // held for the surprise attack
inline constexpr s32 FIRST_BEGUN = 0x4;     // its surprise action has begun
inline constexpr s32 KILLER = 0x8;          // a target it hit died
inline constexpr s32 AURA = 0x10;
inline constexpr s32 SLEEP = 0x20, PARALYSIS = 0x80, DANCING = 0x1000, WATING = 0x1000000,
                     FLOATING = 0x10000000;
inline constexpr s32 STOPPED = 0x110010a0;  // the five above: no energy, no turn
inline constexpr s32 DEATH = 0x800, DEATH_W = 0x40000, DEATH_G = 0x80000, EXTINGUISH = 0x100000,
                     EXTINGUISH2 = 0x200000;
inline constexpr s32 FATAL = 0x3c0800;      // the five fatal states
inline constexpr s32 ABSENT = 0x10000;      // no energy, no target
inline constexpr s32 GIMMICK = s32(0x80000000u);  // not counted for victory
}  // namespace btl_stat

// Combatant `ctrl` bits (one word for both sides).
namespace btl_ctrl {
inline constexpr s32 REACT = 0x1, STAGGER = 0x2, DEAD = 0x4, DEATH2 = 0x8, DOWN = 0x10, ESCAPE = 0x20,
                     GUARD = 0x40, TURN = 0x80, WAIT = 0x100, FORCE_ACT = 0x200, ITEM_ACT = 0x400,
                     DODGE = 0x800, BLOCKED = 0x1000, CATCH = 0x2000, SELF_BOMB = 0x4000, HELD = 0x8000,
                     STAGE1 = 0x10000, STAGE2 = 0x20000, STAGE3 = 0x40000, AURA_STANDS = 0x80000,
                     NPC = 0x100000, ROTTO = 0x200000, NO_TARGET = 0x400000, STATE_PROOF = 0x800000,
                     LIES_DOWN = 0x2000000, EVENT = 0x4000000, NO_ENERGY = 0x8000000,
                     NO_DEATH_SEQ = 0x10000000, SHIELD = 0x20000000, UNTOUCHABLE = 0x40000000;
// What party energy waits on: dead, down or holding the turn.
inline constexpr s32 PC_NO_ENERGY = DEAD | DOWN | TURN;
}  // namespace btl_ctrl

// Damage-number record: the numbers already shown for each target.
struct _BTL_DMG_NUM_WORK {
  s32 dmg_num_c;
  _BTL_CHARA_STATE* dmg_num_bw[BTL_DMG_NUM_MAX];
  s16 dmg_num[BTL_DMG_NUM_MAX];
  s32 smf;
};

// The work of one battle action: the acting combatant, its targets and per
// target what the action does to it.
struct _BTL_TGT_WORK {
  _BTL_CHARA_STATE* main_tgt;
  s32 tgt_c;  // 0..BTL_TGT_MAX
  _BTL_CHARA_STATE* tgt[BTL_TGT_MAX];
  s32 dmg[BTL_TGT_MAX], dmg_use[BTL_TGT_MAX], dmg_c[BTL_TGT_MAX], dmg_c_use[BTL_TGT_MAX];
  s32 hp[BTL_TGT_MAX], fp[BTL_TGT_MAX], hpD[BTL_TGT_MAX], fpD[BTL_TGT_MAX];
  s32 state_on[BTL_TGT_MAX], state_off[BTL_TGT_MAX], tgt_flag[BTL_TGT_MAX];
  s16 state_actc[BTL_TGT_MAX], state_time[BTL_TGT_MAX], dmg_wait[BTL_TGT_MAX];
  u16 dmg_flag[BTL_TGT_MAX];
  f32 gauge;    // -1.0 none
  f32 hit_per;  // 1.0 full hit
  s32 dmg_tempo;
  f32 dmg_set_per;
  _BTL_CHARA_STATE* bw;
  FORCE_PARAM_SHEET_TAG* force;
  ITEM_PARAM_SHEET_TAG* item;
  s32 tm_type, tm_st, eff_endback, act_endback;
  s32 flag;
  _BTL_DMG_NUM_WORK* num;
};

// An enemy's parameters with single values (drawn from the sheet row's
// ranges at entry).
struct _ENE_PARAM {
  s32 id, model_id;
  char name[32], name2[32];
  s32 characteristic, height, target_type, dmy1;
  s32 experience, money;
  char item1[32];
  s32 item1_p, dmy2;
  char item2[32];
  s32 item2_p, dmy3;
  s32 hp_max, force_max, speed, attack, defense, stiff_atk, stiff_def, avoid, escape_per, escape_val,
      recovery, initial_state, initial_state_p, crossfire_attack, multi_attack, action_type;
  void* action[6];
  s32 action_v[6];
  s32 group[6];
  s32 trans[3];
  s32 force[28];
  s32 cam_type, gimmick, turn, dmg_posY, dmy5;
  f32 f_gurad, u_gurad, d_gurad, l_gurad, r_gurad, etc_gurad;
  s32 box_x, box_y, box_z, dmy;
  f32 kasuri;
  s32 scale_xz, scale_y;
};
// The battle enemy work: current values, this enemy's base, the battle
// modifiers and its sheet row.
struct _ENE_PARAM_WORK {
  _ENE_PARAM now, lv_up, btl_up;
  ENEMY_PARAM_SHEET_TAG* tag;
};

struct _BATTLE_OBJECT;

struct _BTL_CHARA_STATE {
  s32 stat, stat_cng, ctrl;
  s32 energy, energy_add;
  s32 hp, hp_max, fp, fp_max;
  s32 etc_id;
  void* param;  // _ENE_PARAM_WORK of an enemy, _PC_PARAM_WORK of a member
  s32 active_frame;
  s32 party_id, gauge_id;
  s32 action_proc;
  void* action_p;
  _BTL_CHARA_STATE* lock_pc;
  s32 multi_attack_c, multi_attack_act;
  s32 recovery_time;
  s32 s_sleep_time, s_sleep_actc;
  s32 s_poison_time, s_poison_actc, s_poison_dmg;
  s32 s_paralysis_time, s_paralysis_actc;
  s32 s_seal_time, s_seal_actc;
  s32 s_recovery_time, s_recovery_actc;
  s32 s_revive_time, s_revive_actc;
  s32 s_death_time, s_death_actc;
  s32 s_dancing_time, s_dancing_actc;
  s32 s_atk_up_time, s_atk_up_actc;
  s32 s_def_up_time, s_def_up_actc;
  s32 s_def_all_time, s_def_all_actc;
  s32 s_absent_time, s_absent_actc;
  s32 s_confusion_time, s_confusion_actc;
  s32 s_death_w_time, s_death_w_actc;
  s32 s_death_g_time, s_death_g_actc;
  s32 s_extinguish_time, s_extinguish_actc;
  s32 s_extinguish2_time, s_extinguish2_actc;
  s32 s_blindness_time, s_blindness_actc;
  s32 s_weakness_f_time, s_weakness_f_actc;
  s32 s_wating_time, s_wating_actc;
  s32 s_shield_time, s_shield_actc;
  s32 s_overlimit_time, s_overlimit_actc, s_overlimit_time_keep, s_overlimit_actc_keep;
  s32 s_speed_down_time, s_speed_down_actc;
  s32 s_floating_time, s_floating_actc;
  s32 s_immunity_time, s_immunity_actc;
  s32 s_avoid_time, s_avoid_actc;
  s32 force_lock_smf;
  s32 encount_group;
  f32 attack_pos[4];
  _BATTLE_OBJECT* obj;
  _BONBON_WORK* bonwork;  // null: every bonbon flag clear
  _BTL_CHARA_STATE* bon_catch;
  _BTL_TGT_WORK t;
  // State visuals and their end words.
  _EFFECT_PLAY_WORK *eff_shield, *eff_sleep, *eff_poison, *eff_paralysis, *eff_seal, *eff_confusion, *eff_blindness, *eff_overlimit, *eff_speed_down, *eff_atk_up, *eff_def_all;
  s32 _eff_shield, _eff_sleep, _eff_poison, _eff_paralysis, _eff_seal, _eff_confusion, _eff_blindness, _eff_overlimit, _eff_speed_down, _eff_atk_up, _eff_def_all;
  s32 press_die_time;
  _BTL_DMG_NUM_WORK* num;
};

struct _BTL_DIR_LIGHT {
  f32 dir[4][3];
  f32 color[4][3];
  f32 amb[4];
};

struct _BATTLE_OBJECT {
  _BATTLE_OBJECT *prev, *next;
  _PS2_MODEL* mdl;
  _PS2_MOTION* mot;
  _PS2_MOTION_LIST* mol;
  s32 motnum;
  _OBJ_MOTLNK motlnk;
  f32 f, f_prev;
  f32 dance_f;
  f32 fspd;
  void (*drawfunc)(_BATTLE_OBJECT*);
  _BHIT_INFO* bh;
  s32 obj_stat;
  _OBJECT_DATA_PACK* data;
  _EFFECT_PLAY_WORK* eff;
  s32 eff_back;
  f32 pos_tmp[4], pos[4], draw_shift[4];
  s32 rot[4];
  f32 scale_tmp[4], scale[4];
  f32 color[4], light_scale[4], fill_col[4];
  f32 tgt_pos[4], tgt_pos2[4], tgt_pos3[4];
  f32 obj_pos[4][4];
  s32 obj_id[4];  // nodes "Frame_a", "Frame_b", "Frame_c", "Frame_root"; -1 missing
  s32 fill_mode;
  u32 shadow_col;
  f32 shadow_alpha;
  f32 shadow_pos[4];
  u32 outline_col;
  s32 sound_hd;
  u32 add_prim_z;
  _BTL_DIR_LIGHT dir_light;
  f32 uv[2], uv_spd[2];
  s32 stat;  // 0x1 in play
  s32 model_id;
  s32 x, y, z;  // grid slot
  _TsSys* tp;
  void* tp_data;
  _BTL_CHARA_STATE* bw;
  _BTL_CHARA_STATE _bw;
  _ENE_PARAM_WORK ene_param_work;
  s32 held;  // what its entry holds (btl_held:: in battle/btl_entry.h)
};

struct _BATTLE_OBJECT_ROW {
  _BATTLE_OBJECT F[BTL_ROW_F], C[BTL_ROW_C], B[BTL_ROW_B];
};
struct _BATTLE_OBJECT_TBL {
  _BATTLE_OBJECT_ROW tbl[BTL_TIERS];
  _BATTLE_OBJECT S[BTL_S_MAX];
  _BATTLE_OBJECT pc[BTL_PC_MAX];
  _BATTLE_OBJECT aura;
};

// The battle entry: which enemy (and which encounter group) on each slot.
struct _BTL_ENTRY_ROW {
  s32 F[BTL_ROW_F], C[BTL_ROW_C], B[BTL_ROW_B];
  s32 FG[BTL_ROW_F], CG[BTL_ROW_C], BG[BTL_ROW_B];
};
struct _BTL_ENTRY {
  _BTL_ENTRY_ROW tbl[BTL_TIERS];
  s32 S[BTL_S_MAX], SG[BTL_S_MAX];
  s32 aura, auraG;
  s32 model_list[8];
  s32 model_free[8];
  s32 model_free_pc[BTL_PC_MAX];
  s32 first_attack_type[BTL_GROUP_MAX], first_attack_par[BTL_GROUP_MAX];
  s32 first_attack;
  s32 flag;  // 0x1 an ordinary enemy placed, 0x2 a gimmick enemy placed
};
inline constexpr s32 BTL_ENTRY_ORDINARY = 0x1, BTL_ENTRY_GIMMICK = 0x2;

// The battle result.
struct _BTL_RESULT {
  s32 ene_c, money, experience, item_c, flag, flag2;
  s16 item[BTL_RESULT_MAX];
  s16 item_type_c;
  s16 item_type[BTL_RESULT_MAX], item_type_num[BTL_RESULT_MAX];
  char* item_type_name[BTL_RESULT_MAX];
  s32 lv_up_no[BTL_PC_MAX], lv_up_id[BTL_PC_MAX], lv_new[BTL_PC_MAX], lv_old[BTL_PC_MAX];
  _ENE_PARAM_WORK* ene[BTL_RESULT_MAX];
  s32 ene_stat[BTL_RESULT_MAX];
};

struct _BTL_EF_CAM {
  f32 pos[4], rot[4];
};

struct _BTL_SYS {
  s32 init, draw;
  s32 active_pc;
  _BTL_CHARA_STATE* active_pc_stat;
  s32 tgt_x, tgt_y, tgt_z;
  s32 bonbon_pow;
  f32 bonbon_shot_pow;
  s32 bonbon_x, bonbon_y, bonbon_type;
  s32 action_smf, ene_smf, btl_eff_smf, pc_die_smf;
  s32 timer_wait, auto_fail;
  s32 sp_battle, sp_battle_work;
  _TsSys* tp;
  s32 cur_x, cur_y, cur_z, cur_w;
  f32 cur_spd;
  s32 cur_time;
  f32 cur_dis;
  f32 prev_cam_pos[4], prev_cam_rot[4];
  s32 first_attack;
  s32 ene_stop_action[BTL_GROUP_MAX][6];
  _BATTLE_OBJECT *tgt, *prev_tgt;
  _BTL_CHARA_STATE pc_stat[BTL_PC_MAX];
  _PC_PARAM_BLOCK pc_stat_up[BTL_PC_MAX];
  _BONBON_WORK* bonwork[BTL_PC_MAX];
  _TsSys* pc_tp[BTL_PC_MAX];
  _BTL_RESULT result;
  s32 btl_dmg_num_work_c;
  _BTL_DMG_NUM_WORK btl_dmg_num_work[BTL_TGT_MAX];
  s32 cam_tgt_cam_type, cam_tgt_y;
  f32 cam_tgt_pos_tmp[4];
  _CAMERA cam;
  f32 ef_cam_c, ef_cam_end, ef_cam_wait, ef_cam_opt;
  _BTL_EF_CAM ef_cam;
  void* boss;
  s32 break_item_c;
  ITEM_PARAM_SHEET_TAG* break_item[BTL_BREAK_ITEM_MAX];
};

extern _BTL_SYS bsys;
extern _BATTLE_OBJECT_TBL battle_obj_tbl;
extern _BATTLE_OBJECT btl_obj_root;  // sentinel of the ring of objects in play
extern _BTL_ENTRY def_btl_entry;
extern s32 ACTION_ENERGY_MAX;
// An energy value held to -ACTION_ENERGY_MAX .. ACTION_ENERGY_MAX.
inline s32 btl_energy_clamp(s64 e) {
  return s32(e < -ACTION_ENERGY_MAX ? -ACTION_ENERGY_MAX : e > ACTION_ENERGY_MAX ? ACTION_ENERGY_MAX : e);
}
extern _BATTLE_OBJECT* btl_obj_enum[BTL_ENE_ENUM_MAX];
extern s32 btl_obj_enum_c;
extern _BTL_CHARA_STATE* pc_stat_enum[BTL_PC_MAX];
extern s32 pc_stat_enum_c;

// The ring: a fresh object is its own ring; entering appends at the tail
// (before the sentinel); releasing unlinks and leaves it its own ring.
void btl_obj_ring_init(_BATTLE_OBJECT* o);
void btl_obj_ring_add(_BATTLE_OBJECT* o);
void btl_obj_ring_del(_BATTLE_OBJECT* o);
// Clears the ring to the lone sentinel.
void btl_obj_ring_reset();

// Slot positions.
extern const f32 pos_PC[BTL_PC_MAX][4];
extern const f32 pos_F[BTL_TIERS][BTL_ROW_F][4];
extern const f32 pos_C[BTL_TIERS][BTL_ROW_C][4];
extern const f32 pos_B[BTL_TIERS][BTL_ROW_B][4];
extern const f32 pos_S[BTL_S_MAX][4];
extern f32 camera_pos[4];
// World position of grid slot (x, y, z) into dst[0..2]; dst[3] is left as
// it was. y >= 3 is an S slot (z ignored); z 0 row F, 1 row C, any other B.
// Indices are not checked: callers keep to the slot table.
void battle_pos_get(f32* dst, s32 x, s32 y, s32 z);
void battle_pos_get_pc(f32* dst, s32 slot);
void dbg_battle_camera_pos_get(f32* dst);
