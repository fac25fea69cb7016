// Screen boxes of draws, for the renderer's knowledge of where the frame
// buffer's red channel may be non-zero (internal to src/host/gl_*).
// A mask built in red (cleared by a logic AND, drawn into, copied out as
// 8-bit red) and laid over the frame through the copy's alpha changes no
// pixel where the copy is zero: the renderer limits such draws, and the
// AND that clears red again, to the box where red may be set.
#pragma once
#include <vector>
#include "host/gl_state.h"

namespace glr {

// Frame-buffer pixels x0 <= x < x1, y0 <= y < y1 (row 0 the top line).
struct PixBox {
  s64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  PixBox meet(const PixBox& o) const;
  PixBox join(const PixBox& o) const;  // the box around both
  PixBox grow(s64 n) const { return empty() ? *this : PixBox{x0 - n, y0 - n, x1 + n, y1 + n}; }
  bool contains(const PixBox& o) const;
};

// Pixels as a few boxes apart (none overlaps another): the casters of
// shadows lie scattered over the screen, and one box around all of them
// would hold most of it.
struct BoxSet {
  std::vector<PixBox> boxes;
  static constexpr size_t kMax = 32;  // beyond, everything becomes one box
  void add(const PixBox& b);  // merges the boxes it overlaps
  void meet(const PixBox& b);  // keeps what lies inside b
  // Each box moved by (dx, dy) and grown by n on every side (merged again).
  BoxSet moved(s64 dx, s64 dy, s64 n) const;
  // The boxes to draw in: pairs are joined (with whatever the join then
  // overlaps) while joining adds fewer than `pixels` pixels, or while more
  // than `most` are left. Every pixel of the set stays covered, none twice.
  BoxSet coarse(size_t most, s64 pixels) const;
  bool empty() const { return boxes.empty(); }
};

// The box a draw's pixels lie in: its vertices as the viewport places them
// (with room for wide lines and points), within the scissor and the frame
// buffer of w x h. The scissored frame buffer when that cannot be told.
PixBox draw_box(const State& s, u8 prim, const NdcExtent& e, u32 w, u32 h);
inline PixBox draw_box(const State& s, u8 prim, const std::vector<OutVertex>& v, u32 w, u32 h) {
  return draw_box(s, prim, ndc_extent(v), w, h);
}

// Whether the fragments of a draw AND the frame buffer with red 0 and every
// other component 255: it clears red and leaves the rest.
bool clears_red(const State& s);

// The pixels an axis-aligned screen rectangle drawn as two triangles (an
// assembled quad) surely covers, every fragment kept (no depth test, no
// culling, an alpha compare that passes opaque fragments); empty if the
// draw is not such a rectangle.
PixBox covered_box(const State& s, const std::vector<OutVertex>& v, u32 w, u32 h);

// The pixels of a that lie in none of the boxes, as boxes apart.
std::vector<PixBox> subtract(const PixBox& a, const std::vector<PixBox>& boxes);

// The rectangle a draw of an assembled quad covers when it covers every
// pixel it can reach (all of its scissor within the viewport and the frame
// buffer) and writes no depth; empty otherwise. Such a draw may be put off
// or left out where its result is known.
PixBox whole_rect(const State& s, const std::vector<OutVertex>& v, u32 w, u32 h);

// Whether a draw ORs into the frame buffer exactly the red of its one
// texture and nothing else (logic OR; colour texture x register 0 of red
// 1.0, green and blue 0; alpha 0; no fog; alpha 0 passes the compare), the
// texture laid 1:1 on the screen: the map in *map, the screen position of
// texel (0, 0) in *dx, *dy.
bool ors_red_of_texture(const State& s, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy);

// For a draw that adds nothing and keeps the frame where the alpha of its
// one texture is 0 (alpha from texture map 0 alone, source-alpha blending,
// no depth write), an assembled quad laying the texture 1:1 on the screen:
// the map in *map, the screen position of texel (0, 0) in *dx, *dy.
bool texel_aligned_overlay(const State& s, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy);

// For a draw whose one stage's alpha is its texture's alpha as sampled and
// whose alpha compare fails alpha 0, an assembled quad or a strip of four
// laying the texture 1:1 on the screen: where the texture reads 0 every fragment is discarded
// (no colour, no depth written). The map in *map, the screen position of
// texel (0, 0) in *dx, *dy.
bool discards_texel_zero(const State& s, u8 prim, const std::vector<OutVertex>& v, u32* map, s64* dx, s64* dy);

// Areas of the frame buffer cleared to a colour with a component of 0:
// within each, outside its drawn boxes, every component that is 0 in that
// colour is 0 still (a clear of red alone keeps that). An 8-bit copy of
// such a component taken inside an area is 0 outside them (a mask drawn
// on black and copied out).
class ClearedAreas {
 public:
  static constexpr size_t kMost = 8;  // the oldest goes beyond
  // b was cleared to color (0xRRGGBBAA).
  void cleared(const PixBox& b, u32 color);
  // Colour or alpha may have changed within b.
  void drawn(const PixBox& b);
  void forget() { areas_.clear(); }
  bool empty() const { return areas_.empty(); }
  // The boxes of rect, placed from its corner, outside which component c
  // (0 red ... 3 alpha) is 0; false when that is not known.
  bool nonzero(const PixBox& rect, u32 c, BoxSet& out) const;

 private:
  struct Area {
    PixBox area;
    u32 color = 0;
    BoxSet drawn;
  };
  std::vector<Area> areas_;  // oldest first
};

}  // namespace glr
