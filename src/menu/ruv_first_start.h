// The first-start settings dialog that scene modules start (exported by
// name): FarstStartSetting starts it, null when one already runs; the scene
// then polls GetFarstStartSettingStat each frame until it is non-zero:
// 1 go on into the game, -1 go back. The result stays after the dialog has
// ended, until the next start (menu/ruv_49.cpp).
#pragma once
#include "base/types.h"

struct _TsSys;
extern _TsSys* FarstStartSettingWork;
extern s32 FarstStartSettingRetWork;
_TsSys* FarstStartSetting();
s32 GetFarstStartSettingStat();
