// The movie container's readers and the video decoder, on writer output and
// damaged copies of it.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "engine/endian.h"
#include "sdk/thp.h"
#include "tools/lib/movie_writer.h"

namespace {
// Builds small movies in memory with the writer and runs the container readers and the video
// decoder on them, first undamaged and then with a word or byte changed. open_checks chains the
// header, component and memory checks and fills an Opened, whose offsets and sizes lead the tests
// to the frames. thp_frame_view splits a frame into its components: component 0 goes to the video
// decoder, component 1 to the audio track reader. The damage tests first pass the good movie
// through open_checks, because the places they damage are worked out from its header.
struct Opened {
  THPHeader h;
  THPFrameCompInfo comp;
  THPVideoInfo video;
  THPAudioInfo audio;
  bool has_audio;
};
// What the player's open checks: the header, then the component records.
bool open_checks(const std::vector<u8>& f, Opened* o, u32 max_w = 640, u32 max_h = 480) {
  // thp_read_header gets a bare pointer and no length, so a file too short for the header has to
  // be turned away first.
  if (f.size() < kThpHeaderRead) return false;
  o->h = thp_read_header(f.data());
  if (!thp_check_header(o->h, f.size())) return false;
  const u64 list = o->h.compInfoDataOffsets;
  // The records follow the component list, so the length handed over is what the file has left
  // behind it. The subtraction is unsigned and would wrap for a list too near the end of the file,
  // which is why the header check runs first.
  return thp_read_components(f.data() + list, f.data() + list + kThpCompListSize, f.size() - list - kThpCompListSize,
                             max_w, max_h, &o->comp, &o->video, &o->audio, &o->has_audio) &&
         thp_need_memory(o->h, o->video, o->has_audio) != 0;
}

TEST(MovieFormat, WriterOutputOpensAndDecodesToTheBars) {
  const MovieDesc d = movie_bars(320, 240, 5, 2);
  const std::vector<u8> f = movie_build(d);
  Opened o;
  ASSERT_TRUE(open_checks(f, &o));
  EXPECT_EQ(o.h.numFrames, 5u);
  EXPECT_EQ(o.video.xSize, 320u);
  EXPECT_EQ(o.video.ySize, 240u);
  EXPECT_TRUE(o.has_audio);
  EXPECT_EQ(o.audio.sndFrequency, 48000u);
  EXPECT_EQ(o.audio.sndChannels, 2u);
  EXPECT_EQ(o.h.audioMaxSamples, 1600u);
  // Frames one after the other, each naming the next's size.
  u64 at = o.h.movieDataOffsets;
  u32 size = o.h.firstFrameSize;
  // Chroma is halved in both directions: 76800 luma bytes go with 19200 bytes each for u and v.
  std::vector<u8> y(320 * 240), u(320 * 240 / 4), v(320 * 240 / 4);
  for (u32 n = 0; n < 5; ++n) {
    ASSERT_LE(at + size, f.size());
    ASSERT_LE(size, o.h.bufSize);
    THPFrameView fv;
    ASSERT_TRUE(thp_frame_view(f.data() + at, size, o.comp.numComponents, &fv)) << n;
    ASSERT_TRUE(thp_decode_video(fv.comp[0], fv.comp_size[0], 320, 240, y.data(), u.data(), v.data())) << n;
    // Luma of the bar at a column's middle, within 3 of what was encoded.
    for (u32 x = 20; x < 320; x += 40) {
      u8 c[3];
      movie_bar_colour(320, n, x, c);
      // Video-range luma: black gives 16, and white gives 16 + 0.859 * 255, rounded to 235.
      const int want = int(std::lround(16 + 0.257f * c[0] + 0.504f * c[1] + 0.098f * c[2]));
      EXPECT_NEAR(y[100 * 320 + x], want, 3) << "frame " << n << " x " << x;
    }
    const u8* pcm;
    u32 count;
    ASSERT_TRUE(thp_audio_track(fv.comp[1], fv.comp_size[1], 2, 0, o.h.audioMaxSamples, &pcm, &count));
    EXPECT_EQ(count, 1600u);
    EXPECT_FALSE(thp_audio_track(fv.comp[1], fv.comp_size[1], 2, 1, o.h.audioMaxSamples, &pcm, &count))
        << "one track only";
    // Step over this frame by its own size before taking the next one's; the other way round, the
    // offset would miss the start of the next frame.
    at += size;
    size = fv.next_size;
  }
}

TEST(MovieFormat, DamagedHeadersAreRefused) {
  const std::vector<u8> good = movie_build(movie_bars(64, 48, 2, 1));
  Opened o;
  ASSERT_TRUE(open_checks(good, &o));
  // The inner lambda captures by copy because it outlives the call to word, whose parameters are
  // gone by the time the damage is done.
  auto word = [](u32 at, u32 value) { return [=](std::vector<u8>& f) { store_be32(f.data() + at, value); }; };
  // Offsets used below: the component count at list, the type bytes from list + 4, video width and
  // height at list + 20 and list + 24, and the audio record at list + 32 with channels, rate at +
  // 4 and tracks at + 12.
  const u32 list = o.h.compInfoDataOffsets;
  // The oversized pictures keep to multiples of 16 (656 is 41 * 16, 496 is 31 * 16), so that the
  // size limit has to refuse them and not the alignment rule that refuses 72.
  const std::pair<const char*, std::function<void(std::vector<u8>&)>> cases[] = {
      {"magic", [](std::vector<u8>& f) { f[3] = 'X'; }},
      {"version", word(4, 0x10000)},
      {"bufSize 0", word(8, 0)},
      {"first frame past bufSize", word(24, o.h.bufSize + 1)},
      {"no frames", word(20, 0)},
      {"component list past the file", word(32, u32(good.size()) - 8)},
      {"movie data past the file", word(40, u32(good.size()))},
      {"final frame past the file", word(44, u32(good.size()) + 1)},
      {"17 components", word(list, 17)},
      {"no components", word(list, 0)},
      {"unknown component", [=](std::vector<u8>& f) { f[list + 4 + 1] = 7; }},
      {"width 0", word(list + 20, 0)},
      {"width not a multiple of 16", word(list + 20, 72)},
      {"wider than the frame buffer", word(list + 20, 656)},
      {"taller than the frame buffer", word(list + 24, 496)},
      {"rate 32000", word(list + 32 + 4, 32000)},
      {"three channels", word(list + 32, 3)},
      {"no tracks", word(list + 32 + 12, 0)},
      {"buffers overflow the block", word(8, 0x20000000)},
      {"audio buffers overflow the block", word(12, 0x40000000)},
  };
  for (const auto& [name, damage] : cases) {
    // A fresh copy for each case, so that the damages do not add up.
    std::vector<u8> f = good;
    damage(f);
    // This overwrites o, which does no harm to later cases: their offsets and values were copied
    // when the table was built.
    EXPECT_FALSE(open_checks(f, &o)) << name;
  }
  EXPECT_FALSE(open_checks(std::vector<u8>(good.begin(), good.begin() + 63), &o)) << "short header";
}

TEST(MovieFormat, DamagedFramesAreNotFollowed) {
  const std::vector<u8> good = movie_build(movie_bars(64, 48, 1, 1));
  Opened o;
  ASSERT_TRUE(open_checks(good, &o));
  std::vector<u8> fr(good.begin() + o.h.movieDataOffsets, good.begin() + o.h.movieDataOffsets + o.h.firstFrameSize);
  THPFrameView fv;
  ASSERT_TRUE(thp_frame_view(fr.data(), fr.size(), 2, &fv));
  // The component sizes start at byte 8, so 11 bytes end inside the first of them.
  EXPECT_FALSE(thp_frame_view(fr.data(), 11, 2, &fv)) << "size words cut";
  std::vector<u8> f = fr;
  // The components start behind the size words, so a video size equal to the whole frame already
  // reaches past its end.
  store_be32(f.data() + 8, u32(fr.size()));  // video past the frame
  EXPECT_FALSE(thp_frame_view(f.data(), f.size(), 2, &fv));
  EXPECT_FALSE(thp_frame_view(fr.data(), fr.size(), 17, &fv));
  // A track block past its component, or longer than the movie allows.
  ASSERT_TRUE(thp_frame_view(fr.data(), fr.size(), 2, &fv));
  const u8* pcm;
  u32 n;
  // The track holds exactly 1600 samples: a limit of 1600 lets it through and 1599 does not.
  EXPECT_TRUE(thp_audio_track(fv.comp[1], fv.comp_size[1], 1, 0, 1600, &pcm, &n));
  EXPECT_FALSE(thp_audio_track(fv.comp[1], fv.comp_size[1], 1, 0, 1599, &pcm, &n)) << "more than the most";
  EXPECT_FALSE(thp_audio_track(fv.comp[1], fv.comp_size[1] - 1, 1, 0, 1600, &pcm, &n)) << "block past";
  EXPECT_FALSE(thp_audio_track(fv.comp[1], 3, 1, 0, 1600, &pcm, &n)) << "count cut";
  // Video: cut, damaged or of another shape is a failed decode. One
  // decompressor serves them all, as for an open movie: after each failure
  // the next good frame decodes to the same planes as the first.
  std::vector<u8> y(64 * 48), u(64 * 48 / 4), v(64 * 48 / 4);
  ThpDecoder* dec = thp_decoder_create();
  ASSERT_NE(dec, nullptr);
  ASSERT_TRUE(thp_decode_video(dec, fv.comp[0], fv.comp_size[0], 64, 48, y.data(), u.data(), v.data(), false));
  // Copies, since the decodes below write into the same three planes.
  const std::vector<u8> want_y = y, want_u = u, want_v = v;
  std::vector<u8> junk(fv.comp[0], fv.comp[0] + fv.comp_size[0]);
  junk[0] = 0;
  // The scan names a code table that was never defined: the library fails
  // once decoding has started.
  std::vector<u8> late = {fv.comp[0], fv.comp[0] + fv.comp_size[0]};
  size_t sos = 0;
  while (sos + 7 < late.size() && !(late[sos] == 0xFF && late[sos + 1] == 0xDA)) ++sos;
  // Without a marker the search stops with sos + 7 at the size; passing here means that it was
  // found and that sos + 6 lies inside the data.
  ASSERT_LT(sos + 7, late.size());
  // Behind the two marker bytes come two of length, the component count and the first component's
  // id; the byte at + 6 then selects its DC and AC tables, one in each half. 0x33 asks for table 3
  // in both.
  late[sos + 6] = 0x33;
  struct Bad { const char* name; const u8* data; u64 size; u32 w; };
  const Bad bad[] = {{"cut", fv.comp[0], 100, 64}, {"shape", fv.comp[0], fv.comp_size[0], 32},
                     {"no SOI", junk.data(), junk.size(), 64}, {"undefined table", late.data(), late.size(), 64}};
  for (const Bad& b : bad) {
    EXPECT_FALSE(thp_decode_video(dec, b.data, b.size, b.w, 48, y.data(), u.data(), v.data(), false)) << b.name;
    EXPECT_FALSE(thp_decode_video(b.data, b.size, b.w, 48, y.data(), u.data(), v.data())) << b.name << " alone";
    // Cleared so that the right luma must come from the decode below and cannot be left over from
    // an earlier one.
    std::fill(y.begin(), y.end(), 0);
    ASSERT_TRUE(thp_decode_video(dec, fv.comp[0], fv.comp_size[0], 64, 48, y.data(), u.data(), v.data(), false))
        << "after " << b.name;
    EXPECT_TRUE(y == want_y && u == want_u && v == want_v) << "after " << b.name;
  }
  thp_decoder_destroy(dec);
}
}  // namespace
