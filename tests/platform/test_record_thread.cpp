// The save layer with the real flash-memory thread under the run baton: the
// main thread runs the frames whose task steps the machines, and sleeps a
// retrace between frames, which is when the thread (priority 31) runs.
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "test_record_fixture.h"
#include "sdk/os.h"

namespace {
using Lines = std::vector<std::string>;
constexpr OSTime kFrame = OS_TIMER_CLOCK * 1001 / 60000;

using RecordThread = RecordTest;
}  // namespace

TEST_F(RecordThread, SaveAndLoadThroughTheFlashThread) {
  save_env_mid_game(GameEnv);
  static s32 sync_after_reg, sync_after_frame, result, removed;
  static std::vector<u8> written;
  static int rc;
  rc = OSRunMainThread([](void* self) -> int {
    auto* t = static_cast<RecordThread*>(self);
    tRECORD_Init();  // on the game's main thread: the flash-memory thread starts
    flash_thread_ = true;
    if (t->startup() != 1) return 1;
    if (t->save(2, &written) != 1) return 2;
    if (t->load(2) != 1) return 3;
    // A request counts until its executor has finished on the thread.
    static char path[64];
    std::snprintf(path, sizeof path, "%s/tavrin_usr02", tNAND_GetHomeDirPath());
    result = 99;
    tNAND_RegDelete(path, &result);
    sync_after_reg = tNAND_Sync(0);
    OSSleepTicks(kFrame);
    sync_after_frame = tNAND_Sync(0);
    // The pages delete from a task, which waits frame by frame.
    removed = -1;
    script([] { removed = tRECORD_RemoveSaveData(-1); });
    for (int i = 0; i < 100 && !done_; ++i) record_frame();
    return removed == 1 ? 0 : 4;
  }, this);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(save_image(LoadGameEnv), written);
  EXPECT_EQ(lines(), (Lines{"save count 0", "home ban 1", "home ban 0", "msg start 999030 flg 0", "msg close"}));
  EXPECT_EQ(sync_after_reg, 1);
  EXPECT_EQ(sync_after_frame, 0);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(exists(slot_file(2)));
  EXPECT_FALSE(exists(home("banner.bin")));
}

TEST_F(RecordThread, TwoRequestsOfOneFrameRunInOrder) {
  static std::vector<u8> a(17408, 1), b(17408, 2), back(17408);
  static s32 r1, r2, r3, n0;
  static char path[64];
  OSRunMainThread([](void*) -> int {
    tNAND_Init();
    std::snprintf(path, sizeof path, "%s/tavrin_usr00", tNAND_GetHomeDirPath());
    r1 = r2 = r3 = 99;
    tNAND_RegSave(path, 0x30, 0, a.data(), 17408, &r1);
    tNAND_RegSave(path, 0x30, 0, b.data(), 17408, &r2);
    tNAND_RegLoad(path, back.data(), 17408, &r3);
    n0 = tNAND_Sync(0);
    return tNAND_Sync(1);
  }, nullptr);
  EXPECT_EQ(n0, 3);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 0);
  EXPECT_EQ(r3, 17408);
  EXPECT_EQ(back, b);
}
