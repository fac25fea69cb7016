// Drawing particles: one camera-facing or upright quad each, per emitter in
// creation order and per particle in emission order.
#include <cmath>
#include <cstring>
#include "base/byte_order.h"
#include "sdk/gx.h"
#include "sdk/gx_direct_fmt.h"
#include "sdk/gx_record.h"
#include "sdk/ptcl.h"
#include "sdk/ptcl_pool.h"

namespace ptcl {
namespace {
constexpr GXVtxFmt kFmt = GX_VTXFMT5;
constexpr u32 kVertexBytes = 12 + 4 + 8;
constexpr u32 kQuadBytes = 4 * kVertexBytes;
constexpr u32 kStateBytes = 512;  // matrix, state and begin commands, with room to spare

void state(const Mtx view) {
  GXLoadPosMtxImm(view, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(1);
  GXSetZMode(1, GX_LEQUAL, 0);
  GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
  GXSetCullMode(GX_CULL_NONE);
  gx_direct_pos_clr_tex(kFmt);
}

void emitter_state(const EmitterRow& r, const GXTexObj* tex) {
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, r.blend == kBlendAdd ? GX_BL_ONE : GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  if (tex) {
    GXLoadTexObj(tex, GX_TEXMAP0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
  } else {
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
  }
}

void norm(f32 v[3]) {
  const f32 l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 1e-12f)
    for (int i = 0; i < 3; ++i) v[i] /= l;
}

// The quad's half axes in particle space: the eye's x and y axes for a
// facing quad (rows of the view's rotation), or the eye's x flattened onto
// the ground and +y for an upright one.
void axes(const Mtx view, u8 billboard, f32 right[3], f32 up[3]) {
  for (int i = 0; i < 3; ++i) right[i] = view[0][i], up[i] = view[1][i];
  norm(right);
  norm(up);
  if (billboard == kUpright) {
    right[1] = 0;
    norm(right);
    up[0] = 0, up[1] = 1, up[2] = 0;
  }
}

// A particle's four vertices, as the vertex writes would put them (position
// and texture coordinates big-endian floats, RGBA bytes), into out.
u8* quad(u8* out, const Particle& p, const ParticleManager& pm, const f32 r[3], const f32 u[3]) {
  const f32 c = std::cos(p.angle), s = std::sin(p.angle);
  const f32 hx = 0.5f * p.size * pm.scale[0], hy = 0.5f * p.size * pm.scale[1];
  constexpr f32 kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (const auto& k : kCorner) {
    const f32 a = k[0] * hx, b = k[1] * hy;
    const f32 x = a * c - b * s, y = a * s + b * c;
    for (int i = 0; i < 3; ++i) store_bef32(out + 4 * i, p.pos[i] + r[i] * x + u[i] * y);
    std::memcpy(out + 12, p.rgba, 4);
    store_bef32(out + 16, k[0] > 0 ? 1.0f : 0.0f);
    store_bef32(out + 20, k[1] > 0 ? 0.0f : 1.0f);
    out += kVertexBytes;
  }
  return out;
}

// The emitter's first n particles' quads, a batch at a time.
void quads(const ParticleManager& pm, u32 n, const f32 r[3], const f32 u[3]) {
  constexpr u32 kBatch = 64;
  u8 buf[kBatch * kQuadBytes];
  u8* at = buf;
  u32 done = 0;
  for (const Particle* p = pm.head; p && done < n; p = p->next, ++done) {
    at = quad(at, *p, pm, r, u);
    if (at == buf + sizeof buf) gx_put_recorded(buf, sizeof buf), at = buf;
  }
  if (at != buf) gx_put_recorded(buf, u32(at - buf));
}
}  // namespace

void draw(const Mtx view, u32 group, u32 room) {
  Block* b = block();
  if (!b || room < kStateBytes) return;
  room -= kStateBytes;
  bool begun = false;
  for (s32 i = 0; i < b->nlive; ++i) {
    const Effect& e = *b->live[i];
    if (e.group != group) continue;
    const SetSlot& set = b->sets[e.slot];
    const TexSlot& tex = b->tex[e.slot];
    for (s32 k = 0; k < e.nemitters; ++k) {
      const Emitter& em = *e.emitters[k];
      const ParticleManager& pm = *em.pm;
      if (pm.count == 0) continue;
      u32 n = u32(pm.count);
      if (room < kStateBytes) return;
      room -= kStateBytes;
      if (u64(n) * kQuadBytes > room) n = room / kQuadBytes;
      if (n == 0) return;
      room -= n * kQuadBytes;
      if (!begun) state(view), begun = true;
      const s32 t = em.row->texture;
      const s32 entry = t >= 0 ? set.tex_of[t] : -1;
      emitter_state(*em.row, entry >= 0 && u32(entry) < tex.count ? &tex.obj[entry] : nullptr);
      f32 r[3], u[3];
      axes(view, em.row->billboard, r, u);
      GXBegin(GX_QUADS, kFmt, u16(4 * n));
      quads(pm, n, r, u);
    }
  }
}

}  // namespace ptcl
