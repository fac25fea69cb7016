// Sound start-up and the per-frame update.
#include "platform/jx_sound.h"
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "sdk/os_interrupt.h"

const char tSOUND_player2class[7] = {0, 1, 1, 1, 0, 0, 0};

namespace {
void open_dvd_data_bg(void*) { tSARC_OpenDvdData(); }
}  // namespace

void tSOUND_Init() {
  AIInit(nullptr);
  AXInit();
  MIXInit();
  SYNInit();
  SEQInit();
  AXRegisterCallback(tSOUND_CallbackAudioFrame);
  tSSYS_Init();
  tSARC_Init();
  BgFuncEntry(open_dvd_data_bg, 0, nullptr, 8192);
  while (BgFuncFind(open_dvd_data_bg) != 0) TsWait(1);
  gh_trace("sound archive %s", tSARC_GetApPtr()->IsAvailable() ? "open" : "not open");
  tS3D_Init();
  tS3D_Open();
}

// The audio frame (the library runs it on the game thread once per update,
// see sdk/snd.h).
void tSOUND_CallbackAudioFrame() {
  BOOL level = OSEnableInterrupts();
  SEQRunAudioFrame();
  SYNRunAudioFrame();
  MIXUpdateSettings();
  OSRestoreInterrupts(level);
}

void tSOUND_Update() {
  tSARC_UpdateAp();
  tSARC_ChkHandle();
}
