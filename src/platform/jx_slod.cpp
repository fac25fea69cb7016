// Group loads into sound heap slots, each on its own background function.
#include <cstring>
#include "platform/jx_sound.h"
#include "engine/s_system.h"

int tSLOD_RegLoadSlot(u32 group_no, snd::SoundMemoryAllocatable* allocater) {
  tSLOD_CMD_EXE cmd;
  cmd.group_no = group_no;
  cmd.allocater = allocater;
  BgFuncEntry(tSLOD_Main, sizeof cmd, &cmd, 8192);
  return 1;
}

void tSLOD_Main(void* param) {
  tSLOD_CMD_EXE cmd;
  std::memcpy(&cmd, param, sizeof cmd);
  tSARC_GetApPtr()->LoadGroup(cmd.group_no, cmd.allocater.get(), TSLOD_BLOCK_SIZE);
}

int tSLOD_GetQueNodeNumInList() { return BgFuncFind(tSLOD_Main); }
