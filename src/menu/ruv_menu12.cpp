// The jobs page: the day's pay of the held jobs.
#include <algorithm>
#include "game/game_env.h"
#include "game/p_param.h"
#include "menu/ruv_pages.h"

s32 get_1day_salary() {
  constexpr s64 kMoneyMax = 999999999;
  s64 sum = 0;
  for (s32 i = 255; i >= 0; --i) {
    const s8* w = GameEnv.work[i];
    if (w[0] <= 0 || w[1] != 0) continue;
    if (const WORK_PARAM_SHEET_TAG* row = find_WORK_PARAM_SHEET(w[0])) sum += row->day_money;
  }
  return s32(std::clamp<s64>(sum, 0, kMoneyMax));
}
