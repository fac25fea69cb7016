// Scripted input reaches the virtual pads exactly as a player's would.
#include <gtest/gtest.h>
#include "game/game_env.h"
#include "game/u_pad.h"
#include "host/input_map.h"
#include "host/options.h"
#include "sdk/pad.h"
#include "sdk/wpad.h"

namespace {
// A failed parse is reported with the parser's own message, yet the script is still returned, so
// the checks after it run too.
HostInputScript parse(const char* text) {
  HostInputScript s;
  std::string err;
  EXPECT_TRUE(host_parse_input(text, s, err)) << err;
  return s;
}
// The poll lambda captures nothing, so it reaches the script and the current frame through these
// globals.
HostInputScript g_script;
long g_frame;
}  // namespace

TEST(InputScript, DrivesClassicNunchukAndPadThroughPadRead) {
  // Each line gives a frame or an inclusive range, a device, its buttons ('-' for none) and then
  // key=value fields. The line for frames 3-4 leaves out ext= and still counts on the classic
  // controller named in frame 2.
  g_script = parse(
      "2      wpad0  -      ext=classic classic=A\n"
      "3-4    wpad0  -      classic=ZL stick=0,127\n"
      "2      wpad1  C      ext=nunchuk\n"
      "1-20   pad2   UP\n");
  pad_reset_for_test();
  MPadFuncTbl[0] = tavrin_pad_func;
  pad_host_set_poll([] { host_input_apply_script(g_script, g_frame); });
  // Frames count from 1, so row 0 stays unused and seen[3] is frame 3.
  u32 seen[5][4] = {};
  for (g_frame = 1; g_frame <= 4; ++g_frame) {
    PadRead();
    for (int p = 0; p < 4; ++p) seen[g_frame][p] = MPadData[p].cnt | MPadData[p].trg;
  }
  EXPECT_EQ(wpad_probe_ret[3], WPAD_ERR_NO_CONTROLLER);  // never named: absent
  EXPECT_EQ(seen[1][0], 0u);
  EXPECT_EQ(seen[2][0] & (MPAD_DECIDE | MPAD_DECIDE2), MPAD_DECIDE | MPAD_DECIDE2);
  EXPECT_TRUE(seen[3][0] & MPAD_TURN_L);
  EXPECT_TRUE(seen[3][0] & MPAD_STICK_UP);
  EXPECT_TRUE(seen[2][1] & MPAD_DECIDE);   // nunchuk C
  EXPECT_TRUE(seen[3][2] & MPAD_UP);       // pad answers from its second frame
  // Without this, a later test's PadRead would go on applying this script.
  pad_host_set_poll(nullptr);
}

// Each line has one wrong field: an unknown extension, a battery level of 9, a button the classic
// controller lacks, and a remote's field on a pad.
TEST(InputScript, RejectsBadRemoteFields) {
  HostInputScript s;
  std::string err;
  for (const char* bad : {"1 wpad0 - ext=wheel", "1 wpad0 - battery=9", "1 wpad0 - classic=C", "1 pad0 - ext=classic"})
    EXPECT_FALSE(host_parse_input(bad, s, err)) << bad;
}

// Numbers beyond what a frame or a button word holds are refused, never cut
// down to the largest value.
TEST(InputScript, RefusesNumbersOutOfRange) {
  // 4294967296 is one past the largest 32-bit frame number and 0x10000 one past a 16-bit button
  // word; the good lines below sit exactly on both limits. Signs and a bare "0x" are refused as
  // well, whatever their value.
  HostInputScript s;
  std::string err;
  for (const char* bad : {"99999999999999999999999 pad0 A", "1-99999999999999999999999 pad0 A",
                          "4294967296 pad0 A", "1-4294967296 pad0 A", "1 pad0 0x10000",
                          "1 pad0 0xffffffffffffffffffff", "1 wpad0 - classic=0x10000", "1 pad0 0x",
                          "1 pad0 0x-1", "1 pad0 A stick=99999999999999999999,0", "+1 pad0 A", "1 pad0 0x+1"}) {
    EXPECT_FALSE(host_parse_input(bad, s, err)) << bad;
  }
  for (const char* good : {"4294967295 pad0 0xffff", "1-4294967295 wpad0 - classic=0xFFFF"})
    EXPECT_TRUE(host_parse_input(good, s, err)) << good << ": " << err;
}

// Button names are joined by single '+' signs; an error names the word it
// could not read.
TEST(InputScript, ErrorsNameTheWordTheyCouldNotRead) {
  struct Case { const char* line; const char* error; };
  const Case cases[] = {
      {"1 pad0 A+", "input line 1: cannot read \"A+\""},
      {"1 pad0 +A", "input line 1: cannot read \"+A\""},
      {"1 pad0 A++B", "input line 1: cannot read \"A++B\""},
      {"1 pad0 A+Q", "input line 1: cannot read \"A+Q\""},
      {"\n7 pad9 A", "input line 2: cannot read \"pad9\""},
      {"0 pad0 A", "input line 1: cannot read \"0\""},
      {"1 pad0 A stick=1", "input line 1: cannot read \"stick=1\""},
      {"1 pad0", "input line 1: no buttons"},
      {"1", "input line 1: no device"},
  };
  for (const Case& c : cases) {
    HostInputScript s;
    std::string err;
    EXPECT_FALSE(host_parse_input(c.line, s, err)) << c.line;
    EXPECT_EQ(err, c.error) << c.line;
  }
  HostInputScript s;
  std::string err;
  EXPECT_TRUE(host_parse_input("1 pad0 A+B+START", s, err)) << err;
  // A is 0x100, B is 0x200 and START is 0x1000; joined they give 0x1300.
  EXPECT_EQ(s.lines.at(0).state.buttons, 0x1300u);
}
