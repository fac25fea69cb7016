// The sample scene's items for the menu's item pages: the bag (healing one
// member or everyone, a single-value gain, an item that cannot be thrown
// away, names equal to and prefixed by others, one of type 8 that the sort
// by type leaves out, move packs, the letter), the bag sorted by type, the
// first member carrying a healing item and the gold coating attached to
// its bonbon, the second member hurt, the move packs 1..14 learned (3 leads
// to tst02). Set once: the document (55) that can
// neither be thrown away nor handed over marks that it was.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kMarker = 55, kHeal = 52, kCoating = 41, kHurt = 4, kPackToTst02 = 3, kPacksLearned = 14;
constexpr struct {
  s32 id, n;
} kBag[] = {{36, 1}, {37, 2}, {46, 1}, {kHeal, 3}, {53, 2}, {54, 1}, {kMarker, 1},
            {56, 1}, {57, 1}, {58, 1}, {59, 1}, {60, 1}};
}  // namespace

void tst01_items_state() {
  if (GameEnv.item[kMarker] != 0) return;
  GameEnv.opt_item_sort = 1;
  for (const auto& b : kBag) GameEnv.item[b.id] = s8(b.n);
  _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
  eq.btl_item[0][0] = u8(kHeal);
  eq.btl_item[0][1] = 0;
  eq.btl_item[1][0] = u8(kCoating);
  eq.btl_item[1][1] = 0x80 | 1;  // attached, type 1 (a coating)
  eq.bonbon_coating[0][0] = u8(kCoating);
  GameEnv.pc_param_work[2].save.hp = kHurt;
  // The pack to tst02 and the first page's places but its last six, which
  // page 08 lists as not yet learned.
  for (s32 id = 1; id <= kPacksLearned; ++id) GameEnv.movepack_flag |= 1u << id;
  GameEnv.movepack_flag |= 1u << kPackToTst02;
}
