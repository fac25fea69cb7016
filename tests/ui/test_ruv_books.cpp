// The three books on small sheets in memory: the list family's pages,
// cursor and page moves (pages 33, 34, 35), the kill records and their
// licences, the detail pages' texts and steps (37, 38), and what hostile
// saves and sheets leave them reading.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "base/trace.h"
#include "battle/btl.h"
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "script/scp_state.h"
#include "tests/engine/pkt_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

namespace {
template <size_t N>
void put_text(char (&dst)[N], const std::string& s) {
  std::memset(dst, 0, N);
  std::memcpy(dst, s.data(), std::min(s.size(), N));
}

// The trace into a file of the test's own, read back by prefix.
class BookTrace {
 public:
  BookTrace() : path_(testing::TempDir() + "books_trace_" + std::to_string(::getpid()) + ".txt") {
    gh_trace_open(path_.c_str());
  }
  ~BookTrace() {
    gh_trace_close();
    std::remove(path_.c_str());
  }
  std::vector<std::string> take(const std::string& prefix) {
    gh_trace_close();
    std::vector<std::string> out;
    std::ifstream f(path_);
    for (std::string l; std::getline(f, l);)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    gh_trace_open(path_.c_str());
    return out;
  }

 private:
  std::string path_;
};

class Books : public ::testing::Test {
 protected:
  _RUV_WORK w{};
  void SetUp() override {
    pkttest::fresh_packets();
    InitListAll();
    easy_test_reset();
    reset();
  }
  void TearDown() override {
    reset();
    GXHostResetForTest();
  }
  void reset() {
    ruv_common_test_reset();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    std::memset(MPadData, 0, sizeof MPadData);
    enemy_book_param_sheet = catalog_param_sheet = word_param_sheet = enemy_param_sheet = nullptr;
    w = {};
  }
  static PARAM_SHEET* sheet(void* rows, s32 n) {
    auto* sh = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
    sh->tag = rows;
    sh->tag_max = s16(n);
    return sh;
  }
  template <class T>
  static T* rows(s32 n) {
    return static_cast<T*>(_vq_mallocf(u32((n + 1) * sizeof(T)), 0));
  }
  // A book of n entries, entry k of enemy k (named "E<k>"); enemy rows for
  // ids 1..named only.
  static void enemy_book(s32 n, s32 named = 1000) {
    auto* b = rows<ENEMY_BOOK_PARAM_SHEET_TAG>(n);
    for (s32 k = 0; k < n; ++k) b[k].id = u16(k + 1), b[k].enemy_id = u16(k + 1);
    enemy_book_param_sheet = sheet(b, n);
    const s32 m = std::min(n, named);
    auto* e = rows<ENEMY_PARAM_SHEET_TAG>(m);
    for (s32 k = 0; k < m; ++k) e[k].id = u16(k + 1), put_text(e[k].name, "E" + std::to_string(k + 1));
    enemy_param_sheet = sheet(e, m);
  }
  // n catalogue rows (work k named "A<k>", registered by message 1000 + k).
  static void catalogue(s32 n, s32 first_id = 1) {
    auto* r = rows<CATALOG_PARAM_SHEET_TAG>(n);
    for (s32 k = 0; k < n; ++k) {
      r[k].id = u16(first_id + k);
      r[k].msg_id = u32(1000 + first_id + k);
      put_text(r[k].name, "A" + std::to_string(first_id + k));
      put_text(r[k].author, "0");
      put_text(r[k].year, "1900");
      put_text(r[k].txt7, "end");
    }
    catalog_param_sheet = sheet(r, n);
  }
  static void words(s32 n) {
    auto* r = rows<WORD_PARAM_SHEET_TAG>(n);
    for (s32 k = 0; k < n; ++k) {
      r[k].id = u16(k + 1);
      r[k].msg_id = u32(2000 + k + 1);
      put_text(r[k].word, "W" + std::to_string(k + 1));
      put_text(r[k].text1, "0");
      put_text(r[k].text10, "last");
    }
    word_param_sheet = sheet(r, n);
  }
  static void press(u32 trg, u32 rpt) { MPadData[0].trg = trg, MPadData[0].rpt = rpt; }
  static std::string str(const _EASY_FNT* f) { return f && f->str ? f->str : "(none)"; }
  s32 cursor(const RUV_BOOK_WORK& p) { return p.page * RUV_BOOK_PAGE + p.column * 10 + p.row; }
};

// A combatant of either side whose parameter row names enemy id `id`.
struct Fighter {
  _ENE_PARAM_WORK ene{};
  _BTL_CHARA_STATE st{};
  Fighter(s32 id, bool enemy) {
    ene.now.id = id;
    st.stat = enemy ? btl_stat::ENEMY : 0;
    st.param = &ene;
  }
};
}  // namespace

struct BookMoveCase {
  const char* what;
  s32 entries;
  s32 start;  // 0-based cursor handed over (view_party_no after the init's decrement)
  u32 trg, rpt;
  s32 page, column, row;
  bool sound;
};
// Fresh presses give trg and rpt; an auto-repeat only rpt.
const BookMoveCase kMoves[] = {
    {"41: up from entry 41 on a fresh press stays", 41, 40, RUV_KEY_UP, RUV_KEY_UP, 2, 0, 0, false},
    {"41: down from entry 41 on auto-repeat stays", 41, 40, 0, RUV_KEY_DOWN, 2, 0, 0, false},
    {"41: down from entry 41 on a fresh press wraps to itself", 41, 40, RUV_KEY_DOWN, RUV_KEY_DOWN, 2, 0, 0, false},
    {"41: up from the first on a fresh press wraps to the page's last", 41, 0, RUV_KEY_UP, RUV_KEY_UP, 0, 1, 9, true},
    {"41: up from the first on auto-repeat stays", 41, 0, 0, RUV_KEY_UP, 0, 0, 0, false},
    {"41: down from row 9 goes on to column 1", 41, 9, 0, RUV_KEY_DOWN, 0, 1, 0, true},
    {"34: right from column 0 row 5 past the right column's end: next page, column 0", 34, 25, 0, RUV_KEY_RIGHT, 0, 0, 5, true},
    {"41: right from column 0 row 5 on a full page: column 1", 41, 5, 0, RUV_KEY_RIGHT, 0, 1, 5, true},
    {"41: right from column 1: the next page, column 1", 41, 17, 0, RUV_KEY_RIGHT, 1, 1, 7, true},
    {"41: left from page 1 wraps to the last page, row clamped", 41, 7, RUV_KEY_LEFT, RUV_KEY_LEFT, 2, 0, 0, true},
    {"41: left from column 1 keeps the page", 41, 13, 0, RUV_KEY_LEFT, 0, 0, 3, true},
    {"20: one page: right from column 1 comes back to it", 20, 14, 0, RUV_KEY_RIGHT, 0, 1, 4, false},
    {"0 rows: one empty page, keys do nothing", 0, 0, 0, RUV_KEY_DOWN, 0, 0, 0, false},
};

TEST_F(Books, ListCursorPageMovesAndWraps) {
  for (const BookMoveCase& c : kMoves) {
    reset();
    enemy_book(c.entries);
    for (s32 k = 1; k <= c.entries; ++k) GameEnv.enemy[k] = 1;
    RUV_BOOK_WORK p{};
    p.w = &w;
    p.book = RUV_BOOK_ENEMY;
    w.view_party_no = c.start;
    ruv_book_build(&p);
    EXPECT_EQ(p.pages, std::max(1, (c.entries + 19) / 20)) << c.what;
    BookTrace t;
    press(c.trg, c.rpt);
    EXPECT_EQ(ruv_book_input(&p), 0) << c.what;
    EXPECT_EQ(p.page, c.page) << c.what;
    EXPECT_EQ(p.column, c.column) << c.what;
    EXPECT_EQ(p.row, c.row) << c.what;
    EXPECT_EQ(t.take("se play 80").size(), c.sound ? 1u : 0u) << c.what;
    // The bar follows the cursor; the arrow's side and mirror the column.
    EXPECT_EQ(p.spr_ctrl[7]->inf.destination[0], 206 + 229 * c.column) << c.what;
    EXPECT_EQ(p.spr_ctrl[7]->inf.destination[1], 140 + 23 * c.row) << c.what;
    EXPECT_EQ(p.spr_ctrl[6]->inf.destination[0], 79 + 484 * c.column) << c.what;
    EXPECT_EQ((p.spr_ctrl[6]->inf.flg & EASY_MIRROR_U) != 0, c.column == 1) << c.what;
    ruv_book_free(&p);
  }
}

// Three pages of 41: page 3 holds entry 41 alone; unknown entries read
// "？？？", known ones their enemy's name, none past the count; the star
// above 999 kills; an entry whose enemy has no row shows no name.
TEST_F(Books, EnemyPageNamesStarsAndUnknowns) {
  enemy_book(41, 40);
  GameEnv.enemy[2] = 1000, GameEnv.enemy[3] = 999, GameEnv.enemy[41] = 5, GameEnv.enemy[40] = 1;
  GameEnv.enemy[12] = 1;
  RUV_BOOK_WORK p{};
  p.w = &w;
  p.book = RUV_BOOK_ENEMY;
  w.view_party_no = 999;  // outside the book: counts as the first entry
  ruv_book_build(&p);
  EXPECT_EQ(cursor(p), 0);
  EXPECT_EQ(str(p.fnt_ctrl[1]), "１");
  EXPECT_EQ(str(p.fnt_ctrl[3]), "３");
  EXPECT_EQ(str(p.fnt_list_ctrl[0]), "？？？");
  EXPECT_EQ(str(p.fnt_list_ctrl[1]), "E2");
  EXPECT_EQ(str(p.fnt_list_ctrl[11]), "E12");
  EXPECT_EQ(p.spr_list_ctrl[1]->inf.alpha_max, 255.0f);
  EXPECT_EQ(p.spr_list_ctrl[2]->inf.alpha_max, 0.0f);
  EXPECT_EQ(p.spr_list_ctrl[1]->inf.pos[0], 103);
  EXPECT_EQ(p.spr_list_ctrl[11]->inf.pos[0], 103 + 229);
  EXPECT_EQ(p.fnt_list_ctrl[19]->inf.pos[1], 140 + 23 * 9);
  // Confirm on "？？？" does nothing, silently.
  BookTrace t;
  press(RUV_KEY_DECIDE, 0);
  EXPECT_EQ(ruv_book_input(&p), 0);
  EXPECT_TRUE(t.take("se play").empty());
  // Left twice: page 3 (entry 41, no enemy row: known, nameless), then page 2.
  press(RUV_KEY_LEFT, RUV_KEY_LEFT);
  ruv_book_input(&p);
  EXPECT_EQ(str(p.fnt_ctrl[1]), "３");
  EXPECT_EQ(str(p.fnt_list_ctrl[0]), "");
  for (s32 k = 1; k < 20; ++k) EXPECT_EQ(str(p.fnt_list_ctrl[k]), "") << k;
  press(RUV_KEY_DECIDE, 0);
  EXPECT_EQ(ruv_book_input(&p), 1);
  EXPECT_EQ(t.take("se play 78").size(), 1u);
  press(RUV_KEY_LEFT, RUV_KEY_LEFT);
  ruv_book_input(&p);
  EXPECT_EQ(str(p.fnt_list_ctrl[19]), "E40");
  EXPECT_EQ(str(p.fnt_list_ctrl[18]), "？？？");
  ruv_book_free(&p);
  // Switch 3882 opens every entry.
  flag_bit_set(RUV_BOOK_OPEN_ALL);
  p = {};
  p.w = &w;
  ruv_book_build(&p);
  for (s32 k = 0; k < 20; ++k) EXPECT_EQ(str(p.fnt_list_ctrl[k]), "E" + std::to_string(k + 1)) << k;
  ruv_book_free(&p);
}

// The catalogue and word members: known by their bits, no star, the name
// at x 109 + 229c, a known number without a row nameless; the handed-over
// cursor 1-based from a detail page.
TEST_F(Books, CatalogueAndWordListsByTheirBits) {
  catalogue(3);
  words(25);
  byte_bit_set(GameEnv.catalog, 2, true);
  byte_bit_set(GameEnv.word, 22, true);
  for (s32 book : {RUV_BOOK_CATALOG, RUV_BOOK_WORD}) {
    RUV_BOOK_WORK p{};
    p.w = &w;
    p.book = book;
    ruv_book_build(&p);
    const bool cat = book == RUV_BOOK_CATALOG;
    EXPECT_EQ(str(p.fnt_ctrl[0]), cat ? "一覧" : "もくじ");
    EXPECT_EQ(p.fnt_ctrl[0]->inf.pos[0], cat ? 568 : 552);
    EXPECT_EQ(str(p.fnt_list_ctrl[1]), cat ? "A2" : "？？？");
    EXPECT_EQ(str(p.fnt_list_ctrl[3]), cat ? "" : "？？？");  // past the catalogue's rows
    EXPECT_EQ(p.spr_list_ctrl[13]->inf.pos[0], 109 + 229);
    for (auto* s : p.spr_list_ctrl) EXPECT_EQ(s->inf.alpha_max, 0.0f);
    ruv_book_free(&p);
  }
  // Word 22 confirmed on page 2 and handed back by its detail page.
  w.view_party_no = 22;
  ASSERT_NE(init_menu_35(&w), nullptr);  // the task is left to the fresh machine
  EXPECT_EQ(w.view_party_no, 21);
  RUV_BOOK_WORK p{};
  p.w = &w;
  p.book = RUV_BOOK_WORD;
  ruv_book_build(&p);
  EXPECT_EQ(p.page, 1);
  EXPECT_EQ(str(p.fnt_list_ctrl[1]), "W22");
  ruv_book_free(&p);
}

// The kill records: only an enemy killed by the party counts, to 65535, the
// protagonist's level of the first kill kept; the licences 13 (100 kinds)
// and 14 (every entry known) only under licence 12.
TEST_F(Books, KillRecordsAndTheirLicences) {
  enemy_book(120);
  Fighter pc(0, false), ene7(7, true), ene_pc_side(8, false), ene9(9, true);
  GameEnv.pc_param_work[1].save.lv = 12;
  SetEnemyKillInfo(&ene7.st, &pc.st);
  EXPECT_EQ(GameEnv.enemy[7], 1);
  EXPECT_EQ(GameEnv.enemy2[7], 12);
  GameEnv.pc_param_work[1].save.lv = 20;
  SetEnemyKillInfo(&ene7.st, &pc.st);
  EXPECT_EQ(GameEnv.enemy[7], 2);
  EXPECT_EQ(GameEnv.enemy2[7], 12);
  SetEnemyKillInfo(&ene_pc_side.st, &pc.st);  // a party-side target
  SetEnemyKillInfo(&ene9.st, &ene7.st);       // killed by its own side
  EXPECT_EQ(GameEnv.enemy[8], 0);
  EXPECT_EQ(GameEnv.enemy[9], 0);
  GameEnv.enemy[7] = 0xFFFF;
  SetEnemyKillInfo(&ene7.st, &pc.st);
  EXPECT_EQ(GameEnv.enemy[7], 0xFFFF);
  // Licences: 98 other kinds known, no licence 12 yet.
  for (s32 id = 10; id < 108; ++id) GameEnv.enemy[id] = 1;
  SetEnemyKillInfo(&ene9.st, &pc.st);  // the 100th kind
  EXPECT_FALSE(scp_license_get(13));
  scp_license_set(12);
  GameEnv.enemy[9] = 0;
  BookTrace t;
  SetEnemyKillInfo(&ene9.st, &pc.st);
  EXPECT_TRUE(scp_license_get(13));
  EXPECT_FALSE(scp_license_get(14));  // entries 1..6 and 108..120 unknown
  for (s32 id = 1; id <= 120; ++id)
    if (id != 5) GameEnv.enemy[id] = std::max<u16>(GameEnv.enemy[id], 1);
  Fighter ene5(5, true);
  SetEnemyKillInfo(&ene5.st, &pc.st);
  EXPECT_TRUE(scp_license_get(14));
  EXPECT_EQ(t.take("enemy book"),
            (std::vector<std::string>{"enemy book kill 9 count 1 first lv 20", "enemy book licence 13",
                                      "enemy book kill 5 count 1 first lv 20", "enemy book licence 14"}));
}

// With every entry known at once the same kill gives both licences; switch
// 3882 counts every kind and entry as known.
TEST_F(Books, LicencesBothOnOneKillAndBySwitch) {
  for (const bool by_switch : {false, true}) {
    reset();
    enemy_book(100);
    scp_license_set(12);
    if (by_switch) flag_bit_set(RUV_BOOK_OPEN_ALL);
    else
      for (s32 id = 1; id < 100; ++id) GameEnv.enemy[id] = 1;
    Fighter pc(0, false), ene(by_switch ? 1 : 100, true);
    SetEnemyKillInfo(&ene.st, &pc.st);
    EXPECT_TRUE(scp_license_get(13)) << by_switch;
    EXPECT_TRUE(scp_license_get(14)) << by_switch;
  }
}

// Hostile records and sheets: enemy ids of 256 and more are not recorded
// (nothing outside the records written); counts at their top; book rows
// of enemy id 256 and 65535 never known; catalogue bits past 127 and
// every word bit read within their arrays.
TEST_F(Books, HostileIdsAndSavesStayInsideTheRecords) {
  auto* b = rows<ENEMY_BOOK_PARAM_SHEET_TAG>(3);
  const u16 ids[3] = {256, 65535, 255};
  for (s32 k = 0; k < 3; ++k) b[k].id = u16(k + 1), b[k].enemy_id = ids[k];
  enemy_book_param_sheet = sheet(b, 3);
  std::memset(GameEnv.enemy, 0xff, sizeof GameEnv.enemy);
  std::memset(GameEnv.enemy2, 0xff, sizeof GameEnv.enemy2);
  std::memset(GameEnv.catalog, 0xff, sizeof GameEnv.catalog);
  std::memset(GameEnv.word, 0xff, sizeof GameEnv.word);
  static _GAME_ENV before;
  before = GameEnv;
  Fighter pc(0, false);
  for (s32 id : {256, 300, 65535}) {
    Fighter e(id, true);
    SetEnemyKillInfo(&e.st, &pc.st);
  }
  Fighter top(255, true);
  SetEnemyKillInfo(&top.st, &pc.st);
  EXPECT_EQ(std::memcmp(&before, &GameEnv, sizeof GameEnv), 0);
  EXPECT_FALSE(ruv_book_known(RUV_BOOK_ENEMY, 1));
  EXPECT_FALSE(ruv_book_known(RUV_BOOK_ENEMY, 2));
  EXPECT_TRUE(ruv_book_known(RUV_BOOK_ENEMY, 3));
  for (s32 n : {128, 300, 511, -1}) EXPECT_FALSE(ruv_book_known(RUV_BOOK_CATALOG, n)) << n;
  for (s32 n : {256, 1000, -1}) EXPECT_FALSE(ruv_book_known(RUV_BOOK_WORD, n)) << n;
  EXPECT_TRUE(ruv_book_known(RUV_BOOK_WORD, 255));
  SetEnemyKillInfo(nullptr, &pc.st);
  Fighter none(1, true);
  none.st.param = nullptr;
  SetEnemyKillInfo(&none.st, &pc.st);
}

struct StepCase {
  const char* what;
  s32 book, count;
  std::vector<s32> known;
  s32 from, dir, wrap, want;
};
// Catalogue steps wrap from the row count to 1, the words' to 0.
const StepCase kSteps[] = {
    {"catalogue 2 and 9 of 12: right from 9", RUV_BOOK_CATALOG, 12, {2, 9}, 9, 1, 1, 2},
    {"catalogue 2 and 9 of 12: left from 2", RUV_BOOK_CATALOG, 12, {2, 9}, 2, -1, 1, 9},
    {"catalogue, one entry: itself", RUV_BOOK_CATALOG, 12, {4}, 4, 1, 1, 4},
    {"words 3 and 11 of 40: right from 11 through 0", RUV_BOOK_WORD, 40, {3, 11}, 11, 1, 0, 3},
    {"words 3 and 11 of 40: left from 3", RUV_BOOK_WORD, 40, {3, 11}, 3, -1, 0, 11},
    {"words: bit 0 is reached past the count", RUV_BOOK_WORD, 40, {0, 11}, 11, 1, 0, 0},
    {"no rows: itself", RUV_BOOK_WORD, 0, {3}, 3, 1, 0, 3},
};

TEST_F(Books, DetailStepsOverKnownEntries) {
  for (const StepCase& c : kSteps) {
    reset();
    for (s32 n : c.known) byte_bit_set(c.book == RUV_BOOK_WORD ? GameEnv.word : GameEnv.catalog, u32(n), true);
    EXPECT_EQ(ruv_book_step(c.book, c.from, c.dir, c.count, c.wrap), c.want) << c.what;
  }
}

// Page 37: every left or right plays sound 80, found or not; the texts
// follow (a "0" line empty, a number without a row all empty).
TEST_F(Books, WordDetailTextsAndSounds) {
  words(40);
  byte_bit_set(GameEnv.word, 3, true);
  byte_bit_set(GameEnv.word, 11, true);
  RUV_37_WORK p{};
  p.w = &w;
  w.view_party_no = 11;
  ruv_37_build(&p);
  EXPECT_EQ(str(p.fnt_ctrl[2]), "０１１");
  EXPECT_EQ(str(p.fnt_ctrl[3]), "W11");
  EXPECT_EQ(str(p.fnt_ctrl[4]), "");
  EXPECT_EQ(str(p.fnt_ctrl[13]), "last");
  BookTrace t;
  press(0, RUV_KEY_RIGHT);
  EXPECT_FALSE(ruv_37_input(&p));
  EXPECT_EQ(w.view_party_no, 3);
  press(0, RUV_KEY_LEFT);
  ruv_37_input(&p);
  EXPECT_EQ(w.view_party_no, 11);
  byte_bit_set(GameEnv.word, 3, false);
  press(0, RUV_KEY_LEFT);
  ruv_37_input(&p);
  EXPECT_EQ(w.view_party_no, 11);
  EXPECT_EQ(t.take("se play 80").size(), 3u);
  press(RUV_KEY_CANCEL, 0);
  EXPECT_TRUE(ruv_37_input(&p));
  w.view_party_no = 41;
  update_ruv_37_info(&p);
  EXPECT_EQ(str(p.fnt_ctrl[3]), "");
  EXPECT_EQ(str(p.fnt_ctrl[13]), "");
  ruv_37_free(&p);
}

// Page 38's texts for the entry shown ("0" texts empty) and its key guides:
// with one registered work only "レゾネメイン", with two the arrows' words.
TEST_F(Books, CatalogueDetailTextsAndKeyGuides) {
  catalogue(12);
  _EASY_FNT_TBL row = {0, 0, 18, 18, 0xffffffffu, 255, 0, 50, "", {}};
  for (s32 k = 7; k <= 9; ++k) w.fnt_ctrl[k] = easy_fnt_init_one(&row, 0);
  RUV_38_WORK p{};
  p.w = &w;
  w.view_party_no = 4;
  p.count = 12;
  update_ruv_38_info(&p);
  EXPECT_STREQ(p.fnt_data, "００４");
  EXPECT_STREQ(p.text[0], "A4");
  EXPECT_STREQ(p.text[1], "");  // author "0"
  EXPECT_STREQ(p.text[2], "1900");
  EXPECT_STREQ(p.text[9], "end");
  w.view_party_no = 13;
  update_ruv_38_info(&p);
  EXPECT_STREQ(p.text[0], "");
  for (const s32 registered : {1, 2}) {
    for (s32 n = 1; n <= registered; ++n) byte_bit_set(GameEnv.catalog, u32(n), true);
    f32 fade = 1.0f;
    ruv_detail_bar(&w, "レゾネメイン", registered >= 2, &fade);
    EXPECT_EQ(str(w.fnt_ctrl[8]), "レゾネメイン");
    EXPECT_EQ(str(w.fnt_ctrl[7]), registered >= 2 ? "前へ" : "(none)");
    EXPECT_EQ(str(w.fnt_ctrl[9]), registered >= 2 ? "次へ" : "(none)");
  }
  ruv_fnt_free_all(w.fnt_ctrl, 11);
}
