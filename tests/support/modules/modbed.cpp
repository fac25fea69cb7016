#include "scp_src/common/scene.h"
#include "tests/support/modules/modbed.h"

namespace {
s32 own_calls = 0;
}  // namespace

#if MODBED_OWN
// This scene's own night and bed: they only count their calls.
s32 sleep_sub() {
  own_calls += 1;
  return 0;
}
void playerBed_func(_TsSys*) { own_calls += 100; }
#endif

namespace {
chara_list_tag bed_entry = {.uid = 200, .name = "ベッド", .type = 1, .model = -1, .func = playerBed_func,
                            .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = 20.0f};
const ModBedEntry entry = {_bed_func_calc, &bed_entry, scp_init_func_save_stand, friend_point,
                           &stand_start, &bed_func_st, &own_calls};
}  // namespace

SCP_DLL_ENTRY(entry)
