// The surf-jet test scene "tsjet", on the litter square's field under its
// own name ("map/test/t01/tsjet"): the party boards the jet (uid 560, model
// word 153) as the scene starts (flag 31), the stick steers it, and the
// encounter timer (max 20: 90 frames of moving) brings a fishing bite; the
// bite ends the ride (flags 31 and 32 cleared, the camera blended back) and
// a kind-2 battle is fought. Every operation of the timer and the ride is
// named through the export list.
#include "scp_src/common/scene.h"
#include "script/scp_battle.h"
#include "script/scp_minigame.h"

namespace {
constexpr s32 kBiteBattle = 12;
constexpr u32 kFlagNever = 4000;
s32 g_ridden, g_bitten;

// The operations the ride does not reach by itself, so that a missing
// export fails the module's link. Never run.
void named_only(_OBJECT* self) {
  scp_surfjet_cam_change(self, 1);
  scp_surfjet_cam_change(self, 0);
  scp_surfjet_seat(self);
  f32 mv[4] = {};
  s32 se = -1;
  scp_surfjet_step(self, mv, &se);
  scp_encount_rate = 0.0f;
  scp_encount_max = scp_encount_time;
}

void jet_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || g_ridden) return;
  g_ridden = 1;
  scp_surfjet_move(self);
}

// While the ride runs the scene asks the timer each frame; a bite ends the
// ride and the battle follows once the jet is left.
void player_func(_TsSys* task) {
  if (flag_bit(kFlagNever)) named_only(static_cast<_OBJECT*>(task->work));
  if (!g_bitten && flag_bit(kFlagJetSteer) && scp_encount_check()) {
    g_bitten = 1;
    flag_bit_clr(kFlagJetSteer);
    flag_bit_clr(kFlagJetGlide);
    TsWait(40);
    scp_battle_start(kBiteBattle, 0, 2);
    scp_encount_clear();
    scp_encount_update();
  }
  pc_func(task);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 2,
    .model_id = {0, 153},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = player_func,
           .pos = {20.0f, 0.0f, 40.0f, 49152.0f}},
    .entry_max = 1,
    .tag = {{.uid = 560, .name = "ジェット", .type = 2, .model = 1, .func = jet_func,
             .pos = {20.0f, 0.0f, 40.0f, 49152.0f}}},
};

void read_main() { scp_chara_list_read(&chara_list); }

void init_func(_TsSys*) {
  scp_init_bgm(0);
  scp_encount_param_set(20, 100.0f);
  scp_encount_clear();
  flag_bit_set(kFlagJetSteer);
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
