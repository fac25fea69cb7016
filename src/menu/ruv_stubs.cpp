// STAND-INS for the menu pages until they are built.
#include "menu/ruv_if.h"
#include "base/trace.h"
#include "game/game_env.h"
#include "ui/ruv_pages.h"

void check_word_msg_id(s32 msg_id) { gh_trace("stub check_word_msg_id %d", msg_id); }
void check_raisonne_msg_id(s32 msg_id) { gh_trace("stub check_raisonne_msg_id %d", msg_id); }
_TsSys* init_menu_21(_RUV_WORK* w) { return ruv_stand_in_page(w, "21"); }
_TsSys* init_menu_22(_RUV_WORK* w) { return ruv_stand_in_page(w, "22"); }
_TsSys* init_menu_23(_RUV_WORK* w) { return ruv_stand_in_page(w, "23"); }
_TsSys* init_menu_33(_RUV_WORK* w) { return ruv_stand_in_page(w, "33"); }
_TsSys* init_menu_34(_RUV_WORK* w) { return ruv_stand_in_page(w, "34"); }
_TsSys* init_menu_35(_RUV_WORK* w) { return ruv_stand_in_page(w, "35"); }
_TsSys* init_menu_41(_RUV_WORK* w) { return ruv_stand_in_page(w, "41"); }
_TsSys* init_menu_42(_RUV_WORK* w) { return ruv_stand_in_page(w, "42"); }
_TsSys* init_menu_44(_RUV_WORK* w) { return ruv_stand_in_page(w, "44"); }
