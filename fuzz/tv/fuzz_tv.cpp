// Fuzzes the TV schedule: the input is a parameter pack (its TV sheet's rows
// checked as it is prepared) whose last 260 bytes also stand for the saved
// programme records and the day of the last step. The daily step and the
// channel list then run over five days in a region and in "all"; ASan
// catches any write outside the records.
#include <cstdint>
#include <cstring>
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_tv.h"
#include "sdk/os_arena.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"
float float_rand() { return 0.5f; }
_FLD_SLOT* CurrentFld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kState = sizeof GameEnv.tv_info + sizeof GameEnv.tv_update_day;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  if (size >= kState) {
    std::memcpy(GameEnv.tv_info, data + size - kState, sizeof GameEnv.tv_info);
    std::memcpy(&GameEnv.tv_update_day, data + size - 4, 4);
  }
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  fuzz_param_alloc_reset();
  param_data_reset();
  param_data_prepare(image, static_cast<u32>(size));
  static u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
  static _FLD_SLOT slot;
  slot.map_flag = row;
  CurrentFld = &slot;
  s32 type[TV_LIST_ROWS], num[TV_LIST_ROWS];
  for (u32 day = 1; day <= 5; ++day) {
    game_day_set(GameEnv.headline, day);
    TvPrgUpdata();
    std::strcpy(reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row)->tv_name, day & 1 ? "east" : "all");
    tv_list_build(type, num);
    for (s32 k = 0; k < TV_LIST_ROWS; ++k) tv_mark_watched(type[k], num[k]);
  }
  CurrentFld = nullptr;
  return 0;
}
