// Scene module "tsgomitime": a litter round on the square's field (tst05's
// square, in the test area t05) that ends by its timer. A second into the
// scene five pieces (three paper, a can, a jewel; quota 2) are scattered
// over spots 500..511 with the counter and a timer of three seconds;
// nobody picks anything up. When the timer reaches 0 the round ends
// (`scp_gomi_end`), the timer closes, the counter goes and every piece
// leaves its spot on its next pass.
#include "scp_src/common/scene.h"
#include "script/scp_minigame.h"

namespace {
constexpr s32 kRoundStart = 30;
constexpr s32 kSeconds = 3;
constexpr s32 kFirstSpot = 500, kLastSpot = 511;
constexpr s32 kQuota = 2, kPaper = 3, kCans = 1, kJewels = 1;
s32 g_frames;

void player_func(_TsSys* task) {
  if (++g_frames == kRoundStart) {
    _scp_gomi_start(kSeconds, kFirstSpot, kLastSpot, kQuota, kPaper, kCans, kJewels);
    scp_gomi_print();
    scp_timer_start(gomi_work.time);
  }
  if (g_frames > kRoundStart && gomi_start && scp_timer_get() == 0) {
    scp_gomi_end();
    scp_timer_end();
  }
  pc_func(task);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = player_func,
           .pos = {15.0f, 0.0f, 40.0f, 49152.0f}},
    .entry_max = 0,
};

void read_main() { scp_chara_list_read(&chara_list); }

void init_func(_TsSys*) { scp_init_bgm(0); }

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
