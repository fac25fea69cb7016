// The message table: lookup, decoding, the built-in table, the disc's table
// and the refusal of damaged tables.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "../game/test_param_fixture.h"
#include "engine/vq_msg.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/msg_writer.h"

using param_test::GuardedImage;

namespace {
// Source lines are "id flag se_id text", so "500 1 3 only" gives id 500, flag 1 and se_id 3. The
// literals are char8_t to make the bytes UTF-8, and the cast only hands those bytes to a parser
// that takes plain char.
std::vector<u8> table(const char8_t* src) {
  return msg_table_build(msg_parse(reinterpret_cast<const char*>(src), "test"));
}
// A table whose texts may break the writer's rules on purpose.
std::vector<u8> raw_table(const char8_t* src) {
  return msg_table_build_unchecked(msg_parse(reinterpret_cast<const char*>(src), "test"));
}

// A prepared copy of a table in guarded memory.
struct Prepared : GuardedImage {
  // A refusal here is an EXPECT failure, so the test body still runs on the table afterwards.
  explicit Prepared(const std::vector<u8>& bytes) : GuardedImage(bytes) {
    EXPECT_EQ(msgDataInit(data, bytes.size()), 1);
  }
};

// The buffer has one unit more than msgDecode is told about, filled with '#' as a marker. With cap
// 4 it holds 5 units and buf[4] must still be '#'. The result is cut at the first zero unit, so
// cap must be at least 1 for a terminator to fit, and m must not be null.
std::u16string decode(const _MSG_DATA* m, s32* lines = nullptr, u32 cap = 256) {
  std::vector<char16_t> buf(cap + 1, u'#');
  s32 n = msgDecode(m, buf.data(), cap);
  if (lines) *lines = n;
  EXPECT_EQ(buf[cap], u'#');  // nothing written past the capacity
  return buf.data();
}

// An id that is not found becomes "(none)", which keeps it apart from a message with an empty
// text. A null t asks the built-in table.
std::u16string text_of(const void* t, s32 id) {
  const _MSG_DATA* m = msgGetData(t, id);
  return m ? decode(m) : u"(none)";
}

// gNum is global and keeps its contents from test to test, so a test that decodes insertions
// clears it first and then fills just the slots it needs.
void clear_num() { std::memset(gNum, 0, sizeof gNum); }
}  // namespace

TEST(Msg, EmptyTableFindsNothing) {
  Prepared t(table(u8""));
  EXPECT_EQ(t.data[0], 0);
  // 999302 is an id of the built-in table. A lookup in an explicit table must not fall back to
  // that one.
  for (s32 id : {0, 1, -1, 999302}) EXPECT_EQ(msgGetData(t.data, id), nullptr);
}

TEST(Msg, LookupBoundsAndSignedOrder) {
  // The source lists the ids out of order, while msgDataInit accepts ascending ids only, so the
  // builder has to sort them. The order is signed: -5 comes before 0, where an unsigned comparison
  // would put it behind 10.
  Prepared t(table(u8"10 0 0 ten\n-5 0 0 minus five\n0 0 0 zero\n2147483647 0 0 max\n-2147483648 0 0 min\n"));
  EXPECT_EQ(text_of(t.data, -5), u"minus five");
  EXPECT_EQ(text_of(t.data, 0), u"zero");
  EXPECT_EQ(text_of(t.data, 10), u"ten");
  // Written as a subtraction because 2147483648 does not fit an int, so negating it directly would
  // give a wider type.
  EXPECT_EQ(text_of(t.data, -2147483647 - 1), u"min");
  EXPECT_EQ(text_of(t.data, 2147483647), u"max");
  // These ids are direct neighbours of existing ones, where a search that stops one entry off
  // would give a wrong hit.
  for (s32 id : {-6, -4, 1, 9, 11}) EXPECT_EQ(msgGetData(t.data, id), nullptr) << id;
}

TEST(Msg, OneMessageFindsExactlyIt) {
  Prepared t(table(u8"500 1 3 only\n"));
  const _MSG_DATA* m = msgGetData(t.data, 500);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->flag, 1);
  EXPECT_EQ(m->se_id, 3);
  EXPECT_EQ(msgGetData(t.data, 499), nullptr);
  EXPECT_EQ(msgGetData(t.data, 501), nullptr);
}

TEST(Msg, InsertionsAndLines) {
  clear_num();
  // Sizes are in bytes and include the terminator: four letters and a zero make 5 units, or 10
  // bytes.
  std::memcpy(gNum[0], u"zero", 10);
  std::memcpy(gNum[12], u"12", 6);
  Prepared t(raw_table(u8"1 0 0 <{1}>\n2 0 0 <{0}>\n3 0 0 <{5}>\n4 0 0 a\\n\\nb\n5 0 0 one line\n"
                   u8"6 0 0 <{35}><{65535}><{34}>\n7 0 0 {12}ブロック\n"));
  s32 lines = 0;
  // Slot 1 yields the name although gNum was just cleared, so its text does not come from gNum[1].
  EXPECT_EQ(decode(msgGetData(t.data, 1), &lines), u"<タヴリン>");
  EXPECT_EQ(decode(msgGetData(t.data, 2)), u"<zero>");
  EXPECT_EQ(decode(msgGetData(t.data, 3)), u"<>");  // an empty slot inserts nothing
  EXPECT_EQ(decode(msgGetData(t.data, 4), &lines), u"a\n\nb");
  // Two breaks make three lines; the empty one in the middle counts too.
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(decode(msgGetData(t.data, 5), &lines), u"one line");
  EXPECT_EQ(lines, 1);
  // Numbers outside the 35 slots insert nothing.
  EXPECT_EQ(decode(msgGetData(t.data, 6)), u"<><><>");
  // Text directly behind an insertion must survive: the slot number takes exactly one unit, and
  // ブロック starts right after it.
  EXPECT_EQ(decode(msgGetData(t.data, 7)), u"12ブロック");
}

TEST(Msg, DecodeKeepsToItsBuffer) {
  clear_num();
  for (char16_t& u : gNum[3]) u = u'N';  // a slot without terminator
  Prepared t(table(u8"1 0 0 [{3}]\n2 0 0 abcdef\\nghi\n"));
  // With no terminator to stop at, the copy ends after 15 units and the closing bracket still
  // follows.
  EXPECT_EQ(decode(msgGetData(t.data, 1)), u"[" + std::u16string(15, u'N') + u"]");
  s32 lines = 0;
  // A capacity of 4 leaves room for three units and the terminator.
  EXPECT_EQ(decode(msgGetData(t.data, 2), &lines, 4), u"abc");
  EXPECT_EQ(lines, 2);  // the count is the whole text's
  // A capacity of 1 is used up by the terminator, so not even the bracket appears.
  EXPECT_EQ(decode(msgGetData(t.data, 1), nullptr, 1), u"");
  char16_t none = u'#';
  // With capacity 0 there is no room for a terminator either, so the unit must stay '#', yet the
  // line count is still returned.
  EXPECT_EQ(msgDecode(msgGetData(t.data, 2), &none, 0), 2);
  EXPECT_EQ(none, u'#');
}

TEST(Msg, BuiltInTableAnswersItsFifteenMessages) {
  param_test::fresh();
  EXPECT_EQ(system_msg_data_size, 1322u);
  ASSERT_EQ(msgDataInit(system_msg_data, system_msg_data_size), 1);
  const s32 ids[] = {999002, 999004, 999006, 999007, 999010, 999011, 999014, 999016,
                     999034, 999036, 999300, 999302, 999310, 999998, 999999};
  // Keeps the texts as they read before the disc's table is loaded, for the comparison at the end.
  // The indices follow ids: before[11] is 999302 and before[13] is 999998.
  std::u16string before[15];
  for (int i = 0; i < 15; ++i) {
    before[i] = text_of(nullptr, ids[i]);
    EXPECT_NE(before[i], u"(none)") << ids[i];
  }
  EXPECT_EQ(before[11], u"『タヴリン』　のディスクを\nセットしてください。");
  EXPECT_EQ(before[13], u"！vuredi星からのお知らせ！\n\n電池残量が　減ってきました");
  EXPECT_EQ(msgGetData(nullptr, 999007)->flag, 2);
  EXPECT_EQ(msgGetData(nullptr, 999002)->flag, 0);
  clear_num();
  std::memcpy(gNum[12], u"３", 4);
  EXPECT_EQ(text_of(nullptr, 999007),
            u"セーブデータ画面で　データをＳＤカードに\n移動するか　データを消去して　空きブロックを\n３ブロック　ご用意ください。");
  // Once the disc's table is there, the built-in one still answers the same.
  const char* disc = std::getenv("GH_DISC_DIR");
  // The environment variable wins over the macro of the same name, which is the path fixed at
  // build time.
  std::filesystem::path dir = disc ? disc : GH_DISC_DIR;
  // The file and its image are static so that the loader lambda, which captures nothing, can still
  // reach them.
  static std::vector<u8> file = read_whole_file(dir / "system/msg.bin");
  static GuardedImage* img = new GuardedImage(file);
  param_services.load_file = [](const char*, u32* size) -> void* {
    *size = static_cast<u32>(file.size());
    return img->data;
  };
  game_msg_load();
  // The loader's own buffer becomes the message table; no copy is made, so the image has to
  // outlive every lookup in message_data.
  ASSERT_EQ(message_data, img->data);
  // Slot 12 still holds the ３ set above and would show up in 999007, making it differ from the
  // stored text.
  clear_num();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(text_of(nullptr, ids[i]), before[i]) << ids[i];
  EXPECT_EQ(text_of(message_data, 999302), before[11]);
  EXPECT_EQ(msgGetData(message_data, 999002), nullptr);  // only in the built-in table
  // The global pointer is dropped before its memory goes, so that later tests don't look up
  // messages in a deleted image.
  message_data = nullptr;
  delete img;
}

TEST(Msg, DiscTableCarriesTheNoticesAsWritten) {
  clear_num();
  std::memcpy(gNum[24], u"ミオ", 6);
  std::memcpy(gNum[10], u"７", 4);
  std::memcpy(gNum[11], u"１２０", 8);
  const char* disc = std::getenv("GH_DISC_DIR");
  std::filesystem::path dir = disc ? disc : GH_DISC_DIR;
  std::vector<u8> file = read_whole_file(dir / "system/msg.bin");
  // The file on the disc must match, byte for byte, what the writer builds from the text source.
  // Compare the raw file, not the prepared copy.
  EXPECT_EQ(file, msg_table_build(msg_parse_file(std::filesystem::path(GH_SOURCE_DIR) / "data/msg/disc.txt")));
  Prepared t(file);
  s32 lines = 0;
  EXPECT_EQ(decode(msgGetData(t.data, 100003), &lines),
            u"タヴリンは　１２０ゴールドを　てにいれた！\nミオは　よろこんでいる。\nつぎの　まちへ　いこう。");
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(decode(msgGetData(t.data, 100002)), u"ミオは　レベル７に　あがった！");
  EXPECT_EQ(msgGetData(t.data, 100003)->se_id, 2);
  EXPECT_NE(msgGetData(t.data, 999302), nullptr);
}

namespace {
// A little-endian table written word by word: count, index pairs, records.
std::vector<u8> words(std::initializer_list<u32> w32, std::initializer_list<u16> tail = {}) {
  std::vector<u8> v;
  // Multiplication binds tighter than the shift, so k = 0 to 3 picks the bytes from the lowest up:
  // 20 becomes 20, 0, 0, 0.
  for (u32 w : w32)
    for (int k = 0; k < 4; ++k) v.push_back(static_cast<u8>(w >> 8 * k));
  for (u16 u : tail) v.push_back(static_cast<u8>(u)), v.push_back(static_cast<u8>(u >> 8));
  return v;
}
}  // namespace

TEST(Msg, DamagedTablesAreRefused) {
  // Each index entry is an id and a byte offset from the start of the table. The index therefore
  // ends at 4 + 8 x count: 12 for one entry and 20 for two. A record {0, 'A', 0} takes three
  // 16-bit units, so the one after a record at 20 starts at 26, and an offset of 22 lands inside
  // the first.
  struct Case {
    const char* name;
    // The unit 11 starts an insertion and the next unit is its slot number. In {0, 'A', 11, 0} the
    // last zero is slot 0 and not the end of the text, so the text has no end.
    std::vector<u8> bytes;
  };
  // One good record at offset 12: head bytes, 'A', 0.
  const Case cases[] = {
      {"no count", {1, 0}},
      {"negative count", words({0xFFFFFFFFu})},
      {"index outside", words({2, 1, 20}, {0, 'A', 0})},
      {"huge count", words({0x7FFFFFFFu, 1, 12})},
      {"record past the end", words({1, 1, 14}, {0, 'A'})},
      {"record head only", words({1, 1, 12}, {0})},
      {"negative offset", words({1, 1, 0xFFFFFFF0u}, {0, 'A', 0})},
      {"odd offset", words({1, 1, 13}, {0, 'A', 0, 0})},
      {"record on the index", words({1, 1, 4}, {0, 'A', 0})},
      {"text without end", words({1, 1, 12}, {0, 'A', 'B'})},
      {"end only inside an insertion", words({1, 1, 12}, {0, 'A', 11, 0})},
      {"ids descending", words({2, 5, 20, 4, 26}, {0, 'A', 0, 0, 'B', 0})},
      {"ids repeated", words({2, 5, 20, 5, 26}, {0, 'A', 0, 0, 'B', 0})},
      {"records overlapping", words({2, 4, 20, 5, 22}, {0, 'A', 'B', 0})},
  };
  param_test::fresh();
  for (const Case& c : cases) {
    GuardedImage img(c.bytes);
    std::vector<u8> before(img.data, img.data + c.bytes.size());
    // Read again for each case because the count grows: every refusal must add exactly one line.
    s32 lines = err_print_buf_max;
    EXPECT_EQ(msgDataInit(img.data, c.bytes.size()), 0) << c.name;
    EXPECT_EQ(err_print_buf_max, lines + 1) << c.name;
    EXPECT_TRUE(param_test::dev_message("msg table refused")) << c.name;
    // A refused table must come back untouched, so all checks have to pass before msgDataInit
    // changes a byte.
    EXPECT_EQ(std::vector<u8>(img.data, img.data + c.bytes.size()), before) << c.name;
  }
  // The same records, sound: accepted, insertion of slot 0 included.
  for (const auto& good : {words({1, 1, 12}, {0, 'A', 0}), words({1, 1, 12}, {0, 'A', 11, 0, 0}),
                           words({2, 4, 20, 5, 26}, {0, 'A', 0, 0, 'B', 0})}) {
    GuardedImage img(good);
    EXPECT_EQ(msgDataInit(img.data, good.size()), 1);
  }
}

// Records may lie in any order behind the index, and two ids may share one.
TEST(Msg, RecordsInAnyOrderAndSharedRecordsAreAccepted) {
  param_test::fresh();
  // "A" at 28, "B" at 34; id 4 names B, ids 5 and 6 name A.
  const std::vector<u8> t = words({3, 4, 34, 5, 28, 6, 28}, {0, 'A', 0, 0, 'B', 0});
  // Three entries end the index at 4 + 3 x 8 = 28, the lowest offset a record may have here.
  GuardedImage img(t);
  ASSERT_EQ(msgDataInit(img.data, t.size()), 1);
  // Only the first element names std::pair; that fixes the type for the braced ones after it.
  for (const auto& [id, text] : {std::pair{4, u"B"}, {5, u"A"}, {6, u"A"}}) {
    char16_t out[8];
    const _MSG_DATA* m = msgGetData(img.data, id);
    ASSERT_NE(m, nullptr) << id;
    msgDecode(m, out, 8);
    EXPECT_EQ(std::u16string(out), text) << id;
  }
}

TEST(Msg, RefusedDiscTableLeavesTheBuiltInOneServing) {
  param_test::fresh();
  ASSERT_EQ(msgDataInit(system_msg_data, system_msg_data_size), 1);
  // The offset 13 is odd, which is enough for a refusal. The id also exists in the built-in table,
  // so the lookup below would show 'A' if the bad table were used after all.
  static std::vector<u8> bad = words({1, 999302, 13}, {0, 'A', 0, 0});
  static GuardedImage* img = new GuardedImage(bad);
  static int freed;
  param_services.load_file = [](const char*, u32* size) -> void* {
    *size = static_cast<u32>(bad.size());
    return img->data;
  };
  // Counts releases of this image only and frees nothing, so the image stays valid until the
  // delete at the end.
  param_services.free_file = [](void* p) { freed += p == img->data; };
  // A refused table must be handed back to free_file once, and message_data must stay null.
  game_msg_load();
  EXPECT_EQ(message_data, nullptr);
  EXPECT_EQ(freed, 1);
  TEXT_SHEET_TAG* b = find_TEXT_SHEET(999302);
  ASSERT_NE(b, nullptr);
  // A text sheet holds the message split into lines, so txt[0] ends where the first break was.
  EXPECT_EQ(std::u16string(b->txt[0]->str), u"『タヴリン』　のディスクを");
  // The sheet belongs to the caller, who has to release it.
  _vq_free(b);
  delete img;
}
