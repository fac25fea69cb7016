// The tent's whole sequence on the real start-up: its steps in order with
// the disc's tent unfolding, and a tent model that is missing or refused
// skips the model's steps while the night goes on; on a map without the
// tent only its message shows.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "platform/snd_if.h"
#include "script/scp_shop.h"
#include "tests/ui/msg_fixture.h"
#include "tools/disc/common_maps.h"
#include "tools/lib/map_writer.h"

namespace {
class TentRun : public MsgTest {
 protected:
  u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)] = {};
  _FLD_SLOT slot{};
  void SetUp() override {
    MsgTest::SetUp();
    slot.map_flag = row;
    CurrentFld = &slot;
    Player1 = obj_create(1);
  }
  void TearDown() override {
    CurrentFld = nullptr;
    MsgTest::TearDown();
  }
  // The sequence run to its end, the decide button pressed every frame.
  void run() {
    script([] { _scp_tent_event(Player1); });
    for (int i = 0; i < 900 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_);
  }
  // Which of `want` appear in the trace from `from`, in that order.
  std::vector<std::string> seen(size_t from, const std::vector<std::string>& want) {
    std::vector<std::string> got;
    size_t k = 0;
    for (const std::string& l : trace_from(from, ""))
      if (k < want.size() && l.rfind(want[k], 0) == 0) got.push_back(want[k++]);
    return got;
  }
};

// The disc's tent unfolds; one missing or refused (bytes that are no field
// image) skips the model's steps, and the night passes all the same.
TEST_F(TentRun, TheTentUnfoldsOrWithoutItsModelTheNightStillPassesInOrder) {
  param_bits_set(row, MAPFLAG_BITS[3], 1);
  const std::filesystem::path tent = dir / "disc/common/system/a_ptent01_1.map";
  struct Case {
    const char* what;
    void (*damage)(const std::filesystem::path&);
    bool unfolds;
  } cases[] = {
      {"refused", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "not a field image"; },
       false},
      {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
      {"on the disc",
       [](const std::filesystem::path& p) {
         std::filesystem::copy_file(std::filesystem::path(GH_DISC_DIR) / "common/system/a_ptent01_1.map", p);
       },
       true},
      // The track steps by two: an odd end frame (41) is passed, never met.
      {"ending on an odd frame",
       [](const std::filesystem::path& p) {
         MapDesc d = map_common_tent();
         (*d.pmv)[0].end_frame = 41;
         (*d.pmv)[0].keys.back()[0] = 41;
         (*d.pmv)[0].repeat_num = 1;
         const std::vector<u8> bytes = map_build(d);
         std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
       },
       true},
  };
  for (const Case& c : cases) {
    c.damage(tent);
    reset_cache_system(0);  // the tent is read again
    const u32 day = game_day(GameEnv.headline);
    const size_t at = trace_size();
    run();
    const std::vector<std::string> want =
        c.unfolds ? std::vector<std::string>{"tent start", "msg start 760014", "subfld entry common/system/a_ptent01_1.map",
                                             "elevator party", "tent unfolded", "fade 10", "tent night", "night row 37",
                                             "se play 1070", "fade 6", "tent end"}
                  : std::vector<std::string>{"tent start", "msg start 760014", "subfld entry refused", "elevator party",
                                             "fade 10", "tent night", "night row 37", "se play 1070", "fade 6",
                                             "tent end"};
    EXPECT_EQ(seen(at, want), want) << c.what;
    EXPECT_EQ(trace_from(at, "tent unfolded").size(), c.unfolds ? 1u : 0u) << c.what;
    EXPECT_EQ(game_day(GameEnv.headline), day + 1) << c.what;
    EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u) << c.what;
    EXPECT_EQ(GameFlag & GAME_FLAG_CTRL_LOCK, 0u) << c.what;
  }
}

// The music sinks to 0.3 of its volume for the night and comes back after
// (the night without the tent's model).
TEST_F(TentRun, TheMusicSinksToThreeTenthsForTheNight) {
  param_bits_set(row, MAPFLAG_BITS[3], 1);
  std::filesystem::remove(dir / "disc/common/system/a_ptent01_1.map");
  reset_cache_system(0);
  ASSERT_GE(PlayBgm(3), 0);  // the disc's looping field music
  SetBgmVolume(0.8f, 0);
  script([] { _scp_tent_event(Player1); });
  float lowest = 1.0f;
  for (int i = 0; i < 900 && !done_; ++i) {
    frame(0x8);
    lowest = std::min(lowest, GetBgmVolume());
  }
  ASSERT_TRUE(done_);
  EXPECT_NEAR(lowest, 0.24f, 1e-4f);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NEAR(GetBgmVolume(), 0.8f, 1e-4f);
  PlayBgm(-1);
}

TEST_F(TentRun, OnAMapWithoutTheTentOnlyItsMessageShows) {
  const size_t at = trace_size();
  run();
  EXPECT_EQ(trace_from(at, "msg start 760014").size(), 1u);
  EXPECT_TRUE(trace_from(at, "tent night").empty());
  EXPECT_EQ(trace_from(at, "tent end").size(), 1u);
}
}  // namespace
