// The row descriptions: sound layouts, every row byte described, bit fields
// inside their bytes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/p_param.h"

namespace {
// Adds one to the count of each byte that a layout's fields occupy. A record recurses once per
// element with base moved along, so nested fields land at offsets counted from the start of the
// outer row, and a gap inside a nested record stays at 0. The vector must already cover base plus
// the layout's size.
void mark(const Layout& l, u32 base, std::vector<int>& covered) {
  for (const LayoutField& f : l.fields) {
    if (f.type == LayoutType::Record) {
      for (u32 i = 0; i < f.count; ++i) mark(*f.sub, base + f.offset + i * f.sub->size, covered);
      continue;
    }
    for (u32 b = 0; b < layout_type_size(f.type) * f.count; ++b) covered[base + f.offset + b]++;
  }
}
}  // namespace

TEST(ParamLayout, EveryRowIsSoundAndEveryByteDescribedOnce) {
  std::vector<const Layout*> all = {&PARAM_SHEET_layout};
  for (const ParamSheetEntry& e : param_sheet_order) {
    all.push_back(e.row);
    if (e.row2) all.push_back(e.row2);
  }
  for (const Layout* l : all) {
    SCOPED_TRACE(l->name);
    EXPECT_EQ(layout_check(*l), nullptr);
    std::vector<int> covered(l->size, 0);
    mark(*l, 0, covered);
    // A count of 0 is a byte no field describes and 2 is an overlap, so only 1 passes.
    for (u32 b = 0; b < l->size; ++b) EXPECT_EQ(covered[b], 1) << "byte " << b;
  }
}

TEST(ParamLayout, SheetTableHoldsTheLoadOrderAndCountFactors) {
  ASSERT_EQ(std::size(param_sheet_order), 37u);
  EXPECT_STREQ(param_sheet_order[0].file, "pc_param.bin");
  EXPECT_STREQ(param_sheet_order[36].file, "enemy_param.bin");
  int divided = 0;
  for (const ParamSheetEntry& e : param_sheet_order) {
    std::string f = e.file;
    s16 want = f == "enemy_area_param.bin" ? 3 : f == "tv_param.bin" ? 2 : f == "work_param.bin" ? 5
             : f == "word_param.bin" ? 10 : 1;
    EXPECT_EQ(e.div, want) << f;
    // Counting the divided sheets proves that the four named files are really in the table; the
    // per-row check alone would pass without them.
    divided += e.div != 1;
  }
  EXPECT_EQ(divided, 4);
}

TEST(ParamLayout, BitFieldsLieInsideTheirByteFields) {
  for (const ParamSheetEntry& e : param_sheet_order) {
    for (const ParamBits& b : e.bits) {
      SCOPED_TRACE(b.name);
      // Bits count from the top of the byte at offset. With bit 5 and width 5 the last bit is 9,
      // so the field ends in the next byte. The -1 keeps a field that ends on a byte boundary out
      // of the following byte.
      u32 first = b.offset + b.bit / 8, last = b.offset + (b.bit + b.width - 1) / 8;
      bool inside = false;
      for (const LayoutField& f : e.row->fields)
        if (f.type == LayoutType::Bytes && f.offset <= first && last < f.offset + f.count) inside = true;
      EXPECT_TRUE(inside);
    }
  }
}

TEST(ParamLayout, BitFieldsReadTheBigEndianBitString) {
  u8 row[216] = {};
  auto bits = [](const char* name) {
    for (const ParamBits& b : MAPFLAG_BITS)
      if (std::string(name) == b.name) return b;
    return ParamBits{};
  };
  // f_movepack2 = bits 26..22 of the word at 184: byte 184 bits 2..0, byte 185 bits 7..6.
  param_bits_set(row, bits("f_movepack2"), 0x15);
  // 0x15 is 10101: its upper three bits, 101, end byte 184 and its lower two, 01, start byte 185
  // as 0x40.
  EXPECT_EQ(row[184], 0x05);
  EXPECT_EQ(row[185], 0x40);
  EXPECT_EQ(row[186], 0);  // tv_name starts untouched
  param_bits_set(row, bits("f_hover"), 3);
  // The value 3 fills the top two bits, 0xC0, and the 0x05 already there must survive.
  EXPECT_EQ(row[184], 0xC5);
  EXPECT_EQ(param_bits_get(row, bits("f_movepack2")), 0x15);
  EXPECT_EQ(param_bits_get(row, bits("f_hover")), 3);

  u8 enemy[564] = {};
  const ParamBits& pos = ENEMY_BITS[10];
  ASSERT_STREQ(pos.name, "dmg_posY");
  param_bits_set(enemy, pos, -2);
  // In ten bits -2 is 0x3FE, stored as 03 FE; reading it back has to extend the sign. 511 below is
  // the largest positive value of that width.
  EXPECT_EQ(enemy[540], 0x03);
  EXPECT_EQ(enemy[541], 0xFE);
  EXPECT_EQ(param_bits_get(enemy, pos), -2);
  param_bits_set(enemy, pos, 511);
  EXPECT_EQ(param_bits_get(enemy, pos), 511);
}
