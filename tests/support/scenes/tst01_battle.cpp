// tst01's trial fighter, added by read_main through tst01_battle_rows():
// on the ground south-east of the start, facing west, clear of the paths
// of the other runs (the way south to the wall and east along it, the
// common objects by the west wall and the south wall west of the gate):
//   腕試し (uid 230): its offer (990150), then the formation battle of row
//       120 in place (kind 0: it pays money; mode 1: the field comes back);
//       990151 after a win, 990152 after anything else.
#include "scp_src/common/scene.h"
#include "script/scp_battle.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kFormation = 120;
constexpr s32 kMsgOffer = 990150, kMsgWon = 990151, kMsgNotWon = 990152;

void fighter_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  tst01_show(self, kMsgOffer);
  const s32 r = scp_battle_start(kFormation, 1, 0);
  tst01_show(self, r == 1 ? kMsgWon : kMsgNotWon);
  _scp_event_end_ex(self, nullptr);
}

chara_list_tag g_fighter = {.uid = 230, .name = "腕試し", .type = 1, .func = fighter_func,
                            .pos = {24.0f, 0.0f, 22.0f, 49152.0f}};
}  // namespace

void tst01_battle_rows() { scp_chara_list_add(&chara_list, kSampleWord1, &g_fighter); }
