// What the main program calls of the effect system: the effect player
// (effect/effect_play.cpp) and the particle sets. Packs, effect files and
// their elements are effect_res.h. docs/effects.md.
#pragma once
#include "base/types.h"
#include "effect/effect_res.h"

struct _RESOURCE_WORK;
struct _OBJECT;
struct _TsSys;
struct _BATTLE_OBJECT;
struct _PS2_MODEL;
struct _PS2_MOTION;
struct _PRIM_LIST;

// Bits of a player work's flag.
enum : u32 {
  EFF_SETUP = 0x1,          // the first control step has run
  EFF_VISIBLE = 0x2,        // active: while clear nothing is drawn and the effect ends (loop: restarts)
  EFF_BREAK = 0x4,          // let it finish: nothing starts any more, tracks and moves stop
  EFF_BATTLE = 0x10,        // a battle effect: runs only while GameFlag 0x80 is raised
  EFF_LOOP = 0x40,          // models drawn past their end, particles pending, the frame restarts
  EFF_DIRECT_ALPHA = 0x80,  // translucent models by constant alpha in their own lists
  EFF_BREF_SCALE = 0x100,   // particle effects bound with bref_scl
  EFF_PLAYER_LIGHT = 0x200, // the field's player lights on the models
  EFF_FRAME_HOLD = 0x400,   // the draw step does not advance the frame
  EFF_STOP = 0x8000,        // the task ends at its next control step
  EFF_PRIM_Z = 0x10000,     // models sorted at the attached object's depth
  // Callers' own marks, never read or set by the player.
  EFF_END_CB1 = 0x10000000,
  EFF_END_CB2 = 0x20000000,
  EFF_END_CB0 = 0x40000000,
  EFF_END_CB_MASK = 0x70000000,
  EFF_VIEWER = 0x80000000u,  // played by the viewer: its frame may be stepped by hand
};

// Bits of an element's flag.
enum : u32 {
  EFA_STARTED = 0x1,      // its frame_1 was reached
  EFA_NODE = 0x2,         // position follows the link node
  EFA_FIXED = 0x4,        // _lpos is a world position
  EFA_SNAP = 0x8,         // snapshots pending, taken when the element starts
  EFA_SNAP_POS = 0x10,
  EFA_SNAP_ROT = 0x20,
  EFA_SNAP_SCL = 0x40,
  EFA_NO_NODE = 0x400,    // link node not found: lobj is the attached object's position
  EFA_SHADOW = 0x10000,
  EFA_OUTLINE = 0x20000,
  EFA_WORLD = 0x40000,    // drawn at the origin instead of the effect position
  EFA_SHADOW_RAW = 0x80000,  // shadow alpha not scaled by the element alpha (callers' bit)
  EFA_FINISHED = 0x80000000u,
};

// Letters of a link record's command.
enum : char {
  EFL_POS_FIXED = 'P', EFL_POS = 'p', EFL_ROT_FIXED = 'R', EFL_ROT = 'r', EFL_SCL_FIXED = 'S', EFL_SCL = 's',
  EFL_ROT_SNAP = 'B', EFL_ROT_SNAP2 = 'b',
};

// The state of one element (model, ptc, swave or particle effect).
struct _EFFECT_ARG {
  f32 pos[4];
  f32 scl[4];
  f32 rot[4];  // degrees
  f32 col[4];  // the element colour; col[3] its alpha
  // The link node: a model node (_PS2_OBJ), or with EFA_NO_NODE the attached
  // object's position; only its first three floats are read as a position.
  void* lobj;
  f32* lscl;
  s32* lrot;
  EFF_LINK* link;
  f32 _lpos[4];
  f32 _lscl[4];
  s32 _lrot[4];
  u32 flag;
  f32 tgtz;    // forward push
  f32 shadow;  // shadow alpha
};

// The state of one move-toward-target record.
struct _EFFECT_TGTZ_ARG {
  f32 tgt_pos[4];
  f32 st_pos[4];
  f32 move_obj_ori[4];
  f32 null_obj_ori[4];
  _PS2_MODEL* null_mdl;
  _PS2_MOTION* null_mot;
  s32 null_id;  // -1: inactive
  f32 pos_scl;
  _EFFECT_ARG* move_arg;
  void* move_obj;  // an _OBJECT or a _BATTLE_OBJECT
};

struct _EFFECT_PLAY_WORK;
using EffectHook = void (*)(_EFFECT_PLAY_WORK* w);

// One playing effect. Callers may set, before its first step: obj or
// btl_obj, eff_back, the hooks, user, the flag bits 0x40 .. 0x10000 and
// their marks, bref_scl, shadow_pos, col, and pos/rot/scl at any time.
struct _EFFECT_PLAY_WORK {
  f32 pos[4];
  f32 scl[4];
  s32 rot[4];  // 65536 to a turn
  f32 bref_scl[4];
  f32 col[4];  // col[3]: the effect alpha
  f32 pos_tmp[4], scl_tmp[4];
  s32 rot_tmp[4];
  _EFFECT_FILE_WORK* effect;
  _PS2_MODEL* model[kEffModelMax];
  _EFFECT_ARG model_arg[kEffModelMax];
  void* ptc[kEffPtcMax];
  _EFFECT_ARG ptc_arg[kEffPtcMax];
  void* swave[kEffSwaveMax];
  _EFFECT_ARG swave_arg[kEffSwaveMax];
  s32 bref_id[kEffBrefMax];
  _EFFECT_ARG bref_arg[kEffBrefMax];
  s32 se3d_id[kEffSe3dMax];  // -1 not started, -2 stopped for good
  s32 se_id[kEffSeMax];
  _EFFECT_TGTZ_ARG tgtz_arg[kEffTrackMax];
  s32 frame;
  u32 flag;
  s32* eff_back;  // set to 1 (and forgotten) when the effect ends or starts fading
  _OBJECT* obj;
  _BATTLE_OBJECT* btl_obj;
  f32 fade_end_val;  // alpha taken off per frame while fading
  EffectHook ctrl, fade, draw, done;
  _OBJECT* user;  // the caller's
  f32 shadow_pos[4];  // w: shadow mode
};

void CC_EFM_EffectScene(s32 n);
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 permanent);

// Plays the pack's file `name`, or with name null the file of entry index n
// (an entry of size 0 gives null). Null when the pack's data is not loaded
// or the file is not ready. opt is not used.
_EFFECT_PLAY_WORK* effect_play_pac(_RESOURCE_WORK* pack, const f32 pos[4], const s32 rot[4], s32 opt,
                                   const char* name, s32 n);
// The same for an effect file record; null unless it is ready.
_EFFECT_PLAY_WORK* effect_play_res(_RESOURCE_WORK* file, const f32 pos[4], const s32 rot[4], s32 opt);
// The task group of the next play only.
void effect_play_tp(_TsSys* group);
// The stops accept null.
void effect_break(_EFFECT_PLAY_WORK* w);
void effect_stop(_EFFECT_PLAY_WORK* w);
// Fades the effect alpha out over `frames`, then stops it; 0 or fewer
// frames, or an alpha at or below 0, stop it at once. *eff_back is set now.
void effect_fade_stop(_EFFECT_PLAY_WORK* w, s32 frames);
// Stops every running sound of the effect for good.
void effect_fade_stop_se(_EFFECT_PLAY_WORK* w);
// Ends every effect player of both effect groups.
void effect_all_free();

// The developers' viewer: plays "effects/bin/NAME.bin" (NAME cut at ".bin";
// at most kEffectViewerName - 1 bytes are taken).
inline constexpr s32 kEffectViewerName = 64;
void effect_play_viewer(const char* name);
// Asks the next viewer task to end every effect first; viewer characters
// watching the request release themselves.
void effect_all_free_viewer();
extern s32 effect_all_free_viewer_c;

// Tasks and steps of a player (exposed for tests and the bench).
void effect_play_ctrl(_TsSys* tp);
void effect_play_draw(_TsSys* tp);
void effect_play_done(_TsSys* tp);
void effect_play_viewer_ctrl(_TsSys* tp);
void effect_play_viewer_done(_TsSys* tp);
s32 play_stat_check(const _EFFECT_PLAY_WORK* w);
// Multiplies the element's translation, rotation and scale onto the current matrix.
void set_TRS(const _EFFECT_PLAY_WORK* w, const _EFFECT_ARG* arg);
void set_lwone(_EFFECT_ARG* arg, s32 y_opt);
// The element state of an element id (a particle effect wins over a model,
// then ptc, then swave); its record's frames into frames[2] when given.
// Null, with lines on the error buffer, for an unknown id.
_EFFECT_ARG* find_common_arg_tag(_EFFECT_FILE_WORK* file, _EFFECT_PLAY_WORK* w, s32 id, s16* frames);
void _effect_fade_stop(_EFFECT_PLAY_WORK* w);

// The primitive list the particle effects are drawn into from now on.
void effect_sys_set_prim(_PRIM_LIST* list);
_PRIM_LIST* effect_sys_prim();

// Tests: forgets the viewer's request and the next play's group.
void effect_play_test_reset();
