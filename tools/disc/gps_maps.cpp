// The GPS map page's pictures, "menu/ruv/gps/*.tpl": the sample scene's
// map, the cave's map with its three areas, the world map and its file-only
// mark, the player's mark "mark000.tpl" (an arrow pointing up), and the
// friends' photos "menu/ruv/photo/photo_fr%02d.tpl" of some colony rows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/text_picture.h"
#include "tools/lib/tpl_writer.h"

namespace {
struct Rgb {
  u8 r, g, b;
};

TplPicture fill(u32 w, u32 h, Rgb c, u8 a = 255) {
  TplPicture p{w, h, std::vector<u8>(size_t(w) * h * 4)};
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    p.rgba[4 * i] = c.r, p.rgba[4 * i + 1] = c.g, p.rgba[4 * i + 2] = c.b, p.rgba[4 * i + 3] = a;
  }
  return p;
}
void rect(TplPicture& p, s32 x0, s32 y0, s32 x1, s32 y1, Rgb c, u8 a = 255) {
  for (s32 y = std::max(y0, 0); y < std::min<s32>(y1, s32(p.h)); ++y)
    for (s32 x = std::max(x0, 0); x < std::min<s32>(x1, s32(p.w)); ++x) {
      u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
      q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = a;
    }
}
// A frame one pixel wide round the picture.
void frame(TplPicture& p, Rgb c) {
  rect(p, 0, 0, s32(p.w), 1, c);
  rect(p, 0, s32(p.h) - 1, s32(p.w), s32(p.h), c);
  rect(p, 0, 0, 1, s32(p.h), c);
  rect(p, s32(p.w) - 1, 0, s32(p.w), s32(p.h), c);
}
std::vector<u8> tpl_of(const TplPicture& p) { return tpl_build({TplImage{p, GX_TF_RGB5A3}}); }

// The sample scene's ground seen from above: grass, two paths crossing at
// the scene's origin (the picture's centre), the raised platform south-east.
TplPicture sample_map() {
  TplPicture p = fill(256, 192, {70, 130, 60});
  rect(p, 0, 90, 256, 102, {190, 170, 120});
  rect(p, 122, 0, 134, 192, {190, 170, 120});
  rect(p, 150, 110, 230, 170, {150, 150, 160});
  rect(p, 20, 20, 60, 50, {40, 90, 160});
  frame(p, {240, 240, 240});
  return p;
}

// An arrow pointing up, white with a dark rim, on a clear ground.
TplPicture mark() {
  TplPicture p = fill(32, 32, {0, 0, 0}, 0);
  for (s32 y = 2; y < 30; ++y)
    for (s32 x = 0; x < 32; ++x) {
      const s32 half = y < 18 ? (y - 2) * 12 / 16 : 4;  // the head widens, the shaft stays
      const s32 d = std::abs(x - 16);
      if (d <= half + 1) rect(p, x, y, x + 1, y + 1, {30, 30, 30});
      if (d <= half) rect(p, x, y, x + 1, y + 1, y < 18 ? Rgb{255, 60, 40} : Rgb{255, 255, 255});
    }
  return p;
}

TplPicture cave_map() {
  TplPicture p = fill(200, 150, {50, 45, 40});
  rect(p, 10, 10, 95, 140, {90, 80, 70});
  rect(p, 105, 10, 190, 140, {90, 80, 70});
  rect(p, 60, 110, 140, 140, {110, 95, 80});
  frame(p, {200, 190, 170});
  return p;
}
// An area's highlight: a translucent yellow field with a frame.
TplPicture area(u32 w, u32 h) {
  TplPicture p = fill(w, h, {255, 230, 80}, 110);
  frame(p, {255, 240, 120});
  return p;
}

TplPicture world_map() {
  TplPicture p = fill(320, 200, {30, 70, 150});
  rect(p, 30, 30, 150, 120, {80, 150, 70});
  rect(p, 100, 120, 180, 180, {80, 150, 70});
  rect(p, 220, 40, 300, 110, {120, 160, 80});
  rect(p, 250, 150, 310, 190, {160, 150, 100});
  frame(p, {230, 230, 230});
  return p;
}

TplPicture photo(int id) {
  TplPicture p = fill(64, 64, {u8(60 + id * 37 % 160), u8(60 + id * 71 % 160), u8(90 + id * 13 % 140)});
  frame(p, {250, 245, 230});
  char label[8];
  std::snprintf(label, sizeof label, "%02d", id);
  picture_text(p, 14, 42, label, TextStyle{.pixel_size = 28});
  return p;
}
}  // namespace

GH_DISC_STEP(gps_maps) {
  const std::string dir = "menu/ruv/gps/";
  disc_write_file(root, dir + "gps_tst01.tpl", tpl_of(sample_map()));
  disc_write_file(root, dir + "mark000.tpl", tpl_of(mark()));
  disc_write_file(root, dir + "gps_d001.tpl", tpl_of(cave_map()));
  disc_write_file(root, dir + "gps_d001a.tpl", tpl_of(area(84, 128)));
  disc_write_file(root, dir + "gps_d001b.tpl", tpl_of(area(84, 128)));
  disc_write_file(root, dir + "gps_d001c.tpl", tpl_of(area(80, 30)));
  disc_write_file(root, dir + "gps_world01.tpl", tpl_of(world_map()));
  TplPicture mk = fill(16, 16, {255, 255, 255});
  rect(mk, 3, 3, 13, 13, {40, 200, 255});
  disc_write_file(root, dir + "gps_mk02.tpl", tpl_of(mk));
  for (int id : {1, 3, 9}) {
    char name[48];
    std::snprintf(name, sizeof name, "menu/ruv/photo/photo_fr%02d.tpl", id);
    disc_write_file(root, name, tpl_of(photo(id)));
  }
}
