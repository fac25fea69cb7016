// Writer of particle sets (".breff") and their texture packs (".breft"):
// docs/formats/particles.md. What it writes passes the reader's checks, or
// it throws std::invalid_argument.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"
#include "tools/lib/tpl_writer.h"

struct PtclEmitter {
  s32 start = 0, frames = 1;  // frames -1: endless
  f32 rate = 0;
  u32 burst = 0;
  s32 life_min = 30, life_max = 30;
  u8 shape = 0;  // point, sphere, box, ring
  f32 extent[3] = {0, 0, 0};
  f32 offset[3] = {0, 0, 0};
  f32 velocity[3] = {0, 0, 0}, accel[3] = {0, 0, 0};
  f32 cone = 0, speed_min = 0, speed_max = 0;
  f32 gravity = 0, drag = 0;
  f32 size_start = 8, size_end = 8;
  f32 spin = 0;
  f32 fade_in = 0, fade_out = 0;
  u8 color_start[4] = {255, 255, 255, 255}, color_end[4] = {255, 255, 255, 255};
  s32 texture = -1;
  u8 blend = 0, billboard = 0;  // alpha, add; facing, upright
};

struct PtclEffect {
  std::string name;
  u32 seed = 1;
  std::vector<PtclEmitter> emitters;  // [0] the root
};

struct PtclSet {
  std::vector<std::string> textures;
  std::vector<PtclEffect> effects;
};

struct PtclTexture {
  std::string name;
  TplPicture pic;
  u32 format = 5;  // GX_TF_RGB5A3
};

std::vector<u8> ptcl_set_build(const PtclSet& set);
std::vector<u8> ptcl_tex_build(const std::vector<PtclTexture>& textures);
// A round soft spot of n × n texels, white with alpha falling off outward.
TplPicture ptcl_soft_spot(u32 n);
