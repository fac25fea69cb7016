// Procedural meshes for the model writer: boxes, spheres and ringed
// cylinders as triangle lists, a two-bone skin and one-colour models.
#include <algorithm>
#include <cmath>
#include <utility>
#include "tools/lib/mdl_writer.h"

namespace {
constexpr f32 kPi = 3.14159265358979f;

MdlVertex vtx(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, f32 u, f32 v) {
  MdlVertex r;
  r.pos[0] = x, r.pos[1] = y, r.pos[2] = z;
  r.nrm[0] = nx, r.nrm[1] = ny, r.nrm[2] = nz;
  r.uv[0] = u, r.uv[1] = v;
  return r;
}

// Appends a triangle wound so that it is a front face seen from the side its
// normals point to: clockwise on a screen whose y grows downward, which is
// (b - a) x (c - a) pointing away from the viewer.
void tri(MdlMesh& m, const MdlVertex& a, const MdlVertex& b, const MdlVertex& c) {
  const f32 e1[3] = {b.pos[0] - a.pos[0], b.pos[1] - a.pos[1], b.pos[2] - a.pos[2]};
  const f32 e2[3] = {c.pos[0] - a.pos[0], c.pos[1] - a.pos[1], c.pos[2] - a.pos[2]};
  const f32 x[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const f32 n[3] = {a.nrm[0] + b.nrm[0] + c.nrm[0], a.nrm[1] + b.nrm[1] + c.nrm[1], a.nrm[2] + b.nrm[2] + c.nrm[2]};
  // The summed vertex normals stand for the face's normal. With a (0,0,0), b (1,0,0), c (0,1,0)
  // and normals (0,0,1) the dot product is 3, so the triangle is stored a, c, b. A zero product
  // swaps too.
  const bool away = x[0] * n[0] + x[1] * n[1] + x[2] * n[2] < 0;
  m.verts.push_back(a);
  m.verts.push_back(away ? b : c);
  m.verts.push_back(away ? c : b);
}

// Corners must go round the outline, since both triangles share the diagonal a-c. Each half is
// wound on its own by tri, so either direction round will do.
void quad(MdlMesh& m, const MdlVertex& a, const MdlVertex& b, const MdlVertex& c, const MdlVertex& d) {
  tri(m, a, b, c);
  tri(m, a, c, d);
}

MdlMesh start(u16 mtl, u32 fmt) {
  MdlMesh m;
  m.mtl = mtl;
  m.vtx_format = fmt;
  return m;
}
}  // namespace

// Appends one face, six vertices, at sign * half[axis]. The other two axes follow cyclically, so
// axis 1 gives u = 2 and v = 0. A null rgba leaves the vertices' default colour.
void mdl_box_side(MdlMesh& m, const f32 half[3], int axis, int sign, const u8 rgba[4]) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  MdlVertex c[4];
  for (int k = 0; k < 4; ++k) {
    f32 p[3], n[3] = {0, 0, 0};
    p[axis] = f32(sign) * half[axis];
    // Corners k = 0..3 run (-,-), (+,-), (+,+), (-,+) in u and v, the round order quad needs.
    p[u] = (k == 1 || k == 2 ? 1 : -1) * half[u];
    p[v] = (k >= 2 ? 1 : -1) * half[v];
    n[axis] = f32(sign);
    c[k] = vtx(p[0], p[1], p[2], n[0], n[1], n[2], k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f);
    if (rgba) std::copy(rgba, rgba + 4, c[k].rgba);
  }
  quad(m, c[0], c[1], c[2], c[3]);
}

// Six sides of two triangles give 36 vertices; corners are not shared, so each side keeps its own
// flat normal.
MdlMesh mdl_box(const f32 half[3], u16 mtl, u32 vtx_format, const u8 rgba[4]) {
  MdlMesh m = start(mtl, vtx_format);
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) mdl_box_side(m, half, axis, sign, rgba);
  return m;
}

// A closed wedge of 24 vertices: slope, base at y = 0, upright end at +hx and two triangular
// flanks. All texture coordinates are 0.
MdlMesh mdl_ramp(f32 hx, f32 rise, f32 hz, u16 mtl, u32 vtx_format) {
  MdlMesh m = start(mtl, vtx_format);
  const f32 len = std::sqrt(4 * hx * hx + rise * rise);
  // Perpendicular to the slope's direction (2 * hx, -rise). For hx 2 and rise 3, len is 5 and the
  // normal (-0.6, -0.8). hx and rise must not both be 0, as len divides.
  const f32 sx = -rise / len, sy = -2 * hx / len;  // the slope's normal: up and back
  auto at = [](f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz) { return vtx(x, y, z, nx, ny, nz, 0, 0); };
  quad(m, at(-hx, 0, -hz, sx, sy, 0), at(hx, -rise, -hz, sx, sy, 0), at(hx, -rise, hz, sx, sy, 0),
       at(-hx, 0, hz, sx, sy, 0));
  quad(m, at(-hx, 0, -hz, 0, 1, 0), at(hx, 0, -hz, 0, 1, 0), at(hx, 0, hz, 0, 1, 0), at(-hx, 0, hz, 0, 1, 0));
  quad(m, at(hx, 0, -hz, 1, 0, 0), at(hx, -rise, -hz, 1, 0, 0), at(hx, -rise, hz, 1, 0, 0), at(hx, 0, hz, 1, 0, 0));
  for (int s = -1; s <= 1; s += 2)
    tri(m, at(-hx, 0, f32(s) * hz, 0, 0, f32(s)), at(hx, 0, f32(s) * hz, 0, 0, f32(s)),
        at(hx, -rise, f32(s) * hz, 0, 0, f32(s)));
  return m;
}

// Ring 0 is the pole at -radius on y and ring `rings` the one at +radius. Segment `segments` comes
// back to the start angle but with u = 1, so the texture does not run backwards across the seam.
MdlMesh mdl_sphere(f32 radius, u32 rings, u32 segments, u16 mtl, u32 vtx_format) {
  MdlMesh m = start(mtl, vtx_format);
  auto at = [&](u32 r, u32 s) {
    const f32 th = kPi * f32(r) / f32(rings), ph = 2 * kPi * f32(s) / f32(segments);
    const f32 n[3] = {std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
    return vtx(radius * n[0], radius * n[1], radius * n[2], n[0], n[1], n[2], f32(s) / f32(segments),
               f32(r) / f32(rings));
  };
  for (u32 r = 0; r < rings; ++r)
    for (u32 s = 0; s < segments; ++s) {
      // At either pole a ring shrinks to a point, so one of the cell's two triangles would have no
      // area and is left out. 10 rings by 16 segments give 16 * 18 = 288 triangles; one ring gives
      // none.
      if (r > 0) tri(m, at(r, s), at(r, s + 1), at(r + 1, s));
      if (r + 1 < rings) tri(m, at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
  return m;
}

// Only the side wall, open at both ends; mdl_cylinder_caps closes it. More rings add vertex levels
// between y0 and y1, which mdl_skin_two needs to blend along the height.
MdlMesh mdl_cylinder(f32 radius, f32 y0, f32 y1, u32 rings, u32 segments, u16 mtl, u32 vtx_format) {
  MdlMesh m = start(mtl, vtx_format);
  auto at = [&](u32 r, u32 s) {
    const f32 ph = 2 * kPi * f32(s) / f32(segments), y = y0 + (y1 - y0) * f32(r) / f32(rings);
    return vtx(radius * std::cos(ph), y, radius * std::sin(ph), std::cos(ph), 0, std::sin(ph),
               f32(s) / f32(segments), f32(r) / f32(rings));
  };
  for (u32 r = 0; r < rings; ++r)
    for (u32 s = 0; s < segments; ++s) quad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
  return m;
}

// Give it the wall's radius, heights and segment count: the rim angles use the same formula, so
// the edges then meet. y0 and y1 may come in either order, but equal heights make both discs face
// +y.
void mdl_cylinder_caps(MdlMesh& m, f32 radius, f32 y0, f32 y1, u32 segments) {
  for (const f32 y : {y0, y1}) {
    const f32 ny = y == std::max(y0, y1) ? 1.0f : -1.0f;  // +y is down: the lower end faces +y
    auto at = [&](f32 x, f32 z) { return vtx(x, y, z, 0, ny, 0, 0.5f + x / (2 * radius), 0.5f + z / (2 * radius)); };
    for (u32 s = 0; s < segments; ++s) {
      const f32 a0 = 2 * kPi * f32(s) / f32(segments), a1 = 2 * kPi * f32(s + 1) / f32(segments);
      tri(m, at(0, 0), at(radius * std::cos(a0), radius * std::sin(a0)), at(radius * std::cos(a1), radius * std::sin(a1)));
    }
  }
}

// Moves positions only; a shift leaves normals as they are.
void mdl_offset(MdlMesh& m, const f32 d[3]) {
  for (MdlVertex& v : m.verts)
    for (int i = 0; i < 3; ++i) v.pos[i] += d[i];
}

// Swaps the second and third vertex of each triangle and leaves the normals alone. Calling it
// twice restores the description.
void mdl_reverse_winding(MdlDesc& d) {
  for (MdlObject& o : d.objects)
    for (MdlMesh& m : o.meshes)
      for (size_t i = 0; i + 2 < m.verts.size(); i += 3) std::swap(m.verts[i + 1], m.verts[i + 2]);
  // Morphs name vertices by index, so they must follow the swap: 4 becomes 5, 5 becomes 4, and 3
  // stays.
  for (MdlMorph& mo : d.morphs)
    for (MdlMorphVertex& v : mo.verts)
      if (v.vertex % 3) v.vertex = v.vertex % 3 == 1 ? v.vertex + 1 : v.vertex - 1;
}

// `first` and `second` are object indices, and the object holding the mesh must be marked skinned
// or the writer rejects it.
void mdl_skin_two(MdlMesh& m, u16 first, u16 second, f32 y0, f32 y1) {
  m.mtx_id = {first, second};
  for (MdlVertex& v : m.verts) {
    // From y0 = -70 to y1 = 0, a vertex at -35 gets half of each; beyond the ends one object takes
    // all. y0 and y1 must differ, as their distance divides.
    const f32 t = std::clamp((v.pos[1] - y0) / (y1 - y0), 0.0f, 1.0f);
    v.weight[0] = 1.0f - t;
    v.weight[1] = t;
  }
}

// There is a single material, so the meshes must use material index 0. The description's own name
// is left for the caller to set.
MdlDesc mdl_plain(const char* object, std::vector<MdlMesh> meshes, f32 r, f32 g, f32 b) {
  MdlDesc d;
  MdlObject o;
  o.name = object;
  o.meshes = std::move(meshes);
  d.objects = {o};
  MdlMaterial mt;
  mt.diffuse[0] = mt.ambient[0] = r;
  mt.diffuse[1] = mt.ambient[1] = g;
  mt.diffuse[2] = mt.ambient[2] = b;
  d.materials = {mt};
  return d;
}

MdlDesc mdl_figure() {
  MdlDesc d;
  d.name = "figure";
  auto mtl = [](f32 r, f32 g, f32 b) {
    MdlMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
    m.ambient[0] = r * 0.5f, m.ambient[1] = g * 0.5f, m.ambient[2] = b * 0.5f;
    return m;
  };
  d.materials = {mtl(0.9f, 0.45f, 0.3f), mtl(0.95f, 0.85f, 0.7f)};
  MdlObject root;
  root.name = "figure";
  root.meshes.push_back(mdl_cylinder(22, -70, 0, 4, 24, 0));
  MdlMesh head = mdl_sphere(16, 10, 16, 1);
  // The head's radius is 16, so a centre at -86 puts its lowest point at -70, right on the body's
  // upper end.
  const f32 at[3] = {0, -86, 0};
  mdl_offset(head, at);
  root.meshes.push_back(head);
  d.objects = {root};
  return d;
}
