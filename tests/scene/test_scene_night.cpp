// The night and revival test scenes (tests/support/scenes/bed_test.cpp)
// through the loader and the export list: each transcript is the
// hand-written one, and the trace shows what the transcript does not (the
// days, the player getting up, the entry command's placement).
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "tests/scene/night_saves.h"
#include "tests/support/scene_run.h"

namespace fs = std::filesystem;

namespace {
struct NightCase {
  const char* scene;
  const char* expected;
  const char* input;
  int frames;
  std::vector<std::string> trace;  // lines of the trace, in this order
  const char* absent = nullptr;     // the start of a line the trace must not hold
  // The run from a save of the starting state: its own transcript where it
  // differs (a revival in bed), null for the same one.
  const char* saved = nullptr;
};

// The case by its scene's name in the test lists.
void PrintTo(const NightCase& c, std::ostream* os) { *os << c.scene; }

// A press of A on the given frames.
std::string presses(std::initializer_list<int> frames) {
  std::string s;
  for (int f : frames) s += std::to_string(f) + " wpad0 A\n";
  return s;
}

const std::string kNightStand = presses({120, 180, 280, 320, 360});
const std::string kBedRevival = presses({150, 250, 290});
const std::string kPet = presses({240, 270, 300, 330, 360, 390, 420, 450, 480});

void run_case(const NightCase& c, const gh_test::SceneRun& run) {
  const fs::path dir = gh_test::temp_dir(c.expected);
  ASSERT_EQ(gh_test::run_scene(dir, run), 0);
  EXPECT_TRUE(gh_test::transcript_matches(dir / "transcript.txt", c.expected));
  EXPECT_TRUE(gh_test::lines_in_order(dir / "trace.txt", c.trace));
  if (c.absent) {
    for (const std::string& line : gh_test::read_lines(dir / "trace.txt")) {
      EXPECT_NE(line.rfind(c.absent, 0), 0u) << line;
    }
  }
  fs::remove_all(dir);
}

class Night : public testing::TestWithParam<NightCase> {};

TEST_P(Night, SceneRunGivesTheHandWrittenTranscript) {
  const NightCase& c = GetParam();
  run_case(c, {c.scene, {}, {}, c.input, c.frames, ""});
}

// The input of a run whose scene comes `by` frames later: every line's
// frames moved on.
std::string later(const std::string& input, int by) {
  std::string out;
  size_t at = 0;
  while (at < input.size()) {
    size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(at, end - at);
    const size_t space = line.find(' ');
    const std::string frames = line.substr(0, space);
    const size_t dash = frames.find('-');
    out += std::to_string(std::stoi(frames.substr(0, dash)) + by);
    if (dash != std::string::npos) out += "-" + std::to_string(std::stoi(frames.substr(dash + 1)) + by);
    out += line.substr(space) + "\n";
    at = end + 1;
  }
  return out;
}

// The same night from a save of the scene's starting state, loaded at
// start-up from slot 2 (the scene does not set the state itself then), the
// scene entered as from a save. The load's scene change fades out first:
// the scene comes 30 frames later. The same transcript, but for a revival in
// bed: the scene puts the saved objects back after its set-up, so the
// leader leaves the bed, and the revival talk comes with a talk to the bed.
TEST_P(Night, FromASaveOfItsStartingState) {
  const NightCase& c = GetParam();
  constexpr int kLater = 30;
  NightCase from_save = c;
  if (c.saved) {
    from_save.expected = c.saved;
    from_save.trace = {"talk begun 1001", "bed motion 101", "talk ended 1001"};
  }
  std::erase(from_save.trace, "scp_init_bgm entry 2");
  from_save.trace.insert(from_save.trace.begin(),
                         {"load slot 2: scp_src/" + std::string(c.scene), "scp_init_bgm entry 1"});
  gh_test::SceneRun run{"", {}, {}, later(c.input, kLater), c.frames + kLater, "--load-slot 2"};
  run.saves = {{2, night_save(c.scene)}};
  ASSERT_FALSE(run.saves[0].second.empty());
  run_case(from_save, run);
}

INSTANTIATE_TEST_SUITE_P(
    SceneRun, Night,
    testing::Values(
        NightCase{"tsstand", "tsstand", kNightStand.c_str(), 420, {"fade 10 1 1", "msg start 770122 flg 0", "fade 6 30 1",
                                                              "msg start 770102 flg 0", "msg close"}},
        NightCase{"tsstand0", "tsstand0", kNightStand.c_str(), 420, {"msg start 770124 flg 0", "msg close"}},
        NightCase{"tsbed", "tsbed",
                  "100 wpad0 A\n160 pad0 DOWN\n170 wpad0 A\n210 wpad0 A\n250 wpad0 A\n310 wpad0 A\n350 wpad0 A\n"
                  "540 wpad0 A\n",
                  620, {"msg start 770031 flg 0", "msg start 770029 flg 0", "day passed 999 tick 0 bank 0 0",
                        "bed motion 105", "bed motion 101", "talk ended 1001"}},
        NightCase{"tsbedrev", "tsbedrev", kBedRevival.c_str(), 420, {"bed motion 105", "bed motion 101"}, nullptr,
                  "tsbedrev_saved"},
        NightCase{"tsbedrev0", "tsbedrev0", kBedRevival.c_str(), 420, {"bed motion 105", "bed motion 101"}, nullptr,
                  "tsbedrev0_saved"},
        NightCase{"tsbed693", "tsbed693",
                  "150 wpad0 A\n220-226 pad0 - stick=0,-127\n230-231 pad0 - stick=0,127\n250 wpad0 A\n300 wpad0 A\n"
                  "340 wpad0 A\n540 wpad0 A\n",
                  670, {"day passed 11 tick 0 bank 0 0", "day passed 12 tick 0 bank 0 0",
                        "day passed 13 tick 0 bank 0 0", "bed motion 101", "day passed 14 tick 0 bank 0 0",
                        "bed motion 101"},
                  nullptr, "tsbed693_saved"},
        NightCase{"tspet", "tspet", kPet.c_str(), 520, {"msg start 770068 flg 0", "msg close",
                                                                       "msg start 770073 flg 0", "msg close"}},
        NightCase{"tspetcage", "tspetcage", "150 wpad0 A\n", 220, {"msg start 770070 flg 0", "msg close"}},
        NightCase{"tscmd", "tscmd", "", 120, {"scp_init_bgm entry 2", "entry command place 120 0 0 facing 16384"}},
        NightCase{"tscmd7", "tscmd7", "", 120, {"scp_init_bgm entry 2"}, "entry command"}),
    [](const testing::TestParamInfo<NightCase>& i) { return std::string(i.param.scene); });

// tsstand's code entered as the field "scene094": the fee goes onto the debt.
TEST(SceneRun, StandRevivalInScene094AddsTheFeeToTheDebt) {
  std::ifstream in(std::string(GH_DISC_DIR) + "/dll/scp_src/tsstand.dll", std::ios::binary);
  const std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(module.empty());
  const NightCase c{"scene094", "stand_scene094", kNightStand.c_str(), 420, {"msg start 770103 flg 0", "msg close"}};
  run_case(c, {c.scene, {}, {{"dll/scp_src/scene094.dll", module}}, c.input, c.frames, ""});
}
}  // namespace
