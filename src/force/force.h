// The force runtime: one cooperative task per running force, started for a
// party member, an ally, an enemy or the aura, that runs the force's
// choreography from force_tbl, meters its hits out over frames, locks its
// targets and reports its end to the acting character. The choreographies
// call the common steps declared here. See docs/forces.md.
#pragma once
#include "base/types.h"
#include "battle/btl.h"
#include "force/force_if.h"

struct _TsSys;
struct _EFFECT_PLAY_WORK;
struct _BONBON_WORK;
struct _PS2_MODEL;
struct FORCE_PARAM_SHEET_TAG;

inline constexpr s32 FORCE_TBL_SIZE = 256;
inline constexpr s32 FORCE_TASK_SIZE = 16384;
inline constexpr s32 FORCE_HOLD_MAX = 8;  // effects held for later steps
inline constexpr s32 FORCE_BHIT_MAX = 4;  // hit volumes a force owns
inline constexpr s32 FORCE_DEFAULT_EFFECT = 165;  // force_eff_call's fallback entry
// GameFlag bits read here.
inline constexpr u32 FORCE_GF_RUNNING = 0x40, FORCE_GF_EFFECTS = 0x80;

struct _FORCE_WORK;
using ForceFunc = void (*)(_FORCE_WORK* w);

// The work of one running force. Everything a force points at from outside
// (effects, volumes, a flight, a bonbon hook, locks) is recorded here so
// that the done function can let it go whichever way the task ends.
struct _FORCE_WORK {
  _BTL_TGT_WORK _t;  // the caller's action work, copied at start
  _BTL_TGT_WORK* t;  // always &_t
  s32* act_endback;  // the caller's words; null once a newer force took them
  s32* eff_endback;
  _EFFECT_PLAY_WORK* end_back_eff;  // the bound effect whose end the copy's eff_endback reports
  s32 smf_no;
  _BTL_DMG_NUM_WORK num;
  // Effects held for later steps, each with its own end word: touched
  // only while that word is 0.
  _EFFECT_PLAY_WORK* hold[FORCE_HOLD_MAX];
  s32 hold_end[FORCE_HOLD_MAX];
  // Hit volumes it made (id on model), deleted at the end.
  u32 bhit_id[FORCE_BHIT_MAX];
  _PS2_MODEL* bhit_mdl[FORCE_BHIT_MAX];
  s32 bhit_c;
  // A live bonbon flight and the stop that ends it (set by whoever
  // launched it); null when none.
  void* shot;
  void (*shot_stop)(void* shot);
  // A bonbon work whose per-frame hook this force set.
  _BONBON_WORK* bon_hook;
  // A second action work of the force's own (_vq_malloc, freed at the end)
  // and a lasting effect whose end word is that work's eff_endback:
  // unhooked at the end while that word is 0.
  _BTL_TGT_WORK* second;
  _EFFECT_PLAY_WORK* second_eff;
  _TsSys* task;
  _FORCE_WORK* live_next;  // ring of running forces
};

// The follow record of force_eff_call / force_eff_call2.
struct _FORCE_EFF_CB {
  _BATTLE_OBJECT* obj;
  _EFFECT_PLAY_WORK* p;
  s32 null_id;  // 0..3, or -1: a fixed offset vec from the object position
  s32 type;     // 0 the null point, else projected onto the combatant's box
  f32 vec[4];
};

extern ForceFunc force_tbl[FORCE_TBL_SIZE];

// Starts the force of the action work t (a party member, an ally or an
// enemy): energy charged, a task under the battle effects' anchor. The
// caller waits for its act_endback.
void btl_eff_call(_BTL_TGT_WORK* t);
// The same for the aura: no charge, the aura's control task.
void aura_eff_call(_BTL_TGT_WORK* t);
void btl_force_ctrl(_TsSys* sys);
void btl_force_done(_TsSys* sys);
void aura_force_ctrl(_TsSys* sys);
void aura_force_done(_TsSys* sys);

// The choreography of force id: null for an empty entry (any id outside
// the table included).
ForceFunc force_func_of(s32 id);

// Common steps of the choreographies.
void force_bind_end_effect(_FORCE_WORK* w, _EFFECT_PLAY_WORK* p);
// Holds p for a later step; its slot, -1 when p is null or none is free.
s32 force_hold_effect(_FORCE_WORK* w, _EFFECT_PLAY_WORK* p);
// The held effect of slot k while it has not ended, else null.
_EFFECT_PLAY_WORK* force_held_effect(_FORCE_WORK* w, s32 k);
// Records a hit volume (id on mdl) for deletion at the end; 0 when full.
s32 force_own_bhit(_FORCE_WORK* w, u32 id, _PS2_MODEL* mdl);
void force_hit_step(_FORCE_WORK* w);
s32 force_hits_done(_FORCE_WORK* w);
void force_hit_loop(_FORCE_WORK* w);
s32 force_target_due(_FORCE_WORK* w, s32 i, s32 lead);
// The same two over an action work of the caller's own (the item effects
// meter their results in the item task, without a force work).
s32 force_work_hits_done(const _BTL_TGT_WORK* t);
s32 force_work_target_due(_BTL_TGT_WORK* t, s32 i, s32 lead);
// The empty-entry path: the results applied once, the actor released.
void force_apply_once(_FORCE_WORK* w);
// Targets the runtime works on: tgt_c held to 0..BTL_TGT_MAX.
s32 force_tgt_count(const _BTL_TGT_WORK* t);

// Hit timing.
void _act_force_timing_set2(_BTL_TGT_WORK* t, s32 pattern, s32 start, s32 tempo, s32 c, s32 dmg_tempo, s32 type2,
                            s32 root2, s32 start2);
// Locks.
void act_force_lock_start(_BTL_TGT_WORK* t);
void act_force_lock_end(_BTL_TGT_WORK* t);
// The actor's bonbon alphas by step while the caller is held, step_after
// once released, each within 0..1.
void act_force_bon_fade(_FORCE_WORK* w, _BTL_TGT_WORK* t, f32 step, f32 step_after);
void act_force_eff_scale(_BTL_TGT_WORK* t, _EFFECT_PLAY_WORK* p, s32 i, f32 xz_size, f32 y_size, s32 keep_y,
                         s32 keep_base);

// Geometry.
void box_wh_cross_pos(f32 dst[4], const f32 root[4], const f32 toward[4], const f32 pos[4], s32 rot, f32 w, f32 h);
// Half-sizes of bw's box (w along x, h along z), grown by add.
void force_box_half(const _BTL_CHARA_STATE* bw, f32 add, f32* w, f32* h);
// Height of bw's box: an enemy's box_y, 10 for anyone else.
f32 force_box_height(const _BTL_CHARA_STATE* bw);
// World position of node `name` of bw's model (w 1); (0, 0, 0) without a
// combatant, object, model or node.
void force_node_pos(const _BTL_CHARA_STATE* bw, const char* name, f32 v[4]);
void null_posBOX2(_BATTLE_OBJECT* obj, f32 dst[4], const f32 pos[4], const f32 toward[4], f32 add);
f32* act_force_null_posBOX(_BTL_TGT_WORK* t, const char* name, s32 i, f32 add);
f32* act_force_null_posBOX2(_BTL_TGT_WORK* t, const char* name, s32 i, const f32 toward[4], f32 add);

// Force-pack effects that follow a combatant (force_eff_call: force/force_if.h).
_EFFECT_PLAY_WORK* force_eff_call2(_BTL_CHARA_STATE* bw, const f32 pos[4], s32 id);
void force_eff_call_ctrl(_EFFECT_PLAY_WORK* p);
void force_eff_call_done(_EFFECT_PLAY_WORK* p);

// Item effects (force/f_item.cpp), each on the struck combatant _w; those
// of forces 150, 151, 153, 154, 158 and 160 hold the calling item task
// their frames. pos is the impact position.
void f150_func(_BTL_CHARA_STATE* _w);
void f151_func(_BTL_CHARA_STATE* _w);
void f152_func(_BTL_CHARA_STATE* _w);
void f153_func(_BTL_CHARA_STATE* _w);
void f154_func(_BTL_CHARA_STATE* _w);
void f155_func(_BTL_CHARA_STATE* _w);
void f156_func(_BTL_CHARA_STATE* _w);
void f158_func(_BTL_CHARA_STATE* _w);
void f160_func(_BTL_CHARA_STATE* _w);
// Item 75: one of five visuals at random; the force row that goes with it.
FORCE_PARAM_SHEET_TAG* f075_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
// Items whose results are metered over frames in the calling task (t
// computed): 155 spreads out from the main target, 171 comes back to the
// thrower as a bonbon. Both return once every hit has landed.
void f155_func_qx(_BTL_TGT_WORK* t);
void f171_func_qx(_BTL_TGT_WORK* t);
// The visuals after the results: f901 on the thrower (force 33), the
// others on the struck one (forces 59, 60, 164, 165), each only when the
// results changed its state bit (stat_cng 0x20, 0x800, 0x40, 0x80).
void f901_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
void f902_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
void f900_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
void f164_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
void f165_func(_BTL_CHARA_STATE* _w, const f32 pos[4]);
// Status visuals (force/f_status.cpp): the lasting effect of poison, seal,
// confusion, attack up and defence in its slot of _w, its end word hooked.
// A status slot's effect let go (faded while its end word is 0, else only
// forgotten); a new one played at pos into the slot with its end word
// (null and the slot empty when the entry is missing).
void force_slot_drop(_EFFECT_PLAY_WORK*& slot, s32& end);
_EFFECT_PLAY_WORK* force_slot_fill(_EFFECT_PLAY_WORK*& slot, s32& end, s32 entry, const f32 pos[4]);
void f302_func(_BTL_CHARA_STATE* _w);
void f304_func(_BTL_CHARA_STATE* _w);
void f305_func(_BTL_CHARA_STATE* _w);
void f307_func(_BTL_CHARA_STATE* _w);
void f309_func(_BTL_CHARA_STATE* _w);

// The name of a combatant in trace lines ("pc 0", "ene 4 0 0", "none").
const char* force_who(const _BTL_CHARA_STATE* bw, char* buf, s32 n);
// Running forces (tests and the bench).
s32 force_live_count();
// force_tbl made again from the rows.
void force_tbl_fill();
// Tests: the table from its rows, no running force remembered.
void force_test_reset();
