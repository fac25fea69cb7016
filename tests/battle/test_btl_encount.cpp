// Encounters over writer-made sheets, with the generator reset: the roll,
// the field's rows, the group counts, the fill of the battle entry (rare
// enemy, formation, random draw, slot collisions, redraws) and the special
// battle kinds.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "battle/btl_encount.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/map_data.h"
#include "game/game_env.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_param_fixture.h"

using namespace param_test;

namespace {
// Enemies: 10 ordinary, 11 back row only and tier 1, 12 a gimmick, 13 a
// broken height, 14 too wide for two on a row, 191 the rare one.
constexpr char8_t kEnemies[] = u8R"([enemy_param.bin]
row
id = 10
model_id = 110
height = 1
box_x = 4
box_z = 4
row
id = 11
model_id = 111
characteristic = 3
height = 2
box_x = 4
box_z = 4
row
id = 12
model_id = 112
height = 1
gimmick = 1
box_x = 4
box_z = 4
row
id = 13
model_id = 113
height = 7
row
id = 14
model_id = 114
height = 1
box_x = 200
box_z = 200
row
id = 191
model_id = 191
height = 4
)";

struct Sheets {
  std::vector<u8> bytes;
  std::unique_ptr<GuardedImage> img;
  // own_heap: the test has no heap of its own yet (a loader test has one).
  explicit Sheets(const std::string& more, bool own_heap = true) {
    if (own_heap) {
      fresh();
    } else {
      param_data_reset();
      param_services = param_services_default;
    }
    QuietStderr quiet;  // the test enemies have no actions: a line for each
    auto src = parse_ascii(std::string(reinterpret_cast<const char*>(kEnemies)) + more);
    bytes = param_pack_build(src);
    img = std::make_unique<GuardedImage>(bytes);
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
  }
};

// Area rows: every slot open to every group; only F 0 and F 8 open; the F
// row coded c c c c 0 b b b b.
const std::string kAreas = R"(
[enemy_area_param.bin]
row
id = 1
b_tbl = 1111111111111
c_tbl = 11111111
f_tbl = 111111111
row
id = 2
b_tbl = 0000000000000
c_tbl = 00000000
f_tbl = 100000001
row
id = 3
b_tbl = 0000000000000
c_tbl = 00000000
f_tbl = cccc0bbbb
)";

std::string row(int id, const std::string& floor, const std::string& body) {
  return "row\nid = " + std::to_string(id) + "\nfloor_name = " + floor + "\nmap_name = btl01\n" + body;
}

s32 placed(const _BTL_ENTRY& e, s32 id) {
  s32 n = 0;
  for (const _BTL_ENTRY_ROW& r : e.tbl) {
    for (s32 v : r.F) n += v == id;
    for (s32 v : r.C) n += v == id;
    for (s32 v : r.B) n += v == id;
  }
  return n;
}

void fill(s32 row_id, s32 area_id) {
  battle_entry_info_init(&def_btl_entry, 0);
  entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, find_ENEMY_ENCOUNTER_SHEET(row_id),
                                  find_ENEMY_AREA_PARAM_SHEET(area_id), 0);
}
}  // namespace

TEST(BattleEncount, TheRollRampsUpToTheRateAndIsCertainAtTheMaximum) {
  InitMatrixSystem();  // the sine table
  encount_param_set(450, 5.0f);
  game_srand(1234);
  s32 first = 0;
  for (s32 t = 1; t <= 450 && !first; ++t)
    if (encount_roll(0) == 1) first = t;
  // The same draws by hand: p = 5 sin(90 degrees x min(1, t / 225)).
  game_srand(1234);
  s32 want = 450;
  for (s32 t = 1; t < 450; ++t) {
    const f32 f = t >= 225 ? 1.0f : f32(t) / 225.0f;
    const f32 p = 5.0f * f32(std::sin(1.5707963 * f));
    if (float_rand() * 100.0f < p - 1e-4f) {
      want = t;
      break;
    }
  }
  EXPECT_EQ(first, want);
  // Walking on without a battle reaches the maximum: certain.
  encount_time = 449;
  encount_rate = 0.0001f;
  EXPECT_EQ(encount_roll(0), 1);
}

TEST(BattleEncount, SwitchesThatStopTheRollAndTheForcedRow) {
  encount_param_set(450, 0.0f);
  EXPECT_EQ(encount_roll(0), -1);  // no random battles
  encount_tile_set(7);
  EXPECT_EQ(encount_roll(0), 1);   // a forced row still fights
  encount_tile_set(0);
  encount_param_set(450, 5.0f);
  GameEnv.flag |= 1u;
  EXPECT_EQ(encount_roll(0), -1);
  GameEnv.flag = 0;
  flag_bit_set(3878);
  EXPECT_EQ(encount_roll(0), -1);
  flag_bit_clr(3878);
  // The encounter-free period: the walk is forgotten and the period shortens.
  flag_bit_set(35);
  GameEnv.encount_off = 2;
  encount_time = 100;
  EXPECT_EQ(encount_roll(0), -1);
  EXPECT_EQ(encount_time, 0);
  EXPECT_EQ(GameEnv.encount_off, 1);
  EXPECT_EQ(encount_roll(0), -1);
  EXPECT_EQ(encount_roll(0), -1);
  EXPECT_EQ(GameEnv.encount_off, 0);
  GameFlag |= GAME_FLAG_SCRIPT_BATTLE;  // a scripted battle is not held back
  EXPECT_EQ(encount_time, 0);
  encount_roll(1);
  EXPECT_EQ(encount_time, 1);
  GameFlag = 0;
}

TEST(BattleEncount, TheFloorsRowsSetTheParametersAndTheEnemyList) {
  Sheets s(kAreas + "[encounter.bin]\n" +
           row(1, "other", "per[0].ene = 99\nper[0].per = 1\n") +
           row(2, "btst", "encount_time = 100\nencount_par = 200\nper[0].ene = 10\nper[3].ene = 11\n") +
           row(3, "0", "per[0].ene = 12\n") + row(4, "0", "") + row(5, "next", "per[0].ene = 14\n"));
  encount_set_floor("btst");
  EXPECT_EQ(encount_max, 450);
  EXPECT_FLOAT_EQ(encount_rate, 1.0f);
  ASSERT_NE(current_encounter_tag, nullptr);
  EXPECT_EQ(current_encounter_tag->id, 2);
  ASSERT_NE(current_encounter_tag_sub[0], nullptr);
  EXPECT_EQ(current_encounter_tag_sub[0]->id, 3);
  EXPECT_EQ(current_encounter_tag_sub[1]->id, 4);
  EXPECT_EQ(current_encounter_tag_sub[2], nullptr);
  const s32 ids[] = {1010, 1011, 1012, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(enemy_id_tbl[i], ids[i]) << i;
  // The next battle's row is one of the three.
  game_srand(5);
  for (int i = 0; i < 20; ++i) {
    const s32 id = encount_tile_id_get(0);
    EXPECT_TRUE(id >= 2 && id <= 4) << id;
  }
  encount_tile_set(77);
  EXPECT_EQ(encount_tile_id_get(0), 77);
  encount_tile_set(0);
  // An unknown floor turns random battles off.
  encount_set_floor("nowhere");
  EXPECT_EQ(current_encounter_tag, nullptr);
  EXPECT_EQ(encount_rate, 0.0f);
  EXPECT_EQ(encount_tile_id_get(0), 0);
}

TEST(BattleEncount, AFloorOfManyRowsKeepsItsTablesWithinTheirSize) {
  // 20 rows of 11 enemies each on one floor.
  std::string rows;
  std::string per;
  for (int k = 0; k < 11; ++k) per += "per[" + std::to_string(k) + "].ene = " + std::to_string(20 + k) + "\n";
  for (int i = 0; i < 20; ++i) rows += row(10 + i, i == 0 ? "ABCDEFGHIJKLMNO" : "0", per);
  Sheets s(kAreas + "[encounter.bin]\n" + rows);
  encount_set_floor("ABCDEFGHIJKLMNO");
  ASSERT_NE(current_encounter_tag, nullptr);
  for (s32 i = 0; i < ENCOUNT_SUB_MAX; ++i) EXPECT_NE(current_encounter_tag_sub[i], nullptr) << i;
  EXPECT_EQ(current_encounter_tag_sub[ENCOUNT_SUB_MAX - 1]->id, 26);
  EXPECT_NE(enemy_id_tbl[62], 0);
  EXPECT_EQ(enemy_id_tbl[63], 0);
  game_srand(9);
  for (int i = 0; i < 40; ++i) {
    const s32 id = encount_tile_id_get(0);
    EXPECT_TRUE(id >= 10 && id <= 26) << id;
  }
}

TEST(BattleEncount, GroupCountsByCode) {
  struct Case {
    s32 code, lo, hi;
  };
  const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 2, 2}, {4, 2, 4}, {5, 3, 3}, {6, 4, 4}, {7, 1, 1}, {-1, 1, 1}};
  game_srand(3);
  for (const Case& c : cases) {
    s32 lo = 99, hi = -1;
    for (int i = 0; i < 200; ++i) {
      const s32 n = group_per_tbl_ENEMY_ENCOUNTER_SHEET(c.code);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    EXPECT_EQ(lo, c.lo) << c.code;
    EXPECT_EQ(hi, c.hi) << c.code;
  }
}

TEST(BattleEncount, ARandomDrawPlacesEnemiesOnOpenSlotsTheirRowAllows) {
  Sheets s(kAreas + "[encounter.bin]\n" +
           row(1, "f", "area = 1 1 1 1 1 1 1 1 1 1\ngroup_per = 6\nper[0].per = 10\nper[0].ene = 11\nper[0].c = 5\n"));
  game_srand(11);
  fill(1, 1);
  // Back row only, on tier 1 (height 2), at most five.
  const s32 n = placed(def_btl_entry, 11);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 5);
  for (s32 v : def_btl_entry.tbl[0].B) EXPECT_EQ(v, 0);
  s32 on_b = 0;
  for (s32 v : def_btl_entry.tbl[1].B) on_b += v == 11;
  EXPECT_EQ(on_b, n);
  EXPECT_EQ(def_btl_entry.flag, BTL_ENTRY_ORDINARY);
  EXPECT_EQ(def_btl_entry.model_list[0], 111);
  EXPECT_EQ(def_btl_entry.model_list[1], 0);
  EXPECT_EQ(encount_entry_work.group_use_c, 1);
}

TEST(BattleEncount, CollisionsCloseAGroupAndTheLastGroupEndsTheDraw) {
  Sheets s(kAreas + "[encounter.bin]\n" +
           row(1, "f", "group_per = 6\nper[0].per = 10\nper[0].ene = 14\nper[0].c = 9\n") +
           row(2, "0", "group_per = 6\nper[10].per = 10\nper[10].ene = 10\nper[10].c = 3\n") +
           row(3, "0", "group_per = 0\nper[0].per = 10\nper[0].ene = 10\nper[0].c = 0\n"));
  for (u32 seed : {1u, 2u, 3u}) {
    game_srand(seed);
    fill(1, 2);  // only F 0 and F 8 are open: the wide enemy fits once
    EXPECT_EQ(placed(def_btl_entry, 14), 1) << seed;
  }
  fill(2, 1);  // group 10 wins the draw: nothing is placed
  EXPECT_EQ(def_btl_entry.flag, 0);
  EXPECT_EQ(placed(def_btl_entry, 10), 0);
  fill(3, 1);  // a count of 0 counts as 1
  EXPECT_EQ(placed(def_btl_entry, 10), 1);
}

TEST(BattleEncount, TheRareEnemyNeedsItsStoryFlag) {
  Sheets s(kAreas + "[encounter.bin]\n" + row(1, "f", "aura = 1\nper[0].per = 10\nper[0].ene = 10\nper[0].c = 1\n"));
  game_srand(4);
  fill(1, 1);
  EXPECT_EQ(def_btl_entry.aura, 0);  // the roll succeeds but no flag qualifies
  flag_bit_set(9);
  fill(1, 1);
  EXPECT_EQ(def_btl_entry.aura, 191);
  EXPECT_EQ(def_btl_entry.auraG, -1);
  EXPECT_EQ(def_btl_entry.model_list[0], 191);
  flag_bit_clr(9);
}

// A formation loads its enemies' data before it places them: task code.
class BattleEncountLoad : public LoaderTest {};

TEST_F(BattleEncountLoad, AFormationPlacesGroupsByTheAreaCodes) {
  // Codes c (group 2) on F 0..3 and b (group 1) on F 5..8; group 2 is empty.
  Sheets s(kAreas + "[encounter.bin]\n" +
           row(120, "f", "per[1].ene = 10\nper[3].ene = 11\n"), false);
  start_task([] { fill(120, 3); });
  ASSERT_TRUE(run_until([] { return task_done_; }));
  for (s32 x = 5; x < 9; ++x) EXPECT_EQ(def_btl_entry.tbl[0].F[x], 10) << x;
  for (s32 x = 0; x < 5; ++x) EXPECT_EQ(def_btl_entry.tbl[0].F[x], 0) << x;
  EXPECT_EQ(def_btl_entry.flag, BTL_ENTRY_ORDINARY);
  EXPECT_EQ(encount_entry_work.group_use_c, 2);
  EXPECT_EQ(def_btl_entry.model_list[0], 110);
  EXPECT_EQ(def_btl_entry.model_list[1], 111);
  EXPECT_TRUE(dev_message("イベントバトル指定の敵グループに居ないグループが入っています"));
}

TEST(BattleEncount, GimmickOnlyDrawsAreDrawnAgainAtMostSixteenTimes) {
  // In a random draw code b reserves F 5..8 for group 2, code c F 0..3 for
  // group 3. The gimmick (group 2) is drawn first; the wide ordinary enemy
  // of group 3 collides with it wherever it would stand.
  Sheets s(kAreas + "[encounter.bin]\n" +
           row(1, "f", "group_per = 3\nper[2].per = 30000\nper[2].ene = 12\nper[2].c = 1\n"
                       "per[3].per = 1\nper[3].ene = 14\nper[3].c = 1\n"));
  game_srand(8);
  fill(1, 3);
  EXPECT_EQ(def_btl_entry.flag, BTL_ENTRY_GIMMICK);  // kept after the last draw
  EXPECT_EQ(placed(def_btl_entry, 12), 1);
  EXPECT_TRUE(dev_message("drew only gimmick enemies 16 times"));
}

TEST(BattleEncount, ABrokenHeightIsNotPlaced) {
  Sheets s(kAreas + "[encounter.bin]\n" + row(1, "f", "per[0].per = 10\nper[0].ene = 13\nper[0].c = 1\n"));
  fill(1, 1);
  EXPECT_EQ(placed(def_btl_entry, 13), 0);
  EXPECT_EQ(def_btl_entry.flag, 0);
  EXPECT_TRUE(dev_message("height 7: not placed"));
}

TEST_F(BattleEncountLoad, SpecialBattleKinds) {
  GameEnv.party_id[0] = 1, GameEnv.party_id[1] = 2, GameEnv.party_id[2] = 3;
  sp_battle_set(1);
  EXPECT_EQ(GameEnv.party_id[0], 5);
  EXPECT_EQ(GameEnv.party_id[1], 0);
  EXPECT_EQ(party_tmp[0], 1);
  EXPECT_EQ(party_tmp[2], 3);
  EXPECT_TRUE(GameFlag & GAME_FLAG_PARTY_SWAP);
  sp_battle_set(2);
  EXPECT_EQ(GameEnv.party_id[0], 7);
  GameFlag = 0;
  sp_battle_set(4);
  EXPECT_EQ(GameFlag, 0x82000000u);
  for (s32 id : {1230, 1231, 1232, 1233, 1234}) EXPECT_NE(obj_data_find(id), nullptr) << id;  // the boss's forms
  frames(4);  // their reads end
  GameFlag = 0;
  sp_battle_set(5);
  EXPECT_EQ(GameFlag, 0x80000000u);
  GameFlag = 0;
  sp_battle_set(3);
  EXPECT_EQ(GameFlag, 0u);
  sp_battle_set(9);
  EXPECT_TRUE(dev_message("不明な特殊戦闘が指定されています"));
}
