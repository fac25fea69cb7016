// Finders by key and by name over the disc's tables.
#include "test_param_fixture.h"

using namespace param_test;

namespace {
// Member order matters: img copies from bytes, so bytes must be built first. fresh() then runs
// before the prepare call, as it would otherwise forget the new sheets. The image is prepared in
// place and unmapped with this struct, so keep it alive while rows are in use.
struct Loaded {
  std::vector<u8> bytes = param_pack_build(disc_tables());
  GuardedImage img{bytes};
  Loaded() {
    fresh();
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  }
};
// Missing rows become -99999 because -1 and -2 are real ids in these tables. The id is widened
// from its own type, so a one-byte 255 stays 255 and a signed 16-bit -2 stays -2.
template <class T>
s32 id_of(T* row) { return row ? static_cast<s32>(row->id) : -99999; }
}  // namespace

TEST(ParamFind, KeysCompareAtTheirWidthAndSignedness) {
  Loaded l;
  struct Case { const char* what; s32 got; s32 want; };
  // The misses are chosen so that a finder which cut the key down to the width of the id would
  // find a row: -1 cut to one byte is 255, 65534 as a signed 16-bit value is -2, and 65543 cut to
  // 16 bits is 7. All three ids exist, so the key has to be compared at full width.
  const Case cases[] = {
    {"people rank 255", id_of(find_PEOPLE_RANK_PARAM_SHEET(255)), 255},
    {"people rank 256 (one-byte key)", id_of(find_PEOPLE_RANK_PARAM_SHEET(256)), -99999},
    {"people rank -1", id_of(find_PEOPLE_RANK_PARAM_SHEET(-1)), -99999},
    {"sweeper s16 -2", id_of(find_SWEEPER_PARAM_SHEET(-2)), -2},
    {"sweeper 65534 is not -2", id_of(find_SWEEPER_PARAM_SHEET(65534)), -99999},
    {"msg_se s32 -1", id_of(find_MSG_SE_PARAM_SHEET(-1)), -1},
    {"msg_se 5", id_of(find_MSG_SE_PARAM_SHEET(5)), 5},
    {"movepack s32 -1", id_of(find_MOVEPACK_PARAM_SHEET(-1)), -1},
    {"code u16 65543 is not 7", id_of(find_CODE_PARAM_SHEET(65536 + 7)), -99999},
    {"code 8", id_of(find_CODE_PARAM_SHEET(8)), 8},
    {"work row 3 of 87 stored", id_of(find_WORK_PARAM_SHEET(3)), 3},
    {"tv 2", id_of(find_TV_PARAM_SHEET(2)), 2},
    {"tv 30 missing", id_of(find_TV_PARAM_SHEET(30)), -99999},
    {"word 2", id_of(find_WORD_PARAM_SHEET(2)), 2},
    {"enemy area -1", id_of(find_ENEMY_AREA_PARAM_SHEET(-1)), -99999},
    {"situation 1", id_of(find_SITUATION_PARAM_SHEET(1)), 1},
    {"license 2", id_of(find_LICENSE_PARAM_SHEET(2)), 2},
    {"bonbon 2", id_of(find_BONBON_RANK_PARAM_SHEET(2)), 2},
    {"enemy book 1", id_of(find_ENEMY_BOOK_PARAM_SHEET(1)), 1},
    {"catalog 1", id_of(find_CATALOG_PARAM_SHEET(1)), 1},
    {"colony 2", id_of(find_COLONY_PARAM_SHEET(2)), 2},
    {"shopp 1", id_of(find_SHOPP_PARAM_SHEET(1)), 1},
    {"netshop 1", id_of(find_NETSHOP_PARAM_SHEET(1)), 1},
    {"single 1", id_of(find_SINGLE_PARAM_SHEET(1)), 1},
    {"enemy 2", id_of(find_ENEMY_PARAM_SHEET(2)), 2},
    {"force 4", id_of(find_FORCE_PARAM_SHEET(4)), 4},
    {"item 0", id_of(find_ITEM_PARAM_SHEET(0)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Compares addresses, not ids: the finder must return the row inside the loaded sheet, here its
  // first one.
  EXPECT_EQ(find_TV_PARAM_SHEET(1), param_rows<TV_PARAM_SHEET_TAG>(tv_param_sheet));
}

TEST(ParamFind, NamesMatchWholeShiftJisTextsFirstRowFirst) {
  Loaded l;
  EXPECT_EQ(id_of(find_name_CODE_PARAM_SHEET("ひらけごま")), 7);  // two rows share it
  // A text that is only the start of a stored name and one that runs on past it must both miss, so
  // the comparison has to reach the end of both texts.
  EXPECT_EQ(find_name_CODE_PARAM_SHEET("ひらけ"), nullptr);
  EXPECT_EQ(find_name_CODE_PARAM_SHEET("ひらけごまX"), nullptr);
  EXPECT_EQ(id_of(find_name_FORCE_PARAM_SHEET("ファイア")), 1);
  EXPECT_EQ(find_name_FORCE_PARAM_SHEET("ファイ"), nullptr);
  EXPECT_EQ(find_name_FORCE_PARAM_SHEET(""), nullptr);
  EXPECT_EQ(id_of(find_name_ITEM_PARAM_SHEET("火の玉")), 3);
}

TEST(ParamFind, ColonyNamesCompareAsUtf16) {
  Loaded l;
  EXPECT_EQ(id_of(find_name_COLONY_PARAM_SHEET_uni(u"ミラ")), 1);
  EXPECT_EQ(id_of(find_name_COLONY_PARAM_SHEET_uni(u"Ｂｏｂ")), 2);
  EXPECT_EQ(find_name_COLONY_PARAM_SHEET_uni(u"ミ"), nullptr);
  EXPECT_EQ(find_name_COLONY_PARAM_SHEET_uni(u"ミラミラ"), nullptr);

  // A 31-letter name is 31 UTF-16 units: more than a 32-byte buffer holds.
  fresh();
  // The two names differ only in their 31st letter. 31 units take 62 bytes, so a comparison that
  // stopped after 32 bytes would see 16 equal letters and return row 4 instead of 5. The 30-letter
  // text below is the start of both names and must match neither.
  auto bytes = param_pack_build(parse(u8"[colony_param.bin]\nrow\nid = 4\nname = abcdefghijklmnopqrstuvwxyzABCDE\n"
                                      u8"row\nid = 5\nname = abcdefghijklmnopqrstuvwxyzABCDF\n"));
  GuardedImage img(bytes);
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  EXPECT_EQ(id_of(find_name_COLONY_PARAM_SHEET_uni(u"abcdefghijklmnopqrstuvwxyzABCDF")), 5);
  EXPECT_EQ(find_name_COLONY_PARAM_SHEET_uni(u"abcdefghijklmnopqrstuvwxyzABCD"), nullptr);
}

TEST(ParamFind, CommonObjectsByIdRangeAndMoney) {
  Loaded l;
  // Slots in load order: city, world, dungeon, hidden key, rock.
  EXPECT_EQ(param_rows<CMN_PARAM_SHEET_TAG>(cmn_param_sheet[0])->id, 1);
  // The first and last slots are checked, since the finder has to pick the right sheet among
  // several before it looks for the row.
  EXPECT_EQ(param_rows<CMN_PARAM_SHEET_TAG>(cmn_param_sheet[4])->id, 300);
  EXPECT_EQ(id_of(find_CMN_PARAM_SHEET(2)), 2);
  EXPECT_EQ(id_of(find_CMN_PARAM_SHEET(3)), 3);  // last city id + 1: the world sheet
  EXPECT_EQ(id_of(find_CMN_PARAM_SHEET(100)), 100);
  EXPECT_EQ(find_CMN_PARAM_SHEET(5), nullptr);
  EXPECT_EQ(find_CMN_PARAM_SHEET(0), nullptr);
  EXPECT_EQ(find_CMN_PARAM_SHEET(-1), nullptr);
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(find_CMN_PARAM_SHEET(2)), 1500);
  // A row that is not money gives -1, which callers must keep apart from the 0 that row 300 gives.
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(find_CMN_PARAM_SHEET(1)), -1);
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(find_CMN_PARAM_SHEET(4)), 12);
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(find_CMN_PARAM_SHEET(300)), 0);
  // 31 digits saturate instead of overflowing.
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(find_CMN_PARAM_SHEET(3)), 0x7fffffff);
  // A field of 32 digits with no terminator stops at the field's end.
  CMN_PARAM_SHEET_TAG row{};
  // Filling the whole field leaves no zero byte in it, so only the field's size can end the scan.
  std::memset(row.item_name, '1', sizeof row.item_name);
  row.msg = 0x39393939;  // digits right after the field must not be read
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(&row), 0x7fffffff);
  // Eleven bytes are the ten digits and their terminator, which cuts off the '1's left by the fill
  // above. 2147483647 is the largest s32 and equals the saturated result, so the limit itself must
  // come through unchanged.
  std::memcpy(row.item_name, "2147483647", 11);
  EXPECT_EQ(money_check_CMN_PARAM_SHEET_TAG(&row), 2147483647);
}

TEST(ParamFind, EmptySheetFindsNothing) {
  fresh();
  // The first sheet does store a row with id 1 but declares a count of 0, so the search must go by
  // the count and not by what lies in the data.
  auto bytes = param_pack_build(parse(u8"[people_rank_param.bin]\ntag_max = 0\nrow\nid = 1\n"
                                      u8"[sweeper_param.bin]\nrow\nid = 1\n"));
  // The patch has to come before GuardedImage copies the bytes. Entry 1 is the second sheet; its
  // -3 read as an unsigned 16-bit count would be 65533 rows and would run the search into the
  // guard page.
  set_tag_max(bytes, 1, -3);  // a negative count, which the writer refuses
  GuardedImage img(bytes);
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  // Shows that the sheet itself was loaded, so the null results below come from the count and not
  // from a missing sheet.
  ASSERT_NE(people_rank_param_sheet, nullptr);
  EXPECT_EQ(find_PEOPLE_RANK_PARAM_SHEET(1), nullptr);
  EXPECT_EQ(find_SWEEPER_PARAM_SHEET(1), nullptr);
}
