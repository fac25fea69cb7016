// Fuzzes the preparation of "system/param.bin": the input is copied into game
// memory, right against the end of a mapped bank so that ASan or the page
// end catches a read past it, prepared in place, and every sheet that was
// accepted is searched by its finders.
#include <cstdint>
#include <cstring>
#include "game/p_param.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/pc_param.h"
#include "sdk/os_arena.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"
// The character records built with the sheet use the chance check.
float float_rand() { return 0.5f; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  fuzz_param_alloc_reset();
  param_data_reset();
  param_data_prepare(image, static_cast<u32>(size));
  for (s32 id : {0, 1, 2, 7, 100, 255, -1}) {
    find_CODE_PARAM_SHEET(id);
    find_ITEM_PARAM_SHEET(id);
    find_FORCE_PARAM_SHEET(id);
    find_SITUATION_PARAM_SHEET(id);
    find_ENEMY_AREA_PARAM_SHEET(id);
    find_ENEMY_ENCOUNTER_SHEET(id);
    find_LICENSE_PARAM_SHEET(id);
    find_TV_PARAM_SHEET(id);
    find_COLONY_PARAM_SHEET(id);
    find_SHOPP_PARAM_SHEET(id);
    find_NETSHOP_PARAM_SHEET(id);
  }
  find_name_CODE_PARAM_SHEET("a");
  find_name_ITEM_PARAM_SHEET("a");
  find_name_FORCE_PARAM_SHEET("a");
  // The character records built from the sheet, with a new game's records.
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (s32 n : {-1, 0, 1, 2, 3, 19, 20}) {
    pc_lvup_calc(0, n, 1);
    pc_lvup_calc(0, n, 99);
    pc_equip_update(n);
    find_exp_PC_PARAM_SHEET_LV(n, 1000);
  }
  return 0;
}
