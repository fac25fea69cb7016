// The litter-sweeping game on the writer's square tst05 (twelve spots,
// uids 500..511) with the writer's three litter pieces: the scatter and its
// limits, the restart, the counter's lines, the count, the end and the
// spots' links.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_rand.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "script/scp_minigame.h"
#include "script/scp_subfld.h"
#include "tests/script/scp_test_fixture.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/param_writer.h"
#include "ui/n_field.h"

namespace {
class Gomi : public ScpObjTest {
 protected:
  static inline s32 args_[7];
  _FLD_SLOT slot_{};
  std::vector<u8> pieces_[kGomiKinds];

  void SetUp() override {
    ScpObjTest::SetUp();
    const std::vector<u8> square = map_build(map_sample_tst05());
    void* img = _vq_malloc(u32(square.size()));
    std::memcpy(img, square.data(), square.size());
    slot_.fld = fld_init2(static_cast<_FLD_HDR*>(img), 1);
    ASSERT_NE(slot_.fld, nullptr);
    CurrentFld = &slot_;
    const char* names[kGomiKinds] = {"gomikm", "gomikn", "gomijw"};
    for (s32 k = 0; k < kGomiKinds; ++k) {
      pieces_[k] = map_build(map_sample_gomi(names[k], kGomiCommonId[k], 1, 1, 1));
      gomi_fld[k] = pieces_[k].data();
      gomi_fld_size[k] = s32(pieces_[k].size());
    }
    gomi_start = 0;
    gomi_work = {};
  }
  void TearDown() override {
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    CenterStrListEnd();
    frames(2);
    fld_term_free(slot_.fld);
    CurrentFld = nullptr;
    for (s32 k = 0; k < kGomiKinds; ++k) gomi_fld[k] = nullptr, gomi_fld_size[k] = 0;
    gomi_start = 0;
    gomi_work = {};
    ScpObjTest::TearDown();
  }
  static void start(s32 time, s32 id, s32 id2, s32 norma, s32 a, s32 b, s32 c) {
    const s32 v[7] = {time, id, id2, norma, a, b, c};
    std::memcpy(args_, v, sizeof v);
    run([] { _scp_gomi_start(args_[0], args_[1], args_[2], args_[3], args_[4], args_[5], args_[6]); });
  }
  // Task code to its end, the sub-fields' control pass after each frame as
  // the game runs it.
  static void run(void (*body)()) {
    start_task(body);
    for (int i = 0; i < 20 && !task_done_; ++i) {
      frame();
      ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    }
    ASSERT_TRUE(task_done_);
  }
  static s32 cells() {
    s32 n = 0;
    auto* head = reinterpret_cast<_PRG_CELL*>(&gSystemGrp[SUBFLD_CTRL_LIST]);
    for (_PRG_CELL* c = head->next; c != head; c = c->next) ++n;
    return n;
  }
  _FLD_OBJ& spot(s32 uid) {
    _FLD_MAP* map = slot_.fld->map;
    for (s32 i = 0; i < map->nobj; ++i)
      if (map->obj[i].uid == uid) return map->obj[i];
    ADD_FAILURE() << "no spot " << uid;
    return map->obj[0];
  }
  s32 linked() {
    s32 n = 0;
    for (s32 uid = 500; uid < 512; ++uid) n += spot(uid).user != nullptr;
    return n;
  }
  static s32 placed() { return gomi_work.gomi_max[0] + gomi_work.gomi_max[1] + gomi_work.gomi_max[2]; }
};

// The scatter over the square's spots: one piece a spot at most, only
// spots of the range with the spot's common id, gomi_max counting what was
// really placed; ranges that hold nothing scatter nothing.
TEST_F(Gomi, ScatterPlacesAtMostOnePieceASpot) {
  struct Case {
    const char* what;
    s32 id, id2, a, b, c;
    s32 pieces;
  };
  const Case cases[] = {
      {"all twelve spots, fewer pieces", 500, 511, 5, 2, 1, 8},
      {"more pieces than spots", 500, 511, 20, 5, 5, 12},
      {"a range of 10 holding 6 spots", 506, 515, 6, 2, 2, 6},
      {"uids below the spots", 490, 499, 3, 0, 0, 0},
      {"a reversed range", 511, 500, 3, 3, 3, 0},
      {"a range of one", 503, 503, 3, 0, 0, 1},
      {"nothing wanted", 500, 511, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    game_srand(7);
    start(60, c.id, c.id2, 3, c.a, c.b, c.c);
    EXPECT_EQ(gomi_start, 1) << c.what;
    EXPECT_EQ(placed(), c.pieces) << c.what;
    EXPECT_EQ(cells(), c.pieces) << c.what;
    EXPECT_EQ(linked(), c.pieces) << c.what;
    EXPECT_LE(gomi_work.gomi_max[0], c.a) << c.what;
    EXPECT_LE(gomi_work.gomi_max[1], c.b) << c.what;
    EXPECT_LE(gomi_work.gomi_max[2], c.c) << c.what;
    EXPECT_EQ(gomi_work.time, 60);
    EXPECT_EQ(gomi_work.gomi_norma, 3);
    for (s32 uid = 500; uid < 512; ++uid) {
      const _FLD_OBJ& s = spot(uid);
      if (!s.user) continue;
      EXPECT_TRUE(uid >= c.id && uid <= c.id2) << c.what << " spot " << uid;
      const auto* piece = static_cast<const _FLD_OBJ*>(s.user);
      EXPECT_EQ(piece->id, s.id) << "the piece's walls answer for the spot";
      EXPECT_TRUE(piece->common_id >= 154 && piece->common_id <= 156);
      EXPECT_EQ(std::memcmp(piece->pos, s.pos, sizeof s.pos), 0);
    }
    scp_gomi_end();
    ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    EXPECT_EQ(cells(), 0) << c.what;
    EXPECT_EQ(linked(), 0) << c.what << ": the links go with the pieces";
  }
}

// A start while a game runs ends it first: the old pieces go in the two
// frames it waits and the counters start again.
TEST_F(Gomi, ARestartClearsTheOldPiecesAndCounters) {
  game_srand(3);
  start(60, 500, 511, 3, 6, 3, 3);
  ASSERT_EQ(cells(), 12);
  scp_gomi_get(154);
  scp_gomi_get(156);
  start(30, 500, 505, 1, 2, 0, 0);
  EXPECT_EQ(cells(), 2);
  EXPECT_EQ(linked(), 2);
  EXPECT_EQ(gomi_work.time, 30);
  EXPECT_EQ(gomi_work.gomi_max[0], 2);
  for (s32 k = 0; k < kGomiKinds; ++k) EXPECT_EQ(gomi_work.gomi_c[k], 0);
}

// The counter's lines, byte for byte as the string list is given them
// (Shift-JIS), and what the count does to them: each id its own kind, any
// other id only reprints.
TEST_F(Gomi, TheCounterLinesAndTheCount) {
  gomi_work = GOMI_WORK{60, 7, {0, 0, 0}, {9, 3, 1}};
  struct Get {
    s32 id;
    const char* lines[4];
  };
  // 紙くず　を　%2dコ　以上　拾え！ / 紙くず     　%2d／%2d / 空き缶        　%2d / 宝石         　%2d
  const Get gets[] = {
      {157,
       {"\x8e\x86\x82\xad\x82\xb8\x81\x40\x82\xf0\x81\x40 7\x83\x52\x81\x40\x88\xc8\x8f\xe3\x81\x40\x8f\x45\x82\xa6\x81\x49",
        "\x8e\x86\x82\xad\x82\xb8     \x81\x40 0\x81\x5e 9", "\x8b\xf3\x82\xab\x8a\xca        \x81\x40 0",
        "\x95\xf3\x90\xce         \x81\x40 0"}},
      {154, {nullptr, "\x8e\x86\x82\xad\x82\xb8     \x81\x40 1\x81\x5e 9", nullptr, nullptr}},
      {155, {nullptr, nullptr, "\x8b\xf3\x82\xab\x8a\xca        \x81\x40 1", nullptr}},
      {156, {nullptr, nullptr, nullptr, "\x95\xf3\x90\xce         \x81\x40 1"}},
      {0, {nullptr, "\x8e\x86\x82\xad\x82\xb8     \x81\x40 1\x81\x5e 9", nullptr, nullptr}},
  };
  for (const Get& g : gets) {
    scp_gomi_get(g.id);
    for (s32 n = 0; n < 4; ++n) {
      if (!g.lines[n]) continue;
      char line[kStrListBytes];
      scp_gomi_line(line, n);
      EXPECT_STREQ(line, g.lines[n]) << "id " << g.id << " line " << n;
    }
    ASSERT_NE(str_list_work, nullptr);
    EXPECT_EQ(str_list_work->mode, 2) << "line mode";
    EXPECT_NE(str_list_work->fnt_data[3][0], 0) << "all four lines written";
  }
  EXPECT_EQ(trace_count("gomi counted 157"), 1);
  GOMI_WORK out{};
  scp_gomi_state(&out);
  EXPECT_EQ(std::memcmp(&out, &gomi_work, sizeof out), 0);
  EXPECT_EQ(out.gomi_c[0], 1);
}

// Sweeper rows: each value drawn within its pair (a reversed pair gives its
// lower bound, never a remainder by zero or less), the row's uid range
// taken; a missing row starts nothing.
TEST_F(Gomi, SweeperRowsDrawTheValues) {
  const std::vector<u8> bytes = param_pack_build(param_parse(
      "[sweeper_param.bin]\n"
      "row\nid = 7\ntime = 60 90\nnorma = 2 4\nkami = 3 5\nkan = 1 2\njewel = 1 1\nst = 500\ned = 511\n"
      "row\nid = 8\ntime = 90 60\nnorma = 5 -5\nkami = 4 3\nkan = 0 -1\njewel = 1 0\nst = 500\ned = 505\n",
      "test"));
  void* img = _vq_malloc(u32(bytes.size()));
  std::memcpy(img, bytes.data(), bytes.size());
  param_data_prepare(img, u32(bytes.size()));
  static s32 row_;
  for (s32 seed = 1; seed <= 8; ++seed) {
    game_srand(u32(seed));
    row_ = 7;
    run([] { scp_gomi_start(row_); });
    EXPECT_TRUE(gomi_work.time >= 60 && gomi_work.time <= 90) << gomi_work.time;
    EXPECT_TRUE(gomi_work.gomi_norma >= 2 && gomi_work.gomi_norma <= 4);
    EXPECT_TRUE(placed() >= 5 && placed() <= 8) << placed();
    EXPECT_EQ(gomi_work.gomi_max[2], 1);
    row_ = 8;
    run([] { scp_gomi_start(row_); });
    EXPECT_EQ(gomi_work.time, 90);
    EXPECT_EQ(gomi_work.gomi_norma, 5);
    EXPECT_EQ(gomi_work.gomi_max[0], 4);
    EXPECT_EQ(gomi_work.gomi_max[1], 0);
    EXPECT_EQ(gomi_work.gomi_max[2], 1);
    EXPECT_EQ(linked(), 5);
    for (s32 uid = 506; uid < 512; ++uid) EXPECT_EQ(spot(uid).user, nullptr) << uid;
  }
  const GOMI_WORK before = gomi_work;
  row_ = 9;
  run([] { scp_gomi_start(row_); });
  EXPECT_EQ(std::memcmp(&before, &gomi_work, sizeof before), 0) << "no row, no game";
  param_data_reset();
  _vq_free(img);
}
}  // namespace
