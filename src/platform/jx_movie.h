// The movie service (jx_movie): one movie at a time, full screen or at a
// chosen centre, driven by the main loop every frame (tMOVIE_SwapCheck after
// the packet swap, tMOVIE_Update with the input read, tMOVIE_Decode after
// the control tasks, tMOVIE_Draw after the draw tasks). Main thread only.
#pragma once
#include "base/types.h"
#include "sdk/thp.h"

struct GXRenderModeObj;

extern GXRenderModeObj* tMOVIE_rmp;
extern s32 tMOVIE_frame_w, tMOVIE_frame_h;
extern THPVideoInfo tMOVIE_video_info;
extern THPAudioInfo tMOVIE_audio_info;
extern s32 tMOVIE_draw_x, tMOVIE_draw_y;
extern void* tMOVIE_buffer;
extern s32 tMOVIE_exist_flg, tMOVIE_play_flg, tMOVIE_first_flg, tMOVIE_loop_flg;
extern s32 tMOVIE_audio_track;
extern s32 tMOVIE_frame_type;
extern u32 tMOVIE_nodec_cnt[2];
extern s32 tMOVIE_frame;
extern s32 tMOVIE_end_frame;

void tMOVIE_Init();
void tMOVIE_Open(const char* name);
void tMOVIE_SetPos(s32 x, s32 y);
void tMOVIE_SetLoop(s32 on);
void tMOVIE_Start();
void tMOVIE_Stop();
void tMOVIE_Close();
s32 tMOVIE_IsPlay();
void tMOVIE_SwapCheck();
void tMOVIE_Update();
void tMOVIE_Decode();
void tMOVIE_Draw();
