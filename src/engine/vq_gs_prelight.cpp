// Prelighting: the vertex colours of a field model's rigid format-2 meshes
// lit once on the processor by the eight light slots, so that the model
// draws without hardware lighting.
#include <algorithm>
#include <cmath>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_draw.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mtx.h"

// Colour a vertex starts from before any light is added; prelight_meshset sets it for each rigid
// mesh, and PreLightVertex reads it.
f32 g_emission[4];

namespace {
constexpr u32 kPrelitStride = 36;  // position, normal, RGBA8, s, t
constexpr u8 kFormatMask = 0x7, kFormatPrelit = 2;

void add(f32 col[4], const _GS_RGBAF& c, f32 f = 1.0f) {
  col[0] += c.r * f;
  col[1] += c.g * f;
  col[2] += c.b * f;
  col[3] += c.a * f;
}
_GS_RGBAF mul(const f32 m[4], const _GS_RGBAF& c) { return {m[0] * c.r, m[1] * c.g, m[2] * c.b, m[3] * c.a}; }

// dst := normalise(src); false (dst zero) for a zero vector.
bool unit(f32 dst[3], const f32 src[3]) {
  const f32 len = std::sqrt(src[0] * src[0] + src[1] * src[1] + src[2] * src[2]);
  if (!(len > 0.0f)) {
    dst[0] = dst[1] = dst[2] = 0.0f;
    return false;
  }
  for (int i = 0; i < 3; ++i) dst[i] = src[i] / len;
  return true;
}
}  // namespace

// Works in the space the current matrix leads to, which must be the one l.pos and l.dir are in.
// Ambient goes in first, so it counts in full whatever the distance, cone or facing.
void PreLightSpot(f32 col[4], const f32 pos[3], const f32 nrm[3], const _LIGHT& l) {
  add(col, l.ambient);
  f32 p[3], tn[3], n[3], v[3];
  ApplyCurMatrix(p, pos);
  ApplyCurMatrix33(tn, nrm);
  if (!unit(n, tn)) return;  // no normal, no light
  const f32 d = CalcDistance(p, l.pos);
  // With ka 1, kb 0, kc 0.01 and distance 10 this is 1 / 2 = 0.5; the clamp keeps a close light
  // from exceeding its own colour.
  const f32 att = std::clamp(1.0f / (l.ka + l.kb * d + l.kc * d * d), 0.0f, 1.0f);
  const f32 to[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
  // A light exactly at the vertex gives no direction, so (0, 1, 0) stands in.
  if (!unit(v, to)) v[0] = 0.0f, v[1] = 1.0f, v[2] = 0.0f;
  const f32 c = InnerProduct(v, l.dir);
  // Outside the cone the factor is 0; with spot_c 0.5, c 0.8 and exponent 2 it is 0.64.
  const f32 spot = c > l.spot_c ? std::pow(c, l.spot_s) : 0.0f;
  const f32 f = att * spot * InnerProduct(v, n);
  if (f > 0.0f) add(col, l.diffuse, f);
}

void PreLightVertex(u8* vtx, const _LIGHT* lights) {
  f32 col[4] = {g_emission[0], g_emission[1], g_emission[2], g_emission[3]};
  f32 pos[3], nrm[3];
  for (int i = 0; i < 3; ++i) pos[i] = load_bef32(vtx + 4 * i), nrm[i] = load_bef32(vtx + 12 + 4 * i);
  for (int k = 0; k < kLightMax; ++k) {
    const _LIGHT& l = lights[k];
    if (l.type == LIGHT_DIRECTIONAL) {
      add(col, l.ambient);
      // l.dir is the way the light travels, so a surface facing the light has its normal opposed
      // to it; negating the normal makes that product positive.
      const f32 back[3] = {-nrm[0], -nrm[1], -nrm[2]};
      f32 t[3], d[3];
      ApplyCurMatrix33(t, back);
      if (!unit(d, t)) continue;
      const f32 c = InnerProduct(d, l.dir);
      if (c > 0.0f) add(col, l.diffuse, c);
    } else if (l.type == LIGHT_POINT) {
      PreLightSpot(col, pos, nrm, l);
    }
  }
  // The conversion truncates: 0.5 gives 127. The old colour is not read, so lighting the same
  // vertex twice does not build up.
  for (int i = 0; i < 4; ++i) vtx[24 + i] = u8(f2i_sat(255.0f * std::clamp(col[i], 0.0f, 1.0f)));
  gh_mark_written(vtx + 24, 4);  // the colour is rewritten bytewise
}

namespace {
// The format-2 vertex groups of a rigid mesh's data [q, end); a group of
// another format ends the walk, as does one reaching past the mesh.
void prelight_mesh(u8* q, const u8* end, const _LIGHT lights[kLightMax]) {
  while (q + 4 <= end) {
    if ((q[1] & kFormatMask) != kFormatPrelit) return;
    // A group is a 4-byte head, with the vertex count big-endian at byte 2, then the vertices: a
    // count of 10 means 360 bytes follow.
    const u64 bytes = u64(load_be16(q + 2)) * kPrelitStride;
    q += 4;
    if (bytes > u64(end - q)) return;
    for (u8* v = q; v < q + bytes; v += kPrelitStride) PreLightVertex(v, lights);
    q += bytes;
  }
}

void prelight_meshset(_PS2_MESHSET* ms, const _LIGHT* base) {
  _LIGHT lights[kLightMax];
  u8* p = reinterpret_cast<u8*>(ms + 1);
  for (u32 j = 0; j < ms->nmesh; ++j) {
    const auto* mesh = reinterpret_cast<const _PS2_MESH*>(p);
    u8* const next = p + mesh->mesh_size;
    if (mesh->nweight == 0) {
      const _PS2_MATERIAL& m = CurMaterial[mesh->mtl_id];
      for (int i = 0; i < 3; ++i) g_emission[i] = m.emission[i] + m.ambient[i] * g_scene_ambient;
      g_emission[3] = 1.0f;
      for (int k = 0; k < kLightMax; ++k) {
        // Each mesh starts again from the unscaled base; scaling the lights in place would carry
        // one mesh's material into the next.
        lights[k] = base[k];
        lights[k].ambient = mul(m.ambient, base[k].ambient);
        lights[k].diffuse = mul(m.diffuse, base[k].diffuse);
        lights[k].specular = mul(m.specular, base[k].specular);
      }
      // The vertex groups begin at the next 32-byte boundary after the mesh head: a head ending at
      // 0x1010 puts them at 0x1020.
      u8* data = from_addr32<u8>(GH_ALIGN_UP(addr32(p + sizeof(_PS2_MESH)), 32u));
      prelight_mesh(data, next, lights);
    }
    p = next;
  }
}
}  // namespace

void PreLightModel(_PS2_MODEL* mdl) {
  _LIGHT base[kLightMax];
  std::copy(gLight, gLight + kLightMax, base);
  PushMatrix();
  Translate(mdl->pos);
  rotate_model(mdl);
  // prelight_meshset indexes CurMaterial, so it has to be set before the loop.
  CurMaterial = mdl->mtl[FrameIndex & 1];
  build_matrices(mdl);
  if (mdl->base_mtx) fill_work_mtx(mdl);
  for (u32 i = 0; i < mdl->nobj; ++i) {
    _PS2_OBJ* o = mdl->root_obj + i;
    if (!(o->flag & OBJ_MESHSET) || !o->meshset) continue;
    if ((o->meshset->flag & (MSET_PRELIGHT | MSET_PRELIT)) != MSET_PRELIGHT) continue;
    // Replaces the matrix on top of the stack for each object; the PopMatrix at the end gives the
    // caller's back.
    SetCurMatrix(o->lw_mtx);
    prelight_meshset(o->meshset, base);
  }
  PopMatrix();
}
