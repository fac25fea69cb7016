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
#include "tests/support/scenes/one_talker.h"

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

GH_TEST_ONE_TALKER(0, "設定係", starter_func);

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
