// Shops and the save menu opened by scripts, the revival point in front of
// a save stand, and the tent that ends the day in the field.
#pragma once
#include "base/types.h"

struct _OBJECT;

// The shop's page (menu mode 33) for shop id, waiting until it closes: 1
// when act_type & 4, plus 2 when act_type & 5 (0, 2 or 3).
s32 scp_start_shop(s32 id);
// The save page (menu mode 36) with flag 38 set for it, waiting until it
// closes: 1 when something was saved (act_type & 6), else 0. Flag 38 is
// cleared again after a page left without saving unless it was set before.
s32 scp_start_save();
// The scene name saved with the game.
const char* scp_revival_map_get();
// The leader 15 units in front of the save stand nearest the saved
// position (the first of equals), facing along it; nothing without stands.
void scp_revival_pos_set();
// 1 when the current map allows the tent (f_movepack), else 0.
s32 scp_tent_check();
// Asks the field control for the tent (GameFlag 0x4000000).
void scp_tent_event(_OBJECT* = nullptr);
// The tent's whole night, in the caller's task.
void _scp_tent_event(_OBJECT* obj, s32 = 0);
// One night: the day, the salary, the gifts and the story's night updates.
void scp_tent_day_pass();
// The one-word box's find after a night (the tent's, a bed's): a stored
// word shows 810001, a full box 810003 and 810004; then the button and the
// window closed.
void scp_night_single_word();

// The tent model.
inline constexpr const char* kTentModel = "common/system/a_ptent01_1.map";
