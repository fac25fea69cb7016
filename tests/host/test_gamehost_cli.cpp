// gamehost's command line and its ways out: bad options and unusable paths
// are refused with one clear line, write failures are not reported as
// success, fatal stops end with their code, and development lines reach
// standard error and the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "game/debug_print.h"
#include "host/gl_png.h"
#include "sdk/sc.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/save_writer.h"

namespace fs = std::filesystem;

namespace {

using gh_test::read_lines;
using gh_test::temp_dir;

struct Outcome {
  int code = -1;  // exit code; 128 + signal when killed
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs gamehost in `dir` (flash memory of its own there unless `args` names
// one) and keeps what it printed. A run that hangs is killed after a minute.
Outcome run_host(const fs::path& dir, const std::string& args) {
  const std::string nand = args.find("--nand") == std::string::npos ? " --nand " + (dir / "nand").string() : "";
  const std::string cmd = std::string("timeout -s KILL 60 ") + GH_BINARY_DIR + "/src/gamehost " + args + nand + " >" +
                          (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
  const int st = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = slurp(dir / "out.txt");
  r.err = slurp(dir / "err.txt");
  return r;
}

size_t count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

bool mentions(const std::vector<std::string>& lines, const std::string& needle) {
  for (const std::string& l : lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

const std::string kRun = std::string("--disc ") + GH_DISC_DIR + " --headless --unpaced ";

// ---------------------------------------------------------------------------
// Options

TEST(GamehostOptions, BadOptionsAreRefusedWithOneClearLine) {
  fs::path dir = temp_dir("cli_bad");
  fs::create_directories(dir / "adir");
  std::ofstream(dir / "afile") << "x";
  std::ofstream(dir / "aplus.txt") << "# a tap\n1 pad0 A+\n";
  std::ofstream(dir / "nodevice.txt") << "\n\n3\n";
  std::ofstream(dir / "baditem.txt") << "1 wpad0 - ext=classic battery=9\n";
  std::ofstream(dir / "long.txt") << std::string(1 << 20, '#') << "\n";  // one byte past 1 MB
  const std::string adir = (dir / "adir").string(), afile = (dir / "afile").string();
  const std::string input = "--input " + dir.string() + "/";
  struct Case { std::string args, names; };
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--frames", "--frames"},
      {"--frames abc", "abc"},
      {"--frames -1", "-1"},
      {"--frames 99999999999999999999999", "99999999999999999999999"},
      {"--frames 4294967296", "4294967296"},
      {"--screenshot 99999999999999999999999", "99999999999999999999999"},
      {"--disc ''", "--disc"},
      {"--nand ''", "--nand"},
      {"--nand " + afile, afile},
      {"--trace ''", "--trace"},
      {"--transcript ''", "--transcript"},
      {"--scene ''", "--scene"},
      {"--screenshot-dir ''", "--screenshot-dir"},
      {"--screenshot 1 --screenshot-dir " + (dir / "missing").string(), (dir / "missing").string()},
      {"--screenshot 1 --screenshot-dir " + afile, afile},
      {"--host ''", "--host"},
      {"--host " + (dir / "missing").string(), (dir / "missing").string()},
      {"--host " + afile, afile},
      {"--input ''", "--input"},
      {"--input " + adir, adir},
      {"--input " + (dir / "missing.txt").string(), (dir / "missing.txt").string()},
      // A value never starts with "--": the option's own value was forgotten.
      {"--trace --headless", "--trace"},
      {"--disc --frames 3", "--disc"},
      // An option given twice (the run's own --frames and --headless).
      {"--frames 1 --frames 2", "--frames"},
      {"--headless", "--headless"},
      {"--nand a --nand b", "--nand"},
      // Captures of frame 0 or past the last frame would write nothing.
      {"--screenshot 0", "0"},
      {"--frames 1 --screenshot 2", "--frames"},
      // Input scripts: the word that could not be read is named; a script
      // longer than 1 MB (or one that never ends) is refused.
      {input + "aplus.txt", "input line 2: cannot read \"A+\""},
      {input + "nodevice.txt", "input line 3: no device"},
      {input + "baditem.txt", "cannot read \"battery=9\""},
      {input + "long.txt", "longer than 1 MB"},
      {"--input /dev/zero", "/dev/zero"},
      // Save slots are 0..7; a saved game names its own first scene.
      {"--load-slot 8", "'8' is not a save slot"},
      {"--load-slot -1", "'-1' is not a save slot"},
      {"--load-slot one", "'one' is not a save slot"},
      {"--load-slot 1 --scene tst01", "--load-slot and --scene"},
      // Names the scene change refuses, or that name a folder or hold
      // control bytes, are no scene: the run does not start.
      {"--scene ../x", "'../x' is no scene name"},
      {"--scene ..", "'..' is no scene name"},
      {"--scene /etc/passwd", "'/etc/passwd' is no scene name"},
      {"--scene " + std::string(24, 'a'), "'" + std::string(24, 'a') + "' is no scene name"},
      {"--scene " + std::string(31, 'b'), "is no scene name"},
      {"--scene \"$(printf 'a\\001b')\"", "'a\\x01b' is no scene name"},
      {"--scene \"$(printf 'a\\nb')\"", "'a\\x0Ab' is no scene name"},
      {"--scene tst01/", "'tst01/' is no scene name"},
      {"--scene a//b", "'a//b' is no scene name"},
      // The trace and the transcript are written whole: one file cannot be both.
      {"--trace " + afile + " --transcript " + afile, "--trace and --transcript"},
      {"--trace " + afile + " --transcript " + dir.string() + "/./afile", "--trace and --transcript"},
  };
  for (const Case& c : cases) {
    // One frame, unless the case names its own count.
    const bool counted = c.args.rfind("--frames", 0) == 0;
    Outcome r = run_host(dir, kRun + (counted ? "" : "--frames 1 ") + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
    ASSERT_FALSE(r.err.empty()) << c.args;
    EXPECT_EQ(r.err.rfind("gamehost: ", 0), 0u) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.substr(0, r.err.find('\n')).find(c.names), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.back(), '\n') << c.args;
    EXPECT_LE(count(r.err, "usage:"), 1u) << c.args << "\n" << r.err;
  }
  // Nothing was made at the root for an empty flash-memory path.
  EXPECT_FALSE(fs::exists("/title"));
  fs::remove_all(dir);
}

TEST(GamehostOptions, HelpGoesToStandardOutputOnceAndNamesTheExitCodes) {
  fs::path dir = temp_dir("cli_help");
  Outcome r = run_host(dir, "--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(count(r.out, "usage:"), 1u);
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_NE(r.out.find(std::to_string(GH_EXIT_FATAL) + " fatal error"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Write failures

TEST(GamehostWrites, TraceOrTranscriptThatCannotBeWrittenIsAFailure) {
  fs::path dir = temp_dir("cli_full");
  const std::string missing = (dir / "missing/out.txt").string();
  struct Case { std::string args, line; };
  const Case cases[] = {
      {"--trace /dev/full", "gamehost: cannot write trace '/dev/full'"},
      {"--transcript /dev/full", "gamehost: cannot write transcript '/dev/full'"},
      {"--transcript " + missing, "gamehost: cannot write transcript '" + missing + "'"},
      // Both open: the one that fails is named.
      {"--trace " + (dir / "trace.txt").string() + " --transcript /dev/full",
       "gamehost: cannot write transcript '/dev/full'"},
  };
  for (const Case& c : cases) {
    Outcome r = run_host(dir, kRun + "--frames 3 " + c.args);
    EXPECT_EQ(r.code, GH_EXIT_HOST) << c.args;
    EXPECT_NE(r.err.find(c.line + "\n"), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(count(r.err, "cannot write"), 1u) << c.args << "\n" << r.err;
  }
  fs::remove_all(dir);
}

TEST(GamehostWrites, AScreenshotThatCannotBeWrittenIsAFailure) {
  fs::path dir = temp_dir("cli_shotfail");
  // The picture's own name is taken by a directory.
  fs::create_directories(dir / "shots/frame2.png");
  Outcome r = run_host(dir, kRun + "--frames 3 --screenshot 2 --screenshot-dir " + (dir / "shots").string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("frame2.png"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

// What a display shows has no transparency: every pixel of a capture is opaque.
TEST(GamehostWrites, ScreenshotsAreOpaque) {
  fs::path dir = temp_dir("cli_shot");
  Outcome r = run_host(dir, kRun + "--frames 3 --screenshot 2 --screenshot-dir " + dir.string());
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<u8> rgba;
  u32 w = 0, h = 0;
  ASSERT_TRUE(gl_png_read((dir / "frame2.png").string(), rgba, w, h));
  ASSERT_EQ(rgba.size(), size_t(w) * h * 4);
  size_t clear = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) clear += rgba[i] != 255;
  EXPECT_EQ(clear, 0u);
  fs::remove_all(dir);
}

// The renderer's shader cache is the user's (in the home folder's cache):
// a run leaves it alone, unless the user gave the cache a place.
TEST(GamehostWrites, ARunWritesNoShaderCacheUnlessTheUserPlacedIt) {
  fs::path dir = temp_dir("cli_cache");
  const char* const kCacheVars[] = {"MESA_SHADER_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR", "XDG_CACHE_HOME"};
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* v : kCacheVars)
    if (const char* was = std::getenv(v)) kept.emplace_back(v, was);
  for (const char* v : kCacheVars) unsetenv(v);
  setenv("XDG_CACHE_HOME", (dir / "home_cache").string().c_str(), 1);
  const std::string shot = "--frames 3 --screenshot 2 --screenshot-dir " + dir.string();
  Outcome r = run_host(dir, kRun + shot);
  EXPECT_EQ(r.code, 0) << r.err;
  const bool drawn = r.err.find("no graphics") == std::string::npos;
  EXPECT_FALSE(fs::exists(dir / "home_cache")) << "a run wrote into the home folder's cache";
  setenv("MESA_SHADER_CACHE_DIR", (dir / "chosen").string().c_str(), 1);
  r = run_host(dir, kRun + shot);
  EXPECT_EQ(r.code, 0) << r.err;
  if (drawn) {
    EXPECT_TRUE(fs::exists(dir / "chosen")) << "the cache the user placed was not used";
  }
  for (const char* v : kCacheVars) unsetenv(v);
  for (const auto& [v, was] : kept) setenv(v.c_str(), was.c_str(), 1);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Refusals and fatal stops

fs::path copy_disc(const fs::path& dir) {
  fs::path disc = dir / "disc";
  fs::copy(GH_DISC_DIR, disc, fs::copy_options::recursive);
  return disc;
}

TEST(GamehostRefusals, DevelopmentLinesReachStandardErrorAndTheTrace) {
  fs::path dir = temp_dir("cli_param");
  fs::path disc = copy_disc(dir);
  const fs::path param = disc / "system/param.bin";
  struct Case { const char* name; void (*damage)(const fs::path&); };
  const Case cases[] = {
      {"missing", [](const fs::path& p) { fs::remove(p); }},
      {"header zeroed", [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.write("\0\0\0\0\0\0\0\0", 8);
       }},
  };
  const std::string good = slurp(param);
  for (const Case& c : cases) {
    std::ofstream(param, std::ios::binary) << good;
    c.damage(param);
    const fs::path trace = dir / "trace.txt";
    Outcome r = run_host(dir, "--disc " + disc.string() + " --headless --unpaced --frames 60 --trace " + trace.string());
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find("dev: param.bin"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_TRUE(mentions(read_lines(trace), "dev: param.bin")) << c.name;
  }
  fs::remove_all(dir);
}

// The line kept is the game's Shift-JIS text; standard error shows it in
// UTF-8, without the line's own new line.
TEST(GamehostRefusals, DevelopmentLinesAreShownInUtf8) {
  testing::internal::CaptureStderr();
  debug_print_add("\x83\x58\x83\x89\x83\x43\x83\x80 ok\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "dev: \xe3\x82\xb9\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\xa0 ok\n");
  EXPECT_STREQ(err_print_buf[0], "\x83\x58\x83\x89\x83\x43\x83\x80 ok\n");
}

// A fatal stop from a game thread (the start-up's export list is missing):
// its message and code, no leak report, and the trace says how it ended.
TEST(GamehostRefusals, AFatalStopEndsWithItsCodeAndMessageAlone) {
  fs::path dir = temp_dir("cli_fatal");
  fs::path disc = copy_disc(dir);
  fs::remove(disc / "dll/system.exp");
  const fs::path trace = dir / "trace.txt";
  Outcome r = run_host(dir, "--disc " + disc.string() + " --headless --unpaced --frames 60 --trace " + trace.string());
  EXPECT_EQ(r.code, GH_EXIT_FATAL) << r.err;
  EXPECT_NE(r.err.find("fatal: Can't open dll/system.exp\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  std::vector<std::string> lines = read_lines(trace);
  EXPECT_TRUE(mentions(lines, "fatal: Can't open dll/system.exp"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "exit " + std::to_string(GH_EXIT_FATAL));
  fs::remove_all(dir);
}

// A folder that is no disc (empty, or lacking a font the start-up cannot do
// without) is refused with one line naming the file it lacks, not the font
// layer's fatal stop.
TEST(GamehostRefusals, AFolderThatIsNoDiscNamesTheFileItLacks) {
  fs::path dir = temp_dir("cli_nodisc");
  const fs::path disc = dir / "disc";
  fs::create_directories(disc / "font");
  for (const char* present : {"", "font/TTL4JTCS4_U16_26.brfnt"}) {
    if (*present) std::ofstream(disc / present).put('x');
    Outcome r = run_host(dir, "--disc " + disc.string() + " --headless --unpaced --frames 3");
    EXPECT_EQ(r.code, GH_EXIT_HOST) << r.err;
    const std::string lacks = *present ? "font/TTL4JTCS4_U16_16.brfnt" : "font/TTL4JTCS4_U16_26.brfnt";
    EXPECT_EQ(r.err, "gamehost: '" + disc.string() + "' is not a disc: it has no " + lacks + "\n");
  }
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Starting a saved game

const char* const kSlotHome = "nand/title/00010000/54415652/data";
std::string slot_bytes(const std::vector<u8>& b) { return std::string(b.begin(), b.end()); }
// A started game saved in tst01, changed by `change`.
template <class F>
std::string slot_made(F change) {
  static _GAME_ENV env;
  save_env_started(env, "tst01", 0x2000000);
  change(env);
  return slot_bytes(save_image(env));
}
std::string slot_named(const std::string& field) {
  return slot_made([&](_GAME_ENV& env) {
    save_headline_fill(env, 1, "");
    std::memcpy(env.headline.fld_fname, field.data(), std::min(field.size(), sizeof env.headline.fld_fname));
  });
}

enum SlotKind { none, file, folder, unreadable };
struct SlotCase { const char* name; SlotKind kind; std::string file; std::string reason; };
// Slot 3 holding the case's file: the start ends with exit code 1 and one
// line naming the slot's file and why; no scene is asked for.
void expect_slot_refused(const fs::path& dir, const SlotCase& c) {
  const fs::path home = dir / kSlotHome, slot = home / "tavrin_usr03";
  fs::remove_all(dir / "nand");
  fs::create_directories(home);
  if (c.kind == folder) fs::create_directories(slot);
  if (c.kind == file || c.kind == unreadable) std::ofstream(slot, std::ios::binary) << c.file;
  if (c.kind == unreadable) fs::permissions(slot, fs::perms::owner_write);
  const fs::path trace = dir / "trace.txt";
  Outcome r = run_host(dir, kRun + "--frames 200 --load-slot 3 --trace " + trace.string());
  EXPECT_EQ(r.code, GH_EXIT_HOST) << c.name << "\n" << r.err;
  EXPECT_EQ(r.err.rfind(std::string("gamehost: --load-slot 3: ") + c.reason, 0), 0u) << c.name << "\n" << r.err;
  EXPECT_NE(r.err.find(slot.string() + ")\n"), std::string::npos) << c.name << "\n" << r.err;
  EXPECT_EQ(count(r.err, "\n"), 1u) << c.name << "\n" << r.err;
  const std::vector<std::string> lines = read_lines(trace);
  EXPECT_FALSE(mentions(lines, "scene request")) << c.name;
  ASSERT_FALSE(lines.empty()) << c.name;
  EXPECT_EQ(lines.back(), "exit " + std::to_string(GH_EXIT_HOST)) << c.name;
}

// A slot that cannot be loaded ends the start-up with its reason (nothing
// is started as if it had been loaded). A good slot starts its scene.
TEST(GamehostLoadSlot, ASlotThatCannotBeLoadedEndsTheStartWithItsReason) {
  fs::path dir = temp_dir("cli_slot");
  const fs::path home = dir / kSlotHome;
  const fs::path slot = home / "tavrin_usr03";
  static _GAME_ENV env;
  save_env_started(env, "tst01", 0x2000000);
  const std::vector<u8> good = save_image(env);
  const SlotCase cases[] = {
      {"missing", none, "", "the slot holds no save"},
      {"empty", file, "", "damaged: 0 bytes"},
      {"one byte short", file, slot_bytes(std::vector<u8>(good.begin(), good.end() - 1)), "damaged: 17407 bytes"},
      {"cut in half", file, slot_bytes(save_image_corrupt(env)), "damaged: 8704 bytes"},
      {"one byte long", file, slot_bytes(good) + "x", "damaged: longer than a save"},
      {"a folder", folder, "", "the slot file cannot be read (flash error"},
      {"not readable", unreadable, slot_bytes(good), "the slot file cannot be read (flash error -1)"},
      {"field name unterminated", file, slot_named(std::string(32, 'a')), "damaged: the saved field name is no scene name"},
      {"field name empty", file, slot_named(""), "damaged: the saved field name is no scene name"},
      {"field name climbing out", file, slot_named("../tst01"), "damaged: the saved field name is no scene name"},
  };
  for (const SlotCase& c : cases) expect_slot_refused(dir, c);
  // An empty slot with no flash-memory folder yet: the line names the file
  // on this PC, and the refused start makes no folder.
  fs::remove_all(dir / "nand");
  Outcome empty = run_host(dir, kRun + "--frames 200 --load-slot 3");
  EXPECT_EQ(empty.code, GH_EXIT_HOST) << empty.err;
  EXPECT_EQ(empty.err, "gamehost: --load-slot 3: the slot holds no save (" + slot.string() + ")\n");
  EXPECT_FALSE(fs::exists(dir / "nand"));
  // The good slot: its scene, entered as a saved game.
  fs::remove_all(dir / "nand");
  fs::create_directories(home);
  std::ofstream(slot, std::ios::binary) << slot_bytes(good);
  const fs::path trace = dir / "trace.txt";
  Outcome r = run_host(dir, kRun + "--frames 200 --load-slot 3 --trace " + trace.string());
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = read_lines(trace);
  EXPECT_TRUE(mentions(lines, "load slot 3: scp_src/tst01"));
  EXPECT_TRUE(mentions(lines, "scene request scp_src/tst01 mode 3"));
  EXPECT_TRUE(mentions(lines, "scene scp_src/tst01 objects ready"));
  fs::remove_all(dir);
}

// A game nobody can play is refused as a damaged slot: a party without a
// leader in its first slot (the scene's characters are made from it), or a
// saved scene with no module on the disc (the fallback scene would run the
// loaded game).
TEST(GamehostLoadSlot, AGameNobodyCanPlayIsRefusedWithItsReason) {
  fs::path dir = temp_dir("cli_slot_unplayable");
  auto party = [](std::initializer_list<s32> ids) {
    return slot_made([&](_GAME_ENV& env) {
      std::fill(std::begin(env.party_id), std::end(env.party_id), 0);
      std::copy(ids.begin(), ids.end(), env.party_id);
    });
  };
  const std::string zeroed_body = slot_made([](_GAME_ENV& env) {
    std::memset(reinterpret_cast<u8*>(&env) + sizeof env.headline, 0, sizeof env - sizeof env.headline);
  });
  const std::string every_flag = slot_made([](_GAME_ENV& env) { std::memset(env.bit_flag, 0xFF, sizeof env.bit_flag); });
  const std::string no_leader = "damaged: the party has no leader (character id ";
  const std::string no_scene = "damaged: the saved field name is no scene name";
  const SlotCase cases[] = {
      {"empty party", file, party({}), no_leader + "0)"},
      {"first slot empty, members behind it", file, party({0, 1, 2}), no_leader + "0)"},
      {"leader id 0x7FFFFFFF", file, party({0x7FFFFFFF, 2}), no_leader + "2147483647)"},
      {"leader id -0x80000000", file, party({INT32_MIN}), no_leader + "-2147483648)"},
      {"leader id past the characters", file, party({20}), no_leader + "20)"},
      {"zeroed body", file, zeroed_body, no_leader + "0)"},
      {"scene without a module", file, slot_named("nosuchscene"), "the saved scene 'scp_src/nosuchscene' has no module"},
      {"scene999", file, slot_named("scene999"), "the saved scene 'scp_src/scene999' has no module"},
      {"a high byte", file, slot_named("tst\xE4" "01"), "the saved scene 'scp_src/tst\\xE401' has no module"},
      {"a trailing space", file, slot_named("tst01 "), "the saved scene 'scp_src/tst01 ' has no module"},
      {"every flag: the ending's scene, not on the disc", file, every_flag, "the saved scene 'scp_src/scene148' has no module"},
      {"a doubled slash", file, slot_named("/tst01"), no_scene},
      {"a control byte", file, slot_named("tst\n01"), no_scene},
  };
  for (const SlotCase& c : cases) expect_slot_refused(dir, c);
  fs::remove_all(dir);
}

}  // namespace
