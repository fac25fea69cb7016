// The streaming movie player (platform/thp_simple.h).
#include "platform/thp_simple.h"
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "sdk/host_mixer.h"
#include "base/trace.h"
#include "platform/jx_fsys.h"
#include "sdk/dvd.h"

// Plays a movie by streaming frames from disc through a ring of read buffers into two picture sets
// and a ring of audio buffers. After THPSimpleInit the calls go open, set buffer, preload, then
// decode repeatedly, while the mixer pulls sound through THPAudioMixCallback. A finished read
// starts the next until the ring is full, and THPSimpleDecode restarts reading when it frees a
// buffer. To end, stop the audio, then the loading, then close; the later two refuse while an
// earlier step is still to be done. SimpleControl_ holds the shared state, and thp_audio_lock
// guards what the mixer shares.
SimpleControl SimpleControl_;
THPTextureSet THP_db_textureSet[2];
// Level of each picture set: 0 may be filled, 1 decoded, 2 drawn at least once.
s32 THP_db_elv[2];
s32 THP_db_write_no;
s16 SoundBuffer[2][kThpMixFrames * 2];
s32 SoundBufferIndex;
u16 VolumeTable[128];
s32 AudioSystem;
std::mutex thp_audio_lock;

namespace {
SimpleControl& C = SimpleControl_;
bool g_init;
u32 g_frame_size[kThpReadBuffers];  // bytes read into each read buffer
// The refill's own record of the open file on the disc, so that its reads
// never share a command block with the file layer's; g_expect is set while
// a completion is awaited (a cancelled read's late answer is ignored), and
// g_in_flight from the start of a read until its completion, cancelled or
// not, has arrived.
DVDFileInfo g_dvd;
bool g_expect;
bool g_in_flight;
// The open movie's decompressor: made by the open, kept until the close.
ThpDecoder* g_decoder;

void drop_decoder() {
  thp_decoder_destroy(g_decoder);
  g_decoder = nullptr;
}

u8* round_up(u8* p, u64 n) { return p + ((n + 31) & ~u64{31}); }

// One read through the file layer, waited for frame by frame (tasks only;
// without the file-system thread the wait runs its turns).
bool read_wait(_FS_FILE* fp, u32 offset, void* buf, u32 size) {
  FsSeek(fp, s32(offset), 0);
  if (FsReadReply(fp, buf, s32(size), nullptr) != s32(size)) return false;
  while (fp->ncmd > 0) fs_task_wait();
  // A read that ends short counts as a failure, so callers may rely on the whole range being
  // there.
  return fp->err == 0 && fp->read_size == s32(size);
}

// The counters after a frame has arrived in buffer readIndex.
void frame_arrived() {
  THPReadBuffer& b = C.readBuffer[C.readIndex];
  // Each frame begins with the size of the next one, so this frame's size must be saved and added
  // to the offset before readSize is overwritten.
  g_frame_size[C.readIndex] = u32(C.readSize);
  b.frameNumber = C.totalReadFrame;
  b.isValid = 1;
  C.curOffset += C.readSize;
  C.readSize = s32(load_be32(b.ptr));
  C.readIndex = (C.readIndex + 1) % s32(kThpReadBuffers);
  C.totalReadFrame += 1;
}

// Past the last frame: back to the first when looping; false when reading stops.
bool wrap_or_stop(bool loop) {
  if (C.totalReadFrame <= s32(C.header.numFrames) - 1) return true;
  if (!loop) return false;
  C.curOffset = s32(C.header.movieDataOffsets);
  C.readSize = s32(C.header.firstFrameSize);
  C.totalReadFrame = 0;
  return true;
}

// The next frame's read must fit its buffer and the file.
bool read_fits() {
  // The sign tests guard the casts, and the 64-bit sum cannot wrap. The size came from the file,
  // so a bad one must be caught before it overruns a buffer.
  return C.readSize > 0 && u32(C.readSize) <= C.header.bufSize && C.curOffset >= 0 &&
         u64(u32(C.curOffset)) + u32(C.readSize) <= C.file_size;
}

// Starts the asynchronous read of the next frame into buffer readIndex when
// it is free and nothing stops reading.
void refill() {
  // A buffer that is still valid here means the ring is full. One read runs at a time, and
  // preFetchState holds reading back until the preload is done.
  if (C.readBuffer[C.readIndex].isValid || C.readProgress || C.dvdError || !C.preFetchState) return;
  if (!wrap_or_stop(C.loop != 0)) return;
  if (!read_fits()) {
    C.dvdError = 1;
    debug_print_addf("movie: frame %d of %d bytes does not fit; reading stops", C.totalReadFrame, C.readSize);
    return;
  }
  // Set before the call, since a completion may arrive before it returns and the callback tests
  // and clears these flags.
  C.readProgress = 1;
  g_expect = g_in_flight = true;
  if (!DVDReadAsyncPrio(&g_dvd, C.readBuffer[C.readIndex].ptr, C.readSize, C.curOffset, __THPSimpleDVDCallback, 2)) {
    g_expect = g_in_flight = false;
    C.readProgress = 0;
    C.dvdError = 1;
  }
}

// Copies one track's block into the next audio buffer as stereo frames.
void decode_audio(const u8* comp, u32 size, s32 track) {
  THPAudioBuffer& a = C.audioBuffer[C.audioDecodeIndex];
  const u8* pcm;
  u32 n;
  if (!thp_audio_track(comp, size, C.audioInfo.sndChannels, u32(track), C.header.audioMaxSamples, &pcm, &n)) {
    debug_print_addf("movie: audio block of frame dropped");
    return;
  }
  const u32 ch = C.audioInfo.sndChannels;
  for (u32 i = 0; i < n; ++i) {
    // Samples are big-endian; mono is copied to both sides because the mixer reads pairs.
    const s16 l = s16(load_be16(pcm + 2 * (i * ch)));
    a.buffer[2 * i] = l;
    a.buffer[2 * i + 1] = ch == 2 ? s16(load_be16(pcm + 2 * (i * ch + 1))) : l;
  }
  // The samples are written outside the lock, as the mixer skips a buffer whose validSample is 0;
  // only publishing the count needs it.
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  a.curPtr = a.buffer;
  a.validSample = n;
  C.audioDecodeIndex = (C.audioDecodeIndex + 1) % s32(kThpAudioBuffers);
}

void reset_sets() {
  for (s32 i = 0; i < 2; ++i) {
    THP_db_elv[i] = 0;
    THP_db_textureSet[i].frameNumber = -1;
  }
}
}  // namespace

s32 THPSimpleInit(s32 audioSystem) {
  {
    std::lock_guard<std::mutex> lk(thp_audio_lock);
    C = SimpleControl{};
  }
  std::memset(THP_db_textureSet, 0, sizeof THP_db_textureSet);
  reset_sets();
  THP_db_write_no = 0;
  // A square curve in 15-bit fixed point, 16129 being 127 squared: 127 gives 32768 (full level)
  // and 64 gives 8321. The largest product, 528515072, fits 32 bits.
  for (u32 i = 0; i < 128; ++i) VolumeTable[i] = u16(32768u * i * i / 16129u);
  AudioSystem = audioSystem;
  std::memset(SoundBuffer, 0, sizeof SoundBuffer);
  SoundBufferIndex = 0;
  // The host mixer plays the library's voices first, then this step.
  audio_mixer_set_post_mix(THPAudioMixCallback);
  g_init = true;
  return 1;
}

void THPSimpleQuit() {
  audio_mixer_set_post_mix(nullptr);
  drop_decoder();
  g_init = false;
}

s32 THPSimpleOpen(const char* fileName) {
  if (!g_init || C.open) return 0;
  C.videoInfo = THPVideoInfo{};
  C.audioInfo = THPAudioInfo{};
  THP_db_write_no = 1;
  THP_db_elv[0] = THP_db_elv[1] = 0;
  _FS_FILE* fp = FsOpen(fileName, FS_OPEN_STREAM | FS_OPEN_QUIET);
  if (!fp) return 0;
  auto fail = [&] {
    drop_decoder();
    FsClose(fp);
    return 0;
  };
  alignas(32) static u8 head[kThpHeaderRead];
  // Disc reads move whole 32-byte units: room for the last one.
  alignas(32) static u8 comp[(kThpCompListSize + kThpMaxComponents * kThpAudioInfoSize + 31) & ~31u];
  if (fp->fsize < kThpHeaderRead || !read_wait(fp, 0, head, kThpHeaderRead)) return fail();
  const THPHeader h = thp_read_header(head);
  if (!thp_check_header(h, fp->fsize)) return fail();
  // A short file may end before the largest possible component block, so the read is cut to what
  // is left.
  const u32 rest = u32(std::min<u64>(kThpCompListSize + kThpMaxComponents * kThpAudioInfoSize,
                                     u64{fp->fsize} - h.compInfoDataOffsets));
  bool has_audio = false;
  if (!read_wait(fp, h.compInfoDataOffsets, comp, rest) ||
      !thp_read_components(comp, comp + kThpCompListSize, rest - kThpCompListSize, 640, 480, &C.compInfo,
                           &C.videoInfo, &C.audioInfo, &has_audio) ||
      thp_need_memory(h, C.videoInfo, has_audio) == 0)
    return fail();
  drop_decoder();  // a previous player's, left by a test's restart
  g_decoder = thp_decoder_create();
  if (!g_decoder || (fp->fs_type == 1 && !DVDFastOpen(fp->file_info.entry, &g_dvd))) return fail();
  C.fileInfo = fp;
  C.file_size = fp->fsize;
  C.header = h;
  C.audioExist = has_audio ? 1 : 0;
  C.curOffset = s32(h.movieDataOffsets);
  C.readSize = s32(h.firstFrameSize);
  C.nextDecodeIndex = C.readIndex = C.totalReadFrame = 0;
  C.audioDecodeIndex = C.audioOutputIndex = 0;
  C.dvdError = C.readProgress = C.preFetchState = C.audioState = C.loop = 0;
  C.curVolume = C.targetVolume = 127.0f;
  C.rampCount = 0;
  C.textureSet.frameNumber = -1;
  THP_db_textureSet[0].frameNumber = THP_db_textureSet[1].frameNumber = -1;
  // Set only after the other fields hold the new movie, since decoding, mixing and the getters
  // test it.
  C.open = 1;
  return 1;
}

s32 THPSimpleClose() {
  if (!C.open || C.preFetchState || C.audioState || C.readProgress) return 0;
  C.open = 0;
  drop_decoder();
  if (C.fileInfo->fs_type == 1) DVDClose(&g_dvd);
  FsClose(C.fileInfo);
  C.fileInfo = nullptr;
  return 1;
}

u32 THPSimpleCalcNeedMemory() { return C.open ? thp_need_memory(C.header, C.videoInfo, C.audioExist != 0) : 0; }

s32 THPSimpleSetBuffer(void* buffer) {
  if (!C.open || C.preFetchState || !buffer) return 0;
  u8* p = static_cast<u8*>(buffer);
  // A 640 x 480 movie takes 307200 bytes for Y and 76800 each for U and V. The block, of the size
  // THPSimpleCalcNeedMemory gives, is cut up in order: picture sets, read buffers, audio buffers,
  // work area. The player does not free it.
  const u64 ysize = u64{C.videoInfo.xSize} * C.videoInfo.ySize, uvsize = ysize / 4;
  for (THPTextureSet& t : THP_db_textureSet) {
    t.ytexture = p, p = round_up(p, ysize);
    t.utexture = p, p = round_up(p, uvsize);
    t.vtexture = p, p = round_up(p, uvsize);
  }
  for (THPReadBuffer& b : C.readBuffer) b = THPReadBuffer{p, -1, 0}, p = round_up(p, C.header.bufSize);
  if (C.audioExist)
    for (THPAudioBuffer& a : C.audioBuffer) {
      a = THPAudioBuffer{reinterpret_cast<s16*>(p), reinterpret_cast<s16*>(p), 0};
      p = round_up(p, u64{C.header.audioMaxSamples} * 4);
    }
  C.thpWork = p;
  C.textureSet = THP_db_textureSet[THP_db_write_no];
  return 1;
}

s32 THPSimplePreLoad(s32 loop) {
  if (!C.open || C.preFetchState || !C.readBuffer[0].ptr) return 0;
  // A looping movie fills the whole ring even if it is shorter, because the reads wrap to the
  // first frame.
  const u32 n = loop ? kThpReadBuffers : std::min(kThpReadBuffers, C.header.numFrames);
  for (u32 i = 0; i < n; ++i) {
    if (!read_fits() || !read_wait(C.fileInfo, u32(C.curOffset), C.readBuffer[C.readIndex].ptr, u32(C.readSize))) {
      C.dvdError = 1;
      return 0;
    }
    frame_arrived();
    wrap_or_stop(loop != 0);
  }
  C.loop = loop;
  C.preFetchState = 1;
  return 1;
}

void THPSimpleAudioStart() {
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  C.audioState = 1;
}

void THPSimpleAudioStop() {
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  C.audioState = 0;
}

s32 THPSimpleLoadStop() {
  if (!C.open || C.audioState) return 0;
  C.preFetchState = 0;
  if (C.readProgress) {
    // Cleared first, so that the late completion only lowers g_in_flight and moves no index.
    g_expect = false;
    DVDCancelAsync(&g_dvd.cb);
    // A cancel stops the transfer only between pieces: the read buffers may
    // be freed or refilled once the read has ended.
    while (g_in_flight) fs_task_wait();
    C.readProgress = 0;
  }
  for (THPReadBuffer& b : C.readBuffer) b.isValid = 0, b.frameNumber = -1;
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  for (THPAudioBuffer& a : C.audioBuffer) a.validSample = 0, a.curPtr = a.buffer;
  C.textureSet.frameNumber = -1;
  // Reading goes back to the first frame, so a new preload can start the movie over without
  // reopening it.
  C.curOffset = s32(C.header.movieDataOffsets);
  C.readSize = s32(C.header.firstFrameSize);
  C.nextDecodeIndex = C.readIndex = C.totalReadFrame = 0;
  C.audioDecodeIndex = C.audioOutputIndex = 0;
  C.dvdError = 0;
  C.curVolume = C.targetVolume;
  C.rampCount = 0;
  return 1;
}

s32 THPSimpleDecode(s32 audioTrack) {
  THPReadBuffer& b = C.readBuffer[C.nextDecodeIndex];
  // Nonzero results leave the frame in its buffer for another try: 1 picture not decoded, 2
  // nothing to decode, 3 audio ring full, 4 no such track.
  if (!C.open || !b.isValid) return 2;
  THPFrameView fv;
  const bool whole = thp_frame_view(b.ptr, g_frame_size[C.nextDecodeIndex], C.compInfo.numComponents, &fv);
  for (u32 i = 0; i < C.compInfo.numComponents; ++i) {
    if (C.compInfo.frameComp[i] == THP_VIDEO_COMP) {
      const s32 w = THP_db_write_no;
      // While the write set still holds a picture, this frame's picture is skipped but its sound
      // is still decoded, so audio does not stall behind drawing.
      if (THP_db_elv[w] != 0) continue;
      THPTextureSet& t = THP_db_textureSet[w];
      if (!whole || !thp_decode_video(g_decoder, fv.comp[i], fv.comp_size[i], C.videoInfo.xSize, C.videoInfo.ySize,
                                      t.ytexture, t.utexture, t.vtexture, true))
        return 1;
      THP_db_elv[w] = 1;
      t.frameNumber = b.frameNumber;
      C.textureSet = t;
    } else if (C.audioExist) {
      if (audioTrack < 0 || u32(audioTrack) >= C.audioInfo.sndNumTracks) return 4;
      if (C.audioBuffer[C.audioDecodeIndex].validSample) return 3;
      if (whole) decode_audio(fv.comp[i], fv.comp_size[i], audioTrack);
    }
  }
  // The buffer must be freed before the refill, which may be waiting for exactly this one.
  b.isValid = 0;
  C.nextDecodeIndex = (C.nextDecodeIndex + 1) % s32(kThpReadBuffers);
  refill();
  return 0;
}

void __THPSimpleDVDCallback(s32 result, DVDFileInfo* file) {
  if (file != &g_dvd) return;
  // Lowered even for a cancelled read, as THPSimpleLoadStop waits on it.
  g_in_flight = false;
  if (!g_expect) return;
  g_expect = false;
  if (result == -1) {
    C.readProgress = 0;
    C.dvdError = 1;
    return;
  }
  C.readProgress = 0;
  if (result == -3) return;
  frame_arrived();
  refill();
}

s32 THPSimpleGetVideoInfo(THPVideoInfo* out) {
  if (!C.open || !out) return 0;
  *out = C.videoInfo;
  return 1;
}

s32 THPSimpleGetAudioInfo(THPAudioInfo* out) {
  if (!C.open || !out) return 0;
  *out = C.audioInfo;
  return 1;
}

u32 THPSimpleGetTotalFrame() { return C.open ? C.header.numFrames : 0; }

s32 THPSimpleSetVolume(s32 vol, s32 time) {
  if (!C.open || !C.audioExist) return 0;
  vol = std::clamp(vol, 0, 127);
  time = std::clamp(time, 0, 60000);
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  C.targetVolume = f32(vol);
  if (time > 0) {
    // The ramp is counted in output frames, and each step is an equal share: 127 down to 0 over N
    // frames adds -127 / N per frame.
    C.rampCount = time * s32(kThpAudioRate / 1000);
    C.deltaVolume = (C.targetVolume - C.curVolume) / f32(C.rampCount);
  } else {
    C.curVolume = C.targetVolume;
    C.rampCount = 0;
  }
  return 1;
}

s32 THP_GetDbElvWrite() { return THP_db_elv[THP_db_write_no]; }
s32 THP_GetDbFrameNoDraw() { return THP_db_textureSet[THP_db_write_no ^ 1].frameNumber; }

void THP_SwapDoublBuffer() {
  // Call after drawing: the new write set is emptied for the decoder, while the other keeps its
  // picture and level, ready to be drawn again.
  THP_db_write_no ^= 1;
  THP_db_elv[THP_db_write_no] = 0;
}

void THPAudioMixCallback(s16* block, u32 frames) {
  std::lock_guard<std::mutex> lk(thp_audio_lock);
  // Copies the block before the movie's sound is added, and no more than SoundBuffer can hold.
  std::memcpy(SoundBuffer[SoundBufferIndex], block, std::min<u32>(frames, kThpMixFrames) * 4);
  SoundBufferIndex ^= 1;
  if (!C.open || !C.audioState || !C.audioExist) return;
  for (u32 i = 0; i < frames; ++i) {
    if (C.rampCount) {
      --C.rampCount;
      C.curVolume += C.deltaVolume;
    } else {
      C.curVolume = C.targetVolume;
    }
    // A ramp can round past the table's ends.
    const s32 idx = std::clamp(s32(C.curVolume), 0, 127);
    const s32 att = VolumeTable[idx];
    THPAudioBuffer* a = &C.audioBuffer[C.audioOutputIndex];
    // With no samples ready the frame passes unchanged, though the volume ramp above has moved on.
    if (!a->validSample) continue;
    for (u32 ch = 0; ch < 2; ++ch) {
      // At volume 64 a sample of 10000 adds (8321 x 10000) >> 15 = 2539; the sum is clamped
      // because it can leave the 16-bit range.
      const s32 v = block[2 * i + ch] + ((att * a->curPtr[ch]) >> 15);
      block[2 * i + ch] = s16(std::clamp(v, -32768, 32767));
    }
    a->curPtr += 2;
    // A count of 0 also hands the buffer back to decode_audio.
    if (--a->validSample == 0) C.audioOutputIndex = (C.audioOutputIndex + 1) % s32(kThpAudioBuffers);
  }
}
