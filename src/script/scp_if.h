// What the main program calls of the event-script runtime. The runtime
// itself is not built yet: src/script/scp_stubs.cpp answers for most of it.
#pragma once
#include "base/types.h"
#include "script/scp_camera.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_map.h"
#include "script/scp_state.h"
#include "script/scp_hover.h"
#include "script/scp_subfld.h"
#include "script/scp_effect.h"
#include "script/scp_elv.h"

// Test hook: the stage sound words (script/scp_fade.h), the stand-ins'
// answers and their enumerated field objects and event camera back to their
// start, for a test that starts after others in the same process.
void scp_stub_test_reset();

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
s32 scp_battle_start(s32 id, s32 mode, s32 kind);

// Test hooks: what the stand-ins above answer.
struct ScpLoopStub {
  s32 battle_result;        // scp_battle_start
};
extern ScpLoopStub scp_loop_stub;
// The answers above back to their start.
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
