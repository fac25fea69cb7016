// Script pictures of the synthetic disc: "scp_tex/test01.tpl" and
// "scp_tex/test02.tpl", 128 x 128 RGB5A3 gradients inside an opaque frame,
// their insides half transparent towards one corner, so that two pictures
// laid over each other show through.
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr u32 kSize = 128, kFrame = 6;

struct Tint {
  u8 r, g, b;
};

TplPicture framed_gradient(Tint from, Tint to, Tint frame) {
  TplPicture p{kSize, kSize, std::vector<u8>(size_t(kSize) * kSize * 4)};
  for (u32 y = 0; y < kSize; ++y)
    for (u32 x = 0; x < kSize; ++x) {
      u8* q = &p.rgba[(size_t(y) * kSize + x) * 4];
      const bool edge = x < kFrame || y < kFrame || x >= kSize - kFrame || y >= kSize - kFrame;
      if (edge) {
        q[0] = frame.r, q[1] = frame.g, q[2] = frame.b, q[3] = 255;
        continue;
      }
      const u32 t = x + y;  // 0 .. 2 (kSize - 1)
      const u32 n = 2 * (kSize - 1);
      q[0] = u8((from.r * (n - t) + to.r * t) / n);
      q[1] = u8((from.g * (n - t) + to.g * t) / n);
      q[2] = u8((from.b * (n - t) + to.b * t) / n);
      q[3] = u8(255 - 160 * t / n);  // opaque at the top left, 95 at the bottom right
    }
  return p;
}
}  // namespace

GH_DISC_STEP(script_pictures) {
  disc_write_file(root, "scp_tex/test01.tpl",
                  tpl_build({TplImage{framed_gradient({240, 60, 40}, {250, 220, 40}, {255, 255, 255}), GX_TF_RGB5A3}}));
  disc_write_file(root, "scp_tex/test02.tpl",
                  tpl_build({TplImage{framed_gradient({30, 80, 230}, {40, 220, 120}, {20, 20, 20}), GX_TF_RGB5A3}}));
}
