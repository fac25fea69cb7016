// The writers' output read byte by byte at the offsets the formats define,
// without the engine's layout tables: a field the writer and the reader both
// put at a wrong offset survives a round trip, but not these reads. Every
// offset and value below is the format's, not the writer's.
#include <gtest/gtest.h>
#include <bit>
#include <cstring>
#include <string>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/msg_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/param_writer.h"

namespace {
using Bytes = std::vector<u8>;
u32 le32(const Bytes& b, size_t at) { return load_le32(&b.at(at + 3) - 3); }
u16 le16(const Bytes& b, size_t at) { return load_le16(&b.at(at + 1) - 1); }
f32 lef(const Bytes& b, size_t at) { return std::bit_cast<f32>(le32(b, at)); }
s16 les16(const Bytes& b, size_t at) { return s16(le16(b, at)); }

// A two-frame motion of one track: three position keys, constant rotation,
// three scale keys, two visibility keys, named by hash.
MotDesc pinned_motion() {
  MotDesc d;
  d.start_frame = 0.5f;
  d.end_frame = 2;
  d.frame_rate = 30;
  MotTrack t;
  t.pos = {{0, 0, 0}, {1, 2, 3}, {2, -4, 6}};
  t.scl = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}};
  t.base_pos[0] = 7;
  t.base_rot[2] = 0.5f;
  t.base_scl[1] = 3;
  t.flag = 0x2000;
  t.vis = {{0, 0}, {4096, 1}};
  d.tracks = {t};
  d.name_crc = {{0x12345678, 0}};
  return d;
}
}  // namespace

TEST(FormatOffsets, MotionHeadTrackAndKeysSitWhereTheFormatPutsThem) {
  const Bytes b = mot_build(pinned_motion());
  // The 48-byte head.
  EXPECT_EQ(lef(b, 0), 0.5f);
  EXPECT_EQ(lef(b, 4), 2.0f);
  EXPECT_EQ(lef(b, 8), 30.0f);
  EXPECT_EQ(le32(b, 12), 1u);
  EXPECT_EQ(le32(b, 16) & 0x300, 0x100u);  // name hashes present, little-endian
  const u32 ext = le32(b, 44);
  ASSERT_NE(ext, 0u);
  // The track, 80 bytes from +48.
  const size_t t = 48;
  EXPECT_EQ(le16(b, t + 0), 3);  // npos
  EXPECT_EQ(le16(b, t + 2), 0);  // nrot
  EXPECT_EQ(le16(b, t + 4), 3);  // nscl
  EXPECT_EQ(le16(b, t + 6), 2);  // nopt
  EXPECT_EQ(le32(b, t + 8), 0x2000u);
  EXPECT_EQ(lef(b, t + 32), 7.0f);   // base_pos x
  EXPECT_EQ(lef(b, t + 56), 0.5f);   // base_rot z
  EXPECT_EQ(lef(b, t + 60), 1.0f);   // base_rot w
  EXPECT_EQ(lef(b, t + 68), 3.0f);   // base_scl y
  // Position key 2: (x, y, z) x e / 32768 gives (2, -4, 6).
  const u32 pos = le32(b, t + 44);
  const f32 e = les16(b, pos + 16 + 6);
  EXPECT_NEAR(les16(b, pos + 16 + 0) * e / 32768, 2, 1e-3);
  EXPECT_NEAR(les16(b, pos + 16 + 2) * e / 32768, -4, 1e-3);
  EXPECT_NEAR(les16(b, pos + 16 + 4) * e / 32768, 6, 1e-3);
  // Scale key 2: (2, 2, 2).
  const u32 scl = le32(b, t + 76);
  EXPECT_NEAR(les16(b, scl + 16 + 1 * 2) * f32(les16(b, scl + 16 + 6)) / 32768, 2, 1e-3);
  // Visibility keys in machine order (big-endian here): frame 4096, hidden.
  const u32 opt = le32(b, t + 12);
  EXPECT_EQ(load_be32(&b.at(opt + 8)), 4096u);
  EXPECT_EQ(load_be32(&b.at(opt + 12)), 1u);
  // The extension: name hashes {crc, track}.
  const u32 crc = le32(b, ext + 0);
  EXPECT_EQ(le32(b, crc), 0x12345678u);
  EXPECT_EQ(le32(b, crc + 4), 0u);
}

TEST(FormatOffsets, MotionKeyCountsOtherThanOnePerWholeFrameAreRefused) {
  // Two frames and a half need keys for frames 0 … 3.
  MotDesc d = pinned_motion();
  d.end_frame = 2.5f;
  EXPECT_THROW(mot_build(d), std::invalid_argument);
  d.tracks[0].pos.push_back({0, 0, 0});
  d.tracks[0].scl.push_back({1, 1, 1});
  EXPECT_NO_THROW(mot_build(d));
  struct Case {
    const char* what;
    void (*spoil)(MotDesc&);
  } cases[] = {
      {"one position key", [](MotDesc& m) { m.tracks[0].pos.resize(1); }},
      {"one rotation key", [](MotDesc& m) { m.tracks[0].rot = {{0, 0, 0, 1}}; }},
      {"a morph weight short", [](MotDesc& m) { m.morphs = {MotMorph{0, 0, {0, 0}}}; }},
      {"visibility not from frame 0", [](MotDesc& m) { m.tracks[0].vis[0][0] = 1; }},
      {"visibility falling", [](MotDesc& m) { m.tracks[0].vis = {{0, 0}, {8192, 1}, {4096, 0}}; }},
      {"a hash for a track past the last", [](MotDesc& m) { m.name_crc[0][1] = 1; }},
      {"an unknown track flag", [](MotDesc& m) { m.tracks[0].flag |= 0x1; }},
  };
  for (const Case& c : cases) {
    MotDesc bad = d;
    c.spoil(bad);
    EXPECT_THROW(mot_build(bad), std::invalid_argument) << c.what;
  }
}

namespace {
// Finds the first chunk `id` (four characters) of a field image.
size_t chunk(const Bytes& b, const char* id) {
  for (size_t at = 0; at + 8 <= b.size() && le32(b, at);) {
    if (std::memcmp(&b[at], id, 4) == 0) return at;
    at += 8 + le32(b, at + 4);
  }
  return 0;
}

MapDesc pinned_field() {
  MapDesc d;
  d.name = "pin";
  d.flag = 0x4000;
  MdlDesc box;
  const f32 half[3] = {1, 1, 1};
  box.objects = {MdlObject{.name = "box", .meshes = {mdl_box(half, 0)}}};
  box.materials = {MdlMaterial{}};
  d.models = {MapModel{.name = "box", .mdl = box, .common_id = 9}};
  MapPart p;
  p.pos[1] = -5;
  p.rot[1] = 1.5f;
  p.mdl_id = 0;
  p.uid = 77;
  p.far_clip = 300;
  d.parts = {p};
  _FLD_FOG_KEY k0{0, 10, 20, 0, {0.5f, 0.5f, 0.5f, 1}}, k1{30, 40, 80, 0, {1, 1, 1, 1}};
  MapTrack t;
  t.key_size = 32;
  t.end_frame = 30;
  t.repeat_num = -1;
  t.obj_id = 3;
  t.keys = {map_key(k0), map_key(k1)};
  d.fog = {t};
  return d;
}
}  // namespace

TEST(FormatOffsets, FieldHeadPartsAndTracksSitWhereTheFormatPutsThem) {
  const Bytes b = map_build(pinned_field());
  ASSERT_EQ(std::memcmp(&b[0], "FHDR", 4), 0);
  EXPECT_EQ(le32(b, 4), 160u - 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "pin");
  EXPECT_EQ(le32(b, 32), 0x4000u);
  const size_t map = chunk(b, "FMAP");
  ASSERT_NE(map, 0u);
  EXPECT_EQ(le32(b, map + 8), 1u);
  const size_t part = map + 16;
  EXPECT_EQ(lef(b, part + 4), -5.0f);
  EXPECT_EQ(lef(b, part + 20), 1.5f);  // rot y
  EXPECT_EQ(le32(b, part + 28), 0u);   // mdl_id
  EXPECT_EQ(lef(b, part + 36), 1.0f);  // scl y
  EXPECT_EQ(le32(b, part + 44), 77u);
  EXPECT_EQ(lef(b, part + 60), 300.0f);
  const size_t mdl = chunk(b, "FMDL");
  ASSERT_NE(mdl, 0u);
  EXPECT_EQ(le32(b, mdl + 8), 1u);
  const size_t rec = mdl + 16;
  EXPECT_EQ(le32(b, rec + 20), 9u);  // common_id
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b.at(le32(b, rec + 24)))), "box");
  const u32 image = le32(b, rec + 0);
  EXPECT_EQ(Bytes(b.begin() + image, b.begin() + image + le32(b, rec + 4)), mdl_build([] {
              // A field's models are stored wound the other way: fields cull front faces.
              MdlDesc m = pinned_field().models[0].mdl;
              m.name = "box";
              mdl_reverse_winding(m);
              return m;
            }()));
  const size_t fog = chunk(b, "FFOg");
  ASSERT_NE(fog, 0u);
  const size_t t = fog + 16;
  EXPECT_EQ(le16(b, t + 2), 2);    // nkey
  EXPECT_EQ(les16(b, t + 4), -1);  // repeat_num
  EXPECT_EQ(le16(b, t + 10), 32);  // key_size
  EXPECT_EQ(le32(b, t + 16), 30u);
  EXPECT_EQ(le32(b, t + 20), 3u);
  EXPECT_EQ(le32(b, t + 32 + 32), 30u);       // key 1: frame
  EXPECT_EQ(lef(b, t + 32 + 32 + 8), 80.0f);  // its fog end
  EXPECT_EQ(lef(b, t + 32 + 32 + 16), 1.0f);  // its red
}

TEST(FormatOffsets, FieldTracksThatBreakTheKeyRulesAreRefused) {
  EXPECT_NO_THROW(map_build(pinned_field()));
  struct Case {
    const char* what;
    void (*spoil)(MapTrack&);
  } cases[] = {
      {"first key after frame 0", [](MapTrack& t) { t.keys[0][0] = 2; }},
      {"last key before the end frame", [](MapTrack& t) { t.end_frame = 31; }},
      {"keys out of frame order", [](MapTrack& t) {
         std::vector<u32> k = t.keys[1];
         k[0] = 20;
         t.keys.push_back(k);
         t.end_frame = 20;
       }},
  };
  for (const Case& c : cases) {
    MapDesc d = pinned_field();
    c.spoil(d.fog[0]);
    EXPECT_THROW(map_build(d), std::invalid_argument) << c.what;
  }
}

namespace {
u32 be32(const Bytes& b, size_t at) { return load_be32(&b.at(at + 3) - 3); }
u16 be16(const Bytes& b, size_t at) { return load_be16(&b.at(at + 1) - 1); }
f32 bef(const Bytes& b, size_t at) { return std::bit_cast<f32>(be32(b, at)); }

// The model chunk `id`: its head's offset in the stream (big-endian heads).
size_t model_chunk(const Bytes& s, const char* id) {
  for (size_t at = 0; at + 8 <= s.size() && be32(s, at);) {
    if (std::memcmp(&s[at], id, 4) == 0) return at;
    at += 8 + be32(s, at + 4);
  }
  return 0;
}
}  // namespace

TEST(FormatOffsets, ModelHeaderObjectsMaterialsAndHashesSitWhereTheFormatPutsThem) {
  MdlDesc d;
  d.name = "pinbox";
  const f32 half[3] = {1, 2, 3};
  MdlObject root{.name = "root"};
  root.pos[0] = 4;
  root.rot[1] = 0x4000;
  root.scl[2] = 2;
  MdlObject arm{.name = "arm", .parent = 0, .meshes = {mdl_box(half, 1)}};
  arm.flag = 0x20;
  d.objects = {root, arm};
  MdlMaterial plain, tex;
  tex.ambient[3] = 0.5f;
  tex.transparency = 0.25f;
  d.materials = {plain, tex};
  const Bytes s = mdl_build_stream(d);
  auto str = [&](u32 ofs) {
    const size_t block = model_chunk(s, "TSDM") + 8;
    return std::string(reinterpret_cast<const char*>(&s.at(block + ofs)));
  };
  ASSERT_EQ(std::memcmp(&s[0], "DHDM", 4), 0);  // the first chunk
  EXPECT_EQ(be16(s, 12), 1);                     // version
  EXPECT_EQ(str(be16(s, 14)), "pinbox");
  EXPECT_EQ(bef(s, 16 + 4), -2.0f);  // bbox min y
  EXPECT_EQ(bef(s, 32 + 4), 2.0f);   // bbox max y
  const size_t obj = model_chunk(s, "BODM");
  ASSERT_NE(obj, 0u);
  EXPECT_EQ(be32(s, obj + 12), 2u);
  const size_t o0 = obj + 16, o1 = o0 + 192;
  EXPECT_EQ(bef(s, o0 + 0), 4.0f);
  EXPECT_EQ(be32(s, o0 + 20), 0x4000u);  // rot y
  EXPECT_EQ(bef(s, o0 + 40), 2.0f);      // scl z
  EXPECT_EQ(be32(s, o0 + 160), 2u);      // child: object 1, 1-based
  EXPECT_EQ(be32(s, o1 + 164), 0u);      // no sibling
  EXPECT_EQ(str(be32(s, o0 + 176)), "root");
  EXPECT_EQ(str(be32(s, o1 + 176)), "arm");
  EXPECT_EQ(be32(s, o1 + 12) & 0x8020, 0x8020u);  // hidden, has a mesh set
  const size_t mtl = model_chunk(s, "TMDM");
  ASSERT_NE(mtl, 0u);
  EXPECT_EQ(be32(s, mtl + 12), 2u);
  const size_t m1 = mtl + 16 + 272;
  EXPECT_EQ(bef(s, m1 + 192 + 12), 0.5f);  // ambient alpha
  EXPECT_EQ(s16(be16(s, m1 + 260)), -1);    // no texture
  EXPECT_EQ(bef(s, m1 + 264), 0.25f);
  // Name hashes: little-endian {crc, id}, ascending as signed numbers.
  const size_t crc = model_chunk(s, "CCDM");
  ASSERT_NE(crc, 0u);
  const s32 c0 = s32(le32(s, crc + 8)), c1 = s32(le32(s, crc + 16));
  EXPECT_LT(c0, c1);
  EXPECT_EQ(le32(s, crc + 8 + 4) + le32(s, crc + 16 + 4), 1u);  // ids 0 and 1
  const u32 id_root = u32(c0) == calc_crc_code("root") ? le32(s, crc + 12) : le32(s, crc + 20);
  EXPECT_EQ(id_root, 0u);
}

TEST(FormatOffsets, PackDirectorySitsWhereTheFormatPutsIt) {
  const Bytes p = pack_build({{"first.bin", {1, 2, 3}}, {"empty", {}}, {"third", {9}}}, 24, 32);
  EXPECT_EQ(le32(p, 0), 3u);
  EXPECT_EQ(le16(p, 4), 24);
  const size_t e0 = 8, e1 = 8 + 24, e2 = 8 + 48;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[e0 + 8])), "first.bin");
  EXPECT_EQ(le32(p, e0 + 4), 3u);
  EXPECT_EQ(p.at(le32(p, e0) + 2), 3);
  EXPECT_EQ(le32(p, e1 + 4), 0u);  // empty
  EXPECT_EQ(p.at(le32(p, e2)), 9);
  EXPECT_THROW(pack_build({{std::string("a\0b", 3), {1}}}), std::invalid_argument);
  EXPECT_THROW(pack_build({{"a", {1}}}, 0, 65536), std::invalid_argument);
}

TEST(FormatOffsets, MessageTableIndexAndRecordsSitWhereTheFormatPutsThem) {
  const Bytes t = msg_table_build(msg_parse("5 0 3 AB\n-2 2 0 C{4}\n", "pin"));
  EXPECT_EQ(le32(t, 0), 2u);
  EXPECT_EQ(s32(le32(t, 4)), -2);  // ascending, signed
  EXPECT_EQ(le32(t, 12), 5u);
  const u32 r0 = le32(t, 8), r1 = le32(t, 16);
  EXPECT_EQ(r0 % 2, 0u);
  EXPECT_EQ(r1 % 2, 0u);
  EXPECT_EQ(t.at(r0), 2);  // flag
  EXPECT_EQ(le16(t, r0 + 2), u'C');
  EXPECT_EQ(le16(t, r0 + 4), 11);  // insertion of slot 4
  EXPECT_EQ(le16(t, r0 + 6), 4);
  EXPECT_EQ(le16(t, r0 + 8), 0);
  EXPECT_EQ(t.at(r1 + 1), 3);  // se_id
  EXPECT_EQ(le16(t, r1 + 4), u'B');
}

// Insertions name one of the 35 number slots (1 the player name); a text
// may hold no 0 unit and no insertion cut off before its slot.
TEST(FormatOffsets, MessageTextsBreakingTheRulesAreRefused) {
  EXPECT_NO_THROW(msg_table_build(msg_parse("1 0 0 {0}{1}{34}\n", "pin")));
  for (const char* bad : {"1 0 0 {35}\n", "1 0 0 {65535}\n"}) {
    EXPECT_THROW(msg_table_build(msg_parse(bad, "pin")), std::runtime_error) << bad;
    EXPECT_NO_THROW(msg_table_build_unchecked(msg_parse(bad, "pin"))) << bad;
  }
  MsgSrc cut{1, 0, 0, {u'a', 11}};
  EXPECT_THROW(msg_table_build({cut}), std::runtime_error);
  MsgSrc zero{1, 0, 0, {u'a', 0, u'b'}};
  EXPECT_THROW(msg_table_build({zero}), std::runtime_error);
}

// A motion list holds motion 0, the motion every look-up of a missing
// number falls back to.
TEST(FormatOffsets, MotionListsWithoutMotionZeroAreRefused) {
  const std::vector<u8> m = mot_build(pinned_motion());
  EXPECT_NO_THROW(mot_list_build({m, {}, m}));
  EXPECT_THROW(mot_list_build({{}, m}), std::invalid_argument);
  EXPECT_THROW(mot_list_build({}), std::invalid_argument);
  EXPECT_NO_THROW(mot_list_build_unchecked({{}, m}));
}

TEST(FormatOffsets, AttributeMapGridAndWallsSitWhereTheFormatPutsThem) {
  AtbSource src;
  AtbTriSrc a{{{0, 0, 0}, {40, 0, 0}, {0, 0, 20}}, 7};
  AtbTriSrc b{{{40, 0, 0}, {40, 0, 20}, {0, 0, 20}}, 7};
  src.floor = {a, b};
  _ATB_KAB plain{0, 0, 10, 0, 0, -30, 0x4000, 0}, exit{0, 5, 10, 5, 0, -30, 0x8000, 0x2003};
  src.walls = {plain, exit};
  const Bytes f = atb_build(src);
  EXPECT_EQ(be16(f, 4), 128);  // the floor grid first
  EXPECT_EQ(be16(f, 6), 1u);   // one floor-id range
  EXPECT_GE(f[8] * 20, 40);    // x_max cells of 20 cover x 0 … 40
  EXPECT_GE(f[9] * 20, 20);    // z_max
  EXPECT_EQ(be32(f, 12), 2u);  // n_pol
  EXPECT_EQ(bef(f, 40), 0.05f);
  const u32 ranges = be32(f, 36);
  EXPECT_EQ(be16(f, ranges + 0), 2);  // max
  EXPECT_EQ(be16(f, ranges + 2), 7);  // val
  const u32 vrt = be32(f, 20), pol = be32(f, 16);
  EXPECT_EQ(bef(f, vrt + 12 * be16(f, pol + 8 + 2) + 0), 40.0f);  // triangle 1, v1: x 40
  size_t at = be32(f, 0);
  ASSERT_EQ(be16(f, at + 4), 0);  // walls
  EXPECT_EQ(be16(f, at + 6), 2);
  const size_t w = at + be32(f, at + 8);
  EXPECT_EQ(be16(f, w + 22), 0x2003);  // the id-carrying wall first
  EXPECT_EQ(bef(f, w + 4), 5.0f);      // its z0
  EXPECT_EQ(s16(be16(f, w + 18)), -30);
  EXPECT_EQ(be16(f, w + 20), 0x8000);
  EXPECT_EQ(be16(f, w + 24 + 20), 0x4000);
  std::swap(exit.y0, exit.y1);
  src.walls = {exit};
  EXPECT_THROW(atb_build(src), std::runtime_error);
}

TEST(FormatOffsets, ParameterSheetHeaderAndRowsSitWhereTheFormatPutsThem) {
  const auto sheets = param_parse("[situation_param.bin]\nrow\nid = 5\ntxt = AB\nrow\nid = 9\n"
                                  "[work_param.bin]\nrow\nid = 1\n",
                                  "pin");
  const Bytes s = param_sheet_bytes(sheets[0]);
  EXPECT_EQ(s.size(), 12u + 2 * 68);   // 12-byte header, rows of 68 bytes
  EXPECT_EQ(be16(s, 6), 2);            // tag_max: the row count
  EXPECT_EQ(be16(s, 12 + 0), 5);       // key of row 0
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s[12 + 4])), "AB");
  EXPECT_EQ(be16(s, 12 + 68 + 0), 9);  // key of row 1
  // The work sheet stores five times its row count.
  EXPECT_EQ(be16(param_sheet_bytes(sheets[1]), 6), 5);
  ParamSheetSrc past = sheets[1];
  past.has_tag_max = true;
  past.tag_max = 10;  // two rows' worth for one row
  EXPECT_THROW(param_sheet_bytes(past), std::runtime_error);
  past.tag_max = -1;
  EXPECT_THROW(param_sheet_bytes(past), std::runtime_error);
}
