// Sound start-up and the per-frame update.
#include "platform/jx_sound.h"
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_fs.h"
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
  const bool open = tSARC_GetApPtr()->IsAvailable();
  gh_trace("sound archive %s", open ? "open" : "not open");
  // Without the archive no music or sound effect plays all run.
  if (!open) {
    const bool there = FsOpen("sound/tavrin.brsar", FS_OPEN_QUIET | FS_OPEN_EXISTS) != nullptr;
    gh_dev_line("sound/tavrin.brsar is %s: no sound", there ? "damaged" : "missing");
  }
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
