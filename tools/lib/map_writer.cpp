// Field chunk file writer (docs/formats/map.md).
#include "tools/lib/map_writer.h"
#include <stdexcept>
#include "base/byte_order.h"
#include "engine/layout.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"

namespace {
// The image under construction, every word in the file's order.
struct Out {
  // True for big-endian output; the word writers and rec() follow it.
  bool be;
  // Holds the file from its first byte, so here() is a file offset and can be stored in a table as
  // it is.
  std::vector<u8> b;

  size_t here() const { return b.size(); }
  void pad(size_t a) { b.resize(GH_ALIGN_UP(b.size(), a), 0); }
  void w32(u32 v) {
    // Grows the image first, because set32() only overwrites bytes that are already there.
    b.resize(b.size() + 4);
    set32(b.size() - 4, v);
  }
  void w16(u16 v) {
    u8 x[2];
    if (be) store_be16(x, v);
    else store_le16(x, v);
    b.insert(b.end(), x, x + 2);
  }
  void set32(size_t at, u32 v) {
    if (be) store_be32(&b[at], v);
    else store_le32(&b[at], v);
  }
  void raw(const void* p, size_t n) { b.insert(b.end(), static_cast<const u8*>(p), static_cast<const u8*>(p) + n); }
  // A record filled in host order, written through its layout.
  void rec(const Layout& l, const void* host, size_t n) {
    // The layout functions convert in place, so they work on a copy and the caller's record stays
    // in host order.
    std::vector<u8> t(static_cast<const u8*>(host), static_cast<const u8*>(host) + n);
    if (be) layout_host_to_be(l, t.data());
    else layout_host_to_le(l, t.data());
    raw(t.data(), n);
  }
  // Opens a chunk with a size of 0 and returns the offset of its header. The caller hands that
  // offset to end_chunk(), which fills in the size once the contents are known.
  size_t chunk(u32 id) {
    const size_t at = here();
    w32(id);
    w32(0);
    return at;
  }
  void end_chunk(size_t at) {
    // The size includes this padding but not the 8-byte header: a chunk at 0 with 10 bytes of
    // contents ends at 18, is padded to 20 and stores 12.
    pad(4);
    set32(at + 4, static_cast<u32>(here() - at - 8));
  }
};

std::vector<u8> packed(const std::vector<u8>& data, MapPack p) {
  switch (p) {
    case MapPack::Sl00: return sl00_encode(data);
    case MapPack::Sl01: return sl01_encode(data);
    default: return data;
  }
}

// The order the images of a list are laid in: compressed ones first
// (MapDesc::images_as_listed).
template <class Img>
std::vector<size_t> image_order(const std::vector<Img>& v, bool as_listed) {
  std::vector<size_t> order;
  // When as_listed is set, the first pass takes every image and the second none. Otherwise the
  // first pass takes the compressed ones and the second the plain ones: Plain, Sl00, Plain gives
  // 1, 0, 2. The results are indices into the list, so offset tables can keep the listed order.
  for (bool plain : {false, true})
    for (size_t i = 0; i < v.size(); ++i)
      if (as_listed ? !plain : (v[i].pack == MapPack::Plain) == plain) order.push_back(i);
  return order;
}

void track(Out& o, const MapTrack& t) {
  // Both the key count and the key size go into signed 16-bit fields, hence the limit of 0x7FFF.
  if (t.key_size % 4 || t.key_size == 0 || t.keys.empty() || t.keys.size() > 0x7FFF || t.key_size > 0x7FFF)
    throw std::invalid_argument("map_build: bad track");
  // Keys rise in frame order from frame 0, the last at the end frame or
  // later: playback finds the key in force by its frame.
  auto frame = [&](size_t k) { return t.keys[k].empty() ? 0 : static_cast<s32>(t.keys[k][0]); };
  // A key's first word is its frame, read as signed. An empty key counts as frame 0 here and is
  // turned down by the size check further on.
  if (frame(0) != 0) throw std::invalid_argument("map_build: a track's first key is not at frame 0");
  // Two keys may share a frame; only a step backwards is refused.
  for (size_t k = 1; k < t.keys.size(); ++k)
    if (frame(k) < frame(k - 1)) throw std::invalid_argument("map_build: a track's keys out of frame order");
  if (frame(t.keys.size() - 1) < t.end_frame)
    throw std::invalid_argument("map_build: a track's last key is before its end frame");
  _FLD_MOT m{};
  m.flag = t.flag;
  m.nkey = static_cast<s16>(t.keys.size());
  m.repeat_num = t.repeat_num;
  m.start_delay = t.start_delay;
  m.repeat_delay = t.repeat_delay;
  m.key_size = static_cast<s16>(t.key_size);
  m.cur_frame = t.cur_frame;
  m.end_frame = t.end_frame;
  m.obj_id = t.obj_id;
  // These two come from the restore values of the track, not from the start_delay and repeat_num
  // stored above.
  m._start_delay = t.restore_start_delay;
  m._repeat_num = t.restore_repeat_num;
  o.rec(kFldMotLayout, &m, sizeof m);
  for (const auto& k : t.keys) {
    if (k.size() * 4 != t.key_size) throw std::invalid_argument("map_build: key of the wrong size");
    for (u32 w : k) o.w32(w);
  }
}

// Writes several tracks as one chunk: their count, a table of offsets, then the tracks in the same
// order.
void group(Out& o, u32 id, const std::vector<MapTrack>& tracks) {
  const size_t c = o.chunk(id);
  o.w32(static_cast<u32>(tracks.size()));
  // The table is reserved as zeros, since a track's offset is known only when the ones before it
  // are written. It is kept as an offset because the vector may move its bytes as it grows.
  const size_t tbl = o.here();
  for (size_t i = 0; i < tracks.size(); ++i) o.w32(0);
  for (size_t i = 0; i < tracks.size(); ++i) {
    o.set32(tbl + 4 * i, static_cast<u32>(o.here()));
    track(o, tracks[i]);
  }
  o.end_chunk(c);
}

// Holds exactly one track and therefore has no count or offset table; the track record follows two
// zero words.
void inline_track(Out& o, u32 id, const MapTrack& t) {
  const size_t c = o.chunk(id);
  o.w32(0);
  o.w32(0);
  track(o, t);
  o.end_chunk(c);
}

void header(Out& o, const MapDesc& d) {
  const size_t c = o.chunk(FLD_CNK_FHDR);
  char name[24] = {};
  // Copies at most 23 characters. copy() adds no terminator, so the zero-filled array supplies it,
  // and longer names are cut.
  d.name.copy(name, sizeof name - 1);
  o.raw(name, sizeof name);
  // The bit for big-endian order is added here from the description, so that it agrees with the
  // order in which the words are written.
  o.w32(static_cast<u32>(d.flag | (d.big_endian ? FLD_MACHINE_ORDER : 0)));
  for (int i = 0; i < 31; ++i) o.w32(0);
  o.end_chunk(c);
}

void parts(Out& o, const MapDesc& d) {
  const size_t c = o.chunk(FLD_CNK_FMAP);
  o.w32(static_cast<u32>(d.parts.size()));
  o.w32(0);
  for (size_t i = 0; i < d.parts.size(); ++i) {
    const MapPart& p = d.parts[i];
    // The sign is tested first, as a negative id would turn into a huge number in the cast.
    if (p.mdl_id < 0 || static_cast<size_t>(p.mdl_id) >= d.models.size())
      throw std::invalid_argument("map_build: part of no model");
    _FLD_OBJ f{};
    std::memcpy(f.pos, p.pos, sizeof f.pos);
    std::memcpy(f.rot, p.rot, sizeof f.rot);
    std::memcpy(f.scl, p.scl, sizeof f.scl);
    // A negative id stands for the part's own position in the list.
    f.id = p.id < 0 ? static_cast<s32>(i) : p.id;
    f.mdl_id = p.mdl_id;
    f.uid = p.uid;
    f.flag = p.flag;
    f.pri = p.pri;
    // The file record carries the far clip where the struct has alpha; the four bytes are copied
    // as they are, with no conversion.
    std::memcpy(&f.alpha, &p.far_clip, 4);
    // Only the first FLD_OBJ_FILE_SIZE bytes of the struct belong to the file.
    o.rec(kFldObjFileLayout, &f, FLD_OBJ_FILE_SIZE);
  }
  o.end_chunk(c);
}

// FMDL: the records, then each model's extension, name and wall chunk,
// then the model images, 32-byte aligned, back to back.
void models(Out& o, const MapDesc& d) {
  const size_t c = o.chunk(FLD_CNK_FMDL);
  o.w32(static_cast<u32>(d.models.size()));
  o.w32(0);
  // Room for the records is reserved here while their values collect in r in host order. They can
  // be written only at the end, once the offset of every name, wall chunk and image is known.
  const size_t recs = o.here();
  o.b.resize(o.b.size() + d.models.size() * sizeof(_FLD_MDL_DATA));
  std::vector<_FLD_MDL_DATA> r(d.models.size());
  for (size_t i = 0; i < d.models.size(); ++i) {
    const MapModel& m = d.models[i];
    r[i].flag = m.flag & ~FMDL_OWN_IMAGE;
    r[i].common_id = m.common_id;
    // Without an extension the offset stays 0, and the same goes for the wall chunk below.
    if (m.ext) {
      r[i].ext.raw = static_cast<u32>(o.here());
      o.rec(kFldMdlExtLayout, &*m.ext, sizeof *m.ext);
    }
    r[i].name.raw = static_cast<u32>(o.here());
    // The terminating zero is stored with the name; the padding then brings what follows back to a
    // multiple of 4.
    o.raw(m.name.c_str(), m.name.size() + 1);
    o.pad(4);
    if (!m.walls.empty()) {
      r[i].atb.raw = static_cast<u32>(o.here());
      const std::vector<u8> w = atb_wall_chunk(m.walls);
      o.raw(w.data(), w.size());
      o.pad(4);
    }
  }
  o.pad(32);
  for (size_t i : image_order(d.models, d.images_as_listed)) {
    // A copy, because the name and the winding are changed and the description is const.
    MdlDesc md = d.models[i].mdl;
    md.name = d.models[i].name;
    // The field draws its models culling the faces that are clockwise on
    // the screen: a field model shows the sides wound the other way.
    mdl_reverse_winding(md);
    const std::vector<u8> img = packed(mdl_build(md), d.models[i].pack);
    // Plain images start at a multiple of 32, compressed ones at a multiple of 4.
    o.pad(d.models[i].pack == MapPack::Plain ? 32 : 4);
    r[i].addr.raw = static_cast<u32>(o.here());
    // This is the size as stored, so after compression, and without the padding before the next
    // image.
    r[i].size = static_cast<s32>(img.size());
    o.raw(img.data(), img.size());
  }
  for (size_t i = 0; i < r.size(); ++i) {
    std::vector<u8> t(reinterpret_cast<const u8*>(&r[i]), reinterpret_cast<const u8*>(&r[i]) + sizeof r[i]);
    if (o.be) layout_host_to_be(kFldMdlDataLayout, t.data());
    else layout_host_to_le(kFldMdlDataLayout, t.data());
    // Overwrites the reserved bytes with record i. The index is the listed one, whatever order the
    // images were laid in.
    std::memcpy(&o.b[recs + i * sizeof(_FLD_MDL_DATA)], t.data(), t.size());
  }
  o.end_chunk(c);
}

void etc(Out& o, const MapEtc& e) {
  _FLD_ETC r{};
  std::memcpy(r.bg_color, e.bg_color, 4);
  r.fov = e.fov;
  r.height = e.height;
  r.dist = e.dist;
  r.limit_r = e.limit_r;
  r.limit_l = e.limit_l;
  r.limit_u = e.limit_u;
  r.limit_d = e.limit_d;
  const size_t c = o.chunk(FLD_CNK_FETC);
  // Converts r itself, so its fields must not be read as host values after this.
  if (o.be) layout_host_to_be(kFldEtcLayout, &r);
  else layout_host_to_le(kFldEtcLayout, &r);
  // Leaves off the first 8 bytes of the record, since chunk() has already written 8 bytes of
  // header in their place.
  o.raw(reinterpret_cast<const u8*>(&r) + 8, sizeof r - 8);
  o.end_chunk(c);
}

void palettes(Out& o, const std::vector<MapPalette>& pam) {
  const size_t c = o.chunk(FLD_CNK_FPAM);
  o.w32(static_cast<u32>(pam.size()));
  const size_t tbl = o.here();
  for (size_t i = 0; i < pam.size(); ++i) o.w32(0);
  for (size_t i = 0; i < pam.size(); ++i) {
    o.set32(tbl + 4 * i, static_cast<u32>(o.here()));
    _FLD_PAM_DATA h{};
    h.nclut = static_cast<s16>(pam[i].keys.size());
    h.flag = pam[i].flag;
    o.rec(kFldPamDataLayout, &h, 8);
    // Flag 0 means 16 colours and any other value 256. With its leading frame word, a key takes 2
    // + 16 * 2 = 34 or 2 + 256 * 2 = 514 bytes.
    const size_t n = pam[i].flag == 0 ? 16 : 256;
    for (const auto& k : pam[i].keys) {
      if (k.second.size() != n) throw std::invalid_argument("map_build: palette key of the wrong size");
      o.w16(static_cast<u16>(k.first));
      for (s16 v : k.second) o.w16(static_cast<u16>(v));
    }
  }
  o.end_chunk(c);
}

// Writes the count and then the records back to back. It stores sizeof(R) bytes for each, so R
// must be exactly as large as the file's record.
template <class R>
void records(Out& o, u32 id, const Layout& l, const std::vector<R>& v) {
  const size_t c = o.chunk(id);
  o.w32(static_cast<u32>(v.size()));
  for (const R& r : v) o.rec(l, &r, sizeof r);
  o.end_chunk(c);
}

void textures(Out& o, const std::vector<MapTexture>& tex, bool as_listed) {
  const size_t c = o.chunk(FLD_CNK_FTEX);
  o.w32(static_cast<u32>(tex.size()));
  const size_t tbl = o.here();
  for (size_t i = 0; i < tex.size(); ++i) o.w32(0);
  o.pad(32);
  for (size_t i : image_order(tex, as_listed)) {
    const std::vector<u8> img = packed(tex[i].file, tex[i].pack);
    o.pad(tex[i].pack == MapPack::Plain ? 32 : 4);
    // The slot follows the listed index i, so texture numbers hold even when compressed images are
    // laid first.
    o.set32(tbl + 4 * i, static_cast<u32>(o.here()));
    o.raw(img.data(), img.size());
  }
  o.end_chunk(c);
}
}  // namespace

// Builds the whole file in one pass, with the chunks in a fixed order. The header, parts and
// models are written even when their lists are empty; the other chunks appear only if the
// description has them.
std::vector<u8> map_build(const MapDesc& d) {
  Out o{d.big_endian, {}};
  header(o, d);
  parts(o, d);
  models(o, d);
  if (d.etc) etc(o, *d.etc);
  if (d.opt) {
    const size_t c = o.chunk(FLD_CNK_FOPT);
    for (f32 v : *d.opt) o.w32(std::bit_cast<u32>(v));
    o.end_chunk(c);
  }
  if (!d.seq.empty()) records(o, FLD_CNK_FSEQ, kFldSeqObjLayout, d.seq);
  // Each group becomes a chunk of its own, so the groups are told apart by their order.
  for (const auto& g : d.seq_data) group(o, FLD_CNK_FSQD, g);
  // For this one and the next, a group that is present but has no tracks still gives a chunk with
  // a count of 0.
  if (d.emv) group(o, FLD_CNK_FEMV, *d.emv);
  if (d.pmv) group(o, FLD_CNK_FPMV, *d.pmv);
  for (const auto& t : d.lgt) inline_track(o, FLD_CNK_FLGT, t);
  for (const auto& t : d.lgt2) inline_track(o, FLD_CNK_F2GT, t);
  for (const auto& t : d.fog) inline_track(o, FLD_CNK_FFOG, t);
  for (const auto& t : d.fog2) inline_track(o, FLD_CNK_F2OG, t);
  if (!d.pam.empty()) palettes(o, d.pam);
  if (!d.plp.empty()) records(o, FLD_CNK_FPLP, kFldPlpDataLayout, d.plp);
  if (!d.tex_tbl.empty()) records(o, FLD_CNK_FTTB, kFldTexTblDataLayout, d.tex_tbl);
  if (!d.cross.empty()) {
    const size_t c = o.chunk(FLD_CNK_FCRS);
    o.w32(static_cast<u32>(d.cross.size()));
    for (const auto& r : d.cross) {
      o.w16(static_cast<u16>(r.obj_id));
      o.w16(static_cast<u16>(r.mtl_id));
      for (s16 t : r.tex_id) o.w16(static_cast<u16>(t));
    }
    o.end_chunk(c);
  }
  if (!d.tex.empty()) textures(o, d.tex, d.images_as_listed);
  // A chunk header with id 0 and size 0 closes the list; the padding after it rounds the file up
  // to a multiple of 32.
  o.w32(0);
  o.w32(0);
  o.pad(32);
  return o.b;
}

std::vector<u8> common_pack_build(const std::vector<std::pair<std::string, std::vector<u8>>>& fields) {
  std::vector<PackEntry> e;
  // The entries keep the order and the names they were given.
  for (const auto& f : fields) e.push_back(PackEntry{f.first, f.second});
  return pack_build(e);
}
