// Targeting over the battle grid: which cells hold targets, the row and
// neighbour searches, the aim moved by buttons and stick (rows and tiers
// wrapping, the aura, the charge), the thrown bonbon's target and the
// target lists of the three sides by target type.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "battle/btl_target.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "tests/battle/btl_param_fixture.h"
#include "tests/support/btl_fixture.h"

using btl_param_test::Gen;
using btl_param_test::Trace;

namespace {
// Fresh records, the cursor's work, no aim, the pad at rest, the generator
// at a known seed.
class Target : public ::testing::Test {
 protected:
  static constexpr u32 kSeed = 11;
  void SetUp() override {
    static u64 seen = 0;
    if (first_in_test(seen)) heap_init();
    InitListAll();
    InitVqTsCommonGrp();
    btl_fixture::reset();
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    n_Init_Gauge();
    bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
    std::memset(MPadData, 0, sizeof MPadData);
    game_srand(kSeed);
  }
  void TearDown() override {
    n_Dest_Gauge();
    std::memset(MPadData, 0, sizeof MPadData);
    btl_fixture::reset();
  }
  // The aim on o (as a set-up or an earlier select leaves it).
  static void aim(_BATTLE_OBJECT* o) {
    bsys.tgt = o;
    bsys.tgt_x = o->x, bsys.tgt_y = o->y, bsys.tgt_z = o->z;
  }
  // One select with these pad bits pressed this frame (and cnt held).
  static s32 press(u32 trg, s32 mode = 0, u32 cnt = 0) {
    MPadData[0].trg = trg;
    MPadData[0].cnt = cnt;
    const s32 r = target_select(mode);
    MPadData[0].trg = MPadData[0].cnt = 0;
    return r;
  }
  // The aura standing in cell (x, 0, z), aimable.
  static _BATTLE_OBJECT* aura(s32 x, s32 z) {
    _BATTLE_OBJECT* a = &battle_obj_tbl.aura;
    btl_fixture::enemy(0, 4, 0);
    a->x = x, a->y = 0, a->z = z;
    battle_pos_get(a->pos, x, 0, z);
    std::memcpy(a->pos_tmp, a->pos, sizeof a->pos);
    a->_bw.stat |= btl_stat::AURA;
    a->_bw.ctrl |= btl_ctrl::AURA_STANDS;
    return a;
  }
  static std::string cell(const _BATTLE_OBJECT* o) {
    return o ? std::to_string(o->x) + " " + std::to_string(o->y) + " " + std::to_string(o->z) : "none";
  }
};

size_t count(const std::vector<std::string>& lines, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

struct Slot {
  s32 x, y, z;
};
void place(std::initializer_list<Slot> slots) {
  for (const Slot& s : slots) btl_fixture::enemy(s.x, s.y, s.z);
}
}  // namespace

// The slot counts of the table: rows of 9, 8 and 13 in the three tiers, 3
// S slots, the aura's one cell.
TEST_F(Target, SlotCountsPerTierAndRow) {
  const s32 want[5][3] = {{9, 8, 13}, {9, 8, 13}, {9, 8, 13}, {3, 3, 3}, {1, 1, 1}};
  for (s32 y = 0; y < 5; ++y)
    for (s32 z = 0; z < 3; ++z) EXPECT_EQ(x_max_tbl[y][z], want[y][z]) << y << " " << z;
}

// A cell holds a target while hp is not 0 and the combatant is targetable;
// without tier_only the lowest tier wins; rows past 1 are the back row;
// the aura comes first only with the flag and while it stands.
TEST_F(Target, CellsThatHoldATarget) {
  _BATTLE_OBJECT* low = btl_fixture::enemy(3, 1, 1);
  _BATTLE_OBJECT* high = btl_fixture::enemy(3, 2, 1);
  _BATTLE_OBJECT* back = btl_fixture::enemy(12, 0, 2);
  EXPECT_EQ(target_get_xz(3, 1, 0, 0, 0), low) << "tiers in order";
  EXPECT_EQ(target_get_xz(3, 1, 1, 2, 0), high);
  EXPECT_EQ(target_get_xz(3, 1, 1, 0, 0), nullptr);
  EXPECT_EQ(target_get_xz(12, 7, 1, 0, 0), back) << "row 7 is the back row";
  EXPECT_EQ(target_get_xz(13, 2, 1, 0, 0), nullptr) << "past the row";
  EXPECT_EQ(target_get_xz(-1, 0, 0, 0, 0), nullptr);
  low->_bw.hp = 0;
  EXPECT_EQ(target_get_xz(3, 1, 0, 0, 0), high) << "no HP left";
  high->_bw.ctrl |= btl_ctrl::NO_TARGET;
  EXPECT_EQ(target_get_xz(3, 1, 0, 0, 0), nullptr) << "not targetable";
  low->_bw.hp = -5;
  EXPECT_EQ(target_get_xz(3, 1, 0, 0, 0), low) << "any hp but 0 counts";

  _BATTLE_OBJECT* a = aura(12, 2);
  EXPECT_EQ(target_get_xz(12, 2, 1, 0, 1), a);
  EXPECT_EQ(target_get_xz(12, 2, 1, 1, 1), nullptr) << "the aura's tier is compared with tier_only";
  EXPECT_EQ(target_get_xz(12, 2, 0, 1, 1), a) << "and only then";
  EXPECT_EQ(target_get_xz(12, 2, 1, 0, 0), back) << "no aura flag";
  a->_bw.ctrl &= ~btl_ctrl::AURA_STANDS;
  EXPECT_EQ(target_get_xz(12, 2, 1, 0, 1), back) << "an aura not standing";
}

// Row scans upward and downward within the row's count of the tier asked;
// the S tier reads the S slots, tier 4 the aura's cell, others nothing.
TEST_F(Target, FirstTargetOfARow) {
  place({{1, 0, 0}, {5, 0, 0}, {10, 1, 2}});
  _BATTLE_OBJECT* s1 = btl_fixture::enemy(1, 3, 0);
  struct Case {
    s32 x, y, z, dir, tier_only;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1, "1 0 0"},  {2, 0, 0, 1, 1, "5 0 0"},   {8, 0, 0, -1, 1, "5 0 0"},
      {4, 0, 0, -1, 1, "1 0 0"}, {6, 0, 0, 1, 1, "none"},    {3, 0, 0, 0, 1, "none"},
      {0, 1, 2, 1, 0, "10 1 2"}, {12, 0, 2, -1, 1, "none"},  {12, 0, 2, -1, 0, "10 1 2"},
      {0, 3, 1, 1, 1, "1 3 0"},  {8, 3, 0, -1, 1, "1 3 0"},  {0, 5, 0, 1, 1, "none"},
      {-3, 0, 0, 1, 1, "1 0 0"}, {40, 0, 0, -1, 1, "5 0 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell(find_fs_obj(c.x, c.y, c.z, c.dir, c.tier_only, 0)), c.want)
        << c.x << " " << c.y << " " << c.z << " dir " << c.dir;
  EXPECT_EQ(find_fs_obj(0, 3, 2, 1, 1, 0), s1);
  btl_fixture::enemy(0, 4, 0)->_bw.ctrl = 0;
  EXPECT_EQ(find_fs_obj(0, 4, 0, 1, 1, 0), &battle_obj_tbl.aura) << "tier 4: the aura's cell";
}

// The nearest target of the next row (XZ from the object's pos to the
// candidate's pos_tmp), rows wrapping, empty rows stepped over, ties to
// the first slot; an S object searches the S slots.
TEST_F(Target, NearestInTheNeighbouringRow) {
  _BATTLE_OBJECT* f4 = btl_fixture::enemy(4, 0, 0);
  _BATTLE_OBJECT* c0 = btl_fixture::enemy(0, 0, 1);
  _BATTLE_OBJECT* c4 = btl_fixture::enemy(4, 0, 1);
  _BATTLE_OBJECT* b6 = btl_fixture::enemy(6, 0, 2);
  EXPECT_EQ(target_get_near(f4, 1, 0), c4);
  EXPECT_EQ(target_get_near(f4, -1, 0), b6) << "row 0 - 1 wraps to the back row";
  EXPECT_EQ(target_get_near(b6, 1, 0), f4) << "row 2 + 1 wraps to the front row";
  c4->_bw.hp = 0;
  EXPECT_EQ(target_get_near(f4, 1, 0), c0);
  c0->_bw.hp = 0;
  EXPECT_EQ(target_get_near(f4, 1, 0), b6) << "an empty row is stepped over";
  b6->_bw.hp = 0;
  EXPECT_EQ(target_get_near(f4, 1, 0), nullptr) << "itself is skipped";
  EXPECT_EQ(target_get_near(nullptr, 1, 0), nullptr);

  // Two at the same distance: the first slot.
  _BATTLE_OBJECT* a = btl_fixture::enemy(2, 1, 1);
  _BATTLE_OBJECT* b = btl_fixture::enemy(5, 1, 1);
  _BATTLE_OBJECT* from = btl_fixture::enemy(0, 1, 0);
  from->pos[0] = 0.5f * (a->pos_tmp[0] + b->pos_tmp[0]);
  from->pos[2] = a->pos_tmp[2] = b->pos_tmp[2];
  EXPECT_EQ(target_get_near(from, 1, 0), a);

  _BATTLE_OBJECT* s0 = btl_fixture::enemy(0, 3, 0);
  _BATTLE_OBJECT* s2 = btl_fixture::enemy(2, 3, 0);
  EXPECT_EQ(target_get_near(s0, 1, 0), s2) << "the S slots, not the grid";
}

// The aim's object: the aura as it is, else by the cell (S and aura tiers
// too), alive or not; no aim gives none.
TEST_F(Target, TheObjectTheAimNames) {
  EXPECT_EQ(target_obj_get(), nullptr);
  _BATTLE_OBJECT* s1 = btl_fixture::enemy(1, 3, 0);
  aim(s1);
  EXPECT_EQ(target_obj_get(), s1);
  s1->_bw.hp = 0;
  EXPECT_EQ(target_obj_get(), s1) << "dead or not";
  _BATTLE_OBJECT* a = aura(3, 1);
  aim(a);
  EXPECT_EQ(bsys.tgt_y, 0);
  EXPECT_EQ(target_obj_get(), a);
  bsys.tgt = nullptr;
  bsys.tgt_y = 4;
  EXPECT_EQ(target_obj_get(), a) << "tier 4";
  bsys.tgt_x = 2, bsys.tgt_y = 1, bsys.tgt_z = 9;
  EXPECT_EQ(target_obj_get(), &battle_obj_tbl.tbl[1].B[2]) << "row 9 is the back row";
}

// The aim moved by input, from a grid per case: up and down between rows
// (down wrapping from the front row answers 2; up with nothing above
// falls back to left, down to right with 2), left and right across rows
// and tiers.
TEST_F(Target, MovesAcrossRowsAndTiers) {
  struct Case {
    const char* what;
    std::vector<Slot> grid;
    Slot from;
    u32 pad;
    s32 result;
    const char* to;
  };
  const Case cases[] = {
      {"up: the nearest of the centre row", {{4, 0, 0}, {0, 0, 1}, {4, 0, 1}}, {4, 0, 0}, MPAD_UP, 1, "4 0 1"},
      {"down from the front row wraps to the back row", {{4, 0, 0}, {6, 0, 2}, {3, 0, 1}}, {4, 0, 0}, MPAD_DOWN,
       2, "6 0 2"},
      {"down from the centre row", {{4, 0, 0}, {3, 0, 1}}, {3, 0, 1}, MPAD_DOWN, 1, "4 0 0"},
      {"up with nothing else in the tier goes left", {{4, 1, 0}, {12, 0, 2}}, {4, 1, 0}, MPAD_UP, 1, "12 0 2"},
      {"down with nothing else in the tier goes right, answering 2", {{4, 1, 0}, {0, 2, 0}}, {4, 1, 0}, MPAD_DOWN,
       2, "0 2 0"},
      {"up finds its own row again after the others", {{4, 1, 0}, {2, 1, 0}}, {4, 1, 0}, MPAD_UP, 1, "2 1 0"},
      {"left within the row", {{4, 0, 0}, {1, 0, 0}}, {4, 0, 0}, MPAD_LEFT, 1, "1 0 0"},
      {"left from the first front slot of tier 0 goes to the last back slot of tier 2",
       {{0, 0, 0}, {12, 2, 2}, {12, 1, 2}}, {0, 0, 0}, MPAD_LEFT, 1, "12 2 2"},
      {"left steps to the previous row from its last slot", {{3, 0, 1}, {2, 0, 0}, {8, 0, 0}}, {3, 0, 1},
       MPAD_LEFT, 1, "8 0 0"},
      {"right from the last back slot goes to the front of the next tier", {{12, 0, 2}, {5, 1, 0}, {0, 2, 0}},
       {12, 0, 2}, MPAD_RIGHT, 1, "5 1 0"},
      {"right from tier 2's back row wraps to tier 0", {{12, 2, 2}, {8, 0, 0}}, {12, 2, 2}, MPAD_RIGHT, 1,
       "8 0 0"},
      {"alone: every way comes back to itself", {{5, 1, 1}}, {5, 1, 1}, MPAD_LEFT, 0, "5 1 1"},
      {"alone, down: no change answers 0", {{5, 1, 1}}, {5, 1, 1}, MPAD_DOWN, 0, "5 1 1"},
      {"a repeat moves as a press does", {{4, 0, 0}, {1, 0, 0}}, {4, 0, 0}, 0, 1, "1 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_Dest_Gauge();
    btl_fixture::reset();
    n_Init_Gauge();
    for (const Slot& s : c.grid) btl_fixture::enemy(s.x, s.y, s.z);
    _BATTLE_OBJECT* from = battle_obj_at(c.from.x, c.from.y, c.from.z);
    aim(from);
    if (c.pad == 0) MPadData[0].rpt = MPAD_LEFT;
    Trace t;
    EXPECT_EQ(press(c.pad), c.result);
    MPadData[0].rpt = 0;
    EXPECT_EQ(cell(bsys.tgt), c.to);
    EXPECT_EQ(cell(battle_obj_at(bsys.tgt_x, bsys.tgt_y, bsys.tgt_z)), c.to);
    EXPECT_EQ(t.count("se play 106"), c.result ? 1u : 0u) << "106 only on a move";
    EXPECT_EQ(bsys.prev_tgt, c.result ? from : nullptr);
  }
}

// An S target (boss battles) moves among the S slots, and on from the
// first one through the tiers below into the grid; nothing is read past
// the S slots.
TEST_F(Target, STargets) {
  place({{0, 3, 0}, {1, 3, 0}, {4, 0, 0}});
  aim(battle_obj_at(1, 3, 0));
  EXPECT_EQ(press(MPAD_LEFT), 1);
  EXPECT_EQ(cell(bsys.tgt), "0 3 0");
  EXPECT_EQ(press(MPAD_LEFT), 1);
  EXPECT_EQ(cell(bsys.tgt), "4 0 0");
  aim(battle_obj_at(1, 3, 0));
  EXPECT_EQ(press(MPAD_UP), 1);
  EXPECT_EQ(cell(bsys.tgt), "0 3 0") << "the nearest other S slot";
}

// The stick moves the aim in mode 0 only before a charge with the aim
// button held; in other modes always; the Z press acts as right only while
// charging.
TEST_F(Target, StickAimButtonAndZWhileCharging) {
  place({{2, 0, 0}, {6, 0, 0}});
  struct Case {
    const char* what;
    u32 pad, cnt;
    s32 mode, pow, result;
  };
  const Case cases[] = {
      {"stick in mode 0 without the aim button", MPAD_STICK_RIGHT, 0, 0, 0, 0},
      {"stick in mode 0 with the aim button", MPAD_STICK_RIGHT, MPAD_BTL_HOLD, 0, 0, 1},
      {"stick while charging only charges", MPAD_STICK_RIGHT, MPAD_BTL_HOLD, 0, 300, 0},
      {"the buttons move while charging", MPAD_RIGHT, 0, 0, 300, 1},
      {"stick in mode 1", MPAD_STICK_RIGHT, 0, 1, 300, 1},
      {"Z while charging acts as right", MPAD_BTL_Z, 0, 0, 300, 1},
      {"Z without a charge does nothing", MPAD_BTL_Z, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aim(battle_obj_at(2, 0, 0));
    bsys.bonbon_pow = c.pow;
    EXPECT_EQ(press(c.pad, c.mode, c.cnt), c.result);
    EXPECT_EQ(cell(bsys.tgt), c.result ? "6 0 0" : "2 0 0");
  }
}

// No aim or a dead one: the first target of three tiers from the dead
// one's tier on (rows 0..2, slots upward), prev_tgt the same, no sound;
// nothing anywhere leaves the aim and shows no cursor.
TEST_F(Target, AutomaticSearch) {
  place({{7, 0, 2}, {5, 2, 0}, {3, 1, 1}});
  Trace t;
  EXPECT_EQ(press(0), 1);
  EXPECT_EQ(cell(bsys.tgt), "7 0 2");
  EXPECT_EQ(bsys.prev_tgt, bsys.tgt);
  const std::vector<std::string> lines = t.take();
  EXPECT_EQ(count(lines, "se play"), 0u);
  EXPECT_EQ(count(lines, "SetTargetCur ene 7 0 2"), 1u);

  _BATTLE_OBJECT* dead = btl_fixture::enemy(8, 1, 2);
  aim(dead);
  dead->_bw.hp = 0;
  EXPECT_EQ(press(MPAD_RIGHT), 1);
  EXPECT_EQ(cell(bsys.tgt), "3 1 1") << "from the dead one's tier";
  battle_obj_at(3, 1, 1)->_bw.hp = 0;
  EXPECT_EQ(press(0), 1);
  EXPECT_EQ(cell(bsys.tgt), "5 2 0") << "tier + 1 next";

  for (_BATTLE_OBJECT* o : {battle_obj_at(7, 0, 2), battle_obj_at(5, 2, 0)}) o->_bw.hp = 0;
  _BATTLE_OBJECT* before = bsys.tgt;
  t.take();
  EXPECT_EQ(press(MPAD_LEFT), 0);
  EXPECT_EQ(bsys.tgt, before);
  EXPECT_EQ(t.count("SetTargetCur"), 0u);
  EXPECT_TRUE(btl_param_test::dev_said("no target"));
}

// The aura is kept as the aim only in mode 0 while it stands and lives;
// otherwise the aim goes on to the nearest of the next row without it.
// Mode 0 may move onto it; other modes pass it by.
TEST_F(Target, TheAura) {
  place({{4, 0, 1}, {2, 0, 0}});
  _BATTLE_OBJECT* a = aura(4, 0);
  aim(a);
  EXPECT_EQ(press(0, 0), 0);
  EXPECT_EQ(bsys.tgt, a);
  EXPECT_EQ(press(0, 1), 0) << "mode 1 leaves the aura for its neighbour (no move)";
  EXPECT_EQ(cell(bsys.tgt), "4 0 1");
  aim(a);
  a->_bw.ctrl &= ~btl_ctrl::AURA_STANDS;
  EXPECT_EQ(press(0, 0), 0) << "an aura no longer standing";
  EXPECT_EQ(cell(bsys.tgt), "4 0 1");

  a->_bw.ctrl |= btl_ctrl::AURA_STANDS;
  aim(battle_obj_at(2, 0, 0));
  EXPECT_EQ(press(MPAD_RIGHT, 0), 1);
  EXPECT_EQ(bsys.tgt, a) << "mode 0 aims at it";
  aim(battle_obj_at(2, 0, 0));
  EXPECT_EQ(press(MPAD_RIGHT, 1), 1);
  EXPECT_EQ(cell(bsys.tgt), "4 0 1") << "mode 1 passes it";
}

// With part 60 or 96 on the active member, a full charge and the aim near
// the centre line, every target of the aimed row and tier is marked; the
// aim button, a partial charge, no part or the aim off the line mark none.
TEST_F(Target, SweepPreview) {
  place({{1, 0, 0}, {4, 0, 0}, {7, 0, 0}, {4, 1, 0}, {4, 0, 1}});
  static _PC_SAVE save;
  _PC_PARAM_WORK pc{};
  pc.save = &save;
  btl_fixture::member_with(0, pc, 1, 1, 10);
  pc.save = &save;
  struct Case {
    const char* what;
    s32 part, pow, y;
    u32 cnt;
    size_t marks;
  };
  const Case cases[] = {
      {"part 60, full charge, on the line", 60, 1000, 63, 0, 3},
      {"part 96", 96, 1000, -63, 0, 3},
      {"the aim button held", 60, 1000, 0, MPAD_BTL_HOLD, 0},
      {"a partial charge", 60, 999, 0, 0, 0},
      {"off the line", 60, 1000, 64, 0, 0},
      {"no part", 81, 1000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    save = {};
    save.equip.bonbon_parts[1][0] = u8(c.part);
    bsys.active_pc = 0;
    bsys.bonbon_pow = c.pow;
    bsys.bonbon_y = c.y;
    aim(battle_obj_at(4, 0, 0));
    Trace t;
    press(0, 0, c.cnt);
    const std::vector<std::string> lines = t.take();
    EXPECT_EQ(count(lines, "SetSubTargetCur ene"), c.marks);
    if (c.marks) {
      EXPECT_EQ(count(lines, "SetSubTargetCur ene 7 0 0"), 1u);
    }
  }
}

// A confused thrower's bonbon flies at a random standing enemy of the ring
// (the first 33 in ring order), not at the aim; without candidates at none
// (no draw); otherwise the aim, searched once when it names nothing.
TEST_F(Target, TheThrownBonbonsTarget) {
  _BTL_CHARA_STATE& m = btl_fixture::member(0);
  m = {};
  place({{0, 0, 0}});
  for (s32 i = 0; i < 39; ++i) btl_fixture::enemy(i % 13, i / 13, 2);
  EXPECT_EQ(cell(target_obj_get_shot(&m)), "0 0 0") << "no aim: searched";
  EXPECT_EQ(cell(bsys.tgt), "0 0 0");

  m.stat = 0x20000;
  Gen g(kSeed);
  game_srand(kSeed);
  std::vector<_BATTLE_OBJECT*> ring;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) ring.push_back(o);
  for (int k = 0; k < 20; ++k) {
    const s32 hi = g.rand(), lo = g.rand();
    const s32 r = (hi << 15 | lo) % 33;
    EXPECT_EQ(target_obj_get_shot(&m), ring[size_t(r)]);
  }
  for (_BATTLE_OBJECT* o : ring) o->_bw.ctrl |= btl_ctrl::DEAD;
  ring[3]->_bw.ctrl = 0;
  ring[3]->_bw.stat |= btl_stat::DEATH;
  EXPECT_EQ(target_obj_get_shot(&m), nullptr) << "dead and fatal are no candidates";
  ring[4]->_bw.ctrl = 0;
  EXPECT_EQ(target_obj_get_shot(&m), ring[4]);
}

// The current action's target type: an item's (unsigned byte), a force's
// (signed byte), else 0 with a line.
TEST_F(Target, ActionTargetType) {
  static ITEM_PARAM_SHEET_TAG item{};
  static FORCE_PARAM_SHEET_TAG force{};
  item.target_type = 200;
  force.target_type = -3;
  ENEMY_ACTION act{};
  _BTL_CHARA_STATE b{};
  EXPECT_EQ(action_target_type(&b), 0);
  b.action_p = &act;
  struct Case {
    s32 type;
    void* row;
    s32 want;
  };
  for (const Case& c : {Case{101, &item, 200}, Case{102, &force, -3}, Case{0, &force, 0}, Case{101, nullptr, 0}}) {
    act.type = c.type;
    act.work = c.row;
    EXPECT_EQ(action_target_type(&b), c.want) << c.type;
  }
  EXPECT_EQ(action_target_type(nullptr), 0);
}
