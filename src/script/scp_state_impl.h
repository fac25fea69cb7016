// What the game-state operations share: the current map's flag row, the
// item looked up by name, and the checks of indices that saves, sheets and
// maps supply.
#pragma once
#include "base/types.h"
#include "game/p_param_rows.h"

// The text the operations answer for something missing.
inline constexpr const char* kScpError = "エラー";

// The current map's map-flag row, null when no map is loaded.
const MAPFLAG_PARAM_SHEET_TAG* scp_state_map_row();
// The turn from heading a to heading b the shorter way: -32768..32768.
s32 scp_state_turn(s32 a, s32 b);
// The row of an item named by a script: an unknown name gives the sheet's
// first row (two debug lines); null without an item sheet or for a row whose
// id does not fit the bag (256 and more), each with a development line.
ITEM_PARAM_SHEET_TAG* scp_state_item(const char* what, const char* name);
// True when lo <= n <= hi; otherwise a development line naming the call.
bool scp_state_index_ok(const char* what, s64 n, s64 lo, s64 hi);
