// Object lookup by name, the damage morphs, and the application of morph
// targets to the shared vertices in (big-endian) mesh data.
#include <cstring>
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"

namespace {
// Writes position p and normal n into every shared vertex of reference r.
void write_shared(_PS2_MORPH_REF* r, const f32 p[3], const f32 n[3]) {
  // A vertex holds its position at byte 0 and its normal at byte 12; bytes from 24 on are left
  // alone.
  ptr32<u8>* v = morph_ref_targets(r);
  for (u32 k = 0; k < r->nref; ++k) {
    u8* at = v[k];
    for (int i = 0; i < 3; ++i) {
      store_bef32(at + 4 * i, p[i]);
      store_bef32(at + 12 + 4 * i, n[i]);
    }
  }
}
}  // namespace

// Lower-bound search, so name_crc must ascend by signed crc, where a hash from 0x80000000 up
// counts as negative. Among equal values the first entry wins: with crcs -5, 3, 3, 9 and hash 3,
// right goes 4, 2, 1, then left becomes 1.
s32 GetModelObjID(_PS2_MODEL* mdl, const char* name) {
  if (!(mdl->flag & MDL_NAME_CRC) || !mdl->name_crc) return -1;
  const s32 h = static_cast<s32>(calc_crc_code(name));
  u32 left = 0, right = mdl->nobj;
  while (left < right) {
    const u32 mid = (left + right) >> 1;
    if (mdl->name_crc[mid].crc < h)
      left = mid + 1;
    else
      right = mid;
  }
  return left < mdl->nobj && mdl->name_crc[left].crc == h ? mdl->name_crc[left].id : -1;
}

void SetDamageModel(_PS2_MODEL* mdl, s32 type) {
  static const char* const kNames[8] = {"d.01", "d.02", "d.03", "d.04", "d.05", "d.06", "d.07", "d.08"};
  mdl->flag &= ~MDL_DAMAGE;
  for (s32 i = 0; i < 8; ++i)
    for (s32 m = 0; m < mdl->nmorph; ++m) {
      _PS2_MORPH* t = mdl->morph[m];
      if (!t->name || std::strcmp(t->name, kNames[i]) != 0) continue;
      // Type 3 gives d.03 weight 1 and the other names 0; a type outside 1 to 8 clears them all.
      // For each name only the first matching morph is touched.
      t->weight = i == type - 1 ? 1.0f : 0.0f;
      t->flag |= MORPH_DAMAGE;
      if (t->weight == 1.0f) mdl->flag |= MDL_DAMAGE;
      break;
    }
}

void ResetMorph(_PS2_MODEL* mdl) {
  auto* p = reinterpret_cast<u8*>(mdl->morph_ref);
  for (s32 i = 0; i < mdl->nmorph_ref; ++i) {
    auto* r = reinterpret_cast<_PS2_MORPH_REF*>(p);
    const f32 pos[3] = {r->vx, r->vy, r->vz}, nrm[3] = {r->nx, r->ny, r->nz};
    write_shared(r, pos, nrm);
    p += morph_ref_bytes(r->nref);
  }
}

void CalcMorphWeight(_PS2_MODEL* mdl) {
  if (!(mdl->flag & (MDL_MORPH_CHANGED | MDL_DAMAGE))) return;
  for (s32 m = 0; m < mdl->nmorph; ++m) {
    const _PS2_MORPH* t = mdl->morph[m];
    const f32 w = t->weight;
    if (w == 0.0f) continue;
    for (u32 v = 0; v < t->nvtx; ++v) {
      const _PS2_MORPH_VTX& mv = t->vtx[v];
      _PS2_MORPH_REF* r = mv.ref;
      // write_shared gives the targets of a reference the same values, so the first speaks for the
      // rest; a reference needs at least one.
      const u8* first = morph_ref_targets(r)[0];
      const f32 tp[3] = {mv.vx, mv.vy, mv.vz}, tn[3] = {mv.nx, mv.ny, mv.nz};
      f32 p[3], n[3];
      for (int i = 0; i < 3; ++i) {
        // The blend starts from what the mesh holds now, so successive morphs build on each other,
        // and a fresh pose needs ResetMorph first. From 0 toward 10 at weight 0.5 gives 5; a
        // repeat without the reset gives 7.5.
        const f32 cp = load_bef32(first + 4 * i), cn = load_bef32(first + 12 + 4 * i);
        p[i] = cp + w * (tp[i] - cp);
        n[i] = cn + w * (tn[i] - cn);
      }
      write_shared(r, p, n);
    }
  }
}
