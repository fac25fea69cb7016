// Small pictures of the menu pack drawn from shapes (see menu_icons.h). Each
// shape is a test on a cell's unit square (x right, y down, -1..1); a shape
// is filled in its colour with a one-pixel white rim, so it reads on the
// dark panels and on the light bottom bar alike.
#include "tools/disc/menu_icons.h"
#include <cmath>
#include <functional>

namespace {
using Shape = std::function<bool(f32, f32)>;

void put(TplPicture& p, u32 x, u32 y, u32 rgb, u8 a) {
  if (x >= p.w || y >= p.h) return;
  u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
  q[0] = u8(rgb >> 16), q[1] = u8(rgb >> 8), q[2] = u8(rgb), q[3] = a;
}
u32 shade(u32 rgb, f32 k) {
  u32 out = 0;
  for (int s = 0; s < 24; s += 8) {
    const f32 c = f32(rgb >> s & 0xFF) * k;
    out |= u32(c > 255.0f ? 255.0f : c < 0.0f ? 0.0f : c) << s;
  }
  return out;
}

bool circle(f32 x, f32 y, f32 r) { return x * x + y * y <= r * r; }
bool star(f32 x, f32 y) {  // five points, one up
  const f32 a = std::atan2(x, -y), r = std::sqrt(x * x + y * y);
  const f32 step = 6.2831853f / 5.0f;
  f32 t = std::fmod(a + 6.2831853f, step) / step;  // 0 at a point, 0.5 between two
  t = t > 0.5f ? 1.0f - t : t;
  return r <= 0.95f - 1.1f * t;
}
bool heart(f32 x, f32 y) {
  const f32 hx = x * 1.25f, hy = -y * 1.25f + 0.2f;
  const f32 a = hx * hx + hy * hy - 1.0f;
  return a * a * a <= hx * hx * hy * hy * hy;
}
bool arrow_right(f32 x, f32 y) { return x >= -0.7f && x <= 0.8f && std::fabs(y) <= (0.8f - x) * 0.6f; }

Shape shape_of(const std::string& s) {
  if (s == "ball") return [](f32 x, f32 y) { return circle(x, y, 0.85f); };
  if (s == "star") return star;
  if (s == "dot") return [](f32 x, f32 y) { return circle(x, y, 0.4f); };
  if (s == "diamond") return [](f32 x, f32 y) { return std::fabs(x) + std::fabs(y) <= 0.85f; };
  if (s == "triangle") return [](f32 x, f32 y) { return y >= -0.8f && y <= 0.7f && std::fabs(x) <= (y + 0.8f) * 0.6f; };
  if (s == "plus")
    return [](f32 x, f32 y) {
      return (std::fabs(x) <= 0.3f && std::fabs(y) <= 0.85f) || (std::fabs(y) <= 0.3f && std::fabs(x) <= 0.85f);
    };
  if (s == "drop") return [](f32 x, f32 y) { return circle(x, y - 0.25f, 0.6f) || (y < 0.25f && std::fabs(x) <= (y + 0.9f) * 0.52f); };
  if (s == "ring") return [](f32 x, f32 y) { return circle(x, y, 0.85f) && !circle(x, y, 0.45f); };
  if (s == "box") return [](f32 x, f32 y) { return std::fabs(x) <= 0.75f && std::fabs(y) <= 0.6f && std::fabs(y + 0.25f) > 0.06f; };
  if (s == "card") return [](f32 x, f32 y) { return std::fabs(x) <= 0.85f && std::fabs(y) <= 0.55f && std::fabs(y + 0.2f) > 0.1f; };
  if (s == "shield")
    return [](f32 x, f32 y) { return y >= -0.8f && std::fabs(x) <= (y < 0.1f ? 0.75f : 0.75f * (0.9f - y) / 0.8f); };
  if (s == "heart") return heart;
  if (s == "right") return arrow_right;
  if (s == "left") return [](f32 x, f32 y) { return arrow_right(-x, y); };
  if (s == "up") return [](f32 x, f32 y) { return arrow_right(-y, x); };
  if (s == "down") return [](f32 x, f32 y) { return arrow_right(y, x); };
  return {};
}

// A shape in the w x h cell at (x0, y0): filled in rgb, a white rim, clear
// around it. A ball is lit from the upper left.
void cell(TplPicture& p, u32 x0, u32 y0, u32 w, u32 h, const std::string& name, u32 rgb) {
  const Shape in = shape_of(name);
  const bool ball = name == "ball";
  auto at = [&](s32 x, s32 y) {
    if (x < 0 || y < 0 || u32(x) >= w || u32(y) >= h) return false;
    return in((f32(x) + 0.5f) / f32(w) * 2.0f - 1.0f, (f32(y) + 0.5f) / f32(h) * 2.0f - 1.0f);
  };
  for (s32 y = 0; y < s32(h); ++y)
    for (s32 x = 0; x < s32(w); ++x) {
      if (!at(x, y)) {
        put(p, x0 + u32(x), y0 + u32(y), 0, 0);
        continue;
      }
      const bool rim = !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
      u32 c = rgb;
      if (ball) {
        const f32 u = (f32(x) + 0.5f) / f32(w) * 2.0f - 1.0f, v = (f32(y) + 0.5f) / f32(h) * 2.0f - 1.0f;
        const f32 hx = u + 0.35f, hy = v + 0.35f;
        c = shade(rgb, 1.15f - 0.45f * std::sqrt(u * u + v * v));
        if (hx * hx + hy * hy < 0.05f) c = 0xFFFFFF;
      }
      put(p, x0 + u32(x), y0 + u32(y), rim ? 0xFFFFFF : c, 255);
    }
}
// A symbol drawn dark over a round button.
void button(TplPicture& p, u32 x0, u32 y0, u32 n, const std::string& symbol) {
  cell(p, x0, y0, n, n, "ball", 0xD8E0F0);
  const Shape in = shape_of(symbol);
  for (u32 y = 0; y < n; ++y)
    for (u32 x = 0; x < n; ++x)
      if (in(((f32(x) + 0.5f) / f32(n) * 2.0f - 1.0f) * 1.8f, ((f32(y) + 0.5f) / f32(n) * 2.0f - 1.0f) * 1.8f))
        put(p, x0 + x, y0 + y, 0x203048, 255);
}

// icon.tpl: the categories' icons in row 0 (u 24 c) and their small copies
// at the heading's cells, the entries' bullets in row v 32 (u 24 e).
void icon_sheet(TplPicture& p) {
  static const char* const kCat[5] = {"heart", "box", "ring", "star", "card"};
  static const u32 kCol[5] = {0xFF70C0, 0xFFC040, 0x40C0FF, 0x80FF80, 0xF0F0F0};
  static const u32 kMini[5][2] = {{208, 0}, {232, 0}, {208, 24}, {208, 48}, {232, 24}};
  for (u32 c = 0; c < 5; ++c) {
    cell(p, 24 * c + 3, 3, 18, 18, kCat[c], kCol[c]);
    cell(p, kMini[c][0] + 3, kMini[c][1] + 3, 18, 18, kCat[c], kCol[c]);
    cell(p, 24 * c + 5, 32 + 5, 14, 14, "diamond", 0xA0E0FF);
  }
}
// botton.tpl: the bottom bar's five icons, 24 pixels apart in row 0.
void button_sheet(TplPicture& p) {
  button(p, 2, 2, 20, "left");
  cell(p, 24 + 5, 5, 14, 14, "left", 0xF0F0F0);
  button(p, 48 + 2, 2, 20, "ring");
  cell(p, 72 + 5, 5, 14, 14, "right", 0xF0F0F0);
  button(p, 96 + 2, 2, 20, "right");
}
// The cursor's flip-book: 30 frames of 32 x 32, eight to a row, an arrow
// pointing right that nudges towards its word and back.
void cursor(TplPicture& p, u32 rgb) {
  for (u32 n = 0; n < 30; ++n) {
    const s32 nudge = s32(std::lround(3.0 * std::sin(6.2831853 * n / 30.0)));
    cell(p, 32 * (n % 8) + u32(4 + nudge), 32 * (n / 8) + 4, 24, 24, "right", rgb);
  }
}
// scrool_bar.tpl: the rail (0, 0) 16 x 64, the knob (16, 0) 16 x 64, the
// caps above and below the rail (0, 64) and (0, 80), 16 x 16.
void scroll_bar(TplPicture& p, u32 rgb) {
  for (u32 y = 0; y < 64; ++y)
    for (u32 x = 0; x < 16; ++x) {
      if (x >= 5 && x < 11) put(p, x, y, shade(rgb, 0.6f), 200);
      const bool rim = x == 2 || x == 13;
      if (x >= 2 && x < 14) put(p, 16 + x, y, rim ? 0xFFFFFF : rgb, 255);
    }
  cell(p, 2, 66, 12, 12, "up", rgb);
  cell(p, 2, 82, 12, 12, "down", rgb);
}
// name.tpl: the members' plates in rows v 0, 32 and 64 (128 x 32 each), a
// gauge filled with the member's colour, lighter along its upper half.
void plates(TplPicture& p) {
  static const u32 kCol[3] = {0xFF8040, 0x40A0FF, 0xFF60C0};
  for (u32 k = 0; k < 3; ++k)
    for (u32 y = 2; y < 30; ++y)
      for (u32 x = 2; x < 126; ++x) {
        const bool rim = x < 4 || x >= 124 || y < 4 || y >= 28;
        put(p, x, 32 * k + y, rim ? 0xFFFFFF : shade(kCol[k], y < 16 ? 1.2f : 0.85f), 255);
      }
}
// bon_coat.tpl: the coating's shine, drawn under the bonbon at its size: a
// ring of light just outside the ball (r 0.85), fading outwards, with eight
// short rays, so the coating reads round the bonbon's rim.
void halo(TplPicture& p, u32 rgb) {
  for (u32 y = 0; y < p.h; ++y)
    for (u32 x = 0; x < p.w; ++x) {
      const f32 u = (f32(x) + 0.5f) / f32(p.w) * 2.0f - 1.0f, v = (f32(y) + 0.5f) / f32(p.h) * 2.0f - 1.0f;
      const f32 r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
      const bool ray = std::fabs(std::sin(4.0f * a)) > 0.93f && r < 1.0f;
      f32 k = r < 0.8f ? 0.0f : r < 0.9f ? 1.0f : r < 1.0f ? (1.0f - r) * 10.0f : 0.0f;
      if (ray && r >= 0.8f) k = 1.0f;
      if (k > 0.0f) put(p, x, y, shade(rgb, 0.8f + 0.4f * k), u8(255.0f * k));
    }
}
// new.tpl: a red tag lettered "NEW" in white, 3 x 5 letters scaled to the
// tag's height.
void new_tag(TplPicture& p, u32 rgb) {
  static const char* const kLetters[3][5] = {{"X.X", "XXX", "XXX", "X.X", "X.X"},
                                             {"XXX", "X..", "XX.", "X..", "XXX"},
                                             {"X.X", "X.X", "X.X", "XXX", "X.X"}};
  for (u32 y = 0; y < p.h; ++y)
    for (u32 x = 0; x < p.w; ++x) {
      const bool corner = (x == 0 || x + 1 == p.w) && (y == 0 || y + 1 == p.h);
      const bool rim = x == 0 || y == 0 || x + 1 == p.w || y + 1 == p.h;
      if (!corner) put(p, x, y, rim ? 0xFFFFFF : rgb, 255);
    }
  const u32 cell_px = p.h >= 12 ? (p.h - 4) / 5 : 1;                // one letter pixel
  const u32 lw = 3 * cell_px, gap = cell_px, total = 3 * lw + 2 * gap;
  const u32 x0 = p.w > total ? (p.w - total) / 2 : 0, y0 = p.h > 5 * cell_px ? (p.h - 5 * cell_px) / 2 : 0;
  for (u32 l = 0; l < 3; ++l)
    for (u32 r = 0; r < 5; ++r)
      for (u32 c = 0; c < 3; ++c)
        if (kLetters[l][r][c] == 'X')
          for (u32 dy = 0; dy < cell_px; ++dy)
            for (u32 dx = 0; dx < cell_px; ++dx)
              put(p, x0 + l * (lw + gap) + c * cell_px + dx, y0 + r * cell_px + dy, 0xFFFFFF, 255);
}
// The battle gauges' and the clock's pieces (docs/formats/menu_pack.md):
// the bar frame at (0, 0), the energy disc's frame at (72, 56) and the
// clock's dial at (0, 56), each a dark plate with a light rim in rgb; the
// dial has twelve ticks.
void ellipse_plate(TplPicture& p, u32 x0, u32 y0, u32 w, u32 h, u32 rgb, bool ticks) {
  const f32 rx = f32(w) * 0.5f, ry = f32(h) * 0.5f;
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      const f32 dx = (f32(x) + 0.5f - rx) / rx, dy = (f32(y) + 0.5f - ry) / ry;
      const f32 r = std::sqrt(dx * dx + dy * dy);
      if (r > 1.0f) continue;
      const f32 rim = 2.0f / rx;
      bool light = r > 1.0f - rim;
      if (ticks && r > 0.78f && r < 0.9f) {
        const f32 a = std::atan2(dx, -dy) * 12.0f / 6.2831853f;
        light = light || std::fabs(a - std::round(a)) < 0.12f;
      }
      put(p, x0 + x, y0 + y, light ? rgb : 0x101820, light ? 255 : 200);
    }
}
void hpfp(TplPicture& p, u32 rgb) {
  for (u32 y = 0; y < 11; ++y)
    for (u32 x = 0; x < 82; ++x) {
      const bool rim = x == 0 || y == 0 || x == 81 || y == 10;
      put(p, x, y, rim ? rgb : 0x101820, rim ? 255 : 200);
    }
  ellipse_plate(p, 72, 56, 52, 48, rgb, false);
  ellipse_plate(p, 0, 56, 67, 61, rgb, true);
}
}  // namespace

bool menu_icon_draw(TplPicture& p, u32 w, u32 h, const std::string& recipe, u32 rgb) {
  p.w = w, p.h = h;
  p.rgba.assign(size_t(w) * h * 4, 0);
  if (recipe == "icon_sheet") icon_sheet(p);
  else if (recipe == "button_sheet") button_sheet(p);
  else if (recipe == "cursor") cursor(p, rgb);
  else if (recipe == "scroll") scroll_bar(p, rgb);
  else if (recipe == "plates") plates(p);
  else if (recipe == "halo") halo(p, rgb);
  else if (recipe == "hpfp") hpfp(p, rgb);
  else if (recipe == "new_tag") new_tag(p, rgb);
  else if (recipe == "arrows") {  // a left arrowhead at u 0 and a right one at u w/2
    cell(p, 4, 4, w / 2 - 8, h - 8, "left", rgb);
    cell(p, w / 2 + 4, 4, w / 2 - 8, h - 8, "right", rgb);
  } else if (shape_of(recipe)) {  // one shape filling the picture, a small margin round it
    const u32 m = w >= 32 ? 2 : 1;
    cell(p, m, m, w - 2 * m, h - 2 * m, recipe, rgb);
  } else {
    return false;
  }
  return true;
}

TplPicture menu_face(int slot, int no) {
  static const u32 kShade[3] = {0xff9060, 0x60a0ff, 0xff70c0};
  const u32 bg = kShade[slot % 3], hair = shade(bg, 0.55f);
  constexpr u32 n = 128;
  TplPicture p{n, n, std::vector<u8>(size_t(n) * n * 4)};
  for (u32 y = 0; y < n; ++y)
    for (u32 x = 0; x < n; ++x) {
      const f32 u = (f32(x) - 64.0f) / 40.0f, v = (f32(y) - 66.0f) / 44.0f;  // the head
      const f32 r = u * u + v * v;
      u32 c = shade(bg, no == 1 ? 1.0f : 1.0f - 0.3f * f32(y) / n);
      if (r <= 1.0f) {
        c = v < -0.45f ? hair : 0xFFD8B0;
        const f32 ex = std::fabs(u) - 0.38f, ey = v + 0.05f;  // the eyes
        if (no == 1 ? ex * ex + ey * ey < 0.012f : std::fabs(ey) < 0.04f && std::fabs(ex) < 0.12f) c = 0x302020;
        const f32 m = u * u + (v - 0.05f) * (v - 0.05f);  // the smile: an arc below the eyes
        if (v > 0.3f && m > 0.2f && m < 0.27f) c = 0xB03030;
      } else if (r <= 1.08f) {
        c = 0xFFFFFF;
      }
      put(p, x, y, c, 255);
    }
  return p;
}
