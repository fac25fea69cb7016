// The art catalogue's pictures on the synthetic disc:
// "menu/ruv/catalog/catalog_%03d.dat" for the works of the catalogue sheet
// that have one. Work 1 is an SL01-compressed TPL, work 2 a plain TPL, work
// 3 has none (the page keeps its placeholder); each a 336 x 276 RGB5A3
// landscape of its own colours.
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/sl_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr u32 kW = 336, kH = 276;  // the picture sprite's 335 x 275 texels, in whole tiles

struct Tint {
  u8 r, g, b;
};

// A sky from `top` to `bottom` over a ground band of `ground`, with a sun.
TplPicture landscape(Tint top, Tint bottom, Tint ground) {
  TplPicture p{kW, kH, std::vector<u8>(size_t(kW) * kH * 4)};
  for (u32 y = 0; y < kH; ++y)
    for (u32 x = 0; x < kW; ++x) {
      u8* q = &p.rgba[(size_t(y) * kW + x) * 4];
      const s32 dx = s32(x) - 240, dy = s32(y) - 80;
      if (y >= kH * 2 / 3) {
        q[0] = ground.r, q[1] = ground.g, q[2] = ground.b;
      } else if (dx * dx + dy * dy < 900) {
        q[0] = 255, q[1] = 240, q[2] = 160;
      } else {
        const u32 n = kH * 2 / 3;
        q[0] = u8((top.r * (n - y) + bottom.r * y) / n);
        q[1] = u8((top.g * (n - y) + bottom.g * y) / n);
        q[2] = u8((top.b * (n - y) + bottom.b * y) / n);
      }
      q[3] = 255;
    }
  return p;
}
}  // namespace

GH_DISC_STEP(catalog_pictures) {
  const std::vector<u8> sunset = tpl_build({TplImage{landscape({250, 120, 40}, {250, 220, 120}, {60, 40, 30}), GX_TF_RGB5A3}});
  disc_write_file(root, "menu/ruv/catalog/catalog_001.dat", sl01_encode(sunset));
  disc_write_file(root, "menu/ruv/catalog/catalog_002.dat",
                  tpl_build({TplImage{landscape({40, 90, 200}, {150, 200, 250}, {40, 140, 60}), GX_TF_RGB5A3}}));
}
