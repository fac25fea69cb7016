// The field-object record and its ring. Creation, release and the control
// pass come with the field-object unit; so far the record, the ring head
// and the player pointers exist, for the scene change and the game flow.
#pragma once
#include "engine/types.h"

struct _TsSys;
struct _PS2_MODEL;
struct _PS2_MOTION;
struct _PS2_MOTION_LIST;
struct _OBJECT_DATA_PACK;
struct _OBJECT;
using _OBJ_FUNC = void (*)(_OBJECT*);

struct _OBJ_DIR_LIGHT {
  f32 dir[3][4];
  f32 color[3][4];
  f32 amb[4];
};

struct _OBJ_MOTLNK {
  _PS2_MOTION* p;
  _PS2_MOTION* p_m;
  f32 f, t, spd;
  s32 pad[3];
};

struct _OBJECT {
  _OBJECT* next;
  _OBJECT* prev;
  void* scp_work;     // script work; the leader's follower trail
  s32 scp_prev_rot;
  void* scp_tbl;      // character-list entry the object was made from
  s16 id, model_id, group, pad;
  s32 sound_hd;
  u32 stat, scp_stat, stat_tmp;
  f32 speed, friction;
  f32 move[4], inertia[4];
  f32 r;              // also the radius
  f32 shadow;
  s32 atb_index;      // floor triangle, -1 unknown
  s8 attrib;
  u8 floor_stat, shadow_col, dmy;
  s32 shadow_type;
  f32 pos[4], draw_shift[4];
  s32 rot[4];
  f32 scale[4], color[4], light_scale[4];
  f32 prev_pos[4], prev_pos2[4];
  f32 jump_pos[4], jump_pos_cam[4];
  f32 pad_move[4], floor_move[4], pos_tmp[4];
  u32 outline_col;
  f32 fill_col[4];
  s32 fill_mode;
  f32 near_alpha;
  u32 add_prim_z;
  _OBJ_DIR_LIGHT dir_light;
  f32 uv[2], uv_spd[2];
  _PS2_MODEL* mdl;
  _PS2_MODEL* mdl_ori;
  _PS2_MOTION* mot;
  _PS2_MOTION* mot_m;
  _PS2_MOTION_LIST* mol;
  _PS2_MOTION_LIST* mol_m;
  s32 motnum;
  _OBJ_MOTLNK motlnk;
  f32 f, f_prev, fspd;
  _OBJ_FUNC drawfunc;
  void* drawfunc_work;
  s32 drawfunc_work_chk;
  _OBJ_FUNC drawfuncB;
  _TsSys* tp;
  _TsSys* tp_scp;
  void* eff;
  s32 eff_back;
  _OBJECT_DATA_PACK* data;
  void* user;
  _OBJECT* hit_obj;
  s32 turn_mot;
  s32 smooth_move_c, smooth_move_f;
  f32 char_r, talk_r, talk_a, jump_height;
  s32 move_frame;
  s32 release_time;   // control tick of the release
  s32 dest;           // 1 once released
  f32 far_fadeout;
  s32 floor_effect_work[4];
  void* func_zz;
};

enum : u32 {
  OBJ_STAT_VISIBLE = 0x1,
  OBJ_STAT_LEADER = 0x1000000,
  OBJ_STAT_PARTY = 0x2000000,
};

extern _OBJECT ObjectRoot;  // ring head
extern _OBJECT* Player1;
extern _OBJECT* Player2;
// Alpha factor of objects whose stat has 0x200; every scene change sets 1.0.
extern f32 ObjAlphaScale;

// The party leader's script work: the follower trail, newest point first,
// each {x, y, z, facing as a float}. GameEnv keeps a copy for saving
// (move_pos, move_pos_max).
inline constexpr s32 OBJ_TRAIL_MAX = 256;
struct _OBJ_TRAIL {
  f32 tmp_pos[OBJ_TRAIL_MAX][4];
  s32 tmp_pos_c;
  s32 tmp_pos_max;  // valid points, 0..256
};

// The per-pass object control and the per-frame object drawing, called by
// the game's hooks (game/game.h).
void obj_ctrl_update();
void obj_draw_update();
