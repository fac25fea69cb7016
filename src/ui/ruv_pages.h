// The init functions of the menu pages: each starts its page task with the
// menu work and returns it (null when it could not be started). Pages 01,
// 09, 11 and 12 are built (ui/ruv_01.cpp, ui/ruv_09.cpp, ui/ruv_11.cpp,
// ui/ruv_12.cpp), so are 02 and 02B (ui/ruv_02.cpp), 03 and 03B
// (ui/ruv_03.cpp) and the target select page (ui/ruv_tgtsel.cpp); the
// others are
// stand-ins (ui/ruv_page_stubs.cpp; pages 21 to 46, declared in menu/ruv_if.h,
// in menu/ruv_stubs.cpp)
// that leave a trace line and hand back on their second frame.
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

// A stand-in page: traces "menu page NAME stand-in" when it starts and
// hands back to the menu on its second frame.
_TsSys* ruv_stand_in_page(_RUV_WORK* w, const char* name);
