// The portrait photos the picture select offers, "scp_tex/photo_qx01.tpl"
// … "photo_qx12.tpl" (member 1) and "photo_zk01.tpl" … "photo_zk03.tpl"
// (member 2): 256 x 256 pictures, of which the select shows the top 233
// rows, each a tinted frame around its own file name, so a picture on
// screen says which one it is. Beside them, the menu's portraits of the
// numbers these record that the menu step does not write (it writes 1 and 2
// of each member).
#include <cstdio>
#include <string>
#include "sdk/gx.h"
#include "tools/disc/menu.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/text_picture.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr u32 kSize = 256, kShown = 233, kFrame = 8;

TplPicture photo(const std::string& label, u32 index) {
  TplPicture p{kSize, kSize, std::vector<u8>(size_t(kSize) * kSize * 4)};
  // A hue step per photo, so neighbours differ at a glance.
  const u8 r = u8(60 + (index * 53) % 180), g = u8(60 + (index * 97) % 180), b = u8(60 + (index * 31) % 180);
  for (u32 y = 0; y < kSize; ++y)
    for (u32 x = 0; x < kSize; ++x) {
      u8* q = &p.rgba[(size_t(y) * kSize + x) * 4];
      const bool edge = x < kFrame || y < kFrame || x >= kSize - kFrame || y >= kShown - kFrame;
      q[0] = edge ? 250 : r;
      q[1] = edge ? 245 : g;
      q[2] = edge ? 230 : b;
      q[3] = 255;
    }
  picture_text(p, 24, 128, label, TextStyle{.pixel_size = 28});
  return p;
}
}  // namespace

GH_DISC_STEP(photos) {
  struct Set {
    const char* prefix;
    int slot;
    u32 count;
  };
  u32 index = 0;
  for (const Set& s : {Set{"qx", 0, 12}, Set{"zk", 1, 3}})
    for (u32 n = 1; n <= s.count; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "photo_%s%02u", s.prefix, n);
      disc_write_file(root, std::string("scp_tex/") + name + ".tpl",
                      tpl_build({TplImage{photo(name, ++index), GX_TF_RGB5A3}}));
      if (n > 2) disc_write_file(root, std::string("menu/ruv/photo/") + name + "s.tpl", menu_photo(s.slot, int(n)));
    }
}
