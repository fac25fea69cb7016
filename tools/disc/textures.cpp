// Textures of the synthetic disc. The start-up warning pack
// "menu/strap/strap.dat" holds the two 640 x 480 warning pictures, 256
// colours each; they are drawn here (a framed panel with bars standing for
// lines of text) since the original pictures are not part of the project.
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
struct Rgba {
  u8 r, g, b, a;
};

void fill(TplPicture& p, u32 x0, u32 y0, u32 x1, u32 y1, Rgba c) {
  for (u32 y = y0; y < y1 && y < p.h; ++y)
    for (u32 x = x0; x < x1 && x < p.w; ++x) {
      u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
      q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = c.a;
    }
}

// A warning page: a vertical gradient backdrop, a framed panel, a title bar
// and `lines` bars of "text". `tint` tells the two pages apart.
TplPicture warning_page(Rgba tint, u32 lines, u8 backdrop_alpha) {
  TplPicture p;
  p.w = 640;
  p.h = 480;
  p.rgba.resize(size_t(p.w) * p.h * 4);
  for (u32 y = 0; y < p.h; ++y)
    fill(p, 0, y, p.w, y + 1, Rgba{u8(y / 16), u8(y / 12), u8(40 + y / 6), backdrop_alpha});
  fill(p, 60, 60, 580, 420, Rgba{200, 200, 210, 255});  // frame
  fill(p, 64, 64, 576, 416, Rgba{16, 20, 40, 255});     // panel
  fill(p, 64, 64, 576, 112, tint);                       // title bar
  for (u32 i = 0; i < lines; ++i) {
    const u32 y = 140 + i * 34, len = 380 + (i * 97) % 100;
    fill(p, 100, y, 100 + len, y + 14, Rgba{230, 230, 230, 255});
  }
  return p;
}

std::vector<u8> ci8(const TplPicture& p) { return tpl_build({TplImage{p, GX_TF_C8, GX_TL_RGB5A3}}); }
}  // namespace

GH_DISC_STEP(textures) {
  const TplPicture a = warning_page(Rgba{200, 40, 40, 255}, 7, 255);
  const TplPicture b = warning_page(Rgba{40, 120, 200, 255}, 6, 0);  // transparent around the panel
  disc_write_file(root, "menu/strap/strap.dat",
                  pack_build({{"strapa_640x480_256.tpl", ci8(a)}, {"strapb_640x480_256.tpl", ci8(b)}}));
}
