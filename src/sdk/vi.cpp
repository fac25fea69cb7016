#include "sdk/vi.h"
#include "sdk/os.h"

namespace {
// Sample pattern of a non-anti-aliased mode: every sample at the pixel centre.
#define GH_VI_CENTRE {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}
constexpr u8 kFlickerFilter[7] = {8, 8, 10, 12, 10, 8, 8};
constexpr u8 kNoFilter[7] = {0, 0, 21, 22, 21, 0, 0};

GXRenderModeObj make_mode(u32 tv, u16 efb, u16 xfb, u16 vi_h, u16 y0, u32 xfbmode, const u8 (&vf)[7]) {
  GXRenderModeObj m{tv, 640, efb, xfb, 40, y0, 640, vi_h, xfbmode, 0, 0, {GH_VI_CENTRE}, {}};
  for (int i = 0; i < 7; ++i) m.vfilter[i] = vf[i];
  return m;
}

struct ViState {
  const GXRenderModeObj* mode = nullptr;
  void* next_fb = nullptr;
  void* cur_fb = nullptr;
  bool black = true, black_pending = true;
  volatile u32 retrace = 0;
  OSAlarm alarm;
  OSTime period = 0;  // of the armed retrace interrupt
  OSThreadQueue waiters;
} vi;

// Field rates in OS ticks: PAL 50 Hz, every other format 60000/1001 Hz.
constexpr OSTime kRetracePeriod = OS_TIMER_CLOCK * 1001 / 60000;
constexpr OSTime kRetracePeriodPal = OS_TIMER_CLOCK / 50;

OSTime retrace_period(const GXRenderModeObj* mode) {
  return mode && (mode->viTVmode >> 2) == VI_PAL ? kRetracePeriodPal : kRetracePeriod;
}

// The retrace interrupt: an OS alarm, so the OS clock decides when it comes
// (the host's clock in paced runs, at once in unpaced virtual-time runs).
void retrace_handler(OSAlarm*, OSContext*) {
  vi.retrace = vi.retrace + 1;
  OSWakeupThread(&vi.waiters);
}
}  // namespace

GXRenderModeObj GXNtsc480IntDf = make_mode(VI_TVMODE_NTSC_INT, 480, 480, 480, 0, VI_XFBMODE_DF, kFlickerFilter);
GXRenderModeObj GXNtsc480Prog = make_mode(VI_TVMODE_NTSC_PROG, 480, 480, 480, 0, VI_XFBMODE_SF, kNoFilter);
GXRenderModeObj GXPal528IntDf = make_mode(VI_TVMODE_PAL_INT, 528, 528, 528, 23, VI_XFBMODE_DF, kFlickerFilter);
GXRenderModeObj GXMpal480IntDf = make_mode(VI_TVMODE_MPAL_INT, 480, 480, 480, 0, VI_XFBMODE_DF, kFlickerFilter);
GXRenderModeObj GXEurgb60Hz480IntDf = make_mode(VI_TVMODE_EURGB60_INT, 480, 480, 480, 0, VI_XFBMODE_DF, kFlickerFilter);

namespace {
void arm_retrace(OSTime period) {
  OSCancelAlarm(&vi.alarm);  // armed by an earlier start-up or mode, if any
  OSCreateAlarm(&vi.alarm);
  vi.period = period;
  OSSetPeriodicAlarm(&vi.alarm, OSGetTime() + period, period, retrace_handler);
}
}  // namespace

void VIInit() {
  // The retrace count runs on from power-on; only the interrupt is re-armed.
  OSInitThreadQueue(&vi.waiters);
  arm_retrace(retrace_period(vi.mode));
}

// The retrace follows the TV format of the mode: a 50 Hz mode re-arms it.
void VIConfigure(const GXRenderModeObj* mode) {
  vi.mode = mode;
  if (retrace_period(mode) != vi.period) arm_retrace(retrace_period(mode));
}
void VIConfigurePan(u16, u16, u16, u16) {}
void VISetNextFrameBuffer(void* fb) { vi.next_fb = fb; }
void* VIGetNextFrameBuffer() { return vi.next_fb; }
void* VIGetCurrentFrameBuffer() { return vi.cur_fb; }
void VISetBlack(bool black) { vi.black_pending = black; }
bool VIGetBlack() { return vi.black; }

// The settings given since the last flush take effect at the next retrace;
// here they take effect at once, which no caller can tell apart.
void VIFlush() {
  vi.cur_fb = vi.next_fb;
  vi.black = vi.black_pending;
}

void VIWaitForRetrace() {
  if (!OSGetCurrentThread()) {
    // Outside game threads (unit tests of start-up code): nothing else can
    // run, so the retrace comes at once.
    vi.retrace = vi.retrace + 1;
    return;
  }
  BOOL level = OSDisableInterrupts();
  u32 count = vi.retrace;
  while (vi.retrace == count) OSSleepThread(&vi.waiters);
  OSRestoreInterrupts(level);
}

u32 VIGetRetraceCount() { return vi.retrace; }
u32 VIGetNextField() { return (vi.retrace + 1) & 1; }
u32 VIGetTvFormat() { return g_sc_settings.tv_format; }
u32 VIGetScanMode() { return vi.mode ? (vi.mode->viTVmode & 3) : 0; }
u32 VIGetDTVStatus() { return g_sc_settings.component_cable; }

void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, u16 hor, u16 ver) {
  *out = *in;
  out->fbWidth = static_cast<u16>(in->fbWidth - 2 * hor);
  out->efbHeight = static_cast<u16>(in->efbHeight - 2 * ver);
  out->xfbHeight = static_cast<u16>(in->xfbHeight - 2 * ver);
  out->viXOrigin = static_cast<u16>(in->viXOrigin + hor);
  out->viYOrigin = static_cast<u16>(in->viYOrigin + ver);
  out->viWidth = static_cast<u16>(in->viWidth - 2 * hor);
  out->viHeight = static_cast<u16>(in->viHeight - 2 * ver);
}
