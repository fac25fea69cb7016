// Fuzzes the movie container as the player walks it: the header and the
// component records are checked as on opening, the block size computed,
// then up to ten frames are followed from the first (each by the size the
// previous one names, as the player reads them), their components split,
// the video decoded into planes (tiled, with one decompressor for the whole
// movie, as the player does: a failed frame must leave it usable) and every
// track's sound block taken, as the mix step would. The input is copied into
// a block of exactly its size, so ASan sees any read past it.
#include <cstdint>
#include <cstring>
#include <vector>
#include "sdk/thp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kThpHeaderRead) return 0;
  const std::vector<u8> f(data, data + size);
  const THPHeader h = thp_read_header(f.data());
  if (!thp_check_header(h, f.size())) return 0;
  const u64 list = h.compInfoDataOffsets;
  THPFrameCompInfo comp;
  THPVideoInfo video;
  THPAudioInfo audio;
  bool has_audio;
  if (!thp_read_components(f.data() + list, f.data() + list + kThpCompListSize, f.size() - list - kThpCompListSize,
                           640, 480, &comp, &video, &audio, &has_audio))
    return 0;
  if (thp_need_memory(h, video, has_audio) == 0) return 0;
  std::vector<u8> y(u64{video.xSize} * video.ySize), u(y.size() / 4), v(y.size() / 4);
  ThpDecoder* dec = thp_decoder_create();
  u64 at = h.movieDataOffsets, fsize = h.firstFrameSize;
  for (int n = 0; n < 10 && n < int(h.numFrames); ++n) {
    // The player's refill refuses these before it reads.
    if (fsize == 0 || fsize > h.bufSize || at + fsize > f.size()) break;
    const std::vector<u8> frame(f.begin() + at, f.begin() + at + fsize);
    THPFrameView fv;
    if (!thp_frame_view(frame.data(), frame.size(), comp.numComponents, &fv)) break;
    for (u32 c = 0; c < comp.numComponents; ++c) {
      if (fv.comp[c] < frame.data() || fv.comp[c] + fv.comp_size[c] > frame.data() + frame.size()) __builtin_trap();
      if (comp.frameComp[c] == THP_VIDEO_COMP) {
        thp_decode_video(dec, fv.comp[c], fv.comp_size[c], video.xSize, video.ySize, y.data(), u.data(), v.data(),
                         true);
      } else if (has_audio) {
        for (u32 t = 0; t < audio.sndNumTracks && t < 4; ++t) {
          const u8* pcm;
          u32 count;
          if (!thp_audio_track(fv.comp[c], fv.comp_size[c], audio.sndChannels, t, h.audioMaxSamples, &pcm, &count))
            continue;
          if (count > h.audioMaxSamples) __builtin_trap();
          s32 sum = 0;
          for (u32 i = 0; i < count * audio.sndChannels; ++i) sum += s16(pcm[2 * i] << 8 | pcm[2 * i + 1]);
          (void)sum;
        }
      }
    }
    at += fsize;
    fsize = fv.next_size;
  }
  thp_decoder_destroy(dec);
  return 0;
}
