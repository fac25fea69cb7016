// Menu pages 02 and 02B (forces), 03 and 03B (equipment) and the battle
// target select page on the real start-up with the disc's sheets: the
// lists, knobs, stripes and cursors, the uses refused and accepted, the
// changes of a slot with the bag and carried counts they keep, and the
// target page's marks, confirmations and cancels over combatants entered
// into the battle records.
#include <algorithm>
#include <cstring>
#include <numeric>
#include "battle/btl_if.h"
#include "tests/support/btl_fixture.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "tests/ui/msg_fixture.h"
#include "ui/ruv_02.h"
#include "ui/ruv_03.h"
#include "ui/ruv_05.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"
#include "ui/ruv_tgtsel.h"

namespace {
constexpr u32 kA = 0x8, kB = 0x10, kEquipUp = 0x1100, kEquipDown = 0x2200, kLeft = 0x4400, kRight = 0x8800;
// The disc's forces: ヒール (3) and 40..48 recovery, 49 bonbon, ファイア (1)
// attack, 48 also support, 防御 (2) none.
const s32 kTwelve[] = {1, 2, 3, 40, 41, 42, 43, 44, 45, 46, 47, 48};

class ForcePages : public MsgTest {
 public:
  size_t from = 0;
  // The party's combatant records by character id (party 1, 2, 3 in slots
  // 0, 1, 2).
  struct Members {
    _BTL_CHARA_STATE& operator[](s32 id) { return btl_fixture::member(id - 1); }
  } st;
  void SetUp() override {
    MsgTest::SetUp();
    reset();
  }
  // A closed menu and a fresh party state, for each case of a table.
  void reset() {
    if (ruv_ts) DestRUV();
    for (int i = 0; i < 3; ++i) frame();
    ruv_main_test_reset();
    ruv_common_test_reset();
    btl_fixture::reset();
    btl_obj_enum_c = pc_stat_enum_c = 0;
    btl_fixture::gauges({});
    for (s32 k = 1; k <= 3; ++k) pc_param_work[k].btl_stat = nullptr;
    party({1, 2, 3});
    for (s32 id = 1; id <= 3; ++id) {
      GameEnv.pc_param_work[id].save.lv = 1;
      std::memset(GameEnv.pc_param_work[id].save.equip.force, 0, 32);
      pc_param_update(id);
      GameEnv.pc_param_work[id].save.fp = 99;
      st[id] = {};
      st[id].fp = st[id].fp_max = 99;
    }
    std::memset(GameEnv.use_force_no, 0, sizeof GameEnv.use_force_no);
    from = trace_size();
  }
  void TearDown() override {
    if (ruv_ts) DestRUV();
    frame();
    btl_fixture::no_gauges();
    for (s32 k = 1; k <= 3; ++k) pc_param_work[k].btl_stat = nullptr;
    MsgTest::TearDown();
  }
  static void party(std::initializer_list<s32> ids) {
    s32 k = 0;
    for (s32& p : GameEnv.party_id) p = 0;
    for (s32 id : ids) GameEnv.party_id[k++] = id;
    for (s32 i = 0; i < 4; ++i) GameEnv2.party_pc[i] = GameEnv.party_id[i] ? &pc_param_work[GameEnv.party_id[i]] : nullptr;
  }
  void gauges() {
    btl_fixture::gauges({{1, &st[1]}, {2, &st[2]}, {3, &st[3]}});
    for (s32 k = 1; k <= 3; ++k) pc_param_work[k].btl_stat = &st[k];
  }
  static void know(s32 id, std::initializer_list<s32> forces) {
    for (s32 f : forces) GameEnv.pc_param_work[id].save.equip.force[f >> 3] |= u8(1u << (f & 7));
  }
  template <size_t N>
  static void know(s32 id, const s32 (&forces)[N]) {
    for (s32 f : forces) GameEnv.pc_param_work[id].save.equip.force[f >> 3] |= u8(1u << (f & 7));
  }
  static _RUV_WORK* work() { return ruv_ts ? static_cast<_RUV_WORK*>(ruv_ts->work) : nullptr; }
  template <class T>
  static T* page() {
    return work() && work()->sub_ctrl_ts ? static_cast<T*>(work()->sub_ctrl_ts->work) : nullptr;
  }
  // The field menu opened on "基本能力", down `downs` entries, decided;
  // frames until the page takes input (state 5 on 02, 4 on 03).
  template <class T>
  static T* field_page(s32 downs, s32 input_state) {
    StartRUV(0);
    for (int i = 0; i < 30; ++i) frame();
    for (s32 i = 0; i < downs; ++i) frame(kEquipDown, 0, kEquipDown), frame();
    frame(kA);
    frames_until([&] { return page<T>() && page<T>()->proc == input_state; }, 200);
    return page<T>();
  }
  template <class T>
  static T* battle_page(s32 mode, s32 id, s32 input_state) {
    StartBattleMenu(mode, id);
    frames_until([&] { return page<T>() && page<T>()->proc == input_state; }, 200);
    return page<T>();
  }
  std::vector<std::string> lines(const std::string& prefix) { return trace_from(from, prefix); }
  bool has(const std::string& l) {
    const auto v = lines(l);
    return std::find(v.begin(), v.end(), l) != v.end();
  }
  static std::string str(const _EASY_FNT* f) { return f && f->str ? f->str : "(none)"; }
};

// Page 02's list, window, thumb and stripes (the thumb's length
// max(32, int(259 min(1, 12 / n))), size half of it, (258 - L) / (n - 12)
// a step from y 114; the stripes 23 lower at an odd offset).
TEST_F(ForcePages, Page02ListWindowThumbAndStripes) {
  struct Case {
    const char* what;
    bool twelve, bonbon;  // the twelve forces, the bonbon force 49
    s32 start;            // the last force used
    s32 count, row, scroll, half;
    f32 knob_y, stripe_y;
    bool cursor;
  };
  const Case cases[] = {
      {"no force: empty, cursor and bar hidden, full thumb", false, false, 0, 0, 0, 0, 129, 114, 117, false},
      {"twelve: no scrolling, full thumb", true, false, 0, 12, 0, 0, 129, 114, 117, true},
      {"thirteen: thumb 239 long, 19 a step", true, true, 0, 13, 0, 0, 119, 114, 117, true},
      {"last used 49 (entry 10) within the last twelve: pinned to the end", true, true, 49, 13, 9, 1, 119, 133, 140, true},
      {"last used 40 (entry 1): the window starts on it", true, true, 40, 13, 0, 1, 119, 133, 140, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.twelve) know(1, kTwelve);
    if (c.bonbon) know(1, {49});
    GameEnv.use_force_no[0][0] = u8(c.start);
    auto* p = field_page<RUV_02_WORK>(2, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, c.count);
    EXPECT_EQ(p->row, c.row);
    EXPECT_EQ(p->scroll, c.scroll);
    EXPECT_EQ(p->spr_ctrl[5]->spr.size[1], f32(c.half));
    EXPECT_EQ(p->spr_ctrl[5]->inf.destination[1], c.knob_y);
    EXPECT_EQ(p->spr_ctrl[8]->inf.pos[1], c.stripe_y);
    EXPECT_EQ(p->spr_ctrl[14]->inf.alpha_max > 0, c.cursor);
    EXPECT_EQ(p->spr_ctrl[15]->inf.alpha_max > 0, c.cursor);
    if (c.start) {
      EXPECT_EQ(p->force_type[p->scroll + p->row], c.start);
    }
    if (c.count == 13) {
      // Category order: ten recovery, the bonbon force, ファイア, 48 again.
      EXPECT_EQ(std::vector<s32>(p->force_type, p->force_type + 13),
                (std::vector<s32>{3, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 1, 48}));
    }
  }
}

// Decide in the field by target type: 0 and 20 refused (84), 19 and 21
// pass every check and do nothing, 1 and 3 open page 07 and remember the
// force and its target type; a force of use type 0 or 2 and one costing
// more than the FP are refused.
TEST_F(ForcePages, Page02DecideInTheFieldByTargetType) {
  struct Case {
    s32 force, fp;
    const char* sound;  // nullptr: none
    bool page07;
  };
  for (const Case& c : {Case{43, 99, "se play 84", false}, Case{44, 99, "se play 84", false}, Case{45, 99, nullptr, false},
                        Case{46, 99, nullptr, false}, Case{40, 99, "se play 78", true}, Case{40, 3, "se play 84", false},
                        Case{42, 99, "se play 84", false}, Case{47, 99, "se play 84", false},
                        Case{41, 99, "se play 78", true}}) {
    SCOPED_TRACE(c.force);
    reset();
    know(1, kTwelve);
    GameEnv.use_force_no[0][0] = u8(c.force);
    auto* p = field_page<RUV_02_WORK>(2, 5);
    ASSERT_NE(p, nullptr);
    GameEnv.pc_param_work[1].save.fp = c.fp;
    from = trace_size();
    GameEnv.use_force_no[0][0] = 0;
    frame(kA);
    for (int i = 0; i < 30; ++i) frame();
    const auto se = lines("se play");
    if (c.sound) EXPECT_EQ(se.empty() ? "" : se.front(), c.sound);
    else EXPECT_TRUE(se.empty()) << se.front();
    EXPECT_EQ(!lines("menu page 07 start").empty(), c.page07);
    EXPECT_EQ(GameEnv.use_force_no[0][0], c.page07 ? c.force : 0);
    if (c.page07) {
      EXPECT_EQ(work()->use_act_no, c.force);
      EXPECT_EQ(work()->use_act_mode, find_FORCE_PARAM_SHEET(c.force)->target_type);
    }
  }
}

// A force that heals on page 07 costs its user the force's FP each time;
// the page stays while the FP left is still at least the cost and closes
// below it (page 02 then refuses the force). Member 1 heals itself, one HP
// a use; A is held down on every other frame.
TEST_F(ForcePages, Page07ForceCostsItsFpAndClosesBelowTheCost) {
  const FORCE_PARAM_SHEET_TAG* row = find_FORCE_PARAM_SHEET(40);
  ASSERT_NE(row, nullptr);
  const s32 c = row->fp_use;
  ASSERT_GT(c, 0);
  struct Case {
    s32 fp, uses, opened, left;
  };
  for (const Case& k : {Case{c, 1, 1, 0}, Case{2 * c - 1, 1, 1, c - 1}, Case{2 * c, 2, 1, 0}, Case{2 * c + 1, 2, 1, 1}}) {
    SCOPED_TRACE(k.fp);
    reset();
    know(1, kTwelve);
    GameEnv.use_force_no[0][0] = 40;
    auto* p = field_page<RUV_02_WORK>(2, 5);
    ASSERT_NE(p, nullptr);
    GameEnv.pc_param_work[1].save.fp = k.fp;
    GameEnv.pc_param_work[1].save.hp = 1;
    ASSERT_GT(pc_param_rec(1)->now.hp_max, 1 + k.uses);
    from = trace_size();
    for (int i = 0; i < 400; ++i) frame(i % 2 ? 0 : kA);
    EXPECT_EQ(s32(lines("menu page 07 start").size()), k.opened);
    EXPECT_EQ(s32(lines("menu page 07 back").size()), k.opened);
    EXPECT_EQ(s32(lines("map_force_calc 1 40").size()), k.uses);
    EXPECT_EQ(GameEnv.pc_param_work[1].save.fp, k.left);
    EXPECT_EQ(GameEnv.pc_param_work[1].save.hp, 1 + k.uses);
  }
}

// With one member left and right stay silent on page 02; 02B shows one
// category a page, nine rows of ten, and its cursor wraps over the filled
// rows.
TEST_F(ForcePages, Page02OneMemberAnd02BCategoryPages) {
  party({1});
  know(1, kTwelve);
  auto* p = field_page<RUV_02_WORK>(2, 5);
  ASSERT_NE(p, nullptr);
  from = trace_size();
  frame(kLeft), frame(kRight), frame();
  EXPECT_TRUE(lines("se play").empty());

  reset();
  know(1, kTwelve);  // recovery, bonbon, attack: three pages (48 counts as
  know(1, {49});     // recovery, its first word)
  gauges();
  auto* b = battle_page<RUV_02_WORK>(3, 1, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->page_num, 3);
  EXPECT_EQ(b->count, 10);
  EXPECT_EQ(std::string(b->fnt_data[0]) + b->fnt_data[1], "１３");
  for (int i = 0; i < 8; ++i) frame(0, 0, kEquipDown), frame();
  EXPECT_EQ(b->row, 8);
  frame(0, 0, kEquipDown), frame();
  EXPECT_EQ(b->row, 0) << "the tenth is never reached";
  frame(0, 0, kEquipUp), frame();
  EXPECT_EQ(b->row, 8);
  frame(kRight), frame();
  EXPECT_EQ(b->page, 1);
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(b->row, 0) << "seated on the one filled row";
  frame(0, 0, kEquipDown), frame();
  EXPECT_EQ(b->row, 0);
  frame(kLeft), frame(), frame(kLeft), frame();
  EXPECT_EQ(b->page, 2);

  reset();
  gauges();
  b = battle_page<RUV_02_WORK>(3, 1, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(b->fnt_data[0]) + b->fnt_data[1], "１１");
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(b->spr_ctrl[11]->inf.alpha_max, 0.0f);
}

// 02B's decide without a battle state is refused; a revival with nobody
// fallen is refused before the target page starts; a force on one ally
// goes through the target page into ruv_ret.
TEST_F(ForcePages, Page02BDecideThroughTheTargetPage) {
  know(1, kTwelve);
  GameEnv.use_force_no[0][1] = 40;
  auto* b = battle_page<RUV_02_WORK>(3, 1, 5);
  ASSERT_NE(b, nullptr);
  from = trace_size();
  frame(kA), frame();
  EXPECT_EQ(lines("se play"), std::vector<std::string>{"se play 84"}) << "no battle state, no FP";
  gauges();
  frame(0, 0, kEquipDown), frame(), frame(0, 0, kEquipDown), frame();  // 42, the revival
  ASSERT_EQ(b->force_type[b->row], 42);
  from = trace_size();
  frame(kA), frame();
  EXPECT_EQ(lines("se play"), std::vector<std::string>{"se play 84"});
  EXPECT_TRUE(has("menu page tgtsel nobody fallen"));
  EXPECT_EQ(work()->use_act_no, 0);
  frame(0, 0, kEquipUp), frame(), frame(0, 0, kEquipUp), frame();  // 40, one ally
  from = trace_size();
  frame(kA);
  for (int i = 0; i < 4; ++i) frame();
  frame(kA);
  for (int i = 0; i < 40 && ruv_ts; ++i) frame();
  EXPECT_TRUE(has("menu page tgtsel start 1 1"));
  EXPECT_TRUE(has("SetTargetCurPC pc 1"));
  EXPECT_TRUE(has("param_calc 1 1"));
  EXPECT_TRUE(has("menu ruv_ret 1 1 40 1 0"));
  EXPECT_EQ(ruv_ret.act_no, 40);
  EXPECT_EQ(ruv_ret.w.tgt_c, 1);
  EXPECT_EQ(ruv_ret.w.tgt[0], &st[1]);
  EXPECT_EQ(ruv_action_no, 40);
  EXPECT_EQ(GameEnv.use_force_no[0][1], 40);
}

class TargetPage : public ForcePages {
 public:
  _RUV_WORK w{};
  _BATTLE_OBJECT* ene[6] = {};
  void SetUp() override {
    ForcePages::SetUp();
    gauges();
    w = {};
    w.mode = 3;
    w.party_num = ruv_party_list(w.party_id);
    enemies(6);
  }
  // n enemies on row F (x = i, tier i % 2, then row C of tier 0), the
  // first six at x 0, 30 ... 150 of models 100, 101, 102, 100 ...
  void enemies(s32 n) {
    btl_obj_ring_reset();
    for (s32 i = 0; i < n; ++i) {
      _BATTLE_OBJECT* e = i < BTL_ROW_F ? btl_fixture::enemy(i, i % 2, 0) : btl_fixture::enemy(i - BTL_ROW_F, 0, 1);
      e->tgt_pos[0] = f32(30 * i);
      e->model_id = 100 + i % 3;
      if (i < 6) ene[i] = e;
    }
  }
  _TsSys* start(s32 type_of_act, s32 no, s32 mode) {
    w.use_act_type = type_of_act, w.use_act_no = no, w.use_act_mode = mode;
    w.sub_ctrl_ts2 = init_menu_tgtsel(&w);
    return w.sub_ctrl_ts2;
  }
  bool runs_to_end(u32 each = 0, int max = 30) {
    for (int i = 0; i < max && w.sub_ctrl_ts2; ++i) frame(each);
    return w.sub_ctrl_ts2 == nullptr;
  }
};

// Fixed targets confirm on the first frame after the delay without input:
// type 2 marks the enemies in action, type 3 the party.
TEST_F(TargetPage, FixedTargetsConfirmAtOnce) {
  ene[1]->_bw.stat |= BTL_STAT_OUT;
  struct Case {
    s32 mode, tgt_c;
  };
  for (const Case& c : {Case{2, 5}, Case{3, 3}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(start(1, 49, c.mode), nullptr);
    frame();
    EXPECT_NE(w.sub_ctrl_ts2, nullptr) << "one frame of delay";
    frame();
    EXPECT_EQ(w.sub_ctrl_ts2, nullptr);
    EXPECT_EQ(w.use_act_no, 1);
    EXPECT_EQ(ruv_ret.w.tgt_c, c.tgt_c);
    EXPECT_EQ(ruv_action_type, 1);
    EXPECT_EQ(ruv_action_no, 49);
  }
}

// Cancel leaves 0 in ruv_action_type, ruv_action_no and use_act_no; a
// revival's fallen list loses a member revived meanwhile and the page
// cancels itself when it empties.
TEST_F(TargetPage, CancelAndRevivedMeanwhile) {
  ruv_action_type = ruv_action_no = 7;
  ASSERT_NE(start(1, 40, 1), nullptr);
  EXPECT_TRUE(runs_to_end(kB));
  EXPECT_EQ(ruv_action_type, 0);
  EXPECT_EQ(ruv_action_no, 0);
  EXPECT_EQ(w.use_act_no, 0);

  st[2].ctrl = 0x4;
  st[3].ctrl = 0x10;
  ASSERT_NE(start(1, 42, 1), nullptr);
  TargetPage::frame(), TargetPage::frame();
  from = trace_size();
  TargetPage::frame(0, 0, kLeft);
  EXPECT_EQ(lines("SetTargetCurPC"), std::vector<std::string>{"SetTargetCurPC pc 3"});
  st[3].ctrl = 0;
  TargetPage::frame();
  st[2].ctrl = 0;
  EXPECT_TRUE(runs_to_end());
  EXPECT_EQ(w.use_act_no, 0);
  EXPECT_TRUE(has("menu page tgtsel end 0"));
}

// The roulette with nobody else keeps the cursor (no division by zero);
// the marking types mark what goes with the target; no more targets than
// the work holds are copied.
TEST_F(TargetPage, RouletteMarksAndTheTargetArray) {
  party({1});
  enemies(0);
  ASSERT_NE(start(1, 48, 9), nullptr);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_NE(w.sub_ctrl_ts2, nullptr);
  EXPECT_TRUE(runs_to_end(kB));

  party({1, 2, 3});
  enemies(6);
  SetTargetCur(ene[0], -1);
  struct Case {
    s32 mode;
    std::vector<std::string> marks;
  };
  // Enemies at x 0, 30 ... 150; rows y 0, 1, 0, 1 ...; models 100, 101, 102, 100 ...
  for (const Case& c : {Case{11, {"SetSubTargetCur ene 2 0 0", "SetSubTargetCur ene 4 0 0"}},
                        Case{12, {"SetSubTargetCur ene 3 1 0"}},
                        Case{14, {"SetSubTargetCur ene 1 1 0"}},
                        Case{17, {"SetSubTargetCur ene 1 1 0"}}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(start(1, 48, c.mode), nullptr);
    frame();
    from = trace_size();
    frame();
    EXPECT_EQ(lines("SetSubTargetCur "), c.marks);
    EXPECT_TRUE(runs_to_end(kB));
  }
  // 38 marks' worth: the cursor and 37 sub-targets, cut to 33.
  enemies(16);
  ASSERT_NE(start(1, 48, 0), nullptr);
  static _BTL_CHARA_STATE marked[BTL_SUB_TGT_MAX];
  for (_BTL_CHARA_STATE& m : marked) SetSubTargetCurPC(&m);
  frame();
  frame(kA);
  EXPECT_EQ(ruv_ret.w.tgt_c, BTL_TGT_MAX);
}
}  // namespace

namespace {
constexpr s32 kE = 40, kX = 41, kFiller = 10;  // two coatings and a bottle

class EquipPage : public ForcePages {
 public:
  RUV_03_WORK p{};
  _PC_EQUIP& eq() { return GameEnv.pc_param_work[1].save.equip; }
  // Member 1 carries `carried` records: E equipped in coating slot 0 first
  // when filled, the rest bottles.
  void state(bool filled, s32 carried, s32 bag_e, s32 bag_x, s32 bag_filler, s32 carried_x = 0) {
    std::memset(&eq().btl_item, 0, sizeof eq().btl_item);
    std::memset(&eq().bonbon_coating, 0, sizeof eq().bonbon_coating);
    std::memset(&eq().bonbon_parts, 0, sizeof eq().bonbon_parts);
    s32 k = 0;
    if (filled) {
      eq().btl_item[k][0] = kE, eq().btl_item[k++][1] = 0x81;
      eq().bonbon_coating[0][0] = kE;
    }
    for (s32 i = 0; i < carried_x; ++i) eq().btl_item[k][0] = kX, eq().btl_item[k++][1] = 1;
    while (k < carried) eq().btl_item[k][0] = kFiller, eq().btl_item[k++][1] = 3;
    GameEnv.item[kE] = s8(bag_e), GameEnv.item[kX] = s8(bag_x), GameEnv.item[kFiller] = s8(bag_filler);
    p = {};
    p.id = 1;
    p.slot = 0;
    p.list_type = 1;
    ruv_03_collect(&p);
  }
  s32 total(s32 id) {
    s32 n = GameEnv.item[id];
    for (const auto& e : eq().btl_item) n += e[0] == id;
    return n;
  }
  s32 entry_of(s32 id) {
    for (s32 e = 0; e < p.count; ++e)
      if (p.item_type[e] == id) return e;
    return -1;
  }
};

// The list of a slot: "そうびをはずす" first only for a filled slot, the
// slot's item never, bag and carried copies as one carried entry, bag id 0
// never.
TEST_F(EquipPage, SlotListEntries) {
  state(false, 3, 5, 7, 0, 2);
  GameEnv.item[0] = 5;
  EXPECT_EQ(std::vector<s32>(p.item_type, p.item_type + p.count), (std::vector<s32>{kE, kX}));
  EXPECT_EQ(p.item_num[1], 9) << "bag 7 and two carried";
  EXPECT_EQ(p.item_self[1], 1) << "treated as carried (its last record)";
  EXPECT_EQ(p.item_self[0], RUV_03_BAG);
  state(true, 3, 5, 7, 0);
  EXPECT_EQ(std::vector<s32>(p.item_type, p.item_type + p.count), (std::vector<s32>{0, kX}));
  p.battle = 1;
  ruv_03_collect(&p);
  EXPECT_EQ(std::vector<s32>(p.item_type, p.item_type + p.count), (std::vector<s32>{0})) << "03B: no bag items";
}

// No change alters the sum of an item over the bag and the carried
// records; where the bag cannot take an item back it stays carried, and a
// change that would then find no free record is refused before the
// question.
TEST_F(EquipPage, ChangesKeepEveryItemCounted) {
  struct Case {
    const char* what;
    bool filled;
    s32 carried, bag_e, bag_x, bag_filler, carried_x, pick;  // pick: the entry's id
    bool refused;
    s32 slot_after;
  };
  const Case cases[] = {
      {"swap with the bag", true, 17, 98, 98, 0, 0, kX, false, kX},
      {"swap, the bag full of E: E stays carried", true, 17, 99, 98, 0, 0, kX, false, kX},
      {"swap, the bag full of E and hands full: refused", true, 18, 99, 98, 0, 0, kX, true, kE},
      {"take out into the bag", true, 17, 98, 0, 0, 0, 0, false, 0},
      {"take out, the bag full: E stays carried", true, 18, 99, 0, 0, 0, 0, false, 0},
      {"into an empty slot from the bag", false, 17, 0, 98, 0, 0, kX, false, kX},
      {"empty slot, hands full: a bottle goes back", false, 18, 0, 98, 98, 0, kX, false, kX},
      {"empty slot, hands full, the bag full of bottles: refused", false, 18, 0, 98, 99, 0, kX, true, 0},
      {"a carried one into a filled slot", true, 18, 0, 0, 0, 1, kX, false, kX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state(c.filled, c.carried, c.bag_e, c.bag_x, c.bag_filler, c.carried_x);
    const s32 before[3] = {total(kE), total(kX), total(kFiller)};
    const s32 e = entry_of(c.pick);
    ASSERT_GE(e, 0);
    bool ok = true;
    script([&] { ok = ruv_03_change(&p, e); });
    for (int i = 0; i < 600 && !done_; ++i) frame(kA), frame();
    ASSERT_TRUE(done_);
    frames_until([] { return msg_wnd_work == nullptr; });
    EXPECT_EQ(ok, !c.refused);
    EXPECT_EQ(total(kE), before[0]);
    EXPECT_EQ(total(kX), before[1]);
    EXPECT_EQ(total(kFiller), before[2]);
    EXPECT_EQ(eq().bonbon_coating[0][0], c.slot_after);
    // The slot's item has its one equipped record.
    if (s32 s = eq().bonbon_coating[0][0]) {
      s32 marked = 0;
      for (const auto& r : eq().btl_item) marked += r[0] == s && (r[1] & 0x80);
      EXPECT_EQ(marked, 1);
    }
  }
}

// The rank: the largest point the points reach, 1 below every row; never
// more than ten marks.
TEST_F(EquipPage, RankByPoints) {
  _PC_PARAM_WORK* pc = pc_param_rec(1);
  ASSERT_NE(pc, nullptr);
  const BONBON_RANK_PARAM_SHEET_TAG* row = nullptr;
  pc->now.intelligent = pc->now.affection = pc->now.artistic = 0;
  pc->now.sincerity = 0;
  struct Case {
    s32 lv, rank;
  };
  // The disc's rows: 1 at 100 points, 2 at 1000, 3 to 12 at 2000 to 11000.
  for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 1}, Case{999, 1}, Case{1000, 2}, Case{2500, 3}, Case{20000, 12}}) {
    pc->save->lv = c.lv;
    EXPECT_EQ(ruv_03_rank(pc, &row), c.rank) << c.lv;
  }
}

// The points: the level plus a tenth (truncated towards zero) of the sum of
// intelligence, affection, sincerity (signed) and artistry. Equal points go
// to the later row; a later row with fewer points does not take the rank.
TEST_F(EquipPage, RankPointsAndTheRowThatWins) {
  _PC_PARAM_WORK* pc = pc_param_rec(1);
  ASSERT_NE(pc, nullptr);
  const BONBON_RANK_PARAM_SHEET_TAG* row = nullptr;
  struct Case {
    const char* what;
    s32 lv;
    u16 intelligent, affection;
    s16 sincerity;
    u16 artistic;
    s32 rank;
  } cases[] = {
      // The disc's rows: 1 at 100 points, 2 at 1000, 3 at 2000.
      {"995 + 49 / 10 is 999", 995, 49, 0, 0, 0, 1},
      {"995 + 50 / 10 is 1000", 995, 20, 10, 10, 10, 2},
      {"intelligence counts", 995, 50, 0, 0, 0, 2},
      {"affection counts", 995, 0, 50, 0, 0, 2},
      {"sincerity counts", 995, 0, 0, 50, 0, 2},
      {"artistry counts", 995, 0, 0, 0, 50, 2},
      {"-9 / 10 is 0", 1000, 0, 0, -9, 0, 2},
      {"sincerity is signed", 1001, 0, 0, -20, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc->save->lv = c.lv;
    pc->now.intelligent = c.intelligent, pc->now.affection = c.affection;
    pc->now.sincerity = c.sincerity, pc->now.artistic = c.artistic;
    EXPECT_EQ(ruv_03_rank(pc, &row), c.rank);
  }
  pc->now.intelligent = pc->now.affection = pc->now.artistic = 0;
  pc->now.sincerity = 0;
  BONBON_RANK_PARAM_SHEET_TAG* r3 = find_BONBON_RANK_PARAM_SHEET(3);
  BONBON_RANK_PARAM_SHEET_TAG* r4 = find_BONBON_RANK_PARAM_SHEET(4);
  ASSERT_TRUE(r3 && r4);
  const s32 kept3 = r3->point, kept4 = r4->point;
  r3->point = find_BONBON_RANK_PARAM_SHEET(2)->point;  // 3 and 2 need the same points
  r4->point = 500;                                      // 4 needs fewer than 2 and 3
  pc->save->lv = 1000;
  EXPECT_EQ(ruv_03_rank(pc, &row), 3);
  EXPECT_EQ(row, r3);
  pc->save->lv = 600;
  EXPECT_EQ(ruv_03_rank(pc, &row), 4);
  EXPECT_EQ(row, r4);
  r3->point = kept3, r4->point = kept4;
}
}  // namespace

namespace {
// Hostile save values: every force bit (ids without rows and past 63), the
// last forces used past 63, equipped bits on records no slot names, slots
// naming items nobody carries or that have no row. The pages list only
// what the sheets and records hold and read nothing outside them (the
// sanitizer build runs the same).
TEST_F(ForcePages, HostileSavesReadNothingOutside) {
  struct Case {
    u8 use0, use1, slot_item, record_flag;
  };
  for (const Case& c : {Case{200, 255, 250, 0x80}, Case{64, 63, 41, 0xff}, Case{0, 0, 0, 0x87}}) {
    SCOPED_TRACE(c.use0);
    reset();
    _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
    std::memset(eq.force, 0xff, sizeof eq.force);
    GameEnv.use_force_no[0][0] = c.use0;
    GameEnv.use_force_no[0][1] = c.use1;
    for (s32 k = 0; k < 18; ++k) eq.btl_item[k][0] = u8(k * 15), eq.btl_item[k][1] = c.record_flag;
    for (auto& s : eq.bonbon_coating) s[0] = c.slot_item, s[1] = 0xff;
    for (auto& s : eq.bonbon_parts) s[0] = c.slot_item, s[1] = 0x80;
    auto* p = field_page<RUV_02_WORK>(2, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 45) << "only the known ids 1..63 with rows, 48 twice";
    for (int i = 0; i < 14; ++i) frame(0, 0, kEquipDown), frame();
    reset();
    gauges();
    auto* b = battle_page<RUV_02_WORK>(3, 1, 5);
    ASSERT_NE(b, nullptr);
    EXPECT_LE(b->count, 10);
    frame(kRight), frame(), frame(kRight), frame(), frame(kRight), frame();
    reset();
    auto* e = field_page<RUV_03_WORK>(1, 4);
    ASSERT_NE(e, nullptr);
    for (s32 s = 0; s < RUV_03_SLOTS; ++s) {
      frame(kA);
      for (int i = 0; i < 12; ++i) frame();
      for (s32 k = 0; k < e->count; ++k) {
        EXPECT_GE(e->item_type[k], 0);
        EXPECT_LE(e->item_type[k], 255);
      }
      frame(0, 0, kEquipDown), frame(), frame(kB);
      for (int i = 0; i < 12; ++i) frame();
      frame(0, 0, kEquipDown), frame();
    }
  }
}
}  // namespace

namespace {
// Page 03 with one member: left from slot 0 goes to slot 2, right from
// slot 3 to slot 0, silently but for the move; the list of a filled slot
// previews "そうびをはずす" as a loss ("－" in 0xff8080); a bag of 99 and a
// carried copy show 99.
TEST_F(EquipPage, SlotMovesTakeOutPreviewAndCounts) {
  party({1});
  state(true, 2, 0, 99, 0, 1);
  auto* e = field_page<RUV_03_WORK>(1, 4);
  ASSERT_NE(e, nullptr);
  from = trace_size();
  frame(kLeft), frame();
  EXPECT_EQ(e->slot, 2);
  frame(0, 0, kEquipDown), frame();
  EXPECT_EQ(e->slot, 3);
  frame(kRight), frame();
  EXPECT_EQ(e->slot, 0);
  EXPECT_EQ(lines("se play"), (std::vector<std::string>{"se play 80", "se play 80", "se play 80"}));
  EXPECT_EQ(e->spr_ctrl[15]->inf.flg & EASY_MIRROR_U, 0u);
  frame(kA);
  ASSERT_TRUE(frames_until([&] { return e->proc == 6; }, 60));
  EXPECT_EQ(std::string(e->name[0]), "そうびをはずす");
  EXPECT_EQ(std::string(e->name[1]), "金の塗料");
  EXPECT_EQ(std::string(e->num_str[1]), "９９");
  EXPECT_EQ(str(e->fnt_ctrl[34]), "－");
  EXPECT_EQ(e->fnt_ctrl[34]->inf.col, 0xff8080u);
  EXPECT_EQ(e->fnt_ctrl[38]->inf.col, 0xff8080u);
}
}  // namespace

namespace {
// Up and down walk the five slots in order, wrapping between 0 and 4; a
// side key pressed with them waits: up and down come first.
TEST_F(EquipPage, UpAndDownWrapBetweenTheFirstAndLastSlot) {
  party({1});
  state(false, 0, 0, 0, 0);
  auto* e = field_page<RUV_03_WORK>(1, 4);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->slot, 0);
  struct Step {
    u32 rpt, trg;
    s32 slot;
  } steps[] = {{kEquipUp, 0, 4},   {kEquipUp, 0, 3},      {kEquipDown, 0, 4}, {kEquipDown, 0, 0},
               {kEquipDown, 0, 1}, {kEquipUp, 0, 0},      {kEquipUp, 0, 4},   {kEquipDown, kLeft, 0},
               {kEquipUp, kRight, 4}, {kEquipDown, kLeft | kRight, 0}};
  for (const Step& s : steps) {
    frame(s.trg, 0, s.rpt), frame();
    EXPECT_EQ(e->slot, s.slot) << s.rpt << " " << s.trg;
  }
}
}  // namespace

namespace {
// Page 05B back from a cancelled target page: the bottom bar's button
// icons a sub-page hid are shown again (a party of three), the centre
// label stays empty.
TEST_F(ForcePages, Page05BBackFromTheTargetPageShowsTheBarIcons) {
  gauges();
  auto& items = GameEnv.pc_param_work[1].save.equip.btl_item;
  std::memset(items, 0, sizeof items);
  items[0][0] = 52, items[0][1] = 1;  // 回復薬, one ally
  auto* b = battle_page<RUV_05B_WORK>(5, 1, 5);
  ASSERT_NE(b, nullptr);
  frame(kA), frame();
  _RUV_WORK* w = work();
  ASSERT_NE(w->sub_ctrl_ts2, nullptr);
  for (s32 k : {10, 11, 13, 14}) easy_spr_ctrl_cmd_set(w->spr_ctrl, k, EASY_FADE_OUT);
  frame(kB);
  ASSERT_TRUE(frames_until([&] { return w->sub_ctrl_ts2 == nullptr && b->proc != 2; }, 60));
  frame();
  for (s32 k : {10, 11, 13, 14}) EXPECT_EQ(w->spr_ctrl[k]->inf.alpha_max, 255.0f) << k;
  EXPECT_EQ(w->fnt_ctrl[8]->str, nullptr);
  std::memset(items, 0, sizeof items);
}
}  // namespace

namespace {
// A bag item used on page 07 (回復薬 on a hurt member): each use takes one
// from the bag; the page closes when the bag has none left, not before.
TEST_F(ForcePages, Page07BagItemClosesWhenTheBagRunsOut) {
  for (s8 bag : {s8(1), s8(2), s8(3)}) {
    SCOPED_TRACE(bag);
    reset();
    StartRUV(0);
    for (int i = 0; i < 20; ++i) frame();
    _RUV_WORK* w = work();
    ASSERT_NE(w, nullptr);
    w->flg |= RUV_FLG_PAGE;  // the top menu waits as while a page runs
    w->proc = 4;
    GameEnv.item[52] = bag;
    GameEnv.pc_param_work[1].save.hp = 1;
    GameEnv.pc_param_work[1].save.lv_up.hp_max = 200;  // room for three heals of 30
    w->view_party_no = -1;
    w->use_act_type = 3, w->use_act_no = 52, w->use_act_mode = 1;
    w->sub_ctrl_ts2 = init_menu_07(w);
    ASSERT_NE(w->sub_ctrl_ts2, nullptr);
    from = trace_size();
    for (int i = 0; i < 500; ++i) frame(i % 2 ? 0 : kA);
    EXPECT_EQ(lines("menu page 07 target 1").size(), size_t(bag));
    EXPECT_EQ(GameEnv.item[52], 0);
    EXPECT_EQ(lines("menu page 07 back").size(), 1u);
    EXPECT_EQ(w->sub_ctrl_ts2, nullptr);
  }
}
}  // namespace
