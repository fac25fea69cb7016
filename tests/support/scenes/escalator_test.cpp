// The escalator test scene "tsescal", installed as tspod on the gate test
// field (the hover board allowed there): the party starts on the board
// (flag 11) with one breakfast ticket "朝食券"; the escalator row (uid 2300)
// stands 50 ahead. Reaching it gets the party off the board and runs the
// scene's own breakfast event: message 992950, a ticket used up and the
// tickets counted again ("tsescal breakfast, tickets N"). 見張り (uid 232,
// no model) writes "tsescal at the escalator" the first frame the player
// is within its reach.
#include <cstdio>
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"
#include "script/scp_state.h"

namespace {
constexpr f32 kReach = 16.0f;  // the escalator row's reach

void watcher_func(_TsSys*) {
  static _OBJECT* row = nullptr;
  static bool told = false;
  if (!row) row = scp_find_object("エスカレータ（進）");
  if (told || !row || !Player1 || CalcDistance(Player1->pos, row->pos) >= kReach) return;
  told = true;
  printf("tsescal at the escalator");
}

chara_list_tag g_watcher = {
    .uid = 232, .name = "見張り", .type = 1, .model = -1, .func = watcher_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};
}  // namespace

// The module's escalator row, placed at its escalator.
chara_list_tag escalator_entry = {
    .uid = 2300, .name = "エスカレータ（進）", .type = 1, .model = -1, .func = escalator_func,
    .pos = {0.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f};

void event_tyousyokuken() {
  scp_message(992950);
  scp_message_wait();
  scp_message_close();
  scp_item_calc("朝食券", -1);
  item_tyousyokuken_cnt = scp_item_check_all("朝食券");
  printf("tsescal breakfast, tickets %d", item_tyousyokuken_cnt);
}

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, -20.0f, 32768.0f}},
    .entry_max = 0,
};

void read_main() {
  scp_item_calc("朝食券", 1);
  flag_bit_set(11);
  scp_chara_list_add(&chara_list, -1, &escalator_entry);
  scp_chara_list_add(&chara_list, -1, &g_watcher);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  item_tyousyokuken_cnt = scp_item_check_all("朝食券");
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
