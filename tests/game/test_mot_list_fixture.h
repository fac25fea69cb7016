// A motion list made by the writer in game memory: the given motion numbers
// with their end frames, every other entry empty.
#pragma once
#include <cstring>
#include <utility>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_mot.h"
#include "tools/lib/mot_writer.h"

// `fallback` false builds a list without motion 0 on purpose.
inline _PS2_MOTION_LIST* mot_list_of(const std::vector<std::pair<int, f32>>& motions, size_t entries_n = 303,
                                     bool fallback = true) {
  std::vector<std::vector<u8>> entries(entries_n);
  for (auto [n, end] : motions) {
    MotDesc d;
    d.end_frame = end;
    entries[size_t(n)] = mot_build(d);
  }
  const std::vector<u8> image = fallback ? mot_list_build(entries) : mot_list_build_unchecked(entries);
  auto* mem = static_cast<_PS2_MOTION_LIST*>(_vq_malloc(u32(image.size())));
  std::memcpy(mem, image.data(), image.size());
  return InitMotionListSize(mem, image.size());
}
