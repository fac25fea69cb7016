// Embedded images of a field: compressed models and textures decoded over
// the bytes of compressed images already consumed when they fit, else into
// blocks of their own; textures bound in place; the FTTB texture table.
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_tex.h"

namespace {
// Bytes of the image that hold only compressed sources already decoded,
// back to back: [pos, end) is free, decoded images are laid from pos
// upward, each at a 32-byte boundary.
struct Reuse {
  u8* pos = nullptr;
  u8* end = nullptr;

  // Where an image of `size` decoded bytes goes: the window, or null.
  u8* take(u64 size) {
    if (!pos) return nullptr;
    u8* at = pos + (GH_ALIGN_UP(reinterpret_cast<std::uintptr_t>(pos), std::uintptr_t{32}) - reinterpret_cast<std::uintptr_t>(pos));
    if (at > end || size > static_cast<u64>(end - at)) return nullptr;
    pos = at + size;
    return at;
  }
  // The source [src, src_end) has been decoded: its bytes are free.
  void consumed(u8* src, u8* src_end) {
    if (src == end) end = src_end;
    else if (!pos || src_end - src > end - pos) pos = src, end = src_end;
  }
};

struct Decoded {
  void* data;
  u64 size;
  bool own;  // a block of its own
};

// One compressed image: over consumed bytes when it fits, else a block at
// the back of the heap. data null: no room.
Decoded decode(_FLD_ENV* fld, Reuse& r, u8* src) {
  u8* const img_end = reinterpret_cast<u8*>(fld->hdr) + fld->hdr_size;
  const u64 bound = sld_stream_size(src, static_cast<size_t>(img_end - src));
  const u64 size = sld_decode_size(src);
  u8* const src_end = src + bound;
  Decoded d{nullptr, size, false};
  if (u8* at = r.take(size)) {
    sld_decode(src, at, bound, "field image");
    d.data = at;
  } else {
    d.data = sld_decode2(src);
    d.own = true;
  }
  if (d.data) r.consumed(src, src_end);
  return d;
}
}  // namespace

bool fld_tex_decode(_FLD_ENV* fld, const FldScan& scan) {
  _FLD_TEX* t = fld->tex_data;
  u8* const base = reinterpret_cast<u8*>(fld->hdr);
  for (s32 i = 0; i < t->ntex; ++i) t->tex[i] = base + t->tex[i].raw;
  Reuse r;
  if (t->ntex > 0) r.pos = r.end = static_cast<u8*>(t->tex[0].get());
  size_t plain = 0;
  for (s32 i = 0; i < t->ntex; ++i) {
    u8* src = static_cast<u8*>(t->tex[i].get());
    u64 size = 0;
    void* img = src;
    if (static_cast<u64>(base + fld->hdr_size - src) >= kSldHeaderSize && isSldFile(src)) {
      const Decoded d = decode(fld, r, src);
      if (!d.data) {
        fs_dev_line("fld_init2: no room for texture %d", i);
        return false;
      }
      img = d.data;
      size = d.size;
    } else {
      size = scan.tex_extent[plain++];
    }
    t->tex[i] = img;
    _PSI_TEX scratch;
    std::memset(static_cast<void*>(&scratch), 0, sizeof scratch);
    PsiTexInit(&scratch, img, static_cast<u32>(size));
  }
  return true;
}

bool fld_mdl_decode(_FLD_ENV* fld) {
  _FLD_MDL* m = fld->mdl;
  u8* const base = reinterpret_cast<u8*>(fld->hdr);
  Reuse r;
  if (m->nmdl > 0) r.pos = r.end = base + m->data[0].addr.raw;
  for (s32 i = 0; i < m->nmdl; ++i) {
    _FLD_MDL_DATA& d = m->data[i];
    d.name = reinterpret_cast<char*>(base + d.name.raw);
    u8* src = base + d.addr.raw;
    d.addr = src;
    u64 size = static_cast<u64>(d.size);
    if (static_cast<u64>(base + fld->hdr_size - src) >= kSldHeaderSize && isSldFile(src)) {
      const Decoded dec = decode(fld, r, src);
      if (!dec.data) {
        fs_dev_line("fld_init2: no room for model %d (%s)", i, d.name.get());
        return false;
      }
      d.addr = dec.data;
      size = dec.size;
      if (dec.own) d.flag |= FMDL_OWN_IMAGE;
    }
    d.gmo = InitModelData(d.addr, static_cast<u32>(size));
    if (!d.gmo) {
      fs_dev_line("fld_init2: no room for model %d (%s)", i, d.name.get());
      return false;
    }
    d.gmo->flag |= MDL_FIELD;
    if (d.ext.raw) d.ext = reinterpret_cast<_FLD_MDL_EXT*>(base + d.ext.raw);
    if (d.atb.raw) d.atb = reinterpret_cast<_ATB_KAB_HD*>(base + d.atb.raw);
  }
  return true;
}

namespace {
// The model and texture index a table record names; false (after a
// development line) when it names something the field does not have.
bool tbl_target(_FLD_ENV* fld, s32 i, const _FLD_TEX_TBL_DATA& r, _PS2_MODEL** mdl, s32* tid) {
  _PS2_MODEL* m = r.mdl_id >= 0 && r.mdl_id < fld->mdl->nmdl ? fld->mdl->data[r.mdl_id].gmo.get() : nullptr;
  const s32 ntex = fld->tex_data ? fld->tex_data->ntex : 0;
  if (!m || r.mtl_id < 0 || r.mtl_id >= m->nmtl || !m->mtl[0] || r.tex_id < 0 || r.tex_id >= ntex ||
      m->mtl[0][r.mtl_id].tex_id < -1) {
    fs_dev_line("fld_init2: FTTB %d (model %d, material %d, texture %d) skipped", i, r.mdl_id, r.mtl_id, r.tex_id);
    return false;
  }
  *mdl = m;
  *tid = m->mtl[0][r.mtl_id].tex_id;
  return true;
}
}  // namespace

bool fld_tex_table(_FLD_ENV* fld, _FLD_TEX_TBL* tbl) {
  _FLD_MDL* md = fld->mdl;
  // Pass 1: room in each model's list; a model with textures of its own ends the table.
  for (s32 i = 0; i < tbl->ntbl; ++i) {
    _PS2_MODEL* m;
    s32 tid;
    if (!tbl_target(fld, i, tbl->data[i], &m, &tid)) continue;
    if (m->texture) return true;
    if (tid + 1 > m->ntex) m->ntex = static_cast<u16>(tid + 1);
  }
  // Our lists are told from a model's own texture pack by lying outside the image.
  std::vector<void*> made;
  bool ok = true;
  for (s32 i = 0; i < tbl->ntbl && ok; ++i) {
    _PS2_MODEL* m;
    s32 tid;
    if (!tbl_target(fld, i, tbl->data[i], &m, &tid)) continue;
    if (m->ntex != 0 && !m->texture) {
      const u32 bytes = 4u * m->ntex;
      m->texture = _vq_malloc(bytes);
      if (!m->texture) {
        fs_dev_line("fld_init2: no room for a texture list of %u", m->ntex);
        ok = false;
        break;
      }
      std::memset(m->texture, 0, bytes);
      made.push_back(m->texture);
    }
    if (tid != -1) static_cast<ptr32<void>*>(m->texture)[tid] = fld->tex_data->tex[tbl->data[i].tex_id];
  }
  for (s32 i = 0; i < md->nmdl; ++i) {
    _PS2_MODEL* m = md->data[i].gmo;
    const bool ours = m && m->texture && std::find(made.begin(), made.end(), m->texture) != made.end();
    if (ok && m) fld_CreateModelTexture(m);
    if (ours) {
      _vq_free(m->texture);
      m->texture = nullptr;
    }
  }
  return ok;
}
