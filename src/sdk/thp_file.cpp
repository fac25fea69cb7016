// Readers of the movie container (sdk/thp.h, docs/formats/movie.md).
#include <cstring>
#include "base/byte_order.h"
#include "sdk/thp.h"

namespace {
// Rounds up to a multiple of 32: 33 becomes 64, 64 stays 64. It works in 64 bits so that a size
// near 4 GiB does not wrap to a small one.
u64 round32(u64 n) { return (n + 31) & ~u64{31}; }
}  // namespace

THPHeader thp_read_header(const u8* head) {
  THPHeader h{};
  std::memcpy(h.magic, head, 4);
  // The eleven words after the magic, in file order. The null holds the place of frameRate, the
  // one float among them, at byte 16; the last word ends at byte 48.
  u32* words[] = {&h.version, &h.bufSize, &h.audioMaxSamples, nullptr, &h.numFrames, &h.firstFrameSize,
                  &h.movieDataSize, &h.compInfoDataOffsets, &h.offsetDataOffsets, &h.movieDataOffsets,
                  &h.finalFrameDataOffsets};
  for (u32 i = 0; i < 11; ++i) {
    if (words[i]) *words[i] = load_be32(head + 4 + 4 * i);
    else h.frameRate = load_bef32(head + 4 + 4 * i);
  }
  return h;
}

bool thp_check_header(const THPHeader& h, u64 file_size) {
  if (std::memcmp(h.magic, kThpMagic, 4) != 0 || h.version != kThpVersion) return false;
  if (h.numFrames == 0 || h.bufSize == 0 || h.firstFrameSize == 0 || h.firstFrameSize > h.bufSize) return false;
  // Offsets are widened before adding, so one near 0xFFFFFFFF cannot wrap round and pass.
  if (u64{h.compInfoDataOffsets} + kThpCompListSize > file_size) return false;
  if (u64{h.movieDataOffsets} + h.firstFrameSize > file_size) return false;
  if (h.offsetDataOffsets > file_size || h.finalFrameDataOffsets > file_size) return false;
  return true;
}

bool thp_read_components(const u8* list, const u8* rest, u64 rest_size, u32 max_w, u32 max_h,
                         THPFrameCompInfo* comp, THPVideoInfo* video, THPAudioInfo* audio, bool* has_audio) {
  THPFrameCompInfo c{};
  c.numComponents = load_be32(list);
  if (c.numComponents == 0 || c.numComponents > kThpMaxComponents) return false;
  std::memcpy(c.frameComp, list + 4, 16);
  THPVideoInfo v{};
  THPAudioInfo a{};
  bool seen_video = false, seen_audio = false;
  // Offset of the next record in `rest`. Records carry no tag, so a record is found only by
  // stepping over the ones before it: after a video record, audio starts at 12 and needs rest_size
  // of at least 28.
  u64 at = 0;
  for (u32 i = 0; i < c.numComponents; ++i) {
    const u8* r = rest + at;
    if (c.frameComp[i] == THP_VIDEO_COMP) {
      if (at + kThpVideoInfoSize > rest_size) return false;
      v = THPVideoInfo{load_be32(r), load_be32(r + 4), load_be32(r + 8)};
      if (v.xSize == 0 || v.ySize == 0 || v.xSize % 16 || v.ySize % 16 || v.xSize > max_w || v.ySize > max_h)
        return false;
      seen_video = true;
      at += kThpVideoInfoSize;
    } else if (c.frameComp[i] == THP_AUDIO_COMP) {
      if (at + kThpAudioInfoSize > rest_size) return false;
      a = THPAudioInfo{load_be32(r), load_be32(r + 4), load_be32(r + 8), load_be32(r + 12)};
      if ((a.sndChannels != 1 && a.sndChannels != 2) || a.sndFrequency != kThpAudioRate || a.sndNumTracks == 0)
        return false;
      seen_audio = true;
      at += kThpAudioInfoSize;
    } else {
      return false;
    }
  }
  // Audio alone is refused. The outputs are written only from here on, so a failed call leaves the
  // caller's structures untouched.
  if (!seen_video) return false;
  *comp = c;
  *video = v;
  *audio = seen_audio ? a : THPAudioInfo{};
  *has_audio = seen_audio;
  return true;
}

u32 thp_need_memory(const THPHeader& h, const THPVideoInfo& v, bool has_audio) {
  const u64 y = u64{v.xSize} * v.ySize, uv = y / 4;
  // Two sets of Y, U and V: at 640 x 480 that is 2 * (307200 + 2 * 76800) = 921600 bytes.
  u64 n = 2 * (round32(y) + 2 * round32(uv));
  n += kThpReadBuffers * round32(h.bufSize);
  // Four bytes a sample, room for 16-bit stereo, whatever the track's channel count.
  if (has_audio) n += kThpAudioBuffers * round32(u64{h.audioMaxSamples} * 4);
  n += kThpWorkSize;
  n = round32(n);
  return n > 0xFFFFFFFFu ? 0 : u32(n);
}

bool thp_frame_view(const u8* frame, u64 size, u32 num_components, THPFrameView* out) {
  if (num_components > kThpMaxComponents) return false;
  // Two size words, then one per component: with two components the data starts at byte 16.
  const u64 head = 8 + 4 * u64{num_components};
  if (size < head) return false;
  THPFrameView f{};
  f.next_size = load_be32(frame);
  u64 at = head;
  for (u32 i = 0; i < num_components; ++i) {
    const u32 n = load_be32(frame + 8 + 4 * i);
    if (at + n > size) return false;
    f.comp[i] = frame + at;
    f.comp_size[i] = n;
    at += n;
  }
  *out = f;
  return true;
}

bool thp_audio_track(const u8* comp, u64 size, u32 channels, u32 track, u32 max_samples, const u8** samples,
                     u32* count) {
  u64 at = 0;
  // Blocks lie end to end, so the earlier ones are stepped over: 100 stereo samples take 4 + 400
  // bytes. Each step moves on by at least 4, so a track that is not there ends at the size check.
  for (u32 t = 0;; ++t) {
    if (at + 4 > size) return false;
    const u32 n = load_be32(comp + at);
    const u64 bytes = u64{n} * channels * 2;
    if (at + 4 + bytes > size) return false;
    if (t == track) {
      // The sample limit holds for the wanted track only; skipped blocks just have to fit.
      if (n > max_samples) return false;
      *samples = comp + at + 4;
      *count = n;
      return true;
    }
    at += 4 + bytes;
  }
}
