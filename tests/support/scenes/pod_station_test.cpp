// The station test scene "tsstation", installed as scene160 (the pod
// station of pod destination 2) on its field "map/city/c02/scene160": the
// pod-gate template with scene160's points and, from the library's module
// data, its animations "map/city/c02/a_scene160_1.map" and "_2.map" and the
// event-camera tracks. A party arriving by pod (flag 19) comes down in the
// pod, steps out and walks on to the gate scene077 (link 65). 見張り (uid
// 231, no model) writes "tsstation party K visible V" for each party place
// K at its first frame and whenever that member is shown or hidden.
#include <cstdio>
#include "scp_src/common/scene.h"

f32 move_pos[3][4] = {{0.0f, -35.0f, 105.0f, 0.0f}, {0.0f, -56.0f, 180.0f, 0.0f}, {0.0f, 0.0f, -280.0f, 0.0f}};

namespace {
void watcher_func(_TsSys*) {
  static s32 shown[4] = {-1, -1, -1, -1};
  if (!Player1) return;
  for (s32 k = 0; k <= 3; ++k) {
    const _OBJECT* m = scp_find_object_party(Player1, k);
    const s32 v = m && (m->stat & OBJ_STAT_VISIBLE) ? 1 : 0;
    if (!m || v == shown[k]) continue;
    shown[k] = v;
    printf("tsstation party %d visible %d", k, v);
  }
}

chara_list_tag g_watcher = {
    .uid = 231, .name = "見張り", .type = 1, .model = -1, .func = watcher_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 40.0f, 32768.0f}},
    .entry_max = 0,
};

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_add(&chara_list, -1, &podgate2_entry);
  scp_chara_list_add(&chara_list, -1, &podgate2_sub_entry);
  scp_chara_list_add(&chara_list, -1, &g_watcher);
  scp_chara_list_read(&chara_list);
}

SCP_MAIN_CTRL(SCP_POD_GATE)
SCP_SCENE_ENTRY()
