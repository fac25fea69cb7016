// Vertex stage of the renderer, on the processor: decodes big-endian vertex
// data by the vertex descriptor and format, applies the position, normal
// and texture matrices, lights the colour channels as the console's
// lighting unit does, and projects.
#include <immintrin.h>
#include <array>
#include <cmath>
#include <cstring>
#include "base/byte_order.h"
#include "host/gl_state.h"

namespace glr {
namespace {

struct InVertex {
  u32 pnmtx;
  u32 texmtx[8];
  f32 pos[3];
  f32 nrm[3];
  f32 clr[2][4];
  f32 tex[8][2];
  bool has_clr[2];
};

[[gnu::always_inline]] inline f32 comp(const u8* p, u32 type, u32 frac) {
  // Fraction bits scale by an exact power of two.
  static const auto scales = [] {
    std::array<f32, 32> t{};
    for (u32 i = 0; i < 32; ++i) t[i] = std::ldexp(1.0f, -int(i));
    return t;
  }();
  switch (type) {
    case 0: return f32(p[0]) * scales[frac & 31];
    case 1: return f32(s8(p[0])) * scales[frac & 31];
    case 2: return f32(load_be16(p)) * scales[frac & 31];
    case 3: return f32(s16(load_be16(p))) * scales[frac & 31];
    default: return load_bef32(p);
  }
}

void read_color(const u8* p, u32 type, f32 out[4]) {
  u32 r, g, b, a = 255;
  switch (type) {
    case 0: {  // RGB565
      const u16 v = load_be16(p);
      r = ((v >> 11) << 3) | (v >> 13); g = (((v >> 5) & 63) << 2) | ((v >> 9) & 3);
      b = ((v & 31) << 3) | ((v >> 2) & 7);
      break;
    }
    case 1: case 2: r = p[0]; g = p[1]; b = p[2]; break;  // RGB8, RGBX8
    case 3: {  // RGBA4
      const u16 v = load_be16(p);
      r = ((v >> 12) & 15) * 17; g = ((v >> 8) & 15) * 17; b = ((v >> 4) & 15) * 17; a = (v & 15) * 17;
      break;
    }
    case 4: {  // RGBA6
      const u32 v = u32(p[0]) << 16 | u32(p[1]) << 8 | p[2];
      auto e = [](u32 x) { return (x << 2) | (x >> 4); };
      r = e((v >> 18) & 63); g = e((v >> 12) & 63); b = e((v >> 6) & 63); a = e(v & 63);
      break;
    }
    default: r = p[0]; g = p[1]; b = p[2]; a = p[3]; break;
  }
  out[0] = f32(r) / 255.0f; out[1] = f32(g) / 255.0f; out[2] = f32(b) / 255.0f; out[3] = f32(a) / 255.0f;
}

// Reads one attribute's value from p into v.
[[gnu::always_inline]] inline void read_attr(u32 attr, const gxs::AttrFmt& f, const u8* p, InVertex& v) {
  if (attr == 0) { v.pnmtx = p[0]; return; }
  if (attr < 9) { v.texmtx[attr - 1] = p[0]; return; }
  const u32 cb = (f.type & 7) <= 1 ? 1 : (f.type & 7) <= 3 ? 2 : 4;
  if (attr == 9) {
    v.pos[0] = comp(p, f.type, f.frac);
    v.pos[1] = comp(p + cb, f.type, f.frac);
    v.pos[2] = f.cnt ? comp(p + 2 * cb, f.type, f.frac) : 0.0f;
  } else if (attr == 10) {
    const u32 frac = (f.type == 1) ? 6 : (f.type == 3) ? 14 : 0;  // fixed for normals
    for (int i = 0; i < 3; ++i) v.nrm[i] = comp(p + i * cb, f.type, frac);
  } else if (attr == 11 || attr == 12) {
    read_color(p, f.type, v.clr[attr - 11]);
    v.has_clr[attr - 11] = true;
  } else {
    const u32 t = attr - 13;
    v.tex[t][0] = comp(p, f.type, f.frac);
    v.tex[t][1] = f.cnt ? comp(p + cb, f.type, f.frac) : 0.0f;
  }
}

[[gnu::always_inline]] inline void mul34(const f32* m, const f32 in[3], f32 w, f32 out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * in[0] + m[4 * r + 1] * in[1] + m[4 * r + 2] * in[2] + m[4 * r + 3] * w;
}

// A matrix of up to 4 rows by its columns, one row a lane (lanes past the
// rows 0): row r of M x v is ((m[r][0] v0 + m[r][1] v1) + m[r][2] v2) + m[r][3],
// the very products and sums, in the order, of the scalar form.
struct Columns {
  __m128 c[4];
};
Columns columns(const f32* m, int rows, int stride, int cols) {
  Columns k;
  for (int c = 0; c < 4; ++c) {
    alignas(16) f32 lane[4] = {0, 0, 0, 0};
    if (c < cols)
      for (int r = 0; r < rows; ++r) lane[r] = m[stride * r + c];
    k.c[c] = _mm_load_ps(lane);
  }
  return k;
}
// M (3 columns) x v plus the fourth column.
[[gnu::always_inline]] inline __m128 apply_affine(const Columns& k, f32 x, f32 y, f32 z) {
  __m128 a = _mm_mul_ps(k.c[0], _mm_set1_ps(x));
  a = _mm_add_ps(a, _mm_mul_ps(k.c[1], _mm_set1_ps(y)));
  a = _mm_add_ps(a, _mm_mul_ps(k.c[2], _mm_set1_ps(z)));
  return _mm_add_ps(a, k.c[3]);
}
// M (3 columns) x v.
[[gnu::always_inline]] inline __m128 apply_linear(const Columns& k, f32 x, f32 y, f32 z) {
  __m128 a = _mm_mul_ps(k.c[0], _mm_set1_ps(x));
  a = _mm_add_ps(a, _mm_mul_ps(k.c[1], _mm_set1_ps(y)));
  return _mm_add_ps(a, _mm_mul_ps(k.c[2], _mm_set1_ps(z)));
}

// Four vertices' values, one a lane. Every operation is the scalar
// form's, lane by lane, in its order (IEEE single: sqrt and division
// correctly rounded, nothing fused), so each lane's result is the one a
// vertex alone gets.
using V4 = __m128;
inline V4 splat(f32 x) { return _mm_set1_ps(x); }
inline V4 add(V4 a, V4 b) { return _mm_add_ps(a, b); }
inline V4 mul(V4 a, V4 b) { return _mm_mul_ps(a, b); }
// c ? a : b, lane by lane (c all ones or all zeros).
inline V4 pick(V4 c, V4 a, V4 b) { return _mm_or_ps(_mm_and_ps(c, a), _mm_andnot_ps(c, b)); }
// v > 0 ? v : 0 (a NaN gives 0): what MAXPS gives with 0 second.
inline V4 max0(V4 v) { return _mm_max_ps(v, _mm_setzero_ps()); }
// v < 0 ? 0 : v > 1 ? 1 : v (a NaN stays).
inline V4 clamp01(V4 v) {
  const V4 r = pick(_mm_cmpgt_ps(v, splat(1.0f)), splat(1.0f), v);
  return _mm_andnot_ps(_mm_cmplt_ps(v, _mm_setzero_ps()), r);
}
inline V4 dot3(const V4 a[3], const V4 b[3]) { return add(add(mul(a[0], b[0]), mul(a[1], b[1])), mul(a[2], b[2])); }
inline V4 dot3(const V4 a[3], const f32 b[3]) {
  return add(add(mul(a[0], splat(b[0])), mul(a[1], splat(b[1]))), mul(a[2], splat(b[2])));
}

// What each light of a channel adds at four vertices: its colour times
// these.
struct LightTerms {
  u32 n = 0;
  const Light* light[8];
  V4 diff[8], attn[8];
};

// The lights' terms of an enabled channel at four vertices (positions and
// normals by component): distance or angle attenuation and the diffuse
// factor, as the lighting unit works them out.
void light_terms(const State& s, const Chan& c, const V4 pos[3], const V4 nrm[3], LightTerms& t) {
  t.n = 0;
  const V4 zero = _mm_setzero_ps();
  for (int l = 0; l < 8; ++l) {
    if (!(c.mask & (1u << l))) continue;
    const Light& L = s.light[l];
    V4 ld[3];
    for (int k = 0; k < 3; ++k) ld[k] = _mm_sub_ps(splat(L.pos[k]), pos[k]);
    const V4 dist2 = dot3(ld, ld);
    const V4 dist = _mm_sqrt_ps(dist2);
    const V4 away = _mm_cmpgt_ps(dist, zero);
    for (V4& x : ld) x = pick(away, _mm_div_ps(x, dist), x);
    V4 attn = splat(1.0f);
    V4 ndotl = dot3(nrm, ld);
    if (c.attn == 1) {  // spot: angle and distance attenuation
      // The lighting unit clamps the cosine at 0: nothing behind the light.
      const V4 cs = max0(dot3(ld, L.dir));
      const V4 num = max0(add(add(splat(L.a[0]), mul(splat(L.a[1]), cs)), mul(mul(splat(L.a[2]), cs), cs)));
      const V4 den = add(add(splat(L.k[0]), mul(splat(L.k[1]), dist)), mul(splat(L.k[2]), dist2));
      attn = _mm_and_ps(_mm_cmpgt_ps(den, zero), _mm_div_ps(num, den));
    } else if (c.attn == 0) {  // specular: light direction as a half-angle vector
      f32 lp[3] = {L.pos[0], L.pos[1], L.pos[2]};
      const f32 ll = std::sqrt(lp[0] * lp[0] + lp[1] * lp[1] + lp[2] * lp[2]);
      if (ll > 0.0f) for (f32& x : lp) x /= ll;
      ndotl = dot3(nrm, lp);
      const V4 cs = max0(dot3(nrm, L.dir));
      const V4 num = max0(add(add(splat(L.a[0]), mul(splat(L.a[1]), cs)), mul(mul(splat(L.a[2]), cs), cs)));
      const V4 den = add(add(splat(L.k[0]), mul(splat(L.k[1]), cs)), mul(mul(splat(L.k[2]), cs), cs));
      attn = _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(ndotl, zero), _mm_cmpgt_ps(den, zero)), _mm_div_ps(num, den));
    }
    V4 diff = splat(1.0f);
    if (c.diff == 1) diff = ndotl;
    else if (c.diff == 2) diff = max0(ndotl);
    t.light[t.n] = &L;
    t.diff[t.n] = diff;
    t.attn[t.n] = attn;
    ++t.n;
  }
}

// One colour or alpha channel at four vertices: material times clamped
// (ambient + lights); terms are the channel's light terms (unused when it
// is not enabled). Components first .. first + n - 1 of out[lane].
void light_channel(const State& s, u32 ch, const LightTerms& terms, const InVertex* const v[4], f32* const out[4],
                   int first, int n) {
  const Chan& c = s.chan[ch];
  const u32 idx = ch & 1;
  static const f32 white[4] = {1, 1, 1, 1};
  auto source = [&](bool from_vertex, const f32* reg, int lane) {
    return from_vertex ? (v[lane]->has_clr[idx] ? v[lane]->clr[idx] : white) : reg;
  };
  const f32* mat[4];
  const f32* amb[4];
  for (int j = 0; j < 4; ++j) {
    mat[j] = source(c.mat_src, s.mat[idx], j);
    amb[j] = source(c.amb_src, s.amb[idx], j);
  }
  for (int i = first; i < first + n; ++i) {
    const V4 m = _mm_setr_ps(mat[0][i], mat[1][i], mat[2][i], mat[3][i]);
    alignas(16) f32 r[4];
    if (!c.enable) {
      _mm_store_ps(r, m);
    } else {
      V4 sum = _mm_setr_ps(amb[0][i], amb[1][i], amb[2][i], amb[3][i]);
      for (u32 l = 0; l < terms.n; ++l) sum = add(sum, mul(mul(splat(terms.light[l]->color[i]), terms.diff[l]), terms.attn[l]));
      _mm_store_ps(r, mul(m, clamp01(sum)));
    }
    for (int j = 0; j < 4; ++j) out[j][i] = r[j];
  }
}

// Whether two channels' lights come to the same terms.
bool same_terms(const Chan& a, const Chan& b) {
  return a.enable && b.enable && a.mask == b.mask && a.attn == b.attn && a.diff == b.diff;
}

// The attributes a draw's vertices hold, in vertex order, with their sizes.
struct Present {
  u32 attr, type, size;
};
u32 present_attrs(const gxs::VtxState& vs, u32 fmt, Present* present) {
  u32 n = 0;
  for (u32 a = 0; a < 21; ++a)
    if (vs.desc[a]) present[n++] = Present{a, vs.desc[a], gxs::attr_size(a, vs.fmt[fmt][a])};
  return n;
}

// Where attribute pr of the vertex at p is read (p moves past its field):
// the vertex's own bytes, the array element its index names, or null for
// a null index; false on an index outside its array.
bool attr_at(const State& s, const Present& pr, const u8*& p, const u8*& at) {
  at = nullptr;
  if (pr.type == 1) {
    at = p;
    p += pr.size;
    return true;
  }
  const u32 index = pr.type == 2 ? p[0] : load_be16(p);
  p += pr.type == 2 ? 1 : 2;
  if ((pr.type == 2 && index == 0xFF) || (pr.type == 3 && index == 0xFFFF)) return true;  // null index
  const Array& arr = s.array[pr.attr];
  const u64 off = u64(index) * arr.stride;
  if ((arr.size && off + pr.size > arr.size) || !gxs::mem_ok(u32(arr.base + off), pr.size) || off > 0xFFFFFFFFu) {
    gxs::dev_line("vertex index %u of attribute %u outside its array", index, pr.attr);
    return false;
  }
  at = from_addr32<const u8>(u32(arr.base + off));
  return true;
}
}  // namespace

bool check_vertices(const State& s, u32 fmt, u32 count, const u8* data, const gxs::VtxState& vs) {
  Present present[21];
  const u32 npresent = present_attrs(vs, fmt, present);
  const u8* p = data;
  for (u32 n = 0; n < count; ++n)
    for (u32 k = 0; k < npresent; ++k) {
      const u8* at = nullptr;
      if (!attr_at(s, present[k], p, at)) return false;
    }
  return true;
}

u32 channels_read(const State& s) {
  u32 read = 0;
  const u32 n = s.num_stages < 1 ? 1 : s.num_stages > 16 ? 16 : s.num_stages;
  for (u32 i = 0; i < n; ++i) {
    const TevStage& t = s.tev[i];
    bool ras = t.ain[0] == 5 || t.ain[1] == 5 || t.ain[2] == 5 || t.ain[3] == 5;
    for (u8 a : t.cin) ras = ras || (a & 15) == 10 || (a & 15) == 11;
    if (!ras) continue;
    if (t.chan == 4 || t.chan == 0 || t.chan == 2) read |= 1;
    else if (t.chan == 5 || t.chan == 1 || t.chan == 3) read |= 2;
  }
  for (u32 t = 0; t < s.num_texgens && t < 8; ++t)
    if (s.texgen[t].src == 19 || s.texgen[t].src == 20) read |= 1u << (s.texgen[t].src - 19);
  return read;
}

bool build_vertices(const State& s, u32 fmt, u32 count, const u8* data, const gxs::VtxState& vs,
                    std::vector<OutVertex>& out) {
  // Only what the draw's layout takes is written (the vector is reused:
  // fields beyond it keep earlier values and nothing reads them).
  out.resize(count);
  Present present[21];
  const u32 npresent = present_attrs(vs, fmt, present);
  const u32 read = channels_read(s);
  // Normals are transformed only for a lit channel that is read.
  bool lit = false;
  for (u32 ch = 0; ch < 2 && ch < s.num_chans; ++ch)
    lit |= (read & (1u << ch)) && (s.chan[ch].enable || s.chan[ch + 2].enable);
  // The projection by its columns, and the position and normal matrices of
  // the slot the vertex before used (most draws use one).
  const Columns proj = columns(s.proj, 4, 4, 4);
  u32 cols_slot = ~0u;
  Columns pos_cols{}, nrm_cols{};
  const u8* p = data;
  // Four vertices at a time: each decoded and transformed, then the four
  // lit together (a last group short of four repeats its last vertex in
  // the lanes beyond), then their texture coordinates.
  for (u32 n0 = 0; n0 < count; n0 += 4) {
    const u32 lanes = count - n0 < 4 ? count - n0 : 4;
    InVertex v[4];
    alignas(16) f32 vp[4][4], vn[4][4] = {};
    for (u32 j = 0; j < lanes; ++j) {
      // Every field an absent or null-indexed attribute leaves is reset
      // for each vertex; the colours are read only when present.
      InVertex& x = v[j];
      x.pnmtx = s.cur_mtx;
      for (u32& t : x.texmtx) t = 60;
      for (int i = 0; i < 3; ++i) x.pos[i] = x.nrm[i] = 0.0f;
      for (auto& t : x.tex) t[0] = t[1] = 0.0f;
      x.has_clr[0] = x.has_clr[1] = false;
      for (u32 k = 0; k < npresent; ++k) {
        const u8* at = nullptr;
        if (!attr_at(s, present[k], p, at)) return false;
        if (at) read_attr(present[k].attr, vs.fmt[fmt][present[k].attr], at, x);
      }
      const u32 slot = (x.pnmtx / 3) % 10;
      if (slot != cols_slot) {
        cols_slot = slot;
        pos_cols = columns(s.pos_mtx[slot], 3, 4, 4);
        if (lit) nrm_cols = columns(s.nrm_mtx[slot], 3, 3, 3);
      }
      _mm_store_ps(vp[j], apply_affine(pos_cols, x.pos[0], x.pos[1], x.pos[2]));
      if (lit) _mm_store_ps(vn[j], apply_linear(nrm_cols, x.nrm[0], x.nrm[1], x.nrm[2]));
      OutVertex& o = out[n0 + j];
      _mm_storeu_ps(o.pos, apply_affine(proj, vp[j][0], vp[j][1], vp[j][2]));
      if (s.zscale != 1.0f || s.zoffset != 0.0f) {
        // Depth (z / w + 1, 0 near ... 1 far) is scaled and offset before the test.
        const f32 w = o.pos[3];
        if (w != 0.0f) o.pos[2] = ((o.pos[2] / w + 1.0f) * s.zscale + s.zoffset - 1.0f) * w;
      }
      o.ez = -vp[j][2];
    }
    // Channels beyond the channel count read as zero, as on the console;
    // a channel nothing reads is not lit (nor written).
    for (u32 ch = 0; ch < 2; ++ch) {
      if (!(read & (1u << ch))) continue;
      if (ch >= s.num_chans) {
        for (u32 j = 0; j < lanes; ++j)
          for (f32& x : out[n0 + j].c[ch]) x = 0.0f;
        continue;
      }
      const InVertex* lane_v[4];
      f32 spare[4][4];
      f32* lane_out[4];
      for (u32 j = 0; j < 4; ++j) {
        lane_v[j] = &v[j < lanes ? j : lanes - 1];
        lane_out[j] = j < lanes ? out[n0 + j].c[ch] : spare[j];
      }
      V4 P[3], N[3];
      for (int k = 0; k < 3; ++k) {
        const u32 l1 = lanes > 1 ? 1 : 0, l2 = lanes > 2 ? 2 : lanes - 1, l3 = lanes > 3 ? 3 : lanes - 1;
        P[k] = _mm_setr_ps(vp[0][k], vp[l1][k], vp[l2][k], vp[l3][k]);
        N[k] = _mm_setr_ps(vn[0][k], vn[l1][k], vn[l2][k], vn[l3][k]);
      }
      // Colour and alpha set up alike (the usual case) share their terms.
      LightTerms tc, ta;
      if (s.chan[ch].enable) light_terms(s, s.chan[ch], P, N, tc);
      const bool shared = same_terms(s.chan[ch], s.chan[ch + 2]);
      if (!shared && s.chan[ch + 2].enable) light_terms(s, s.chan[ch + 2], P, N, ta);
      light_channel(s, ch, tc, lane_v, lane_out, 0, 3);
      light_channel(s, ch + 2, shared ? tc : ta, lane_v, lane_out, 3, 1);
    }
    for (u32 j = 0; j < lanes; ++j) {
      const InVertex& x = v[j];
      OutVertex& o = out[n0 + j];
      for (u32 t = 0; t < s.num_texgens && t < 8; ++t) {
        const TexGen& g = s.texgen[t];
        f32 in[3] = {0, 0, 1};
        f32 w = 1.0f;
        if (g.src == 0) { std::memcpy(in, x.pos, sizeof in); }
        else if (g.src == 1) { std::memcpy(in, x.nrm, sizeof in); }
        else if (g.src >= 4 && g.src <= 11) { in[0] = x.tex[g.src - 4][0]; in[1] = x.tex[g.src - 4][1]; }
        else if (g.src == 19 || g.src == 20) { in[0] = o.c[g.src - 19][0]; in[1] = o.c[g.src - 19][1]; }
        const u32 mid = vs.desc[1 + t] ? x.texmtx[t] : g.mtx;
        f32 r[3];
        if (mid >= 30 && mid < 60) {
          mul34(s.tex_mtx[(mid - 30) / 3], in, w, r);
        } else {
          r[0] = in[0]; r[1] = in[1]; r[2] = 1.0f;
          if (g.func == 0 && g.src <= 1) r[2] = in[2];
        }
        if (g.func == 1) r[2] = 1.0f;
        o.tc[t][0] = r[0]; o.tc[t][1] = r[1]; o.tc[t][2] = r[2];
      }
    }
  }
  return true;
}

}  // namespace glr
