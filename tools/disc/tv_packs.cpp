// The TV set's picture packs of the synthetic disc: "menu/ruv/tv_com.dat"
// with the common pictures tv_common_001 and tv_common_003, and
// "menu/ruv/tv_02.dat" with tv_cat_dream_001 and tv_cat_dream_003; each a
// 256 x 160 RGB565 picture of its own diagonal stripes, framed.
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr u32 kW = 256, kH = 160, kFrame = 4;
struct Tint {
  u8 r, g, b;
};

std::vector<u8> striped(Tint a, Tint b, u32 pitch) {
  TplPicture p{kW, kH, std::vector<u8>(size_t(kW) * kH * 4)};
  for (u32 y = 0; y < kH; ++y)
    for (u32 x = 0; x < kW; ++x) {
      u8* q = &p.rgba[(size_t(y) * kW + x) * 4];
      const bool edge = x < kFrame || y < kFrame || x >= kW - kFrame || y >= kH - kFrame;
      const Tint t = edge ? Tint{250, 250, 250} : ((x + y) / pitch) % 2 ? a : b;
      q[0] = t.r, q[1] = t.g, q[2] = t.b, q[3] = 255;
    }
  return tpl_build({TplImage{p, GX_TF_RGB565}});
}
}  // namespace

GH_DISC_STEP(tv_packs) {
  disc_write_file(root, "menu/ruv/tv_com.dat",
                  pack_build({{"tv_common_001.tpl", striped({30, 40, 120}, {60, 80, 200}, 32)},
                              {"tv_common_003.tpl", striped({120, 30, 40}, {220, 90, 60}, 24)}}));
  disc_write_file(root, "menu/ruv/tv_02.dat",
                  pack_build({{"tv_cat_dream_001.tpl", striped({240, 200, 60}, {250, 240, 180}, 16)},
                              {"tv_cat_dream_003.tpl", striped({40, 160, 80}, {150, 230, 160}, 40)}}));
}
