// Video interface stand-in: render modes, the display buffer shown next,
// black-out and the vertical retrace. The retrace is a periodic OS alarm at
// the field rate of the configured mode's TV format (50 Hz for PAL, 59.94 Hz
// for the others): with the OS's real clock (paced runs) it comes at that
// rate, with its virtual clock (unpaced runs, tests) at once when the game
// threads wait for it.
#pragma once
#include "base/types.h"
#include "sdk/sc.h"

// TV modes: format << 2 | scan (0 interlaced, 1 non-interlaced, 2 progressive).
enum : u32 {
  VI_TVMODE_NTSC_INT = 0,
  VI_TVMODE_NTSC_DS = 1,
  VI_TVMODE_NTSC_PROG = 2,
  VI_TVMODE_PAL_INT = 4,
  VI_TVMODE_MPAL_INT = 8,
  VI_TVMODE_EURGB60_INT = 20,
};
enum : u32 { VI_XFBMODE_SF = 0, VI_XFBMODE_DF = 1 };

struct GXRenderModeObj {
  u32 viTVmode;
  u16 fbWidth;
  u16 efbHeight;
  u16 xfbHeight;
  u16 viXOrigin;
  u16 viYOrigin;
  u16 viWidth;
  u16 viHeight;
  u32 xFBmode;
  u8 field_rendering;
  u8 aa;
  u8 sample_pattern[12][2];
  u8 vfilter[7];
};

// The presets the start-up chooses from.
extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480Prog;
extern GXRenderModeObj GXPal528IntDf;
extern GXRenderModeObj GXMpal480IntDf;
extern GXRenderModeObj GXEurgb60Hz480IntDf;

void VIInit();
void VIConfigure(const GXRenderModeObj* mode);
void VIConfigurePan(u16 x, u16 y, u16 w, u16 h);
void VISetNextFrameBuffer(void* fb);
void* VIGetNextFrameBuffer();
void* VIGetCurrentFrameBuffer();  // the buffer shown since the last flush
void VISetBlack(bool black);
bool VIGetBlack();
void VIFlush();
void VIWaitForRetrace();
u32 VIGetRetraceCount();
u32 VIGetNextField();  // 0 even, 1 odd: alternates every retrace
u32 VIGetTvFormat();
u32 VIGetScanMode();   // 0 interlaced, 1 non-interlaced, 2 progressive
u32 VIGetDTVStatus();  // 1 when a cable for progressive scan is present
// The start-up's preset adjusted for overscan (by hor and ver lines).
void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, u16 hor, u16 ver);
