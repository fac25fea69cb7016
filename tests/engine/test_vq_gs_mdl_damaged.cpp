// compiled alone: names at file scope that other tests of this folder use too
// Damaged model packs: every check refuses the pack with a development line
// and a model of version 0, and leaves every byte of the image as it was.
#include <functional>
#include "engine/vqfa.h"
#include "test_vq_gs_mdl_fixture.h"
#include "tools/disc/models.h"

using namespace mdltest;

namespace {
using Bytes = std::vector<u8>;
using Edit = std::function<void(Bytes& stream)>;

void be32_at(Bytes& s, size_t at, u32 v) { store_be32(&s[at], v); }
void be16_at(Bytes& s, size_t at, u16 v) { store_be16(&s[at], v); }
size_t first_mesh(const Bytes& s, u32 k) { return meshset(s, k) + 48; }
size_t first_ref(const Bytes& s) { return chunk(s, MDL_CNK_MORPH_REF) + 16; }

struct Case {
  const char* what;
  Edit edit;
};

// The character has every chunk: skinned meshes, base matrices, morphs,
// references, a name table and a texture pack. Objects: 0 root,
// 1 Frame_turn1, 2 Frame_turn2, 3 body (skinned), 4 head, 5 glow.
const Case kCases[] = {
    {"not version 1", [](Bytes& s) { be16_at(s, 12, 2); }},
    {"too many objects", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_OBJ) + 12, 513); }},
    {"objects past their chunk", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_OBJ) + 12, 7); }},
    {"child past the objects", [](Bytes& s) { be32_at(s, object(s, 2) + 160, 7); }},
    {"sibling past the objects", [](Bytes& s) { be32_at(s, object(s, 5) + 164, 7); }},
    {"sibling loop", [](Bytes& s) { be32_at(s, object(s, 5) + 164, 2); }},
    {"child back to an ancestor", [](Bytes& s) { be32_at(s, object(s, 4) + 160, 2); }},
    {"an object its own child", [](Bytes& s) { be32_at(s, object(s, 5) + 160, 6); }},
    {"mesh set index", [](Bytes& s) { be16_at(s, object(s, 4) + 168, 3); }},
    {"material index", [](Bytes& s) { be16_at(s, first_mesh(s, 1) + 6, 4); }},
    {"skin matrix index", [](Bytes& s) { be16_at(s, first_mesh(s, 0) + 18, 6); }},
    {"nine weights", [](Bytes& s) { be16_at(s, first_mesh(s, 0) + 40, 9); }},
    {"negative weights", [](Bytes& s) { be16_at(s, first_mesh(s, 0) + 40, 0xFFFF); }},
    {"skinned vertices past the mesh", [](Bytes& s) { be16_at(s, GH_ALIGN_UP(first_mesh(s, 0) + 48, 32) + 2, 0x4000); }},
    {"display list past the mesh", [](Bytes& s) { be16_at(s, first_mesh(s, 1) + 4, 0x1000); }},
    {"mesh size zero", [](Bytes& s) { be32_at(s, first_mesh(s, 1) + 12, 0); }},
    {"mesh size past the set", [](Bytes& s) { be32_at(s, first_mesh(s, 1) + 12, 0x100000); }},
    {"mesh set without meshes", [](Bytes& s) { be16_at(s, meshset(s, 1) + 8, 0); }},
    {"mesh set size past the stream", [](Bytes& s) { be32_at(s, meshset(s, 1), 0x7FFFFFF0); }},
    {"mesh set offset past the stream", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MESHSET) + 16, 0xFFFFFFF0); }},
    {"mesh set misaligned", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MESHSET) + 16, u32(meshset(s, 0) + 2)); }},
    {"two sets on one place",
     [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MESHSET) + 20, u32(meshset(s, 0))); }},
    {"mesh set over the objects",
     [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MESHSET) + 24, u32(object(s, 0))); }},
    {"object name past the strings", [](Bytes& s) { be32_at(s, object(s, 1) + 176, 0x10000); }},
    {"model name past the strings", [](Bytes& s) { be16_at(s, 14, 0xFFF0); }},
    {"string block not terminated",
     [](Bytes& s) {
       const size_t t = chunk(s, MDL_CNK_STRING);
       const u32 n = load_be32(&s[t + 4]);
       for (u32 i = 0; i < n; ++i) s[t + 8 + i] = 'x';
     }},
    {"morph name past the strings", [](Bytes& s) { be32_at(s, morph(s, 0), 0x10000); }},
    {"morph vertices past the stream", [](Bytes& s) { be16_at(s, morph(s, 1) + 4, 0xFFFF); }},
    {"morph vertex without its reference", [](Bytes& s) { be32_at(s, morph(s, 0) + 16 + 28, 4); }},
    {"morph reference outside mesh data", [](Bytes& s) { be32_at(s, first_ref(s) + 28, u32(object(s, 0))); }},
    {"morph reference at a mesh head", [](Bytes& s) { be32_at(s, first_ref(s) + 28, u32(first_mesh(s, 1))); }},
    {"morph reference without targets", [](Bytes& s) { be16_at(s, first_ref(s) + 12, 0); }},
    {"morph references past their chunk", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MORPH_REF) + 12, 0x7000); }},
    {"name table id", [](Bytes& s) { store_le32(&s[chunk(s, MDL_CNK_NAME_CRC) + 12], 6); }},
    {"name table shorter than the objects", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_NAME_CRC) + 4, 40); }},
    {"fewer base matrices than objects", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_BASE_MTX) + 12, 5); }},
    {"chunk twice", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_NAME_CRC), MDL_CNK_STRING); }},
    {"chunk size past the stream", [](Bytes& s) { be32_at(s, chunk(s, MDL_CNK_MTL) + 4, 0xFFFFFFF0); }},
    {"header not first", [](Bytes& s) { be32_at(s, 0, 0x5A5A5A5A); }},
    {"no end", [](Bytes& s) { s.resize(s.size() - 8); }},
};

class Damaged : public MdlTest {
 protected:
  // Loads a pack and expects it refused, untouched, with a development line.
  void expect_refused(const Bytes& pack, const std::string& what, u32 size = MDL_SIZE_UNKNOWN) {
    u8* img = load(pack);
    const s32 lines = err_print_buf_max;
    _PS2_MODEL* m = InitModelData(img, size);
    ASSERT_NE(m, nullptr) << what;
    EXPECT_EQ(m->version, 0) << what;
    EXPECT_EQ(m->nobj, 0) << what;
    EXPECT_EQ(m->root_obj, nullptr) << what;
    EXPECT_EQ(err_print_buf_max, std::min(lines + 1, kErrPrintLines)) << what;
    EXPECT_NE(last_dev_line().find("model data error"), std::string::npos) << what;
    EXPECT_TRUE(std::equal(pack.begin(), pack.end(), img)) << what << ": the image was changed";
    FreeModelData(m);
  }
  static Bytes stream() { return mdl_build_stream(disc_character_model()); }
  static Bytes textures(const Bytes& pack) {
    const auto* at = static_cast<const u8*>(vqfa_data(pack.data(), 1));
    return Bytes(at, at + vqfa_size(pack.data(), 1));
  }
};
}  // namespace

TEST_F(Damaged, TheUndamagedCharacterLoads) {
  _PS2_MODEL* m = InitModelData(load(mdl_build(disc_character_model())));
  EXPECT_EQ(m->version, 1) << last_dev_line();
  EXPECT_EQ(m->nobj, 6);
}

TEST_F(Damaged, EveryCheckRefusesThePack) {
  for (const Case& c : kCases) {
    Bytes s = stream();
    c.edit(s);
    expect_refused(pack_of(s), c.what);
  }
}

// Cutting the stream short anywhere, inside each chunk head or body, is
// refused, whether the directory says the short size or the image ends there.
TEST_F(Damaged, TruncationAtEveryChunkIsRefused) {
  const Bytes s = stream();
  std::vector<size_t> cuts;
  for (size_t off = 0; off + 8 <= s.size();) {
    cuts.push_back(off + 4);
    if (load_be32(&s[off]) == 0) break;
    cuts.push_back(off + 8 + load_be32(&s[off + 4]) / 2);
    off += 8 + load_be32(&s[off + 4]);
  }
  for (size_t cut : cuts) {
    expect_refused(pack_of(Bytes(s.begin(), s.begin() + cut)), "stream cut at " + std::to_string(cut));
    const Bytes pack = pack_of(s);
    const u32 end = load_le32(&pack[8]) + u32(cut);
    expect_refused(pack, "image cut at " + std::to_string(cut), end);
  }
}

TEST_F(Damaged, ABadPackDirectoryIsRefused) {
  Bytes pack = pack_of(stream());
  Bytes p1 = pack;
  store_le16(&p1[4], 4);  // entries too small for their offset and size
  expect_refused(p1, "entry size");
  Bytes p2 = pack;
  store_le32(&p2[12], 0x7FFFFFF0);  // entry 0's size
  expect_refused(p2, "data size");
  Bytes p3 = pack;
  store_le32(&p3[8], 0xFFFFFF00);  // entry 0's offset
  expect_refused(p3, "entry offset");
}

TEST_F(Damaged, ABadTexturePackIsRefused) {
  const Bytes full = mdl_build(disc_character_model());
  Bytes tex = textures(full);
  ASSERT_GE(tex.size(), 16u);
  store_le32(&tex[12], 0x7FFFFFF0);  // texture 0's size
  expect_refused(pack_of(stream(), tex), "texture size");
  tex = textures(full);
  store_le32(&tex[0], 0x10000);  // textures past the directory
  expect_refused(pack_of(stream(), tex), "texture count");
}
