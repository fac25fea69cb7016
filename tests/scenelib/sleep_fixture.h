// The game-state fixture with what the night and the revival read: jobs
// paying 50 and 100 a day, the morning items, the pet's cage, and maps for
// the inn fields, the debt field "scene094" and one that forbids the pet.
#pragma once
#include <string>
#include "scp_src/common/scene.h"
#include "tests/script/scp_state_fixture.h"

class SleepTest : public state_test::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    std::string text = state_test::sheets();
    text.insert(text.find("[colony_param.bin]"),
                state_test::item_row(31, utf8(u8"ミネラルウォーター")) + state_test::item_row(61, utf8(u8"ペットケージ")) +
                    state_test::item_row(62, utf8(u8"朝食券")));
    text.insert(text.find("[map_flag_param.bin]"), "row\nid = 4\nday_money = 50\n");
    std::string maps;
    for (const char* f : {"scene094", "scene012", "scene017", "scene099"})
      maps += std::string("row\ntype2 = city\nfld_file = ") + f + "\nf_pet = 1\n";
    text.insert(text.find("[single_word_param.bin]"), maps);
    load(text);
    for (s32* v : {&bed_func_st, &stand_start, &zenmetsu_tiryoudai, &zenmetsu_genYokin}) *v = 0;
  }
  // One job paying `salary` a day (50 or 100), none for 0.
  static void salary(s32 salary) {
    std::memset(GameEnv.work, 0, sizeof GameEnv.work);
    if (salary) GameEnv.work[0][0] = s8(salary == 50 ? 4 : 1);
  }
  // Narrow literals are Shift-JIS, as the sheet's names.
  static s32 bag(const char* name) { return scp_item_check(name); }
};
