// What the main program calls of the event-script runtime. The runtime
// itself is not built yet: src/script/scp_stubs.cpp answers for most of it.
#pragma once
#include "base/types.h"
#include "script/scp_camera.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_map.h"
#include "script/scp_state.h"

// Test hook: the stage sound words (script/scp_fade.h), the stand-ins'
// answers and their enumerated field objects and event camera back to their
// start, for a test that starts after others in the same process.
void scp_stub_test_reset();

void scp_bref_z_scale_offset(f32 scale, f32 offset);
void scp_effect_set_prim(s32 n);

// Random encounters switched back on. STAND-IN (script/scp_stubs.cpp).
void scp_battle_on();
// Every wall of the current map numbered wall takes the state's bits (0
// open, 1, other). STAND-IN (script/scp_stubs.cpp).
void scp_change_wall_atb(s32 wall, s32 state);

// Restores the opened or taken state of the installed field's common map
// objects from the game state.
void common_obj_restore();

// ---- The field loop's share of the runtime ----
struct _OBJECT;
struct _FLD_OBJ;
struct _SCP_SUBFLD;

// STAND-INS until the runtime is built (script/scp_loop_stubs.cpp): each
// leaves a trace line and answers from scp_loop_stub.
void _scp_tent_event(_OBJECT* obj, s32 opt);
void scp_hover_ride(s32 opt);
void scp_hover_sys_se_sw(s32 sw);
// A map-field object found by its uid.
struct _SCP_FLD_FIND {
  _FLD_OBJ* obj;  // position, rotation in radians, flag (0x1000000 not drawn)
  const char* name;
  s32 no, uid, common_id;
};
s32 scp_fld_find_id(_SCP_FLD_FIND* out, s32 uid);
_SCP_SUBFLD* scp_subfld_entry(const char* file);  // null when it cannot be loaded
void scp_subfld_flag(_SCP_SUBFLD* sub, s32 a, s32 b);
void scp_subfld_free(_SCP_SUBFLD* sub);
void scp_subfld_pos_rot(_SCP_SUBFLD* sub, const f32 pos[4], const s32 rot[4]);
s32 scp_battle_start(s32 id, s32 mode, s32 kind);

// Test hooks: what the stand-ins above answer.
struct ScpLoopStub {
  s32 battle_result;        // scp_battle_start
  _FLD_OBJ* fld_obj;        // found by scp_fld_find_id for any uid, null none
  const char* fld_name;
  const char* subfld_fail;  // a sub-field file that does not load
};
extern ScpLoopStub scp_loop_stub;
// The answers above and the stand-in's sub-field slots back to their start.
void scp_loop_stub_reset();

// The map-field objects of the entered scene (parts with a uid or a common
// id) and their records, filled by the character-list entry
// (script/scp_chara.cpp); the developer overlay walks them.
struct _FLD_OBJ;
struct _FLD_MDL_DATA;
inline constexpr s32 kUniqueObjMax = 1024;
extern _FLD_OBJ* unique_obj[kUniqueObjMax];
extern _FLD_MDL_DATA* unique_data[kUniqueObjMax];
extern s32 unique_enum_max;
// The handler of a common map object id, null when the id has none.
// The handler is given the part's SCP_FLD_OBJ_PARAM (script/scp_event.h).
using CommonObjFunc = void (*)(void*);
CommonObjFunc common_obj_tbl_get(s32 id);
// The built-in handler of a common object (chest, key, ore, rubbish, sign);
// nothing for uid 0. STAND-IN: a trace line.
void common_obj_func(s32 uid, s32 id);
// The elevator kind of the map (1 when it has elevator parts; sets story
// flag 6). STAND-IN: none.
s32 enum_elv_type();
// The hover board at scene start. STAND-IN: a trace line.
void init_hover();
