// Shared set-up of the game-state operation tests: the loader fixture (trace,
// tasks, heap), the sheets of state_sheets.h, the party {1, 2, 3} and the map
// "t01" current.
#pragma once
#include <memory>
#include <string>
#include "game/debug_print.h"
#include "game/game.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "script/scp_state.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_party_fixture.h"
#include "tests/script/state_sheets.h"

namespace state_test {

// Sheets loaded over the fixture's heap (party_test::Sheets makes its own
// heap, which the loader fixture already has); GameEnv cleared.
struct StateSheets {
  std::unique_ptr<param_test::GuardedImage> img;
  explicit StateSheets(const std::string& text) : StateSheets(param_pack_build(param_test::parse_ascii(text))) {}
  // A param.bin image as it is.
  explicit StateSheets(const std::vector<u8>& bytes) {
    img = std::make_unique<param_test::GuardedImage>(bytes);
    std::memset(&GameEnv, 0, sizeof GameEnv);
    param_data_reset();
    param_services = param_services_default;
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    game_srand(1);
  }
  ~StateSheets() { param_data_reset(); }
};

class StateTest : public LoaderTest {
 public:
  std::unique_ptr<StateSheets> loaded;
  _FLD_SLOT slot{};
  void SetUp() override {
    LoaderTest::SetUp();
    load(sheets());
  }
  // The sheets of text loaded in place of the others, the party and map set.
  void load(const std::string& text) {
    loaded.reset();
    loaded = std::make_unique<StateSheets>(text);
    party({1, 2, 3, 0});
    map("t01");
    stock_id = 0;
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_max = err_print_buf_cur = 0;
  }
  void TearDown() override {
    CurrentFld = nullptr;
    loaded.reset();
    LoaderTest::TearDown();
  }
  static void party(std::initializer_list<s32> ids) {
    std::copy(ids.begin(), ids.end(), GameEnv.party_id);
    party_change_end();
  }
  // The map of that fld_file current (null: no map loaded).
  void map(const char* fld_file) {
    slot.map_flag = fld_file ? find2_MAPFLAG_PARAM_SHEET(fld_file) : nullptr;
    CurrentFld = fld_file ? &slot : nullptr;
  }
  static _PC_SAVE& save(int c) { return GameEnv.pc_param_work[c].save; }
  static bool dev_line_starts(const char* prefix) {
    for (const auto& line : err_print_buf)
      if (std::strncmp(line, prefix, std::strlen(prefix)) == 0) return true;
    return false;
  }
};

}  // namespace state_test
