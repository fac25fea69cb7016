// Video set-up and frame pacing.
#pragma once
#include "base/types.h"
#include "sdk/vi.h"

extern GXRenderModeObj* Rmode;
extern GXRenderModeObj Rmodeobj;
extern void* DemoFrameBuffer1;
extern void* DemoFrameBuffer2;
extern void* DemoCurrentBuffer;
extern void* DemoFifoBuffer;
extern u32 allocatedFrameBufferSize;
extern u8 DemoFirstFrame;
extern s32 vi_progressive_wait;  // ms to wait after switching to progressive scan
extern s32 _CPU_TIME;            // ticks from the last frame end to this frame's end
extern u32 g_vcount;             // retrace count at the last frame end

void DEMOInit_Real(const GXRenderModeObj* mode);
void DEMOSetRenderMode(const GXRenderModeObj* mode);
void DEMOInitGX();
void DEMOBeforeRender();
// Frame end: copy out, show, and pace to at least two retraces a frame.
void DEMODoneRender();
GXRenderModeObj* DEMOGetRenderModeObj();
// 2D screen spaces: orthographic projection, identity position matrix 0.
void DEMOInitCaption(s32 mode, s32 width, s32 height);
void DEMOSetupScrnSpc(s32 width, s32 height, f32 depth);
void DEMOSetupScrnSpc2(f32 top, f32 left, f32 right, f32 bottom, f32 depth);
// Pushes the processor's data cache out for the graphics processor.
void FlushCacheAll();
void* DEMOGetCurrentBuffer();
