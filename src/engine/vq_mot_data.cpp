// Motion preparation: a raw motion image is checked whole against its size,
// then converted to host order in place and its offsets become addresses.
// The regions converted in place (head and tracks, key arrays, morph chain,
// shape and material data, extension, name hashes) follow one another in the
// image without overlapping, so a conversion never changes bytes that are
// read afterwards.
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_mot.h"

namespace {
constexpr u64 kHead = 48;
constexpr u64 kShapeRecord = sizeof(_PS2_SHAPE_MOTION);

// Reads an image in its stored order, or a prepared one (`host`) in host
// order with its addresses taken back to offsets.
struct Raw {
  const u8* b;
  bool big;
  bool host = false;
  u32 native32(u64 off) const { u32 v; std::memcpy(&v, b + off, 4); return v; }
  u16 native16(u64 off) const { u16 v; std::memcpy(&v, b + off, 2); return v; }
  u32 r32(u64 off) const { return host ? native32(off) : big ? load_be32(b + off) : load_le32(b + off); }
  u16 r16(u64 off) const { return host ? native16(off) : big ? load_be16(b + off) : load_le16(b + off); }
  // Stored big-endian in both forms.
  u32 be32(u64 off) const { return host ? native32(off) : load_be32(b + off); }
  u32 ofs(u32 v) const { return host ? v - addr32(b) : v; }
  u32 r_ofs(u64 off) const { return ofs(r32(off)); }
  u32 be_ofs(u64 off) const { return ofs(be32(off)); }
};

bool stored_big(const void* image) { return (load_be32(static_cast<const u8*>(image) + 16) & MOT_BIG) != 0; }

// The bytes of the next converted region: 4-aligned, at or after the end of
// the previous one, inside the image.
struct Cursor {
  u64 size;
  u64 at;
  bool take(u64 off, u64 len) {
    if (off & 3 || off < at || off > size || len > size - off) return false;
    at = off + len;
    return true;
  }
};

u64 opt_key_size(s32 track_flag) { return (track_flag & ANIM_OPT12) ? 12 : 8; }
// Next morph record: the first 16-byte boundary at or after the keys' end.
u64 morph_step(u32 nkey) { return (u64(nkey) * 4 + 31) & ~u64(15); }

// A {s32 count; u32 offset[count]} table, big-endian; every offset inside.
const char* check_table(const Raw& r, Cursor& c, u64 off, const char* what) {
  if (!c.take(off, 4)) return what;
  const s32 n = s32(r.be32(off));
  if (n < 0 || !c.take(off + 4, u64(n) * 4)) return what;
  for (s32 i = 0; i < n; ++i)
    if (r.be_ofs(off + 4 + 4 * u64(i)) > c.size) return what;
  return nullptr;
}

const char* check_shape_chain(const Raw& r, Cursor& c, u64 off) {
  for (;;) {
    if (!c.take(off, kShapeRecord)) return "shape record outside";
    const s32 nkey = s32(r.be32(off));
    const u32 keys = r.be_ofs(off + 4);
    const s32 nshape = s32(r.be32(off + 8));
    const s32 nvtx = s32(r.be32(off + 12));
    const u32 next = r.be32(off + 20);  // 0: the last record
    if (nshape < 0 || nshape > kShapeMax) return "shape count";
    if (nkey < 0 || nvtx < 0) return "shape key or vertex count";
    if (nkey && !c.take(keys, u64(nkey) * sizeof(_PS2_SHAPE_KEY))) return "shape keys outside";
    for (s32 i = 0; i < nshape; ++i) {
      const u64 v = r.be_ofs(off + 24 + 4 * u64(i));
      if (v & 3 || v > c.size || u64(nvtx) * sizeof(_PS2_SHAPE_VTX) > c.size - v) return "shape vertices outside";
    }
    if (!next) return nullptr;
    off = r.ofs(next);  // forward only: the cursor refuses anything before
  }
}

const char* check_morph_chain(const Raw& r, Cursor& c, u64 off) {
  for (;;) {
    if (!c.take(off, sizeof(_PS2_MORPH_MOTION))) return "morph record outside";
    const u16 nkey = r.r16(off);
    if (!c.take(off + 16, u64(nkey) * 4)) return "morph keys outside";
    const u32 next = r.r32(off + 12);
    if (r.host && r.ofs(r.r32(off + 8)) != off + 16) return "morph keys moved";
    if (!next) return nullptr;
    if (r.host && r.ofs(next) != off + morph_step(nkey)) return "morph record moved";
    off += morph_step(nkey);
  }
}

const char* check_tracks(const Raw& r, Cursor& c, s32 nobj) {
  for (s32 t = 0; t < nobj; ++t) {
    const u64 a = kHead + 80 * u64(t);
    const u16 npos = r.r16(a), nrot = r.r16(a + 2), nscl = r.r16(a + 4), nopt = r.r16(a + 6);
    const s32 tflag = s32(r.r32(a + 8));
    if (npos && !c.take(r.r_ofs(a + 44), npos * 8ull)) return "position keys outside";
    if (nrot && !c.take(r.r_ofs(a + 16), nrot * 8ull)) return "rotation keys outside";
    if (nscl && !c.take(r.r_ofs(a + 76), nscl * 8ull)) return "scale keys outside";
    if (nopt && !c.take(r.r_ofs(a + 12), nopt * opt_key_size(tflag))) return "visibility keys outside";
  }
  return nullptr;
}

const char* check_ext(const Raw& r, Cursor& c, s32 flag, s32 nobj) {
  const u64 ext = r.r_ofs(44);
  if (!c.take(ext, sizeof(_PS2_MOTION_EXT))) return "extension outside";
  if (flag & MOT_NAME_CRC) {
    const u64 crc = r.r_ofs(ext);
    if (!c.take(crc, u64(nobj) * 8)) return "name hashes outside";
    for (s32 i = 0; i < nobj; ++i) {
      const s32 id = s32(r.r32(crc + 8 * u64(i) + 4));
      if (id < 0 || id >= nobj) return "name hash id";
    }
  }
  if (flag & MOT_SE) {
    const u64 se = r.r_ofs(ext + 4);
    if (se & 3 || se > c.size || c.size - se < sizeof(_PS2_MOTION_SE)) return "sound events outside";
  }
  return nullptr;
}

template <class T>
T* at(void* base, u32 off) {
  return reinterpret_cast<T*>(static_cast<u8*>(base) + off);
}
template <class T>
void to_addr(ptr32<T>& p, void* base) {
  p = at<T>(base, p.raw);
}

// Converts an array of `count` 16- or 32-bit values from the stored order.
void conv16(void* p, u64 count, bool big) {
  big ? be_to_host_16(p, u32(count)) : le_to_host_16(p, u32(count));
}
void conv32(void* p, u64 count, bool big) {
  big ? be_to_host_32(p, u32(count)) : le_to_host_32(p, u32(count));
}
void conv(const Layout& l, void* p, bool big) {
  big ? layout_be_to_host(l, p) : layout_le_to_host(l, p);
}

void convert_track(_PS2_ANIM& a, void* base, bool big) {
  conv(kAnimLayout, &a, big);
  auto keys = [&](ptr32<_PS2_KEY>& p, u16 n) {
    if (!n) { p = nullptr; return; }
    to_addr(p, base);
    conv16(p.get(), u64(n) * 4, big);
  };
  keys(a.pos, a.npos);
  keys(a.rot, a.nrot);
  keys(a.scl, a.nscl);
  if (!a.nopt) { a.opt = nullptr; return; }
  to_addr(a.opt, base);
  be_to_host_32(a.opt.get(), u32(a.nopt * (opt_key_size(a.flag) / 4)));
}

void convert_table(ptr32<void>& head, void* base) {
  to_addr(head, base);
  auto* t = static_cast<_PS2_MTL_MOTION*>(head.get());
  be_to_host_32(t, 1);
  be_to_host_32(t->ofs, u32(t->nmtl));
  for (s32 i = 0; i < t->nmtl; ++i) to_addr(t->ofs[i], base);
}

void convert_shape_chain(_PS2_MOTION* m) {
  to_addr(m->shape_mot, m);
  for (auto* s = static_cast<_PS2_SHAPE_MOTION*>(m->shape_mot.get()); s; s = s->next) {
    be_to_host_32(s, u32(sizeof(*s) / 4));
    if (s->nkey) {
      to_addr(s->shape_key, m);
      be_to_host_32(s->shape_key.get(), u32(s->nkey) * 2);
    } else {
      s->shape_key = nullptr;
    }
    for (s32 i = 0; i < s->nshape; ++i) to_addr(s->shape[i], m);
    if (s->next) to_addr(s->next, m);
  }
}

void convert_morph_chain(_PS2_MOTION* m, bool big) {
  to_addr(m->morph_mot, m);
  for (auto* r = m->morph_mot.get(); r;) {
    conv(kMorphMotionLayout, r, big);
    r->key = reinterpret_cast<f32*>(r + 1);
    conv32(r->key.get(), r->nkey, big);
    if (!r->next) break;
    auto* n = at<_PS2_MORPH_MOTION>(r, u32(morph_step(r->nkey)));
    r->next = addr32(n);
    r = n;
  }
}

void convert(_PS2_MOTION* m, bool big) {
  conv(kMotionHeadLayout, m, big);
  m->flag |= MOT_PREPARED;
  for (s32 t = 0; t < m->nobj; ++t) convert_track(m->anim[t], m, big);
  if (m->flag & MOT_SHAPE_TABLE) convert_table(m->shape_mot, m);
  if (m->flag & MOT_MTL) convert_table(reinterpret_cast<ptr32<void>&>(m->mtl_mot), m);
  if (m->flag & MOT_SHAPE_CHAIN) convert_shape_chain(m);
  if (m->flag & MOT_MORPH) convert_morph_chain(m, big);
  to_addr(m->ext, m);
  _PS2_MOTION_EXT* e = m->ext;
  conv(kMotionExtLayout, e, big);
  if (m->flag & MOT_SE) to_addr(e->se, m);
  if (m->flag & MOT_NAME_CRC) {
    to_addr(e->name_crc, m);
    conv32(e->name_crc.get(), u64(m->nobj) * 2, big);
  }
}

}  // namespace

namespace {
const char* check(const void* image, u64 size, bool prepared) {
  if (reinterpret_cast<uintptr_t>(image) & 3) return "misaligned";
  if (size < kHead) return "head outside";
  const Raw r{static_cast<const u8*>(image), !prepared && stored_big(image), prepared};
  const s32 nobj = s32(r.r32(12));
  const s32 flag = s32(r.r32(16));
  if (nobj < 0 || u64(nobj) * 80 > size - kHead) return "tracks outside";
  if ((flag & MOT_SHAPE_CHAIN) && (flag & MOT_SHAPE_TABLE)) return "shape chain and table";
  Cursor c{size, kHead + 80 * u64(nobj)};
  if (const char* why = check_tracks(r, c, nobj)) return why;
  if ((flag & MOT_MORPH) && check_morph_chain(r, c, r.r_ofs(40))) return "morph chain outside";
  if (flag & MOT_SHAPE_TABLE)
    if (const char* why = check_table(r, c, r.r_ofs(32), "shape table outside")) return why;
  if (flag & MOT_SHAPE_CHAIN)
    if (const char* why = check_shape_chain(r, c, r.r_ofs(32))) return why;
  if (flag & MOT_MTL)
    if (const char* why = check_table(r, c, r.r_ofs(36), "material table outside")) return why;
  return check_ext(r, c, flag, nobj);
}
}  // namespace

const char* motion_check(const void* image, u64 size) { return check(image, size, false); }

_PS2_MOTION* InitMotionDataSize(_PS2_MOTION* mot, u64 size) {
  if (!mot) return mot;
  // The prepared mark is read in host order before anything is converted. An
  // image that carries it is checked as prepared (its addresses inside it);
  // a damaged one loses the mark.
  const bool prepared = size >= kHead && motion_prepared(mot);
  if (const char* why = check(mot, size, prepared)) {
    if (prepared) {
      u8* f = reinterpret_cast<u8*>(mot) + 16;  // at any alignment
      s32 v;
      std::memcpy(&v, f, 4);
      v &= ~MOT_PREPARED;
      std::memcpy(f, &v, 4);
    }
    fs_dev_line("%s:%d:motion data error %p: %s", "vq_mot_data.cpp", __LINE__, static_cast<void*>(mot), why);
    return mot;
  }
  if (!prepared) convert(mot, stored_big(mot));
  return mot;
}

bool motion_prepared(const void* mot) {
  s32 flag;
  std::memcpy(&flag, static_cast<const u8*>(mot) + 16, 4);
  return (flag & MOT_PREPARED) != 0;
}
