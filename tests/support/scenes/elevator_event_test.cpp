// The scripted elevator ride's test scene "tselv", run as tst04 on a disc
// copy whose tst04 field has its first car over link 30: the request names
// the player, 連れ (uid 224) and a character the scene lacks (row 6,
// elevator 30). On its first frame 連れ puts both into event mode and the
// ride brings the player and 連れ up; "tselv riders N" and "tselv ride done"
// say what was found and that the ride returned.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"

namespace {
void companion_func(_TsSys* task) {
  static bool done = false;
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || done || !Player1) return;
  done = true;
  scp_event_mode_set(Player1);
  scp_event_mode_set(self);
  _OBJECT* leader = nullptr;
  _OBJECT* riders[kElevatorEventNames] = {};
  const s32 n = scp_elevator_event_riders(&leader, riders);
  printf("tselv riders %d leader %d", n, leader == Player1 ? 1 : 0);
  scp_elevator_event();
  printf("tselv ride done");
  _scp_event_end_ex(self, nullptr);
  _scp_event_end_ex(Player1, nullptr);
}

chara_list_tag g_companion = {
    .uid = 224, .name = "連れ", .type = 1, .model = 1, .func = companion_func, .pos = {30.0f, 0.0f, 20.0f, 0.0f}};
}  // namespace

struct chara_list chara_list = {
    .model_max = 2,
    .model_id = {0, kSampleWord1},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 0,
};

void read_main() {
  elevator_event = {6, {"Player1", "連れ", "居ない人", nullptr, nullptr}};
  scp_chara_list_add(&chara_list, kSampleWord1, &g_companion);
  scp_tpl_read_main();
}

SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
