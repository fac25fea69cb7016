#include <gtest/gtest.h>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_elf.h"
#include "engine/vq_fs.h"
#include "sdk/os_arena.h"
#include "tests/support/fresh_machine.h"
#include "tools/lib/elf_builder.h"
#include "tools/lib/exp_writer.h"

namespace {
// The export list and images live in game memory, as at run time.
u8* game_block(size_t n) {
  static size_t used = 0;
  static u64 seen = 0;
  if (first_in_test(seen)) used = 0;
  u8* p = static_cast<u8*>(OSGetMEM2ArenaLo()) + used;
  used += (n + 63) & ~size_t{63};
  std::memset(p, 0, n);
  return p;
}

std::vector<u8> g_exp_bytes;
void install_exports(const std::vector<ExpSymbol>& syms) {
  g_exp_bytes = exp_build(syms);
  u8* list = game_block(g_exp_bytes.size());
  std::memcpy(list, g_exp_bytes.data(), g_exp_bytes.size());
  ASSERT_TRUE(elf_set_exp_symbol(list, static_cast<u32>(g_exp_bytes.size())));
}

struct Linked {
  u8* image;
  u32 size;
  void* text;
  ElfLinkReport report;
};
Linked link(const ElfBuilder& b, u32 slack = 256) {
  auto bytes = b.build();
  Linked l{game_block(bytes.size() + slack), static_cast<u32>(bytes.size()), nullptr, {}};
  std::memcpy(l.image, bytes.data(), bytes.size());
  l.text = elf_link(l.image, l.size, l.size + slack, &l.report);
  return l;
}
}  // namespace

TEST(ExportList, SignedLowerBoundFindsEveryNameAndNothingElse) {
  std::vector<ExpSymbol> syms;
  for (int i = 0; i < 300; ++i) syms.push_back({"sym_" + std::to_string(i), 0x1000u + i});
  install_exports(syms);
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(elf_find_export(static_cast<s32>(calc_crc_code(syms[i].name.c_str()))), 0x1000u + i);
  EXPECT_EQ(elf_find_export(static_cast<s32>(calc_crc_code("absent"))), 0u);
  // The table is sorted as signed numbers: negative hashes come first.
  EXPECT_LT(static_cast<s32>(load_be32(&g_exp_bytes[16])), 0);
}

TEST(ExportList, RefusesAListThatDoesNotFitItsSize) {
  auto bytes = exp_build({{"a", 1}, {"b", 2}});
  u8* list = game_block(bytes.size());
  std::memcpy(list, bytes.data(), bytes.size());
  EXPECT_FALSE(elf_set_exp_symbol(list, static_cast<u32>(bytes.size()) - 1));
  EXPECT_FALSE(elf_set_exp_symbol(list, 4));
}

TEST(ElfLinkPpc, HighAdjustedAndLowHalvesOfOneAddress) {
  install_exports({{"far_data", 0x12348000u}});
  ElfBuilder b;
  b.text = {0x3c, 0x60, 0, 0, 0x38, 0x63, 0, 0};  // lis r3,0 ; addi r3,r3,0
  b.syms = {{"far_data", "", 0}};
  b.relocs = {{".text", 2, 1, 6, 0}, {".text", 6, 1, 4, 0}};
  Linked l = link(b);
  ASSERT_NE(l.text, nullptr);
  EXPECT_EQ(l.report.errors, 0);
  auto* t = static_cast<u8*>(l.text);
  EXPECT_EQ(load_be16(t + 2), 0x1235);
  EXPECT_EQ(load_be16(t + 6), 0x8000);
}

TEST(ElfLinkPpc, BackwardBranchStoresNegativeDistanceAndKeepsOpcode) {
  install_exports({});
  ElfBuilder b;
  b.text.assign(16, 0);
  store_be32(&b.text[12], 0x48000001);  // bl with link bit
  b.syms = {{"start", ".text", 0}};
  b.relocs = {{".text", 12, 1, 10, 0}};
  Linked l = link(b);
  ASSERT_NE(l.text, nullptr);
  u32 insn = load_be32(static_cast<u8*>(l.text) + 12);
  EXPECT_EQ(insn, 0x48000001u | (static_cast<u32>(-12) & 0x03FFFFFC));
}

TEST(ElfLinkPpc, MissingImportIsCountedWhileEverythingElseResolves) {
  install_exports({{"present", 0x00500000u}});
  ElfBuilder b;
  b.data.assign(12, 0);
  b.text.assign(8, 0);
  b.bss_size = 32;
  b.syms = {{"present", "", 0}, {"absent", "", 0}, {"local", ".data", 4}, {"abs", "*ABS*", 0x10}};
  b.relocs = {{".data", 0, 1, 1, 4}, {".data", 4, 2, 1, 0}, {".data", 8, 3, 24, 0}, {".text", 0, 4, 1, 0}};
  Linked l = link(b);
  ASSERT_NE(l.text, nullptr);
  EXPECT_EQ(l.report.errors, 1);
  ASSERT_EQ(l.report.missing_count, 1);
  EXPECT_STREQ(l.report.missing[0], "absent");
  u8* data = l.image + b.offset_of(".data");
  EXPECT_EQ(load_be32(data), 0x00500004u);
  EXPECT_EQ(load_be32(data + 4), 0u);
  EXPECT_EQ(load_be32(data + 8), addr32(data + 4));
  EXPECT_EQ(load_be32(static_cast<u8*>(l.text)), addr32(l.text) + 0x10);  // absolute symbols are text-relative
}

TEST(ElfLinkPpc, BssMovesBehindTextAndIsCleared) {
  install_exports({});
  ElfBuilder b;
  b.text.assign(40, 0x60);
  b.bss_size = 64;
  b.data.assign(4, 0);
  b.syms = {{"counter", ".bss", 8}};
  b.relocs = {{".data", 0, 1, 1, 0}};
  Linked l = link(b);
  ASSERT_NE(l.text, nullptr);
  u8* bss = static_cast<u8*>(l.text) + 40;
  EXPECT_EQ(load_be32(l.image + b.offset_of(".data")), addr32(bss + 8));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bss[i], 0) << i;
}

TEST(ElfLinkX86, RelocationsStoreAndCheckTheirRange) {
  install_exports({{"engine_fn", 0x00401000u}, {"far_away", 0xfffff000u}});
  ElfBuilder b;
  b.ppc = false;
  b.align = 16;
  b.data.assign(16, 0xAA);
  b.text.assign(32, 0x90);
  b.syms = {{"engine_fn", "", 0}, {"tbl", ".data", 0}, {"far_away", "", 0}};
  b.relocs = {{".text", 1, 1, 4, -4},   // call engine_fn (PLT32)
              {".text", 8, 2, 11, 8},   // 32S absolute of tbl+8
              {".text", 12, 2, 2, -4},  // PC32 to tbl
              {".data", 0, 1, 1, 0},    // 64-bit pointer
              {".text", 16, 3, 11, 0},  // 32S of an address that does not fit: error
              {".text", 20, 1, 9, 0}};  // GOT form: error
  Linked l = link(b);
  ASSERT_NE(l.text, nullptr);
  auto* t = static_cast<u8*>(l.text);
  u8* data = l.image + b.offset_of(".data");
  EXPECT_EQ(static_cast<s32>(load_le32(t + 1)), static_cast<s32>(0x00401000 - 4 - addr32(t + 1)));
  EXPECT_EQ(load_le32(t + 8), addr32(data) + 8);
  EXPECT_EQ(static_cast<s32>(load_le32(t + 12)), static_cast<s32>(addr32(data) - 4 - addr32(t + 12)));
  EXPECT_EQ(load_le32(data), 0x00401000u);
  EXPECT_EQ(load_le32(data + 4), 0u);
  EXPECT_EQ(l.report.errors, 2);
}

TEST(ElfLink, MalformedImagesAreRefusedWithoutTouchingMemory) {
  install_exports({});
  ElfBuilder b;
  b.text.assign(8, 0);
  b.syms = {{"x", ".text", 0}};
  b.relocs = {{".text", 0, 1, 1, 0}};
  const auto good = b.build();
  struct Case { const char* what; size_t at; u32 value; bool be32; size_t cut; } cases[] = {
      {"truncated header", 0, 0, false, 30},
      {"section headers outside", 32, 0x7fffffff, true, 0},
      {"too many sections", 48, 0xffff0000, false, 0},
  };
  for (const Case& c : cases) {
    auto bad = good;
    if (c.cut) bad.resize(c.cut);
    if (c.be32) store_be32(&bad[c.at], c.value);
    else if (c.value) store_be16(&bad[c.at], static_cast<u16>(c.value >> 16));
    u8* img = game_block(bad.size() + 64);
    std::memcpy(img, bad.data(), bad.size());
    std::memset(img + bad.size(), 0xEE, 64);
    ElfLinkReport r{};
    EXPECT_EQ(elf_link(img, static_cast<u32>(bad.size()), static_cast<u32>(bad.size()), &r), nullptr) << c.what;
    EXPECT_NE(r.malformed, nullptr) << c.what;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(img[bad.size() + i], 0xEE) << c.what;
  }
  // The name table given as the null section, whose range lies outside.
  {
    auto bad = good;
    u32 shoff = load_be32(&bad[32]);
    store_be16(&bad[50], 0);
    store_be32(&bad[shoff + 16], 0x7ffffff0);
    store_be32(&bad[shoff + 20], 0x100);
    u8* img = game_block(bad.size());
    std::memcpy(img, bad.data(), bad.size());
    ElfLinkReport r{};
    EXPECT_EQ(elf_link(img, static_cast<u32>(bad.size()), static_cast<u32>(bad.size()), &r), nullptr);
    EXPECT_STREQ(r.malformed, "section outside the image");
  }
  // A relocation whose symbol index is past the table.
  ElfBuilder b2 = b;
  b2.relocs = {{".text", 0, 7, 1, 0}};
  auto bytes = b2.build();
  u8* img = game_block(bytes.size());
  std::memcpy(img, bytes.data(), bytes.size());
  ElfLinkReport r{};
  EXPECT_EQ(elf_link(img, static_cast<u32>(bytes.size()), static_cast<u32>(bytes.size()), &r), nullptr);
  EXPECT_STREQ(r.malformed, "relocation symbol out of range");
}

TEST(ElfSize, NeedCountsAllocatedSectionsAlignedPlus256) {
  ElfBuilder b;
  b.rodata.assign(5, 1);
  b.data.assign(8, 2);
  b.text.assign(10, 3);
  b.bss_size = 3;
  auto bytes = b.build();
  u32 extent = 0, need = 0;
  ASSERT_TRUE(elf_get_size(bytes.data(), static_cast<u32>(bytes.size()), &extent, &need));
  EXPECT_EQ(need, 8u + 8 + 4 + 12 + 256);
  EXPECT_GT(extent, b.offset_of(".text"));
  EXPECT_LE(extent, bytes.size());
  EXPECT_FALSE(elf_get_size(bytes.data(), 40, &extent, &need));
}

namespace {
// Section header fields of a built 32-bit image (big-endian).
struct PpcHeaders {
  std::vector<u8>& img;
  u32 at(u32 i, u32 field) const { return load_be32(&img[32]) + i * 40 + field; }
  u32 get(u32 i, u32 field) const { return load_be32(&img[at(i, field)]); }
  void set(u32 i, u32 field, u32 v) { store_be32(&img[at(i, field)], v); }
};
constexpr u32 kShFlags = 8, kShOffset = 16, kShSize = 20, kShInfo = 28;

// Links a damaged image in a block followed by guard bytes; returns why it
// was refused (null when it was not) and checks nothing past it changed.
const char* link_damaged(const std::vector<u8>& bytes, const char* what) {
  constexpr size_t kGuard = 1024;
  u8* img = game_block(bytes.size() + kGuard);
  std::memcpy(img, bytes.data(), bytes.size());
  std::memset(img + bytes.size(), 0xEE, kGuard);
  ElfLinkReport r{};
  void* text = elf_link(img, static_cast<u32>(bytes.size()), static_cast<u32>(bytes.size()), &r);
  for (size_t i = 0; i < kGuard; ++i)
    if (img[bytes.size() + i] != 0xEE) {
      ADD_FAILURE() << what << ": byte " << i << " past the image was written";
      break;
    }
  if (text) return nullptr;
  return r.malformed;
}
}  // namespace

// Sections are linked in place: a relocated section lying over the section
// headers, the symbol or relocation tables or another section would change
// what the link reads next.
TEST(ElfLink, OverlappingSectionsAreRefusedBeforeAnythingIsPatched) {
  install_exports({{"nudge", 0x200}});
  ElfBuilder b;
  b.data.assign(16, 0);
  b.text.assign(184, 0);
  b.syms = {{"nudge", "", 0}};
  // Sections: 1 .rodata (empty), 2 .data, 3 .bss, 4 .text, 5 .rela.data,
  // 6 .rela.text, 7 .symtab, 8 .strtab, 9 .shstrtab. The first relocation
  // of .text hits .text's own offset field when .text lies on the headers;
  // the second one then lands past the image.
  b.relocs = {{".data", 0, 1, 1, 0}, {".text", 4 * 40 + kShOffset, 1, 1, 0}, {".text", 0, 1, 1, 0}};
  const auto good = b.build();
  ASSERT_EQ(load_be16(&good[48]), 10);
  using Value = u32 (*)(const PpcHeaders&);
  struct Case { const char* what; u32 section, field; Value value; u32 size; const char* why; } cases[] = {
      {".text on the section headers", 4, kShOffset, [](const PpcHeaders& h) { return load_be32(&h.img[32]); }, 10 * 40, "sections overlap"},
      {".text on the symbol table", 4, kShOffset, [](const PpcHeaders& h) { return h.get(7, kShOffset); }, 0, "sections overlap"},
      {".data on the relocations of .text", 2, kShOffset, [](const PpcHeaders& h) { return h.get(6, kShOffset); }, 0, "sections overlap"},
      {".data inside .text", 2, kShOffset, [](const PpcHeaders& h) { return h.get(4, kShOffset) + 8; }, 0, "sections overlap"},
      {".text on the ELF header", 4, kShOffset, [](const PpcHeaders&) { return 0u; }, 0, "sections overlap"},
      {"relocations patching the symbol table", 6, kShInfo, [](const PpcHeaders&) { return 7u; }, 0, "relocations for a bad section"},
      {"relocations patching their own table", 6, kShInfo, [](const PpcHeaders&) { return 6u; }, 0, "relocations for a bad section"},
  };
  for (const Case& c : cases) {
    auto bad = good;
    PpcHeaders h{bad};
    h.set(c.section, c.field, c.value(h));
    if (c.size) h.set(c.section, kShSize, c.size);
    const char* why = link_damaged(bad, c.what);
    ASSERT_NE(why, nullptr) << c.what;
    EXPECT_STREQ(why, c.why) << c.what;
  }
  // The undamaged image links.
  EXPECT_EQ(link_damaged(good, "undamaged"), nullptr);
}

// The loader keeps only `need` bytes of a linked module: allocated sections
// (.bss behind .text) that end past that would be cut off.
TEST(ElfLink, AllocatedSectionsEndingPastTheKeptSizeAreRefused) {
  install_exports({});
  ElfBuilder b;
  b.rodata.assign(1024, 1);
  b.text.assign(16, 0);
  b.bss_size = 64;
  auto bytes = b.build();
  u32 need = 0;
  ASSERT_TRUE(elf_get_size(bytes.data(), static_cast<u32>(bytes.size()), nullptr, &need));
  EXPECT_EQ(link_damaged(bytes, "as built"), nullptr);
  // .rodata no longer allocated: not counted in `need`, yet .text and .bss
  // still lie behind it.
  PpcHeaders h{bytes};
  h.set(1, kShFlags, 0);
  ASSERT_TRUE(elf_get_size(bytes.data(), static_cast<u32>(bytes.size()), nullptr, &need));
  ASSERT_LT(need, b.offset_of(".text") + 16 + 64);
  EXPECT_STREQ(link_damaged(bytes, "rodata not allocated"), "allocated sections end past the kept size");
}

// Tables converted in place must not lie over the header, the descriptors or
// each other; nothing is converted when one does.
TEST(ExportList, OverlappingTablesAreRefusedBeforeAnythingIsConverted) {
  struct Case { const char* what; std::vector<u32> words; bool ok; } cases[] = {
      {"two tables side by side, one empty", {2, 0, 1, 24, 0, 0, 0x10, 0x20}, true},
      {"table over the header", {1, 0, 1, 0}, false},
      // Found by fuzz/exp: table 1 turned the already converted descriptor
      // of table 0 back, and lookups followed a wild address.
      {"a later table over the first descriptor", {2, 0, 1, 24, 3, 0, 0x10, 0x20}, false},
      {"table over its own descriptor", {1, 0, 1, 8}, false},
      {"table over the next descriptor", {2, 0, 1, 16, 1, 32, 0x10, 0x20, 0x30, 0x40}, false},
      {"two tables sharing an entry", {2, 0, 2, 24, 2, 32, 1, 2, 3, 4, 5, 6}, false},
      {"a table inside another", {2, 0, 4, 24, 1, 32, 1, 2, 3, 4, 5, 6, 7, 8}, false},
  };
  for (const Case& c : cases) {
    std::vector<u8> bytes(64, 0);
    for (size_t i = 0; i < c.words.size(); ++i) store_be32(&bytes[i * 4], c.words[i]);
    u8* list = game_block(bytes.size());
    std::memcpy(list, bytes.data(), bytes.size());
    ExpHeader* before = g_exp;
    EXPECT_EQ(elf_set_exp_symbol(list, static_cast<u32>(bytes.size())), c.ok) << c.what;
    if (c.ok) continue;
    EXPECT_EQ(g_exp, before) << c.what;
    EXPECT_EQ(std::memcmp(list, bytes.data(), bytes.size()), 0) << c.what << ": converted anyway";
  }
}

// A defined symbol must lie in one of the image's sections (or be absolute):
// with any other index it kept its raw value, and the relocations wrote that
// small number into the module as an address.
TEST(ElfLink, DefinedSymbolInNoSectionIsRefusedBeforeAnythingIsPatched) {
  install_exports({});
  ElfBuilder b;
  b.data.assign(16, 0);
  b.text.assign(8, 0);
  b.syms = {{"table", ".data", 4}, {"x", ".text", 0}};
  b.relocs = {{".text", 0, 1, 1, 0}, {".text", 4, 2, 1, 0}};
  auto good = b.build();
  const u32 shnum = load_be16(&good[48]);
  PpcHeaders h{good};
  u32 symtab = 0;
  for (u32 i = 1; i < shnum && !symtab; ++i)
    if (h.get(i, 4) == 2) symtab = i;
  ASSERT_NE(symtab, 0u);
  const u32 sym2_shndx = h.get(symtab, kShOffset) + 2 * 16 + 14;
  EXPECT_EQ(link_damaged(good, "undamaged"), nullptr);
  const u32 indices[] = {shnum, shnum + 1, 0xFF00, 0xFFF2, 0xFFFF};
  for (u32 index : indices) {
    auto bad = good;
    store_be16(&bad[sym2_shndx], static_cast<u16>(index));
    u8* img = game_block(bad.size());
    std::memcpy(img, bad.data(), bad.size());
    ElfLinkReport r{};
    EXPECT_EQ(elf_link(img, static_cast<u32>(bad.size()), static_cast<u32>(bad.size()), &r), nullptr) << index;
    EXPECT_STREQ(r.malformed, "in no section") << index;
    EXPECT_EQ(r.symbol, 2) << index;
    EXPECT_EQ(std::memcmp(img, bad.data(), bad.size()), 0) << index << ": patched anyway";
  }
  // An absolute symbol is one the link places (at .text).
  auto abs = good;
  store_be16(&abs[sym2_shndx], 0xFFF1);
  EXPECT_EQ(link_damaged(abs, "absolute"), nullptr);
}
