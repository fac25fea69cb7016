/*
 * Builds a THP movie in memory from planar YCbCr pictures and 16-bit samples. Each picture is
 * compressed to JPEG and joined with its sound into a padded frame; once all frames exist, their
 * sizes are linked into a ring and the header is written from the totals. Multi-byte numbers are
 * stored big-endian. A generator of moving colour bars with a tone supplies descriptions that can
 * be passed straight to the builder.
 */
#include "tools/lib/movie_writer.h"
#include <jpeglib.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include "sdk/thp.h"

namespace {
void be32(std::vector<u8>& v, u32 x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(u8(x >> s));
}
// Overwrites four bytes that must already exist, unlike be32, which appends.
void put_be32(std::vector<u8>& v, size_t at, u32 x) {
  for (int i = 0; i < 4; ++i) v[at + i] = u8(x >> (24 - 8 * i));
}
// The range is tested before rounding, so values outside it cannot wrap in the u8.
u8 clamp8(f32 x) { return u8(x < 0 ? 0 : x > 255 ? 255 : std::lround(x)); }

constexpr u8 kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                            {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
}  // namespace

std::vector<u8> movie_encode_jpeg(const MovieFrame& f, u32 w, u32 h, int quality) {
  // Chroma is stored at half width and half height, so one coded block covers 16 x 16 pixels and
  // each chroma plane holds a quarter of the luma count. The loop below relies on these sizes when
  // it takes row pointers.
  if (w % 16 || h % 16 || f.y.size() != size_t(w) * h || f.cb.size() != size_t(w) * h / 4 ||
      f.cr.size() != f.cb.size())
    throw std::invalid_argument("movie frame: planes do not match the size");
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // libjpeg allocates and grows this buffer itself and settles out and out_size only when
  // compression finishes. Destroying the compressor does not release it, hence the separate free
  // after the copy.
  jpeg_mem_dest(&c, &out, &out_size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_YCbCr;
  // Needs the input colour space set beforehand, and resets the other parameters, so the settings
  // below must follow it.
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, JCS_YCbCr);
  jpeg_set_quality(&c, quality, TRUE);
  // The planes go in as they are, without colour conversion or downsampling, so the sampling
  // factors below must describe their real proportions.
  c.raw_data_in = TRUE;
  c.dct_method = JDCT_ISLOW;
  c.comp_info[0].h_samp_factor = 2, c.comp_info[0].v_samp_factor = 2;
  c.comp_info[1].h_samp_factor = 1, c.comp_info[1].v_samp_factor = 1;
  c.comp_info[2].h_samp_factor = 1, c.comp_info[2].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  JSAMPROW ry[16], ru[8], rv[8];
  JSAMPARRAY planes[3] = {ry, ru, rv};
  // Each pass hands over 16 luma rows and the 8 chroma rows covering the same area: at row 16,
  // luma rows 16 to 31 and chroma rows 8 to 15.
  for (u32 row = 0; row < h; row += 16) {
    for (u32 i = 0; i < 16; ++i) ry[i] = const_cast<u8*>(&f.y[size_t(row + i) * w]);
    for (u32 i = 0; i < 8; ++i) {
      ru[i] = const_cast<u8*>(&f.cb[size_t(row / 2 + i) * (w / 2)]);
      rv[i] = const_cast<u8*>(&f.cr[size_t(row / 2 + i) * (w / 2)]);
    }
    jpeg_write_raw_data(&c, planes, 16);
  }
  jpeg_finish_compress(&c);
  std::vector<u8> bytes(out, out + out_size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

std::vector<u8> movie_build(const MovieDesc& d) {
  // What the player accepts: a picture of 16-multiples up to 640 x 480, one
  // or two channels in one track or more, samples whole frames of them.
  if (d.w == 0 || d.h == 0 || d.w > 640 || d.h > 480) throw std::invalid_argument("movie: picture size");
  if (d.channels > 2 || (d.channels && d.tracks == 0)) throw std::invalid_argument("movie: audio channels or tracks");
  if (!(d.frame_rate > 0)) throw std::invalid_argument("movie: frame rate");
  // A silent movie must carry no samples at all; otherwise each frame's count must divide evenly
  // by the channels.
  for (const MovieFrame& f : d.frames)
    if (d.channels ? f.pcm.size() % d.channels : !f.pcm.empty())
      throw std::invalid_argument("movie: samples not whole frames of the channels");
  const bool audio = d.channels > 0;
  const u32 ncomp = audio ? 2 : 1;
  // Frames first, so the header can name the largest.
  std::vector<std::vector<u8>> frames;
  u32 max_samples = 0;
  for (const MovieFrame& f : d.frames) {
    const std::vector<u8> jpeg = movie_encode_jpeg(f, d.w, d.h, d.quality);
    std::vector<u8> snd;
    if (audio) {
      const u32 n = u32(f.pcm.size() / d.channels);
      max_samples = std::max(max_samples, n);
      // Every track gets the same samples, each copy preceded by its count per channel: 2000
      // stereo values give n = 1000 and 4 + 4000 bytes per track.
      for (u32 t = 0; t < d.tracks; ++t) {
        be32(snd, n);
        for (s16 s : f.pcm) snd.push_back(u8(u16(s) >> 8)), snd.push_back(u8(s));
      }
    }
    std::vector<u8> fr;
    be32(fr, 0), be32(fr, 0);  // next and previous sizes: filled below
    // The sizes stored here leave out the padding to 32 bytes added at the end of the frame.
    be32(fr, u32(jpeg.size()));
    if (audio) be32(fr, u32(snd.size()));
    fr.insert(fr.end(), jpeg.begin(), jpeg.end());
    fr.insert(fr.end(), snd.begin(), snd.end());
    while (fr.size() % 32) fr.push_back(0);
    frames.push_back(std::move(fr));
  }
  // Must precede the ring below, which takes remainders by the frame count.
  if (frames.empty()) throw std::invalid_argument("movie without frames");
  u32 buf = 0;
  // With frames A, B and C, C names A as next and B as previous, while A names C as previous. The
  // sizes include the frame's own header and padding, and buf ends as the largest of them.
  for (size_t i = 0; i < frames.size(); ++i) {
    const u32 next = u32(frames[(i + 1) % frames.size()].size());  // the last names the first (looping)
    const u32 prev = u32(frames[(i + frames.size() - 1) % frames.size()].size());
    put_be32(frames[i], 0, next);
    put_be32(frames[i], 4, prev);
    buf = std::max(buf, u32(frames[i].size()));
  }
  std::vector<u8> v(64, 0);
  std::memcpy(v.data(), kThpMagic, 4);
  const u32 comp_at = 64;
  std::vector<u8> comp;
  be32(comp, ncomp);
  // Sixteen type slots, with 0xFF in the unused ones. The details that follow must come in the
  // same order, video before audio.
  for (u32 i = 0; i < 16; ++i) comp.push_back(i == 0 ? THP_VIDEO_COMP : i == 1 && audio ? THP_AUDIO_COMP : 0xFF);
  be32(comp, d.w), be32(comp, d.h), be32(comp, 0);
  if (audio) be32(comp, d.channels), be32(comp, kThpAudioRate), be32(comp, max_samples * u32(frames.size())),
      be32(comp, d.tracks);
  while ((comp_at + comp.size()) % 32) comp.push_back(0);
  // Without audio the component block is 32 bytes and the frames start at 96; with audio it is 48
  // bytes, padded so that they start at 128.
  const u32 movie_at = comp_at + u32(comp.size());
  u32 movie_size = 0, last_at = movie_at;
  // last_at is taken before the size is added, so it ends at the start of the last frame, not its
  // end.
  for (const auto& f : frames) last_at = movie_at + movie_size, movie_size += u32(f.size());
  const u32 words[11] = {kThpVersion, buf, max_samples, 0, u32(frames.size()), u32(frames[0].size()), movie_size,
                         comp_at, 0, movie_at, last_at};
  for (u32 i = 0; i < 11; ++i) put_be32(v, 4 + 4 * i, words[i]);
  // The rate is stored as the bit pattern of the float, in the place the fourth word above left at
  // 0.
  u32 rate;
  std::memcpy(&rate, &d.frame_rate, 4);
  put_be32(v, 16, rate);
  v.insert(v.end(), comp.begin(), comp.end());
  for (const auto& f : frames) v.insert(v.end(), f.begin(), f.end());
  return v;
}

// Needs w of at least 8, or the bar width is 0. For w = 640 the bars are 80 wide, so x = 100 at n
// = 5 gives (1 + 1) % 8 = bar 2.
void movie_bar_colour(u32 w, u32 n, u32 x, u8 rgb[3]) {
  const u32 bar = w / 8;
  const u32 i = ((x / bar) + n / 4) % 8;  // one bar further every four frames
  std::memcpy(rgb, kBars[i], 3);
}

MovieDesc movie_bars(u32 w, u32 h, u32 frames, u32 channels) {
  MovieDesc d;
  d.w = w, d.h = h, d.channels = channels;
  u32 phase = 0;
  for (u32 n = 0; n < frames; ++n) {
    MovieFrame f;
    f.y.resize(size_t(w) * h), f.cb.resize(size_t(w) * h / 4), f.cr.resize(f.cb.size());
    for (u32 yy = 0; yy < h; ++yy)
      for (u32 x = 0; x < w; ++x) {
        u8 c[3];
        movie_bar_colour(w, n, x, c);
        // The frame mark: a white 16 x 16 square along the bottom, at x = 16 n.
        if (yy >= h - 32 && yy < h - 16 && x / 16 == (n % (w / 16))) c[0] = c[1] = c[2] = 255;
        const f32 r = c[0], g = c[1], b = c[2];
        f.y[size_t(yy) * w + x] = clamp8(16 + 0.257f * r + 0.504f * g + 0.098f * b);
        // Chroma comes from the upper left pixel of each 2 x 2 block, without averaging.
        if (yy % 2 == 0 && x % 2 == 0) {
          f.cb[size_t(yy / 2) * (w / 2) + x / 2] = clamp8(128 - 0.148f * r - 0.291f * g + 0.439f * b);
          f.cr[size_t(yy / 2) * (w / 2) + x / 2] = clamp8(128 + 0.439f * r - 0.368f * g - 0.071f * b);
        }
      }
    if (channels) {
      constexpr u32 kPerFrame = kThpAudioRate / 30;
      // phase runs on from one frame to the next, so the 440 Hz tone has no jump at frame borders.
      // All channels get the same value.
      for (u32 s = 0; s < kPerFrame; ++s, ++phase) {
        const s16 v = s16(std::lround(6000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * phase / kThpAudioRate)));
        for (u32 c = 0; c < channels; ++c) f.pcm.push_back(v);
      }
    }
    d.frames.push_back(std::move(f));
  }
  return d;
}
