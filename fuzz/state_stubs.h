// What the game-state rules take of units the state fuzz targets leave out:
// no trace, no tasks, no portraits, a plain text conversion and the game's
// generator for float_rand.
#pragma once
#include <cstddef>
#include "engine/vq_msg.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"

char16_t gNum[kMsgNumSlots][kMsgNumUnits];
bool gh_trace_on() { return false; }
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }
void SJIStoUCS2_fromCode2(char16_t* dst, const char* src) {
  size_t i = 0;
  for (; src[i]; ++i) dst[i] = static_cast<u8>(src[i]);
  dst[i] = 0;
}
_TsGrp TsCtrlGrp1;
_TsSys* TsCtrlGrp1_Dest;
_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) { return nullptr; }
_TsSys* _TsChild(_TsSys*, TsFunc, s32) { return nullptr; }
void TsDoneOne(_TsSys*) {}
void ruv_photo_data_init(s32) {}
