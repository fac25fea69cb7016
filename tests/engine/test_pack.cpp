/*
 * Checks the name hash and the pack reader on packs that pack_build makes in memory, so expected
 * sizes and order follow from the entries listed in each test. Lookups go by name through
 * vqfa_search, and entry indexes then confirm which record was hit. The damage test spoils fresh
 * copies of one good pack through raw little-endian writes, so it depends on the header and
 * directory layout as well as on the reader.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "game/debug_print.h"
#include "engine/vqfa.h"
#include "tools/lib/pack_writer.h"

namespace {
// The bytes carry no terminating NUL, so "upper" is stored as 5 bytes and the tests must give a
// length when turning found data back into a string.
std::vector<u8> bytes(const std::string& s) { return {s.begin(), s.end()}; }
}

TEST(NameHash, ReferenceValues) {
  EXPECT_EQ(calc_crc_code("abc"), 0xE925D7BCu);
  // An empty name does not hash to 0. It counts as one zero byte: seven rounds from 0xFFFFFFFF
  // leave 0xF1FA20E4, whose complement is this value.
  EXPECT_EQ(calc_crc_code(""), 0x0E05DF1Bu);
}

TEST(NameHash, HighBytesWidenWithTheirSign) {
  // 0x80 widened as a signed byte flips the top 24 bits too; an unsigned
  // widening would give a different hash.
  const char hi[] = {static_cast<char>(0x80), 0};
  // This starts at 0x0000007F; unsigned widening would start at 0xFFFFFF7F.
  u32 c = 0xffffffffu ^ 0xffffff80u;
  for (int i = 0; i < 7; ++i) {
    bool low = c & 1;
    // The signed shift copies bit 31 downwards. After the first round c is 0xEDB8831F, so the
    // second already shifts in a one where an unsigned shift would bring a zero.
    c = static_cast<u32>(static_cast<s32>(c) >> 1);
    if (low) c ^= 0xEDB88320u;
  }
  EXPECT_EQ(calc_crc_code(hi), ~c);
  const char lo[] = {0x7f, 0};
  EXPECT_NE(calc_crc_code(hi), calc_crc_code(lo));
}

TEST(Pack, EmptyPackFindsNothing) {
  auto p = pack_build({});
  EXPECT_EQ(vqfa_nfile(p.data()), 0);
  EXPECT_EQ(vqfa_search(p.data(), p.size(), ""), nullptr);
  EXPECT_EQ(vqfa_search(p.data(), p.size(), "a"), nullptr);
}

TEST(Pack, LookupIsExactFirstMatchAndCaseSensitive) {
  auto p = pack_build({{"Tex.tpl", bytes("upper")},
                       {"tex.tpl", bytes("first")},
                       {"tex.tpl", bytes("second")},
                       {"dir/a.bin", bytes("nested")},
                       {"empty", {}}});
  const u8* base = p.data();
  auto* hit = static_cast<const char*>(vqfa_search(base, p.size(), "tex.tpl"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(std::string(hit, 5), "first");
  EXPECT_EQ(std::string(static_cast<const char*>(vqfa_search(base, p.size(), "Tex.tpl")), 5), "upper");
  EXPECT_EQ(vqfa_search(base, p.size(), "TEX.TPL"), nullptr);
  EXPECT_EQ(vqfa_search(base, p.size(), "a.bin"), nullptr);  // no path handling
  EXPECT_NE(vqfa_search(base, p.size(), "dir/a.bin"), nullptr);
  // An empty entry is still found by name; its size tells it is absent.
  EXPECT_EQ(vqfa_search(base, p.size(), "empty"), base);
  EXPECT_EQ(vqfa_size(base, 4), 0);
  EXPECT_EQ(vqfa_nfile(base), 5);
  EXPECT_EQ(vqfa_size(base, 1), 5);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vqfa_data(base, 1)) - reinterpret_cast<std::uintptr_t>(base), 160u);
}

TEST(Pack, NestedPackIsReadWithTheSameRules) {
  auto inner = pack_build({{"m.mdl", bytes("model")}});
  // The outer pack asks for 64-byte entries and the inner one keeps the defaults, so the entry
  // size has to come from each pack's own header.
  auto outer = pack_build({{"inner", inner}}, 64, 32);
  EXPECT_EQ(vqfa_loc_size(outer.data()), 64);
  void* in = vqfa_search(outer.data(), outer.size(), "inner");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(vqfa_search(in, inner.size(), "m.mdl")), 5), "model");
}

// A damaged pack is refused whole: nothing is found in it, a developer line
// says so, and nothing outside its bytes is read (the copy is exactly as big
// as the size given).
TEST(Pack, DamagedPacksAreRefused) {
  const std::vector<u8> good = pack_build({{"a.bin", bytes("alpha")}, {"gone", {}}, {"b.bin", bytes("beta")}});
  const u32 loc = u32(vqfa_loc_size(good.data()));
  // Gives the byte position of a directory word: an 8-byte header, then loc bytes per entry,
  // holding offset (word 0), size (word 1) and the name from word 2 on. The size of entry 2 is
  // thus at 8 + 2 * loc + 4.
  auto at = [&](u32 entry, u32 word) { return 8 + entry * loc + 4 * word; };
  struct Case {
    const char* what;
    std::function<void(std::vector<u8>&)> spoil;
  };
  const Case cases[] = {
      {"cut inside the header", [](std::vector<u8>& f) { f.resize(6); }},
      {"cut inside the directory", [&](std::vector<u8>& f) { f.resize(8 + loc + 4); }},
      {"count past the end", [](std::vector<u8>& f) { store_le32(&f[0], 1000); }},
      {"count past 32 bits of directory", [](std::vector<u8>& f) { store_le32(&f[0], 0x7FFFFFFF); }},
      {"negative count", [](std::vector<u8>& f) { store_le32(&f[0], 0xFFFFFFFFu); }},
      {"entries too small for a name", [](std::vector<u8>& f) { store_le16(&f[4], 8); }},
      {"negative entry size", [](std::vector<u8>& f) { store_le16(&f[4], 0xFFF4); }},
      {"name without its end", [&](std::vector<u8>& f) { std::memset(&f[at(0, 2)], 'x', loc - 8); }},
      {"data past the end", [&](std::vector<u8>& f) { store_le32(&f[at(2, 0)], u32(f.size()) - 2); }},
      {"negative offset", [&](std::vector<u8>& f) { store_le32(&f[at(0, 0)], 0xFFFFFFF8u); }},
      {"negative size", [&](std::vector<u8>& f) { store_le32(&f[at(2, 1)], 0xFFFFFFFFu); }},
      {"size past the end", [&](std::vector<u8>& f) { store_le32(&f[at(0, 1)], 0x7FFFFFFF); }},
      {"offset and size past 31 bits", [&](std::vector<u8>& f) {
         // Each value is positive alone, but 0x7FFFFFF0 + 0x20 is 0x80000010, which turns negative
         // in a signed 32-bit sum.
         store_le32(&f[at(0, 0)], 0x7FFFFFF0);
         store_le32(&f[at(0, 1)], 0x20);
       }},
      {"empty entry past the end", [&](std::vector<u8>& f) { store_le32(&f[at(1, 0)], u32(f.size()) + 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bad = good;
    c.spoil(bad);
    const std::unique_ptr<u8[]> exact(new u8[bad.size()]);  // ASan sees any read past it
    std::memcpy(exact.get(), bad.data(), bad.size());
    // Taken before both calls, so the check and the search together may add just one line.
    const s32 lines = err_print_buf_max;
    EXPECT_FALSE(vqfa_check(exact.get(), bad.size()));
    EXPECT_EQ(vqfa_search(exact.get(), bad.size(), "b.bin"), nullptr);
    EXPECT_EQ(err_print_buf_max, lines + 1);
  }
  EXPECT_TRUE(vqfa_check(good.data(), good.size()));
  s32 size = 0;
  EXPECT_NE(vqfa_search(good.data(), good.size(), "b.bin", &size), nullptr);
  EXPECT_EQ(size, 4);
  // "beta" takes 4 bytes, so offset + 3 leaves out its last byte.
  EXPECT_FALSE(vqfa_check(good.data(), load_le32(&good[at(2, 0)]) + 3));  // the last entry's data cut
}
