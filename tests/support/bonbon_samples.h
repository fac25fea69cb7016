// Samples the bonbon and battle-line tests and benchmarks share: a bonbon
// holder's model (a root and the hand nodes) and a hit burst.
#pragma once
#include "battle/btl_line.h"
#include "tools/lib/mdl_writer.h"

namespace gh_test {
// A root "root" and the hand nodes "Frame_bonbon1" and "Frame_bonbon2"
// (without the second when asked), both children of the root at its origin.
inline MdlDesc bonbon_holder_desc(const char* name, bool second_node = true) {
  MdlDesc d;
  d.name = name;
  MdlObject root;
  root.name = "root";
  d.objects.push_back(root);
  for (int i = 0; i < (second_node ? 2 : 1); ++i) {
    MdlObject n;
    n.name = i ? "Frame_bonbon2" : "Frame_bonbon1";
    n.parent = 0;
    d.objects.push_back(n);
  }
  return d;
}

// A burst of 24 lines, yellow heads and red tails, fading after 8 frames
// and bouncing on its floor.
inline _SPARK_PARAM sample_hit_burst() {
  _SPARK_PARAM p{};
  p.line_c = 24;
  p.line_len_r = 8;
  p.pow = 6.0f;
  p.pow_r = 4.0f;
  p.width = 0.8f;
  p.width_r = 0.6f;
  p.life = 8;
  p.line_alpha_sub = 0.1f;
  p.g = 0.4f;
  p.f = 0.8f;
  p.af = 0.95f;
  p.e = 0.6f;
  p.type = 1;
  const u8 head[4] = {255, 255, 240, 80}, tail[4] = {255, 255, 40, 0};
  for (int k = 0; k < 4; ++k) p.cola[k] = head[k], p.colb[k] = tail[k];
  return p;
}
}  // namespace gh_test
