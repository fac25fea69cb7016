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
#include "script/scp_minigame.h"
#include "script/scp_battle.h"
#include "script/scp_shop.h"
#include "script/scp_common.h"
#include "script/scp_effect.h"
#include "script/scp_elv.h"

// Test hook: the stage sound words (script/scp_fade.h), the stand-ins'
// answers and their enumerated field objects and event camera back to their
// start, for a test that starts after others in the same process.
void scp_stub_test_reset();


// ---- The field loop's share of the runtime ----
struct _OBJECT;
struct _FLD_OBJ;
struct _SCP_SUBFLD;


// The map-field objects of the entered scene (parts with a uid or a common
// id) and their records, filled by the character-list entry
// (script/scp_chara.cpp); the developer overlay walks them.
struct _FLD_OBJ;
struct _FLD_MDL_DATA;
inline constexpr s32 kUniqueObjMax = 1024;
extern _FLD_OBJ* unique_obj[kUniqueObjMax];
extern _FLD_MDL_DATA* unique_data[kUniqueObjMax];
extern s32 unique_enum_max;
