// Save slots and banner: the start-up check, save, load and banner machines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/frame_stubs.h"
#include "platform/jx_home.h"
#include "engine/mainloop.h"
#include "engine/vq_fb.h"
#include "engine/vq_msg.h"
#include "sdk/sc.h"
#include "test_record_fixture.h"

namespace {
using Lines = std::vector<std::string>;

std::vector<u8> image_of(const _GAME_ENV& env) { return save_image(env); }
}  // namespace

TEST_F(RecordTest, FreshFlashSavesAndLoadsTheRecordExactly) {
  tNAND_home_dir_name[0] = 0;  // the check reads the identity again
  tNAND_owner_id = 0xffffffffu;
  EXPECT_EQ(startup(), 1);
  EXPECT_STREQ(tNAND_home_dir_name, kNandHomeDir);
  EXPECT_EQ(states(), std::vector<s32>(8, TRECORD_EMPTY));
  EXPECT_EQ(tRECORD_banner_lv, TRECORD_EMPTY);
  EXPECT_EQ(lines(), Lines{"save count 0"});  // no notice
  EXPECT_EQ(tRECORD_flist_buf, nullptr);      // the list is given back

  save_env_mid_game(GameEnv);
  std::vector<u8> written;
  EXPECT_EQ(save(3, &written), 1);
  EXPECT_EQ(get(slot_file(3)), written);
  NANDStatus st;
  ASSERT_EQ(NANDGetStatus(slot_file(3).c_str(), &st), 0);
  EXPECT_EQ(st.permission, 0x30);
  EXPECT_EQ(get(home("banner.bin")).size(), 61600u);
  EXPECT_EQ(lines(1), (Lines{"home ban 1", "home ban 0", "msg start 999030 flg 0", "msg close"}));
  EXPECT_EQ(tRECORD_Saving(), 0);

  std::memset(&LoadGameEnv, 0, sizeof LoadGameEnv);
  EXPECT_EQ(load(3), 1);
  EXPECT_EQ(save_image(LoadGameEnv), written);
  EXPECT_EQ(tRECORD_ExeLoad(), 1);

  // The next check sees the slot with its headline.
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(tRECORD_slot_tbl[3].lv, TRECORD_VALID);
  EXPECT_EQ(std::memcmp(&tRECORD_slot_tbl[3].headline, &LoadGameEnv.headline, sizeof LoadGameEnv.headline), 0);
  EXPECT_EQ(tRECORD_banner_lv, TRECORD_VALID);
  EXPECT_EQ(tRECORD_GetSaveDataPresence(), 1);
}

TEST_F(RecordTest, SlotFilesOfAnyOtherSizeAreNotLoaded) {
  startup();
  save_env_fresh(GameEnv);
  auto img = save_image(GameEnv);
  for (size_t size : {size_t{17407}, size_t{17409}, size_t{0}, size_t{64}}) {
    SCOPED_TRACE(size);
    auto bytes = img;
    bytes.resize(size, 0x5a);
    put(slot_file(0), bytes);
    std::memset(&LoadGameEnv, 0x77, sizeof LoadGameEnv);
    size_t from = lines().size();
    EXPECT_EQ(load(0), -1);
    EXPECT_EQ(lines(from), (Lines{"msg start 999032 flg 0", "msg close"}));
    // The failure stays: a caller asking again is not told the slot is loaded.
    EXPECT_EQ(tRECORD_ExeLoad(), -1);
    EXPECT_EQ(tRECORD_ExeLoad(), -1);
    const u8* p = reinterpret_cast<const u8*>(&LoadGameEnv);
    EXPECT_TRUE(std::all_of(p, p + sizeof LoadGameEnv, [](u8 b) { return b == 0x77; }));
  }
  EXPECT_EQ(load(5), -1);  // no file at all
}

TEST_F(RecordTest, BrokenSlotsAreDeletedHighestFirstThenListedAgain) {
  startup();  // home identity
  put_valid(0, 1);
  for (int s : {1, 4, 6}) put(slot_file(s), std::vector<u8>(10, 1));  // too short for a headline
  answer({"A"});  // yes: delete them
  tRECORD_StartSttup();
  std::vector<int> deleted;
  auto alive = [&] {
    std::vector<int> r;
    for (int s : {1, 4, 6}) if (exists(slot_file(s))) r.push_back(s);
    return r;
  };
  // Each step sees what the flash queue deleted since the step before.
  std::vector<int> before = alive();
  EXPECT_EQ(run([&] {
    for (int s : before)
      if (!exists(slot_file(s))) deleted.push_back(s);
    before = alive();
    return tRECORD_ExeSttup();
  }), 1);
  EXPECT_EQ(deleted, (std::vector<int>{6, 4, 1}));
  EXPECT_EQ(states(), (std::vector<s32>{2, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(lines(1), (Lines{"save count 1", "msg start 999016 flg 0", "msg choice 2 words -> 1", "save count 1"}));

  // Answering no keeps them and classifies them as broken.
  for (int s : {2, 5}) put(slot_file(s), std::vector<u8>(10, 1));
  answer({"UA"});
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(states(), (std::vector<s32>{2, 1, 3, 1, 1, 3, 1, 1}));
  EXPECT_TRUE(exists(slot_file(2)));
}

TEST_F(RecordTest, RoomForThreeOfEightFiles) {
  startup();
  room(4 + 3 * 2, 100);  // banner (4 blocks) and three slot files (2 each)
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(states(), (std::vector<s32>{1, 1, 1, 4, 4, 4, 4, 4}));
  EXPECT_EQ(tRECORD_banner_lv, TRECORD_EMPTY);
  EXPECT_EQ(lines(1), Lines{"save count 0"});
}

TEST_F(RecordTest, NoRoomButAValidSaveFinishesWithoutNotice) {
  startup();
  put_valid(2, 4);
  room(0, 0);
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(states(), (std::vector<s32>{4, 4, 2, 4, 4, 4, 4, 4}));
  EXPECT_EQ(tRECORD_banner_lv, TRECORD_NOROOM);
  EXPECT_EQ(lines(1), Lines{"save count 4"});
  EXPECT_EQ(tRECORD_GetSavePossible(), 1);
}

TEST_F(RecordTest, NoRoomAtAllOffersToStartWithoutSaving) {
  startup();
  room(1, 100);
  // First answer "start without saving", then "no" at the question whether
  // to go on without saving: the space notice comes again; then yes.
  // The box starts on its last word: up once for the first.
  answer({"UA", "UA", "UA", "A"});
  tRECORD_StartSttup2();
  static bool faded, seen;
  faded = seen = false;
  each_frame_ = [] {
    if (msg_work && !seen) faded = FadeEnv != nullptr, seen = true;
  };
  EXPECT_EQ(run(tRECORD_ExeSttup), 1);
  EXPECT_EQ(tRECORD_GetSavePossible(), 0);
  EXPECT_TRUE(faded);  // the screen was faded before the first notice
  Lines want = {"save count 0", "msg start 999006 flg 0", "msg start 999007 flg 0", "msg choice 2 words -> 0",
                "msg start 999014 flg 0", "msg choice 2 words -> 0", "msg start 999006 flg 0",
                "msg start 999007 flg 0", "msg choice 2 words -> 0", "msg start 999014 flg 0",
                "msg choice 2 words -> 1"};
  EXPECT_EQ(lines(1), want);
  EXPECT_EQ(gNum[12][0], 0xFF10 | 2);  // (61600 + 262144 + 8191) / 131072 = 2 blocks
  EXPECT_EQ(gNum[12][1], 0);

  // Too few files rather than blocks: the file notices.
  room(100, 0);
  answer({"UA", "A"});
  EXPECT_EQ(startup(), 1);
  EXPECT_TRUE(shown("msg start 999010 flg 0"));
  EXPECT_TRUE(shown("msg start 999011 flg 0"));
}

// Any answer but the first, a cancel included, at the question after the
// space or file notices returns to the console menu.
TEST_F(RecordTest, EveryOtherAnswerReturnsToTheConsoleMenu) {
  startup();
  struct Case {
    u32 blocks, files;
    const char* keys;
  };
  for (const Case& c : {Case{1, 100, "A"}, Case{1, 100, "B"}, Case{100, 0, "A"}, Case{100, 0, "B"},
                        Case{100, 0, "UUA"}}) {
    room(c.blocks, c.files);
    answer({c.keys});
    EXPECT_EXIT(startup(), testing::ExitedWithCode(GH_EXIT_MENU), "") << c.blocks << " " << c.keys;
  }
}

TEST_F(RecordTest, DamagedFlashStopsWithItsNotice) {
  startup();
  put_valid(1, 1);
  nand_test_inject(NandOp::Open, NAND_RESULT_CORRUPT);
  tRECORD_StartSttup();
  EXPECT_EQ(run(tRECORD_ExeSttup, 300), 0);  // waits for ever
  EXPECT_EQ(lines(1), (Lines{"msg start 999004 flg 0", "msg close"}));
}

TEST_F(RecordTest, OtherFailuresOfferToGoOnWithoutSaving) {
  startup();
  nand_test_inject(NandOp::ReadDir, NAND_RESULT_ECC_CRIT);
  answer({"A"});
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(lines(1), (Lines{"msg start 999002 flg 0", "msg close", "msg start 999014 flg 0",
                             "msg choice 2 words -> 1"}));
  EXPECT_EQ(tRECORD_GetSavePossible(), 0);
}

TEST_F(RecordTest, NewestSlotAndSlotStates) {
  for (auto& s : tRECORD_slot_tbl) s = {};
  u32 counters[3] = {5, 9, 9};
  for (int i = 0; i < 3; ++i) {
    tRECORD_slot_tbl[i].lv = TRECORD_VALID;
    tRECORD_slot_tbl[i].headline.save_cnt = counters[i];
    tRECORD_slot_tbl[i].headline.playtime = 100;
  }
  EXPECT_EQ(tRECORD_GetNewSaveDataCount(), 1);
  EXPECT_TRUE(shown("save count 9"));
  tRECORD_slot_tbl[7].headline.save_cnt = 0x80000000u;  // unsigned compare
  EXPECT_EQ(tRECORD_GetNewSaveDataCount(), 7);
  for (auto& s : tRECORD_slot_tbl) s = {};
  EXPECT_EQ(tRECORD_GetNewSaveDataCount(), 0);

  // A valid slot whose play time is 0 counts as empty.
  tRECORD_slot_tbl[4].lv = TRECORD_VALID;
  EXPECT_EQ(tRECORD_GetSlotState(4), TRECORD_EMPTY);
  EXPECT_EQ(tRECORD_GetSaveDataPresence(), 0);
  tRECORD_slot_tbl[4].headline.playtime = 1;
  EXPECT_EQ(tRECORD_GetSaveDataPresence(), 1);
  tRECORD_slot_tbl[4] = {TRECORD_BROKEN, {}};
  EXPECT_EQ(tRECORD_GetSaveDataPresence(), 1);
  EXPECT_EQ(tRECORD_GetSlotState(8), 0);
  EXPECT_EQ(tRECORD_GetSlotState(-1), 0);
  EXPECT_EQ(tRECORD_GetSlotDat(8), nullptr);
  EXPECT_EQ(tRECORD_GetSlotDat(0), &tRECORD_slot_tbl[0]);
}

TEST_F(RecordTest, OnlySlotNamesCountInTheTable) {
  startup();
  for (const char* n : {"tavrin_usr08", "tavrin_usr42", "tavrin_usr99", "tavrin_usr1", "other"})
    put(home(n), image_of(GameEnv));
  put_valid(7, 3);
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(states(), (std::vector<s32>{1, 1, 1, 1, 1, 1, 1, 2}));
}

TEST_F(RecordTest, BannerIconCounts) {
  struct { s32 size; s32 icons; } cases[] = {
      {61600, 8}, {24736 + 4608, 1}, {24736 + 4608 - 1, 0}, {24736 + 4608 + 100, 1},
      {24736 + 7 * 4608 + 4607, 7}, {61601, 0}, {0, 0}, {-5, 0}, {24736, 0},
  };
  for (auto c : cases) EXPECT_EQ(tRECORD_BannerIcons(c.size), c.icons) << c.size;
}

TEST_F(RecordTest, BannerWrittenForOneAndEightIcons) {
  startup();
  for (u32 icons : {1u, 8u}) {
    SCOPED_TRACE(icons);
    auto src = banner_source_build("Tavrin", "旅のきろく", icons, 0x0aaa);
    set_banner_source(src);
    NANDDelete(home("banner.bin").c_str());
    tRECORD_banner_exe_lv = 0;
    ASSERT_EQ(run(tRECORD_ExeBannerSave), 1);
    auto out = get(home("banner.bin"));
    ASSERT_EQ(out.size(), NANDBannerSize(icons));
    const auto* b = reinterpret_cast<const NANDBanner*>(out.data());
    EXPECT_EQ(b->signature.get(), NAND_BANNER_SIGNATURE);
    EXPECT_EQ(b->iconSpeed.get(), 0x0aaa);
    EXPECT_EQ(b->comment[0][0].get(), u'T');
    EXPECT_EQ(b->comment[0][6].get(), 0);
    EXPECT_EQ(b->comment[1][0].get(), u'旅');
    EXPECT_EQ(b->comment[1][4].get(), u'く');
    EXPECT_EQ(b->comment[1][5].get(), 0);
    EXPECT_TRUE(std::equal(out.begin() + 160, out.end(), src.begin() + 160));
  }
}

TEST_F(RecordTest, BannerCommentsAreCutAndOddSourcesSkipped) {
  startup();
  // Texts of 64 bytes with no terminator: 31 units and a terminator.
  auto src = banner_source_build("", "", 2, 1);
  std::memset(&src[32], 'A', 64);
  std::memset(&src[96], 'B', 64);
  set_banner_source(src);
  tRECORD_banner_exe_lv = 0;
  ASSERT_EQ(run(tRECORD_ExeBannerSave), 1);
  auto out = get(home("banner.bin"));
  ASSERT_EQ(out.size(), NANDBannerSize(2));
  const auto* b = reinterpret_cast<const NANDBanner*>(out.data());
  EXPECT_EQ(b->comment[0][30].get(), u'A');
  EXPECT_EQ(b->comment[0][31].get(), 0);
  EXPECT_EQ(b->comment[1][30].get(), u'B');
  EXPECT_EQ(b->comment[1][31].get(), 0);

  // Sources of no valid icon count, or none at all: nothing is written.
  for (size_t size : {size_t{24736 + 4607}, size_t{61601}, size_t{0}}) {
    SCOPED_TRACE(size);
    NANDDelete(home("banner.bin").c_str());
    auto s = banner_source_build("T", "S", 8, 1);
    s.resize(size);
    set_banner_source(s);
    tRECORD_banner_exe_lv = 0;
    EXPECT_EQ(run(tRECORD_ExeBannerSave), 1);
    EXPECT_FALSE(exists(home("banner.bin")));
  }
  std::filesystem::remove(disc_ + "/" + TRECORD_BANNER_SOURCE);
  set_banner_source({});
  std::filesystem::remove(disc_ + "/" + TRECORD_BANNER_SOURCE);
  tRECORD_banner_org_size = static_cast<s32>(FsGetSize(TRECORD_BANNER_SOURCE));
  tRECORD_banner_exe_lv = 0;
  EXPECT_EQ(run(tRECORD_ExeBannerSave), 1);
  EXPECT_FALSE(exists(home("banner.bin")));
}

TEST_F(RecordTest, ASlotWithoutRoomEndsTheSaveWithANotice) {
  startup();
  room(4 + 2, 100);  // banner and one file
  EXPECT_EQ(startup(), 1);
  ASSERT_EQ(tRECORD_slot_tbl[5].lv, TRECORD_NOROOM);
  size_t from = lines().size();
  EXPECT_EQ(save(5), 1);
  EXPECT_EQ(lines(from), (Lines{"msg start 999002 flg 0", "msg close"}));
  EXPECT_FALSE(exists(slot_file(5)));
  EXPECT_EQ(save(-1), 1);  // a slot outside the table ends the same way
  EXPECT_EQ(save(8), 1);
}

// A directory under a slot's name is no usable slot: it is listed as broken,
// and a save there is refused once, whether the directory was there at the
// check or appeared after it (the write fails, the check runs again and
// finds it). Answering no keeps it.
TEST_F(RecordTest, ADirectoryUnderASlotNameIsBrokenAndRefusesTheSaveOnce) {
  startup();
  std::filesystem::create_directory(host(slot_file(4)));
  std::filesystem::create_directory(host(home("banner.bin")));
  answer({"UA"});
  EXPECT_EQ(startup(), 1);
  EXPECT_EQ(states(), (std::vector<s32>{1, 1, 1, 1, 3, 1, 1, 1}));
  EXPECT_EQ(tRECORD_banner_lv, TRECORD_BROKEN);
  EXPECT_EQ(tRECORD_GetSlotState(4), TRECORD_BROKEN);
  save_env_fresh(GameEnv);
  size_t from = lines().size();
  EXPECT_EQ(save(4), 1);
  EXPECT_EQ(lines(from), (Lines{"msg start 999002 flg 0", "msg close"}));

  std::filesystem::remove(host(slot_file(4)));
  std::filesystem::remove(host(home("banner.bin")));
  ASSERT_EQ(startup(), 1);
  ASSERT_EQ(tRECORD_slot_tbl[5].lv, TRECORD_EMPTY);
  std::filesystem::create_directory(host(slot_file(5)));
  answer({"UA", "UA"});  // write again; keep the broken slot
  from = lines().size();
  EXPECT_EQ(save(5), 1);
  EXPECT_EQ(lines(from), (Lines{"home ban 1", "home ban 0", "msg start 999028 flg 0", "msg close",
                                "msg start 999022 flg 0", "msg choice 2 words -> 0", "save count 0",
                                "msg start 999016 flg 0", "msg choice 2 words -> 0", "msg start 999002 flg 0",
                                "msg close"}));
  EXPECT_TRUE(std::filesystem::is_directory(host(slot_file(5))));
}

// A write that fails, falls short or moves nothing at all is a failure.
class FailedWrite : public RecordTest, public testing::WithParamInterface<s32> {};
INSTANTIATE_TEST_SUITE_P(Codes, FailedWrite, testing::Values(NAND_RESULT_ECC_CRIT, 4096, 0));

TEST_P(FailedWrite, IsRetriedAfterANewCheck) {
  startup();
  save_env_fresh(GameEnv);
  ASSERT_EQ(save(0), 1);
  auto before = get(slot_file(0));
  save_env_mid_game(GameEnv);
  size_t from = lines().size();
  nand_test_inject(NandOp::Write, GetParam());
  answer({"UA"});  // 999022: do not give up
  tRECORD_StartSave2(0);
  // Run frame by frame: after the failure the old file is still whole.
  bool checked = false;
  std::vector<u8> written;
  s32 r = run([&] {
    if (tRECORD_save_exe_lv == 11) {
      EXPECT_EQ(get(slot_file(0)), before);
      checked = true;
    }
    if (tRECORD_save_exe_lv == 9) written = save_image(GameEnv);
    return tRECORD_ExeSave();
  });
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(get(slot_file(0)), written);
  EXPECT_EQ(lines(from), (Lines{"home ban 1", "home ban 0", "msg start 999028 flg 0", "msg close",
                                "msg start 999022 flg 0", "msg choice 2 words -> 0", "save count 1", "home ban 1",
                                "home ban 0", "msg start 999030 flg 0", "msg close"}));
}

// A flash that refuses every write: after each failure the player is asked
// whether to give up; "no" writes again, "yes" ends the save unwritten with
// the old file whole.
TEST_F(RecordTest, AWriteThatKeepsFailingEndsWhenThePlayerGivesUp) {
  startup();
  save_env_fresh(GameEnv);
  ASSERT_EQ(save(0), 1);
  const auto before = get(slot_file(0));
  save_env_mid_game(GameEnv);
  each_frame_ = [] { nand_test_inject(NandOp::Write, NAND_RESULT_ECC_CRIT); };
  answer({"UA", "UA", "A"});
  const size_t from = lines().size();
  EXPECT_EQ(save(0), 1);
  EXPECT_EQ(get(slot_file(0)), before);
  const auto l = lines(from);
  EXPECT_EQ(std::count(l.begin(), l.end(), "msg start 999028 flg 0"), 3);
  EXPECT_EQ(std::count(l.begin(), l.end(), "msg start 999022 flg 0"), 3);
  EXPECT_EQ(std::count(l.begin(), l.end(), "msg start 999030 flg 0"), 0);
}

// Saving over a slot file longer than the record leaves exactly the record,
// which loads again.
TEST_F(RecordTest, SavingOverALongerSlotFileLeavesExactlyTheRecord) {
  startup();
  save_env_fresh(GameEnv);
  auto longer = save_image(GameEnv);
  longer.resize(longer.size() + 5000, 0x5a);
  put(slot_file(2), longer);
  ASSERT_EQ(startup(), 1);
  ASSERT_EQ(tRECORD_slot_tbl[2].lv, TRECORD_VALID);
  save_env_mid_game(GameEnv);
  std::vector<u8> written;
  ASSERT_EQ(save(2, &written), 1);
  EXPECT_EQ(get(slot_file(2)), written);
  std::memset(&LoadGameEnv, 0, sizeof LoadGameEnv);
  EXPECT_EQ(load(2), 1);
  EXPECT_EQ(save_image(LoadGameEnv), written);
}

TEST_F(RecordTest, OutOfSpaceWhileWritingStopsWithItsNotice) {
  startup();
  nand_test_inject(NandOp::Write, NAND_RESULT_MAXFILES);
  size_t from = lines().size();
  tRECORD_StartSave2(0);
  EXPECT_EQ(run(tRECORD_ExeSave, 300), 0);
  EXPECT_EQ(lines(from), (Lines{"home ban 1", "home ban 0", "msg start 999036 flg 0"}));
  EXPECT_EQ(tRECORD_Saving(), 0);
}

TEST_F(RecordTest, SavingSwitchedOff) {
  startup();
  tRECORD_save_enable_flg = 0;
  // No to "check again", yes to "give up saving".
  answer({"UA", "A"});
  size_t from = lines().size();
  EXPECT_EQ(save(0), 1);
  EXPECT_EQ(lines(from), (Lines{"msg start 999020 flg 0", "msg choice 2 words -> 0", "msg start 999022 flg 0",
                                "msg choice 2 words -> 1", "msg close"}));
  EXPECT_FALSE(exists(slot_file(0)));
  // Yes to "check again" runs the check, but saving stays off until the
  // next start of the system: the question comes again.
  answer({"A", "UA", "A"});
  from = lines().size();
  EXPECT_EQ(save(0), 1);
  EXPECT_EQ(lines(from), (Lines{"msg start 999020 flg 0", "msg choice 2 words -> 1", "save count 0",
                                "msg start 999020 flg 0", "msg choice 2 words -> 0", "msg start 999022 flg 0",
                                "msg choice 2 words -> 1", "msg close"}));
  EXPECT_FALSE(exists(slot_file(0)));
}


// A reset or power-off pressed while a slot file is written is held until the
// save has ended and acted on at the end of the first frame after it.
TEST_F(RecordTest, ResetAndPowerOffWaitForTheSaveToEnd) {
  struct Case { const char* what; u8* pressed; int code; };
  const Case cases[] = {{"reset", &reset_called, GH_EXIT_RESTART}, {"power", &power_called, GH_EXIT_POWER_OFF}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          startup();
          save_env_mid_game(GameEnv);
          tHOME_init_flag = 1;  // the home-button layer is set up
          tRECORD_StartSave2(3);
          static bool held;
          static u8* pressed;
          held = false;
          pressed = c.pressed;
          run([] {
            const s32 r = tRECORD_ExeSave();
            if (tRECORD_Saving()) {
              if (!held) std::fprintf(stderr, "held while saving\n");
              *pressed = 1;
              held = true;
            } else if (held) {
              std::fprintf(stderr, "save ended\n");
            }
            return r;
          });
          std::fprintf(stderr, "not acted on\n");
          std::exit(0);
        },
        testing::ExitedWithCode(c.code), "held while saving\n(.|\n)*save ended\n$")
        << c.what;
  }
}
