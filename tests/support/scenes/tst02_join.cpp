// tst02's companion: 道連れ (uid 160) stands 14 ahead of the party's start,
// facing it. Its talk (message 991400) ends, then character 2 joins
// the party when there is room (entered by its name the party is the leader
// alone) and this character walks behind the leader as its last follower;
// talked to again, or with the party full, it only speaks.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "script/scp_state.h"
#include "tests/support/scenes/tst02_parts.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kMsgCompanion = 991400;
constexpr s32 kCompanion = 2;  // the character who joins
constexpr f32 kGoneFar = 6.0f;  // a follower this far from its place has followed

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }

void companion_func(_TsSys* task) {
  static bool followed = false;
  _OBJECT* self = self_of(task);
  if (!self) return;
  if ((self->stat & OBJ_STAT_PARTY) && !followed) {
    const auto* tag = static_cast<const chara_list_tag*>(self->scp_tbl);
    const f32 dx = self->pos[0] - tag->pos[0], dz = self->pos[2] - tag->pos[2];
    followed = dx * dx + dz * dz > kGoneFar * kGoneFar;
    if (followed) printf("tst02 companion follows the leader");
  }
  if (!(self->stat & OBJ_STAT_EVENT)) return;
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(kMsgCompanion);
  _scp_event_end_ex(self, nullptr);
  if (self->stat & OBJ_STAT_PARTY) return;
  if (!scp_party_set_add(kCompanion, 0)) return;  // the party is full
  scp_party_move_insert(self);
  scp_party_move_reset();
}

chara_list_tag g_companion = {
    .uid = 160, .name = "道連れ", .type = 1, .model = 1, .func = companion_func, .pos = {24.0f, 0.0f, 20.0f, 16384.0f}};
}  // namespace

void tst02_join_add(struct chara_list* list) { scp_chara_list_add(list, kSampleWord1, &g_companion); }
