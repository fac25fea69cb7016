// STAND-IN for the battle subsystem until it is built: no battle objects and
// no hit volumes; the clean-up of a scene change clears the player objects,
// releases every field object and the object data of the scene (types 0, 2
// and 8); the party-side operations leave a
// trace line.
#include "battle/btl_if.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "host/trace.h"

void battle_free() {
  Player1 = Player2 = nullptr;
  obj_all_release();
  obj_data_all_release(OBJ_DATA_SCENE_CHANGE_MASK);
}
void bhit_obj_delete(_PS2_MODEL*) {}
void btl_obj_ctrl_update() {}
void btl_obj_draw_update(s32) {}
void bhit_calc() {}

void battle_pc_equip_end(_BTL_CHARA_STATE*, _PC_PARAM_WORK*) { gh_trace("battle_pc_equip_end"); }
void battle_equip_break_add(ITEM_PARAM_SHEET_TAG*) { gh_trace("battle_equip_break_add"); }
void btl_equip_effect_change(void*) { gh_trace("btl_equip_effect_change"); }
void force_param_calc(s32 type, _BTL_TGT_WORK*, s32 opt) { gh_trace("force_param_calc %d %d", type, opt); }
void map_force_calc(s32 chara_id, s32 force_id, ITEM_PARAM_SHEET_TAG*) {
  gh_trace("map_force_calc %d %d", chara_id, force_id);
}
