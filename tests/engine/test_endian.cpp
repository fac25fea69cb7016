/*
 * Checks the byte-order helpers on hand-written bytes, then the layout tables that let a whole
 * record be converted at once. The endian tests compare loads, in-place arrays and big-endian
 * field types with exact values. The layout tests have a table checked first, then take a nested
 * record to host order and back to its file bytes.
 */
#include <gtest/gtest.h>
#include "engine/endian.h"
#include "engine/layout.h"

TEST(Endian, LittleEndianLoadsAreSigned) {
  const u8 max[] = {0xFF, 0x7F}, min[] = {0x00, 0x80};
  EXPECT_EQ(rev_load_short(max), 32767);
  EXPECT_EQ(rev_load_short(min), -32768);
  const u8 word[] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(rev_load_int(word), 0x12345678);
}

TEST(Endian, ArraysConvertInPlaceAndCountZeroDoesNothing) {
  u8 b[] = {0x01, 0x02, 0x03, 0x04, 0xAA};
  // The count is in elements, not bytes: 2 halfwords cover b[0] to b[3], so the 0xAA behind them
  // must survive.
  be_to_host_16(b, 2);
  u16 v[2];
  std::memcpy(v, b, 4);
  EXPECT_EQ(v[0], 0x0102);
  EXPECT_EQ(v[1], 0x0304);
  EXPECT_EQ(b[4], 0xAA);
  u8 c[] = {1, 2, 3, 4};
  be_to_host_32(c, 0);
  rev_int_array(c, 0);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[3], 4);
}

TEST(Endian, BigEndianFieldsKeepFileBytes) {
  be_u32 w;
  w = 0x11223344u;
  EXPECT_EQ(w.b[0], 0x11);
  EXPECT_EQ(w.b[3], 0x44);
  EXPECT_EQ(static_cast<u32>(w), 0x11223344u);
  be_f32 f;
  f = 1.0f;
  EXPECT_EQ(f.b[0], 0x3F);
  EXPECT_EQ(f.b[1], 0x80);
  be_s16 s;
  s = -2;
  EXPECT_EQ(s.get(), -2);
}

TEST(Endian, BitOfBigEndianWordFollowsTheOriginalByteOrder) {
  // Bit n & 7 of byte n >> 3; byte 0 is the top byte of a big-endian word.
  EXPECT_EQ(be_word_bit_mask(0), 0x01000000u);
  EXPECT_EQ(be_word_bit_mask(7), 0x80000000u);
  // Bit 8 is bit 0 of byte 1, hence 1 << 16; bit 32 starts the next word and repeats the mask of
  // bit 0.
  EXPECT_EQ(be_word_bit_mask(8), 0x00010000u);
  EXPECT_EQ(be_word_bit_mask(31), 0x00000080u);
  EXPECT_EQ(be_word_bit_mask(32), 0x01000000u);
}

namespace {
struct Row {
  u16 a;
  u8 flags[2];
  s32 b;
  float c[2];
};
constexpr LayoutField kRowFields[] = {
    GH_FIELD(Row, a, U16), GH_FIELD(Row, flags, Bytes), GH_FIELD(Row, b, S32), GH_FIELD(Row, c, F32)};
constexpr Layout kRow{"Row", sizeof(Row), kRowFields};
struct Outer {
  u32 n;
  Row rows[2];
};
constexpr LayoutField kOuterFields[] = {GH_FIELD(Outer, n, U32), GH_FIELD_REC(Outer, rows, Row, kRow)};
constexpr Layout kOuter{"Outer", sizeof(Outer), kOuterFields};
}  // namespace

TEST(Layout, ConvertsEveryFieldOfNestedRecordsAndRoundTrips) {
  ASSERT_EQ(layout_check(kOuter), nullptr);
  EXPECT_EQ(kOuterFields[1].count, 2u);
  Outer o{};
  store_be32(&o.n, 7);
  store_be16(&o.rows[1].a, 0x1234);
  o.rows[1].flags[0] = 0x80;
  store_be32(&o.rows[1].b, static_cast<u32>(-5));
  store_bef32(&o.rows[1].c[1], 2.5f);
  // The conversion overwrites o, so the file bytes are kept for the comparison after the way back.
  Outer file = o;
  layout_be_to_host(kOuter, &o);
  EXPECT_EQ(o.n, 7u);
  EXPECT_EQ(o.rows[1].a, 0x1234);
  EXPECT_EQ(o.rows[1].flags[0], 0x80);
  EXPECT_EQ(o.rows[1].b, -5);
  EXPECT_EQ(o.rows[1].c[1], 2.5f);
  layout_host_to_be(kOuter, &o);
  EXPECT_EQ(std::memcmp(&o, &file, sizeof o), 0);
}

TEST(Layout, CheckRejectsOverlapAndOverrunButAllowsByteOverlays) {
  // Bytes 2 and 3 belong to both w and h, so converting each field would swap them twice.
  const LayoutField overlap[] = {{"w", 0, LayoutType::U32, 1}, {"h", 2, LayoutType::U16, 1}};
  EXPECT_NE(layout_check(Layout{"x", 8, overlap}), nullptr);
  // Offset 6 plus 4 bytes ends at 10, past the record's 8.
  const LayoutField overrun[] = {{"w", 6, LayoutType::U32, 1}};
  EXPECT_NE(layout_check(Layout{"x", 8, overrun}), nullptr);
  const LayoutField overlay[] = {{"w", 0, LayoutType::U32, 1}, {"bits", 1, LayoutType::Bytes, 2}};
  EXPECT_EQ(layout_check(Layout{"x", 8, overlay}), nullptr);
}
