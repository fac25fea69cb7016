// The TV pages on the real start-up and message window, driven frame by
// frame: the channel list's marks and hand-over, the set's number text, its
// scripts (programme 2's first episode, an empty slot), the watched bit
// set when the set has ended, and the dance lessons' move lists.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_tv.h"
#include "tests/game/test_param_fixture.h"
#include "tests/ui/msg_fixture.h"
#include "engine/vq_rand.h"
#include "platform/jx_movie.h"
#include "tools/lib/param_writer.h"
#include "ui/scp_picture.h"
#include "ui/ruv_main.h"

namespace {
class TvPages : public MsgTest {
 public:
  void SetUp() override {
    MsgTest::SetUp();
    // Programme 2 (drama, 10 episodes) and 20 (sports, 5) on the TV sheet.
    const auto sheets = param_test::parse(
        u8"[tv_param.bin]\n"
        u8"row\nid = 2\ntype = 2\nname = 夢\nstory_num = 10\nregional[0] = all\ntxt = 一\ntxt2 = 二\n"
        u8"row\nid = 20\ntype = 5\nname = 球\nstory_num = 5\nregional[0] = all\n"
        u8"row\nid = 9\ntype = 1\nname = 九\nstory_num = 1\nregional[0] = all\n");
    std::vector<u8> entry = param_sheet_bytes(sheets[0]);
    entry.resize(entry.size() + 21 * sizeof(TV_PARAM_SHEET_TAG));  // ids 1..23 reached
    entry[6] = 0, entry[7] = 48;  // stored count: 24 rows
    img_ = std::make_unique<param_test::GuardedImage>(entry);
    init_TV_PARAM_SHEET(img_->data, u32(entry.size()));
    std::memset(row_, 0, sizeof row_);
    std::strcpy(reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row_)->tv_name, "east");
    slot_.map_flag = row_;
    saved_fld_ = CurrentFld;
    CurrentFld = &slot_;
    std::memset(GameEnv.tv_info, 0, sizeof GameEnv.tv_info);
    GameEnv.tv_update_day = 0;
    game_day_set(GameEnv.headline, 2);
    w_ = {};
  }
  void TearDown() override {
    if (w_.sub_ctrl_ts2) TsDoneOne(w_.sub_ctrl_ts2);
    if (w_.sub_ctrl_ts) TsDoneOne(w_.sub_ctrl_ts);
    frame();
    CurrentFld = saved_fld_;
    tv_param_sheet = nullptr;
    MsgTest::TearDown();
  }
  RUV_21_WORK* page() { return w_.sub_ctrl_ts ? static_cast<RUV_21_WORK*>(w_.sub_ctrl_ts->work) : nullptr; }
  RUV_29_WORK* set() { return w_.sub_ctrl_ts2 ? static_cast<RUV_29_WORK*>(w_.sub_ctrl_ts2->work) : nullptr; }
  bool until_input() {
    return frames_until([this] { return page() && page()->proc == 4; });
  }
  // Frames with decide pressed every other frame until the set has ended.
  bool play_out(int max = 3000) {
    for (int i = 0; i < max; ++i) {
      if (!w_.sub_ctrl_ts2) return true;
      frame(i % 2 ? 0x8 : 0);
    }
    return false;
  }
  // Frames with decide pressed every other frame until `done` holds.
  template <class F>
  bool pressing_until(F done, int max = 3000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      frame(i % 2 ? 0x8 : 0);
    }
    return done();
  }
  std::vector<s32> shown(size_t from) {
    std::vector<s32> ids;
    for (const std::string& l : trace_from(from, "msg start ")) ids.push_back(std::stoi(l.substr(10)));
    return ids;
  }
  _RUV_WORK w_{};
  u8 row_[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
  _FLD_SLOT slot_{};
  _FLD_SLOT* saved_fld_ = nullptr;
  std::unique_ptr<param_test::GuardedImage> img_;
};
}  // namespace

// The list in genre order with its marks; deciding plays programme 2's
// first episode (its messages in order, its pictures from the disc's two
// packs), and the episode is marked watched once the set ends.
TEST_F(TvPages, ListPlaysTheEpisodeAndMarksItWatched) {
  w_.sub_ctrl_ts = init_menu_21(&w_);
  ASSERT_TRUE(until_input());
  RUV_21_WORK* p = page();
  ASSERT_EQ(p->num, 3);
  EXPECT_EQ(p->tv_type[0], 9);
  EXPECT_EQ(p->tv_type[1], 2);
  EXPECT_EQ(p->tv_type[2], 20);
  EXPECT_STREQ(p->fnt_ctrl[17]->str, "");  // programme 9 has no text
  for (s32 r = 0; r < 3; ++r) EXPECT_FALSE(p->spr_ctrl[12 + r]->inf.flg & EASY_FADE_OUT) << "row " << r << " unwatched";
  EXPECT_TRUE(p->spr_ctrl[15]->inf.flg & EASY_FADE_OUT) << "an empty row has no mark";
  frame(0, 0, 0x2200);
  EXPECT_EQ(p->row, 1);
  EXPECT_STREQ(p->fnt_ctrl[17]->str, "一");
  EXPECT_STREQ(p->fnt_ctrl[18]->str, "二");
  const size_t from = trace_size();
  frame(0x8);
  ASSERT_TRUE(frames_until([this] { return set() && set()->alpha_scale > 0; }));
  EXPECT_EQ(w_.use_act_type, 2);
  EXPECT_EQ(w_.use_act_no, 1);
  EXPECT_EQ(w_.use_act_mode, 0);
  EXPECT_STREQ(set()->fnt_data, "０１");
  ASSERT_TRUE(play_out());
  const std::vector<s32> want = {851002, 851003, 851004, 851005, 851006, 851007, 851008, 851009, 851010, 851011};
  EXPECT_EQ(shown(from), want);
  // Each picture from the first pack holding it; every step removes the
  // picture before.
  std::vector<std::string> pics;
  for (std::string l : trace_from(from, "tv picture ")) pics.push_back(l.substr(0, l.find(" handle")));
  EXPECT_EQ(pics, (std::vector<std::string>{"tv picture tv_common_003 pack 0", "tv picture tv_cat_dream_001 pack 1",
                                            "tv picture tv_cat_dream_003 pack 1", "tv picture tv_cat_dream_001 pack 1",
                                            "tv picture tv_common_001 pack 0"}));
  EXPECT_EQ(pic_root.next, &pic_root) << "the last picture removed at the close";
  ASSERT_TRUE(frames_until([this] { return page() && page()->proc == 4; }));
  EXPECT_NE(GameEnv.tv_info[2][1] & 0x02000000u, 0u) << "episode 1 watched";
  EXPECT_TRUE(p->spr_ctrl[13]->inf.flg & EASY_FADE_OUT) << "its mark gone";
  // Cancel hands back to the menu.
  frame(0x10);
  ASSERT_TRUE(frames_until([this] { return w_.sub_ctrl_ts == nullptr; }));
}

// An episode without a script shows 999206 and is still marked; news and
// sports show no episode number, a drama its number in full-width digits; a movie episode plays its messages around
// the movie (or without it when it is missing) and the set still ends.
TEST_F(TvPages, EmptySlotAndMovieEpisodes) {
  GameEnv.tv_info[9][0] = 1;
  GameEnv.tv_info[20][0] = 1;
  GameEnv.tv_info[2][0] = 3;
  struct Case {
    s32 row;
    s32 id;
    s32 mode;
    const char* number;
    std::vector<s32> ids;
    std::vector<std::string> pics;  // pictures asked for, in order
  };
  std::vector<s32> third;
  for (s32 n = 24; n <= 35; ++n) third.push_back(851000 + n);
  const Case cases[] = {
      {0, 9, 1, "", {999206}, {}},
      // Drama: "０３"; the episode cut by the rule: pages of three, the
      // programme's pictures in turn, closed on tv_common_001.
      {1, 2, 0, "０３", third,
       {"tv_cat_dream_001 pack 1", "tv_cat_dream_002 missing", "tv_cat_dream_003 pack 1", "tv_cat_dream_004 missing",
        "tv_common_001 pack 0"}},
      {2, 20, 1, "", {869002, 869003, 869004, 869005, 869006, 869007, 869008, 869009, 869010, 869011, 869012}, {}},
  };
  w_.sub_ctrl_ts = init_menu_21(&w_);
  for (const Case& c : cases) {
    ASSERT_TRUE(until_input());
    RUV_21_WORK* p = page();
    while (p->row != c.row) frame(0, 0, 0x2200);
    const size_t from = trace_size();
    frame(0x8);
    ASSERT_TRUE(frames_until([this] { return set() && set()->alpha_scale > 0; }));
    EXPECT_EQ(w_.use_act_mode, c.mode) << c.id;
    EXPECT_STREQ(set()->fnt_data, c.number) << c.id;
    ASSERT_TRUE(play_out()) << c.id;
    EXPECT_EQ(shown(from), c.ids) << c.id;
    std::vector<std::string> pics;
    for (std::string l : trace_from(from, "tv picture ")) pics.push_back(l.substr(11, l.find(" handle") - 11));
    EXPECT_EQ(pics, c.pics) << c.id;
    ASSERT_TRUE(until_input());
    EXPECT_TRUE(tv_watched(c.id, u32(w_.use_act_no))) << c.id << " marked watched";
    if (c.id == 20) {
      const auto movie = trace_from(from, "tv movie ");
      ASSERT_EQ(movie.size(), 1u);  // either of the two, both on the disc
      EXPECT_TRUE(movie[0] == "tv movie movie/tv_tennis01.thp opened" || movie[0] == "tv movie movie/tv_tennis02.thp opened")
          << movie[0];
    }
  }
}

// The set ended from outside (the menu's end runs its done step) while the
// movie plays: the movie is stopped; while a picture shows: it is removed.
TEST_F(TvPages, EndedFromOutsideLeavesNothingOn) {
  GameEnv.tv_info[20][0] = 1;
  w_.sub_ctrl_ts = init_menu_21(&w_);
  ASSERT_TRUE(until_input());
  bool opened = false;
  for (u32 seed = 1; seed <= 8 && !opened; ++seed) {
    while (page()->row != 2) frame(0, 0, 0x2200);
    const size_t from = trace_size();
    game_srand(seed);
    frame(0x8);
    ASSERT_TRUE(frames_until([&] { return set() != nullptr; }));
    ASSERT_TRUE(pressing_until([&] { return !trace_from(from, "tv movie ").empty(); }));
    opened = !trace_from(from, "tv movie movie/tv_tennis01.thp opened").empty();
    if (!opened) {
      ASSERT_TRUE(play_out());
      ASSERT_TRUE(until_input());
      continue;
    }
    ASSERT_NE(set(), nullptr);
    EXPECT_EQ(set()->movie_on, 1);
    TsDoneOne(w_.sub_ctrl_ts2);
    w_.sub_ctrl_ts2 = nullptr;
    EXPECT_EQ(trace_from(from, "tv movie stopped").size(), 1u);
    EXPECT_EQ(tMOVIE_IsPlay(), 0);
  }
  EXPECT_TRUE(opened) << "no seed picked the movie on the disc";
  // Programme 2 ended while its first picture is up.
  TsDoneOne(w_.sub_ctrl_ts);
  w_.sub_ctrl_ts = nullptr;
  w_.sub_ctrl_ts = init_menu_21(&w_);
  ASSERT_TRUE(until_input());
  while (page()->row != 1) frame(0, 0, 0x2200);
  const size_t from = trace_size();
  frame(0x8);
  ASSERT_TRUE(pressing_until([&] { return !trace_from(from, "tv picture ").empty(); }));
  ASSERT_NE(pic_root.next, &pic_root) << "a picture on show";
  ASSERT_NE(set(), nullptr);
  TsDoneOne(w_.sub_ctrl_ts2);
  w_.sub_ctrl_ts2 = nullptr;
  EXPECT_EQ(pic_root.next, &pic_root);
}

// The dance lesson ended from outside while the dancer shows its first
// move: the stage goes, the field the lesson began on is current again with
// its words, the dancer is released and the camera is the one from before.
TEST_F(TvPages, LessonEndedFromOutsidePutsTheFieldBack) {
  slot_.ctrl = 1, slot_.draw = 1;
  std::strcpy(slot_.name, "field");
  _CAMERA before{};
  _CAMERA* const saved_cam = CurrentCamera;
  CurrentCamera = &before;
  w_.use_act_type = 13, w_.use_act_no = 1, w_.use_act_mode = 0;
  const size_t from = trace_size();
  w_.sub_ctrl_ts2 = init_menu_29(&w_);
  ASSERT_TRUE(pressing_until([&] { return !trace_from(from, "tv dance motion 201").empty(); }, 4000));
  EXPECT_EQ(trace_from(from, "tv stage in, dancer shown").size(), 1u);
  ASSERT_NE(CurrentFld, &slot_);
  EXPECT_EQ(CurrentCamera, &set()->cam);
  TsDoneOne(w_.sub_ctrl_ts2);
  w_.sub_ctrl_ts2 = nullptr;
  EXPECT_EQ(CurrentFld, &slot_);
  EXPECT_EQ(NextFld, nullptr);
  EXPECT_EQ(slot_.ctrl, 1);
  EXPECT_EQ(slot_.draw, 1);
  EXPECT_EQ(CurrentCamera, &before);
  EXPECT_EQ(ObjectRoot.next, &ObjectRoot) << "the dancer released";
  EXPECT_EQ(trace_from(from, "map freed map/city/c03/scene010_dance").size(), 1u);
  const auto in = trace_from(from, "tv stage from: "), out = trace_from(from, "tv stage out: ");
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(in[0].substr(15), out[0].substr(14));
  CurrentCamera = saved_cam;
}

// Without the stage's map or the dancer's pack on the disc the lesson's
// messages all play over the set and nothing of the field is touched.
TEST_F(TvPages, LessonWithoutItsStagePlaysItsMessages) {
  for (const char* gone : {"map/city/c03/scene010_dance.map", "btl/2069b.btl"}) {
    const std::filesystem::path f = dir / "disc" / gone, kept = f.string() + ".kept";
    std::filesystem::rename(f, kept);
    w_.use_act_type = 13, w_.use_act_no = 1, w_.use_act_mode = 0;
    const size_t from = trace_size();
    w_.sub_ctrl_ts2 = init_menu_29(&w_);
    ASSERT_TRUE(play_out(4000)) << gone;
    std::filesystem::rename(kept, f);
    std::vector<s32> ids;
    for (s32 n = 2; n <= 18; ++n) ids.push_back(862000 + n);
    EXPECT_EQ(shown(from), ids) << gone;
    EXPECT_EQ(trace_from(from, "tv stage none").size(), 1u) << gone;
    EXPECT_TRUE(trace_from(from, "tv stage in").empty()) << gone;
    EXPECT_EQ(CurrentFld, &slot_) << gone;
    EXPECT_EQ(NextFld, nullptr) << gone;
  }
}

// Lessons 2 to 6 on the disc's stage, one of each kind of move list: moves
// played straight through (2), poses held frozen at their end before the
// idle (4, 6), and the ten frames' pause between an idle and a held pose
// (5). Each lesson starts with the intro pose and the idle; the dancer's
// motions follow its move list, only the held ones and the last are seen
// frozen, and the idle before the pause lasts ten frames longer than the
// later idle whose run is as long (the messages of the same length).
TEST_F(TvPages, LessonsPlayTheirMoveLists) {
  struct Case {
    s32 ep;
    std::vector<s32> motions;
    std::vector<s32> frozen;
  };
  const Case cases[] = {
      {2, {212, 118, 203, 205, 228, 215}, {215}},
      {4, {212, 118, 209, 224, 118, 225}, {224, 225}},
      {5, {212, 118, 227, 118, 227, 118, 225}, {227, 225}},
      {6, {212, 118, 207, 214, 118, 226}, {214, 226}},
  };
  MainFuncInitFlag = 1;  // the field's objects move (their motions advance)
  for (const Case& c : cases) {
    w_.use_act_type = 13, w_.use_act_no = c.ep, w_.use_act_mode = 0;
    const size_t from = trace_size();
    w_.sub_ctrl_ts2 = init_menu_29(&w_);
    std::vector<s32> seen, frozen, lengths;  // motions in turn, those seen frozen, frames of each
    // A key every 16 frames from each move's start: each run read longer
    // than its move, two runs of as many messages read as long.
    for (int i = 0, since = 0; i < 6000 && w_.sub_ctrl_ts2; ++i, ++since) {
      frame(since % 16 == 15 ? 0x8 : 0);
      const _OBJECT* o = set() ? set()->obj : nullptr;
      if (!o || !o->mot || (seen.empty() && o->motnum != 212)) continue;  // its own first motion before the intro
      if (seen.empty() || o->motnum != seen.back()) {
        seen.push_back(o->motnum);
        lengths.push_back(0);
        since = 0;
      }
      ++lengths.back();
      if (o->fspd == 0.0f && (frozen.empty() || frozen.back() != o->motnum)) frozen.push_back(o->motnum);
    }
    ASSERT_EQ(w_.sub_ctrl_ts2, nullptr) << "lesson " << c.ep << " ended";
    std::vector<s32> traced;
    for (const std::string& l : trace_from(from, "tv dance motion ")) traced.push_back(std::stoi(l.substr(16)));
    EXPECT_EQ(traced, c.motions) << "lesson " << c.ep;
    EXPECT_EQ(seen, c.motions) << "lesson " << c.ep;
    EXPECT_EQ(frozen, c.frozen) << "lesson " << c.ep;
    if (c.ep == 5 && lengths.size() == 7) {
      const s32 more = lengths[3] - lengths[5];
      EXPECT_GE(more, 9) << "the pause after the first idle move";
      EXPECT_LE(more, 11) << "the pause after the first idle move";
    }
    EXPECT_EQ(CurrentFld, &slot_) << "lesson " << c.ep;
  }
  MainFuncInitFlag = 0;
}
