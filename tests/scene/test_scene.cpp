// Scene modules and the scene change: gamehost runs with the test scenes
// (their order in the trace), and in-process changes on a driven clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/pc_param.h"
#include "sdk/host_disc.h"
#include "host/options.h"
#include "base/trace.h"
#include "platform/jx_sound.h"
#include "platform/snd_if.h"
#include "game/cam.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "script/scp_if.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/elf_symbols.h"
#include "tools/lib/exp_writer.h"

namespace fs = std::filesystem;

namespace {

using gh_test::read_lines;
using gh_test::temp_dir;

size_t count_of(const std::vector<std::string>& lines, const std::string& needle) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// Finds lines beginning with each of `want` in order, each after the one
// before; returns their indices (or fails naming the first one missing).
std::vector<size_t> in_order(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  std::vector<size_t> at;
  size_t i = 0;
  for (const std::string& w : want) {
    while (i < lines.size() && lines[i].rfind(w, 0) != 0) ++i;
    if (i == lines.size()) {
      ADD_FAILURE() << "not found in order: \"" << w << "\"";
      return at;
    }
    at.push_back(i++);
  }
  return at;
}

// The frame a trace line belongs to: the last "frame N begin" before it.
long frame_of(const std::vector<std::string>& lines, size_t index) {
  static const std::regex begin(R"(frame (\d+) begin)");
  for (size_t i = index + 1; i-- > 0;) {
    std::smatch m;
    if (std::regex_match(lines[i], m, begin)) return std::stol(m[1]);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// gamehost with the test scenes. The test disc is the default one with the
// map viewer's module replaced by scene "tsa": the first change (to "m_null",
// which has no module) falls back to it. tsa reads tsb ahead, then changes
// to it (fades, old module released); tsb changes back (mode 0, kept).

TEST(SceneRun, TestScenesChangeInOrderWithFadesAndTheMinimumTime) {
  fs::path dir = temp_dir("scene_run");
  fs::path trace = gh_test::run_scene_on_disc_copy(dir, "tsa", 400);
  ASSERT_FALSE(trace.empty());
  std::vector<std::string> lines = read_lines(trace);

  std::vector<size_t> at = in_order(lines, {
      // the start: scene A loads, enters and runs
      "scene request m_null mode 0",
      "scene read m_null: dll/scene268.dll",
      "scene tsa read_main preload 0 cantnt 0",
      "scene tsa main_ctrl",
      "scene tsa running",
      "scene m_null objects ready",
      // B read ahead (the change's end waits for the global data, which
      // may come before or after it): read_main preloads, then the module goes
      "scene tsa reads tsb ahead",
      "scene read tsb: dll/tsb.dll",
      "scene tsb read_main preload 1 cantnt -1",
      "scene preload tsb released",
      // A asks for B: fade out, tear down, B up, fade in
      "scene tsa requests tsb",
      "scene change tsb begin mode 7",
      "scene read tsb: dll/tsb.dll",
      "scene tsb faded out",
      "scene m_null torn down",
      "scene tsa done_func",
      "scene release m_null",
      "scene tsb read_main preload 0 cantnt 0",
      "scene tsb main_ctrl",
      "scene tsb objects ready",
      "scene tsb fading in",
      "scene change tsb end",
      // B asks for A with free = 0: B stays loaded
      "scene tsb requests tsa",
      "scene change tsa begin mode 0",
      "scene tsb done_func",
      "scene tsa main_ctrl",
      // and A's next change to B takes the kept module: no read
      "scene tsa requests tsb",
      "scene tsb main_ctrl",
  });
  ASSERT_EQ(at.size(), 28u);
  const std::vector<size_t> end = in_order(lines, {"scene m_null objects ready", "scene change m_null end"});
  ASSERT_EQ(end.size(), 2u);
  EXPECT_LT(end[1], at[10]);  // before A asks for B
  // The fade out took its 10 frames before anything was torn down.
  EXPECT_GE(frame_of(lines, at[13]) - frame_of(lines, at[11]), 10);
  // B was read twice (ahead, then for the change) and never again; no
  // module was released by B's changes (free = 0).
  EXPECT_EQ(count_of(lines, "scene read tsb:"), 2u);
  EXPECT_EQ(count_of(lines, "scene release tsb"), 0u);
  EXPECT_GE(count_of(lines, "scene tsb main_ctrl"), 3u);
  // Every scene started no sooner than the minimum after its change began.
  static const std::regex started(R"(scene \S+ started at (\d+) ms)");
  int changes = 0;
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_match(l, m, started)) {
      ++changes;
      EXPECT_GE(std::stoi(m[1]), 667) << l;
    }
  }
  EXPECT_GE(changes, 6);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// In-process changes: the real start-up on a copy of the disc whose export
// list is this program's, so the scene modules link against it. The OS clock
// moves only when a frame ends (by `step_ms`).

struct Scenes : testing::Test {
  fs::path dir;
  s64 step_ms = 33;
  void SetUp() override {
    OSResetMemoryForTest();
    dir = temp_dir("scenes");
    fs::path disc = gh_test::disc_with_own_exports(dir);
    g_host_options.disc = disc.string();
    g_host_options.nand = (dir / "nand").string();
    disc_set_root(disc.string());
    ASSERT_TRUE(gh_trace_open((dir / "trace.txt").c_str()));
    InitSystem();
    // As at start-up: the first change (which also runs the second start-up
    // stage, the export list among it) into the map viewer.
    main_func_change2("scene268", 0, 0, 0, 1);
    settle();
    ASSERT_NE(CurrentMainFunc, nullptr);
    setup_lines = read_lines(dir / "trace.txt").size();
  }
  void TearDown() override {
    gh_trace_close();
    fs::remove_all(dir);
  }
  void frame() {
    game_frame();
    dvd_test_wait_settled();
    OSAdvanceTicksForTest(OSMillisecondsToTicks(step_ms));
  }
  // Frames until no change runs or holds a request and no module is being
  // read ahead; returns their number.
  int settle(int max = 3000) {
    int n = 0;
    do {
      frame();
      ++n;
    } while (n < max && scene_work_left());
    return n;
  }
  // A change under way or asked for, a change or read-ahead task in the
  // draw group (where the scenes keep tasks of their own), or object data
  // the scene asked for still loading.
  static bool scene_work_left() {
    if ((GameFlag & GAME_FLAG_SCENE_CHANGE) || InitializeFunc || ObjectDataReadSmf > 0) return true;
    for (_QNODE* n = TsDrawGrp0.next; n != qlist_end(&TsDrawGrp0); n = n->next) {
      const _TsSys* t = reinterpret_cast<_TsSys*>(n);
      if (t->status & TS_ST_ENDED) continue;
      if (t->exec_func == main_func_change2_ctrl || t->exec_func == main_func_dll_read_ctrl) return true;
    }
    return false;
  }
  // The trace after the set-up.
  std::vector<std::string> trace() const {
    std::vector<std::string> lines = read_lines(dir / "trace.txt");
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(setup_lines, lines.size())));
    return lines;
  }
  size_t setup_lines = 0;
  size_t traced(const std::string& needle) const { return count_of(trace(), needle); }
};

TEST_F(Scenes, ChangeNeverTakesLessThanTheMinimumWhateverTheFrameTime) {
  for (s64 step : {1, 7, 50, 1000}) {
    step_ms = step;
    _MAIN_FUNC_INFO* before = CurrentMainFunc;
    main_func_change2("tsc", 0, 0, 0, 1);
    int frames = 0;
    while ((!CurrentMainFunc || CurrentMainFunc == before) && frames < 2000) {
      frame();
      ++frames;
    }
    ASSERT_NE(CurrentMainFunc, nullptr);
    // The change began in the first frame and started the scene in the last;
    // the clock moved between frames only.
    EXPECT_GE((frames - 1) * step, 667) << "frame time " << step;
    settle();
  }
  // Mode 0: no fade out, and the screen is shown at once.
  EXPECT_EQ(traced("scene tsc read_main preload 0 cantnt 0"), 4u);
  EXPECT_EQ(MainFuncInitFlag, 1);
  EXPECT_EQ(GameFlag & (GAME_FLAG_SCENE_CHANGE | GAME_FLAG_PRELOAD), 0u);
}

TEST_F(Scenes, MissingModuleRunsTheFallbackScene) {
  main_func_change2("no_such_scene", 3, 5, 5, 1);
  settle();
  ASSERT_NE(CurrentMainFunc, nullptr);
  EXPECT_STREQ(CurrentMainFunc->name, "no_such_scene");
  EXPECT_EQ(traced("scene read no_such_scene: dll/scene268.dll"), 1u);
  EXPECT_EQ(MainFuncInitFlag, 1);  // set by the fallback's main task
}

TEST_F(Scenes, MissingFallbackModuleStopsNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fs::remove(dir / "disc/dll/scene268.dll");
  EXPECT_DEATH(
      {
        main_func_change2("no_such_scene", 3, 5, 5, 1);
        settle();
      },
      "Can't open dll/scene268.dll");
}

// A scene module is loaded by the scene change and handed to the loader in
// memory; what the loader finds wrong with it names its file.
TEST_F(Scenes, LinkErrorsNameTheModuleFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fs::path file = dir / "disc/dll/tsc.dll";
  std::vector<u8> bytes = read_whole_file(file.string());
  std::string import;
  for (const ElfSymbol& sym : elf_read_file(bytes).symbols)
    if (sym.shndx == 0 && !sym.name.empty()) import = sym.name;
  ASSERT_FALSE(import.empty());
  // Renamed, the import is found nowhere in the export list.
  const std::string needle = std::string(1, '\0') + import + '\0';
  auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  ASSERT_NE(at, bytes.end());
  at[1] = '~';
  disc_write_file(dir / "disc", "dll/tsc.dll", bytes);
  EXPECT_DEATH(
      {
        main_func_change2("tsc", 0, 0, 0, 1);
        settle();
      },
      "dll/tsc.dll has [0-9]+ link errors");
}

TEST_F(Scenes, TwoRequestsInOneFrameRunOneAfterTheOther) {
  main_func_change2("tsc", 3, 4, 4, 1);
  main_func_change2("scene268", 3, 4, 4, 1);
  std::vector<u32> flag_while_second;
  for (int i = 0; i < 3000 && !traced("scene change scene268 end"); ++i) {
    frame();
    if (traced("scene change scene268 begin") && InitializeFunc) flag_while_second.push_back(GameFlag);
  }
  ASSERT_STREQ(CurrentMainFunc->name, "scene268");
  std::vector<std::string> lines = trace();
  in_order(lines, {"scene change tsc begin mode 3", "scene tsc main_ctrl", "scene change tsc end",
                   "scene change scene268 begin mode 3", "scene tsc done_func", "scene release tsc",
                   "scene change scene268 end"});
  // The second change, too, runs with the change-running bit up.
  ASSERT_FALSE(flag_while_second.empty());
  for (u32 f : flag_while_second) EXPECT_TRUE(f & GAME_FLAG_SCENE_CHANGE);
}

TEST_F(Scenes, FreeZeroKeepsTheOldModuleAndChangingBackReadsNoFile) {
  main_func_change2("tsc", 0, 0, 0, 1);
  settle();
  _MAIN_FUNC_INFO* tsc = CurrentMainFunc;
  main_func_change2("scene268", 0, 0, 0, 0);
  settle();
  EXPECT_EQ(main_func_dll_find("tsc"), tsc);  // still loaded, its task ended
  EXPECT_EQ(tsc->proc, 1);
  EXPECT_EQ(tsc->tp, nullptr);
  EXPECT_EQ(traced("scene tsc done_func"), 1u);
  main_func_change2("tsc", 0, 0, 0, 1);
  settle();
  EXPECT_EQ(CurrentMainFunc, tsc);
  EXPECT_EQ(traced("scene read tsc:"), 1u);
  EXPECT_EQ(traced("scene tsc main_ctrl"), 2u);
  // The running scene itself is read again and started afresh.
  main_func_change2("tsc", 0, 0, 0, 1);
  settle();
  EXPECT_EQ(traced("scene read tsc:"), 2u);
  EXPECT_EQ(traced("scene tsc read_main preload 0"), 3u);
  EXPECT_EQ(traced("scene tsc main_ctrl"), 3u);
  EXPECT_EQ(main_func_dll_find("scene268"), nullptr);  // released by that change
}

TEST_F(Scenes, ReadAheadModuleIsTakenOverWithoutASecondRead) {
  _MAIN_FUNC_INFO* ahead = main_func_dll_read("tsc", 0);
  EXPECT_EQ(main_func_dll_read("tsc", 0), ahead);  // one record per name
  main_func_change2("tsc", 3, 3, 3, 1);
  settle();
  EXPECT_EQ(CurrentMainFunc, ahead);
  EXPECT_EQ(traced("scene read tsc:"), 1u);
  EXPECT_EQ(traced("scene preload tsc"), 0u);  // the change had begun: no preload
}

TEST_F(Scenes, PreloadRunsReadMainWithThePreloadBitAndDropsTheModule) {
  main_func_dll_read("tsc", 0);
  main_func_dll_read("tsd", 0);
  for (int i = 0; i < 300 && TsDrawGrp0.cnt > 1; ++i) frame();  // until both reading tasks are over
  EXPECT_EQ(traced("scene tsc read_main preload 1 cantnt -1"), 1u);
  EXPECT_EQ(main_func_dll_find("tsc"), nullptr);
  EXPECT_EQ(main_func_dll_find("tsd"), nullptr);
  EXPECT_EQ(GameFlag & GAME_FLAG_PRELOAD, 0u);
  EXPECT_EQ(cantnt_Alloc, 0);
  // The module without read_main is reported.
  bool reported = false;
  for (const auto& line : err_print_buf) reported |= std::strcmp(line, "先読みエラー 001") == 0;
  EXPECT_TRUE(reported);
}

TEST_F(Scenes, FadeModesAndDeveloperSwitches) {
  struct Case {
    const char* what;
    s32 mode, time;
    u32 flag;              // developer switch set for the change, 0 none
    int min_fade_frames;   // frames from the change's start to "faded out"
    bool buffer_kept;      // the saved screen is still held afterwards
  };
  const Case cases[] = {
      {"fade out over time", 2, 12, 0, 12, false},
      {"cross-fade keeps the old picture", 0xb, 6, 0, 6, true},
      {"fade over a held screen", 3, 8, 3866, 0, false},
      {"fade time from debug value 0", 2, 1, 3867, 20, false},
  };
  debug_val[0] = 20.0f;
  for (const Case& c : cases) {
    if (c.flag) flag_bit_set(c.flag);
    size_t saved = traced("screen saved");
    main_func_change2("tsc", c.mode, c.time, c.time, 1);
    settle();
    if (c.flag) flag_bit_clr(c.flag);
    std::vector<std::string> lines = trace();
    auto begin = std::find_if(lines.rbegin(), lines.rend(),
                              [](const std::string& l) { return l.rfind("scene change tsc begin", 0) == 0; });
    auto out = std::find(lines.rbegin(), lines.rend(), "scene tsc faded out");
    ASSERT_TRUE(begin != lines.rend() && out != lines.rend()) << c.what;
    long frames = frame_of(lines, lines.size() - 1 - (out - lines.rbegin())) -
                  frame_of(lines, lines.size() - 1 - (begin - lines.rbegin()));
    EXPECT_GE(frames, c.min_fade_frames) << c.what;
    EXPECT_EQ(traced("screen saved") - saved, (c.mode & 8) || c.flag == 3866 ? 1u : 0u) << c.what;
    EXPECT_EQ(ScreenSaveBuf != nullptr, c.buffer_kept) << c.what;
    EXPECT_EQ(MainFuncInitFlag, 1) << c.what;
  }
}

TEST_F(Scenes, EnteringFromALoadedSaveTakesTheSavedRecord) {
  LoadGameEnv.money = 1234;
  LoadGameEnv.party_id[0] = 1;
  LoadGameEnv.party_id[1] = 2;
  for (s32 i = 0; i < 20; ++i) {
    LoadGameEnv.pc_param_work[i].save.hp = static_cast<s16>(700 + i);
    LoadGameEnv.pc_param_work[i].save.fp = static_cast<s16>(500 + i);
  }
  // The party rebuild keeps hit and force points within the characters'
  // maxima (far below these); the saved values are put back after it.
  size_t rebuilt1 = traced("party 1 "), rebuilt2 = traced("party 2 ");
  GameFlag |= GAME_FLAG_LOAD;
  main_func_change2("tsc", 3, 2, 2, 1);
  settle();
  EXPECT_EQ(traced("party 1 ") - rebuilt1, 1u);  // both party members were rebuilt
  EXPECT_EQ(traced("party 2 ") - rebuilt2, 1u);
  EXPECT_EQ(GameEnv.money, 1234);
  EXPECT_EQ(GameEnv.party_id[0], 1);
  for (s32 i = 0; i < 20; ++i) {
    EXPECT_EQ(GameEnv.pc_param_work[i].save.hp, 700 + i) << i;
    EXPECT_EQ(GameEnv.pc_param_work[i].save.fp, 500 + i) << i;
  }
}

// The sound archive of the test disc: music 3 ("bgm_field"), effect 4
// ("se_extra") whose data is in group 2.
constexpr s32 kMusic = 3, kAmbientGroup = 2, kAmbient = 4;

TEST_F(Scenes, StageMusicStartsUnlessPlayingOrStartedMeanwhileAndStopsForNone) {
  struct Case {
    const char* what;
    s32 bgm;                // the music the new scene asks for
    bool other_music;       // music is stopped by someone else during the change
    s32 playing_after;      // GetCurrentBgmNo afterwards
    s32 count_change;       // GetBgmCount afterwards minus before
  };
  const Case cases[] = {
      {"starts the scene's music", kMusic, false, kMusic, 2},
      {"the same music goes on", kMusic, false, kMusic, 0},
      {"none: stopped", -1, false, -1, 1},
      {"none again: stopped again", -1, false, -1, 1},
      {"music started meanwhile wins", kMusic, true, -1, 1},
  };
  for (const Case& c : cases) {
    scp_set_stage_sound(c.bgm, 0, 0, 0);
    s32 before = GetBgmCount();
    s32 handle = CurrentBGMHD;
    main_func_change2("tsc", 0, 0, 0, 1);
    if (c.other_music) {
      while (!InitializeFunc) frame();  // the change has noted the music count
      StopBgm(0);
    }
    settle();
    EXPECT_EQ(GetCurrentBgmNo(), c.playing_after) << c.what;
    EXPECT_EQ(GetBgmCount() - before, c.count_change) << c.what;
    EXPECT_EQ(_stage_bgm_no, c.bgm) << c.what;
    if (c.playing_after >= 0) {
      EXPECT_GE(CurrentBGMHD, 0) << c.what;
      if (c.count_change == 0) {
        EXPECT_EQ(CurrentBGMHD, handle) << c.what;  // not restarted
      }
    }
  }
  stage_bgm_no = -1;
}

TEST_F(Scenes, AmbientGroupsLoadOnlyWhenChangedAndTheAmbientPlays) {
  struct Case {
    const char* what;
    s32 grp, grp2, se;
    bool loads;    // the groups were loaded again
    bool playing;  // the ambient effect plays afterwards
  };
  const Case cases[] = {
      {"new group loaded, ambient plays", kAmbientGroup, -1, kAmbient, true, true},
      {"same groups: kept, ambient plays again", kAmbientGroup, -1, kAmbient, false, true},
      {"second group differs: loaded again", -1, kAmbientGroup, kAmbient, true, true},
      {"no groups: slot freed, the ambient cannot play", -1, -1, kAmbient, true, false},
      {"no ambient", kAmbientGroup, -1, -1, true, false},
  };
  for (const Case& c : cases) {
    size_t loads = traced("scene ambient groups");
    // As the script layer does during the new scene's read_main.
    stage_se_grp = c.grp;
    stage_se_grp2 = c.grp2;
    stage_se_id = c.se;
    main_func_change2("tsc", 0, 0, 0, 1);
    settle();
    EXPECT_EQ(traced("scene ambient groups") - loads, c.loads ? 1u : 0u) << c.what;
    EXPECT_EQ(tSARC_ap.dat.IsGroupLoaded(kAmbientGroup), c.grp == kAmbientGroup || c.grp2 == kAmbientGroup)
        << c.what;
    EXPECT_EQ(stage_se_hd >= 0, c.playing) << c.what;
    EXPECT_EQ(_stage_se_grp, c.grp) << c.what;
    EXPECT_EQ(_stage_se_grp2, c.grp2) << c.what;
    EXPECT_EQ(_stage_se_id, c.se) << c.what;
  }
}

TEST_F(Scenes, RefusedSceneNamesRunTheFallbackWithADevelopmentLine) {
  char unterminated[40];
  std::memset(unterminated, 'a', sizeof unterminated);
  struct Case { std::string name; bool ok; };
  const Case cases[] = {
      {"scp_src/c01_a01", true},
      {std::string(31, 'x'), true},
      {std::string(32, 'x'), false},
      {"scp_src/" + std::string(24, 'y'), false},  // 32 with the prefix
      {"", false},
      {"..", false},
      {"scp_src/../../etc", false},
      {"/abs", false},
      {"\\abs", false},
      {std::string(unterminated, sizeof unterminated), false},
  };
  for (const Case& c : cases) {
    char out[kMainFuncNameSize];
    s32 before = err_print_buf_max;
    EXPECT_EQ(main_func_name_set(out, c.name.c_str()), c.ok ? 1 : 0) << c.name;
    EXPECT_STREQ(out, c.ok ? c.name.c_str() : "scene268") << c.name;
    EXPECT_EQ(err_print_buf_max, before + (c.ok ? 0 : 1)) << c.name;
  }
  // A change to a refused name runs the fallback scene.
  main_func_change2((std::string("scp_src/") + std::string(40, 'z')).c_str(), 0, 0, 0, 1);
  settle();
  ASSERT_NE(CurrentMainFunc, nullptr);
  EXPECT_STREQ(CurrentMainFunc->name, "scene268");
  EXPECT_EQ(traced("scene request scene268 mode 0"), 1u);
}

// ---------------------------------------------------------------------------
// Parked objects

struct ParkedObjects : testing::Test {
  void SetUp() override {
    OSResetMemoryForTest();
    heap_init();
    obj_delay_free();
  }
};

TEST_F(ParkedObjects, FiftyFirstFreesTheOldestAndTheChangeFreesTheRest) {
  struct Case { int older; };  // the index parked at an earlier tick, -1 none
  for (Case c : {Case{-1}, Case{0}, Case{7}, Case{49}}) {
    std::vector<_OBJECT*> objs;
    s32 blocks = vq_heap_info(gCurHeap)->block_num;
    for (int i = 0; i < 51; ++i) {
      auto* o = static_cast<_OBJECT*>(_vq_malloc(sizeof(_OBJECT)));
      objs.push_back(o);
      FrameCtrlCount = (i == c.older) ? 5 : 100;
      obj_delay_free_set(o);
      EXPECT_EQ(o->release_time, static_cast<s32>(FrameCtrlCount));
    }
    int freed = c.older < 0 ? 0 : c.older;  // all at the same tick: the first parked goes
    EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, blocks + 50);
    EXPECT_EQ(obj_release_tbl[freed], objs[50]);
    for (int i = 0; i < 50; ++i) {
      if (i != freed) {
        EXPECT_EQ(obj_release_tbl[i], objs[i]);
      }
    }
    obj_delay_free();
    EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, blocks);
    for (_OBJECT* slot : obj_release_tbl) EXPECT_EQ(slot, nullptr);
  }
}

// The map viewer builds its scene from its character list: the leader with
// its script task, the trace camera on it; a second entry with an arrival
// link stands the leader at that exit and uses the link up.
TEST_F(Scenes, MapViewerPlacesTheLeaderAtTheStartOrTheArrivalLink) {
  ASSERT_NE(Player1, nullptr);
  EXPECT_EQ(scp_map_come_id, -1);
  EXPECT_FLOAT_EQ(Player1->pos[0], 0.0f);
  EXPECT_FLOAT_EQ(Player1->pos[2], 0.0f);
  const u32 leader = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_SOLID;
  EXPECT_EQ(Player1->stat & leader, leader);
  EXPECT_NE(Player1->tp_scp, nullptr);
  EXPECT_NE(Player1->func_zz, nullptr);
  EXPECT_EQ(Player1->scp_work, &pc_work);
  EXPECT_EQ(CurrentCamera, &trace_cam.cam);
  EXPECT_EQ(trace_cam.cam.obj, Player1);
  EXPECT_TRUE(GameFlag & GAME_FLAG_MAP_VIEWER);

  std::snprintf(g_cur_fld, sizeof g_cur_fld, "map/test/t01/t01");
  scp_map_next_id = 1;  // exit 1 of t01: the wall at x 160, z 10..30
  main_func_change2("scene268", 0, 0, 0, 1);
  settle();
  ASSERT_NE(Player1, nullptr);
  EXPECT_EQ(scp_map_come_id, 1);
  EXPECT_EQ(scp_map_next_id, -1);
  EXPECT_EQ(scp_map_move_id, -1);
  EXPECT_NEAR(Player1->pos[0], 160.0f, Player1->r + 0.01f);
  EXPECT_LT(Player1->pos[0], 160.0f);
  EXPECT_FLOAT_EQ(Player1->pos[2], 20.0f);
  EXPECT_EQ(trace_cam.cam.obj, Player1);
}

}  // namespace
