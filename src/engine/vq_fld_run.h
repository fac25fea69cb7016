// Fields at run time: the tracks and the frame update (vq_fld_track.cpp),
// the draw pass with the field and player lights (vq_fld_draw.cpp), part
// queries and display switches (vq_fld_part.cpp) and doors (vq_fld_door.cpp).
// Every operation accepts a null field. Main thread only.
#pragma once
#include "engine/s_system.h"
#include "engine/vq_fld.h"

struct _PS2_MODEL;
struct _PS2_OBJ;

// ---- shared light and fog state, written by the tracks, applied by the draw pass ----

enum : s32 {
  FLD_LIGHT_DIRECTIONAL = 1,
  FLD_LIGHT_COLOUR_ONLY = 2,
  FLD_LIGHT_SPOT = 3,
  FLD_LIGHT_OFF = 100,  // any type other than 1, 2, 3 is off; the tracks write 100
};

struct _FLD_LIGHT {
  f32 pos[4];
  f32 dir[4];
  f32 amb[4], diffuse[4], spec[4];
  s32 type;  // FLD_LIGHT_*
  s32 color_flag;
  f32 spot_s;  // spot exponent
  f32 spot_c;  // cosine of the cut-off angle
  f32 ka, kb, kc;
  s32 pad;
};

enum : s32 { FLD_FOG_ON = 0x1 };

struct _FLD_FOG_ENV {
  f32 color[4];
  f32 nz;  // start
  f32 fz;  // end
  s32 flag;  // FLD_FOG_ON: fog this frame
  s32 reserve;
};

inline constexpr int FLD_LIGHTS = 8;
extern _FLD_LIGHT gMapLight[FLD_LIGHTS];
extern _FLD_LIGHT gPlayerLight[FLD_LIGHTS];
extern _FLD_FOG_ENV gMapFog;
extern _FLD_FOG_ENV gPlayerFog;
// Track units one update adds: 2, except inside fld_anim_frame_all (0) and
// a door's sub-field update (its own speed).
extern s32 g_fld_update_speed;
// The light set (0 to 4) the field light and fog tracks use; scene code
// writes it. A value outside the sets plays no tracks.
extern s16 g_fld_light_no;
// Fallback camera track; nothing writes it.
extern s32 g_fld_camera_no;

// ---- tracks (vq_fld_track.cpp) ----

// Called with the two keys enclosing the current frame and t in [0, 1).
using FldMotFunc = s32 (*)(const s32* key1, const s32* key2, f32 t, void* arg);

// One step of a track: the callback's result, or -1 for a finished track
// or one without keys.
s32 fld_motion_update(_FLD_MOT* mot, FldMotFunc func, void* arg);
s32 fld_pmv_func(const s32* key1, const s32* key2, f32 t, void* part);
s32 fld_seq_func(const s32* key1, const s32* key2, f32 t, void* part);
s32 fld_emv_func(const s32* key1, const s32* key2, f32 t, void* fld);
s32 fld_fog_func(const s32* key1, const s32* key2, f32 t, void* fog);
s32 fld_lgt_func(const s32* key1, const s32* key2, f32 t, void* light);
// Vertices of the meshes of object dst := shapes a + t x (b - a): positions
// and texture coordinates. False (nothing written) when dst, a or b is not
// an object with a mesh set or their meshes differ in layout.
bool blend_mesh(_PS2_OBJ* objects, s32 nobj, s32 dst, s32 a, s32 b, f32 t);

void fld_update(_FLD_ENV* fld);
void fld_update_emv(_FLD_ENV* fld);
void fld_update_pmv(_FLD_ENV* fld);
void fld_update_seq(_FLD_ENV* fld);
void fld_update_fog(_FLD_ENV* fld);
// fld_update_lgt is declared with the set-up (vq_fld.h).
void fld_update_plp(_FLD_ENV* fld);
void fld_anim_frame_all(_FLD_ENV* fld, s32 frame);
s32 fld_anim_frame(_FLD_ENV* fld, _FLD_OBJ* mobj, s32 frame);
void fld_set_camera_no(_FLD_ENV* fld, s32 no);
s32 fld_get_anim_frame(_FLD_ENV* fld, s32 end);
s32 fld_get_end_frame(_FLD_ENV* fld);
s32 fld_get_cur_frame(_FLD_ENV* fld);

// ---- drawing (vq_fld_draw.cpp) ----

u32 ColorToRGBA8888(const f32 c[4]);
void lgt_set(s32 no, const _FLD_LIGHT* lgt);
// fld_set_light is declared with the set-up (vq_fld.h).
void fld_set_player_light(_FLD_ENV* fld);
void fld_draw(_FLD_ENV* fld);
void _fld_draw(_FLD_ENV* fld);
f32 calc_vanish_dist(_FLD_OBJ* obj, _PS2_MODEL* model);
s32 fld_obj_alpha2(_FLD_OBJ* obj, f32 a);
s32 fld_obj_alpha_all(_FLD_ENV* fld, f32 a);

// ---- parts (vq_fld_part.cpp) ----

struct _FLD_FIND {
  _FLD_OBJ* mobj;
  char* name;  // model name; null ends a list
  s32 no;      // part index
  s32 uid;
  s32 common_id;
};
inline constexpr int FLD_FIND_MAX = 128;  // records of a fld_find_obj list, end record included

// A heap block of FLD_FIND_MAX records ended by a null name (the caller
// frees it with _vq_free); null when the heap has no room.
_FLD_FIND* fld_find_obj(_FLD_ENV* fld, const f32 pos[3], f32 r);
s32 fld_find_obj_uid(_FLD_ENV* fld, s32 uid, _FLD_FIND* out);
s32 fld_find_obj_name(_FLD_ENV* fld, const char* name, s32 uid_st, s32 uid_end, _FLD_FIND* p);
s32 fld_enum_obj_name(_FLD_ENV* fld, const char* name, _FLD_OBJ** tbl, s32 tbl_max);
s32 fld_enum_obj_uid(_FLD_ENV* fld, s32 uid, _FLD_OBJ** tbl, s32 max);
s32 fld_enum_unique(_FLD_ENV* fld, _FLD_OBJ** tbl_obj, _FLD_MDL_DATA** tbl_data, s32 max);
_FLD_OBJ* fld_obj_disp_by_name(_FLD_ENV* fld, const char* name, s32 sw);
s32 fld_obj_disp_by_uid(_FLD_ENV* fld, s32 uid, s32 sw);
void fld_obj_disp_and_atb_by_name(_FLD_ENV* fld, const char* name, s32 sw);
void fld_obj_disp_and_atb_by_uid(_FLD_ENV* fld, s32 uid, s32 sw);
void fld_group_disp(_FLD_ENV* fld, s32 grp, s32 sw);
void fld_obj_scale(_FLD_OBJ* mobj, f32 x, f32 y, f32 z);
void fld_set_pos(_FLD_ENV* fld, const f32 pos[3]);
f32 fld_get_yobi(_FLD_ENV* fld, s32 n);
void fld_pri_shift(_FLD_ENV* fld, s32 sw);
// The model record of a part, null when its mdl_id lies outside FMDL.
_FLD_MDL_DATA* fld_obj_data(_FLD_ENV* fld, const _FLD_OBJ* mobj);
// The model name of a part, null when it has none.
const char* fld_obj_name(_FLD_ENV* fld, const _FLD_OBJ* mobj);

// ---- doors (vq_fld_door.cpp) ----

inline constexpr s32 FLD_DOOR_ANIM_MAX = 28;  // key animations 0 to 27
struct _FLD_DOOR_ANIM {
  const _FLD_PMV_KEY* key;
  s32 nkey;
};
extern const _FLD_DOOR_ANIM door_anim_tbl[FLD_DOOR_ANIM_MAX];
struct _FLD_DOOR_SE {
  s32 common_id;
  s32 se_id;
};
extern const _FLD_DOOR_SE door_se_tbl[];
extern const s32 door_se_count;

struct _FLD_DOOR_WORK {
  _PRG_ENTRY cell;
  _FLD_ENV* fld;  // the door's sub-field, or null
  void* data;     // not used
  s32 mode;       // 1 plain opening, 2 plain closing, 3 sub-field door, 0 other
  s32 timer;      // updates since the start
  s32 speed;      // track clock of the sub-field
  _FLD_ENV* map_fld;
  f32 pos[4];     // the part's position at the start
  _FLD_MOT* mot;  // key animation or null
  _FLD_OBJ* mobj;
};

inline constexpr s32 FLD_DOOR_CTRL_LIST = 27;
inline constexpr s32 FLD_DOOR_DRAW_LIST = 43;

// Door kind of the part whose index is id & 0x7FFF; 0 for no door.
s32 fld_is_door(_FLD_ENV* fld, s32 id);
void fld_door_lock(_FLD_ENV* fld, const f32 pos[3], s32 sw);
// 0 when door tasks were started, 1 otherwise.
s32 fld_door_open(_FLD_ENV* fld, const f32 pos[3], s32 sw);
// A part-move track from a duration table (nkey at least 1), from the heap;
// null when it has no room.
_FLD_MOT* fld_pmv_create(_FLD_OBJ* mobj, const _FLD_PMV_KEY* key, s32 nkey);
void fld_add_sub_fld();
void fld_del_sub_fld();
