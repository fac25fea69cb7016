// Writer of effect files (docs/formats/effect.md); packs of them are
// written by pack_build (entry i: the file of index i). Records are given in host terms and written big-endian by the same layout
// descriptions the reader converts with.
#pragma once
#include <array>
#include <string>
#include <vector>
#include "base/types.h"
#include "tools/lib/pack_writer.h"

struct EffRec {
  u8 kind = 0;
  u8 id = 0;              // element id (kinds 1-6, 10-16, 40-42)
  s16 frame_1 = 0, frame_2 = 0;
  std::string name;       // model / ptc / sw / set / node name (fits its field with room for the NUL)
  std::string command;    // links: up to 4 characters
  u8 link_id = 0;
  f32 st[4] = {}, ed[4] = {};  // tracks: stored as start/end pairs per component
  std::string sound;      // kinds 20, 21: the sound's name (stored as its CRC)
  u32 sound_id = 0;       // kind 22: stored as given
  u16 vol = 100;
  s16 tgt_id = -1, tgt_id2 = -1;  // btl_tgtz
  s16 impact_1 = 0, impact_2 = 0;
  f32 shift_1 = 0, shift_2 = 0;
  f32 shadow = 0;
};

// One effect file. Throws std::invalid_argument on an invalid kind, a name
// or command that does not fit its field, a sound record without a name,
// more than 32767 records.
std::vector<u8> eff_build(const std::vector<EffRec>& recs);

// A track record (kinds 10-13, 15) of element `id` over frames f1..f2 from
// `st` to `ed`.
EffRec eff_track(u8 kind, u8 id, s16 f1, s16 f2, const std::array<f32, 4>& st, const std::array<f32, 4>& ed);

// A record that only holds an effect to `frames`: a 3D sound naming no
// sound on the disc ("board_hold"), which plays nothing.
EffRec eff_silent_hold(s16 frames);
