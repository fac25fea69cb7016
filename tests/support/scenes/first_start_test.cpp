// The first-start dialog's test scene "tsfirst", on a copy of the sample
// field under its name. 60 frames after its set-up a marker row starts the
// settings dialog through the export list, tries a second start at once
// (refused while one runs: "tsfirst second start refused"), and polls the
// dialog's result each frame. A result is recorded in integer flag 100 with
// the volumes in flags 101 (music) and 102 (effects), so that the
// transcript shows it; after the first dialog has ended a second one is
// started. The player stands still while a dialog runs (func_flag 1).
#include "base/trace.h"
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kStartFrames = 60;
constexpr s32 kResultFlag = 100;
constexpr s32 kRounds = 2;

void record(s32 stat) {
  GameEnv.int_flag[kResultFlag] = s16(stat);
  GameEnv.int_flag[kResultFlag + 1] = GameEnv.opt_vol_bgm;
  GameEnv.int_flag[kResultFlag + 2] = GameEnv.opt_vol_se;
  gh_trace("tsfirst result %d", stat);
}

void starter_func(_TsSys*) {
  static s32 wait = kStartFrames, round = 0;
  static bool running = false;
  if (round >= kRounds) return;
  if (wait > 0 && --wait > 0) return;
  if (!running) {
    if (FarstStartSettingWork) return;  // the last round's dialog still fading out
    if (!FarstStartSetting()) return;
    func_flag = 1;
    gh_trace("tsfirst start %d stat %d", round + 1, GetFarstStartSettingStat());
    if (!FarstStartSetting()) gh_trace("tsfirst second start refused");
    running = true;
    return;
  }
  if (const s32 stat = GetFarstStartSettingStat(); stat != 0) {
    record(stat);
    func_flag = 0;
    running = false;
    ++round;
  }
}
}  // namespace

SCP_PC_FUNC_FLAG()

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 0, .name = "設定係", .type = 1, .model = -1, .func = starter_func, .pos = {0.0f, 0.0f, 30.0f, 0.0f},
         .talk_r = -1.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
