// tst01's walkers, east of the start's view: north of the ramp and on the
// platform's north edge, their centres at z -21 and beyond, so their
// bodies (radius 7) never touch the player's (radius 4) on the scripted
// runs' way east along z -3..-10:
//   散歩の人 (uid 121): wanders a disc of radius 4 about (152, -24) on the
//       platform.
//   花壇の人 (uid 122): wanders a rectangle of half widths 1 and 2 about
//       (96, -24) on the ramp.
//   Neither wanderer is talked to (talk_r -1): their scripts answer no talk.
//   巡回の人 (uid 123): walks a round of three points up the ramp east of
//       the flower bed, stopping facing west at the second (118, -22); a talk stops it (message 990121) and it walks on
//       from where it stopped. Its round keeps 8 from the north wall: a
//       body that reaches into a wall makes no step. Each round it ends
//       adds a trace line with where it stands.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "script/scp_walk.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kMsgRound = 990121;

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }

void stroller_func(_TsSys* task) { scp_wandering(self_of(task), OBJ_MOTNUM_WALK, 0, 4.0f); }
void gardener_func(_TsSys* task) { scp_wandering_rectangle(self_of(task), OBJ_MOTNUM_WALK, 0, 1.0f, 2.0f); }

f32 g_round[3][4] = {{111.0f, -15.5f, -22.0f, -1.0f}, {118.0f, -19.0f, -22.0f, 16384.0f}, {114.0f, -17.0f, -21.0f, -1.0f}};

void round_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!self) return;
  if (self->stat & OBJ_STAT_EVENT) {
    if (Player1) scp_obj_turn(self, Player1->pos, 8);
    scp_message(kMsgRound);
    _scp_event_end_ex(self, nullptr);
    return;
  }
  if (scp_obj_move_atb(self, 3, g_round, OBJ_MOTNUM_WALK, 0.0f, ScpMoveSpeed::Slow, 3) == 0)
    printf("tst01 patrol round done at %.0f %.0f", self->pos[0], self->pos[2]);
}

chara_list_tag g_walkers[] = {
    {.uid = 121, .name = "散歩の人", .type = 1, .model = 2, .func = stroller_func, .pos = {152.0f, -20.0f, -24.0f, 0.0f},
     .talk_r = -1.0f},
    {.uid = 122, .name = "花壇の人", .type = 1, .model = 1, .func = gardener_func, .pos = {96.0f, -8.0f, -24.0f, 0.0f},
     .talk_r = -1.0f},
    {.uid = 123, .name = "巡回の人", .type = 1, .model = 2, .func = round_func, .pos = {111.0f, -15.5f, -22.0f, 49152.0f}},
};
}  // namespace

// Each with its model word (the list's two sample words): the add sets the
// entry's slot from it.
void tst01_walk_add(struct chara_list* list) {
  const s32 words[] = {kSampleWord2, kSampleWord1, kSampleWord2};
  for (int i = 0; i < 3; ++i) scp_chara_list_add(list, words[i], &g_walkers[i]);
}
