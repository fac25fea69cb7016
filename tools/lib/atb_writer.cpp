/*
 * Turns floor triangles and walls into the big-endian chunks of an attribute map. atb_build joins
 * the chunks in a fixed order: floor grid, camera grid, walls, camera walls, auto vectors, surface
 * words, and a zero word. Each chunk starts as a bare header, grows as put and put_words append
 * arrays and return their offsets, and is closed by set_size. The arrays must be appended before
 * set_size, which pads the chunk and writes its final length.
 */
#include "tools/lib/atb_writer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {
void pad4(std::vector<u8>& b) { b.resize((b.size() + 3) & ~size_t{3}); }

// Appends n records in host order and then converts them in place. The result is the offset from
// the start of b, so b must hold one chunk only for the header fields to be right.
template <class T>
u32 put(std::vector<u8>& b, const Layout& l, const T* recs, size_t n) {
  const u32 at = u32(b.size());
  b.resize(at + n * sizeof(T));
  if (n) std::memcpy(b.data() + at, recs, n * sizeof(T));
  layout_host_to_be(l, b.data() + at, u32(n));
  return at;
}

// Writes each word high byte first. The padding lets the next array start on a multiple of 4 after
// an odd number of words.
u32 put_words(std::vector<u8>& b, const std::vector<u16>& w) {
  const u32 at = u32(b.size());
  for (u16 v : w) {
    b.push_back(u8(v >> 8));
    b.push_back(u8(v));
  }
  pad4(b);
  return at;
}

// Overwrites the chunk's first four bytes with its padded length, so it has to run after the last
// append.
void set_size(std::vector<u8>& chunk) {
  pad4(chunk);
  const u32 n = u32(chunk.size());
  chunk[0] = u8(n >> 24), chunk[1] = u8(n >> 16), chunk[2] = u8(n >> 8), chunk[3] = u8(n);
}

std::vector<u8> grid_chunk(const std::vector<AtbTriSrc>& tris, f32 cell, u16 id) {
  if (tris.empty() || tris.size() >= 0xFFFF) throw std::runtime_error("atb: a grid needs 1 to 65534 triangles");
  f32 lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (const auto& t : tris)
    for (const auto& p : t.p)
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], p[k * 2]);
        hi[k] = std::max(hi[k], p[k * 2]);
      }
  s32 cells[2];
  for (int k = 0; k < 2; ++k) {
    // The extra cell takes a corner lying exactly on the far edge: a width of 40 with cell 20
    // gives 3 cells, and x = 40 falls in cell 2.
    cells[k] = s32(std::floor((hi[k] - lo[k]) / cell)) + 1;
    if (cells[k] > 255) throw std::runtime_error("atb: more than 255 cells a side");
  }
  std::vector<_ATB_POL> pol;
  std::vector<_ATB_VRT> vrt, nml;
  std::vector<std::vector<u16>> lists(size_t(cells[0]) * cells[1]);
  for (size_t i = 0; i < tris.size(); ++i) {
    const auto& t = tris[i];
    _ATB_VRT v[3];
    for (int k = 0; k < 3; ++k) v[k] = {t.p[k][0], t.p[k][1], t.p[k][2]};
    // Counter-clockwise in (x, z), as the edge tests take it.
    if ((v[1].x - v[0].x) * (v[2].z - v[0].z) - (v[1].z - v[0].z) * (v[2].x - v[0].x) < 0) std::swap(v[1], v[2]);
    // After the swap, n.y is minus the cross product tested above, so the normals point to
    // negative y, which is up here because larger y is lower. Corners (0,0,0), (1,0,0), (0,0,1)
    // give (0,-1,0).
    const f32 ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
    const f32 bx = v[2].x - v[0].x, by = v[2].y - v[0].y, bz = v[2].z - v[0].z;
    _ATB_VRT n{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    const f32 len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len == 0.0f || n.y == 0.0f) throw std::runtime_error("atb: a floor triangle has a normal with y = 0");
    n = {n.x / len, n.y / len, n.z / len};
    pol.push_back({u16(vrt.size()), u16(vrt.size() + 1), u16(vrt.size() + 2), u16(nml.size())});
    vrt.insert(vrt.end(), v, v + 3);
    nml.push_back(n);
    f32 tlo[2] = {1e30f, 1e30f}, thi[2] = {-1e30f, -1e30f};
    for (const auto& c : v) {
      tlo[0] = std::min(tlo[0], c.x), thi[0] = std::max(thi[0], c.x);
      tlo[1] = std::min(tlo[1], c.z), thi[1] = std::max(thi[1], c.z);
    }
    // The triangle goes into each cell its bounding box overlaps, even one it does not touch
    // itself. From the grid's base, x 15 to 45 with cell 20 gives cells 0 to 2. The clamp keeps
    // the indices inside the grid.
    s32 c0[2], c1[2];
    for (int k = 0; k < 2; ++k) {
      c0[k] = std::clamp(s32(std::floor((tlo[k] - lo[k]) / cell)), 0, cells[k] - 1);
      c1[k] = std::clamp(s32(std::floor((thi[k] - lo[k]) / cell)), 0, cells[k] - 1);
    }
    for (s32 z = c0[1]; z <= c1[1]; ++z)
      for (s32 x = c0[0]; x <= c1[0]; ++x) lists[size_t(x) + size_t(z) * cells[0]].push_back(u16(i));
  }
  // mas holds one start position in idx per cell, x running fastest; each list in idx ends with
  // ATB_CELL_EMPTY. Lists {}, {4,7}, {2} give mas EMPTY, 0, 3 and idx 4, 7, EMPTY, 2, EMPTY.
  std::vector<u16> mas, idx;
  for (const auto& l : lists) {
    if (l.empty()) {
      mas.push_back(ATB_CELL_EMPTY);
      continue;
    }
    if (idx.size() >= 0xFFFF) throw std::runtime_error("atb: cell lists too long");
    mas.push_back(u16(idx.size()));
    idx.insert(idx.end(), l.begin(), l.end());
    idx.push_back(ATB_CELL_EMPTY);
  }
  // max is the exclusive end of a run: floor ids 5, 5, 9 give {2,5}, {3,9}. An id that comes back
  // later opens a new range, so the triangles must keep their source order.
  std::vector<_ATB_FLOOR_ID> ranges;
  for (size_t i = 0; i < tris.size(); ++i) {
    if (ranges.empty() || ranges.back().val != tris[i].floor_id) ranges.push_back({0, tris[i].floor_id});
    ranges.back().max = u16(i + 1);
  }
  // Room for the header comes first so that offsets count from the chunk's start; the header
  // itself is copied in once they are known.
  std::vector<u8> b(sizeof(_ATB_HD));
  _ATB_HD hd{};
  hd.chunk_id = id;
  hd.n_atb = u16(ranges.size());
  hd.x_max = u8(cells[0]);
  hd.z_max = u8(cells[1]);
  hd.n_pol = s32(pol.size());
  hd.p_pol.raw = put(b, kAtbPolLayout, pol.data(), pol.size());
  hd.p_vrt.raw = put(b, kAtbVrtLayout, vrt.data(), vrt.size());
  hd.p_nml.raw = put(b, kAtbVrtLayout, nml.data(), nml.size());
  hd.p_mas.raw = put_words(b, mas);
  hd.p_idx.raw = put_words(b, idx);
  hd.p_atb.raw = put(b, kAtbFloorIdLayout, ranges.data(), ranges.size());
  hd.x_rcp_size = hd.z_rcp_size = 1.0f / cell;
  hd.x_base_pos = lo[0];
  hd.z_base_pos = lo[1];
  std::memcpy(b.data(), &hd, sizeof hd);
  layout_host_to_be(kAtbHdLayout, b.data());
  set_size(b);
  return b;
}

// Leaves the size word 0; the caller appends the n rows and then calls set_size.
std::vector<u8> table_chunk(u16 id, u16 n) {
  _ATB_TBL_HD hd{0, id, n};
  std::vector<u8> b(sizeof hd);
  std::memcpy(b.data(), &hd, sizeof hd);
  layout_host_to_be(kAtbTblHdLayout, b.data());
  return b;
}
}  // namespace

std::vector<u8> atb_wall_chunk(const std::vector<_ATB_KAB>& walls, u16 chunk_id) {
  if (walls.size() > 0xFFFF) throw std::runtime_error("atb: more than 65535 walls in a chunk");
  for (const _ATB_KAB& k : walls)
    if (k.y0 < k.y1) throw std::runtime_error("atb: a wall's y0 (its lower end, the larger y) above its y1");
  std::vector<_ATB_KAB> w(walls);
  // Both groups keep their order among themselves.
  std::stable_partition(w.begin(), w.end(), [](const _ATB_KAB& k) { return k.atb_id != 0; });
  _ATB_KAB_HD hd{};
  hd.id = chunk_id;
  hd.n_kab = u16(w.size());
  hd.p_kab.raw = sizeof hd;
  std::vector<u8> b(sizeof hd);
  std::memcpy(b.data(), &hd, sizeof hd);
  layout_host_to_be(kAtbKabHdLayout, b.data());
  put(b, kAtbKabLayout, w.data(), w.size());
  set_size(b);
  return b;
}

std::vector<u8> atb_build(const AtbSource& src) {
  std::vector<u8> out = grid_chunk(src.floor, src.cell, ATB_CHUNK_FLOOR);
  auto add = [&out](const std::vector<u8>& c) { out.insert(out.end(), c.begin(), c.end()); };
  if (!src.cam.empty()) add(grid_chunk(src.cam, src.cell, ATB_CHUNK_CAM_GRID));
  add(atb_wall_chunk(src.walls, ATB_CHUNK_WALL));
  if (!src.cam_walls.empty()) add(atb_wall_chunk(src.cam_walls, ATB_CHUNK_CAM_WALL));
  std::vector<_ATB_VRT> autos;
  std::vector<u16> words;
  bool any = false;
  // An auto surface keeps only its kind; its other bits are replaced by the row of its vector in
  // the auto table, so the second one becomes ATB_SRF_AUTO | 1.
  for (const auto& t : src.floor) {
    u16 w = t.surface;
    if ((t.surface & 0xE000) == ATB_SRF_AUTO) {
      w = u16(ATB_SRF_AUTO | autos.size());
      autos.push_back({t.auto_vec[0], t.auto_vec[1], t.auto_vec[2]});
    }
    any = any || w != 0;
    words.push_back(w);
  }
  if (!autos.empty()) {
    if (autos.size() > ATB_SRF_AUTO_INDEX + 1u) throw std::runtime_error("atb: more than 1024 auto surfaces");
    std::vector<u8> c = table_chunk(ATB_CHUNK_AUTO, u16(autos.size()));
    put(c, kAtbVrtLayout, autos.data(), autos.size());
    set_size(c);
    add(c);
  }
  // The surface table has one word per floor triangle, in floor order, and is left out when all
  // the words are 0.
  if (any) {
    std::vector<u8> c = table_chunk(ATB_CHUNK_SURFACE, u16(words.size()));
    put_words(c, words);
    set_size(c);
    add(c);
  }
  out.insert(out.end(), 4, 0);  // the closing zero word
  return out;
}
