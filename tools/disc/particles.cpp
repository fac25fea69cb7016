// Particle sets on the disc: the start-up sets ("map", "force", "monster",
// "hit"), which the global data reader registers, and the character set
// "effects/bref/chr" (a ".breff" with its ".breft") that effect files load.
// Their effects: a one-shot burst, an endless fountain, a wave whose emitter
// travels along x, an additive spark and an upright puff, over two small
// textures. Tests build discs of their own from particle_startup_files().
#include "tools/disc/particles.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/ptcl_writer.h"

namespace {
// Shared by the sets "map", "force" and "hit", so a change here alters all three. The emitter
// lives one frame and sets a burst of 24 but no rate, which makes it a one-shot.
PtclEmitter burst() {
  PtclEmitter e;
  e.frames = 1, e.burst = 24, e.life_min = 20, e.life_max = 30;
  e.shape = 1, e.extent[0] = 4;
  e.cone = 3.1415926f, e.speed_min = 1.5f, e.speed_max = 3.0f, e.drag = 0.04f;
  e.size_start = 14, e.size_end = 4, e.fade_out = 10;
  e.color_start[0] = 255, e.color_start[1] = 200, e.color_start[2] = 80;
  e.color_end[0] = 255, e.color_end[1] = 60, e.color_end[2] = 20;
  e.texture = 0;
  return e;
}

PtclEmitter endless() {
  PtclEmitter e;
  // A frame count of -1 marks the emitter that never ends. At 2 particles a frame living 30 to 40
  // frames, about 60 to 80 are alive at once.
  e.frames = -1, e.rate = 2, e.life_min = 30, e.life_max = 40;
  e.cone = 0.3f, e.speed_min = 2, e.speed_max = 3, e.gravity = 0.08f;
  e.size_start = 8, e.size_end = 12, e.fade_in = 4, e.fade_out = 12;
  e.color_start[0] = 80, e.color_start[1] = 160, e.color_start[2] = 255;
  e.color_end[0] = 200, e.color_end[1] = 240, e.color_end[2] = 255, e.color_end[3] = 0;
  e.texture = 0;
  return e;
}

// The wave: a still root and a child that travels along +x, dropping slow
// particles in a line.
std::vector<PtclEmitter> wave() {
  PtclEmitter root;
  root.frames = 60, root.rate = 0.5f, root.life_min = root.life_max = 20, root.size_start = root.size_end = 6;
  root.color_start[2] = root.color_end[2] = 120;
  PtclEmitter run;
  run.start = 2, run.frames = 60, run.rate = 1, run.life_min = 24, run.life_max = 28;
  // Starting at -60 and moving 2 a frame for 60 frames, the emitter ends near +60, so the wave is
  // centred on the effect's origin.
  run.offset[0] = -60, run.velocity[0] = 2;
  run.cone = 0.2f, run.speed_min = run.speed_max = 0.5f;
  run.size_start = 10, run.size_end = 2, run.fade_out = 8;
  run.color_start[0] = 120, run.color_start[1] = 255, run.color_start[2] = 160;
  run.color_end[0] = 40, run.color_end[1] = 160, run.color_end[2] = 255;
  run.texture = 0;
  return {root, run};
}

PtclEmitter spark() {
  PtclEmitter e;
  // Burst and rate combine: 8 at once, then 3 a frame over 20 frames, about 68 particles in all.
  e.frames = 20, e.rate = 3, e.burst = 8, e.life_min = 10, e.life_max = 16;
  e.shape = 3, e.extent[0] = 10;
  e.cone = 1.2f, e.speed_min = 2, e.speed_max = 4, e.gravity = 0.15f;
  e.size_start = 6, e.size_end = 1, e.spin = 0.3f;
  e.color_start[0] = 255, e.color_start[1] = 255, e.color_start[2] = 160;
  e.color_end[0] = 255, e.color_end[1] = 120, e.color_end[2] = 0, e.color_end[3] = 0;
  e.texture = 1, e.blend = 1;
  return e;
}

PtclEmitter puff() {
  PtclEmitter e;
  e.frames = 10, e.rate = 1, e.life_min = 30, e.life_max = 36;
  e.shape = 2, e.extent[0] = 12, e.extent[1] = 2, e.extent[2] = 12;
  e.cone = 0.4f, e.speed_min = 0.5f, e.speed_max = 1, e.drag = 0.02f;
  // The fades take 6 + 16 = 22 frames, less than the shortest life of 30, so each puff has some
  // frames at full strength.
  e.size_start = 16, e.size_end = 30, e.fade_in = 6, e.fade_out = 16;
  e.color_start[0] = e.color_start[1] = e.color_start[2] = 220, e.color_start[3] = 200;
  e.color_end[0] = e.color_end[1] = e.color_end[2] = 160, e.color_end[3] = 0;
  e.texture = 0, e.billboard = 1;
  return e;
}

std::vector<PtclTexture> textures() {
  TplPicture star = ptcl_soft_spot(16);
  // Outside the two middle rows and columns (7 and 8) alpha drops to a third, leaving a bright
  // cross two pixels wide. The + 3 picks the alpha byte of a four-byte pixel: x 3, y 5 gives (5 *
  // 16 + 3) * 4 + 3 = 335.
  for (u32 y = 0; y < 16; ++y)
    for (u32 x = 0; x < 16; ++x)
      if (x != 7 && x != 8 && y != 7 && y != 8) star.rgba[(y * 16 + x) * 4 + 3] /= 3;
  return {{"spot", ptcl_soft_spot(16)}, {"star", star}};
}

// Appends the effect file, then its texture file under the same base name. Both pictures go into
// every set, even one whose effects use only the first.
void add_set(std::vector<ParticleFile>& out, const char* name, const PtclSet& set) {
  const std::string base = std::string("effects/bref/") + name;
  out.push_back({base + ".breff", ptcl_set_build(set)});
  out.push_back({base + ".breft", ptcl_tex_build(textures())});
}
// Must keep the names and order of textures(), since emitters pick a picture by index: 0 the spot,
// 1 the star.
const std::vector<std::string> kNames = {"spot", "star"};
}  // namespace

// Builds eight files in memory, two a set, and writes nothing. Effect numbers differ across all
// sets, "chr" included.
std::vector<ParticleFile> particle_startup_files() {
  std::vector<ParticleFile> out;
  add_set(out, "map",
          {kNames,
           {{"ptcl_burst", 11, {burst()}},
            {"ptcl_endless", 12, {endless()}},
            {"ptcl_wave", 13, wave()},
            {"ptcl_spark", 14, {spark()}},
            {"ptcl_puff", 15, {puff()}}}});
  add_set(out, "force",
          {kNames, {{"force_spark", 21, {spark()}}, {"force_burst", 22, {burst()}}, {"force_wave", 23, wave()}}});
  add_set(out, "monster", {kNames, {{"monster_puff", 41, {puff()}}}});
  add_set(out, "hit", {kNames, {{"hit_burst", 51, {burst()}}, {"hit_spark", 52, {spark()}}}});
  return out;
}

GH_DISC_STEP(particles) {
  // Kept out of particle_startup_files(), so its callers get the start-up sets alone.
  std::vector<ParticleFile> chr;
  add_set(chr, "chr", {kNames, {{"chr_wave", 61, wave()}, {"chr_endless", 62, {endless()}}}});
  for (const ParticleFile& f : chr) disc_write_file(root, f.path, f.bytes);
  for (const ParticleFile& f : particle_startup_files()) disc_write_file(root, f.path, f.bytes);
}
