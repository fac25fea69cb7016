// What the game-state rules take of units the state fuzz targets leave out:
// no trace, no tasks, no portraits, a plain text conversion and the game's
// generator for float_rand.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/vq_msg.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"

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

// GameEnv made from base's save image with the input's three-byte patches
// (a 16-bit offset, wrapped into the image, and a byte), read back through
// the save reader.
inline void fuzz_game_env_patched(const _GAME_ENV& base, const uint8_t* data, size_t size) {
  static u8 image[GAME_ENV_SIZE];
  game_env_to_image(base, image);
  for (size_t i = 0; i + 3 <= size; i += 3) image[(data[i] | data[i + 1] << 8) % GAME_ENV_SIZE] = data[i + 2];
  game_env_from_image(image, GameEnv);
}
// No countdown clock: the scripts' timer calls find none.
void StartBattleTimer2(s32, s32, s32) {}
s32 PauseBattleTimer() { return -1; }
s32 DePauseBattleTimer() { return -1; }
s32 GetBattleTimer() { return -1; }
void EndBattleTimer2() {}
