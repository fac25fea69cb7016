// The ally's battle task driven frame by frame over a motion list of its
// own: the charge by goal (scale, sounds, the energy left, the full charge
// of event and boss battles, a knock-out and a stagger), the heal (who is a
// candidate, the uses of a day, the day's passing, the draw, a dropped
// use, no item), the nearest enemy, and the leap, strike and leap back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "battle/btl_npc.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "script/scp_fade.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"

namespace {
constexpr s32 kAlly = 2;
// Motion lengths, each its own.
const std::vector<std::pair<int, f32>> kMotions = {
    {0, 1},    {601, 20}, {612, 22}, {602, 6},  {604, 8},  {627, 30}, {605, 5},  {625, 15}, {641, 6},
    {642, 9},  {643, 11}, {644, 7},  {701, 30}, {702, 31}, {703, 32}, {704, 33}, {901, 25},
};

class Ally : public LoaderTest {
 protected:
  _BATTLE_OBJECT* obj = &battle_obj_tbl.pc[kAlly];
  _BTL_CHARA_STATE* b = &bsys.pc_stat[kAlly];
  _PC_PARAM_WORK pc[3]{};
  PC_PARAM_SHEET_HEAD_TAG head[3]{};
  _TsSys* task = nullptr;
  f32 home[4]{};
  std::unique_ptr<param_test::DiscSheets> sheets;
  size_t mark = 0;  // trace lines before the current case

  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();  // the sine table
    fresh();
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    task = nullptr;
    sheets.reset();
    btl_fixture::no_gauges();
    GameFlag = 0;
    std::memset(&GameEnv.party_id, 0, sizeof GameEnv.party_id);
    flag_int_set(NPC_FIXED.day_flag, 0);
    btl_test_reset();
    LoaderTest::TearDown();
  }
  // Members 0 and 1 at full health, the ally in slot 2 with a full gauge,
  // the list given, in its idle; no aim.
  void fresh(const std::vector<std::pair<int, f32>>& motions = kMotions) {
    if (task) TsDoneOne(task);
    task = nullptr;
    btl_fixture::no_gauges();
    btl_test_reset();
    GameFlag = GAME_FLAG_BATTLE;
    GameEnv.energy_timer = 1000;
    flag_int_set(NPC_FIXED.day_flag, 0);
    bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
    for (s32 i = 0; i < 3; ++i) {
      GameEnv.party_id[i] = i == kAlly ? 4 : i + 1;
      _BTL_CHARA_STATE& m = bsys.pc_stat[i];
      m = {};
      m.party_id = i;
      m.hp = m.hp_max = 100;
      m.param = &pc[i];
      pc[i] = {};
      pc[i].now.power = 10;
      pc[i].chara_tag = &head[i];
      head[i].id = u16(GameEnv.party_id[i]);
      _BATTLE_OBJECT* o = &battle_obj_tbl.pc[i];
      btl_obj_clear(o, 0);
      o->bw = &m;
      m.obj = o;
      battle_pos_get_pc(o->pos, i);
      std::memcpy(o->pos_tmp, o->pos, sizeof o->pos);
    }
    b->ctrl |= btl_ctrl::NPC;
    b->energy = ACTION_ENERGY_MAX;
    b->hp = b->hp_max = 30;
    obj->mol = mot_list_of(motions, 1003, true);
    btl_obj_motion_set(obj, btl_pc_mot::IDLE);
    std::memcpy(home, obj->pos, sizeof home);
    mark = trace().size();
  }
  // The trace lines of the current case.
  std::vector<std::string> lines() {
    const std::vector<std::string>& all = trace();
    return {all.begin() + long(std::min(mark, all.size())), all.end()};
  }
  // An enemy on slot (x, y, z) with much health, its feet node where it stands.
  _BATTLE_OBJECT* foe(s32 x, s32 y = 0, s32 z = 0) {
    _BATTLE_OBJECT* e = btl_fixture::enemy(x, y, z);
    e->_bw.hp = e->_bw.hp_max = 10000;
    for (auto& p : e->obj_pos) std::memcpy(p, e->pos, sizeof p);
    return e;
  }
  void start() {
    task = _TsCreate(&TsCtrlGrp2, npc_task_ctrl, 0x4000);
    auto* w = static_cast<_PC_TASK_WORK*>(_vq_malloc(sizeof(_PC_TASK_WORK)));
    *w = {kAlly, obj};
    task->work = w;
    task->draw_func = npc_task_draw;
    task->done_func = npc_task_done;
  }
  void frame() {
    TsGrpExec(&TsCtrlGrp2);
    TsGrpExec(&TsCtrlGrp3);  // the forces the heal starts
    btl_obj_motion_update(obj);
  }
  // Frames until the action is over (the gauge's hold cleared after it
  // was set), at most max; the count, -1 when it did not end.
  s32 act(s32 max = 300) {
    bool held = false;
    for (s32 i = 1; i <= max; ++i) {
      frame();
      if (b->ctrl & btl_ctrl::NO_ENERGY) held = true;
      else if (held) return i;
    }
    return -1;
  }
  // A seed whose first draw modulo m is k.
  static u32 seed_for(u32 m, u32 k) {
    for (u32 s = 1;; ++s) {
      game_srand(s);
      if (u32(game_rand()) % m == k) return s;
    }
  }
  bool traced(const std::string& prefix) {
    for (const std::string& l : lines())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};
}  // namespace

// The goal drawn from the seed gives the damage scale and the swing and
// hit sounds by stage; below 1 the energy not charged stays, the first
// step takes 16; a full goal drains the gauge, sparkles and sounds 133.
// Event and boss battles always charge fully.
TEST_F(Ally, ChargeByGoal) {
  struct Case {
    const char* name;
    u32 draw;  // rand % 3
    u32 flags;
    f32 goal, scale;
    s32 swing, hit;
  } cases[] = {
      {"goal 0.5", 0, 0, 0.5f, 1.1f, 121, 125},
      {"goal 0.75", 1, 0, 0.75f, 1.2f, 122, 126},
      {"goal 1.0", 2, 0, 1.0f, 1.5f, 123, 127},
      {"event battle", 0, GAME_FLAG_EVENT_BATTLE, 1.0f, 1.5f, 123, 127},
      {"boss battle", 1, GAME_FLAG_BOSS, 1.0f, 1.5f, 123, 127},
  };
  for (const Case& c : cases) {
    fresh();
    foe(4);
    b->gauge_id = -1;
    btl_fixture::gauges({{1, &bsys.pc_stat[0]}, {2, &bsys.pc_stat[1]}});
    b->gauge_id = n_InitGaugeUser(4, b);
    GameFlag |= c.flags;
    game_srand(seed_for(3, c.draw));
    start();
    frame();
    EXPECT_EQ(b->energy, ACTION_ENERGY_MAX - 16) << c.name << ": the first step";
    ASSERT_GT(act(), 0) << c.name;
    const std::vector<std::string> t = lines();
    auto has = [&](const std::string& l) { return std::find(t.begin(), t.end(), l) != t.end(); };
    char line[96];
    std::snprintf(line, sizeof line, "npc 2 charge goal %.2f", double(c.goal));
    EXPECT_TRUE(has(line)) << c.name;
    std::snprintf(line, sizeof line, "npc 2 target enemy 4 0 0 goal %.2f scale %.1f", double(c.goal), double(c.scale));
    EXPECT_TRUE(has(line)) << c.name;
    EXPECT_EQ(std::count(t.begin(), t.end(), "npc 2 swing se " + std::to_string(c.swing)), 2) << c.name;
    EXPECT_TRUE(has("npc 2 strike hit")) << c.name;
    EXPECT_TRUE(has("npc 2 hit se " + std::to_string(c.hit))) << c.name;
    const bool full = c.goal >= 1.0f;
    EXPECT_EQ(has("npc 2 charge full"), full) << c.name;
    EXPECT_EQ(has("se play 133"), full) << c.name;
    EXPECT_EQ(has("======== KIRA EFFECT START ========"), full) << c.name;
    if (full) {
      EXPECT_EQ(b->energy, 0) << c.name;
    } else {
      // What the last step overshot stays spent: at most one step of 16.
      const s32 kept = ACTION_ENERGY_MAX - s32(c.goal * f32(ACTION_ENERGY_MAX));
      EXPECT_LE(b->energy, kept) << c.name;
      EXPECT_GT(b->energy, kept - 17) << c.name;
    }
    EXPECT_FALSE(b->ctrl & btl_ctrl::NO_ENERGY) << c.name;
  }
}

// A stagger during the charge pauses its sound and resumes it after the
// stagger motion; the charge goes on. A knock-out stops it and ends the
// action: after the revival the ally does not leap.
TEST_F(Ally, ChargeStaggerAndKnockOut) {
  foe(4);
  game_srand(seed_for(3, 2));
  start();
  for (s32 i = 0; i < 5; ++i) frame();
  const s32 before = b->energy;
  b->ctrl |= btl_ctrl::STAGGER;
  frame();
  EXPECT_EQ(obj->motnum, btl_pc_mot::STAGGER);
  EXPECT_EQ(b->energy, before) << "no charge while staggering";
  for (s32 i = 0; i < 12; ++i) frame();
  EXPECT_TRUE(traced("npc 2 charge se resumed"));
  EXPECT_LT(b->energy, before) << "the charge went on";
  EXPECT_FALSE(traced("npc 2 charge broken"));

  fresh();
  foe(4);
  game_srand(seed_for(3, 2));
  start();
  for (s32 i = 0; i < 5; ++i) frame();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  for (s32 i = 0; i < 40; ++i) frame();
  EXPECT_EQ(obj->motnum, btl_pc_mot::LYING);
  b->hp = 10;
  for (s32 i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(traced("npc 2 charge broken"));
  EXPECT_FALSE(traced("npc 2 leap off"));
  EXPECT_FALSE(b->ctrl & btl_ctrl::NO_ENERGY);
}

// The heal: a member at a fifth of its health or less (and alive, with a
// maximum) is a candidate while fewer than 10 uses are counted today; a use
// counts only when the item's action started; without the item's row the
// ally attacks.
TEST_F(Ally, HealCandidatesAndUses) {
  struct Case {
    const char* name;
    s32 hp, hp_max, uses;
    bool sheets, short_cast;
    bool heals;
    s32 uses_after;
  } cases[] = {
      {"at a fifth", 20, 100, 0, true, false, true, 1},
      {"tenth use of the day", 20, 100, 9, true, false, true, 10},
      {"eleventh: attacks", 20, 100, 10, true, false, false, 10},
      {"above a fifth", 21, 100, 0, true, false, false, 0},
      {"down", 0, 100, 0, true, false, false, 0},
      {"no maximum", 0, 0, 0, true, false, false, 0},
      {"no item row", 20, 100, 0, false, false, false, 0},
      {"cast ends before frame 20", 20, 100, 0, true, true, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, f32>> motions = kMotions;
    if (c.short_cast)
      for (auto& [n, len] : motions)
        if (n == 901) len = 10;
    fresh(motions);
    sheets = c.sheets ? std::make_unique<param_test::DiscSheets>() : nullptr;
    foe(4);
    bsys.pc_stat[0].hp = c.hp;
    bsys.pc_stat[0].hp_max = c.hp_max;
    flag_int_set(NPC_FIXED.day_flag, s16(c.uses));
    start();
    ASSERT_GT(act(), 0) << c.name;
    const std::vector<std::string> t = lines();
    const bool healed = std::any_of(t.begin(), t.end(), [](const std::string& l) { return l.rfind("npc 2 heal pc 0", 0) == 0; });
    const bool attacked = std::find(t.begin(), t.end(), "npc 2 strike hit") != t.end();
    EXPECT_EQ(healed, c.heals) << c.name;
    EXPECT_EQ(attacked, !c.heals) << c.name;
    EXPECT_EQ(flag_int(NPC_FIXED.day_flag), c.uses_after) << c.name;
    // The item's force is started on the candidate (what it restores is
    // the force's business), once the cast reached its frame 20.
    const bool started = std::find(t.begin(), t.end(), "force start id 41 actor pc 2 targets 1 real") != t.end();
    EXPECT_EQ(started, c.heals && !c.short_cast) << c.name;
    if (c.heals) {
      EXPECT_EQ(b->t.tgt[0], &bsys.pc_stat[0]) << c.name;
      EXPECT_EQ(b->t.tgt_c, 1) << c.name;
      EXPECT_EQ(b->t.item, find_name_ITEM_PARAM_SHEET(NPC_FIXED.heal_item)) << c.name;
    }
    sheets.reset();
  }
}

// After the day passes the uses start again; of several candidates the draw
// picks one.
TEST_F(Ally, HealAfterTheDayAndTheDraw) {
  fresh();
  sheets = std::make_unique<param_test::DiscSheets>();
  foe(4);
  bsys.pc_stat[0].hp = 10;
  flag_int_set(NPC_FIXED.day_flag, 10);
  scp_event_day_pass();
  start();
  ASSERT_GT(act(), 0);
  EXPECT_EQ(flag_int(NPC_FIXED.day_flag), 1);
  EXPECT_TRUE(traced("npc 2 heal pc 0 uses today 1"));
  for (u32 k = 0; k < 2; ++k) {
    fresh();
    foe(4);
    bsys.pc_stat[0].hp = 10;
    bsys.pc_stat[1].hp = 5;
    game_srand(seed_for(2, k));
    start();
    ASSERT_GT(act(), 0);
    EXPECT_TRUE(traced("npc 2 heal pc " + std::to_string(k) + " uses today 1")) << k;
  }
}

// The nearest enemy in XZ, the aimed one left out while another is there,
// never the aura or a gimmick; only the aimed one: taken; none: null.
TEST_F(Ally, NearestTarget) {
  btl_fixture::reset();
  _BATTLE_OBJECT* a = &battle_obj_tbl.pc[kAlly];
  battle_pos_get_pc(a->pos, kAlly);
  struct Case {
    const char* name;
    std::vector<s32> slots;  // enemies on slots x of row 0
    s32 aura = -1, gimmick = -1, aimed = -1;
    s32 want;  // -1 none
  };
  std::vector<Case> cases = {
      {"nearest", {0, 4, 8}, -1, -1, -1, -2},
      {"aimed nearest skipped", {0, 4, 8}, -1, -1, -2, -3},
      {"only the aimed", {4}, -1, -1, 4, 4},
      {"aura and gimmick never", {0, 4, 8}, -2, -3, -1, -4},
      {"aura alone", {4}, 4, -1, -1, -1},
      {"none", {}, -1, -1, -1, -1},
  };
  for (Case& c : cases) {
    btl_fixture::reset();
    bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
    std::vector<std::pair<f32, s32>> by_d;
    for (s32 x : c.slots) {
      _BATTLE_OBJECT* e = btl_fixture::enemy(x, 0, 0);
      by_d.push_back({CalcDistanceXZ(a->pos, e->pos), x});
    }
    std::stable_sort(by_d.begin(), by_d.end());
    // -2, -3, -4: the nearest, second and third nearest slot.
    auto pick = [&](s32 v) { return v <= -2 ? by_d[size_t(-v - 2)].second : v; };
    const s32 aura = pick(c.aura), gimmick = pick(c.gimmick), aimed = pick(c.aimed), want = pick(c.want);
    if (aura >= 0) battle_obj_at(aura, 0, 0)->_bw.stat |= btl_stat::AURA;
    if (gimmick >= 0) battle_obj_at(gimmick, 0, 0)->_bw.stat |= btl_stat::GIMMICK;
    if (aimed >= 0) bsys.tgt_x = aimed, bsys.tgt_y = 0, bsys.tgt_z = 0;
    _BATTLE_OBJECT* got = pc_find_tgt_near(a, 0);
    if (want < 0) EXPECT_EQ(got, nullptr) << c.name;
    else EXPECT_EQ(got, battle_obj_at(want, 0, 0)) << c.name;
  }
}

// Frame by frame: the turn (at most 24 frames), the leap off, the strike
// linked 5 frames before landing at a ground target, 7 at an airborne one,
// at once on a leap shorter than that; never below the floor; the leap
// back ends exactly where the ally stood; the gauge held meanwhile. An
// ally lacking the leap, strike and back motions still acts and returns.
TEST_F(Ally, LeapStrikeAndBack) {
  struct Case {
    const char* name;
    s32 x, y, z;
    bool facing_away, short_leap, no_motions;
    s32 lead;
  } cases[] = {
      {"ground", 4, 0, 0, false, false, false, 5},
      {"airborne", 4, 1, 0, false, false, false, 7},
      {"turned away", 4, 0, 0, true, false, false, 5},
      {"short steep leap", 4, 1, 0, false, true, false, 7},
      {"without the motions", 4, 0, 0, false, false, true, 5},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, f32>> motions;
    for (auto m : kMotions)
      if (!c.no_motions || m.first < 641 || m.first > 644) motions.push_back(m);
    fresh(motions);
    _BATTLE_OBJECT* e = foe(c.x, c.y, c.z);
    if (c.short_leap) {
      // The ally stands under the airborne enemy, just short of its box:
      // the leap is mostly upward, its frames few.
      obj->pos[0] = e->pos[0];
      obj->pos[2] = e->pos[2] - 7.0f;
      std::memcpy(home, obj->pos, sizeof home);
    }
    obj->rot[1] = -CalcP2PTurn(e->pos, obj->pos, 0) + (c.facing_away ? 0x8000 : 0);
    game_srand(seed_for(3, 2));
    start();
    s32 leap_at = -1, strike_at = -1, back_at = -1, f = 0, rot_at_leap = 0;
    bool held_all = true, below = false;
    for (; f < 400; ++f) {
      frame();
      if (obj->pos[1] > 0.0f) below = true;
      if (leap_at < 0 && traced("npc 2 leap off")) leap_at = f, rot_at_leap = obj->rot[1];
      if (strike_at < 0 && (obj->motnum == 642 || obj->motnum == 643)) strike_at = f;
      if (back_at < 0 && traced("npc 2 leap back")) back_at = f;
      if (leap_at >= 0 && back_at < 0 && !(b->ctrl & btl_ctrl::NO_ENERGY)) held_all = false;
      if (back_at >= 0 && !(b->ctrl & btl_ctrl::NO_ENERGY)) break;
    }
    ASSERT_GE(leap_at, 0) << c.name;
    ASSERT_GE(back_at, 0) << c.name;
    s32 n = -1, at = -1;
    for (const std::string& l : lines())
      if (std::sscanf(l.c_str(), "npc 2 leap off frames %d strike at %d", &n, &at) == 2) break;
    EXPECT_EQ(at, std::max(0, n - c.lead)) << c.name;
    if (c.short_leap) EXPECT_LT(n, c.lead) << c.name;
    else EXPECT_GT(n, c.lead) << c.name;
    if (!c.no_motions) {
      EXPECT_EQ(strike_at - leap_at, at) << c.name << ": the strike " << n << " frames";
    }
    EXPECT_FALSE(below) << c.name;
    EXPECT_TRUE(held_all) << c.name;
    EXPECT_FALSE(b->ctrl & btl_ctrl::NO_ENERGY) << c.name;
    for (s32 k = 0; k < 3; ++k) EXPECT_EQ(obj->pos[k], home[k]) << c.name << " axis " << k;
    const s32 left = CalcP2PTurn(e->pos, home, rot_at_leap);
    if (c.facing_away) EXPECT_NEAR(std::abs(left), 0x8000 - 24 * 0x38E, 2) << c.name << ": 24 frames of turn";
    else EXPECT_LE(std::abs(left), 2) << c.name;
    EXPECT_EQ(obj->motnum, btl_obj_health_idle(obj)) << c.name;
  }
}

// Ended from outside mid-charge, the task stops its sound and gives back
// the gauge; ended mid-leap it releases the target's lock.
TEST_F(Ally, EndedMidAction) {
  _BATTLE_OBJECT* e = foe(4);
  game_srand(seed_for(3, 2));
  start();
  for (s32 i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(b->ctrl & btl_ctrl::NO_ENERGY);
  TsDoneOne(task);
  task = nullptr;
  EXPECT_FALSE(b->ctrl & btl_ctrl::NO_ENERGY);
  EXPECT_TRUE(traced("npc 2 charge se stopped"));

  fresh();
  e = foe(4);
  game_srand(seed_for(3, 2));
  start();
  for (s32 i = 0; i < 300 && !traced("npc 2 leap off"); ++i) frame();
  ASSERT_EQ(e->_bw.force_lock_smf, 1);
  TsDoneOne(task);
  task = nullptr;
  EXPECT_EQ(e->_bw.force_lock_smf, 0);
}
