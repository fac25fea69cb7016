// The save layer with the real flash-memory thread under the run baton: the
// main thread steps the machines once a frame and sleeps a retrace between
// frames, which is when the thread (priority 31) runs.
#include <cstring>
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "test_record_fixture.h"
#include "sdk/os.h"

namespace {
constexpr OSTime kFrame = OS_TIMER_CLOCK * 1001 / 60000;

template <class F>
s32 frames(F step, int max = 500) {
  for (int i = 0; i < max; ++i) {
    if (s32 r = step()) return r;
    fs_yield_frame();  // a frame: the file layer's turn, then a retrace
  }
  return 0;
}

using RecordThread = RecordTest;
}  // namespace

TEST_F(RecordThread, SaveAndLoadThroughTheFlashThread) {
  save_env_mid_game(GameEnv);
  static s32 sync_after_reg, sync_after_frame, result;
  static int rc;
  rc = OSRunMainThread([](void*) -> int {
    tRECORD_Init();
    tRECORD_StartSttup();
    if (frames(tRECORD_ExeSttup) != 1) return 1;
    tRECORD_StartSave2(2);
    if (frames(tRECORD_ExeSave) != 1) return 2;
    tRECORD_StartLoad2(2);
    if (frames(tRECORD_ExeLoad) != 1) return 3;
    // A request counts until its executor has finished on the thread.
    static char path[64];
    std::snprintf(path, sizeof path, "%s/tavrin_usr02", tNAND_GetHomeDirPath());
    result = 99;
    tNAND_RegDelete(path, &result);
    sync_after_reg = tNAND_Sync(0);
    OSSleepTicks(kFrame);
    sync_after_frame = tNAND_Sync(0);
    // The pages delete from a task, which waits frame by frame.
    static s32 removed;
    removed = -1;
    InitListAll();
    InitVqTsCommonGrp();
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      removed = tRECORD_RemoveSaveData(-1);
      TsDoneOne(t);
    }, 0x1000);
    for (int i = 0; i < 100 && removed < 0; ++i) {
      TsGrpExec(&TsCtrlGrp0);
      vq_alloc_sync();
      OSSleepTicks(kFrame);
    }
    if (removed != 1) return 4;
    return 0;
  }, nullptr);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::memcmp(&LoadGameEnv, &GameEnv, sizeof GameEnv), 0);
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
