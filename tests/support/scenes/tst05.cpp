// The litter and crowd square "tst05", on its field under the scene's name
// ("map/test/t01/tst05"): a litter round of sweeper row 500 is scattered
// over the spots 500..511 a second into the scene, with its four-line counter
// and the game timer; the party is given a hover board to pick the pieces
// up from (check button). A crowd of six (two kinds) stands on eight spots
// east of the litter and scatters when the player runs at it. When the
// timer runs out the round ends. The scene names every operation of the
// litter game and the crowd through the export list, behind a flag it
// never sets.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "script/scp_minigame.h"

namespace {
constexpr u32 kFlagNever = 4000;
constexpr s32 kSweeperRow = 500;

// Every operation of the litter game and the crowd, so that a missing
// export fails the module's link. Never run.
void named_only(_OBJECT* self) {
  GOMI_WORK w;
  char line[kStrListBytes];
  _scp_gomi_start(60, 500, 505, 1, 1, 1, 1);
  scp_gomi_line(line, 0);
  scp_gomi_get(155);
  scp_gomi_state(&w);
  scp_gomi_end();
  atafuta(self);
  mob_ai_00(self->tp_scp);
  battle_calc_target_dir(self->pos, self->pos, 0, 0);
}

// The round starts once the scene's start-up (which ends any string list
// on show) is over, and ends when its timer has run out.
constexpr s32 kRoundStart = 30;
s32 g_frames;

void start_round() {
  scp_gomi_start(kSweeperRow);
  scp_gomi_print();
  scp_timer_start(gomi_work.time);
}

void player_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (self && flag_bit(kFlagNever)) named_only(self);
  if (++g_frames == kRoundStart) start_round();
  if (g_frames > kRoundStart && gomi_start && scp_timer_get() == 0) {
    scp_gomi_end();
    scp_timer_end();
  }
  pc_func(task);
}

// The crowd's spots, east of the litter, facing every way.
const f32 kCrowdSpots[8][4] = {
    {115.0f, 0.0f, 20.0f, 0.0f},     {135.0f, 0.0f, 15.0f, 16384.0f}, {120.0f, 0.0f, 40.0f, 32768.0f},
    {145.0f, 0.0f, 35.0f, 49152.0f}, {115.0f, 0.0f, 60.0f, 8192.0f},  {140.0f, 0.0f, 62.0f, 40960.0f},
    {128.0f, 0.0f, 28.0f, 24576.0f}, {130.0f, 0.0f, 50.0f, 57344.0f},
};
const MOB_STATE kCrowdKinds[2] = {{kSampleWord1, mob_ai_00, 3, 0}, {kSampleWord2, mob_ai_00, 4, 0}};
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = player_func,
           .pos = {15.0f, 0.0f, 40.0f, 49152.0f}},
    .entry_max = 0,
};

void read_main() {
  scp_minigame_mob_entry(&chara_list, kCrowdSpots, 8, kCrowdKinds, 2, 6);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  flag_bit_set(kFlagCrowdOn);
  if (!scp_item_check("ホバーボード")) scp_item_calc("ホバーボード", 1);
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
