// Menu page 26: selling what one party member carries (the selling task of
// menu/ruv_27.cpp on a member's tab).
#include "menu/ruv_sell.h"
#include "menu/ruv_shop.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

_TsSys* init_menu_26(_RUV_WORK* w) { return ruv_sell_page(w, ruv_view_member(w)); }
