// The streaming movie player (THPSimple): a movie read through the engine's
// file layer into ten read buffers, decoded into a double-buffered set of
// Y, U, V planes, its sound mixed into the host mixer's output. See
// docs/formats/movie.md for the container and what is checked.
//
// Main thread, except the disc completion (__THPSimpleDVDCallback) and the
// mix step (THPAudioMixCallback, the audio renderer's thread), which share
// thp_audio_lock with the main thread's changes of the audio buffers and
// volume fields.
#pragma once
#include <mutex>
#include "base/types.h"
#include "sdk/thp.h"

struct _FS_FILE;
struct DVDFileInfo;
struct GXRenderModeObj;

struct THPReadBuffer {
  u8* ptr;
  s32 frameNumber;
  s32 isValid;
};
struct THPTextureSet {
  u8* ytexture;
  u8* utexture;
  u8* vtexture;
  s32 frameNumber;
};
struct THPAudioBuffer {
  s16* buffer;     // stereo frames
  s16* curPtr;
  u32 validSample;
};

struct SimpleControl {
  _FS_FILE* fileInfo;
  THPHeader header;
  THPFrameCompInfo compInfo;
  THPVideoInfo videoInfo;
  THPAudioInfo audioInfo;
  void* thpWork;
  s32 open;
  s32 preFetchState;
  s32 audioState;
  s32 loop;
  s32 audioExist;
  s32 curOffset;
  s32 dvdError;
  s32 readProgress;
  s32 nextDecodeIndex;
  s32 readIndex;
  s32 readSize;
  s32 totalReadFrame;
  f32 curVolume;
  f32 targetVolume;
  f32 deltaVolume;
  s32 rampCount;
  THPReadBuffer readBuffer[kThpReadBuffers];
  THPTextureSet textureSet;
  THPAudioBuffer audioBuffer[kThpAudioBuffers];
  s32 audioDecodeIndex;
  s32 audioOutputIndex;
  void* read_buf;
  u64 file_size;   // ours: every offset is checked against it
};

extern SimpleControl SimpleControl_;
extern THPTextureSet THP_db_textureSet[2];
extern s32 THP_db_elv[2];       // 0 free, 1 decoded, 2 drawn
extern s32 THP_db_write_no;
extern s16 SoundBuffer[2][kThpMixFrames * 2];
extern s32 SoundBufferIndex;
extern u16 VolumeTable[128];
extern s32 AudioSystem;
extern std::mutex thp_audio_lock;

s32 THPSimpleInit(s32 audioSystem);
void THPSimpleQuit();
s32 THPSimpleOpen(const char* fileName);
s32 THPSimpleClose();
u32 THPSimpleCalcNeedMemory();
s32 THPSimpleSetBuffer(void* buffer);
s32 THPSimplePreLoad(s32 loop);
void THPSimpleAudioStart();
void THPSimpleAudioStop();
s32 THPSimpleLoadStop();
s32 THPSimpleDecode(s32 audioTrack);
s32 THPSimpleDrawCurrentFrame(const GXRenderModeObj* rmode, s32 x, s32 y, s32 polygonW, s32 polygonH);
s32 THPSimpleGetVideoInfo(THPVideoInfo* out);
s32 THPSimpleGetAudioInfo(THPAudioInfo* out);
u32 THPSimpleGetTotalFrame();
s32 THPSimpleSetVolume(s32 vol, s32 time);
s32 THP_GetDbElvWrite();
s32 THP_GetDbFrameNoDraw();
void THP_SwapDoublBuffer();
// Ours: the YUV drawing (three I8 textures, TEV stages doing BT.601).
void THPGXYuv2RgbSetup(const GXRenderModeObj* rmode);
void THPGXYuv2RgbDraw(u8* y, u8* u, u8* v, s16 x, s16 top, s16 w, s16 h, s16 polygonW, s16 polygonH);
void THPGXRestore();
void __THPSimpleDVDCallback(s32 result, DVDFileInfo* file);
// The mix step: adds the movie's sound to a block of stereo frames.
void THPAudioMixCallback(s16* block, u32 frames);
