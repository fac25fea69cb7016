// The menu data: the menu pack loaded once, its wallpaper pack, the party
// photos read by tasks, the volume curve and sound modes, the use check of
// target types, map items and a battle action's costs.
#include <gtest/gtest.h>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "menu/ruv_if.h"
#include "base/trace.h"
#include "tests/support/btl_fixture.h"
#include "platform/snd_if.h"
#include "sdk/os_thread.h"
#include "sdk/vi.h"
#include "sdk/tpl.h"
#include <fstream>
#include <functional>
#include "engine/vq_tex.h"
#include "tests/platform/fs_fixture.h"
#include "tests/ui/msg_fixture.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"
#include "tools/lib/tpl_writer.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

namespace {
std::vector<u8> photo(u8 shade, u32 side = 8) {
  TplPicture p;
  p.w = p.h = side;
  p.rgba.assign(side * side * 4, shade);
  return tpl_build({{p, 6}});
}
std::vector<u8> wall_pack() { return pack_build({{"wallpaper01.tpl", photo(10)}, {"wallpaper02.tpl", photo(20)}}); }
std::vector<u8> menu_pack(const std::vector<u8>& wall) {
  return pack_build({{"icon.tpl", photo(30)}, {"ruv_wall01.dat", wall}});
}
}  // namespace

class RuvData : public FsTest {
 protected:
  void SetUp() override {
    FsTest::SetUp();
    InitListAll();
    InitVqTsCommonGrp();
    GameEnv = {};
    LoadGameEnv = {};
    ruv_data = nullptr;
    ruv_data_mode = -1;
    ruv_wall_data = nullptr;
    for (RUV_PHOTO_DATA& r : ruv_photo_data) r = {};
  }
  // Runs a test body as the main game thread: the reads wait in tasks.
  static void run(std::function<void()> body) {
    static std::function<void()>* cur;
    cur = &body;
    EXPECT_EQ(OSRunMainThread(
                  [](void*) -> int {
                    VIInit();
                    FsInit();
                    (*cur)();
                    return 0;
                  },
                  nullptr),
              0);
  }
  // Runs the photo read tasks until none is pending.
  static void settle() {
    for (int i = 0; i < 200; ++i) {
      TsGrpExec(&TsCtrlGrp1);
      BgFuncSync();
      vq_alloc_sync();
      VIWaitForRetrace();
      bool pending = false;
      for (const RUV_PHOTO_DATA& r : ruv_photo_data) pending |= r.w != nullptr;
      if (!pending) return;
    }
    FAIL() << "photo reads never ended";
  }
  void put_photos(const char* stem, u8 shade) {
    for (int n : {1, 2}) put(std::string("menu/ruv/photo/") + stem + "0" + std::to_string(n) + "s.tpl", photo(u8(shade + n), 8u * n));
  }
};

TEST_F(RuvData, PackLoadsOnceWallpaperIsTakenPhotosArrive) {
  run([&] {
    put("menu/ruv/ruv.dat", menu_pack(sl01_encode(wall_pack())));
    put_photos("photo_qx", 40);
    put_photos("photo_zk", 50);
    put_photos("photo_po", 60);
    GameEnv.ruv_photo_no[1] = 2;
    // Asked twice, the pack is read once (the trace notes each read).
    const std::string trace = root.string() + "_trace.txt";
    ASSERT_TRUE(gh_trace_open(trace.c_str()));
    ruv_data_init(0);
    void* first = get_ruv_data();
    ASSERT_NE(first, nullptr);
    ruv_data_init(0);
    EXPECT_TRUE(gh_trace_close());
    EXPECT_EQ(get_ruv_data(), first);
    std::ifstream in(trace);
    int reads = 0;
    for (std::string l; std::getline(in, l);) reads += l.rfind("ruv pack 0 ", 0) == 0;
    EXPECT_EQ(reads, 1);
    u32 size = 0;
    get_ruv_data(&size);
    EXPECT_NE(vqfa_search(first, size, "icon.tpl"), nullptr);
    ASSERT_NE(ruv_wall_data, nullptr);  // stored SL01: decoded
    EXPECT_NE(vqfa_search(ruv_wall_data, ruv_wall_size, "wallpaper02.tpl"), nullptr);
    settle();
    const int want[3] = {1, 2, 1};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(ruv_photo_data[k].no, want[k]);
      ASSERT_NE(ruv_photo_data[k].data, nullptr) << k;
      EXPECT_EQ(ruv_photo_data[k].failed, 0);
    }
  });
}

// Two changes within one frame: the first read is cancelled, the second
// one's picture is what the slot keeps.
TEST_F(RuvData, TwoPhotoChangesInAFrameKeepTheSecond) {
  run([&] {
    put("menu/ruv/ruv.dat", menu_pack(wall_pack()));
    put_photos("photo_qx", 40);
    ruv_data_init(0);
    settle();
    GameEnv.ruv_photo_no[0] = 2;
    ruv_photo_data_init(0);
    GameEnv.ruv_photo_no[0] = 1;
    ruv_photo_data_init(0);
    settle();
    EXPECT_EQ(ruv_photo_data[0].no, 1);
    ASSERT_NE(ruv_photo_data[0].data, nullptr);
    EXPECT_EQ(ruv_photo_data[0].size, photo(41, 8).size());  // photo 2 is larger
  });
}

// Damaged and missing files: nothing kept, a development line, no failure
// taken for success.
TEST_F(RuvData, DamagedPacksAndPhotosAreRefused) {
  run([&] {
    std::vector<u8> bad_wall = wall_pack();
    bad_wall[0] = 0xFF;  // nfile far too large
    std::vector<u8> cut_sl = sl01_encode(wall_pack());
    cut_sl.resize(cut_sl.size() / 2);
    std::vector<u8> bad_pack = menu_pack(wall_pack());
    bad_pack[3] = 0x7F;
    struct Case {
      const char* what;
      std::vector<u8> pack;  // empty: no file
      bool pack_kept, wall_kept;
    } cases[] = {
        {"no pack", {}, false, false},
        {"pack directory damaged", bad_pack, false, false},
        {"wallpaper no pack", menu_pack(bad_wall), true, false},
        {"wallpaper stream cut", menu_pack(cut_sl), true, false},
        {"wallpaper absent", pack_build({{"icon.tpl", photo(1)}}), true, false},
    };
    for (Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::filesystem::remove_all(root / "menu");
      if (!c.pack.empty()) put("menu/ruv/ruv.dat", c.pack);
      ruv_data = nullptr;
      ruv_data_mode = -1;
      ruv_wall_data = nullptr;
      reset_cache_system(0);
      ruv_data_init(0);
      EXPECT_EQ(get_ruv_data() != nullptr, c.pack_kept);
      EXPECT_EQ(ruv_wall_data != nullptr, c.wall_kept);
    }
    // Photo numbers from a save outside 1..99 count as 1; a damaged photo
    // marks its slot failed.
    std::vector<u8> bad_photo = photo(1);
    bad_photo.resize(24);
    put("menu/ruv/photo/photo_qx01s.tpl", bad_photo);
    GameEnv.ruv_photo_no[0] = 1000;
    GameEnv.ruv_photo_no[1] = -5;
    for (RUV_PHOTO_DATA& r : ruv_photo_data) r = {};
    ruv_photo_data_init(0);
    settle();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(ruv_photo_data[k].no, 1);
      EXPECT_EQ(ruv_photo_data[k].data, nullptr);
      EXPECT_EQ(ruv_photo_data[k].failed, 1);
    }
  });
}

TEST(RuvSettings, VolumeCurveAndSoundModes) {
  const struct {
    s32 option;
    f32 factor;
  } vol[] = {{5, 0.65f}, {10, 1.0f}, {0, 0.0f}, {11, 1.0f}, {-1, 0.0f}};
  for (auto v : vol) EXPECT_FLOAT_EQ(ruv_volume_factor(v.option), v.factor) << v.option;
  // Option 1 is surround (library mode 3); everything else is stereo.
  for (s32 v : {-1, 0, 1, 2, 3}) {
    EXPECT_EQ(RuvSoundModeToSoundLibMode(v), v == 1 ? 3 : 0) << v;
    EXPECT_EQ(SoundLibModeToRuvSoundMode(v), v == 3 ? 1 : 0) << v;
  }
}

// The console's sound setting wins over the one a save brings.
TEST(RuvSettings, SoundModeFromALoadKeepsTheConsoleSetting) {
  GameEnv = {};
  LoadGameEnv = {};
  GameEnv.opt_snd_mode = 1;
  LoadGameEnv.opt_snd_mode = 0;
  SndSetOutPutMode(0);
  ExecSettingSoundMode(1);
  EXPECT_EQ(LoadGameEnv.opt_snd_mode, 1);
  EXPECT_EQ(SndGetOutPutMode(), 3);
}

// Target types 0..21 in the field and in a battle, with one and two
// members, with and without battle gauges.
TEST(RuvSettings, UseCheckTable) {
  heap_init();
  InitVqTsCommonGrp();
  _RUV_WORK w{};
  static _BTL_CHARA_STATE gauge;
  // Expected per type: field without gauges, battle one member, battle two.
  // 'F' usable everywhere, 'B' battle only, 'P' battle with two members,
  // 'G' only with the member's gauge.
  const char* rule = "BFBFBPGGGBBBBBBBBBBFBF";
  for (int gauges = 0; gauges < 2; ++gauges) {
    if (gauges) btl_fixture::gauges({{1, &gauge}, {2, &gauge}, {3, &gauge}});
    else btl_fixture::no_gauges();
    for (s32 mode : {0, 3})
      for (s32 members : {1, 2}) {
        w.mode = mode;
        w.party_num = members;
        for (s32 t = 0; t <= 21; ++t) {
          bool want = false;
          switch (rule[t]) {
            case 'F': want = true; break;
            case 'B': want = mode != 0; break;
            case 'P': want = mode != 0 && members > 1; break;
            case 'G': want = gauges; break;
          }
          EXPECT_EQ(ruv_item_force_use_check(&w, t), want ? 1 : 0)
              << "type " << t << " mode " << mode << " members " << members << " gauges " << gauges;
        }
      }
  }
  btl_fixture::gauges({{1, &gauge}, {3, &gauge}});
  EXPECT_EQ(ruv_item_force_use_check(&w, 7), 0);  // member 2 alone without a gauge
  EXPECT_EQ(ruv_item_force_use_check(&w, 6), 1);
}

// The refusals show their messages in the real window: each use runs as a
// script, the messages acknowledged with the decide button.
using RuvSettingsTalk = MsgTest;
TEST_F(RuvSettingsTalk, MapItemResults) {
  const auto use = [](s32 id) {
    static s32 item, result;
    item = id;
    script([] { result = ruv_map_item_use(item); });
    for (int i = 0; i < 600 && !done_; ++i) frame(0x8);
    EXPECT_TRUE(done_) << id;
    return result;
  };
  GameEnv = {};
  GameFlag = 0;
  // The tent check reads the current map's row (f_movepack).
  static u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)];
  static _FLD_SLOT slot;
  slot.map_flag = row;
  CurrentFld = &slot;
  param_bits_set(row, MAPFLAG_BITS[3], 1);
  // The tent needs a player object besides the spot.
  static _OBJECT player;
  Player1 = nullptr;
  EXPECT_EQ(use(36), 2);
  EXPECT_FALSE(GameFlag & 0x4000000);
  Player1 = &player;
  EXPECT_EQ(use(36), 4);
  EXPECT_TRUE(GameFlag & 0x4000000);
  param_bits_set(row, MAPFLAG_BITS[3], 0);
  EXPECT_EQ(use(36), 2);
  Player1 = nullptr;
  CurrentFld = nullptr;
  EXPECT_EQ(use(38), 2);  // no field: the echo radar is refused (used: RuvGps)
  EXPECT_EQ(use(40), 2);
  EXPECT_FALSE(flag_bit(35));
  EXPECT_EQ(use(46), 3);
  EXPECT_TRUE(flag_bit(35));
  EXPECT_EQ(use(120), 0);
  EXPECT_TRUE(GameFlag & 0x40000);
  EXPECT_EQ(use(37), 0);
  EXPECT_EQ(count_trace("msg start 760012 flg 0"), 2);
  EXPECT_EQ(count_trace("msg start 760017 flg 0"), 1);
}

// A record naming no character, or a slot outside the battle items, does
// nothing (and reads nothing out of bounds).
TEST(RuvSettings, BattleReduceIgnoresBadRecords) {
  ruv_battle_itemfp_reduce(nullptr);
  ruv_ret_work r{};
  r.act_type = 2;
  r.act_chara = 1;
  for (s8 slot : {s8(-1), s8(18), s8(127)}) {
    r.act_slot = slot;
    ruv_battle_itemfp_reduce(&r);
  }
  r.act_chara = 100;
  r.act_slot = 0;
  ruv_battle_itemfp_reduce(&r);
  r.act_type = 1;
  ruv_battle_itemfp_reduce(&r);
}

// The disc's menu pack: every texture of the list is there and binds, the
// wallpaper pack inside is taken, and the photos of both numbers arrive.
TEST_F(RuvData, TheDiscPackHoldsEveryListedTexture) {
  std::filesystem::copy(std::filesystem::path(GH_DISC_DIR) / "menu", root / "menu",
                        std::filesystem::copy_options::recursive);
  run([&] {
    ruv_data_init(0);
    u32 size = 0;
    void* pack = get_ruv_data(&size);
    ASSERT_NE(pack, nullptr);
    std::ifstream list(std::string(GH_SOURCE_DIR) + "/data/menu/ruv.txt");
    int names = 0;
    for (std::string line; std::getline(list, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::string name = line.substr(0, line.find(' '));
      s32 n = 0;
      void* e = vqfa_search(pack, size, name.c_str(), &n);
      ASSERT_NE(e, nullptr) << name;
      _PSI_TEX rec{};
      PsiTexInit(&rec, e, u32(n));
      EXPECT_GT(rec.ntex, 0) << name;
      ++names;
    }
    EXPECT_GT(names, 0);
    // The pack's one model entry is made into a model once.
    _PS2_MODEL* m = ruv_data_model("ruv_model01.mdl");
    EXPECT_NE(m, nullptr);
    EXPECT_EQ(ruv_data_model("ruv_model01.mdl"), m);
    ASSERT_NE(ruv_wall_data, nullptr);
    for (const char* w : {"wallpaper01.tpl", "wallpaper02.tpl"})
      EXPECT_NE(vqfa_search(ruv_wall_data, ruv_wall_size, w), nullptr) << w;
    settle();
    GameEnv.ruv_photo_no[0] = GameEnv.ruv_photo_no[1] = GameEnv.ruv_photo_no[2] = 2;
    ruv_photo_data_init(0);
    settle();
    for (const RUV_PHOTO_DATA& r : ruv_photo_data) EXPECT_NE(r.data, nullptr);
  });
}
