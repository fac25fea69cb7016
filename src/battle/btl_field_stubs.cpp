// STAND-IN for the battle subsystem's field side until it is built: no
// battle objects and no hit volumes; the clean-up of a scene change drops
// the queued shadows, clears the player objects, releases every field object
// and the object data of the scene (types 0, 2 and 8).
#include "battle/btl_if.h"
#include "engine/vq_sdw.h"
#include "game/map_data.h"
#include "game/obj.h"

void battle_free() {
  DrawShadowReset();
  Player1 = Player2 = nullptr;
  obj_all_release();
  obj_data_all_release(OBJ_DATA_SCENE_CHANGE_MASK);
}
void bhit_obj_delete(_PS2_MODEL*) {}
void btl_obj_ctrl_update() {}
void btl_obj_draw_update(s32) {}
void bhit_calc() {}
