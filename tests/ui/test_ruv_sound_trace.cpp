// The sound interface's trace lines, which message and menu transcripts
// are checked against: effects started, groups loaded and freed, master
// volumes set.
#include <fstream>
#include "base/trace.h"
#include "tests/platform/test_sound_fixture.h"

namespace {
// The trace's lines, the disc's own ("disc read PATH": loading a group
// reads the archive) left out.
std::vector<std::string> lines_of(const std::filesystem::path& p) {
  std::vector<std::string> out;
  std::ifstream f(p);
  for (std::string l; std::getline(f, l);)
    if (l.rfind("disc read ", 0) != 0) out.push_back(l);
  return out;
}
}  // namespace

TEST_F(SoundTest, InterfaceCallsLeaveTraceLines) {
  const std::filesystem::path trace = std::filesystem::path(testing::TempDir()) /
                                      ("snd_trace_" + std::to_string(::getpid()) + ".txt");
  run([&] {
    ASSERT_TRUE(gh_trace_open(trace.c_str()));
    PlaySe(1, kShort);
    LoadSe(2, 2, 0);
    LoadSe(2, -1, 0);     // ignored: no line
    FreeSe(-1);           // ignored: no line
    FreeSe(2);
    LoadSeSmf(1, 2, 0);
    LoadSeSmf(1, 2, 0);
    FreeSeSmf(1);         // still counted: nothing freed
    FreeSeSmf(1);
    SetBgmMasterVolume(0.65f);
    SetSeMasterVolume(0.0f);
    gh_trace_close();
  });
  EXPECT_EQ(lines_of(trace),
            (std::vector<std::string>{"se play 4", "se load 2 2", "se free 2", "se load 1 2", "se load 1 2",
                                      "se free 1", "bgm master 0.65", "se master 0.00"}));
  std::filesystem::remove(trace);
}
