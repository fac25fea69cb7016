// The disc's motions: "character/m066/m066_test.mot" (the walk, loaded by the
// start-up's global data stage), the character's motion lists, entries 1
// and 2 of "btl/1031.btl", and its own talk motion (written by the models step).
#include "tools/disc/motions.h"
#include <algorithm>
#include <cmath>
#include "engine/vq_fs.h"
#include "engine/vq_mot.h"

namespace {
constexpr const char* kNames[] = {"root", "Frame_turn1", "Frame_turn2", "body", "head", "glow"};
constexpr f32 kPi = 3.14159265f;

std::array<f32, 4> about(int axis, f32 angle) {
  std::array<f32, 4> q{0, 0, 0, std::cos(angle / 2)};
  q[size_t(axis)] = std::sin(angle / 2);
  return q;
}

// A motion of `end` frames with a track per object, at rest: the turn
// nodes and the head at their places.
MotDesc rest_pose(f32 end) {
  MotDesc d;
  d.end_frame = end;
  d.tracks.resize(6);
  d.tracks[2].base_pos[1] = -50;
  d.tracks[4].base_pos[1] = -70;
  return d;
}

void name_tracks(MotDesc& d, bool shuffled) {
  const s32 n = s32(d.tracks.size());
  for (s32 i = 0; i < n; ++i) {
    const s32 t = shuffled ? n - 1 - i : i;
    d.name_crc.push_back({s32(calc_crc_code(kNames[t])), t});
  }
}
}  // namespace

MotDesc disc_walk_motion(bool shuffled) {
  MotDesc d = rest_pose(24);  // Frame_turn1 and Frame_turn2 keep their rest pose
  for (int f = 0; f <= 24; ++f) {
    const f32 phase = 2 * kPi * f32(f) / 24;
    d.tracks[0].pos.push_back({0, 4 * std::fabs(std::sin(phase)), 0});
    d.tracks[0].rot.push_back(about(1, 0.15f * std::sin(phase)));
    d.tracks[3].rot.push_back(about(2, 0.1f * std::sin(phase)));
    d.tracks[4].rot.push_back(about(0, 0.2f * std::sin(2 * phase)));
    d.tracks[3].scl.push_back({1, 1 + 0.05f * std::cos(phase), 1});
  }
  d.tracks[5].vis = {{0, 0}, {12 * 4096, 1}, {24 * 4096, 1}};
  name_tracks(d, shuffled);
  d.se = {MotSe{6, 0, 1}, MotSe{18, 0, 1}};
  return d;
}

MotDesc disc_lunge_motion() {
  constexpr f32 kReach = 100;
  MotDesc d = rest_pose(24);
  d.tracks[0].pos_at = {{0, {0, 0, 0}}, {12, {0, 0, -kReach}}, {18, {0, 0, -kReach}}, {24, {0, 0, 0}}};
  name_tracks(d, false);
  return d;
}

MotDesc disc_idle_motion() {
  MotDesc d = rest_pose(48);
  for (int f = 0; f <= 48; ++f) {
    const f32 phase = 2 * kPi * f32(f) / 48;
    d.tracks[3].scl.push_back({1, 1 + 0.02f * std::sin(phase), 1});
    d.tracks[4].rot.push_back(about(0, 0.05f * std::sin(phase)));
  }
  name_tracks(d, false);
  return d;
}

namespace {
// The party figure's cloak (models.cpp): its radius and the height of its
// lower edge above the feet.
constexpr f32 kCloakRadius = 30;
constexpr f32 kCloakBottom = 20;
}  // namespace

MotDesc disc_battle_pose(f32 frames, f32 lean, f32 tilt, f32 look) {
  MotDesc d = rest_pose(frames);
  const int n = int(frames);
  for (int f = 0; f <= n; ++f) {
    const f32 phase = 2 * kPi * f32(f) / frames;
    d.tracks[0].rot.push_back(about(0, tilt + lean));  // the figure bends at its feet
    // Bent far over (lying), the cloak's lower edge would sink into the
    // floor: the figure is raised (up is -y) by as much as the bend brings
    // that edge below the feet.
    const f32 bend = std::fabs(tilt + lean);
    const f32 sink = kCloakRadius * std::sin(bend) - kCloakBottom * std::cos(bend);
    d.tracks[0].pos.push_back({0, -std::max(0.0f, sink), 0});
    d.tracks[3].scl.push_back({1, 1 + 0.02f * std::sin(phase), 1});
    d.tracks[4].rot.push_back(about(0, -look));
  }
  name_tracks(d, false);
  return d;
}

MotDesc disc_run_motion() {
  MotDesc d = rest_pose(16);
  for (int f = 0; f <= 16; ++f) {
    const f32 phase = 2 * kPi * f32(f) / 16;
    d.tracks[0].pos.push_back({0, 8 * std::fabs(std::sin(phase)), 0});
    d.tracks[3].rot.push_back(about(0, 0.3f + 0.1f * std::sin(phase)));
    d.tracks[4].rot.push_back(about(0, 0.25f * std::sin(2 * phase)));
  }
  name_tracks(d, false);
  return d;
}

MotDesc disc_talk_motion() {
  MotDesc d = rest_pose(24);
  d.tracks[4].rot_at = {{0, about(0, 0)}, {6, about(0, 0.15f)}, {12, about(0, 0)}, {18, about(0, 0.15f)}, {24, about(0, 0)}};
  MotMorph mouth;
  mouth.morph_idx = 2;
  for (int f = 0; f <= 24; ++f) mouth.keys.push_back(0.5f - 0.5f * std::cos(2 * kPi * f32(f) / 12));
  d.morphs = {mouth};
  name_tracks(d, false);
  return d;
}
