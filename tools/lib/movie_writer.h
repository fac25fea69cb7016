// Writer of movies (docs/formats/movie.md): frames given as Y, Cb, Cr
// planes, encoded by libjpeg-turbo as baseline 4:2:0 JPEG, and optional
// 16-bit PCM sound at the mixer's rate, in the container the player reads.
#pragma once
#include <vector>
#include "base/types.h"

struct MovieFrame {
  std::vector<u8> y, cb, cr;        // w x h, w/2 x h/2, w/2 x h/2
  std::vector<s16> pcm;             // this frame's samples, channels interleaved (empty: none)
};
struct MovieDesc {
  u32 w = 0, h = 0;                 // multiples of 16
  f32 frame_rate = 30.0f;
  u32 channels = 0;                 // 0: no audio component
  u32 tracks = 1;
  int quality = 85;
  std::vector<MovieFrame> frames;
};

// One baseline 4:2:0 JPEG of the planes.
std::vector<u8> movie_encode_jpeg(const MovieFrame& f, u32 w, u32 h, int quality);
std::vector<u8> movie_build(const MovieDesc& d);
// Procedural test frames: eight colour bars moving one bar width every
// four frames, with a white 16 x 16 mark 16 rows above the bottom at
// x = 16 n (n the frame number); with `channels`, a 440 Hz tone of 1600 samples a frame.
MovieDesc movie_bars(u32 w, u32 h, u32 frames, u32 channels);
// The bar colour (r, g, b) at picture column x of frame n (what movie_bars draws).
void movie_bar_colour(u32 w, u32 n, u32 x, u8 rgb[3]);
