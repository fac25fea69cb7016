// The bonbon and hit-volume forces' entries of "system/force.bin": force
// 3's bounce (15, the ball that flies on; 16 where it arrives), the
// carriers of forces 4 and 8 (20, 40: played looping, stopped by the
// force), the bonbons of 17, 53, 54 and 56 (85, 265, 270, 280 following the
// flight; 86, 266, 271, 281 where it ends) and force 22's wave (110, a
// field ball lasting the sweep).
#include "tools/disc/force_bonbon_entries.h"

void force_bonbon_entries(const std::function<void(s32 n, s16 frames, f32 from, f32 to, f32 lift)>& ball) {
  ball(15, 30, 1.0f, 2.0f, 0.0f);
  ball(16, 20, 1.5f, 4.0f, 0.0f);
  ball(20, 30, 1.2f, 1.2f, 0.0f);
  ball(40, 30, 1.2f, 1.2f, 0.0f);
  for (s32 n : {85, 265, 270, 280}) ball(n, 90, 1.0f, 1.0f, 0.0f);
  for (s32 n : {86, 266, 271, 281}) ball(n, 30, 1.5f, 4.0f, 0.0f);
  ball(110, 90, 6.0f, 14.0f, 20.0f);
}
