// Shift-JIS to UCS-2: the pairs of note, the whole table against the C
// library's CP932 converter, string conversion, and the UTF-16 routines.
#include <gtest/gtest.h>
#include <iconv.h>
#include <map>
#include <string>
#include "engine/sjistoucs2.h"
#include "engine/vq_utf.h"
#include "tools/lib/cp932.h"

namespace {
u16 pair(u8 lead, u8 trail) { return SJIStoUCS2_fromCode(u32(lead) | u32(trail) << 8); }
}  // namespace

TEST(Sjis, PairsOfNote) {
  struct Case { u8 lead, trail; u16 want; };
  const Case cases[] = {
      {0x82, 0x9F, 0x3041}, {0x82, 0xA0, 0x3042}, {0x81, 0x40, 0x3000},  // ぁ あ, ideographic space
      {0x82, 0x3F, 0x0020}, {0x82, 0x00, 0x0020},                        // trail below 0x40
      {0xEB, 0x40, 0x0020}, {0x85, 0x40, 0x0020}, {0xF0, 0x40, 0x0020},  // leads without a row
      {0xFA, 0x40, 0x2170}, {0xFC, 0x4B, 0x9ED1},                        // the extension rows
      {0x81, 0x60, 0xFF5E}, {0x81, 0x7C, 0xFF0D}, {0x87, 0x40, 0x2460},  // CP932's own choices
      {0x81, 0x7F, 0x0020}, {0x82, 0xFF, 0x0020},                        // unassigned trails
      {0x88, 0x9F, 0x4E9C},                                              // 亜
  };
  for (const Case& c : cases) EXPECT_EQ(pair(c.lead, c.trail), c.want) << std::hex << int(c.lead) << " " << int(c.trail);
}

TEST(Sjis, TableIsTheConvertersAnswerOrASpace) {
  const std::vector<u8> leads = cp932::row_leads();
  ASSERT_EQ(leads.size(), kSjisRows);
  u32 rows = 0;
  for (u32 lead = 0; lead < 256; ++lead) {
    const bool has_row = std::find(leads.begin(), leads.end(), u8(lead)) != leads.end();
    EXPECT_EQ(code_Ascii[lead] != 0xFFFF, has_row) << lead;
    if (has_row) {
      EXPECT_EQ(code_Ascii[lead], rows++);
    }
    for (u32 t = 0x40; t <= 0xFF; ++t) {
      const u16 want = has_row && cp932::decode(u8(lead), u8(t)) ? cp932::decode(u8(lead), u8(t)) : 0x20;
      ASSERT_EQ(pair(u8(lead), u8(t)), want) << std::hex << lead << " " << t;
    }
  }
}

namespace {
// The UCS-2 value of a JIS X 0208 character by the C library's EUC-JP
// converter (another table than the CP932 one the program's table is made
// from), or 0x20 when it has none.
u16 jis_x0208(u8 row, u8 cell) {
  static iconv_t cd = iconv_open("UTF-16BE", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {char(row | 0x80), char(cell | 0x80)};
  u8 out[8] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 2, ol = sizeof out;
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || sizeof out - ol != 2) return 0x20;
  return u16(out[0] << 8 | out[1]);
}
}  // namespace

// The JIS X 0208 rows of the table against the C library's EUC-JP table,
// reached by the Shift-JIS arithmetic: the same characters but for the
// handful where CP932 chose full-width forms.
TEST(Sjis, JisRowsAgreeWithAnotherConverter) {
  ASSERT_NE(jis_x0208(0x30, 0x21), 0) << "no EUC-JP converter in the C library";
  const std::map<u16, u16> cp932_own = {{0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D},
                                        {0x8191, 0xFFE0}, {0x8192, 0xFFE1}, {0x81CA, 0xFFE2}};
  for (u32 lead = 0x81; lead <= 0xEA; ++lead) {
    if ((lead > 0x84 && lead < 0x88) || (lead > 0x9F && lead < 0xE0)) continue;
    for (u32 t = 0x40; t <= 0xFC; ++t) {
      if (t == 0x7F) continue;
      const u32 r2 = 2 * (lead < 0xA0 ? lead - 0x70 : lead - 0xB0);
      const u8 row = u8(t < 0x9F ? r2 - 1 : r2), cell = u8(t < 0x9F ? (t < 0x7F ? t - 0x1F : t - 0x20) : t - 0x7E);
      const auto own = cp932_own.find(u16(lead << 8 | t));
      const u16 want = own != cp932_own.end() ? own->second : jis_x0208(row, cell);
      EXPECT_EQ(pair(u8(lead), u8(t)), want) << std::hex << lead << " " << t;
    }
  }
}

TEST(Sjis, StringConversion) {
  struct Case { const char* in; std::u16string want; };
  const Case cases[] = {
      {"", u""},
      {"Az~", u"Az~"},
      {"\x82\xA0\x83\x41", u"あア"},        // hiragana, katakana
      {"\x8A\xBF\x8E\x9A!", u"漢字!"},      // kanji
      {"a\x81\x40" "b", u"a\u3000b"},      // the ideographic space is kept here
      {"ab\x82", u"ab"},                   // a lead byte before the NUL ends the string
      {"\xB1", u"\u00B1"},                 // a single byte outside ASCII is its own code
  };
  for (const Case& c : cases) {
    char16_t out[16];
    std::fill(std::begin(out), std::end(out), u'#');
    SJIStoUCS2_fromCode2(out, c.in);
    EXPECT_EQ(std::u16string(out), c.want) << c.in;
    EXPECT_EQ(out[c.want.size() + 1], u'#');  // nothing written past the terminator
  }
  char16_t small[3];
  EXPECT_EQ(sjis_to_utf16(small, 3, "ABCD"), 2u);
  EXPECT_EQ(std::u16string(small), u"AB");
}

TEST(Utf16, CopyAndLength) {
  char16_t buf[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(wstrcpy(buf, u"ab"), buf);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], u'x');
  EXPECT_EQ(wstrlen(buf), 2);
  EXPECT_EQ(wstrlen(u""), 0);
}
