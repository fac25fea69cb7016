// The disc's menu pack "menu/ruv/ruv.dat", drawn from the list in
// data/menu/ruv.txt, with the wallpaper pack "ruv_wall01.dat" inside (stored
// compressed) and the party photos (docs/formats/menu_pack.md).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include "tools/disc/menu.h"
#include "tools/disc/menu_icons.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
constexpr u32 kRgb5a3 = 5, kRgba8 = 6;

void put(TplPicture& p, u32 x, u32 y, u32 rgb, u8 a) {
  u8* q = &p.rgba[(y * p.w + x) * 4];
  q[0] = u8(rgb >> 16), q[1] = u8(rgb >> 8), q[2] = u8(rgb), q[3] = a;
}
u32 scale(u32 rgb, u32 num, u32 den) {
  u32 out = 0;
  for (int s = 0; s < 24; s += 8) out |= ((rgb >> s & 0xFF) * num / den) << s;
  return out;
}

// The message window's friendship hearts beside the window picture: a full
// heart in rows 0-14 and an empty one in rows 16-30, 16 pixels wide from
// x 479 (a heart inside (x^2 + y^2 - 1)^3 <= x^2 y^3, y up).
constexpr u32 kHeartX = 479, kHeartFullY = 0, kHeartEmptyY = 16, kHeartW = 16, kHeartH = 15;
bool in_heart(f32 x, f32 y) {
  const f32 a = x * x + y * y - 1.0f;
  return a * a * a <= x * x * y * y * y;
}
void hearts(TplPicture& p) {
  for (u32 i = 0; i < kHeartW; ++i) put(p, kHeartX + i, kHeartFullY + kHeartH, 0, 0);  // the row between
  for (u32 y = 0; y < kHeartH; ++y)
    for (u32 x = 0; x < kHeartW; ++x) {
      const f32 hx = (f32(x) + 0.5f - 8.0f) / 6.5f, hy = (7.0f - (f32(y) + 0.5f)) / 6.5f + 0.15f;
      const f32 d = 1.0f / 6.5f;  // one pixel
      const bool in = in_heart(hx, hy);
      const bool edge = in && !(in_heart(hx - d, hy) && in_heart(hx + d, hy) && in_heart(hx, hy - d) && in_heart(hx, hy + d));
      put(p, kHeartX + x, kHeartFullY + y, edge ? 0xFFFFFF : 0xF03050, in ? 255 : 0);
      put(p, kHeartX + x, kHeartEmptyY + y, edge ? 0xFFFFFF : 0x602030, edge ? 255 : in ? 96 : 0);
    }
}

// The page-end cursor below the hearts: an 18 x 18 cell at (478, 31) with a
// downward arrowhead (gold, white rim) on a clear ground.
constexpr u32 kWindowW = 469, kWindowH = 99;
constexpr u32 kPageEndX = 478, kPageEndY = 31, kPageEndW = 18;
bool in_page_end(s32 x, s32 y) {  // the arrowhead: rows 3..15, narrowing to the tip
  return y >= 3 && y <= 15 && 2 * (x < 9 ? 8 - x : x - 9) <= 15 - y;
}
void page_end(TplPicture& p) {
  for (s32 y = 0; y < s32(kPageEndW); ++y)
    for (s32 x = 0; x < s32(kPageEndW); ++x) {
      const bool in = in_page_end(x, y);
      const bool edge = in && !(in_page_end(x - 1, y) && in_page_end(x + 1, y) && in_page_end(x, y - 1) && in_page_end(x, y + 1));
      put(p, kPageEndX + u32(x), kPageEndY + u32(y), edge ? 0xFFFFFF : 0xF8D040, in ? 255 : 0);
    }
}

// A digit of seven bars (a, b … g clockwise from the top, g the middle),
// filling the picture but for a margin of 2, in rgb with a dark rim.
constexpr u8 kBars[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
bool in_digit(s32 x, s32 y, s32 w, s32 h, s32 d) {
  const s32 l = 3, r = w - 4, t = 2, b = h - 3, m = h / 2, k = 2;  // bars 2k + 1 thick
  const bool top = y >= t && y <= t + 2 * k, mid = y >= m - k && y <= m + k, bot = y >= b - 2 * k && y <= b;
  const bool left = x >= l && x <= l + 2 * k, right = x >= r - 2 * k && x <= r;
  const bool across = x >= l && x <= r, upper = y >= t && y <= m, lower = y >= m && y <= b;
  const u8 on = kBars[d];
  return ((on & 0x01) && top && across) || ((on & 0x02) && right && upper) || ((on & 0x04) && right && lower) ||
         ((on & 0x08) && bot && across) || ((on & 0x10) && left && lower) || ((on & 0x20) && left && upper) ||
         ((on & 0x40) && mid && across);
}
TplPicture digit(u32 w, u32 h, s32 d, u32 rgb) {
  TplPicture p;
  p.w = w, p.h = h;
  p.rgba.assign(size_t(w) * h * 4, 0);
  for (s32 y = 0; y < s32(h); ++y)
    for (s32 x = 0; x < s32(w); ++x) {
      bool rim = false;
      for (s32 dy = -1; dy <= 1; ++dy)
        for (s32 dx = -1; dx <= 1; ++dx) rim = rim || in_digit(x + dx, y + dy, s32(w), s32(h), d);
      if (in_digit(x, y, s32(w), s32(h), d)) put(p, u32(x), u32(y), rgb, 255);
      else if (rim) put(p, u32(x), u32(y), 0x202020, 255);
    }
  return p;
}

TplPicture draw(u32 w, u32 h, const std::string& recipe, u32 rgb) {
  if (recipe.size() == 6 && recipe.rfind("digit", 0) == 0 && recipe[5] >= '0' && recipe[5] <= '9')
    return digit(w, h, recipe[5] - '0', rgb);
  if (recipe == "window") {  // the framed panel (469 x 99, the window's rectangle), the hearts and the page-end cursor beside it
    TplPicture p;
    p.w = w, p.h = h;
    p.rgba.assign(size_t(w) * h * 4, 0);
    const TplPicture body = draw(std::min(w, kWindowW), std::min(h, kWindowH), "panel", rgb);
    for (u32 y = 0; y < body.h; ++y)
      std::copy_n(&body.rgba[size_t(y) * body.w * 4], body.w * 4, &p.rgba[size_t(y) * w * 4]);
    if (w >= kHeartX + kHeartW && h >= kHeartEmptyY + kHeartH) hearts(p);
    if (w >= kPageEndX + kPageEndW && h >= kPageEndY + kPageEndW) page_end(p);
    return p;
  }
  TplPicture p;
  if (menu_icon_draw(p, w, h, recipe, rgb)) return p;
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      if (recipe == "flat") {
        put(p, x, y, rgb, 255);
      } else if (recipe == "choice_box") {  // body rows 5-64 without side rims, a white line in each edge's rows 0-4 and 65-69
        const bool line = y == 2 || y == 3 || y == 66 || y == 67;
        put(p, x, y, line ? 0xFFFFFF : rgb, y < 70 ? 255 : 0);
      } else if (recipe == "panel") {
        const bool edge = x < 3 || y < 3 || x + 3 >= w || y + 3 >= h;
        put(p, x, y, edge ? 0xFFFFFF : rgb, 255);  // opaque: nothing behind a window shows through
      } else if (recipe == "gradient") {
        put(p, x, y, scale(rgb, h - y, h), u8(255 * (h - y) / h));
      } else if (recipe == "stars") {
        const bool on = ((x * 7 + y * 13) % 17) == 0 || (x == w / 2 || y == h / 2);
        put(p, x, y, rgb, on ? 255 : 0);
      } else {
        throw std::runtime_error("menu pack: unknown recipe " + recipe);
      }
    }
  return p;
}

std::vector<u8> tpl_of(const TplPicture& p, u32 format) { return tpl_build({{p, format}}); }
}  // namespace

std::vector<PackEntry> menu_pack_textures(const std::filesystem::path& list) {
  std::ifstream f(list);
  if (!f) throw std::runtime_error("menu pack: cannot read " + list.string());
  std::vector<PackEntry> out;
  for (std::string line; std::getline(f, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name, fmt, recipe, colour;
    u32 w = 0, h = 0;
    if (!(in >> name >> w >> h >> fmt >> recipe >> colour) || !w || !h || w > 1024 || h > 1024)
      throw std::runtime_error("menu pack: bad line: " + line);
    const u32 format = fmt == "rgb5a3" ? kRgb5a3 : fmt == "rgba8" ? kRgba8 : 0;
    if (!format) throw std::runtime_error("menu pack: bad format: " + line);
    out.push_back({name, tpl_of(draw(w, h, recipe, std::stoul(colour, nullptr, 16)), format)});
  }
  return out;
}

std::vector<u8> menu_wall_pack() {
  return pack_build({{"wallpaper01.tpl", tpl_of(draw(64, 64, "gradient", 0x3070d0), kRgb5a3)},
                     {"wallpaper02.tpl", tpl_of(draw(64, 64, "gradient", 0xd07030), kRgb5a3)}});
}

std::vector<u8> menu_wall_file(int no) {
  static const u32 kShade[3] = {0x3070d0, 0xd07030, 0x30a050};
  char name[32];
  std::snprintf(name, sizeof name, "wallpaper%02d.tpl", no);
  return pack_build({{name, tpl_of(draw(64, 64, "gradient", kShade[(no + 2) % 3]), kRgb5a3)}});
}

std::vector<u8> menu_pack_build(const std::filesystem::path& list, std::vector<PackEntry> models) {
  std::vector<PackEntry> e = menu_pack_textures(list);
  e.push_back({"ruv_wall01.dat", sl01_encode(menu_wall_pack())});
  for (PackEntry& m : models) e.push_back(std::move(m));
  return pack_build(e);
}

std::vector<u8> menu_photo(int slot, int no) { return tpl_of(menu_face(slot, no), kRgba8); }
