// The menu task on the real start-up (menu pack, parameter sheets, message
// window): its modes and sounds, the field's pause, the top menu's
// availability and carousel, the refusals, and the status pages 09 and 01.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include "game/obj.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "tests/ui/msg_fixture.h"
#include "ui/ruv_01.h"
#include "ui/ruv_04.h"
#include "ui/ruv_08.h"
#include "ui/ruv_09.h"
#include "ui/ruv_common.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/ruv_pages.h"
#include "ui/ruv_main.h"

namespace {
constexpr u32 kMainDecide = 0x8, kMainCancel = 0x10, kMainRight = 0x8800, kMainDown = 0x2200;

class RuvMenu : public MsgTest {
 public:
  size_t from = 0;
  void SetUp() override {
    MsgTest::SetUp();
    ruv_main_test_reset();
    ruv_common_test_reset();
    party({1, 2, 3});
    from = trace_size();
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    frame();
    MsgTest::TearDown();
  }
  static void party(std::initializer_list<s32> ids) { party_of(ids); }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
  // The field menu opened and run `frames` frames (on the top menu).
  static _RUV_WORK* top_menu(int frames = 5) {
    StartRUV(0);
    for (int i = 0; i < frames; ++i) frame();
    return work();
  }
  // A page started on the menu as its state 3 starts one (state 4 waits).
  static void run_page(_RUV_WORK* w, _TsSys* page) {
    w->sub_ctrl_ts = page;
    w->flg |= RUV_FLG_PAGE;
    w->proc = 4;
  }
  // Lines from the start of the test that begin with prefix.
  std::vector<std::string> lines(const std::string& prefix) { return trace_from(from, prefix); }
  int count(const std::string& line) {
    const auto l = lines(line);
    return int(std::count(l.begin(), l.end(), line));
  }
  bool has(const std::string& line) { return count(line) > 0; }
  // Frames until the record says closed, at most max.
  static bool closes(ruv_ret_work* r, int max = 200, u32 trg = 0) {
    for (int i = 0; i < max && r->ret == 0; ++i) frame(trg);
    return r->ret == 1;
  }
};

// A direct mode runs its page and closes; the field menu's opening and
// closing sounds only outside the battle modes; no top-menu input.
TEST_F(RuvMenu, DirectModesRunTheirPageAndCloseWithOrWithoutSounds) {
  struct Case {
    s32 mode;
    const char* page;
    bool sounds;
    u32 trg;  // what closes the page: nothing for a stand-in
  };
  for (const Case& c : {Case{0x21, "menu page 22 start shop 1", true, kMainCancel}, Case{2, "menu page 03b start 0", false, kMainCancel},
                        Case{3, "menu page 02b start 0", false, kMainCancel}, Case{5, "menu page 05b start 0", false, kMainCancel}}) {
    from = trace_size();
    ruv_ret_work* r = StartBattleMenu(c.mode, 0);
    frame(kMainRight, 0, kMainRight | kMainDown);  // the top menu takes no input in a direct mode
    ASSERT_TRUE(closes(r, 200, c.trg)) << c.mode;
    EXPECT_EQ(count(c.page), 1) << c.mode;
    EXPECT_EQ(has("se play 85"), c.sounds) << c.mode;
    EXPECT_EQ(has("se play 86"), c.sounds) << c.mode;
    EXPECT_FALSE(has("se play 80")) << c.mode;
    frame();
    EXPECT_EQ(ruv_ts, nullptr);
  }
}

// Within 15 frames the field is never paused; from the 15th frame it is,
// and closing undoes it.
TEST_F(RuvMenu, OpeningAndClosingWithin15FramesNeverPauses) {
  ruv_ret_work* r = StartRUV(0);
  for (int i = 0; i < 10; ++i) {
    frame();
    EXPECT_EQ(GameFlag & GAME_FLAG_MENU, 0u) << i;
  }
  frame(kMainCancel);
  ASSERT_TRUE(closes(r));
  EXPECT_FALSE(has("menu pause on"));
  EXPECT_EQ(count("se play 85"), 1);
  EXPECT_EQ(count("se play 86"), 1);

  from = trace_size();
  r = StartRUV(0);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_NE(GameFlag & GAME_FLAG_MENU, 0u);
  EXPECT_EQ(count("menu pause on"), 1);
  frame(kMainCancel);
  ASSERT_TRUE(closes(r));
  EXPECT_EQ(GameFlag & GAME_FLAG_MENU, 0u);
  EXPECT_EQ(count("menu pause off"), 1);
}

// The pause comes on the frame after 15 whole frames have run since the
// start (the 16th run of the menu task), once.
TEST_F(RuvMenu, ThePauseWaitsForFifteenWholeFrames) {
  struct Case {
    int frames;
    bool paused;
  };
  for (const Case& c : {Case{14, false}, Case{15, false}, Case{16, true}, Case{17, true}}) {
    SCOPED_TRACE(c.frames);
    from = trace_size();
    StartRUV(0);
    for (int i = 0; i < c.frames; ++i) frame();
    EXPECT_EQ((GameFlag & GAME_FLAG_MENU) != 0, c.paused);
    EXPECT_EQ(count("menu pause on"), c.paused ? 1 : 0);
    DestRUV();
    frame();
  }
}

// Ended from outside after the pause began, the menu still undoes it.
TEST_F(RuvMenu, DestRuvAtFrame20LeavesTheFieldRunning) {
  ruv_ret_work* r = StartRUV(0);
  for (int i = 0; i < 20; ++i) frame();
  ASSERT_TRUE(has("menu pause on"));
  DestRUV();
  EXPECT_EQ(r->ret, 1);
  EXPECT_EQ(ruv_ts, nullptr);
  EXPECT_EQ(count("menu pause off"), 1);
  EXPECT_EQ(GameFlag & GAME_FLAG_MENU, 0u);
  EXPECT_TRUE(has("SetBtl2DDrawFlg -1"));
}

// Over a battle (which holds the field's objects and scripts until it ends)
// the menu hides the objects and shows them again without touching what the
// battle saved, and leaves the scene's script tasks as the battle holds
// them; in the field it pauses and resumes them.
TEST_F(RuvMenu, OverABattleTheBattlesHoldOnTheFieldStays) {
  ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
  _OBJECT* o = obj_create(1);
  ASSERT_NE(o, nullptr);
  _TsSys script{};
  o->tp_scp = &script;
  for (const bool battle : {true, false}) {
    SCOPED_TRACE(battle ? "battle" : "field");
    o->stat = OBJ_STAT_VISIBLE | OBJ_STAT_PARTY;
    o->stat_tmp = OBJ_STAT_PARTY;  // as the battle saved the field's object
    script.status = battle ? TS_ST_PAUSED : 0;
    if (battle) GameFlag |= GAME_FLAG_BATTLE_SCENE;
    ruv_ret_work* r = StartRUV(0);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(o->stat & OBJ_STAT_VISIBLE, 0u);
    EXPECT_EQ(script.status & TS_ST_PAUSED, u32(TS_ST_PAUSED));
    frame(kMainCancel);
    ASSERT_TRUE(closes(r));
    EXPECT_EQ(o->stat, u32(OBJ_STAT_VISIBLE | OBJ_STAT_PARTY));
    EXPECT_EQ(script.status & TS_ST_PAUSED, battle ? u32(TS_ST_PAUSED) : 0u);
    if (battle) EXPECT_EQ(o->stat_tmp, u32(OBJ_STAT_PARTY)) << "the battle's saved stat";
    GameFlag &= ~GAME_FLAG_BATTLE_SCENE;
  }
  o->tp_scp = nullptr;
}

// The member a page shows first: opt's index in the party, -1 when opt is
// not in it, 0 for opt 0; party entries outside 1..19 are no members.
TEST_F(RuvMenu, TheViewedMemberAndThePartyList) {
  struct Case {
    std::initializer_list<s32> ids;
    s32 opt, num, view;
  };
  for (const Case& c : {Case{{1}, 2, 1, -1}, Case{{1, 3}, 3, 2, 1}, Case{{2, 3}, 0, 2, 0}}) {
    party(c.ids);
    StartRUV(c.opt);
    ASSERT_NE(work(), nullptr);
    EXPECT_EQ(work()->party_num, c.num);
    EXPECT_EQ(work()->view_party_no, c.view);
    DestRUV();
  }
  GameEnv.party_id[0] = 20, GameEnv.party_id[1] = -1, GameEnv.party_id[2] = 2;
  StartRUV(0);
  EXPECT_EQ(work()->party_num, 1);
  EXPECT_EQ(work()->party_id[0], 2);
}

// Category 4 takes the held cards in the table's order, closed up; holding
// right from category 3 reaches 4, then 0, and stops there.
TEST_F(RuvMenu, CardsListedInOrderAndHeldRightStopsAtCategory0) {
  GameEnv.item[250] = 1;
  GameEnv.item[248] = 1;
  StartRUV(0);
  frame();
  EXPECT_STREQ(ruv_font_main_set[4][1].name, "ことば辞典");
  EXPECT_STREQ(ruv_font_main_set[4][2].name, "レゾネ");
  EXPECT_STREQ(ruv_font_main_set[4][3].name, "");
  EXPECT_EQ(init_func_info[4][1].func, init_menu_34);
  EXPECT_STREQ(ruv_font_main_set[1][4].name, "");  // no hover board held: no "のりもの"
  frame();
  for (int i = 0; i < 3; ++i) frame(kMainRight, kMainRight, kMainRight);
  ASSERT_EQ(work()->cat, 3);
  std::vector<s32> cats;
  for (int i = 0; i < 4; ++i) {
    frame(0, kMainRight, kMainRight);
    cats.push_back(work()->cat);
  }
  EXPECT_EQ(cats, (std::vector<s32>{4, 0, 0, 0}));
}

// A turn slides the carousel: each title slot (with its entry titles)
// moves 122 pixels towards its new place, and the slot that wraps round
// comes in from beyond the edge filled with the category it now shows.
TEST_F(RuvMenu, TheCarouselSlidesOneSlotAndTheWrappedSlotComesInFromTheEdge) {
  StartRUV(0);
  frame();
  frame();
  _RUV_WORK* w = work();
  ASSERT_NE(w, nullptr);
  // The title font showing a category's name.
  auto title = [&](const char* name) -> _EASY_FNT* {
    for (_EASY_FNT* f : w->fnt_ctrl)
      if (f && f->str && std::string(f->str) == name) return f;
    return nullptr;
  };
  _EASY_FNT* work_title = title("仕事と道具");  // category 1, right of the current
  ASSERT_NE(work_title, nullptr);
  EXPECT_EQ(work_title->inf.pos[0], 198.0f + 122.0f);
  const s32 slot = s32(std::find(std::begin(w->fnt_ctrl), std::end(w->fnt_ctrl), work_title) - std::begin(w->fnt_ctrl));
  frame(kMainRight, kMainRight, kMainRight);
  frame();
  ASSERT_EQ(w->cat, 1);
  EXPECT_EQ(title("仕事と道具"), work_title);  // the same slot, on its way
  EXPECT_LT(work_title->inf.pos[0], 320.0f);
  EXPECT_GT(work_title->inf.pos[0], 198.0f);
  EXPECT_EQ(work_title->inf.alpha_max, 255.0f);
  _EASY_FNT* wrapped = title("基本能力");  // was on the left, now wrapped to the far right
  ASSERT_NE(wrapped, nullptr);
  EXPECT_GT(wrapped->inf.pos[0], 198.0f + 4 * 122.0f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(work_title->inf.pos[0], 198.0f);
  // Its entry titles and icons came along: each icon (20 pixels) ends
  // before its title begins, 22 pixels left of the slot's x.
  const _EASY_SPR* icon = w->spr_ctrl2[slot * RUV_ENTRIES];
  EXPECT_EQ(w->fnt_ctrl2[slot * RUV_ENTRIES]->inf.pos[0], 198.0f - 22.0f);
  EXPECT_EQ(icon->inf.pos[0], 198.0f - 36.0f);
  EXPECT_LT(icon->inf.pos[0] + icon->spr.size[0], 198.0f - 22.0f);
  EXPECT_STREQ(w->fnt_ctrl2[slot * RUV_ENTRIES]->str, "アイテム");
  EXPECT_EQ(wrapped->inf.pos[0], 198.0f + 4 * 122.0f);
  // Back left: the slot on the far right wraps in from beyond the left edge.
  frame(RUV_KEY_LEFT, RUV_KEY_LEFT, RUV_KEY_LEFT);
  frame();
  ASSERT_EQ(w->cat, 0);
  _EASY_FNT* left_in = title("カード");
  ASSERT_NE(left_in, nullptr);
  EXPECT_LT(left_in->inf.pos[0], 76.0f);
  EXPECT_GT(work_title->inf.pos[0], 198.0f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(left_in->inf.pos[0], 76.0f);
  EXPECT_EQ(work_title->inf.pos[0], 320.0f);
}

// The pop-up windows: frame, arrow and texts follow sub_win_pos and show
// on their own alpha factor; the member window names the party.
TEST_F(RuvMenu, PopUpWindowsFollowTheirPositionAndAlphaFactor) {
  party({1, 3});
  StartRUV(0);
  frame();
  _RUV_WORK* w = work();
  ASSERT_NE(w, nullptr);
  const char* texts3[3] = {"つかう", "バトル", "すてる"};
  for (s32 i = 0; i < 3; ++i) {
    ASSERT_NE(w->fnt_ctrl3[i], nullptr);
    EXPECT_STREQ(w->fnt_ctrl3[i]->str, texts3[i]);
  }
  EXPECT_STREQ(w->fnt_ctrl5[0]->str, "買う");
  EXPECT_STREQ(w->fnt_ctrl5[1]->str, "やめる");
  EXPECT_STREQ(w->fnt_ctrl4[0]->str, ruv_party_name(w, 0));
  EXPECT_STREQ(w->fnt_ctrl4[1]->str, ruv_party_name(w, 1));
  EXPECT_STREQ(w->fnt_ctrl4[2]->str, "");
  EXPECT_NE(std::string(w->fnt_ctrl4[1]->str), "ぜんいん");
  for (int i = 0; i < 20; ++i) frame();
  // Hidden until a page shows one: alpha factor 0, whatever the ease says.
  for (_EASY_FNT* f : w->fnt_ctrl3) {
    EXPECT_EQ(f->inf.alpha_scale, &w->alpha_scale3);
    EXPECT_NE(f->inf.flg & EASY_ALPHA_SCALE, 0);
    EXPECT_EQ(f->inf.ppos, w->sub_win_pos);
    EXPECT_NE(f->inf.flg & EASY_PARENT_ADD, 0);
  }
  for (_EASY_FNT* f : w->fnt_ctrl4) EXPECT_EQ(f->inf.alpha_scale, &w->alpha_scale4);
  for (_EASY_FNT* f : w->fnt_ctrl5) EXPECT_EQ(f->inf.alpha_scale, &w->alpha_scale5);
  for (_EASY_SPR* s : w->spr_ctrl4) EXPECT_EQ(s->inf.ppos, w->sub_win_pos);
  EXPECT_EQ(w->alpha_scale3, 0.0f);
  EXPECT_EQ(w->fnt_ctrl3[1]->inf.pos[0], -24.0f);
  EXPECT_EQ(w->fnt_ctrl3[1]->inf.pos[1], -11.0f);
  EXPECT_EQ(w->sub_win_pos[0], 256.0f);
  EXPECT_EQ(w->sub_win_pos[1], 224.0f);
}

// Entries refused in the field menu: the menu stays on the top menu.
TEST_F(RuvMenu, EachRefusalKeepsTheTopMenu) {
  struct Case {
    const char* what;
    s32 cat, entry;
    std::function<void()> setup;
    const char* want;  // a trace line that must appear
  };
  const Case cases[] = {
      {"board held, no player", 1, 3, [] { GameEnv.item[121] = 1; }, "se play 84"},
      {"net shop without a field", 2, 0, [] {}, "se play 84"},
      {"TV with flag 191 clear", 2, 2, [] {}, "msg start 720046 flg 0"},
      {"GPS without a field", 4, 0, [] { GameEnv.item[247] = 1; }, "msg start 720057 flg 0"},
  };
  for (const Case& c : cases) {
    from = trace_size();
    c.setup();
    ruv_ret_work* r = StartRUV(0);
    frame();
    frame();
    work()->cat = c.cat;
    work()->entry = c.entry;
    frame(kMainDecide);
    for (int i = 0; i < 300 && !has(c.want); ++i) frame(kMainDecide);
    for (int i = 0; i < 60; ++i) frame(kMainDecide);
    EXPECT_TRUE(has(c.want)) << c.what;
    EXPECT_EQ(work()->proc, 2) << c.what;
    EXPECT_EQ(work()->sub_ctrl_ts, nullptr) << c.what;
    EXPECT_EQ(r->ret, 0) << c.what;
    DestRUV();
    frame();
  }
}

// Refused opens: the GPS shortcut without a player or card, direct modes
// naming no page, the save page without a field: each gives ret 1.
TEST_F(RuvMenu, RefusedOpensAndDirectEntriesEndWithRet1) {
  for (s32 mode : {65, 0x51, 0x26, 0x14, 0x10, -1}) {
    ruv_ret.ret = 0;
    ruv_ret_work* r = StartBattleMenu(mode, 0);
    EXPECT_EQ(r->ret, 1) << mode;
    EXPECT_EQ(ruv_ts, nullptr) << mode;
  }
  ruv_ret_work* r = StartBattleMenu(0x24, 0);  // save, no field
  ASSERT_TRUE(closes(r));
  EXPECT_TRUE(has("se play 84"));
  EXPECT_FALSE(has("menu page 45 stand-in"));
}

// "ステータス" starts page 09; right walks the members' pages 01 and comes
// back to 09; cancel twice closes the menu.
TEST_F(RuvMenu, TheStatusRingAndClose) {
  ruv_ret_work* r = StartRUV(0);
  for (int i = 0; i < 3; ++i) frame();
  frame(kMainDecide);
  auto until = [&](const char* line) {
    for (int i = 0; i < 120 && !has(line); ++i) frame();
    return has(line);
  };
  ASSERT_TRUE(frames_until([] { return work()->sub_ctrl_ts != nullptr; }, 60));
  for (int i = 0; i < 60; ++i) frame();  // wipe-in and fade-in
  for (int step = 0; step < 4; ++step) {
    frame(kMainRight, 0, kMainRight);
    for (int i = 0; i < 60; ++i) frame();
  }
  EXPECT_EQ(count("se play 78"), 1);
  EXPECT_EQ(count("se play 80"), 4);
  EXPECT_TRUE(until("menu page start 0 0"));
  EXPECT_EQ(lines("menu page 0"), (std::vector<std::string>{"menu page 09 start", "menu page 01 start 0",
                                                            "menu page 01 start 1", "menu page 01 start 2",
                                                            "menu page 09 start"}));
  frame(kMainCancel);
  for (int i = 0; i < 60; ++i) frame();
  frame(kMainCancel);
  ASSERT_TRUE(closes(r));
  EXPECT_EQ(count("menu page back 0"), 1);
  EXPECT_EQ(count("se play 79"), 1);
  EXPECT_EQ(count("se play 86"), 1);
}

// Page 09 takes no input before its wipe-in and fade-in have ended (right
// pressed on every one of those frames); then decide pressed with a
// direction or with cancel does nothing in that frame; right alone leaves.
TEST_F(RuvMenu, PageNineIgnoresInputUntilFadedInAndDecideWithADirection) {
  StartRUV(0);
  for (int i = 0; i < 3; ++i) frame();
  frame(kMainDecide);
  ASSERT_TRUE(frames_until([] { return work()->sub_ctrl_ts != nullptr; }, 60));
  auto* page = static_cast<RUV_09_WORK*>(work()->sub_ctrl_ts->work);
  const int before = count("se play 80");
  int pressed = 0;
  for (; page->proc < 4 && pressed < 120; ++pressed) frame(kMainRight);
  EXPECT_GT(pressed, 2);
  ASSERT_EQ(page->proc, 4);
  EXPECT_EQ(count("se play 80"), before);
  frame();
  for (u32 trg : {kMainDecide | kMainRight, kMainDecide | 0x4400u, kMainDecide | kMainCancel}) {
    frame(trg);
    EXPECT_EQ(page->proc, 4) << trg;
    frame();
  }
  EXPECT_EQ(count("se play 80"), before);
  EXPECT_EQ(count("se play 79"), 0);
  frame(kMainRight);
  EXPECT_EQ(count("se play 80"), before + 1);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(count("menu page 01 start 0"), 1);
}

// The cursor flip-book: cells 0..29, eight to a texture row, then 0 again.
TEST_F(RuvMenu, CursorFlipBookWraps) {
  const _EASY_SPR_TBL row = {0, 0, 32, 32, 0, 0, 32, 32, 0xffffffffu, 255, 0, 0, 0};
  _EASY_SPR* spr[1] = {easy_spr_init_one(&row, 0)};
  _TsSys* tp = ruv_cursor_anime(spr[0]);
  ASSERT_NE(tp, nullptr);
  for (int n = 0; n < 31; ++n) {
    frame();
    const int cell = n % 30;
    EXPECT_EQ(spr[0]->spr.u, 32 * (cell % 8)) << n;
    EXPECT_EQ(spr[0]->spr.v, 32 * (cell / 8)) << n;
  }
  TsDoneOne(tp);
  ruv_spr_free_all(spr, 1);
}

// Page 09's fortune and figures; page 01's texts at level 99 and without a
// next level row; at most seven rank marks.
TEST_F(RuvMenu, PageTexts) {
  for (const auto& [n, want] : {std::pair{0, "？？？"}, {-1, "？？？"}, {6, "？？？"}, {1, "へいおん"}, {5, "あらし"}})
    EXPECT_STREQ(ruv_uranai_name(n), want) << n;
  RUV_01_WORK p{};
  GameEnv.pc_param_work[1].save.lv = 99;
  ruv_01_texts(&p, 1);
  EXPECT_STREQ(p.fnt_data[0], "９９");
  EXPECT_STREQ(p.fnt_data[18], "＊＊＊＊＊＊");
  GameEnv.pc_param_work[1].save.lv = 5;
  GameEnv.pc_param_work[1].save.exp = 1000;
  ruv_01_texts(&p, 1);
  EXPECT_STREQ(p.fnt_data[18], "７２０");  // level 6 needs 1720
  GameEnv.pc_param_work[2].save.lv = 5;  // character 2 has no row for level 6
  ruv_01_texts(&p, 2);
  EXPECT_STREQ(p.fnt_data[18], "＊＊＊＊＊＊");
  const _EASY_SPR_TBL row = {0, 0, 8, 8, 0, 0, 8, 8, 0xffffffffu, 255, 0, 0, 0};
  _EASY_SPR* spr[10] = {};
  for (s32 k = 1; k <= 7; ++k) spr[k] = easy_spr_init_one(&row, 0);
  auto* canary = reinterpret_cast<_EASY_SPR*>(0x1);
  spr[8] = canary;
  people_rank_icon_set(spr, 1, 200);
  EXPECT_EQ(spr[8], canary);
  for (s32 k = 1; k <= 7; ++k) EXPECT_EQ(spr[k]->inf.alpha_max, 255.0f);
  people_rank_icon_set(spr, 1, -1);
  for (s32 k = 1; k <= 7; ++k) EXPECT_EQ(spr[k]->inf.alpha_max, 0.0f);
  spr[8] = nullptr;
  ruv_spr_free_all(spr, 8);
}
}  // namespace

namespace {
// Hostile save values: the party list, the fortune, the people rank and
// the photo numbers of a damaged save. The top menu, page 09 and each
// member's page 01 read only GameEnv, the records and the tables (the
// sanitizer build checks every access).
TEST_F(RuvMenu, HostileSaveValuesReadNothingOutside) {
  struct Case {
    const char* what;
    s32 party[3];
    s16 uranai;
    s32 rank;
    s32 photo;
  };
  const Case cases[] = {
      {"ids past the records", {20, 127, 3}, 0, 0, 1},
      {"negative ids", {-1, -128, 1}, -1, -1, -1},
      {"id 19 has no record", {19, 0, 2}, 6, 256, 100000},
      {"extremes", {0x7fffffff, int(0x80000000), 0}, 32767, 0x7fffffff, int(0x80000000)},
      {"min fortune", {1, 2, 3}, -32768, 8, 0},
  };
  for (const Case& c : cases) {
    for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = c.party[i];
    GameEnv.int_flag[8] = c.uranai;
    GameEnv.people_rank_id[0] = c.rank;
    for (s32& p : GameEnv.ruv_photo_no) p = c.photo;
    ruv_photo_data_init(0);
    ruv_ret_work* r = StartBattleMenu(0x01, 0);  // page 09 directly
    for (int i = 0; i < 40; ++i) frame();
    for (int k = 0; k < 4; ++k) {  // through the ring
      frame(kMainRight, 0, kMainRight);
      for (int i = 0; i < 40; ++i) frame();
    }
    frame(kMainCancel);
    EXPECT_TRUE(closes(r)) << c.what;
    for (int i = 0; i < 3; ++i) frame();
  }
}

// Page 01 waits for a photo that is on its way, and shows none (a hidden
// portrait) for one that failed; it does not wait for ever.
TEST_F(RuvMenu, PageOneWaitsForThePhotoAndNotForOneThatFailed) {
  party({1});
  _RUV_WORK* w = nullptr;
  StartBattleMenu(0x01, 0);
  frame();
  w = work();
  ASSERT_NE(w, nullptr);
  RUV_PHOTO_DATA& ph = ruv_photo_data[0];
  ASSERT_TRUE(frames_until([&] { return ph.data || ph.failed; }, 200));
  void* kept = ph.data;
  // A read still pending: the page keeps waiting.
  ph.data = nullptr;
  ph.failed = 0;
  ph.w = &ph;  // any non-null pending read
  w->view_party_no = 0;
  _TsSys* page = init_menu_01(w);
  for (int i = 0; i < 30; ++i) frame();
  auto* p = static_cast<RUV_01_WORK*>(page->work);
  EXPECT_EQ(p->fnt_ctrl[0], nullptr);  // fonts come after the photo
  // The read fails: the page goes on without a portrait.
  ph.w = nullptr;
  ph.failed = 1;
  frame();
  frame();
  EXPECT_NE(p->fnt_ctrl[0], nullptr);
  EXPECT_EQ(p->spr_ctrl[1]->inf.alpha_max, 0.0f);
  TsDoneOne(page);
  ph.data = kept;
  ph.failed = 0;
}

// An empty party: page 01 hands back at once with sound 84.
TEST_F(RuvMenu, PageOneWithAnEmptyPartyHandsBack) {
  party({});
  StartRUV(0);
  for (int i = 0; i < 5; ++i) frame();
  _RUV_WORK* w = work();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->proc, 2);
  from = trace_size();
  w->view_party_no = 0;  // as the menu starts a page (state 3)
  w->sub_ctrl_ts = init_menu_01(w);
  w->flg |= RUV_FLG_PAGE;
  w->proc = 4;
  frame();
  frame();
  EXPECT_TRUE(has("se play 84"));
  EXPECT_EQ(w->sub_ctrl_ts, nullptr);
  EXPECT_EQ(w->flg & RUV_FLG_PAGE, 0);
  EXPECT_TRUE(frames_until([] { return work()->proc == 2; }, 30));  // back on the top menu
}
}  // namespace

namespace {
// The watcher of StartBattleMenuTs: story flag 3851 and get_ruv_ts_run
// while the menu runs, both cleared once it has closed.
TEST_F(RuvMenu, TheWatcherMarksTheRunningMenu) {
  ruv_ret_work* r = StartBattleMenuTs(0x21, 0);
  EXPECT_EQ(get_ruv_ts_run(), 1);
  frame();
  EXPECT_TRUE(flag_bit(3851));
  ASSERT_TRUE(closes(r, 200, kMainCancel));
  frame();
  frame();
  EXPECT_FALSE(flag_bit(3851));
  EXPECT_EQ(get_ruv_ts_run(), 0);
}
}  // namespace

namespace {
// The highlight is drawn 110 x 26 on the top menu; coming back from a page
// it grows with the top menu's alpha as 1 + 2.4583 x alpha_scale, back to
// that size. The light panels 7 to 9 are mirrored, 6 is not.
TEST_F(RuvMenu, TheHighlightGrowsBackWithTheTopMenu) {
  _RUV_WORK* w = top_menu(3);
  ASSERT_NE(w, nullptr);
  const _EASY_SPR* h = w->spr_ctrl[19];
  auto drawn = [&](int axis) { return s32(h->spr.size[axis] * h->spr.scale); };  // half size
  EXPECT_EQ(drawn(0), 55);
  EXPECT_EQ(drawn(1), 13);
  for (s32 k = 6; k <= 9; ++k) EXPECT_EQ((w->spr_ctrl[k]->inf.flg & EASY_MIRROR_U) != 0, k >= 7) << k;
  frame(kMainDecide);  // "ステータス"
  ASSERT_TRUE(frames_until([&] { return w->proc == 4; }, 60));
  for (int i = 0; i < 40; ++i) frame();
  frame(kMainCancel);
  ASSERT_TRUE(frames_until([&] { return w->proc == 5; }, 60));
  std::vector<f32> scales;
  for (int i = 0; i < 30 && w->proc == 5; ++i) {
    frame();
    scales.push_back(h->spr.scale);
    EXPECT_NEAR(h->spr.scale, 1.0f + 2.4583f * w->alpha_scale, 1.3f) << i;  // at most a frame behind
  }
  ASSERT_EQ(w->proc, 2);
  ASSERT_GE(scales.size(), 4u);
  EXPECT_LT(scales.front(), 2.3f);
  EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
  frame();
  EXPECT_FLOAT_EQ(h->spr.scale, 1.0f + 2.4583f);
  EXPECT_EQ(drawn(0), 55);
  EXPECT_EQ(drawn(1), 13);
}

// A direct mode's closing takes every object, the pop-up windows too: a
// window a page left shown is hidden at once and then fades with the menu.
TEST_F(RuvMenu, ADirectModesCloseHidesThePopUpWindows) {
  ruv_ret_work* r = StartBattleMenu(0x21, 0);
  frame();
  _RUV_WORK* w = work();
  ASSERT_NE(w, nullptr);
  w->alpha_scale3 = w->alpha_scale5 = 1.0f;  // as a page shows its window
  for (int i = 0; i < 200 && w->proc < 8; ++i) frame(kMainCancel);  // the shop front left
  ASSERT_GE(w->proc, 8);
  std::vector<_EASY_CMN*> objs = {&w->spr_ctrl3[0]->inf, &w->spr_ctrl3[1]->inf, &w->spr_ctrl5[0]->inf,
                                  &w->fnt_ctrl4[0]->inf, &w->fnt_ctrl3[2]->inf, &w->fnt_ctrl5[1]->inf};
  for (int i = 0; i < 3 && w->proc == 8; ++i) {
    for (_EASY_CMN* o : objs) {
      EXPECT_EQ(o->alpha_scale, &w->alpha_scale);
      EXPECT_EQ(o->alpha_max, 0.0f);
      EXPECT_LT(o->alpha_now, 1.0f);
    }
    frame();
  }
  EXPECT_TRUE(closes(r));
  // Closed from the top menu, windows no page showed stay hidden.
  r = StartRUV(0);
  for (int i = 0; i < 20; ++i) frame();
  w = work();
  frame(kMainCancel);
  frame();
  ASSERT_EQ(w->proc, 8);
  for (_EASY_CMN* o : {&w->spr_ctrl4[0]->inf, &w->fnt_ctrl3[0]->inf, &w->fnt_ctrl5[1]->inf}) {
    EXPECT_EQ(o->alpha_scale, &w->alpha_scale);
    EXPECT_EQ(o->alpha_now, 0.0f);
  }
  EXPECT_TRUE(closes(r));
}

// A direct mode's heading names its entry whatever the top menu of this
// opening would have closed up.
TEST_F(RuvMenu, ADirectModesHeadingNamesItsOwnEntry) {
  struct Case {
    s32 mode;
    s32 card;  // the one card held, or 0
    const char* heading;
  };
  for (const Case& c : {Case{0x43, 249, "ダークローグブック"}, Case{0x44, 250, "カタログレゾネ"},
                        Case{0x33, 0, "せってい"}, Case{0x21, 0, "ショップ"}}) {
    for (s32 id : card_item_no) GameEnv.item[id] = 0;
    if (c.card) GameEnv.item[c.card] = 1;
    StartBattleMenu(c.mode, 0);
    ASSERT_NE(work(), nullptr) << c.mode;
    ASSERT_TRUE(frames_until([] { return work()->proc >= 3; }, 10)) << c.mode;
    EXPECT_STREQ(work()->fnt_ctrl[6]->str, c.heading) << c.mode;
    DestRUV();
    frame();
  }
}
}  // namespace

namespace {
// Page 01's bar stands with its left edge at (344, 358): the wipe-in shows
// none of it until its edge passes x 344, then what lies left of the edge.
TEST_F(RuvMenu, PageOnesBarWipesInFromX344) {
  _RUV_WORK* w = top_menu();
  ASSERT_NE(w, nullptr);
  w->view_party_no = 0;
  run_page(w, init_menu_01(w));
  auto* p = static_cast<RUV_01_WORK*>(w->sub_ctrl_ts->work);
  ASSERT_TRUE(frames_until([&] { return p->spr_ctrl[10] != nullptr && p->proc == 2; }, 200));
  int hidden = 0, partly = 0;
  while (p->proc == 2) {
    frame();
    const s32 edge = s32(640.0f * ruv_length_scale), half = s32(p->spr_ctrl[10]->spr.size[0]);
    if (edge <= 344) hidden += half == 0;
    else if (edge < 344 + 248) partly += std::abs(half - (edge - 344) / 2) <= 1;
  }
  EXPECT_GE(hidden, 1);
  EXPECT_GE(partly, 1);
  const _EASY_SPR* bar = p->spr_ctrl[10];
  EXPECT_EQ(bar->inf.pos[0], 344.0f);
  EXPECT_EQ(bar->inf.pos[1], 358.0f);
  EXPECT_EQ(bar->spr.org[0], -1.0f);  // x is its left edge
}
}  // namespace

namespace {
// Page 04 (the bag): its sprites and fonts take their alpha at once (the
// member places beyond a party of one are dark from the first frame); the
// cursor bar moves with the arrow, a row at a time.
TEST_F(RuvMenu, BagPageAlphaAtOnceAndTheBarFollowsTheArrow) {
  party({1});
  GameEnv.item[37] = 2, GameEnv.item[247] = 1, GameEnv.item[248] = 1;
  top_menu(3);
  frame(kMainRight, kMainRight, kMainRight);  // "仕事と道具", "アイテム"
  for (int i = 0; i < 10; ++i) frame();
  frame(kMainDecide);
  auto page = [] { return work()->sub_ctrl_ts ? static_cast<RUV_04_WORK*>(work()->sub_ctrl_ts->work) : nullptr; };
  ASSERT_TRUE(frames_until([&] { return page() && page()->spr_ctrl[27]; }, 60));
  RUV_04_WORK* p = page();
  frame();
  for (s32 k = 1; k < 3; ++k) {
    EXPECT_EQ(p->spr_ctrl[27 + k]->inf.alpha_now, 0.0f) << k;  // member icon
    EXPECT_EQ(p->fnt_ctrl[5 + k]->inf.alpha_now, 0.0f) << k;   // its name
    EXPECT_EQ(p->fnt_ctrl[8 + k]->inf.alpha_now, 0.0f) << k;   // its count
  }
  ASSERT_TRUE(frames_until([&] { return p->proc == 6; }, 60));
  for (int i = 0; i < 20; ++i) frame();
  _EASY_SPR *arrow = p->spr_ctrl[13], *bar = p->spr_ctrl[14];
  auto drawn_y = [](const _EASY_SPR* s) { return s->inf.ppos ? s->inf.ppos[1] : s->inf.pos[1]; };
  const f32 y0 = arrow->inf.pos[1];
  EXPECT_EQ(drawn_y(bar), y0);
  frame(0, 0, kMainDown);
  frame();
  EXPECT_GT(arrow->inf.pos[1], y0);
  EXPECT_LT(arrow->inf.pos[1], y0 + 23.0f);
  EXPECT_EQ(drawn_y(bar), arrow->inf.pos[1]);
  EXPECT_EQ(bar->inf.pos[0], f32(spr_tbl_04[14].px));  // its own x
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(drawn_y(bar), y0 + 23.0f);
}
}  // namespace

namespace {
// Page 08 (the move packs) has no wipe-in: it fades in from its first
// frame, its backdrop and lines whole at once.
TEST_F(RuvMenu, MovePackPageFadesInWithoutAWipe) {
  _RUV_WORK* w = top_menu();
  ASSERT_NE(w, nullptr);
  w->sub_ctrl_ts2 = init_menu_08(w);
  auto* p = static_cast<RUV_08_WORK*>(w->sub_ctrl_ts2->work);
  frame();
  ASSERT_NE(p->spr_ctrl[0], nullptr);
  EXPECT_EQ(p->spr_ctrl[0]->spr.size[0], 260.0f);  // 520 wide
  for (const _EASY_LINE* l : p->line_ctrl) EXPECT_EQ(l->inf.scale, 1.0f);
  frame();
  EXPECT_GE(p->alpha_scale, 0.5f);
  ASSERT_TRUE(frames_until([&] { return p->proc == 1; }, 10));
  EXPECT_EQ(p->alpha_scale, 1.0f);
}
}  // namespace

namespace {
// The close of a direct mode: modes above 5 (but the load page, see
// test_load_page.cpp) show the background and the bottom bar again at
// alpha 1 and fade them out; the battle modes close at once, silently.
TEST_F(RuvMenu, ADirectModesCloseFadesByItsMode) {
  struct Case {
    s32 mode;
    u32 trg;  // what closes the page
    bool fades, close_sound;
  };
  for (const Case& c : {Case{0x21, kMainCancel, true, true}, Case{3, kMainCancel, false, false}}) {
    SCOPED_TRACE(c.mode);
    from = trace_size();
    ruv_ret_work* r = StartBattleMenu(c.mode, 0);
    _RUV_WORK* w = work();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 300 && w->proc != 8; ++i) frame(w->proc == 4 && i % 2 ? c.trg : 0);
    ASSERT_EQ(w->proc, 8);
    EXPECT_EQ(w->alpha_scale > 0.4f, c.fades) << w->alpha_scale;
    EXPECT_EQ(has("se play 86"), c.close_sound);
    ASSERT_TRUE(closes(r));
    frame();
  }
}
}  // namespace
