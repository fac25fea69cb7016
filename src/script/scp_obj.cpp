#include "script/scp_obj.h"
#include "base/dev_line.h"
#include "game/obj.h"

void scp_obj_posi(_OBJECT* obj, s32 rot, f32 x, f32 y, f32 z) {
  if (!obj) {
    gh_dev_line("scp_obj_posi: no object");
    return;
  }
  obj->pos[0] = x;
  obj->pos[1] = y;
  obj->pos[2] = z;
  obj->rot[1] = rot;
}
