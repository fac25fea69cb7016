// The opened state of the current field's common objects, restored when a
// map is set up (before the walls of the visible parts are made, so that a
// part hidden here gets none).
#include <bitset>
#include "base/trace.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "script/scp_common.h"

namespace {
constexpr s32 kEndFrame = 9999;
constexpr s32 kPartHidden = FOBJ_HIDDEN;
}  // namespace

void common_obj_restore() {
  _FLD_ENV* fld = CurrentFld ? CurrentFld->fld : nullptr;
  if (!fld || !fld->map) return;
  // The uids of the broken deposits: every part of theirs is hidden after
  // the walk, in one more pass (as fld_obj_disp_by_uid would, per deposit).
  std::bitset<kCommonUidEnd - kCommonUidFirst> broken;
  bool any_broken = false;
  for (s32 i = 0; i < fld->map->nobj; ++i) {
    _FLD_OBJ& o = fld->map->obj[i];
    const s32 c = o.common_id;
    if (c <= 0) continue;
    // The uid is the map's: compared before the subtraction, which a uid
    // far below the range would wrap (the build wraps signed overflow).
    const bool known = o.uid >= kCommonUidFirst && o.uid < kCommonUidEnd;
    const s32 k = known ? o.uid - kCommonUidFirst : -1;
    const bool open = known && word_bit(GameEnv.common_open, u32(k));
    if (c == kCommonChest && open) {
      common_open_model(treasure_open_fld, treasure_open_fld_size, o, kEndFrame);
      o.flag |= kPartOpened;
    } else if (c == kCommonOre && open) {
      common_open_model(rock_aft_fld, rock_aft_fld_size, o, kEndFrame);
      broken.set(size_t(k));
      any_broken = true;
    } else if (c == kCommonKey) {
      if (!(GameFlag & GAME_FLAG_MAP_VIEWER) && !flag_bit(kFlagKeysFindable)) {
        o.flag |= kPartHidden;
        continue;
      }
      if (open) {
        o.flag |= kPartOpened;
        common_open_model(hkey_open_fld, hkey_open_fld_size, o, kEndFrame);
      }
    } else if (c == kCommonRubbish) {
      o.flag |= kPartHidden;
    } else {
      continue;
    }
    gh_trace("common restore %d %d", o.uid, c);
  }
  if (!any_broken) return;
  for (s32 i = 0; i < fld->map->nobj; ++i) {
    _FLD_OBJ& o = fld->map->obj[i];
    if (o.uid >= kCommonUidFirst && o.uid < kCommonUidEnd && broken.test(size_t(o.uid - kCommonUidFirst)))
      o.flag |= kPartHidden;
  }
}
