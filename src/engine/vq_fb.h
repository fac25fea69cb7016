// Screen fade, cross-fade from a stored picture, and saved screens. The
// fades are program-list cells: one step per control pass, one draw a frame.
#pragma once
#include "engine/s_system.h"
#include "base/types.h"

struct _PRIM_LIST;

enum : s32 {
  FADE_WHITE = 0x1,
  FADE_IN = 0x4,        // the cover goes from opaque to clear
  FADE_OUT = 0x8,       // the cover goes from clear to opaque
  FADE_END = 0x100,     // set by the fade itself
  FADE_GAME = 0x10000,  // also cover the game picture in PostEffectPrim
  FADE_PLIST = 0x20000, // only tells requests apart
  FADE_SMOOTH = 0x40000,       // continue from the level reached
  FADE_WHITE_UNDER = 0x80000,  // an opaque white screen under the black cover
};
inline constexpr s32 kFadeSame = 0xB000C;   // requests agreeing in these bits are the same fade
inline constexpr s32 kFadeFull = 0x800000;  // alpha of a finished fade

struct _FADE_ENV {
  _PRG_ENTRY cell;
  s32 mode;
  s32 alpha;  // progress 0 .. kFadeFull
  s32 da;     // progress per step
  s32 frame;  // steps left
  _PRIM_LIST* plist;
};

struct _CROSS_FADE {
  _PRG_ENTRY cell;
  s32 frame;  // steps left
  s32 delay;  // < 0 holds the fade; > 0 frames before it starts
  s32 a;      // alpha x 4096
  s32 da;
  u8 argb[4];
};

extern _FADE_ENV* FadeEnv;
extern void* ScreenSaveBuf;  // 640 x 480 RGBA8, allocated by the caller that saves

_FADE_ENV* FadeSet(s32 mode, s32 frame);
s32 IsFadeEnd();
void FadePlist(_PRIM_LIST* list);
// The cover the fade draws now (0 clear .. 255 opaque).
s32 fade_cover(const _FADE_ENV* f);
_CROSS_FADE* CrossFade(s32 frame, s32 delay, f32 start, f32 end);

void SaveScreen();
void SaveScreenEx(void* buf);
// Between frames (after PktSend, before the next PktSwap): the copy goes
// straight behind the lists just sent, so it holds that frame's finished
// picture. A list entry made there would be dropped by the swap.
void SaveSentScreenEx(void* buf);
void DrawStoreScreen(_PRIM_LIST* prim, s32 a, s32 b, s32 c, u32 colour, s32 d, void* tex);
