// The settings and secret key pages' test scene "tskeys", on a copy of the
// sample field under its name: its set-up puts the wallpapers' items 238
// and 239 into the bag (wallpapers 2 and 3 unlocked) and five of key 12
// (its row offers three items) into the key counts, and sets story flag 4
// (the menu lists the key page); the field menu is then opened by input.
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "tests/support/scenes/one_talker.h"

namespace {
constexpr s32 kKey = 12, kKeys = 5, kKeyPageFlag = 4;

void giver_func(_TsSys*) {
  static bool given = false;
  if (given) return;
  given = true;
  GameEnv.item[238] = 1;
  GameEnv.item[239] = 1;
  GameEnv.secret_key[kKey] = kKeys;
  flag_bit_set(kKeyPageFlag);
  gh_trace("tskeys given");
}
}  // namespace

GH_TEST_ONE_TALKER(0, "鍵係", giver_func);

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
