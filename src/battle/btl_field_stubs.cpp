// STAND-IN for the battle subsystem's field side until it is built: no
// battle objects; the clean-up of a scene change drops the queued shadows,
// clears the player objects, deletes every hit volume, releases every field
// object and the object data of the scene (types 0, 2 and 8).
#include "battle/bhit.h"
#include "battle/btl_if.h"
#include "engine/vq_sdw.h"
#include "game/map_data.h"
#include "game/obj.h"

void battle_free() {
  DrawShadowReset();
  Player1 = Player2 = nullptr;
  bhit_all_delete();
  obj_all_release();
  obj_data_all_release(OBJ_DATA_SCENE_CHANGE_MASK);
}
void btl_obj_ctrl_update() {}
void btl_obj_draw_update(s32) {}
