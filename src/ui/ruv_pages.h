// The init functions of the menu pages: each starts its page task with the
// menu work and returns it (null when it could not be started). Pages 01,
// 02, 02B, 03, 03B, 04, 05, 05B, 07, 08, 09, 11 and 12 and the target select
// page are here (ui/ruv_NN.cpp, ui/ruv_tgtsel.cpp); pages 21 to 49 are
// declared in menu/ruv_if.h (menu/ruv_NN.cpp).
#pragma once
#include "base/types.h"

struct _TsSys;
struct _RUV_WORK;

_TsSys* init_menu_01(_RUV_WORK* w);
_TsSys* init_menu_02(_RUV_WORK* w);
_TsSys* init_menu_02b(_RUV_WORK* w);
_TsSys* init_menu_03(_RUV_WORK* w);
_TsSys* init_menu_03b(_RUV_WORK* w);
_TsSys* init_menu_04(_RUV_WORK* w);
_TsSys* init_menu_05(_RUV_WORK* w);
_TsSys* init_menu_05b(_RUV_WORK* w);
_TsSys* init_menu_07(_RUV_WORK* w);
_TsSys* init_menu_08(_RUV_WORK* w);
_TsSys* init_menu_09(_RUV_WORK* w);
_TsSys* init_menu_11(_RUV_WORK* w);
_TsSys* init_menu_12(_RUV_WORK* w);
_TsSys* init_menu_tgt(_RUV_WORK* w);  // the battle target select page
_TsSys* init_menu_tgtsel(_RUV_WORK* w);  // the same (ui/ruv_tgtsel.cpp)

// The bag page's carried counts of item_no (menu/ruv_menu04.cpp): for
// party positions 0..2 the member's count into its text, full-width, "０"
// beyond the party; all three emptied for an item_no below 0.
struct RUV_04_WORK;
void set_btl_item_num(RUV_04_WORK* p, s32 item_no);

