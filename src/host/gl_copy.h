// Frame-buffer copies into textures that stay on the graphics side. A copy
// in RGBA8 or one 8-bit channel (what the screen effects draw back) becomes
// a GL texture keyed by its destination address; it is drawn from there
// and written into game memory, in the console's texel format, only when
// the processor is about to read those bytes (GXHostReadBack), or when a
// texture of another layout is read there. Memory the processor has
// rewritten since the copy wins: the copy is forgotten.
// Internal to the renderer (src/host/gl_*).
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <unordered_map>
#include <vector>
#include "engine/types.h"

namespace glr {

class CopyCache {
 public:
  // Whether a copy into fmt (mipmap box filter or not) stays here.
  static bool keeps(u32 fmt, bool mip);
  // The box (x, y, w, h) of the read framebuffer into the copy for dest,
  // whose bytes in the console's format are `bytes` long. With opaque the
  // frame buffer has no alpha: the copy's alpha reads 255.
  void copy(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque);
  // The texture to sample for a texture of w x h in fmt at image, or 0
  // (then image is read from game memory as usual). Copies that no longer
  // match what memory holds, or that are read as another layout, are
  // written back or forgotten first.
  GLuint texture(u32 image, u32 w, u32 h, u32 fmt);
  // Writes every copy overlapping [addr, addr + size) into game memory and
  // forgets it.
  void write_back(u32 addr, u64 size);
  void clear();
  // A new run of the graphics side: the processor may have written memory
  // since the last one (within a run it cannot).
  void new_run() { ++run_; }
  u64 write_backs = 0;  // copies encoded into game memory so far

 private:
  struct Copy {
    GLuint tex = 0;
    u32 w = 0, h = 0, fmt = 0;
    u64 bytes = 0;
    u64 mem_hash = 0;  // game memory under the copy when it was made
    bool opaque = false;
    u64 checked_run = 0;  // the run in which memory was last seen unchanged
  };
  void store(u32 dest, Copy& c);
  void drop(std::unordered_map<u32, Copy>::iterator it);
  bool untouched(u32 dest, Copy& c);
  std::unordered_map<u32, Copy> copies_;
  std::vector<u8> px_;
  u64 run_ = 1;
};

u64 hash_bytes(const u8* p, size_t n);

}  // namespace glr
