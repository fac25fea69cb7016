// Writes writer-made seeds of fuzz_map into a folder: a field with every
// chunk kind the checks look into (compressed model and texture, extension,
// walls, sequences, part and effect tracks, lights, fog, palettes, bindings,
// texture table, cross chunk), in both byte orders; one model shared by
// parts of every part flag (clones, groups, billboards, fades); and that
// field damaged one field at a time, each a seed of its own, so that the
// refusals and the skipped records are reached from the first input.
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "base/byte_order.h"
#include "tools/lib/map_writer.h"

namespace {
using Img = std::vector<u8>;

MdlDesc box(s16 tex = -1) {
  MdlDesc d;
  MdlObject o;
  o.name = "body";
  const f32 half[3] = {2, 2, 2};
  o.meshes = {mdl_box(half, 0, 3)};
  d.objects = {o};
  MdlMaterial m;
  m.tex_id = tex;
  d.materials = {m};
  d.field_textures = tex >= 0;
  return d;
}

MapModel model(const std::string& name, MapPack pack = MapPack::Plain, s16 tex = -1) {
  MapModel m;
  m.name = name;
  m.mdl = box(tex);
  m.pack = pack;
  return m;
}

MapPart part(s32 mdl, s32 flag = 0) {
  MapPart p;
  p.mdl_id = mdl;
  p.flag = flag;
  return p;
}

// `nkey` keys of `key_size` bytes at frames 0, 10, 20 ...
MapTrack track(u32 key_size, int nkey = 2, s32 obj = 0) {
  MapTrack t;
  t.key_size = key_size;
  t.obj_id = obj;
  t.end_frame = 10 * (nkey - 1);
  for (int k = 0; k < nkey; ++k) {
    std::vector<u32> w(key_size / 4, 0);
    w[0] = static_cast<u32>(10 * k);
    for (size_t i = 1; i < w.size(); ++i) w[i] = static_cast<u32>(k * 100 + i);
    t.keys.push_back(w);
  }
  return t;
}

// A texture file the target takes as it is (its textures are bound by a
// stand-in that only reads the bytes): a picture header and 8 x 8 texels.
std::vector<u8> texture() {
  std::vector<u8> t(96, 0x40);
  store_be32(&t[0], 0x0020AF30);
  store_be32(&t[4], 1);
  store_be32(&t[8], 12);
  return t;
}

MapDesc every_chunk(bool big_endian) {
  MapDesc d;
  d.name = "seed";
  d.flag = FLD_LIGHTING;
  d.big_endian = big_endian;
  d.models = {model("m0", MapPack::Plain, 0), model("m1", MapPack::Sl00), model("m2", MapPack::Plain)};
  d.models[1].ext = _FLD_MDL_EXT{1, 2, 0.5f, 1};
  d.models[1].walls = {_ATB_KAB{-1, 0, 1, 0, 0, -10, 0, 0}};
  d.models[2].flag = FMDL_FADE | FMDL_NO_PRELIGHT;
  d.parts = {part(0), part(1), part(2, FOBJ_SEQ_RETURN)};
  d.parts[1].uid = 5;
  d.seq = {_FLD_SEQ_OBJ{1, 0, 0, 0, 0, -1, 0}};
  d.seq_data = {{track(8), track(8, 3)}};
  d.emv = std::vector<MapTrack>{track(40)};
  d.pmv = std::vector<MapTrack>{track(40, 3, 1), track(40, 2, 2)};
  d.lgt = {track(112)};
  d.lgt2 = {track(112, 3)};
  d.fog = {track(32)};
  d.fog2 = {track(32, 3)};
  MapPalette pal, pal256;
  pal.keys = {{5, std::vector<s16>(16, 0)}, {15, std::vector<s16>(16, 7)}};
  pal256.flag = 1;
  pal256.keys = {{0, std::vector<s16>(256, 3)}};
  d.pam = {pal, pal256};
  d.plp = {_FLD_PLP_DATA{0, 0, 0, 0}, _FLD_PLP_DATA{1, 0, 1, 0}};
  d.tex = {MapTexture{texture(), MapPack::Plain}, MapTexture{texture(), MapPack::Sl01},
           MapTexture{texture(), MapPack::Sl00}};
  d.tex_tbl = {_FLD_TEX_TBL_DATA{1, 0, 0, 0}, _FLD_TEX_TBL_DATA{2, 0, 1, 0}};
  d.cross = {_FLD_CROSS_DATA{}};
  d.etc = MapEtc{{10, 20, 30, 255}, 45, 10, 100, 50, 50, 50, 50};
  d.opt = std::array<f32, 6>{1, 2, 3, 4, 5, 6};
  return d;
}

// One model under parts of every flag in a lit field: the first takes the
// image, the others clones; display groups, billboards, fades, a hidden
// part; and a hide wall.
MapDesc shared_model() {
  MapDesc d;
  d.name = "shared";
  d.flag = FLD_LIGHTING;  // parts after a model's first prelight clones
  d.models = {model("m0"), model("h_wall01")};
  d.models[0].flag = FMDL_FLAG1 | FMDL_FADE2;
  const s32 flags[] = {0, FOBJ_BILLBOARD_Y, FOBJ_BILLBOARD, 3 << FOBJ_GROUP_SHIFT, FOBJ_HIDDEN, FOBJ_ANIM_HOLD};
  for (s32 f : flags) {
    d.parts.push_back(part(0, f));
    d.parts.back().pos[0] = f32(d.parts.size()) * 5;
    d.parts.back().far_clip = 40;
  }
  d.parts.push_back(part(1));
  d.parts.back().pri = 1000;  // the translucent floor list
  d.parts.push_back(part(0, FOBJ_COMMON));
  d.pmv = std::vector<MapTrack>{track(40, 2, 3)};
  return d;
}

// Offset of the first chunk `id` of a little-endian image, or ~0.
size_t chunk(const Img& s, u32 id) {
  for (size_t off = 0; off + 8 <= s.size();) {
    const u32 c = load_le32(&s[off]);
    if (c == 0) break;
    if (c == id) return off;
    off += 8 + load_le32(&s[off + 4]);
  }
  return ~size_t{0};
}
u32 get32(const Img& s, size_t at) { return load_le32(&s[at]); }
void put32(Img& s, size_t at, u32 v) { store_le32(&s[at], v); }
void put16(Img& s, size_t at, u16 v) { store_le16(&s[at], v); }
size_t mdl_rec(const Img& s, int i) { return chunk(s, FLD_CNK_FMDL) + 16 + 32 * static_cast<size_t>(i); }
size_t track_of(const Img& s, u32 id) { return get32(s, chunk(s, id) + 12); }

struct Damage {
  const char* name;
  std::function<void(Img&)> apply;
};
// Refused images and records skipped, one field each.
const Damage kDamages[] = {
    {"cut", [](Img& s) { s.resize(chunk(s, FLD_CNK_FTEX) + 20); }},
    {"short_header", [](Img& s) { s.resize(100); }},
    {"count_past_image", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 4, 0); s.resize(chunk(s, FLD_CNK_FTEX) + 8); }},
    {"count_past_chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FPLP) + 4, 0); }},
    {"header_not_first", [](Img& s) { s[0] = 'X'; }},
    {"no_parts", [](Img& s) { s[chunk(s, FLD_CNK_FMAP) + 3] = 'x'; }},
    {"no_models", [](Img& s) { s[chunk(s, FLD_CNK_FMDL) + 3] = 'x'; }},
    {"parts_twice", [](Img& s) { put32(s, chunk(s, FLD_CNK_FOPT), FLD_CNK_FMAP); }},
    {"chunk_past_image", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMDL) + 4, 0x7FFFFFF0); }},
    {"chunk_size_odd", [](Img& s) { put32(s, chunk(s, FLD_CNK_FETC) + 4, 41); }},
    {"etc_short", [](Img& s) { put32(s, chunk(s, FLD_CNK_FETC) + 4, 8); }},
    {"part_count_negative", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 8, 0xFFFFFFFF); }},
    {"part_count_huge", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 8, 0x01000000); }},
    {"model_count_past_chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMDL) + 8, 5000); }},
    {"model_outside", [](Img& s) { put32(s, mdl_rec(s, 0), static_cast<u32>(s.size())); }},
    {"model_unaligned", [](Img& s) { put32(s, mdl_rec(s, 0), get32(s, mdl_rec(s, 0)) + 4); }},
    {"model_size_past_image", [](Img& s) { put32(s, mdl_rec(s, 0) + 4, static_cast<u32>(s.size())); }},
    {"name_not_ended", [](Img& s) { s.back() = 'x'; put32(s, mdl_rec(s, 0) + 24, static_cast<u32>(s.size() - 1)); }},
    {"name_over_header", [](Img& s) { put32(s, mdl_rec(s, 0) + 24, 8); }},
    {"ext_outside", [](Img& s) { put32(s, mdl_rec(s, 1) + 16, static_cast<u32>(s.size() - 8)); }},
    {"ext_shared", [](Img& s) { put32(s, mdl_rec(s, 0) + 16, get32(s, mdl_rec(s, 1) + 16)); }},
    {"wall_past_image", [](Img& s) { store_be32(&s[get32(s, mdl_rec(s, 1) + 28)], 0xFFFF0); }},
    {"wall_outside", [](Img& s) { put32(s, mdl_rec(s, 1) + 28, static_cast<u32>(s.size() - 4)); }},
    {"sld_past_image", [](Img& s) { put32(s, get32(s, mdl_rec(s, 1)) + 8, 0x00100000); }},
    {"sld_of_nothing", [](Img& s) { put32(s, get32(s, mdl_rec(s, 1)) + 4, 0); }},
    {"track_outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FSQD) + 12, static_cast<u32>(s.size())); }},
    {"track_over_table", [](Img& s) { put32(s, chunk(s, FLD_CNK_FEMV) + 12, track_of(s, FLD_CNK_FSQD)); }},
    {"key_size_odd", [](Img& s) { put16(s, track_of(s, FLD_CNK_FSQD) + 10, 6); }},
    {"key_small", [](Img& s) { put16(s, track_of(s, FLD_CNK_FPMV) + 10, 8); }},
    {"no_keys", [](Img& s) { put16(s, track_of(s, FLD_CNK_FEMV) + 2, 0); }},
    {"keys_past_image", [](Img& s) { put16(s, track_of(s, FLD_CNK_FEMV) + 2, 0x7FFF); }},
    {"light_keys_past_chunk", [](Img& s) { put16(s, chunk(s, FLD_CNK_FLGT) + 16 + 2, 3); }},
    {"palette_keys_past_image", [](Img& s) { put16(s, track_of(s, FLD_CNK_FPAM) + 4, 0x7FFF); }},
    {"palette_outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FPAM) + 12, static_cast<u32>(s.size() - 4)); }},
    {"texture_outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 12, static_cast<u32>(s.size())); }},
    {"texture_count_past_chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 8, 0x40000000); }},
    {"seq_past_chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FSEQ) + 8, 9); }},
    {"table_past_chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTTB) + 8, 9); }},
    {"part_of_no_model", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 16 + 64 + 28, 99); }},
    {"seq_of_no_part", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 12, 99); }},
    {"seq_of_no_group", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 14, 5); }},
    {"seq_of_no_track", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 16, 4); }},
    {"pmv_of_no_part", [](Img& s) { put32(s, track_of(s, FLD_CNK_FPMV) + 20, 77); }},
    {"binding_of_no_palette", [](Img& s) { put16(s, chunk(s, FLD_CNK_FPLP) + 16, 4); }},
    {"table_of_no_model", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 16, 9); }},
    {"table_of_no_texture", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 12, 9); }},
    {"table_of_no_material", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 14, 3); }},
};

bool write(const std::string& dir, const std::string& name, const Img& img) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(img.data()), std::streamsize(img.size()));
  return bool(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  const Img good = map_build(every_chunk(false));
  bool ok = write(dir, "every_chunk.map", good) && write(dir, "every_chunk_be.map", map_build(every_chunk(true))) &&
            write(dir, "shared_model.map", map_build(shared_model()));
  for (const Damage& d : kDamages) {
    Img img = good;
    d.apply(img);
    ok = write(dir, std::string("damaged_") + d.name + ".map", img) && ok;
  }
  return ok ? 0 : 1;
}
