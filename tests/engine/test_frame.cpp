// The frame: its order (from gamehost's trace), the stop test, the start
// file, reset, the start-up warning screen and the scripted-input format.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "engine/frame_stubs.h"
#include "game/debug_menu.h"
#include "ui/n_warning.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "sdk/host_disc.h"
#include "sdk/dvd.h"
#include "host/options.h"
#include "base/trace.h"
#include "game/u_pad.h"
#include "platform/jx_sound.h"
#include "engine/dev.h"
#include "sdk/gx.h"
#include "sdk/os.h"
#include "sdk/snd.h"
#include "sdk/sc.h"
#include "sdk/vi.h"
#include "tests/support/startup_fixture.h"
#include "ui/n_easy.h"

namespace fs = std::filesystem;

namespace {

using gh_test::read_lines;
using gh_test::temp_dir;

// Runs gamehost; returns its exit code.
// Each run gets flash memory of its own: runs of parallel tests never share it.
int run_gamehost(const std::string& args) {
  std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost " + args + " --nand " + temp_dir("nand").string() +
                    " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The frame's phases in their fixed order; "stop" frames draw the saved screen.
const char* const kRunningFrame[] = {"begin", "stop 0 wait 0", "control pass 0", "after control",
                                     "draw level 0", "draw level 1", "draw level 2", "draw level 3",
                                     "sync", "end count N retrace N", "reset check", "packet send"};

TEST(FrameOrder, HeadlessUnpacedRunFollowsTheFixedOrder) {
  fs::path dir = temp_dir("order");
  fs::path trace = dir / "trace.txt";
  const fs::path disc = gh_test::plain_start_disc(dir);
  ASSERT_EQ(run_gamehost("--disc " + disc.string() + " --headless --unpaced --shots-only --frames 300 --trace " + trace.string()), 0);
  std::vector<std::string> lines = read_lines(trace);
  // Start-up comes first, then frames 1..300, each in the same order.
  auto first = std::find(lines.begin(), lines.end(), "frame 1 begin");
  ASSERT_NE(first, lines.end());
  EXPECT_NE(std::find(lines.begin(), first, "init done"), first);
  EXPECT_NE(std::find(lines.begin(), first, "scene request m_null mode 0"), first);
  std::regex frame_line(R"(frame (\d+) (.*))");
  std::regex numbers(R"(\d+)");
  std::vector<std::string> phases;
  u32 frame = 0;
  u32 last_count = 0;
  for (auto it = first; it != lines.end(); ++it) {
    std::smatch m;
    if (!std::regex_match(*it, m, frame_line)) continue;  // other events may come between phases
    u32 n = static_cast<u32>(std::stoul(m[1]));
    std::string phase = m[2];
    if (phase == "begin") {
      ASSERT_EQ(n, frame + 1);
      if (frame) {
        EXPECT_EQ(phases, std::vector<std::string>(std::begin(kRunningFrame), std::end(kRunningFrame)))
            << "frame " << frame;
      }
      frame = n;
      phases.clear();
    }
    ASSERT_EQ(n, frame);
    if (phase.rfind("end count", 0) == 0) {
      u32 count = 0, retrace = 0;
      std::sscanf(phase.c_str(), "end count %u retrace %u", &count, &retrace);
      EXPECT_EQ(count, last_count + 1);
      EXPECT_GE(retrace, 2 * count);  // at least two retraces a frame
      last_count = count;
    }
    phases.push_back(std::regex_replace(phase, numbers, phase.rfind("end", 0) == 0 ? "N" : "$&"));
  }
  EXPECT_EQ(frame, 300u);
  EXPECT_EQ(last_count, 300u);
  EXPECT_EQ(lines.back(), "stop after 300 frames");
  fs::remove_all(dir);
}

TEST(FrameStart, StartFileRequestsTheMapViewerWithTheFieldName) {
  fs::path dir = temp_dir("startfld");
  fs::path disc = dir / "disc";
  fs::copy(GH_DISC_DIR, disc, fs::copy_options::recursive);
  fs::create_directories(disc / "system");
  std::ofstream(disc / "system/start_fld.txt", std::ios::binary) << "name\r\n";
  fs::path trace = dir / "trace.txt";
  ASSERT_EQ(run_gamehost("--disc " + disc.string() + " --headless --unpaced --frames 2 --trace " + trace.string()), 0);
  std::vector<std::string> lines = read_lines(trace);
  auto has = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("start field \"name\""));
  EXPECT_TRUE(has("scene request scene268 mode 0"));
  EXPECT_TRUE(has("global data stage 2"));
  EXPECT_FALSE(has("scene request m_null mode 0"));
  fs::remove_all(dir);
}

TEST(FrameStart, InputScriptIsReadBeforeTheRun) {
  fs::path dir = temp_dir("input");
  std::ofstream(dir / "good.txt") << "1-10 pad0 A\n";
  std::ofstream(dir / "bad.txt") << "1 pad0 A\n2 pad9 A\n";
  std::string common = std::string("--disc ") + GH_DISC_DIR + " --headless --unpaced --frames 5 --input ";
  EXPECT_EQ(run_gamehost(common + (dir / "good.txt").string()), 0);
  EXPECT_EQ(run_gamehost(common + (dir / "bad.txt").string()), 2);
  EXPECT_EQ(run_gamehost(common + (dir / "missing.txt").string()), 2);
  fs::remove_all(dir);
}

TEST(FrameStart, StartFileNameIsCutAtLineEndAndBounded) {
  struct Case { std::string data; std::string want; };
  const Case cases[] = {
      {"name\r\n", "name"}, {"name\n", "name"}, {"name", "name"}, {"", ""},
      {"\r\nname", ""},     {"a b\rc", "a b"},  {std::string(300, 'x'), std::string(127, 'x')},
  };
  for (const Case& c : cases) {
    char out[128];
    std::memset(out, '#', sizeof out);
    s32 n = start_fld_name(c.data.data(), static_cast<s32>(c.data.size()), out, sizeof out);
    EXPECT_EQ(std::string(out), c.want);
    EXPECT_EQ(n, static_cast<s32>(c.want.size()));
  }
}

// In-process frames on the real start-up.
int g_control_runs;

struct Frames : gh_test::StartUp {
  void SetUp() override {
    g_control_runs = 0;
    easy_test_reset();  // sprites and their drawing program from an earlier start-up
    StartUp::SetUp();
  }
};

TEST_F(Frames, OneFrameWarningStopsControlForSixFrames) {
  _TsCreate(&TsCtrlGrp1, [](_TsSys*) { ++g_control_runs; }, 0);
  std::vector<int> ran;
  std::vector<s32> delayed;
  for (int f = 1; f <= 14; ++f) {
    if (f == 4) {
      SetWarning(1);  // as the file-system thread does: only the bits
      _vq_delay_free(_vq_small_alloc(64), VQ_ATTR_DELAY, 0);
    }
    u32 count = FrameCount;
    int before = g_control_runs;
    game_frame();
    if (f == 4) ClrWarning(1);
    ran.push_back(g_control_runs - before);
    delayed.push_back(vq_get_delay_free_count());
    EXPECT_EQ(FrameCount, count + 1) << "frame " << f;
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
  // Delayed frees wait while the frame is stopped.
  EXPECT_EQ(delayed, (std::vector<s32>{0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  // The main loop, not the raising thread, saved the screen, once.
  EXPECT_EQ(count_trace("warning stop 0x1"), 1);
  EXPECT_EQ(count_trace("screen saved"), 1);
  EXPECT_EQ(count_trace("draw stopped"), 6);
}

// The file-system thread raises and clears disc warnings from its own
// thread; it runs while the main thread waits for the retrace.
TEST_F(Frames, WarningFromAnotherThreadStopsTheFrameAtItsNextStopTest) {
  int rc = OSRunMainThread([](void*) {
    VIInit();  // the retrace interrupt of this run
    _TsCreate(&TsCtrlGrp1, [](_TsSys*) { ++g_control_runs; }, 0);
    game_frame();
    BgFuncEntry([](void*) { SetWarning(2); }, 0, nullptr, 0x1000);
    std::vector<int> stop;
    for (int f = 0; f < 3; ++f) {
      game_frame();
      stop.push_back(SysStopFlag);
    }
    ClrWarning(2);
    EXPECT_EQ(stop, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(g_control_runs, 2);
    return 0;
  }, nullptr);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(count_trace("warning stop 0x2"), 1);
  EXPECT_EQ(count_trace("screen saved"), 1);
}

TEST_F(Frames, WarningLayerIsDrawnOnlyWhileTheWarningIsUp) {
  static std::vector<u32> warn_frames, home_frames;
  EntryPrgList(&gSystemGrp[PRG_WARNING], [](void*, _PRG_CELL*) { warn_frames.push_back(FrameCount2); }, 64);
  EntryPrgList(&gSystemGrp[PRG_HOME], [](void*, _PRG_CELL*) { home_frames.push_back(FrameCount2); }, 64);
  SetWarning(8);
  game_frame();
  game_frame();
  ClrWarning(8);
  game_frame();
  EXPECT_EQ(warn_frames, (std::vector<u32>{1, 2}));
  EXPECT_EQ(home_frames, (std::vector<u32>{1, 2, 3}));
}

TEST_F(Frames, SecondStartUpStageWorksOnce) {
  _TsCreate(&TsCtrlGrp2, [](_TsSys*) { InitSystemWX(); InitSystemWX(); }, 0x4000);
  // The stage's file loads (the sound-id table among them) take a few
  // frames; each frame lets the disc's host thread finish what it was given,
  // so the count of frames does not depend on how busy the machine is.
  // The first stage of the global data waits for it and then loads; the run
  // ends once those loads are done, with no read left in flight.
  for (int i = 0; i < 120 && count_trace("global data stage 1 done") == 0; ++i) {
    game_frame();
    dvd_test_wait_settled();
  }
  game_frame();
  EXPECT_EQ(count_trace("init second stage done"), 1);
  EXPECT_EQ(count_trace("global data stage 1 done"), 1);
  EXPECT_EQ(GameEnv.opt_vol_bgm, 5);
  EXPECT_EQ(GameEnv.opt_item_sort, 1);
  EXPECT_EQ(GameEnv.opt_stat_draw, 2);
}

// The default disc holds every system sound group the first global-data
// stage loads (2 and 114), so a default run loads them all.
TEST_F(Frames, FirstDataStageLoadsTheSystemSoundGroupsOfTheDisc) {
  _TsCreate(&TsCtrlGrp2, [](_TsSys*) { InitSystemWX(); }, 0x4000);
  for (int i = 0; i < 120 && count_trace("global data stage 1 done") == 0; ++i) {
    game_frame();
    dvd_test_wait_settled();
  }
  ASSERT_EQ(count_trace("global data stage 1 done"), 1);
  for (u32 group : {1u, 2u, 114u}) EXPECT_TRUE(tSARC_GetApPtr()->IsGroupLoaded(group)) << group;
}

TEST_F(Frames, ASecondCallerOfTheSecondStageWaitsForItsEnd) {
  static int ended_before_return;
  static int returns;
  ended_before_return = returns = 0;
  auto caller = [](_TsSys*) {
    InitSystemWX();
    ended_before_return += InitSystemWXEnd;
    ++returns;
  };
  _TsCreate(&TsCtrlGrp2, caller, 0x4000);
  _TsCreate(&TsCtrlGrp2, caller, 0x4000);
  for (int i = 0; i < 120 && returns < 2; ++i) {
    game_frame();
    dvd_test_wait_settled();
  }
  EXPECT_EQ(returns, 2);
  EXPECT_EQ(ended_before_return, 2);
  EXPECT_EQ(count_trace("init second stage done"), 1);
  for (int i = 0; i < 120 && count_trace("global data stage 1 done") == 0; ++i) {
    game_frame();
    dvd_test_wait_settled();
  }
}

TEST_F(Frames, ControlPassesFollowExecSpeedAndPause) {
  _TsCreate(&TsCtrlGrp0, [](_TsSys*) { ++g_control_runs; }, 0);
  static int battle_runs;
  _TsCreate(&TsCtrlBGrp0, [](_TsSys*) { ++battle_runs; }, 0);
  ExecSpeed = 3;
  game_frame();
  EXPECT_EQ(g_control_runs, 3);
  EXPECT_EQ(battle_runs, 3);
  PauseFlagB = 1;  // battle layers paused: the control-only pass
  game_frame();
  EXPECT_EQ(g_control_runs, 6);
  EXPECT_EQ(battle_runs, 3);
  PauseFlag = 1;
  game_frame();
  EXPECT_EQ(g_control_runs, 6);
}

// Leaving the game takes away every graphics and audio callback: the break
// point, draw-sync and draw-done callbacks and the audio frame callback.
// Mode 3 only silences and blacks out, so the process goes on to look.
TEST_F(Frames, StartResetRemovesTheGraphicsAndAudioCallbacks) {
  GXSetBreakPtCallback([] {});
  GXSetDrawSyncCallback([](u16) {});
  GXSetDrawDoneCallback([] {});
  AXRegisterCallback([] {});
  StartReset(3);
  EXPECT_EQ(GXSetBreakPtCallback(nullptr), nullptr);
  EXPECT_EQ(GXSetDrawSyncCallback(nullptr), nullptr);
  EXPECT_EQ(GXSetDrawDoneCallback(nullptr), nullptr);
  EXPECT_EQ(AXRegisterCallback(nullptr), nullptr);
  EXPECT_TRUE(VIGetBlack());
}

TEST_F(Frames, ResetBeforeTheHomeMenuIsSetUpRestarts) {
  game_frame();
  SCPressResetButton();
  EXPECT_EXIT(game_frame(), testing::ExitedWithCode(GH_EXIT_RESTART), "");
  reset_called = 0;  // the restart happened in the child
  SCPressPowerButton();
  EXPECT_EXIT(game_frame(), testing::ExitedWithCode(GH_EXIT_POWER_OFF), "");
}

// The map viewer asks for the screen at every entry; its module is read
// again each time, so the once-a-run state is the engine's.
TEST_F(Frames, StartUpWarningScreenStartsOnceARun) {
  g_host_options.disc = dir.string();
  disc_set_root(dir.string());
  const s32 before = TsCtrlGrp0.cnt;
  g_strap_at_start = true;  // the developer start
  EXPECT_NE(StartStrapWarningOnce(), nullptr);
  EXPECT_EQ(StartStrapWarningOnce(), nullptr);
  EXPECT_EQ(TsCtrlGrp0.cnt, before + 1);
}

TEST_F(Frames, StartUpWarningScreenRunsItsCourse) {
  // The timing of the screen alone: a disc without the warning pack, whose
  // load would wait for the file-system thread this loop never lets run.
  g_host_options.disc = dir.string();
  disc_set_root(dir.string());
  s32 done = 0;
  StrapWork* w = StartStrapWarning(&done);
  int frames = 0;
  std::vector<f32> levels;
  while (!done && frames < 1000) {
    TsGrpExec(&TsCtrlGrp0);
    ++frames;
    if (w->state == 3) levels.push_back(w->level);
  }
  // Level 1 at once, 600 frames shown, then falls by 1/15 a frame in single
  // precision (which takes one step more than 15 to reach 0).
  int fade = 0;
  for (f32 l = 1.0f; l > 0.0f; l -= 1.0f / 15.0f) ++fade;
  EXPECT_EQ(done, 1);
  EXPECT_EQ(frames, 1 + 600 + fade);
  ASSERT_EQ(levels.size(), static_cast<size_t>(fade));  // from the frame that entered the fade
  EXPECT_EQ(levels.front(), 1.0f);
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_LT(levels[i], levels[i - 1]);
  TsGrpExec(&TsCtrlGrp0);  // state 4: the task ends itself
  EXPECT_EQ(TsCtrlGrp0.cnt, 1);
}

namespace {
StrapWork* g_strap;
// The warning screen on a disc without its pack (see above), run frame by
// frame: `input`(f) is called before frame f, the frame in which the count
// of frames shown reaches f. Stops after `frames` or when the showing ends.
template <class Input>
StrapWork* run_strap(const std::filesystem::path& dir, int frames, Input input) {
  g_host_options.disc = dir.string();
  disc_set_root(dir.string());
  static s32 done;
  done = 0;
  g_strap = StartStrapWarning(&done);
  TsGrpExec(&TsCtrlGrp0);  // state 0: level 1, showing from the next frame
  for (int f = 1; f <= frames && g_strap->state == 2; ++f) {
    input(f);
    TsGrpExec(&TsCtrlGrp0);
  }
  return g_strap;
}
// This frame's controller words: a press on the first remote (its samples'
// trigger word) and on the first pad.
void press(u32 remote, u32 pad, u8 pad_stat = 255) {
  kpad_ret[0] = remote ? 1 : 0;
  kpad_data[0][0] = KPADStatus{remote, remote, 0, WPAD_DEV_CORE, 0};
  CnData[0] = _CN_DATA{};
  CnData[0].stat = pad_stat;
  CnData[0].cnt = CnData[0].trg = pad;
}
}  // namespace

// From frame 30 on a press on the first remote (not HOME) or the first pad
// (not 0x800) ends the showing; a press before it, or of those buttons, does not.
TEST_F(Frames, StartUpWarningScreenIsSkippedByAButtonFromFrame30) {
  struct Case { const char* name; int at; u32 remote, pad; int ends_at; };
  const Case cases[] = {
      {"remote A at 30", 30, 0x800, 0, 30},
      {"remote A at 29", 29, 0x800, 0, 600},
      {"remote HOME", 30, 0x8000, 0, 600},
      {"remote 1 with HOME", 40, 0x8200, 0, 40},
      {"pad A", 35, 0, 0x100, 35},
      {"pad 0x800", 30, 0, 0x800, 600},
      {"pad 0x800 with B", 31, 0, 0xA00, 31},
  };
  for (const Case& c : cases) {
    int ended = 0;
    StrapWork* w = run_strap(dir, 700, [&](int f) {
      press(f == c.at ? c.remote : 0, f == c.at ? c.pad : 0);
      ended = f;
    });
    EXPECT_EQ(w->state, 3) << c.name;
    EXPECT_EQ(ended, c.ends_at) << c.name;
    EXPECT_EQ(w->count, c.ends_at) << c.name;
    TsGrpDone(&TsCtrlGrp0);
  }
  // A pad that did not answer this frame keeps its old words: no press.
  StrapWork* w = run_strap(dir, 100, [](int) { press(0, 0x100, 0); });
  EXPECT_EQ(w->state, 2);
}

// The showing state waits while the developer debug menu is open.
TEST_F(Frames, StartUpWarningScreenWaitsWhileTheDebugMenuIsOpen) {
  StrapWork* w = run_strap(dir, 50, [](int f) { GameDebugMenu = f <= 20; });
  GameDebugMenu = 0;
  EXPECT_EQ(w->state, 2);
  EXPECT_EQ(w->count, 30);
}

// Every 150 frames the pictures swap: at 150 picture a fades out and b
// comes in, at 300 the other way round, at 450 again as at 150.
TEST_F(Frames, StartUpWarningScreenSwapsItsPicturesEvery150Frames) {
  constexpr u32 kFadeOut = 0x400000;
  auto bits = [] {
    return std::pair<u32, u32>{g_strap->spr[0]->inf.flg & kFadeOut, g_strap->spr[1]->inf.flg & kFadeOut};
  };
  std::vector<std::pair<u32, u32>> seen;  // after frames 149, 150, 299, 300
  run_strap(dir, 450, [&](int f) {
    if (f == 150 || f == 151 || f == 300 || f == 301) seen.push_back(bits());
  });
  const std::vector<std::pair<u32, u32>> want = {{0, 0}, {kFadeOut, 0}, {kFadeOut, 0}, {0, kFadeOut}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(bits(), (std::pair<u32, u32>{kFadeOut, 0}));  // after frame 450
}

TEST(Video, RenderModeFollowsTheConsoleSettings) {
  struct Case { u32 format; u8 progressive, cable; u32 tv_mode; u16 efb; s32 wait; };
  const Case cases[] = {
      {VI_NTSC, 0, 0, VI_TVMODE_NTSC_INT, 480, 0},   {VI_NTSC, 1, 0, VI_TVMODE_NTSC_INT, 480, 0},
      {VI_NTSC, 1, 1, VI_TVMODE_NTSC_PROG, 480, 1666}, {VI_PAL, 1, 1, VI_TVMODE_PAL_INT, 528, 0},
      {VI_MPAL, 0, 0, VI_TVMODE_MPAL_INT, 480, 0},   {VI_EURGB60, 0, 0, VI_TVMODE_EURGB60_INT, 480, 0},
  };
  for (const Case& c : cases) {
    g_sc_settings.tv_format = c.format;
    g_sc_settings.progressive = c.progressive;
    g_sc_settings.component_cable = c.cable;
    vi_progressive_wait = 0;
    DEMOSetRenderMode(nullptr);
    EXPECT_EQ(Rmode, &Rmodeobj);
    EXPECT_EQ(Rmode->viTVmode, c.tv_mode) << c.format;
    EXPECT_EQ(Rmode->efbHeight, c.efb);
    EXPECT_EQ(vi_progressive_wait, c.wait);
  }
  GXRenderModeObj given = GXPal528IntDf;
  given.fbWidth = 608;
  DEMOSetRenderMode(&given);
  EXPECT_EQ(Rmode->fbWidth, 608);
  g_sc_settings.tv_format = 3;
  EXPECT_EXIT(DEMOSetRenderMode(nullptr), testing::ExitedWithCode(GH_EXIT_FATAL), "DEMOInit: invalid TV format");
}

// Progressive scan: the start-up holds the picture back 1666 ms after the
// switch. A game thread that waits for that time must let the OS clock run
// (in the virtual mode time passes only while every game thread waits).
TEST(StartUpWait, ProgressiveScanWaitEndsOnTheOSClock) {
  OSResetMemoryForTest();
  const ScSettings saved = g_sc_settings;
  g_sc_settings = ScSettings{};  // NTSC
  g_sc_settings.progressive = 1;
  g_sc_settings.component_cable = 1;
  g_host_options.disc = GH_DISC_DIR;
  fs::path dir = temp_dir("progressive");
  g_host_options.nand = (dir / "nand").string();
  ASSERT_TRUE(gh_trace_open((dir / "trace.txt").c_str()));
  ASSERT_EQ(OSGetClockMode(), OSClockMode::Virtual);
  static s32 waited;
  int rc = OSRunMainThread([](void*) {
    InitSystem();
    waited = cpu_timer_get2();
    return static_cast<int>(Rmode->viTVmode);
  }, nullptr);
  g_sc_settings = saved;
  gh_trace_close();
  EXPECT_EQ(rc, static_cast<int>(VI_TVMODE_NTSC_PROG));
  EXPECT_EQ(vi_progressive_wait, 1666);
  EXPECT_GE(waited, 1666);
  EXPECT_LT(waited, 1666 + 100);  // a wait, not a detour
  std::vector<std::string> lines = read_lines(dir / "trace.txt");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "init done"), lines.end());
  fs::remove_all(dir);
}

TEST(InputScript, ParsesFramesDevicesButtonsAndAnalogs) {
  HostInputScript s;
  std::string err;
  ASSERT_TRUE(host_parse_input("# a comment\n"
                               "10 pad0 A+START   # trailing comment\n"
                               "\n"
                               "20-22 wpad1 HOME+A ir=320,240\n"
                               "21 pad3 0x0120 stick=-128,127 cstick=5,-5 trig=0,255\n"
                               "30 pad0 -\n",
                               s, err))
      << err;
  EXPECT_EQ(s.at(10, HOST_DEV_PAD0).buttons, 0x1100u);
  EXPECT_EQ(s.at(11, HOST_DEV_PAD0).buttons, 0u);
  EXPECT_EQ(s.at(22, HOST_DEV_WPAD0 + 1).buttons, 0x8800u);
  EXPECT_EQ(s.at(22, HOST_DEV_WPAD0 + 1).ir_x, 320);
  EXPECT_EQ(s.at(23, HOST_DEV_WPAD0 + 1).ir_x, -1);
  HostInputState p3 = s.at(21, HOST_DEV_PAD0 + 3);
  EXPECT_EQ(p3.buttons, 0x120u);
  EXPECT_EQ(p3.stick_x, -128);
  EXPECT_EQ(p3.cstick_y, -5);
  EXPECT_EQ(p3.trig_r, 255);
  for (const char* bad : {"0 pad0 A", "5-4 pad0 A", "1 pad4 A", "1 pad0 Q", "1 wpad0 START",
                          "1 pad0 A stick=200,0", "1 pad0 A ir=1,1", "1 pad0", "x pad0 A"}) {
    EXPECT_FALSE(host_parse_input(bad, s, err)) << bad;
    EXPECT_NE(err.find("line 1"), std::string::npos);
  }
}

}  // namespace
