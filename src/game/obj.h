// Field objects: the record and its ring (newest first after ObjectRoot),
// creation and release, the operations on all objects, the control pass and
// its hooks (game/obj.cpp, game/obj_ctrl.cpp), and the object motions
// (game/obj_mot.cpp). See docs/objects.md.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _PS2_MODEL;
struct _PS2_MOTION;
struct _PS2_MOTION_LIST;
struct _OBJECT_DATA_PACK;
struct _FLD_ENV;
struct _FLD_SLOT;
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

// Bits of stat.
enum : u32 {
  OBJ_STAT_VISIBLE = 0x1,         // drawn; motion effects play only then
  OBJ_STAT_WALL = 0x2,            // collides with the attribute map's walls
  OBJ_STAT_FLOOR = 0x4,           // kept on the floor every control frame
  OBJ_STAT_SOLID = 0x8,           // object-to-object collision
  OBJ_STAT_SHADOW = 0x20,         // casts a shadow
  OBJ_STAT_PLACED = 0x100,        // set by obj_create_set
  OBJ_STAT_ALPHA_SCALE = 0x200,   // alpha scaled by ObjAlphaScale
  OBJ_STAT_NO_CLIP = 0x400,       // the visibility test always passes
  OBJ_STAT_DRAWN = 0x800,         // drawn in this frame
  OBJ_STAT_BLOCKED = 0x1000,      // the last move step was stopped by an object
  OBJ_STAT_DOORS = 0x2000,        // opens doors it runs into
  OBJ_STAT_EXITS = 0x4000,        // triggers exits it runs into
  OBJ_STAT_NO_CHECK = 0x10000,    // skipped by the talk search
  OBJ_STAT_UV_SCROLL = 0x20000,   // texture scroll by uv
  OBJ_STAT_CONST_COLOR = 0x40000, // the full colour is the constant colour
  OBJ_STAT_OUTLINE = 0x80000,
  OBJ_STAT_OUTLINE_VAR = 0x100000,
  OBJ_STAT_TILT = 0x200000,       // always tilts to the floor slope
  OBJ_STAT_NEAR_FADE = 0x400000,  // fades near the camera
  OBJ_STAT_TALK = 0x800000,       // may be talked to
  OBJ_STAT_LEADER = 0x1000000,    // party leader (the player)
  OBJ_STAT_PARTY = 0x2000000,     // party member following the leader
  OBJ_STAT_RUN_TILT = 0x4000000,  // tilts to the slope while running
  OBJ_STAT_MOVED = 0x8000000,     // set by every move step
  OBJ_STAT_EVENT = 0x20000000,    // event mode
  OBJ_STAT_NO_DRAW = 0x40000000,  // left out of the draw pass
  OBJ_STAT_DRAW_FIRST = 0x80000000u,
  OBJ_STAT_SET = 0x30B,           // what obj_create_set adds before it shows the object
};
// Bits of scp_stat read by the game core.
enum : u32 {
  OBJ_SCP_HOVER_OWN_MOT = 0x20,  // a party member plays its own walk and run on the hover ride
  OBJ_SCP_HOVER = 0x40,          // riding the hover board
  OBJ_SCP_RUN = 0x80,            // run motion chosen
  OBJ_SCP_NO_FAR_CUT = 0x200,    // no distance cut-off
  OBJ_SCP_PRIM_LIST2 = 0x400,    // second transparent primitive list
  OBJ_SCP_TALK_POSE = 0x800,     // pose kept up to date while invisible
};

inline constexpr s32 OBJ_MAX = 64;          // live objects at most
inline constexpr s32 OBJ_MODULE_STACK = 0x2000;  // stack of an object's module task
inline constexpr f32 OBJ_LINK_SPD = 0.25f;  // default weight step of a motion fade
// Motion numbers with a fixed role.
enum : s32 { OBJ_MOTNUM_STAND = 101, OBJ_MOTNUM_WALK = 102, OBJ_MOTNUM_RUN = 103 };

extern _OBJECT ObjectRoot;  // ring head
extern _OBJECT* Player1;
extern _OBJECT* Player2;
extern _OBJECT* MapObject;          // the object whose lights the shadows follow
extern s32 total_obj_max;           // live objects
extern s32 obj_all_release_flag;    // 1 while obj_all_release runs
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

// Creation and release. obj_create2 and obj_create_set yield while the
// object data loads: tasks only. Null when 64 objects live or the data
// cannot be had.
_OBJECT* obj_create(s32 id);
_OBJECT* obj_create2(s32 id, s32 model_id);
_OBJECT* obj_create_set(s32 id, s32 model_id, s32 group, const f32 pos[4], s32 rot);
void obj_release(_OBJECT* obj);  // a released object (dest 1) or null is left alone
void obj_id_release(s32 id);
void obj_all_release();
// Two records of the object code (null when none); whoever frees one also
// clears its pointer.
extern void* maze_work;
extern void* maze_work2;

// On every object.
void obj_stat_del(u32 mask);
void obj_stat_clr();
void obj_set_height_all();
void obj_pos_push_all();
void obj_pos_pop_all();

// The per-pass object control and the per-frame object drawing, called by
// the game's hooks (game/game.h), and the control pass's hooks.
void obj_ctrl_update();
void obj_draw_update();
// The object pass of the drawing (game/obj_draw.cpp): floor tilt, fades,
// depth order, view test and each object's model. obj_bbox_test is
// non-zero when the object is to be drawn; with opt it also fades the
// object in the field's far band.
void obj_draw();
void _obj_draw(_OBJECT* obj);
s32 obj_bbox_test(_OBJECT* obj, s32 opt);
void obj_effect_play(_OBJECT* obj);
void obj_floor_effect(_OBJECT* obj);
s32 obj_se_change(_OBJECT* obj, s32 se);
// The next-map read-ahead near an exit (game/map_next.cpp), once per pass.
void map_next_read();
// The current field when its slot is installed and the given switch (ctrl,
// draw) is on, else null.
_FLD_ENV* obj_active_field(s32 _FLD_SLOT::*sw);

// Motions (game/obj_mot.cpp).
s32 motnum_fill(_OBJECT* obj, s32 n);
void obj_motion_set(_OBJECT* obj, s32 n);
void obj_motion_set2(_OBJECT* obj, s32 n);
void obj_motion_link(_OBJECT* obj, s32 n);
void obj_motion_linkf(_OBJECT* obj, s32 n, f32 f);
void obj_motion_linkf2(_OBJECT* obj, s32 n, f32 f);
void obj_motion_linkf_spd(_OBJECT* obj, s32 n, f32 f, f32 spd);
void obj_motion_linkf_spd2(_OBJECT* obj, s32 n, f32 f, f32 spd);
s32 obj_motion_end_check(_OBJECT* obj);
void obj_motion_wait(_OBJECT* obj);  // yields: tasks only
void obj_motion_update(_OBJECT* obj);
void obj_motion_draw(_OBJECT* obj);
s32 CalcMotionObject(_OBJECT* obj);

// ---- Movement (game/obj_move.cpp, game/obj_party.cpp, game/obj_pad.cpp) ----
// Sliding floors: distance and pad factor when the field names no row, and
// the rows a field's spare value 1 chooses.
extern f32 g_walk_v1;  // 9.0
extern f32 g_walk_k;   // 6.0
extern const f32 g_walk_tbl[4][2];
// The first other solid object obj would touch after moving by (mx, my, mz).
_OBJECT* obj_check_obj(_OBJECT* obj, f32 mx, f32 my, f32 mz);
// The move step: 1 when the move was made, 0 when refused or cut.
s32 obj_move_calc(_OBJECT* obj, f32 mx, f32 my, f32 mz, s32 rot_set, s32 smooth);
// Trail index used for the member behind o1, -1 when the trail is too short.
s32 party_move_n(void* scp_work, f32 dst[4], _OBJECT* o1, s32 n1, f32 total);
void party_fade_ctrl(_TsSys* task);
// Ends the fade task of a member being released.
void party_fade_release(_OBJECT* obj);
s32 obj_pad_move_get(_OBJECT* obj, f32 dst[4]);
// 0 no movement, 1 moved by the pad, 2 moved by a sliding floor only.
s32 obj_pad_move(_OBJECT* obj, s32 rot_set);
s32 obj_turn(_OBJECT* obj, const f32 target[4], s32 turn_speed, s32 turn_lower_limit);
s32 obj_turn_move(_OBJECT* obj, const f32 move_pos[4], f32 move_speed, f32 turn_move_speed, s32 turn_speed,
                  s32 turn_lower_limit, s32 smooth, s32 mode, s32 opt);
s32 obj_pos_move(_OBJECT* obj, const f32 target[4], f32 speed, s32 smooth, s32 rot_set);
struct _ATB_KAB;
_ATB_KAB* u_obj_check_wall(_OBJECT* obj);
_OBJECT* obj_find_id(s32 id);
f32 obj_distanceD2(const _OBJECT* obj, const _OBJECT* obj2);
void obj_get_move_pos(f32 dst[4], const _OBJECT* obj, s32 ang, f32 dist);
