// The home-button menu over the real start-up: opening on HOME alone, the
// refusal during a save and its blinking icon, the sound phases, the
// classic controller's cursor, the language's layout, the black-out on
// RESET, damaged menu data, and the choices' ends through gamehost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cmath>
#include <fstream>
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/u_pad.h"
#include "platform/jx_home.h"
#include "platform/jx_sound.h"
#include "sdk/dvd.h"
#include "sdk/hbm_data.h"
#include "sdk/os_time.h"
#include "sdk/sc.h"
#include "sdk/wpad.h"
#include "tests/support/startup_fixture.h"
#include "tools/lib/home_menu_writer.h"
#include "tools/lib/pack_writer.h"
#include "sdk/os_arena.h"
#include "sdk/snd.h"
#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace {
constexpr u32 kHome = WPAD_BUTTON_HOME, kA = WPAD_BUTTON_A;

struct HomeRun : gh_test::StartUp {
  // Runs the second start-up stage (which starts the menu layer) to its end.
  void start() {
    run_second_stage();
    ASSERT_EQ(tHOME_init_flag, 1);
  }
  void TearDown() override {
    settle_reads();
    gh_test::StartUp::TearDown();
  }
  // Remote 0 with a classic controller, for the next frames.
  static void hold(u32 remote, u16 classic = 0, s16 lx = 0, s16 ly = 0) {
    RemoteState r{};
    r.present = true;
    r.dev_type = WPAD_DEV_CLASSIC;
    r.buttons = remote;
    r.cl.clButton = classic;
    r.cl.clLStickX = lx, r.cl.clLStickY = ly;
    r.battery = 4;
    wpad_host_set(0, r);
  }
  // One frame with these words newly pressed, then released.
  static void press(u32 remote, u16 classic = 0) {
    hold(remote, classic);
    game_frame();
    hold(0);
  }
  // Moves the clock to `ms` after `from` (a millisecond time of the menu layer).
  static void at_ms(s64 from, s64 ms) {
    const OSTime want = OSMillisecondsToTicks(from + ms);
    if (want > OSGetTime()) OSAdvanceTicksForTest(want - OSGetTime());
  }
};

// Only a press of HOME alone opens the menu; HOME with A in the same frame
// does not, on the remote or on the classic controller.
TEST_F(HomeRun, OnlyHomeAloneOpensTheMenu) {
  start();
  struct Case { const char* name; u32 remote; u16 classic; int opens; };
  const Case cases[] = {
      {"remote HOME with A", kHome | kA, 0, 0},
      {"classic HOME with A", 0, WPAD_CL_BUTTON_HOME | WPAD_CL_BUTTON_A, 0},
      {"classic HOME", 0, WPAD_CL_BUTTON_HOME, 1},
  };
  for (const Case& c : cases) {
    press(c.remote, c.classic);
    EXPECT_EQ(tHOME_GetButtonMenuSwitch(), c.opens) << c.name;
    game_frame();
  }
  // Closing with HOME answers 0 and the game goes on.
  press(kHome);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  EXPECT_EQ(count_trace("Select Btn:0"), 1);
  game_frame();
  press(kHome);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 1);
}

// During a save HOME shows the icon instead: fading in over 250 ms, shown
// for 1000 ms, fading out over 250 ms; the menu never opens. Once the save
// is over the next HOME opens it.
TEST_F(HomeRun, HomeDuringASaveBlinksTheIconAndNeverOpens) {
  start();
  tHOME_SetBanSwitch(1);
  press(kHome);
  ASSERT_EQ(tHOME_ban_lv, 1);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  const s64 t0 = tHOME_ban_tick;
  struct Step { s64 ms; u8 alpha; s32 lv; };
  const Step steps[] = {{0, 0, 1}, {125, 127, 1}, {250, 255, 2}, {1250, 255, 3}, {1375, 127, 3}, {1500, 0, 1}};
  for (const Step& s : steps) {
    at_ms(t0, s.ms);
    press(s.ms == 125 ? kHome : 0);  // HOME again while the icon runs changes nothing
    EXPECT_EQ(tHOME_ban_alpha, s.alpha) << s.ms << " ms";
    EXPECT_EQ(tHOME_ban_lv, s.lv) << s.ms << " ms";
    EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  }
  tHOME_SetBanSwitch(0);
  EXPECT_EQ(tHOME_ban_lv, 0);
  press(kHome);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 1);
}

// Opening fades the master volume out over 300 ms; at 300 ms the music and
// effect players go silent (their volumes kept), the speakers come on and
// the master volume is back at 1; closing puts the players' volumes back
// and fades the master volume in over 300 ms.
TEST_F(HomeRun, SoundPhasesAndTheVolumesComeBackOnClosing) {
  start();
  snd::SoundArchivePlayer* ap = tSARC_GetApPtr();
  ap->GetSoundPlayer(0).SetVolume(0.5f);  // music
  ap->GetSoundPlayer(1).SetVolume(0.75f);  // effects
  press(kHome);
  ASSERT_EQ(tHOME_GetButtonMenuSwitch(), 1);
  EXPECT_EQ(tHOME_sound_lv, 1);
  EXPECT_EQ(snd::SoundSystem::GetMasterVolumeFadeMs(), 300);
  const s64 t0 = tHOME_fade_start_tick;
  at_ms(t0, 299);
  game_frame();
  EXPECT_EQ(tHOME_sound_lv, 1);
  EXPECT_FALSE(wpad_speaker_on(0));
  at_ms(t0, 300);
  game_frame();
  EXPECT_EQ(tHOME_sound_lv, 2);
  for (s32 c = 0; c < 4; ++c) EXPECT_TRUE(wpad_speaker_on(c)) << c;
  EXPECT_EQ(ap->GetSoundPlayer(0).GetVolume(), 0.0f);
  EXPECT_EQ(ap->GetSoundPlayer(1).GetVolume(), 0.0f);
  EXPECT_EQ(snd::SoundSystem::GetMasterVolume(), 1.0f);
  EXPECT_LT(trace_line("home sound phase 2"), trace_line("remote 3 speaker 1") + 2);
  press(kHome);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  EXPECT_EQ(tHOME_sound_lv, 3);
  EXPECT_EQ(ap->GetSoundPlayer(0).GetVolume(), 0.5f);
  EXPECT_EQ(ap->GetSoundPlayer(1).GetVolume(), 0.75f);
  EXPECT_EQ(snd::SoundSystem::GetMasterVolumeFadeMs(), 300);
}

// The classic d-pad held down and right moves the cursor 9/256/sqrt(2) a
// frame on both axes, and it stops at 1.
TEST_F(HomeRun, ClassicDownAndRightMovesDiagonallyAndStopsAtTheEdge) {
  start();
  hold(0, WPAD_CL_BUTTON_DOWN | WPAD_CL_BUTTON_RIGHT);
  game_frame();
  const HBMVec2 p = tHOME_hbm_controller.wiiCon[0].pos;
  EXPECT_FLOAT_EQ(p.x, 0.024859f);
  EXPECT_FLOAT_EQ(p.y, 0.024859f);
  for (int i = 0; i < 60; ++i) game_frame();
  EXPECT_EQ(tHOME_hbm_controller.wiiCon[0].pos.x, 1.0f);
  EXPECT_EQ(tHOME_hbm_controller.wiiCon[0].pos.y, 1.0f);
  EXPECT_EQ(tHOME_hbm_controller.wiiCon[0].use_devtype, WPAD_DEV_CLASSIC);
}

TEST(HomeCursor, DigitalKeysMoveAlongTheirAxesAndCountOnlyTheFourDirections) {
  struct Case { u32 buttons; f32 dx, dy; s32 counted; };
  constexpr f32 s = 0.03515625f, d = 0.024859f;
  const Case cases[] = {
      {0x1, 0, -s, 0x1},         {0x4000, 0, s, 0x4000},          {0x2, -s, 0, 0x2},
      {0x8000, s, 0, 0x8000},    {0x1 | 0x2, -d, -d, 0x3},        {0x1 | 0x8000, d, -d, 0x8001},
      {0x4000 | 0x2, -d, d, 0x4002}, {0x4000 | 0x8000, d, d, 0xC000}, {0x1 | 0x4000, 0, 0, 0x4001},
      {0x10, 0, 0, 0},           {0x1 | 0x2 | 0x8000, 0, 0, 0x8003},
  };
  for (const Case& c : cases) {
    HBMVec2 p{0.5f, 0.5f};
    EXPECT_EQ(tHOME_CalcDigtalCursorPos(c.buttons, &p), c.counted) << std::hex << c.buttons;
    EXPECT_FLOAT_EQ(p.x, 0.5f + c.dx) << std::hex << c.buttons;
    EXPECT_FLOAT_EQ(p.y, 0.5f + c.dy) << std::hex << c.buttons;
  }
}

// Probe results that leave a channel without a sample for the menu, and a
// channel number outside 0..3, which is ignored.
TEST_F(HomeRun, ProbeResultsAndChannelsOutsideTheFourLeaveNoSample) {
  start();
  for (s32 probe : {-1, -5, -6, -8, 1}) {
    wpad_probe_ret[1] = probe;
    tHOME_hbm_controller.wiiCon[1].kpad = &kpad_data[1][0];
    tHOME_KeyProc(1);
    EXPECT_EQ(tHOME_hbm_controller.wiiCon[1].kpad, nullptr) << probe;
  }
  for (s32 probe : {0, -3, -4, -7}) {
    wpad_probe_ret[1] = probe;
    tHOME_KeyProc(1);
    EXPECT_EQ(tHOME_hbm_controller.wiiCon[1].kpad, &kpad_data[1][0]) << probe;
  }
  // Busy: the sample is cleared but for its device type; the probe word
  // takes the sample's error code.
  wpad_probe_ret[2] = WPAD_ERR_COMMUNICATION_ERROR;
  kpad_data[2][0] = KPADStatus{kHome, kHome, 0, WPAD_DEV_FREESTYLE, -4};
  tHOME_KeyProc(2);
  EXPECT_EQ(kpad_data[2][0].trig, 0u);
  EXPECT_EQ(kpad_data[2][0].dev_type, WPAD_DEV_FREESTYLE);
  EXPECT_EQ(wpad_probe_ret[2], -4);
  const HBMControllerData before = tHOME_hbm_controller;
  for (s32 chan : {-1, 4, 1000}) tHOME_KeyProc(chan);
  EXPECT_EQ(std::memcmp(&before, &tHOME_hbm_controller, sizeof before), 0);
}

TEST_F(HomeRun, LanguageSevenLoadsTheDefaultLayoutWithRegionZero) {
  g_sc_settings.language = 7;
  start();
  g_sc_settings.language = 0;
  EXPECT_EQ(tHOME_hbm_info.region, 0);
  EXPECT_EQ(count_trace("home layout /homeBtn.arc region 0"), 1);
  EXPECT_TRUE(HBMIsAvailable());
  const char* const names[] = {"/homeBtn.arc", "/homeBtn_ENG.arc", "/homeBtn_GER.arc", "/homeBtn_FRA.arc",
                               "/homeBtn_SPA.arc", "/homeBtn_ITA.arc", "/homeBtn_NED.arc", "/homeBtn.arc"};
  for (s32 l = 0; l < 8; ++l) EXPECT_STREQ(tHOME_LayoutName(l), names[l]) << l;
}

TEST_F(HomeRun, TheLanguageChoosesTheLabels) {
  g_sc_settings.language = 2;
  start();
  g_sc_settings.language = 0;
  EXPECT_EQ(tHOME_hbm_info.region, 2);
  EXPECT_STREQ(hbm_label(2), "Neustart");
}

// RESET while the menu is open fades it to black; then the menu answers reset.
TEST_F(HomeRun, ResetWhileOpenStartsTheBlackOut) {
  start();
  press(kHome);
  ASSERT_EQ(tHOME_GetButtonMenuSwitch(), 1);
  SCPressResetButton();
  game_frame();
  EXPECT_EQ(hbm_blackout_frame(), 0);
  EXPECT_EQ(count_trace("reset mode"), 0);
  // The last black-out frame would end the process: stop one before.
  for (s32 i = 1; i < hbm_fade_frames() - 1; ++i) game_frame();
  EXPECT_EQ(hbm_blackout_frame(), hbm_fade_frames() - 2);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 1);
  EXPECT_EQ(HBMCalc(&tHOME_hbm_controller), -1);
  EXPECT_EQ(HBMCalc(&tHOME_hbm_controller), HBM_RESET);
  hbm_reset_for_test();  // the next frame would restart the process
}

// Damaged menu data on the disc: the menu is unavailable, with a line, and
// HOME does nothing.
TEST_F(HomeRun, DamagedMenuDataLeavesTheMenuUnavailable) {
  disc_write_file(g_host_options.disc, "HomeButton2/home.csv", std::vector<u8>{'0', ',', 'x', '\n'});
  start();
  EXPECT_FALSE(HBMIsAvailable());
  press(kHome);
  EXPECT_EQ(tHOME_GetButtonMenuSwitch(), 0);
  EXPECT_EQ(count_trace("home menu: home.csv refused"), 1);
}

// ---- the readers, on writer output and damaged copies of it

struct Mutation {
  const char* name;
  std::function<void(std::vector<u8>&)> apply;
};

TEST(HomeData, DamagedLabelTablesAndConfigurationsAreRefused) {
  const HomeMenuDesc d = home_menu_default();
  const std::vector<u8> csv = home_labels_build(d), cfg = home_config_build(d);
  HbmLabels labels;
  HbmConfig config;
  ASSERT_TRUE(hbm_read_labels(csv.data(), csv.size(), 0, &labels));
  EXPECT_EQ(labels.count, d.labels.size());
  ASSERT_TRUE(hbm_read_config(cfg.data(), cfg.size(), &config));
  EXPECT_EQ(config.fade_frames, 20);
  auto text = [](const char* s) { return std::vector<u8>(s, s + std::strlen(s)); };
  const std::pair<const char*, std::vector<u8>> bad_csv[] = {
      {"empty", {}},
      {"six languages", text("0,a,b,c,d,e,f\n")},
      {"eight languages", text("0,a,b,c,d,e,f,g,h\n")},
      {"rows out of order", text("1,a,b,c,d,e,f,g\n")},
      {"empty label", text("0,a,,c,d,e,f,g\n")},
      {"control byte", text("0,a\x01,b,c,d,e,f,g\n")},
      {"label too long", text("0,aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b,c,d,e,f,g\n")},
      {"17 rows", [&] {
         std::string s;
         for (int i = 0; i < 17; ++i) s += std::to_string(i) + ",a,b,c,d,e,f,g\n";
         return std::vector<u8>(s.begin(), s.end());
       }()},
  };
  for (const auto& [name, bytes] : bad_csv)
    EXPECT_FALSE(hbm_read_labels(bytes.data(), bytes.size(), 0, &labels)) << name;
  EXPECT_FALSE(hbm_read_labels(csv.data(), csv.size(), 7, &labels)) << "region 7";
  // The size bounds the text: a table cut inside its first row is refused.
  EXPECT_FALSE(hbm_read_labels(csv.data(), 5, 0, &labels)) << "cut";
  const std::pair<const char*, std::vector<u8>> bad_cfg[] = {
      {"empty", {}},
      {"no fade", text("cursor_speed = 25\n")},
      {"fade 0", text("fade_frames = 0\ncursor_speed = 25\n")},
      {"fade too long", text("fade_frames = 601\ncursor_speed = 25\n")},
      {"negative speed", text("fade_frames = 20\ncursor_speed = -1\n")},
      {"unknown key", text("fade_frames = 20\ncursor_speed = 25\nvolume = 3\n")},
      {"no equals", text("fade_frames 20\ncursor_speed = 25\n")},
      {"huge number", text("fade_frames = 99999999999999999999\ncursor_speed = 25\n")},
  };
  for (const auto& [name, bytes] : bad_cfg)
    EXPECT_FALSE(hbm_read_config(bytes.data(), bytes.size(), &config)) << name;
}

struct HomeLayoutData : testing::Test {
  void SetUp() override {
    OSResetMemoryForTest();
    tHOME_UseGameServices();
  }
};

// A layout pack copied into game memory (its TPL is bound in place).
void* in_game_memory(const std::vector<u8>& bytes) {
  auto* p = static_cast<u8*>(OSGetMEM1ArenaLo());
  OSSetMEM1ArenaLo(p + ((bytes.size() + 31) & ~size_t{31}));
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

TEST_F(HomeLayoutData, DamagedLayoutsAreRefused) {
  const HomeMenuDesc good = home_menu_default();
  const std::vector<u8> pack = home_layout_build(good);
  HbmLayout l;
  ASSERT_TRUE(hbm_read_layout(in_game_memory(pack), pack.size(), 5, &l));
  EXPECT_EQ(l.button_count, 5u);
  EXPECT_EQ(l.picture_count, 3u);
  EXPECT_FALSE(hbm_read_layout(in_game_memory(pack), pack.size(), 4, &l)) << "a label missing";
  EXPECT_FALSE(hbm_read_layout(in_game_memory(pack), pack.size() / 2, 5, &l)) << "cut";
  const std::pair<const char*, std::function<void(HomeMenuDesc&)>> cases[] = {
      {"no buttons", [](HomeMenuDesc& d) { d.buttons.clear(); }},
      {"17 buttons", [](HomeMenuDesc& d) { d.buttons.resize(17, d.buttons[1]); }},
      {"empty rectangle", [](HomeMenuDesc& d) { d.buttons[1].right = d.buttons[1].left; }},
      {"upside down", [](HomeMenuDesc& d) { std::swap(d.buttons[1].top, d.buttons[1].bottom); }},
      {"past the right edge", [](HomeMenuDesc& d) { d.buttons[2].right = 417; }},
      {"past the top", [](HomeMenuDesc& d) { d.buttons[0].top = 229; }},
      {"picture missing", [](HomeMenuDesc& d) { d.buttons[3].picture = 3; }},
      {"choice 5", [](HomeMenuDesc& d) { d.buttons[4].choice = 5; }},
      {"choice -1", [](HomeMenuDesc& d) { d.buttons[4].choice = -1; }},
  };
  for (const auto& [name, change] : cases) {
    HomeMenuDesc d = good;
    change(d);
    const std::vector<u8> bad = home_layout_build(d);
    EXPECT_FALSE(hbm_read_layout(in_game_memory(bad), bad.size(), 5, &l)) << name;
  }
  // A button table whose count reaches past its entry.
  std::vector<u8> tab = home_buttons_build(good);
  tab[7] = 6;
  const std::vector<u8> bad = pack_build({{"pictures.tpl", {}}, {"buttons.bin", tab}});
  EXPECT_FALSE(hbm_read_layout(in_game_memory(bad), bad.size(), 5, &l)) << "count past the table";
}

TEST(HomeData, SoundArchivesAreCheckedWhole) {
  const std::vector<u8> se = home_sound_build();
  u32 sounds = 0;
  ASSERT_TRUE(snd::ArchiveImageCheck(se.data(), se.size(), &sounds));
  EXPECT_EQ(sounds, 4u);
  EXPECT_FALSE(snd::ArchiveImageCheck(se.data(), se.size() - 1)) << "the last wave cut";
  EXPECT_FALSE(snd::ArchiveImageCheck(se.data(), 16)) << "head cut";
  std::vector<u8> bad = se;
  bad[0] = 'X';
  EXPECT_FALSE(snd::ArchiveImageCheck(bad.data(), bad.size())) << "magic";
  // The speaker archive has one sound: good for the speaker, too few for the menu.
  const std::vector<u8> spk = home_speaker_sound_build();
  EXPECT_TRUE(snd::ArchiveImageCheck(spk.data(), spk.size(), &sounds));
  EXPECT_EQ(sounds, 1u);
  std::vector<u8> block(THOME_SE_BUF_SIZE);
  EXPECT_FALSE(HBMCreateSound(spk.data(), u32(spk.size()), block.data(), u32(block.size())));
  // The menu's archive is played from the menu layer's sound block: the
  // player's work and every group must fit it.
  EXPECT_TRUE(HBMCreateSound(se.data(), u32(se.size()), block.data(), u32(block.size())));
  EXPECT_FALSE(HBMCreateSound(se.data(), u32(se.size()), block.data(), u32(se.size()) / 2)) << "block too small";
  EXPECT_FALSE(HBMCreateSound(se.data(), u32(se.size()) - 1, block.data(), u32(block.size()))) << "cut";
  EXPECT_FALSE(HBMCreateSound(se.data(), u32(se.size()), nullptr, u32(block.size()))) << "no block";
  hbm_reset_for_test();
}

// ---- the choices' ends, through gamehost and a scripted input

int run_with_input(const fs::path& dir, const std::string& script) {
  const fs::path in = dir / "input.txt";
  std::ofstream(in) << script;
  const std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --disc " + GH_DISC_DIR +
                          " --headless --unpaced --shots-only --frames 400 --nand " + (dir / "nand").string() +
                          " --trace " + (dir / "trace.txt").string() + " --input " + in.string() +
                          " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(HomeChoices, SystemMenuAndResetEndTheRunWithTheirExitCodes) {
  const fs::path dir = gh_test::temp_dir("home_choice");
  // The cursor starts between the two upper buttons; the classic d-pad
  // moves it onto one, A chooses.
  EXPECT_EQ(run_with_input(dir, "100 wpad0 HOME ext=classic\n101-108 wpad0 - classic=LEFT\n112 wpad0 - classic=A\n"),
            81);
  EXPECT_EQ(run_with_input(dir, "100 wpad0 HOME ext=classic\n101-108 wpad0 - classic=RIGHT\n112 wpad0 - classic=A\n"),
            80);
  const std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Select Btn:2"), lines.end());
  // Closing with HOME goes on to the end of the run.
  EXPECT_EQ(run_with_input(dir, "100 wpad0 HOME ext=classic\n110 wpad0 HOME\n"), 0);
  fs::remove_all(dir);
}
}  // namespace
