// Writer of motion images (".mot", docs/formats/motion.md) and of motion
// lists as packs. Keys are given one per whole frame, frame 0 to the end
// frame rounded up, or as sparse keyframes at chosen frames that the writer
// samples to one key per whole frame; an empty key array gives the track's
// base value.
#pragma once
#include <array>
#include <vector>
#include "base/types.h"

// A keyframe at a chosen frame.
template <size_t N>
struct MotKeyframe {
  f32 frame;
  std::array<f32, N> v;
};

struct MotTrack {
  std::vector<std::array<f32, 3>> pos, scl;  // quantised to {x, y, z, e}
  std::vector<std::array<f32, 4>> rot;       // quaternion x, y, z, w, × 4096
  // Sparse keyframes in rising frame order, used in place of the arrays
  // above when given: positions and scales interpolated linearly, rotations
  // along the shorter arc; before the first keyframe its value, after the
  // last the last.
  std::vector<MotKeyframe<3>> pos_at, scl_at;
  std::vector<MotKeyframe<4>> rot_at;
  f32 base_pos[3] = {0, 0, 0};
  f32 base_rot[4] = {0, 0, 0, 1};
  f32 base_scl[3] = {1, 1, 1};
  s32 flag = 0;                          // ANIM_NO_BASE_PS, ANIM_NO_BASE_ROT, ANIM_OPT12
  std::vector<std::array<s32, 2>> vis;   // {frame × 4096, hidden}
};

struct MotMorph {
  u16 morph_idx = 0;
  f32 weight = 0;          // used when there are no keys
  std::vector<f32> keys;   // one per whole frame
};

struct MotSe {
  u16 frame;
  u8 flag;
  s32 no;
};

struct MotDesc {
  f32 start_frame = 0, end_frame = 0, frame_rate = 30;
  std::vector<MotTrack> tracks;
  std::vector<MotMorph> morphs;
  // Name hashes {crc, track} (empty: objects matched by index).
  std::vector<std::array<s32, 2>> name_crc;
  std::vector<MotSe> se;
  bool big = false;  // the big-endian form (flag 0x200)
};

// A position or scale value as a key {x, y, z, e}: e the smallest whole
// magnitude that holds the vector, the mantissas rounded into s16.
std::array<s16, 4> mot_quantise_vec(const std::array<f32, 3>& v);
std::array<s16, 4> mot_quantise_quat(const std::array<f32, 4>& q);

// One key per whole frame 0 … ceil(end_frame) from sparse keyframes.
std::vector<std::array<f32, 3>> mot_sample(const std::vector<MotKeyframe<3>>& k, f32 end_frame);
std::vector<std::array<f32, 4>> mot_sample(const std::vector<MotKeyframe<4>>& k, f32 end_frame);

// Throws std::invalid_argument on what breaks the format's rules: a track
// with both forms of one key kind, keyframes out of frame order, a key
// count other than 0 or one per whole frame 0 … ceil(end_frame) (position,
// rotation, scale, morph weight), visibility keys not rising from frame 0,
// an unknown track flag, name hashes not one per track.
std::vector<u8> mot_build(const MotDesc& d);
// A motion list: a pack whose entry i is motion i (empty entries absent).
// Throws std::invalid_argument when motion 0, the motion every look-up of
// a missing number falls back to, is absent.
std::vector<u8> mot_list_build(const std::vector<std::vector<u8>>& motions);
// The same without that rule, for tests that need such a list on purpose.
std::vector<u8> mot_list_build_unchecked(const std::vector<std::vector<u8>>& motions);
