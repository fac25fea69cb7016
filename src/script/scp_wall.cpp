// The attribute-map walls that scripts open, close and add.
#include "base/trace.h"
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "script/scp_battle.h"
#include "script/scp_subfld.h"

void scp_change_wall_atb(s32 wall, s32 state) {
  gh_trace("wall %d state %d", wall, state);
  change_wall_atb(wall, state);
}

// The block is made and deleted under the id the part's walls are made
// with everywhere (its own id | 0x8000: a part with a uid).
void scp_wall_atb_uid(s32 uid, s32 sw) {
  _SCP_FLD_FIND f{};
  if (!scp_fld_find_id(&f, uid) || !f.obj) return;
  gh_trace("wall uid %d %s", uid, sw ? "on" : "off");
  if (sw)
    fld_create_common_wall(CurrentFld->fld, f.obj, 0);
  else
    atb_delete_common_wall(f.obj->id | 0x8000);
}
