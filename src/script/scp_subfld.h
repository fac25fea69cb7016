// Sub-fields and the parts of the current map, for scripts.
//
// A sub-field is a whole map file set up as a field of its own and shown on
// top of the current map (a door that opens, a lid, a vehicle with its own
// camera track). It lives in a program cell pair, one for control and one
// for drawing, so it animates and draws every frame without a script task.
// It is created hidden and still; the cell frees it after scp_subfld_free
// (at the next control pass) or when its lists are emptied by a scene
// change. A record must not be used from the frame after its free on.
//
// Every operation taking a record does nothing for null (the frame queries
// answer 0). The part operations act on the current map's field and do
// nothing without one; name and uid matches take every matching part.
//
// Trace lines: "subfld entry FILE", "subfld entry refused FILE",
// "subfld flag ANIM DRAW", "subfld free", "subfld gone", "subfld camera N".
#pragma once
#include "base/types.h"
#include "engine/s_system.h"

struct _FLD_ENV;
struct _FLD_OBJ;

// Bits of `flag`.
enum : s32 {
  SUBFLD_DRAW = 0x1,
  SUBFLD_ANIM = 0x2,
  SUBFLD_LITTER = 0x4,  // freed unless the litter-sweeping game runs
  SUBFLD_FREE = 0x8,    // freed at the next control pass
};

struct _SCP_SUBFLD {
  _PRG_ENTRY cell;
  _FLD_ENV* fld;
  void* data;  // the image while held apart from the field (0 once the field owns it)
  s32 flag;
};

// Control and draw lists of a sub-field loaded from a file; the draw list of
// one made from memory.
inline constexpr s32 SUBFLD_CTRL_LIST = 40;
inline constexpr s32 SUBFLD_DRAW_LIST = 18;
inline constexpr s32 SUBFLD_MEM_DRAW_LIST = 43;

// Task code (the load yields). Null, with a development line, for a missing
// or refused map.
_SCP_SUBFLD* scp_subfld_entry(const char* fname);
// From a map image in a heap block that the sub-field takes over; the
// control cell goes on `head`. A refused image is freed. `add` registers it
// with the current field (nothing more in this system).
_SCP_SUBFLD* scp_subfld_entry_mem(void* data, _CELL_HEAD* head, s32 add);
void scp_subfld_free(_SCP_SUBFLD* sub);
// Animate = (a != 0), draw = (b != 0); the other bits kept.
void scp_subfld_flag(_SCP_SUBFLD* sub, s32 a, s32 b);
void scp_subfld_pos(_SCP_SUBFLD* sub, const f32 pos[3]);
// Base matrix T(pos) Rx Ry Rz, the angles in radians (made 65536 to a turn).
void scp_subfld_pos_rot(_SCP_SUBFLD* sub, const f32 pos[3], const f32 rot[3]);
void scp_subfld_pos_rot_scl(_SCP_SUBFLD* sub, const f32 pos[3], const f32 rot[3], const f32 scl[3]);
// Alpha 0..1 of every part (255 x alpha, held to 0..255).
void scp_subfld_alpha(_SCP_SUBFLD* sub, f32 alpha);
s32 scp_subfld_frame(_SCP_SUBFLD* sub);
s32 scp_subfld_endframe(_SCP_SUBFLD* sub);
void scp_subfld_atb_create(_SCP_SUBFLD* sub);
void scp_subfld_atb_delete(_SCP_SUBFLD* sub);
// Camera track no of the sub-field (animation restarted); no != 0 turns the
// follow camera's blend on at 1.0, 0 turns it off.
void scp_subfld_camera_no_set(_SCP_SUBFLD* sub, s32 no);
// One frame of its camera tracks, copied into the follow camera's blend
// target.
void scp_subfld_camera_update(_SCP_SUBFLD* sub);
void scp_subfld_camera_blend_set(f32 blend);
// Whether its draw cell draws it this frame: drawn bit set, neither the
// menu nor a battle scene up.
bool scp_subfld_visible(const _SCP_SUBFLD* sub);

// 1 while the litter-sweeping game runs (script/scp_minigame.h). A
// sub-field's end clears every link (`user`) of the current map's parts
// into its parts.
extern s32 gomi_start;

// ---- parts of the current map ----

// A part found by uid or name.
struct _SCP_FLD_FIND {
  _FLD_OBJ* obj;  // position, rotation in radians, flag
  const char* name;
  s32 no, uid, common_id;
};

void scp_fld_disp_name(const char* name, s32 sw);
void scp_fld_disp_name2(const char* name, s32 sw);  // with the parts' walls
void scp_fld_disp_uid(s32 uid, s32 sw);
void scp_fld_disp_uid2(s32 uid, s32 sw);  // with the parts' walls
void scp_sub_fld_disp_uid(_SCP_SUBFLD* sub, s32 uid, s32 sw);
void scp_sub_fld_disp_uid2(_SCP_SUBFLD* sub, s32 uid, s32 sw);
void scp_fld_disp_group(s32 group_bit, s32 sw);
// Switches the drawing of the whole map.
void scp_fld_disp_all(s32 sw);
void scp_fld_pos(const char* name, const f32 pos[3]);
void scp_fld_pos_rot(const char* name, const f32 pos[3], const f32 rot[3]);
// opt != 0 adds pos to the parts' position, 0 sets it.
void scp_fld_pos_uid(s32 uid, const f32 pos[3], s32 opt);
void scp_fld_pos_rot_uid(s32 uid, const f32 pos[3], const f32 rot[3], s32 opt);
void scp_fld_alpha_uid(s32 uid, f32 alpha);
void scp_fld_alpha_name(const char* name, f32 alpha);
// 1 and the record filled for the first match; 0 leaves it untouched.
s32 scp_fld_find_id(_SCP_FLD_FIND* out, s32 uid);
// The first part named `name` whose uid lies in 0..20000.
s32 scp_fld_find_name(_SCP_FLD_FIND* out, const char* name);
// Up to max parts with this uid into dst; their number.
s32 scp_fld_enum_id(_FLD_OBJ** dst, s32 max, s32 uid);

// The depth scale and offset given to the particle effects' drawing; the
// scene change sets 1.0 and 0.0.
extern f32 bref_z_scale;
extern f32 bref_z_offset;
void scp_bref_z_scale_offset(f32 scale, f32 offset);
