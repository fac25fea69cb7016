#include <gtest/gtest.h>
#include <string>
#include "engine/vq_fs.h"
#include "engine/vqfa.h"
#include "tools/lib/pack_writer.h"

namespace {
std::vector<u8> bytes(const std::string& s) { return {s.begin(), s.end()}; }
}

TEST(NameHash, ReferenceValues) {
  EXPECT_EQ(calc_crc_code("abc"), 0xE925D7BCu);
  EXPECT_EQ(calc_crc_code(""), 0x0E05DF1Bu);
}

TEST(NameHash, HighBytesWidenWithTheirSign) {
  // 0x80 widened as a signed byte flips the top 24 bits too; an unsigned
  // widening would give a different hash.
  const char hi[] = {static_cast<char>(0x80), 0};
  u32 c = 0xffffffffu ^ 0xffffff80u;
  for (int i = 0; i < 7; ++i) {
    bool low = c & 1;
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
  EXPECT_EQ(vqfa_search(p.data(), ""), nullptr);
  EXPECT_EQ(vqfa_search(p.data(), "a"), nullptr);
}

TEST(Pack, LookupIsExactFirstMatchAndCaseSensitive) {
  auto p = pack_build({{"Tex.tpl", bytes("upper")},
                       {"tex.tpl", bytes("first")},
                       {"tex.tpl", bytes("second")},
                       {"dir/a.bin", bytes("nested")},
                       {"empty", {}}});
  const u8* base = p.data();
  auto* hit = static_cast<const char*>(vqfa_search(base, "tex.tpl"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(std::string(hit, 5), "first");
  EXPECT_EQ(std::string(static_cast<const char*>(vqfa_search(base, "Tex.tpl")), 5), "upper");
  EXPECT_EQ(vqfa_search(base, "TEX.TPL"), nullptr);
  EXPECT_EQ(vqfa_search(base, "a.bin"), nullptr);  // no path handling
  EXPECT_NE(vqfa_search(base, "dir/a.bin"), nullptr);
  // An empty entry is still found by name; its size tells it is absent.
  EXPECT_EQ(vqfa_search(base, "empty"), base);
  EXPECT_EQ(vqfa_size(base, 4), 0);
  EXPECT_EQ(vqfa_nfile(base), 5);
  EXPECT_EQ(vqfa_size(base, 1), 5);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vqfa_data(base, 1)) - reinterpret_cast<std::uintptr_t>(base), 160u);
}

TEST(Pack, NestedPackIsReadWithTheSameRules) {
  auto inner = pack_build({{"m.mdl", bytes("model")}});
  auto outer = pack_build({{"inner", inner}}, 64, 32);
  EXPECT_EQ(vqfa_loc_size(outer.data()), 64);
  void* in = vqfa_search(outer.data(), "inner");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(vqfa_search(in, "m.mdl")), 5), "model");
}
