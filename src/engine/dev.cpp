/*
 * Picks the video mode, sets up the graphics pipeline and shows finished frames through two
 * display buffers. DEMOInit_Real runs first: it settles Rmode, carves the FIFO and both buffers
 * from one block and primes the hardware. After that, DEMOBeforeRender opens a frame and
 * DEMODoneRender closes it by copying the picture into DemoCurrentBuffer, showing it, waiting for
 * retraces and switching to the other buffer. Rmode is read by nearly all of this, so it must be
 * set before the rest is used.
 */
#include "engine/dev.h"
#include "engine/frame_stubs.h"
#include "engine/vq_disp.h"
#include "engine/vq_pkt.h"
#include "engine/mainloop.h"
#include "engine/run_stop.h"
#include "engine/dev_alloc.h"
#include "base/trace.h"
#include "sdk/gx.h"
#include "sdk/host_if.h"
#include "sdk/mtx.h"
#include "sdk/os.h"

GXRenderModeObj* Rmode;
GXRenderModeObj Rmodeobj;
void* DemoFrameBuffer1;
void* DemoFrameBuffer2;
void* DemoCurrentBuffer;
void* DemoFifoBuffer;
u32 allocatedFrameBufferSize;
u8 DemoFirstFrame = 1;
s32 vi_progressive_wait;
s32 _CPU_TIME;
u32 g_vcount;

namespace {
constexpr u32 kFifoSize = 0x80000;
// Restarted after the retrace waits, so _CPU_TIME leaves out the time spent waiting for the
// screen.
OSTick g_last_tick;

// Orthographic projection, identity position matrix 0 made current.
void set_ortho(f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
  Mtx44 p;
  C_MTXOrtho(p, t, b, l, r, n, f);
  GXSetProjection(p, GX_ORTHOGRAPHIC);
  Mtx id;
  PSMTXIdentity(id);
  GXLoadPosMtxImm(id, GX_PNMTX0);
  GXSetCurrentMtx(GX_PNMTX0);
}

void set_copy_filter_from_mode() {
  GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, 1, Rmode->vfilter);
}

[[noreturn]] void demo_fatal(const char* unit, int line, const char* msg) {
  std::fprintf(stderr, "fatal: %s:%d: %s", unit, line, msg);
  gh_exit(GH_EXIT_FATAL);
}
}  // namespace

// A given mode is copied, so the caller's object may go away afterwards. With null, the TV format
// picks a preset. Both ways Rmode ends up pointing at Rmodeobj.
void DEMOSetRenderMode(const GXRenderModeObj* mode) {
  if (mode) {
    Rmodeobj = *mode;
    Rmode = &Rmodeobj;
    return;
  }
  const GXRenderModeObj* preset = nullptr;
  switch (VIGetTvFormat()) {
    case VI_NTSC:
      // Progressive output needs both the system setting and the DTV status; if either is off,
      // NTSC falls back to the interlaced preset.
      if (SCGetProgressiveMode() && VIGetDTVStatus()) {
        preset = &GXNtsc480Prog;
        vi_progressive_wait = VIGetScanMode() == 2 ? 0 : 1666;
      } else {
        preset = &GXNtsc480IntDf;
      }
      break;
    case VI_PAL: preset = &GXPal528IntDf; break;
    case VI_MPAL: preset = &GXMpal480IntDf; break;
    case VI_EURGB60: preset = &GXEurgb60Hz480IntDf; break;
    default: demo_fatal("DEMOInit", 209, "DEMOInit: invalid TV format\n");
  }
  // demo_fatal does not return, so preset is set here. The adjusted copy goes to Rmodeobj and the
  // shared preset stays unchanged.
  GXAdjustForOverscan(preset, &Rmodeobj, 0, 0);
  Rmode = &Rmodeobj;
}

// Rmode and both display buffers must be in place, since the two copies below write to the
// buffers.
void DEMOInitGX() {
  GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
  GXSetViewport(0, 0, Rmode->fbWidth, Rmode->efbHeight, 0, 1);
  GXSetScissor(0, 0, Rmode->fbWidth, Rmode->efbHeight);
  const f32 yscale = GXGetYScaleFactor(Rmode->efbHeight, Rmode->xfbHeight);
  GXSetDispCopySrc(0, 0, Rmode->fbWidth, Rmode->efbHeight);
  // The call returns how many lines the scaled copy writes, and the destination must be sized by
  // that. Equal heights of 480 give a factor of 1 and 480 lines.
  const u32 lines = GXSetDispCopyYScale(yscale);
  GXSetDispCopyDst(Rmode->fbWidth, static_cast<u16>(lines));
  set_copy_filter_from_mode();
  GXSetDispCopyGamma(GX_GM_1_0);
  // Antialiasing works only with the 16-bit colour and depth format.
  GXSetPixelFmt(Rmode->aa ? GX_PF_RGB565_Z16 : GX_PF_RGB8_Z24, 0);
  // The first copy clears the embedded frame buffer behind it, so the second one fills
  // DemoFrameBuffer1 with the clear colour. That is the buffer DEMOInit_Real shows first.
  GXCopyDisp(DemoFrameBuffer2, 1);
  GXCopyDisp(DemoFrameBuffer1, 1);
  GXSetMisc(GX_MT_DL_SAVE_CONTEXT, 0);
  GXSetClipMode(GX_CLIP_ENABLE);
  // Depth is compared after texturing, so pixels dropped by the alpha test leave no depth behind.
  GXSetZCompLoc(0);
  GXSetNumIndStages(0);
  for (u32 i = 0; i < 4; ++i) GXSetTevDirect(GXTevStageID(i));
  for (u32 i = 0; i < 3; ++i) GXSetTevColor(GXTevRegID(GX_TEVREG0 + i), GXColor{0, 0, 0, 0});
  GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
  // Tables 1 to 3 spread one colour channel over red, green and blue and keep alpha, so a stage
  // can read a single channel as grey.
  GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
  GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA);
  GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
  for (u32 i = 0; i < 16; ++i) GXSetTevSwapMode(GXTevStageID(i), GX_TEV_SWAP0, GX_TEV_SWAP0);
  GXSetZScaleOffset(1.0f, 0.0f);
}

void DEMOInit_Real(const GXRenderModeObj* mode) {
  VIInit();
  DEMOSetRenderMode(mode);
  // One block: the graphics FIFO, then the two display buffers (2 bytes a pixel).
  u32 fb = GH_ALIGN_UP(u32{Rmode->fbWidth}, 16u) * Rmode->xfbHeight * 2;
  // A mode 640 wide and 480 lines high needs 640 * 480 * 2 = 614400 bytes, already a multiple of
  // 32.
  allocatedFrameBufferSize = GH_ALIGN_UP(fb, 32u);
  auto* block = static_cast<u8*>(_OSAlloc(kFifoSize + 2 * allocatedFrameBufferSize));
  DemoFifoBuffer = block;
  DemoFrameBuffer1 = block + kFifoSize;
  DemoFrameBuffer2 = block + kFifoSize + allocatedFrameBufferSize;
  GXInit(DemoFifoBuffer, kFifoSize);
  DEMOInitGX();
  // The clearing copies must be finished before the video side is pointed at their result.
  GXDrawDone();
  VIConfigure(Rmode);
  VISetNextFrameBuffer(DemoFrameBuffer1);
  DemoCurrentBuffer = DemoFrameBuffer2;
  VIFlush();
  VIWaitForRetrace();
  if (Rmode->viTVmode & 1) VIWaitForRetrace();
  g_last_tick = OSGetTick();
}

namespace {
// Field rendering draws each field half a line apart: the projection of the
// even field starts 0.667 lines up.
f32 field_top() {
  return Rmode && Rmode->field_rendering && VIGetNextField() == 0 ? -0.667f : 0.0f;
}
}  // namespace

void DEMOSetupScrnSpc(s32 width, s32 height, f32 depth) {
  // Top is 0 and bottom is height, so y grows downwards. The negated far plane puts z from 0 to
  // depth in view.
  set_ortho(field_top(), static_cast<f32>(height), 0.0f, static_cast<f32>(width), 0.0f, -depth);
}

void DEMOSetupScrnSpc2(f32 top, f32 left, f32 right, f32 bottom, f32 depth) {
  set_ortho(top, bottom, left, right, 0.0f, -depth);
}

void DEMOInitCaption(s32, s32 width, s32 height) {
  DEMOSetupScrnSpc(width, height, 100.0f);
  // The caption font's 2D state. The font bitmap itself is not part of this
  // build (nothing prints captions); its texture matrix is: texel
  // coordinates over the 64 x 96 bitmap.
  GXSetZMode(1, GX_ALWAYS, 1);
  GXSetNumChans(0);
  Mtx font;
  PSMTXIdentity(font);
  // Scales texels to the 0 to 1 range: texel (32, 48) becomes (0.5, 0.5).
  font[0][0] = 1.0f / 64;
  font[1][1] = 1.0f / 96;
  GXLoadTexMtxImm(font, GX_TEXMTX0, GX_MTX2x4);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
  GXSetNumTevStages(1);
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
  GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
}

void DEMOBeforeRender() {
  GXSetViewport(0, field_top(), Rmode->fbWidth, Rmode->efbHeight, 0, 1);
  // Vertex and texture data may have been rewritten in memory since the last frame; stale cache
  // entries would draw the old contents.
  GXInvalidateVtxCache();
  GXInvalidateTexAll();
  DEMOInitCaption(2, 640, 480);
}

// This host's caches are coherent with what the renderer reads.
void FlushCacheAll() {}

void DEMODoneRender() {
  _CPU_TIME = OSDiffTick(OSGetTick(), g_last_tick);
  PktWaitDrawDone();
  set_copy_filter_from_mode();
  // The clear done by GXCopyDisp obeys the depth and colour write masks, so both are switched on
  // whatever the last draw left.
  GXSetZMode(1, GX_LEQUAL, 1);
  GXSetColorUpdate(1);
  const u32 bk = GetBkColor();
  // The background word is packed red first: 0x336699FF gives red 0x33, green 0x66, blue 0x99,
  // alpha 0xFF.
  GXSetCopyClear(GXColor{u8(bk >> 24), u8(bk >> 16), u8(bk >> 8), u8(bk)}, 0xFFFFFF);
  GXCopyDisp(DemoCurrentBuffer, 1);
  VISetNextFrameBuffer(DemoCurrentBuffer);
  if (DemoFirstFrame) {
    VISetBlack(false);
    DemoFirstFrame = 0;
  }
  // At least two retraces a frame: the one after the previous frame end,
  // then one more after the new buffer is flushed.
  BOOL level = OSDisableInterrupts();
  while (static_cast<s32>(VIGetRetraceCount() - (g_vcount + 1)) < 0) VIWaitForRetrace();
  VIFlush();
  VIWaitForRetrace();
  OSRestoreInterrupts(level);
  g_vcount = VIGetRetraceCount();
  ++FrameCount;
  // The buffer just put on screen is left alone while the next frame is copied into the other.
  DemoCurrentBuffer = DemoCurrentBuffer == DemoFrameBuffer1 ? DemoFrameBuffer2 : DemoFrameBuffer1;
  g_last_tick = OSGetTick();
  gh_trace("frame %u end count %u retrace %u", FrameCount2, FrameCount, g_vcount);
  // A closed window ends the run as the main loop's next frame allows.
  if (g_host_if.frame_show && !g_host_if.frame_show(nullptr, FrameCount2)) gh_request_stop("as the window was closed");
}

GXRenderModeObj* DEMOGetRenderModeObj() { return Rmode; }
void* DEMOGetCurrentBuffer() { return DemoCurrentBuffer; }
