#include "engine/vq_fb.h"
#include <algorithm>
#include "engine/dev.h"
#include "engine/vq_pkt.h"
#include "game/u_effect.h"
#include "base/trace.h"
#include "sdk/gx.h"

_FADE_ENV* FadeEnv;
void* ScreenSaveBuf;

namespace {
constexpr s32 kCrossFull = 524288;  // 128 x 4096
const _TEX_UV kScreenUv = {0, 0, 640, 480};

void fade_thread(void* addr, _PRG_CELL*) {
  auto* f = static_cast<_FADE_ENV*>(addr);
  f->alpha = std::clamp(f->alpha + f->da, 0, kFadeFull);
  if (f->da != 0 && --f->frame <= 0) f->mode |= FADE_END;
}

void fade_draw(void* addr, _PRG_CELL*) {
  auto* f = static_cast<_FADE_ENV*>(addr);
  const u32 cover = u32(fade_cover(f));
  if (f->mode & FADE_WHITE_UNDER) {
    SquareDraw2D(0, 0, 640, 480, 0xFFFFFFFFu, f->plist, 0);
    SquareDraw2D(0, 0, 640, 480, cover, f->plist, 0);
  } else {
    SquareDraw2D(0, 0, 640, 480, (f->mode & FADE_WHITE) ? 0xFFFFFF00u | cover : cover, f->plist, 0);
    if (f->mode & FADE_GAME)
      SquareDraw2D(0, 0, 640, 480, (f->mode & FADE_WHITE) ? 0xFFFFFFFFu : 0x000000FFu, PostEffectPrim, 0);
  }
  // A finished fade in goes; a finished fade out keeps its cover until the next FadeSet.
  if ((f->mode & FADE_END) && (f->mode & FADE_IN)) {
    FadeEnv = nullptr;
    DeletePrgList(&f->cell);
  }
}

void cross_fade_thread(void* addr, _PRG_CELL*) {
  auto* c = static_cast<_CROSS_FADE*>(addr);
  if (c->delay < 0) return;
  if (c->delay > 0) {
    --c->delay;
    return;
  }
  if (c->frame <= 0) {
    DeletePrgList(&c->cell);
    return;
  }
  c->a = std::clamp(c->a + c->da, 0, kCrossFull);
  --c->frame;
}

void cross_fade_draw(void* addr, _PRG_CELL*) {
  auto* c = static_cast<_CROSS_FADE*>(addr);
  const u32 colour = u32(c->argb[1]) << 24 | u32(c->argb[2]) << 16 | u32(c->argb[3]) << 8 | u32(c->a >> 12);
  TexImageDraw(ScreenPrim, ScreenSaveBuf, GX_TF_RGBA8, 640, 480, 0, 0, 640, 480, 0, colour, &kScreenUv, 0);
}
}  // namespace

s32 fade_cover(const _FADE_ENV* f) {
  if (!(f->mode & (FADE_IN | FADE_OUT))) return 0;
  s32 a = f->alpha >> 16;
  if (!(f->mode & FADE_IN)) a = 128 - a;
  return std::min(256 - 2 * a, 255);
}

_FADE_ENV* FadeSet(s32 mode, s32 frame) {
  _FADE_ENV* f = FadeEnv;
  bool smooth = false;
  s32 was = 0;
  if (f) {
    if ((f->mode & kFadeSame) == (mode & kFadeSame)) return f;
    smooth = (mode & FADE_SMOOTH) != 0;
    was = f->mode;
  } else {
    f = reinterpret_cast<_FADE_ENV*>(EntryPrgList(CtrlGrpTbl[0], fade_thread, sizeof(_FADE_ENV)));
    if (!f) return nullptr;
    SetDrawPrgList(&gSystemGrp[PRG_DRAW0 + 2], fade_draw, &f->cell);
    FadeEnv = f;
  }
  f->da = kFadeFull / std::max(frame, 1);
  if (!smooth) {
    f->alpha = f->da;  // the first step is already taken
  } else if ((mode ^ was) & FADE_IN) {
    // Turning round: the progress runs the other way, so the cover reached
    // stays where it is.
    f->alpha = kFadeFull - f->alpha;
  }
  f->frame = frame;
  f->mode = mode;
  f->plist = ScreenPrim;
  return f;
}

s32 IsFadeEnd() { return FadeEnv ? FadeEnv->mode & FADE_END : 1; }

void FadePlist(_PRIM_LIST* list) {
  if (FadeEnv) FadeEnv->plist = list;
}

_CROSS_FADE* CrossFade(s32 frame, s32 delay, f32 start, f32 end) {
  auto* c = reinterpret_cast<_CROSS_FADE*>(EntryPrgList(CtrlGrpTbl[3], cross_fade_thread, sizeof(_CROSS_FADE)));
  if (!c) return nullptr;
  SetDrawPrgList(&gSystemGrp[PRG_DRAW0 + 1], cross_fade_draw, &c->cell);
  // A count of 0 or less is one step (it divides the change).
  frame = std::max(frame, 1);
  c->frame = frame;
  c->delay = delay;
  c->a = f2i_sat(4096.0f * start);
  c->da = f2i_sat(4096.0f * (end - start)) / frame;
  c->argb[0] = c->argb[1] = c->argb[2] = c->argb[3] = 255;
  return c;
}

void SaveScreen() { SaveScreenEx(ScreenSaveBuf); }

namespace {
// The copy of the picture into buf, recorded wherever GX records now.
void record_screen_copy(void* buf) {
  if (Rmode) GXSetCopyFilter(1, Rmode->sample_pattern, 0, Rmode->vfilter);
  BeginDisplay2D();
  GXSetTexCopySrc(0, 0, 640, 480);
  GXSetTexCopyDst(640, 480, GX_TF_RGBA8, 0);
  GXCopyTex(buf, 0);
  EndDisplay2D();
  if (Rmode) GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
}
}  // namespace

void SaveScreenEx(void* buf) {
  BeginDisplayList2();
  record_screen_copy(buf);
  EndDisplayList2(FBPrim, 0);
  gh_trace("screen saved");
}

void SaveSentScreenEx(void* buf) {
  record_screen_copy(buf);
  gh_trace("screen saved");
}

void DrawStoreScreen(_PRIM_LIST* prim, s32, s32, s32, u32 colour, s32, void* tex) {
  TexImageDraw(prim, tex, GX_TF_RGBA8, 640, 480, 0, 0, 640, 480, 0, colour, &kScreenUv, 0);
}
