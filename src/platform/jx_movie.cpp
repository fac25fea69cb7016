// The movie service (platform/jx_movie.h) over the player (thp_simple.h).
#include "platform/jx_movie.h"
#include "engine/dev.h"
#include "engine/vq_alloc.h"
#include "base/trace.h"
#include "platform/thp_simple.h"
#include "sdk/db.h"
#include "sdk/vi.h"

// Plays one movie at a time by driving the THPSimple player from shared state. tMOVIE_Init takes
// the frame size that tMOVIE_Open needs to centre the picture, and tMOVIE_Open gives the player
// its buffer. tMOVIE_Start only raises flags; the per-frame calls then swap, start the sound,
// decode and draw, and do nothing while tMOVIE_play_flg is 0.
GXRenderModeObj* tMOVIE_rmp;
s32 tMOVIE_frame_w, tMOVIE_frame_h;
THPVideoInfo tMOVIE_video_info;
THPAudioInfo tMOVIE_audio_info;
s32 tMOVIE_draw_x, tMOVIE_draw_y;
void* tMOVIE_buffer;
s32 tMOVIE_exist_flg, tMOVIE_play_flg, tMOVIE_first_flg, tMOVIE_loop_flg;
s32 tMOVIE_audio_track = -1;
s32 tMOVIE_frame_type;
u32 tMOVIE_nodec_cnt[2];
s32 tMOVIE_frame;
s32 tMOVIE_end_frame;

namespace {
void stop_playing() {
  THPSimpleAudioStop();
  THPSimpleLoadStop();
  tMOVIE_play_flg = tMOVIE_first_flg = 0;
}
}  // namespace

void tMOVIE_Init() {
  THPSimpleInit(1);
  tMOVIE_rmp = Rmode ? Rmode : &Rmodeobj;
  tMOVIE_frame_w = tMOVIE_rmp->fbWidth ? tMOVIE_rmp->fbWidth : 640;
  tMOVIE_frame_h = tMOVIE_rmp->efbHeight ? tMOVIE_rmp->efbHeight : 480;
  tMOVIE_exist_flg = tMOVIE_play_flg = tMOVIE_first_flg = tMOVIE_loop_flg = 0;
  tMOVIE_audio_track = -1;
}

void tMOVIE_Open(const char* name) {
  if (tMOVIE_exist_flg) tMOVIE_Close();
  if (!THPSimpleOpen(name)) db_panic("jx_movie", __LINE__, "THPSimpleOpen fail");
  THPSimpleGetVideoInfo(&tMOVIE_video_info);
  THPSimpleGetAudioInfo(&tMOVIE_audio_info);
  tMOVIE_loop_flg = 0;
  // A 320-wide movie in a 640-wide frame starts at x = 160; a movie wider than the frame gets a
  // negative x.
  tMOVIE_draw_x = (tMOVIE_frame_w - s32(tMOVIE_video_info.xSize)) / 2;
  tMOVIE_draw_y = (tMOVIE_frame_h - s32(tMOVIE_video_info.ySize)) / 2;
  tMOVIE_buffer = _vq_malloc(THPSimpleCalcNeedMemory());
  if (!tMOVIE_buffer) db_panic("jx_movie", __LINE__, "Can't allocate the memory\n");
  // The player needs its buffer before the preload below can fill it.
  THPSimpleSetBuffer(tMOVIE_buffer);
  tMOVIE_exist_flg = 1;
  tMOVIE_frame = 0;
  tMOVIE_end_frame = s32(THPSimpleGetTotalFrame());
  if (!THPSimplePreLoad(1)) db_panic("jx_movie", __LINE__, "THPSimplePreLoad fail");
  gh_trace("movie open %s %ux%u frames %d", name, tMOVIE_video_info.xSize, tMOVIE_video_info.ySize,
           tMOVIE_end_frame);
}

// Call it after tMOVIE_Open, which sets the video size used here and puts the picture back in the
// middle.
void tMOVIE_SetPos(s32 x, s32 y) {
  tMOVIE_draw_x = x - s32(tMOVIE_video_info.xSize) / 2;
  tMOVIE_draw_y = y - s32(tMOVIE_video_info.ySize) / 2;
}

// tMOVIE_Open clears the flag, so set it after opening.
void tMOVIE_SetLoop(s32 on) { tMOVIE_loop_flg = on; }

void tMOVIE_Start() {
  tMOVIE_audio_track = 0;
  const u32 count = VIGetRetraceCount();
  tMOVIE_frame_type = s32(count & 1);
  // Both counts equal the current retrace, which holds back a swap until the next one.
  tMOVIE_nodec_cnt[0] = tMOVIE_nodec_cnt[1] = count;
  tMOVIE_play_flg = tMOVIE_first_flg = 1;
}

void tMOVIE_Stop() { stop_playing(); }

void tMOVIE_Close() {
  stop_playing();
  // Sound and loading are stopped and the player closed before the buffer they work in is freed.
  THPSimpleClose();
  if (tMOVIE_buffer) _vq_free(tMOVIE_buffer);
  tMOVIE_buffer = nullptr;
  tMOVIE_exist_flg = 0;
}

s32 tMOVIE_IsPlay() { return tMOVIE_play_flg; }

// The write set counts as decoded once it holds a picture, drawn or not:
// decoding and drawing both happen in one frame, so a set that had to be
// undrawn (state 1) at the next frame's start would never be swapped.
void tMOVIE_SwapCheck() {
  if (!tMOVIE_play_flg || THP_GetDbElvWrite() < 1) return;
  const u32 now = VIGetRetraceCount();
  // A picture drawn at retrace 100 stores 100 and 101, so the swap waits for 102 unless the
  // no-draw value is negative.
  if ((now != tMOVIE_nodec_cnt[0] && now != tMOVIE_nodec_cnt[1]) || THP_GetDbFrameNoDraw() < 0)
    THP_SwapDoublBuffer();
}

void tMOVIE_Update() {
  if (!tMOVIE_play_flg || tMOVIE_first_flg != 1) return;
  THPSimpleAudioStart();
  // Cleared so that the sound starts once per tMOVIE_Start.
  tMOVIE_first_flg = 0;
}

void tMOVIE_Decode() {
  if (!tMOVIE_play_flg || THP_GetDbElvWrite() != 0) return;
  if (THPSimpleDecode(tMOVIE_audio_track) == 1) db_panic("jx_movie", __LINE__, "Failed to decode video data");
}

void tMOVIE_Draw() {
  if (!tMOVIE_play_flg) return;
  const s32 n = THPSimpleDrawCurrentFrame(tMOVIE_rmp, tMOVIE_draw_x, tMOVIE_draw_y, s32(tMOVIE_video_info.xSize),
                                          s32(tMOVIE_video_info.ySize));
  // With no picture drawn, the hold counts and the frame number stay as they were.
  if (n < 0) return;
  const u32 count = VIGetRetraceCount();
  tMOVIE_nodec_cnt[0] = count;
  tMOVIE_nodec_cnt[1] = count + 1;
  tMOVIE_frame = n;
  gh_trace("movie frame %d retrace %u", n, count);
  // Frames count from 0, so a 300-frame movie ends once 299 is drawn. Only the play flag drops;
  // the buffer stays until tMOVIE_Close.
  if (n == tMOVIE_end_frame - 1 && !tMOVIE_loop_flg) tMOVIE_play_flg = 0;
}
