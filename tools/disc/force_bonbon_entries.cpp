// The bonbon and hit-volume forces' entries of "system/force.bin": force
// 3's bounce (15, the ball that flies on; 16 where it arrives) and the
// bonbons of 17, 53, 54 and 56 (85, 265, 270, 280 following the flight; 86,
// 266, 271, 281 where it ends). The carriers of forces 4 and 8 and force
// 22's wave are in tools/disc/force_carriers.cpp.
#include "tools/disc/force_bonbon_entries.h"

void force_bonbon_entries(const std::function<void(s32 n, s16 frames, f32 from, f32 to, f32 lift)>& ball) {
  ball(15, 30, 1.0f, 2.0f, 0.0f);
  ball(16, 20, 1.5f, 4.0f, 0.0f);
  for (s32 n : {85, 265, 270, 280}) ball(n, 90, 1.0f, 1.0f, 0.0f);
  for (s32 n : {86, 266, 271, 281}) ball(n, 30, 1.5f, 4.0f, 0.0f);
}
