// STAND-INS for the menu pages until they are built.
#include "menu/ruv_if.h"
#include "ui/ruv_pages.h"

_TsSys* init_menu_23(_RUV_WORK* w) { return ruv_stand_in_page(w, "23"); }
_TsSys* init_menu_42(_RUV_WORK* w) { return ruv_stand_in_page(w, "42"); }
