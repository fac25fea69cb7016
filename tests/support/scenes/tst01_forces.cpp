// The sample scene's forces and equipment: the leader knows the disc's
// forces (every category, one force of two words, one of none) and the bag
// holds a gold coating for the equipment page's empty coating slot 1 (slot
// 0 wears the one tst01_items.cpp attaches). Set on every entry; what is
// already so is left as it is.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

void tst01_forces_state() {
  u8* known = GameEnv.pc_param_work[1].save.equip.force;
  for (s32 f : {1, 2, 3, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) known[f >> 3] |= u8(1u << (f & 7));
  if (scp_item_check("金の塗料") == 0) scp_item_calc("金の塗料", 1);
}
