// The bed test modules built by the plug-in build, linked against this
// program's exports and called in-process: a scene's own sleep_sub and
// playerBed_func replace the library's for the library's own calls, and
// the revival acts on the module's copy of stand_start, never gamehost's.
#include <gtest/gtest.h>
#include <string>
#include "tests/engine/test_vq_module_fixture.h"
#include "tests/scenelib/sleep_fixture.h"
#include "tests/support/modules/modbed.h"
#include "tests/support/modules/modpcflag.h"

namespace {
class BedModule : public SleepTest {
 protected:
  const ModBedEntry* own = nullptr;
  const ModBedEntry* lib = nullptr;
  void SetUp() override {
    SleepTest::SetUp();
    keep_forwarders();
    // What the modules' bed code calls: the library's host units bring it in.
    volatile auto keep_calc = &_bed_func_calc;
    volatile auto keep_bed = &playerBed_func2;
    (void)keep_calc, (void)keep_bed;
    install_own_exports();
    own = load_module<ModBedEntry>("modbed_own.dll");
    lib = load_module<ModBedEntry>("modbed_lib.dll");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(lib, nullptr);
  }
};

TEST_F(BedModule, OwnSleepSubAndBedRowReplaceTheLibrarys) {
  const f32 pos[4] = {1, 0, 2, 0};
  _OBJECT bed{};
  _TsSys task{};
  task.work = &bed;
  // A night of story kind 1 (mode 0): _bed_func_calc calls sleep_sub.
  for (const ModBedEntry* m : {own, lib}) {
    flag_bit_clr(210);
    *m->bed_func_st = 1;
    m->bed_calc(pos, 0, 0, 0);
    m->bed_row->func(&task);  // the bed row's function, not requested
  }
  EXPECT_EQ(*own->own_calls, 101);  // its sleep_sub once, its bed row once
  EXPECT_EQ(*lib->own_calls, 0);
  EXPECT_TRUE(flag_bit(210));  // the library's night ran for the other module
}

// The build lists the library names each module's own sources define.
TEST(BedModuleBuild, TheOwnListNamesExactlyTheReplacedRoutines) {
  EXPECT_EQ(gh_test::read_lines(std::string(GH_BINARY_DIR) + "/modules/modbed_own.own"),
            (std::vector<std::string>{"playerBed_func(_TsSys*)", "sleep_sub()"}));
  EXPECT_TRUE(gh_test::read_lines(std::string(GH_BINARY_DIR) + "/modules/modbed_lib.own").empty());
}

// A revival through the module sets the module's stand_start; gamehost's
// own copy (this program's, from the same text) stays 0.
TEST_F(BedModule, RevivalSetsTheModulesStandStartOnly) {
  flag_bit_set(3);
  flag_bit_set(40);
  lib->revival();
  EXPECT_EQ(*lib->stand_start, 1);
  EXPECT_EQ(stand_start, 0);
  EXPECT_NE(lib->stand_start, &stand_start);
  EXPECT_FALSE(flag_bit(3));
  // The module's friendship points are its own copy of the operation,
  // acting on the same game state.
  EXPECT_NE(reinterpret_cast<void*>(lib->friend_pt), reinterpret_cast<void*>(&friend_point));
  EXPECT_EQ(lib->friend_pt(0, 3, 5), 5);
  EXPECT_EQ(friend_point(2, 3, 0), 5);
}
}  // namespace

// A scene whose pc_func is the func_flag form (SCP_PC_FUNC_FLAG) runs the
// library's player script, not its own pc_func again: the call returns.
TEST_F(BedModule, AFuncFlagPlayerScriptReturns) {
  const ModPcFlagEntry* m = load_module<ModPcFlagEntry>("modpcflag.dll");
  ASSERT_NE(m, nullptr);
  _OBJECT* const player = Player1;
  Player1 = nullptr;  // the library's script then has nothing to do
  _TsSys task{};
  for (s32 flag : {0, 1}) {
    *m->func_flag = flag;
    m->pc(&task);
  }
  Player1 = player;
}
