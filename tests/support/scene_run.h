// Scene tests (docs/transcript.md): gamehost runs a scene module from the
// start (--scene) with scripted input on a copy of the default disc, and its
// transcript is compared with one written by hand beside the test,
// tests/scene/<name>.expected.
#pragma once
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/startup_fixture.h"

namespace gh_test {

struct SceneRun {
  std::string scene;                 // --scene NAME
  // Modules built in the system form ("dll/NAME.dll") put on the disc as
  // scenes too ("dll/scp_src/NAME.dll"); scene-form modules are there already.
  std::vector<std::string> modules;
  std::vector<std::pair<std::string, std::string>> files;  // {disc path, contents} added to the disc
  std::string input;                 // the input script's text
  int frames = 0;
  std::string extra;                 // further options, as they are
  // The copy's files hard-linked to the default disc's (cheap; gamehost
  // only reads the disc): the run's modules and files replace their links.
  bool linked = false;
  // Slot files {slot 0..7, bytes} put into the flash memory's home folder.
  std::vector<std::pair<int, std::string>> saves;
  std::vector<std::string> removed;  // disc paths taken off the copy
};

// Runs gamehost headless, unpaced and --shots-only on dir/disc, a copy of
// (or, linked, a tree of links to) the default disc with the run's modules
// and files in place, its flash memory in dir/nand (with the run's slot
// files); the input script, trace and transcript are dir/input.txt,
// dir/trace.txt and dir/transcript.txt. An empty scene passes no --scene (a
// run from a slot names its own). Returns gamehost's exit code (-1: it did
// not exit).
inline int run_scene(const std::filesystem::path& dir, const SceneRun& run) {
  namespace fs = std::filesystem;
  const fs::path disc = dir / "disc";
  fs::remove_all(disc);
  fs::copy(GH_DISC_DIR, disc,
           fs::copy_options::recursive | (run.linked ? fs::copy_options::create_hard_links : fs::copy_options::none));
  fs::create_directories(disc / "dll/scp_src");
  // A file written over is removed first, so that a link is never written
  // through into the default disc.
  for (const std::string& m : run.modules) {
    fs::remove(disc / "dll/scp_src" / (m + ".dll"));
    fs::copy_file(disc / "dll" / (m + ".dll"), disc / "dll/scp_src" / (m + ".dll"));
  }
  for (const std::string& path : run.removed) fs::remove(disc / path);
  for (const auto& [path, bytes] : run.files) {
    fs::create_directories((disc / path).parent_path());
    fs::remove(disc / path);
    std::ofstream(disc / path, std::ios::binary) << bytes;
  }
  fs::create_directories(dir / "nand");
  const fs::path home = dir / "nand/title/00010000/54415652/data";
  for (const auto& [slot, bytes] : run.saves) {
    fs::create_directories(home);
    char name[16];
    std::snprintf(name, sizeof name, "tavrin_usr%02d", slot);
    std::ofstream(home / name, std::ios::binary) << bytes;
  }
  std::ofstream(dir / "input.txt") << run.input;
  // The name is quoted for the shell: tests pass names a scene check refuses.
  const std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + disc.string() + " --nand " +
                          (dir / "nand").string() + " --headless --unpaced --shots-only --frames " +
                          std::to_string(run.frames) + (run.scene.empty() ? "" : " --scene '" + run.scene + "'") +
                          " --input " +
                          (dir / "input.txt").string() + " --trace " + (dir / "trace.txt").string() +
                          " --transcript " + (dir / "transcript.txt").string() + " " + run.extra +
                          " >" + (dir / "out.txt").string() + " 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The bytes of a scene module of the default disc ("dll/scp_src/NAME.dll"),
// to install it under another scene's name; empty when it cannot be read.
inline std::string scene_module_bytes(const std::string& name) {
  std::ifstream in(std::string(GH_DISC_DIR) + "/dll/scp_src/" + name + ".dll", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text of an input script beside the scene tests,
// tests/scene/<name>; empty when it cannot be read.
inline std::string scene_input(const std::string& name) {
  std::ifstream in(std::string(GH_SOURCE_DIR) + "/tests/scene/" + name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of an expected transcript: '#' starts a comment line, blank
// lines are skipped (no transcript line is either).
inline std::vector<std::string> expected_transcript(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& l : read_lines(std::string(GH_SOURCE_DIR) + "/tests/scene/" + name + ".expected"))
    if (!l.empty() && l[0] != '#') out.push_back(l);
  return out;
}

// Compares a run's transcript with tests/scene/<name>.expected. On a
// mismatch the failure names the first line that differs, and the actual
// transcript is kept as tests/<name>.transcript in the build folder.
inline testing::AssertionResult transcript_matches(const std::filesystem::path& actual, const std::string& name) {
  const std::vector<std::string> want = expected_transcript(name);
  const std::vector<std::string> got = read_lines(actual);
  if (want.empty()) return testing::AssertionFailure() << "no expected transcript " << name;
  if (want == got) return testing::AssertionSuccess();
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  const std::filesystem::path kept = std::string(GH_BINARY_DIR) + "/tests/" + name + ".transcript";
  std::error_code ec;
  std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing, ec);
  return testing::AssertionFailure() << "transcript " << name << " differs at line " << i + 1 << "\n  expected: "
                                     << (i < want.size() ? want[i] : "(end)")
                                     << "\n  actual:   " << (i < got.size() ? got[i] : "(end)")
                                     << "\n  the actual transcript is kept in " << kept.string();
}

// Whether each wanted line is among a trace file's lines, in that order
// (other lines between them); the failure names the first one missing or
// out of order.
inline testing::AssertionResult lines_in_order(const std::filesystem::path& trace,
                                               const std::vector<std::string>& want) {
  const std::vector<std::string> lines = read_lines(trace);
  auto at = lines.begin();
  for (const std::string& w : want) {
    at = std::find(at, lines.end(), w);
    if (at == lines.end()) return testing::AssertionFailure() << "missing or out of order: " << w;
  }
  return testing::AssertionSuccess();
}

// The frame ("frame N begin") of the first trace line equal to `line`, -1
// when there is none.
inline int frame_of(const std::filesystem::path& trace, const std::string& line) {
  int f = -1;
  for (const std::string& l : read_lines(trace)) {
    if (std::sscanf(l.c_str(), "frame %d begin", &f) == 1) continue;
    if (l == line) return f;
  }
  return -1;
}

// Every line of a trace that is a development line fails the test.
inline void expect_no_dev_lines(const std::filesystem::path& trace) {
  for (const std::string& l : read_lines(trace)) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;
}

// The development lines of a trace are these, in this order ("dev: " left out).
inline void expect_dev_lines(const std::filesystem::path& trace, const std::vector<std::string>& lines) {
  std::vector<std::string> seen;
  for (const std::string& l : read_lines(trace))
    if (l.rfind("dev: ", 0) == 0) seen.push_back(l.substr(5));
  EXPECT_EQ(seen, lines);
}

// The trace lines that begin with `prefix`, in order.
inline std::vector<std::string> lines_with_prefix(const std::filesystem::path& trace, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : read_lines(trace))
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

}  // namespace gh_test
