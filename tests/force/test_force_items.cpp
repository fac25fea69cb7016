// The bonbon items' effects and the status visuals on the combatant
// fixture, each run as the item task runs it (a task of control level 2
// between the flights and the effects): every item force's entry at its
// null point and the frames it holds the task, the state-change visuals
// only with their change, item 75's draw and the force row it returns, a
// missing entry and a combatant without an object; force 155's results
// spreading out from the main target, each other target's visual ahead
// of its hit; force 171's bonbon flying back to the thrower, its strike
// only on a wounded living target, and its flight let go before the task
// frees it; the status slots filled, an old running visual faded, an
// ended one only dropped.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "battle/btl_param.h"
#include "tests/force/shape_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tools/disc/effect_pack.h"

namespace {
constexpr s32 kEntries = 1551;

// The shaped forces' fixture with every combatant's four null points 5,
// 10, 15 and 20 over its object, a pack holding every entry of these
// effects (long) but those in `absent`, and item bodies run in a task of
// group 2.
struct Items : force_test::Shapes {
  static inline std::function<void()> body;
  static inline bool done = false;
  std::vector<std::vector<std::string>> frames;  // each frame's trace lines

  Items() {
    for (_BTL_CHARA_STATE* g : {m, m1, e0, e1}) nulls(g);
    fill_pack();
  }
  static void nulls(_BTL_CHARA_STATE* g) {
    for (s32 k = 0; k < 4; ++k) {
      for (s32 a = 0; a < 4; ++a) g->obj->obj_pos[k][a] = g->obj->pos[a];
      g->obj->obj_pos[k][1] -= 5.0f * f32(k + 1);
      g->obj->obj_pos[k][3] = 1.0f;
    }
  }
  void fill_pack(std::initializer_list<s32> gone = {}) {
    std::vector<int> lengths(kEntries, 0);
    for (s32 e : {55, 165, 295, 300, 375, 376, 377, 378, 379, 750, 755, 765, 770, 775, 776, 780, 790, 800, 820,
                  825, 855, 856, 1510, 1520, 1525, 1535, 1545})
      lengths[size_t(e)] = force_test::kLong;
    lengths[855] = 200;  // the returning bonbon's trail outlasts its flight
    for (s32 e : gone) lengths[size_t(e)] = 0;
    force_test::pack(lengths);
  }
  void frame() {
    TsGrpExec(&TsCtrlGrp1);
    TsGrpExec(&TsCtrlGrp2);
    TsGrpExec(&TsCtrlGrp3);
    bhit_calc();
    frames.push_back(trace.take());
  }
  // Starts f as the item task, from the next frame on.
  void start(std::function<void()> f) {
    body = std::move(f);
    done = false;
    trace.take();
    frames.clear();
    _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
      body();
      done = true;
      TsDoneOne(t);
    }, 0x6000);
  }
  // Runs f as the item task; the frames it took (at most max).
  int run(std::function<void()> f, int max = 600) {
    start(std::move(f));
    int n = 0;
    while (!done && n < max) frame(), ++n;
    return n;
  }
  // The first frame (0-based) with a line starting with head, or -1.
  int first(const std::string& head) const {
    for (size_t f = 0; f < frames.size(); ++f)
      for (const std::string& l : frames[f])
        if (l.rfind(head, 0) == 0) return int(f);
    return -1;
  }
  int count(const std::string& head) const {
    int n = 0;
    for (const auto& f : frames)
      for (const std::string& l : f) n += l.rfind(head, 0) == 0;
    return n;
  }
  // "effect play N at" null point k of g.
  static std::string at_null(s32 n, const _BTL_CHARA_STATE* g, s32 k) {
    const f32* p = g->obj->obj_pos[k];
    return play_at(n, p[0], p[1], p[2]);
  }
  // A work of `by` (the member) on targets, main target the first, its
  // results computed as the item hit computes them.
  _BTL_TGT_WORK& computed(std::initializer_list<_BTL_CHARA_STATE*> targets, _BTL_CHARA_STATE* by = nullptr) {
    _BTL_TGT_WORK& w = force_work(targets, by);
    w.main_tgt = *targets.begin();
    force_param_calc(1, &w, 1);
    return w;
  }
};

struct ItemRow {
  int id;
  void (*f)(_BTL_CHARA_STATE*);
  int null_id, entry, wait;
};
// From the table of item effects: every entry on the box (type 1) but
// for the thrower's raw point of 901.
const ItemRow kItemRows[] = {
    {150, f150_func, 2, 750, 10}, {151, f151_func, 1, 755, 11}, {152, f152_func, 1, 55, 0},
    {153, f153_func, 1, 765, 12}, {154, f154_func, 1, 770, 12}, {155, f155_func, 1, 775, 0},
    {156, f156_func, 1, 780, 0},  {158, f158_func, 1, 790, 10}, {160, f160_func, 1, 800, 12},
};

TEST(ItemEffects, EachForceAtItsNullPointHoldingTheTask) {
  Items s;
  for (const ItemRow& r : kItemRows) {
    SCOPED_TRACE(r.id);
    const int n = s.run([&] { r.f(s.e0); });
    EXPECT_EQ(n, r.wait + 1) << "the task resumes after its wait";
    const std::string call = " null " + std::to_string(r.null_id) + " id " + std::to_string(r.entry) + " type 1";
    bool called = false;
    for (const auto& l : s.frames[0]) called |= l.rfind("force_eff_call pc", 0) == 0 && l.find(call) != l.npos;
    EXPECT_TRUE(called) << call;
    EXPECT_EQ(s.first(Items::at_null(r.entry, s.e0, r.null_id)), 0);
  }
  // Force 33's visual on the thrower: entry 165 at its raw null point 0.
  const f32 pos[4] = {1, 2, 3, 1};
  EXPECT_EQ(s.run([&] { f901_func(s.m, pos); }), 1);
  EXPECT_EQ(s.count("force_eff_call pc 0 null 0 id 165 type 0"), 1);
  EXPECT_EQ(s.first(Items::at_null(165, s.m, 0)), 0);
}

TEST(ItemEffects, StateVisualsOnlyWithTheirChange) {
  Items s;
  struct Row {
    void (*f)(_BTL_CHARA_STATE*, const f32[4]);
    s32 bit, entry;
  };
  const Row rows[] = {{f902_func, 0x20, 295}, {f900_func, 0x800, 300}, {f164_func, 0x40, 820}, {f165_func, 0x80, 825}};
  const f32 pos[4] = {4, -6, 8, 1};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.entry);
    s.e0->stat_cng = ~r.bit;  // every other change
    s.run([&] { r.f(s.e0, pos); });
    EXPECT_EQ(s.count("effect play"), 0);
    s.e0->stat_cng = r.bit;
    s.run([&] { r.f(s.e0, pos); });
    EXPECT_EQ(s.count(force_test::Shapes::play_at(r.entry, 4, -6, 8)), 1);
  }
}

TEST(ItemEffects, Item75DrawsOneOfFiveAndItsForce) {
  Items s;
  param_test::DiscSheets sheets;
  const f32 pos[4] = {0, -5, 0, 1};
  std::map<s32, int> seen;
  for (u32 seed = 1; seed <= 12; ++seed) {
    game_srand(seed);
    btl_param_test::Gen g(seed);
    const s32 r = g.rand() % 5;
    FORCE_PARAM_SHEET_TAG* f = nullptr;
    s.run([&] { f = f075_func(s.e0, pos); });
    EXPECT_EQ(s.count(force_test::Shapes::play_at(375 + r, 0, -5, 0)), 1) << seed;
    ASSERT_NE(f, nullptr) << seed;
    EXPECT_EQ(f->id, 181 + r);
    ++seen[r];
  }
  EXPECT_EQ(seen.size(), 5u) << "every chance drawn in a dozen hits";
}

TEST(ItemEffects, MissingEntryAndNoObject) {
  Items s;
  s.fill_pack({750, 1510});
  err_print_buf_cur = err_print_buf_max = 0;
  s.start([&] { f150_func(s.e0); });
  s.frame();
  const bool said = btl_param_test::dev_said("(150 0)");  // before the effects' own lines push it out
  while (!Items::done) s.frame();
  EXPECT_EQ(s.first(Items::at_null(165, s.e0, 2)), 0) << "the default entry in its place";
  EXPECT_TRUE(said) << "on the error buffer";
  // A member sitting out: no object, nothing played, nothing read.
  _PC_PARAM_WORK pc{};
  _BTL_CHARA_STATE& out = btl_fixture::member_with(2, pc, 10, 10, 10);
  const f32 pos[4] = {};
  out.stat_cng = -1;
  s.run([&] {
    f150_func(&out);
    f075_func(&out, pos);
    f164_func(&out, pos);
    f302_func(&out);
  });
  EXPECT_EQ(s.count("effect play"), 0);
  EXPECT_EQ(out.eff_poison, nullptr);
  // The returning bonbon from it: nothing thrown, the results still land.
  _BTL_TGT_WORK& t = s.computed({&out});
  s.run([&] { f171_func_qx(&t); });
  EXPECT_TRUE(Items::done);
  EXPECT_EQ(s.count("bonbon throw"), 0);
  EXPECT_EQ(out.hp, 0) << "30 off its 10";
}

// Force 155: the main target struck after 8 frames, the others outward in
// x from it (pattern 4: start 8, tempo 15, over half the span between the
// side's reference slots), each with entry 776 at its null point 1 eight
// frames before its hit.
TEST(ItemSpread, MainFirstThenOutwardEachShownAhead) {
  Items s;
  _BTL_CHARA_STATE* e2 = btl_fixture::enemy_with(3, 100, 20)->bw;
  Items::nulls(e2);
  _BTL_TGT_WORK& t = s.computed({s.e1, s.e0, e2});
  const s32 hp0[3] = {s.e1->hp, s.e0->hp, e2->hp};
  _BTL_CHARA_STATE* g[3] = {s.e1, s.e0, e2};
  std::vector<int> hit(3, -1);
  s.start([&] { f155_func_qx(&t); });
  for (int f = 0; f < 200 && !Items::done; ++f) {
    s.frame();
    for (int i = 0; i < 3; ++i)
      if (hit[size_t(i)] < 0 && g[i]->hp < hp0[i]) hit[size_t(i)] = f;
  }
  ASSERT_TRUE(Items::done);
  EXPECT_EQ(hit[0], 8);
  f32 a[4], b[4];
  battle_pos_get(a, 0, 0, 2);
  battle_pos_get(b, 12, 0, 2);
  const f32 half = 0.5f * (a[0] - b[0]);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int lag = int(8.0f + std::fabs(15.0f * (g[i]->obj->pos[0] - s.e1->obj->pos[0]) / half));
    EXPECT_EQ(hit[size_t(i)], lag);
    EXPECT_EQ(s.first(Items::at_null(776, g[i], 1)), hit[size_t(i)] - 8);
  }
  EXPECT_LT(hit[1], hit[2]) << "slot 0 is nearer slot 1 than slot 3";
  EXPECT_EQ(s.first(Items::at_null(776, s.e1, 1)), -1) << "none on the main target";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g[i]->hp, hp0[i] - 30);
}

// Force 171: a bonbon from the first target's null point 1 back to the
// thrower's box point, its trail following it, its own volumes off (the
// target takes the item's results only), the sound; its strike where it
// ended when the results wound a living target.
TEST(ItemReturn, FliesBackAndStrikesAWoundedTarget) {
  struct Row {
    s32 drain, hp;
    bool strike;
  };
  const Row rows[] = {{10, 100, true}, {0, 100, false}, {10, 0, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.drain << " " << r.hp);
    Items s;
    btl_param_test::one(s.force.hpD_val_2, s.force.hpD_val_3, r.drain);
    s.e0->hp = r.hp;
    _BTL_TGT_WORK& t = s.computed({s.e0});
    const s32 hp = s.e0->hp;
    const int n = s.run([&] { f171_func_qx(&t); });
    ASSERT_TRUE(Items::done);
    EXPECT_EQ(s.count("se play 1072"), 1);
    EXPECT_EQ(s.first(Items::at_null(855, s.e0, 1)), 0);
    const int back = s.first("bonbon flight end hit 0");
    ASSERT_GE(back, 0) << "it flew to its end, striking nothing";
    EXPECT_LT(back, 120);
    EXPECT_EQ(s.count("bhit contact"), 0);
    std::string end_at;
    for (const auto& l : s.frames[size_t(back)])
      if (l.rfind("bonbon flight end", 0) == 0) end_at = l.substr(l.find(" at ") + 1);
    EXPECT_EQ(s.count("effect play 856 " + end_at), r.strike ? 1 : 0) << end_at;
    for (int f = 0; f < 20; ++f) s.frame();
    const int gone = s.first("effect end e855");
    EXPECT_GE(gone, back);
    EXPECT_LE(gone, back + 16) << "faded over 15 frames";
    EXPECT_LT(n, back + 8);
    EXPECT_EQ(s.e0->hp, hp > 30 ? hp - 30 - r.drain : 0);
  }
}

// The thrower far away: after 120 frames the bonbon is told to end, its
// trail faded; the task returns only after the flight has let go of its
// request and scratch object.
TEST(ItemReturn, RunOutAfter120Frames) {
  Items s;
  Items::place(s.m, s.m->obj->pos[0] + 3000.0f, s.m->obj->pos[1], s.m->obj->pos[2]);
  _BTL_TGT_WORK& t = s.computed({s.e0});
  const s32 hp = s.e0->hp;
  const int n = s.run([&] { f171_func_qx(&t); });
  ASSERT_TRUE(Items::done);
  for (int f = 0; f < 20; ++f) s.frame();
  const int over = s.first("bonbon flight end");
  ASSERT_GE(over, 120);
  EXPECT_LE(over, n - 1) << "the flight ended before the task let its records go";
  EXPECT_EQ(s.count("effect play 856"), 0);
  const int gone = s.first("effect end e855");
  EXPECT_GE(gone, 120);
  EXPECT_LE(gone, 120 + 17);
  EXPECT_EQ(s.e0->hp, hp - 30);
  EXPECT_EQ(s.count("bonbon flight end"), 1);
}

struct StatusRow {
  void (*f)(_BTL_CHARA_STATE*);
  _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*slot;
  s32 _BTL_CHARA_STATE::*end;
  s32 entry, sound;
};
const StatusRow kStatusRows[] = {
    {f302_func, &_BTL_CHARA_STATE::eff_poison, &_BTL_CHARA_STATE::_eff_poison, 1510, 110},
    {f304_func, &_BTL_CHARA_STATE::eff_seal, &_BTL_CHARA_STATE::_eff_seal, 1520, 112},
    {f305_func, &_BTL_CHARA_STATE::eff_confusion, &_BTL_CHARA_STATE::_eff_confusion, 1525, 116},
    {f307_func, &_BTL_CHARA_STATE::eff_atk_up, &_BTL_CHARA_STATE::_eff_atk_up, 1535, 114},
    {f309_func, &_BTL_CHARA_STATE::eff_def_all, &_BTL_CHARA_STATE::_eff_def_all, 1545, 115},
};

TEST(StatusVisuals, SlotFilledAnOldOneFadedAnEndedOneDropped) {
  Items s;
  for (const StatusRow& r : kStatusRows) {
    SCOPED_TRACE(r.entry);
    _BTL_CHARA_STATE* g = s.e0;
    g->*r.end = 7;
    s.run([&] { r.f(g); });
    _EFFECT_PLAY_WORK* p = g->*r.slot;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g->*r.end, 0);
    EXPECT_EQ(p->eff_back, &(g->*r.end));
    EXPECT_EQ(s.first(Items::at_null(r.entry, g, 0)), 0);
    EXPECT_EQ(s.count("se play " + std::to_string(r.sound)), 1);
    // Again while it runs: the old one let go and faded over 15 frames.
    s.run([&] { r.f(g); });
    _EFFECT_PLAY_WORK* q = g->*r.slot;
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(p->eff_back, nullptr);
    EXPECT_NE(p->fade, nullptr);
    EXPECT_NEAR(p->fade_end_val, 1.0f / 15.0f, 1e-6) << "from full alpha";
    EXPECT_EQ(g->*r.end, 0) << "the new one's";
    // An ended one (its player gone) is never written to.
    _EFFECT_PLAY_WORK ended{};
    s32 elsewhere = 3;
    ended.eff_back = &elsewhere;
    effect_fade_stop(q, 0);
    g->*r.slot = &ended;
    g->*r.end = 1;
    s.run([&] { r.f(g); });
    EXPECT_EQ(ended.eff_back, &elsewhere);
    EXPECT_EQ(ended.fade, nullptr);
    EXPECT_EQ(elsewhere, 3);
    EXPECT_NE(g->*r.slot, &ended);
    EXPECT_NE(g->*r.slot, nullptr);
  }
  for (int f = 0; f < 20; ++f) s.frame();
}

TEST(StatusVisuals, MissingEntryLeavesTheSlotEmpty) {
  Items s;
  s.fill_pack({1510, 1520, 1525, 1535, 1545});
  for (const StatusRow& r : kStatusRows) {
    SCOPED_TRACE(r.entry);
    s.e1->*r.end = 7;
    s.run([&] { r.f(s.e1); });
    EXPECT_EQ(s.e1->*r.slot, nullptr);
    EXPECT_EQ(s.e1->*r.end, 7) << "no end word hooked";
    EXPECT_EQ(s.count("se play"), 0);
  }
}
// The disc: every entry these effects play is in its force pack, every
// force they use or return in its sheet, and its three item parts lead to
// theirs.
TEST(ItemData, TheDiscCarriesTheirEntriesRowsAndItems) {
  const std::vector<PackEntry> pack = force_pack_entries();
  for (s32 e : {55, 165, 295, 300, 375, 376, 377, 378, 379, 750, 755, 765, 770, 775, 776, 780, 790, 800, 820, 825,
                855, 856, 1510, 1520, 1525, 1535, 1545, 1550}) {
    ASSERT_LT(size_t(e), pack.size());
    EXPECT_FALSE(pack[size_t(e)].data.empty()) << e;
  }
  Items s;
  param_test::DiscSheets sheets;
  for (s32 id = 150; id <= 185; ++id)
    if (id <= 171 || id >= 181) EXPECT_NE(find_FORCE_PARAM_SHEET(id), nullptr) << id;
  const std::pair<s32, s32> parts[] = {{75, 181}, {103, 155}, {104, 171}};
  for (auto [item, force] : parts) {
    const ITEM_PARAM_SHEET_TAG* r = find_ITEM_PARAM_SHEET(item);
    ASSERT_NE(r, nullptr) << item;
    ASSERT_NE(r->ftag.get(), nullptr) << item;
    EXPECT_EQ(r->ftag->id, force) << item;
    EXPECT_GT(r->force_pow_2, 0) << item << " carries a force effect";
  }
}
}  // namespace
