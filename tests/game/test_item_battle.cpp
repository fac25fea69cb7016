// An item's force used in a battle: once per target of the action work, as
// the party's or the enemies' force.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "battle/btl_if.h"
#include "game/p_param.h"
#include "base/trace.h"
#include "tests/game/test_party_fixture.h"

using namespace party_test;
namespace fs = std::filesystem;

namespace {

// The trace lines item_param_calc leaves through the force stand-in.
std::vector<std::string> force_calls(s32 kind, _BTL_TGT_WORK& work) {
  // The process id in the name keeps test processes running at the same time from sharing one
  // trace file.
  fs::path trace = fs::temp_directory_path() / ("gh_item_battle_" + std::to_string(::getpid()) + ".txt");
  EXPECT_TRUE(gh_trace_open(trace.c_str()));
  item_param_calc(kind, &work);
  // The trace has to be closed before it is read back, so that its lines are complete in the file.
  gh_trace_close();
  std::vector<std::string> lines;
  std::ifstream f(trace);
  for (std::string l; std::getline(f, l);)
    if (l.find("force_param_calc") != std::string::npos) lines.push_back(l.substr(l.find("force_param_calc")));
  fs::remove(trace);
  return lines;
}

TEST(ItemBattle, TheItemsForceRunsOncePerTarget) {
  // The sheets must outlive the loop, since every case with a force points its work at a row found
  // in them.
  Sheets s;
  FORCE_PARAM_SHEET_TAG* fa = find_name_FORCE_PARAM_SHEET("fa");
  ASSERT_NE(fa, nullptr);
  // Kind 3 gives type 1, kind 4 type 2, and another kind stays at 1. The count is limited at both
  // ends: -5 gives no calls, 40 gives 33.
  struct Case {
    const char* what;
    s32 kind, tgt_c;
    bool force;
    size_t calls;
    const char* line;
  } cases[] = {
      {"party's item, three targets", 3, 3, true, 3, "force_param_calc 1 1"},
      {"enemies' item", 4, 2, true, 2, "force_param_calc 2 1"},
      {"another kind keeps the first type", 0, 1, true, 1, "force_param_calc 1 1"},
      {"no force", 3, 3, false, 0, ""},
      {"no targets", 4, 0, true, 0, ""},
      {"a negative count", 3, -5, true, 0, ""},
      {"every target of a full work", 3, BTL_TGT_MAX, true, 33, "force_param_calc 1 1"},
      {"a count past the work's targets", 4, 40, true, 33, "force_param_calc 2 1"},
  };
  for (const Case& c : cases) {
    // A fresh zeroed work per case keeps the count and force of one case out of the next.
    _BTL_TGT_WORK work{};
    work.tgt_c = c.tgt_c;
    work.force = c.force ? fa : nullptr;
    std::vector<std::string> lines = force_calls(c.kind, work);
    // The count is checked apart from the text, because the loop below passes without checking
    // anything when no line was traced.
    EXPECT_EQ(lines.size(), c.calls) << c.what;
    for (const std::string& l : lines) EXPECT_EQ(l, c.line) << c.what;
  }
}

}  // namespace
