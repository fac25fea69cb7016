// Message text blocks for the message window and the text helpers.
#include <string>
#include "test_param_fixture.h"

using namespace param_test;

namespace {
// An absent line becomes <null>, so the tests can tell it from a line that is present but holds no
// text.
std::u16string line(const TEXT_SHEET_TAG* b, int k) { return b->txt[k] ? std::u16string(b->txt[k]->str) : u"<null>"; }
}

TEST(ParamText, LinesSplitAtNewLinesAndAreCut) {
  fresh();
  struct Case { std::u16string text; std::u16string l0, l1, l2; };
  const std::u16string long30 = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  const Case cases[] = {
    {u"一行", u"一行", u"<null>", u"<null>"},
    {u"", u"", u"<null>", u"<null>"},
    {u"a\nb\nc\nd", u"a", u"b", u"c"},  // a fourth line is not shown
    {u"a\n", u"a", u"", u"<null>"},
    {long30 + u"\nx", long30.substr(0, 23), u"x", u"<null>"},
  };
  for (const Case& c : cases) {
    // Blocks hold 32-bit addresses of their lines: they live in game memory.
    auto* mem = static_cast<u8*>(_vq_malloc(290));
    // The 0xEE fill keeps a line pointer that the call leaves unwritten from reading as null by
    // luck.
    std::memset(mem, 0xEE, 290);
    auto* b = reinterpret_cast<TEXT_SHEET_TAG*>(mem);
    text_sheet_fill(b, c.text.c_str());
    EXPECT_EQ(line(b, 0), c.l0);
    EXPECT_EQ(line(b, 1), c.l1);
    EXPECT_EQ(line(b, 2), c.l2);
    _vq_free(mem);
  }
  // 23 characters and the terminator fill the 24 units; the next record is untouched.
  auto* mem = static_cast<u8*>(_vq_malloc(290));
  std::memset(mem, 0xEE, 290);
  auto* b = reinterpret_cast<TEXT_SHEET_TAG*>(mem);
  text_sheet_fill(b, long30.c_str());
  EXPECT_EQ(b->txt[0]->str[22], long30[22]);
  EXPECT_EQ(b->txt[0]->str[23], 0);
  // 290 - 140 leaves 150 bytes, 50 for each of the three lines, so the second line's record would
  // begin at byte 190.
  EXPECT_EQ(reinterpret_cast<u8*>(b->txt[0].get()) - mem, 140);
  EXPECT_EQ(mem[190], 0xEE);
  _vq_free(mem);
}

TEST(ParamText, MissingMessageGivesThePlaceholder) {
  fresh();
  TEXT_SHEET_TAG* b = find_TEXT_SHEET(123456);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(line(b, 0), u"メッセージ　123456");
  EXPECT_EQ(b->txt[1].get(), nullptr);
  EXPECT_EQ(b->txt[2].get(), nullptr);
  EXPECT_EQ(b->se_id, 0);
  _vq_free(b);
  // The lowest s32 gives the longest number: 6 characters of prefix and 11 of sign and digits make
  // 17, below the cut at 23.
  b = find_TEXT_SHEET(-2147483647 - 1);
  EXPECT_EQ(line(b, 0), u"メッセージ　-2147483648");
  _vq_free(b);
}

TEST(ParamText, FoundMessageCarriesItsSoundAndLines) {
  fresh();
  param_services.msg_get = [](s32 id) -> const u8* {
    static const u8 rec[] = {0, 3, 0, 0};
    return id == 42 ? rec : nullptr;
  };
  param_services.msg_decode = [](const u8*, char16_t* dst, u32 n) {
    std::u16string t = u"タヴリン「やあ\n元気？\nまたね\nおしまい";
    ASSERT_LT(t.size(), n);
    std::memcpy(dst, t.c_str(), (t.size() + 1) * 2);
  };
  TEXT_SHEET_TAG* b = find_TEXT_SHEET(42);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->se_id, 3);
  EXPECT_EQ(line(b, 0), u"タヴリン「やあ");
  EXPECT_EQ(line(b, 2), u"またね");
  // The four letters of the name put the bracket at index 4, so speech starts at 5.
  EXPECT_EQ(check_text_start(b->txt[0]->str), 5);
  _vq_free(b);
}

TEST(ParamText, SpeechStartsAfterTheLastOpeningBracket) {
  EXPECT_EQ(check_text_start(u""), 0);
  EXPECT_EQ(check_text_start(u"あいう"), 0);
  EXPECT_EQ(check_text_start(u"あ「う"), 2);
  EXPECT_EQ(check_text_start(u"「あ「う"), 3);
}

TEST(ParamText, FriendParameterNames) {
  EXPECT_STREQ(colony_pride_id2char(1), "ＨＰ");
  EXPECT_STREQ(colony_pride_id2char(5), "集中力");
  EXPECT_STREQ(colony_pride_id2char(0), "");
  EXPECT_STREQ(colony_pride_id2char(6), "");
}

TEST(ParamText, PatternLetters) {
  fresh();
  EXPECT_EQ(posi_enc('0'), 0);
  EXPECT_EQ(posi_enc('1'), 1);
  EXPECT_EQ(posi_enc('a'), 2);
  // Letters count on from the two digits without regard to case: a is 2, so J, nine letters later,
  // is 11.
  EXPECT_EQ(posi_enc('J'), 11);
  EXPECT_EQ(posi_enc('k'), -1);
  EXPECT_EQ(posi_enc('2'), -1);
  EXPECT_TRUE(dev_message("[2]"));
}

TEST(ParamText, DeveloperMessagesKeepTwentyLines) {
  fresh();
  for (int i = 0; i < 21; ++i) debug_print_addf("line %d", i);
  EXPECT_EQ(err_print_buf_max, 20);
  EXPECT_EQ(err_print_buf_cur, 1);
  EXPECT_STREQ(err_print_buf[0], "line 20");
  std::string longer(200, 'z');
  debug_print_add(longer.c_str());
  EXPECT_EQ(std::strlen(err_print_buf[1]), 127u);
}
