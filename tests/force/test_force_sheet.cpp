// Forces over a force sheet written by the sheet writer: a row for every
// id of the table, the empty id 13, a row whose id lies past the table
// (300), and a sealable force whose name is printed; each started by the
// member and run to its end (the sealable one by a sealed enemy) and found by id as the game
// finds it.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "force/eff_func.h"
#include "game/p_param.h"
#include "tests/force/force_fixture.h"
#include "tests/game/test_param_fixture.h"

namespace {
using force_test::Forces;
using force_test::frame;

std::string row(s32 id, const std::string& extra = "") {
  return "row\nid = " + std::to_string(id) + "\nname = f" + std::to_string(id) +
         "\nnormal_atk_2 = 50\nnormal_atk_3 = 50\nenergy = 3\n" + extra;
}

TEST(ForceSheet, EveryRowFoundAndStarted) {
  Forces s;
  std::string text = "[force_param.bin]\n";
  for (s32 k = 0; k < force_rows_c; ++k) text += row(force_rows[k].id);
  text += row(13) + row(300) + row(400, "name_print = 1\nseal = 1\n");
  const std::vector<u8> bytes = param_pack_build(param_parse(text, "forces"));
  param_test::GuardedImage img(bytes);
  param_data_prepare(img.data, u32(bytes.size()));
  _BTL_CHARA_STATE* e = btl_fixture::enemy_with(2, 100000, 20)->bw;
  struct Case {
    s32 id;
    const char* kind;
  };
  std::vector<Case> cases;
  for (s32 k = 0; k < force_rows_c; ++k)
    cases.push_back({force_rows[k].id, "real"});
  cases.push_back({13, "empty"});
  cases.push_back({300, "empty"});
  s32 hp = e->hp;
  for (const Case& c : cases) {
    FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(c.id);
    ASSERT_NE(f, nullptr) << c.id;
    _BTL_TGT_WORK& t = btl_fixture::action(*s.m, {e});
    t.force = f;
    s.m->energy = 1000;
    btl_eff_call(&t);
    EXPECT_EQ(s.m->energy, 970) << c.id;
    // A shaped row runs its own frames (here without its effects: the
    // field and one-combatant shapes apply nothing then, the bonbon is not
    // thrown without a bonbon work).
    for (int f = 0; f < 300 && force_live_count(); ++f) frame();
    EXPECT_EQ(force_live_count(), 0) << c.id;
    EXPECT_EQ(t.act_endback, 1) << c.id;
    if (std::string(c.kind) == "real") {
      hp = e->hp;
    } else {
      hp -= 30;
      EXPECT_EQ(e->hp, hp) << c.id;
    }
    const std::string id = std::to_string(c.id);
    EXPECT_EQ(s.trace.count("force start id " + id + " actor pc 0 targets 1 " + c.kind), 1u) << c.id;
  }
  // The sealable force by a sealed enemy: its name, the sealed line, nothing done.
  FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(400);
  ASSERT_NE(f, nullptr);
  e->stat |= 0x100;
  _BTL_TGT_WORK& t = btl_fixture::action(*e, {s.m});
  t.force = f;
  btl_eff_call(&t);
  frame();
  EXPECT_EQ(s.m->hp, 100);
  EXPECT_EQ(s.trace.count("force sealed id 400"), 1u);
  param_data_reset();
}

// The disc's own sheet holds a named row for every force of the table, so
// that a run can give any of them to a combatant.
TEST(ForceSheet, TheDiscSheetHoldsEveryShapedForce) {
  param_test::DiscSheets sheets;
  for (s32 k = 0; k < force_rows_c; ++k) {
    const FORCE_PARAM_SHEET_TAG* f = find_FORCE_PARAM_SHEET(force_rows[k].id);
    ASSERT_NE(f, nullptr) << force_rows[k].id;
    EXPECT_NE(f->name[0], '\0') << force_rows[k].id;
  }
}
}  // namespace
