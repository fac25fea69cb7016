// The settings a loaded game brings back with its first scene: sound mode,
// volumes, wallpaper and the music of the moment it was saved.
#include "base/trace.h"
#include "game/game_env.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "ui/ruv_data.h"

namespace {
constexpr s32 kWallMax = 9;  // opt_bg_type 0..9: files 01..10
}  // namespace

s32 LoadedFirstMapChangeFunc() {
  if (!Loaded_flag) return 0;
  ExecSettingSoundMode(0);
  ExecSettingBgmVolume(0);
  ExecSettingSeVolume(0);
  const s32 bg = GameEnv.opt_bg_type >= 0 && GameEnv.opt_bg_type <= kWallMax ? GameEnv.opt_bg_type : 0;
  const s32 had = ruv_wall_number();
  if (bg + 1 != had) ruv_wall_read(bg + 1);
  Loaded_flag = 0;
  gh_trace("loaded settings snd %d bgm %d se %d wall %d (had %d) music %d", SndGetOutPutMode(), GameEnv.opt_vol_bgm,
           GameEnv.opt_vol_se, bg + 1, had, GameEnv.bgm_no);
  if (GameEnv.bgm_no == 0) return 0;
  PlayBgm(GameEnv.bgm_no > 0 ? GameEnv.bgm_no - 1 : GameEnv.bgm_no);
  GameEnv.bgm_no = 0;
  return 1;
}
