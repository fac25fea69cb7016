// Screen boxes of draws and the fragment set-ups the red mask's bookkeeping
// recognises (gl_mask_box.h).
#include "host/gl_mask_box.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "sdk/gx.h"

namespace glr {

PixBox PixBox::meet(const PixBox& o) const {
  return PixBox{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}
PixBox PixBox::join(const PixBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return PixBox{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}
bool PixBox::contains(const PixBox& o) const {
  return o.empty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
}

void BoxSet::add(const PixBox& b) {
  if (b.empty()) return;
  PixBox m = b;
  // Whatever m now overlaps joins it, until it overlaps nothing.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < boxes.size();) {
      if (!boxes[i].meet(m).empty()) {
        m = m.join(boxes[i]);
        boxes[i] = boxes.back();
        boxes.pop_back();
        again = true;
      } else {
        ++i;
      }
    }
  }
  boxes.push_back(m);
  if (boxes.size() > kMax) {
    PixBox all;
    for (const PixBox& o : boxes) all = all.join(o);
    boxes.assign(1, all);
  }
}

void BoxSet::meet(const PixBox& b) {
  std::vector<PixBox> kept;
  for (const PixBox& o : boxes)
    if (const PixBox m = o.meet(b); !m.empty()) kept.push_back(m);
  boxes.swap(kept);
}

BoxSet BoxSet::moved(s64 dx, s64 dy, s64 n) const {
  BoxSet r;
  for (const PixBox& o : boxes) r.add(PixBox{o.x0 + dx, o.y0 + dy, o.x1 + dx, o.y1 + dy}.grow(n));
  return r;
}

namespace {
s64 area(const PixBox& b) { return b.empty() ? 0 : (b.x1 - b.x0) * (b.y1 - b.y0); }
}  // namespace

BoxSet BoxSet::coarse(size_t most, s64 pixels) const {
  BoxSet r = *this;
  while (r.boxes.size() > 1) {
    size_t bi = 0, bj = 1;
    s64 best = -1;
    for (size_t i = 0; i < r.boxes.size(); ++i)
      for (size_t j = i + 1; j < r.boxes.size(); ++j) {
        const s64 gain = area(r.boxes[i].join(r.boxes[j])) - area(r.boxes[i]) - area(r.boxes[j]);
        if (best < 0 || gain < best) best = gain, bi = i, bj = j;
      }
    if (best >= pixels && r.boxes.size() <= most) break;
    const PixBox j = r.boxes[bi].join(r.boxes[bj]);
    r.boxes.erase(r.boxes.begin() + std::ptrdiff_t(bj));
    r.boxes.erase(r.boxes.begin() + std::ptrdiff_t(bi));
    r.add(j);
  }
  return r;
}

namespace {
PixBox scissored(const State& s, u32 w, u32 h) {
  const u32* r = s.scissor;
  return PixBox{r[0], r[1], s64(r[0]) + r[2], s64(r[1]) + r[3]}.meet(PixBox{0, 0, w, h});
}

// Window position of a clip-space vertex with w > 0, as the vertex program
// and the viewport place it (GL truncates the viewport to integers).
void window_xy(const State& s, f64 nx, f64 ny, f64* x, f64* y) {
  const f64 vx = s64(s.viewport[0]), vy = s64(s.viewport[1]), vw = s64(s.viewport[2]), vh = s64(s.viewport[3]);
  *x = vx + (nx + 1.0) * vw / 2.0;
  *y = vy + (1.0 - ny) * vh / 2.0;
}
void window_xy(const State& s, const OutVertex& v, f64* x, f64* y) {
  window_xy(s, f64(v.pos[0]) / v.pos[3], f64(v.pos[1]) / v.pos[3], x, y);
}

// Whether a fragment of alpha a passes the alpha compare.
bool alpha_passes(const State& s, u32 a) {
  auto pass = [a](u8 comp, u8 ref) {
    switch (comp & 7) {
      case 0: return false;
      case 1: return a < ref;
      case 2: return a == ref;
      case 3: return a <= ref;
      case 4: return a > ref;
      case 5: return a != ref;
      case 6: return a >= ref;
      default: return true;
    }
  };
  const bool p0 = pass(s.ac_comp0, s.ac_ref0), p1 = pass(s.ac_comp1, s.ac_ref1);
  switch (s.ac_op & 3) {
    case 0: return p0 && p1;
    case 1: return p0 || p1;
    case 2: return p0 != p1;
    default: return p0 == p1;
  }
}
bool alpha_passes_opaque(const State& s) { return alpha_passes(s, 255); }

// The corners of an assembled quad (v0 v1 v2, v0 v2 v3), or with strips
// of a strip of four (v0 v1 v2, v1 v2 v3), in order around it; false when
// the vertices are neither.
bool corners(const std::vector<OutVertex>& v, bool strips, const OutVertex* c[4]) {
  if (strips && v.size() == 4) {
    c[0] = &v[0], c[1] = &v[1], c[2] = &v[3], c[3] = &v[2];
    return true;
  }
  if (v.size() != 6 || std::memcmp(&v[3], &v[0], sizeof v[0]) || std::memcmp(&v[4], &v[2], sizeof v[0])) return false;
  c[0] = &v[0], c[1] = &v[1], c[2] = &v[2], c[3] = &v[5];
  return true;
}

// The four corners of an assembled quad (or with strips a strip of four:
// corners()) when it is an axis-aligned rectangle at w = 1 within the depth
// range, in window positions, in the order corners() gives; false otherwise.
bool rectangle(const State& s, const std::vector<OutVertex>& v, f64 x[4], f64 y[4], bool strips = false) {
  const OutVertex* c[4];
  if (!corners(v, strips, c)) return false;
  for (int i = 0; i < 4; ++i) {
    if (c[i]->pos[3] != 1.0f || !(c[i]->pos[2] >= -1.0f && c[i]->pos[2] <= 0.0f)) return false;
    window_xy(s, *c[i], &x[i], &y[i]);
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
  }
  // Opposite corners 0 and 2 differ in both; 1 and 3 take one from each.
  if (x[0] == x[2] || y[0] == y[2]) return false;
  const bool a = x[1] == x[0] && y[1] == y[2] && x[3] == x[2] && y[3] == y[0];
  const bool b = x[1] == x[2] && y[1] == y[0] && x[3] == x[0] && y[3] == y[2];
  return a || b;
}
}  // namespace

NdcExtent ndc_extent(const std::vector<OutVertex>& v) {
  NdcExtent e;
  e.lo[0] = e.lo[1] = INFINITY;
  e.hi[0] = e.hi[1] = -INFINITY;
  for (const OutVertex& o : v) {
    if (!(o.pos[3] > 1e-6f) || !std::isfinite(o.pos[0]) || !std::isfinite(o.pos[1])) return NdcExtent{};
    for (int k = 0; k < 2; ++k) {
      const f64 n = f64(o.pos[k]) / o.pos[3];
      e.lo[k] = std::min(e.lo[k], n);
      e.hi[k] = std::max(e.hi[k], n);
    }
  }
  e.placed = true;
  e.empty = v.empty();
  return e;
}

PixBox draw_box(const State& s, u8 prim, const NdcExtent& e, u32 w, u32 h) {
  const PixBox limit = scissored(s, w, h);
  if (!e.placed) return limit;
  if (e.empty) return PixBox{};
  // The viewport's map is monotonic: the extremes place the box.
  f64 lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (int c = 0; c < 4; ++c) {
    f64 p[2];
    window_xy(s, (c & 1) ? e.hi[0] : e.lo[0], (c & 2) ? e.hi[1] : e.lo[1], &p[0], &p[1]);
    for (int k = 0; k < 2; ++k) {
      if (!std::isfinite(p[k]) || std::fabs(p[k]) > 1e9) return limit;
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  // Wide lines and points reach half their width (sixths of a pixel) out.
  s64 room = 2;
  if (prim == GX_POINTS) room += s.point_size / 12 + 1;
  if (prim == GX_LINES || prim == GX_LINESTRIP) room += s.line_width / 12 + 1;
  const PixBox b{s64(std::floor(lo[0])) - room, s64(std::floor(lo[1])) - room, s64(std::ceil(hi[0])) + room,
                 s64(std::ceil(hi[1])) + room};
  return b.meet(limit);
}

bool clears_red(const State& s) {
  if (s.blend_type != GX_BM_LOGIC || s.logic_op != GX_LO_AND || s.num_stages != 1 || s.fog_type != 0) return false;
  const TevStage& t = s.tev[0];
  // Pass the rasterised colour of channel 0, unlit, from its registers.
  const bool pass = t.cin[0] == GX_CC_ZERO && t.cin[1] == GX_CC_ZERO && t.cin[2] == GX_CC_ZERO &&
                    t.cin[3] == GX_CC_RASC && t.ain[0] == GX_CA_ZERO && t.ain[1] == GX_CA_ZERO &&
                    t.ain[2] == GX_CA_ZERO && t.ain[3] == GX_CA_RASA && t.cop == 0 && t.aop == 0 && !t.cbias &&
                    !t.abias && !t.cscale && !t.ascale && t.chan == GX_COLOR0A0;
  if (!pass || s.num_chans < 1 || s.chan[0].enable || s.chan[2].enable || s.chan[0].mat_src != GX_SRC_REG ||
      s.chan[2].mat_src != GX_SRC_REG)
    return false;
  const u8* sw = s.swap[t.ras_swap & 3];
  const f32* m = s.mat[0];
  return m[sw[0]] == 0.0f && m[sw[1]] == 1.0f && m[sw[2]] == 1.0f && m[sw[3]] == 1.0f;
}

PixBox covered_box(const State& s, const std::vector<OutVertex>& v, u32 w, u32 h) {
  f64 x[4], y[4];
  if (s.cull != GX_CULL_NONE || (s.z_enable && (s.z_func & 7) != GX_ALWAYS) || !alpha_passes_opaque(s) ||
      !rectangle(s, v, x, y))
    return PixBox{};
  // Pixel centres inside the rectangle, within the viewport.
  const f64 xa = std::min(x[0], x[2]), xb = std::max(x[0], x[2]), ya = std::min(y[0], y[2]),
            yb = std::max(y[0], y[2]);
  const PixBox r{s64(std::ceil(xa)), s64(std::ceil(ya)), s64(std::floor(xb)), s64(std::floor(yb))};
  const s64 vx = s64(s.viewport[0]), vy = s64(s.viewport[1]), vw = s64(s.viewport[2]), vh = s64(s.viewport[3]);
  const PixBox view{std::min(vx, vx + vw), std::min(vy, vy + vh), std::max(vx, vx + vw), std::max(vy, vy + vh)};
  return r.meet(view).meet(scissored(s, w, h));
}

namespace {
// Whether stage 0's texture (map t.map through coordinate t.coord) lies 1:1
// on the screen over an assembled quad (or with strips a strip of four)
// spanning it exactly: texel (0, 0) at (*dx, *dy).
bool texel_aligned(const State& s, const std::vector<OutVertex>& v, s64* dx, s64* dy, bool strips = false) {
  const TevStage& t = s.tev[0];
  if (t.map >= 8 || t.coord >= 8 || t.coord >= s.num_texgens) return false;
  f64 x[4], y[4];
  const OutVertex* c[4];
  if (!rectangle(s, v, x, y, strips) || !corners(v, strips, c)) return false;
  const TexMap& m = s.map[t.map];
  f64 ox = 0, oy = 0;
  for (int i = 0; i < 4; ++i) {
    const f32* tc = c[i]->tc[t.coord];
    // The quad spans the texture exactly: no pixel reads a clamped edge.
    if (tc[2] != 1.0f || (tc[0] != 0.0f && tc[0] != 1.0f) || (tc[1] != 0.0f && tc[1] != 1.0f)) return false;
    const f64 ex = x[i] - f64(tc[0]) * m.w, ey = y[i] - f64(tc[1]) * m.h;
    if (i == 0) {
      ox = std::round(ex);
      oy = std::round(ey);
    }
    if (std::fabs(ex - ox) > 1e-3 || std::fabs(ey - oy) > 1e-3) return false;
  }
  *dx = s64(ox);
  *dy = s64(oy);
  return true;
}
}  // namespace

bool texel_aligned_overlay(const State& s, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy) {
  const TevStage& t = s.tev[0];
  if (s.num_stages != 1 || s.blend_type != GX_BM_BLEND || s.blend_src != GX_BL_SRCALPHA ||
      s.blend_dst != GX_BL_INVSRCALPHA || (s.z_enable && s.z_update))
    return false;
  if (t.ain[0] != GX_CA_ZERO || t.ain[1] != GX_CA_ZERO || t.ain[2] != GX_CA_ZERO || t.ain[3] != GX_CA_TEXA ||
      t.aop != 0 || t.abias || t.ascale)
    return false;
  if (!texel_aligned(s, v, dx, dy)) return false;
  *map = t.map;
  return true;
}

bool discards_texel_zero(const State& s, u8 prim, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy) {
  const TevStage& t = s.tev[0];
  if (prim != GX_TRIANGLESTRIP && prim != GX_QUADS && prim != GX_TRIANGLES) return false;
  // ad + mix(0, 0, 0), unscaled: the sampled alpha as it is.
  if (s.num_stages != 1 || t.ain[0] != GX_CA_ZERO || t.ain[1] != GX_CA_ZERO || t.ain[2] != GX_CA_ZERO ||
      t.ain[3] != GX_CA_TEXA || t.aop != 0 || t.abias || t.ascale || alpha_passes(s, 0))
    return false;
  if (!texel_aligned(s, v, dx, dy, prim == GX_TRIANGLESTRIP)) return false;
  *map = t.map;
  return true;
}

void ClearedAreas::cleared(const PixBox& b, u32 color) {
  if (b.empty()) return;
  drawn(b);
  bool zero = false;
  for (u32 c = 0; c < 4; ++c) zero |= ((color >> (24 - 8 * c)) & 255) == 0;
  if (!zero) return;
  if (areas_.size() >= kMost) areas_.erase(areas_.begin());
  areas_.push_back(Area{b, color, {}});
}

void ClearedAreas::drawn(const PixBox& b) {
  for (size_t i = 0; i < areas_.size();) {
    Area& a = areas_[i];
    const PixBox m = b.meet(a.area);
    if (!m.empty()) a.drawn.add(m);
    // Drawn over whole, it tells nothing more.
    if (a.drawn.boxes.size() == 1 && a.drawn.boxes[0].contains(a.area)) {
      areas_.erase(areas_.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
}

bool ClearedAreas::nonzero(const PixBox& rect, u32 c, BoxSet& out) const {
  for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
    if (!it->area.contains(rect) || ((it->color >> (24 - 8 * c)) & 255) != 0) continue;
    BoxSet z = it->drawn;
    z.meet(rect);
    out = z.moved(-rect.x0, -rect.y0, 0);
    return true;
  }
  return false;
}

std::vector<PixBox> subtract(const PixBox& a, const std::vector<PixBox>& boxes) {
  std::vector<PixBox> left;
  if (!a.empty()) left.push_back(a);
  for (const PixBox& b : boxes) {
    std::vector<PixBox> next;
    for (const PixBox& p : left) {
      const PixBox m = p.meet(b);
      if (m.empty()) {
        next.push_back(p);
        continue;
      }
      // Above, below, then left and right of the overlap.
      const PixBox parts[4] = {{p.x0, p.y0, p.x1, m.y0}, {p.x0, m.y1, p.x1, p.y1}, {p.x0, m.y0, m.x0, m.y1},
                               {m.x1, m.y0, p.x1, m.y1}};
      for (const PixBox& q : parts)
        if (!q.empty()) next.push_back(q);
    }
    left.swap(next);
  }
  return left;
}

PixBox whole_rect(const State& s, const std::vector<OutVertex>& v, u32 w, u32 h) {
  if (s.z_enable && s.z_update) return PixBox{};
  const PixBox c = covered_box(s, v, w, h);
  const s64 vx = s64(s.viewport[0]), vy = s64(s.viewport[1]), vw = s64(s.viewport[2]), vh = s64(s.viewport[3]);
  const PixBox view{std::min(vx, vx + vw), std::min(vy, vy + vh), std::max(vx, vx + vw), std::max(vy, vy + vh)};
  const PixBox reach = view.meet(scissored(s, w, h));
  const bool same = c.x0 == reach.x0 && c.y0 == reach.y0 && c.x1 == reach.x1 && c.y1 == reach.y1;
  return !c.empty() && same ? c : PixBox{};
}

bool ors_red_of_texture(const State& s, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy) {
  if (s.blend_type != GX_BM_LOGIC || s.logic_op != GX_LO_OR || s.num_stages != 1 || s.fog_type != 0 ||
      !alpha_passes(s, 0))
    return false;
  const TevStage& t = s.tev[0];
  // d + mix(a, b, c) with a = d = 0: the texture's colour times C0.
  const bool colour = t.cin[0] == GX_CC_ZERO && t.cin[1] == GX_CC_TEXC && t.cin[2] == GX_CC_C0 &&
                      t.cin[3] == GX_CC_ZERO && t.cop == 0 && !t.cbias && !t.cscale;
  const bool alpha = t.ain[0] == GX_CA_ZERO && t.ain[1] == GX_CA_ZERO && t.ain[2] == GX_CA_ZERO &&
                     t.ain[3] == GX_CA_ZERO && t.aop == 0 && !t.abias;
  const f32* c0 = s.tev_reg[1];
  if (!colour || !alpha || c0[0] != 1.0f || c0[1] != 0.0f || c0[2] != 0.0f) return false;
  if (!texel_aligned(s, v, dx, dy)) return false;
  *map = t.map;
  return true;
}

}  // namespace glr
