// The movie container and its codec (docs/formats/movie.md): the platform's
// container exactly (big-endian header, component list, video and audio
// information, frames with the next and previous sizes and one size word per
// component); inside it, ours: a video component is one baseline JPEG
// stream (4:2:0), an audio component one block per track of 16-bit
// big-endian PCM at the mixer's rate.
//
// Every reader here takes the size of what it reads and checks before it
// follows anything; nothing here keeps state.
#pragma once
#include "base/types.h"

inline constexpr char kThpMagic[4] = {'T', 'H', 'P', '\0'};
inline constexpr u32 kThpVersion = 0x11000;
inline constexpr u32 kThpHeaderRead = 64;     // bytes read from the file's start
inline constexpr u32 kThpCompListSize = 20;   // numComponents, frameComp[16]
inline constexpr u32 kThpMaxComponents = 16;
inline constexpr u32 kThpVideoInfoSize = 12;
inline constexpr u32 kThpAudioInfoSize = 16;
inline constexpr u32 kThpAudioRate = 48000;   // the mixer's rate
inline constexpr u32 kThpReadBuffers = 10;
inline constexpr u32 kThpAudioBuffers = 3;
inline constexpr u32 kThpWorkSize = 4096;     // the decoder's work block
inline constexpr u32 kThpMixFrames = 96;      // stereo frames of one mix step
enum : u8 { THP_VIDEO_COMP = 0, THP_AUDIO_COMP = 1, THP_NOCOMP_COMP = 0xFF };

// The file header, host order.
struct THPHeader {
  char magic[4];
  u32 version;
  u32 bufSize;
  u32 audioMaxSamples;
  f32 frameRate;
  u32 numFrames;
  u32 firstFrameSize;
  u32 movieDataSize;
  u32 compInfoDataOffsets;
  u32 offsetDataOffsets;
  u32 movieDataOffsets;
  u32 finalFrameDataOffsets;
};
struct THPFrameCompInfo {
  u32 numComponents;
  u8 frameComp[16];
};
struct THPVideoInfo {
  u32 xSize, ySize, videoType;
};
struct THPAudioInfo {
  u32 sndChannels, sndFrequency, sndNumSamples, sndNumTracks;
};

// The header from the first 64 bytes (host order); no checks.
THPHeader thp_read_header(const u8* head);
// Checks the header against a file of `file_size` bytes and the largest
// picture (`max_w` x `max_h`): the magic and version, at least one frame,
// the first frame's size within bufSize, every offset inside the file.
bool thp_check_header(const THPHeader& h, u64 file_size);
// Reads and checks the component list (20 bytes) and the records after it
// (`rest`, `rest_size` bytes): at most 16 components, each video or audio,
// video sizes non-zero multiples of 16 up to max_w x max_h, audio at the
// mixer's rate with 1 or 2 channels and at least one track.
bool thp_read_components(const u8* list, const u8* rest, u64 rest_size, u32 max_w, u32 max_h,
                         THPFrameCompInfo* comp, THPVideoInfo* video, THPAudioInfo* audio, bool* has_audio);
// Bytes of the player's one block for this movie (texture sets, read
// buffers, audio buffers, work block, each rounded up to 32); 0 when the sum
// does not fit 32 bits.
u32 thp_need_memory(const THPHeader& h, const THPVideoInfo& v, bool has_audio);

// One frame of `size` bytes: the size of the next frame, and component c's
// data and size. False when the frame is shorter than its size words or the
// component sizes sum past the frame.
struct THPFrameView {
  u32 next_size;
  const u8* comp[kThpMaxComponents];
  u32 comp_size[kThpMaxComponents];
};
bool thp_frame_view(const u8* frame, u64 size, u32 num_components, THPFrameView* out);
// Track `track`'s block of an audio component: its sample count and its
// samples (big-endian, channels interleaved). False when a block reaches
// past the component or holds more than max_samples samples.
bool thp_audio_track(const u8* comp, u64 size, u32 channels, u32 track, u32 max_samples, const u8** samples,
                     u32* count);

// A decompressor kept for as long as a movie is open: created once, reused
// by every decode (a failed decode leaves it ready for the next), destroyed
// on close. Null when the library cannot make one.
struct ThpDecoder;
ThpDecoder* thp_decoder_create();
void thp_decoder_destroy(ThpDecoder* d);
// Decompressors made so far (tests).
u32 thp_decoders_created();

// Decodes one video component (a baseline 4:2:0 JPEG of exactly w x h, w
// at most 640) into the planes: Y of w x h bytes, U and V of w/2 x h/2;
// rows packed, or with `tiled` in the graphics processor's I8 layout (8 x 4
// texel tiles), so the planes are textures. False when the stream is
// damaged or not of that shape.
bool thp_decode_video(ThpDecoder* d, const u8* data, u64 size, u32 w, u32 h, u8* y, u8* u, u8* v, bool tiled);
// The same with a decompressor made for this one call (tools and tests).
bool thp_decode_video(const u8* data, u64 size, u32 w, u32 h, u8* y, u8* u, u8* v, bool tiled = false);
// Offset of texel (x, y) in an I8 texture w texels wide (w a multiple of 8).
inline u64 thp_i8_offset(u32 w, u32 x, u32 y) { return (u64{y / 4} * (w / 8) + x / 8) * 32 + (y % 4) * 8 + x % 8; }
