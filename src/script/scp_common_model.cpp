// The open models of the common objects: the shared image copied into a
// block of its own size, shown as a sub-field of the per-map list (emptied
// at every map change) at the part, animated and drawn.
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "script/scp_common.h"
#include "script/scp_subfld.h"

_SCP_SUBFLD* common_open_model(const void* image, s32 size, const _FLD_OBJ& part, s32 frame) {
  if (!image || size <= 0) return nullptr;
  void* copy = _vq_malloc(u32(size));
  if (!copy) return nullptr;
  std::memcpy(copy, image, size_t(size));
  _SCP_SUBFLD* sub = scp_subfld_entry_mem(copy, &gSystemGrp[PRG_CTRL0_DEST], 1);
  if (!sub) return nullptr;
  scp_subfld_pos_rot(sub, part.pos, part.rot);
  scp_subfld_flag(sub, 1, 1);
  if (frame) fld_anim_frame_all(sub->fld, frame);
  return sub;
}
