// Frame-buffer copies into textures that stay on the graphics side. A copy
// in RGBA8 or one 8-bit channel (what the screen effects draw back) becomes
// a GL texture, drawn from there when a texture of its address, size and
// layout is read; it is written into game memory, in the console's texel
// format, only when the processor is about to read those bytes
// (GXHostReadBack), when a texture of another layout is read there, or
// when too many copies are held. Memory the processor has rewritten since
// a copy wins: that copy is forgotten. A write is seen by the write stamps
// (base/byte_order.h) on the pages the copy fills whole, and by the bytes
// themselves in its first and last page, which it may share with other data.
// Internal to the renderer (src/host/gl_*).
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <vector>
#include "base/types.h"

namespace glr {

class CopyCache {
 public:
  // Whether a copy into fmt (mipmap box filter or not) stays here.
  static bool keeps(u32 fmt, bool mip);
  // The box (x, y, w, h) of the read framebuffer into a copy for dest,
  // whose bytes in the console's format are `bytes` long. With opaque the
  // frame buffer has no alpha: the copy's alpha reads 255.
  void copy(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque);
  // The same, but only the parts (x, y, w, h within the copy) are copied;
  // the copy is 0 everywhere else.
  struct Part {
    u32 x, y, w, h;
  };
  void copy_parts(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque,
                  const std::vector<Part>& parts);
  // The copy a texture read at dest is drawn from: a number no other copy
  // had, or 0 when none is held there.
  u64 serial(u32 dest) const;
  // Binds the texture to sample for a texture of w x h in fmt at image and
  // returns it, or 0 (image is then read from game memory as usual,
  // copies there having been written back).
  GLuint bind(u32 image, u32 w, u32 h, u32 fmt);
  // Writes every copy overlapping [addr, addr + size) into game memory,
  // older first, and forgets them.
  void write_back(u32 addr, u64 size);
  void clear();
  // A new run of the graphics side: the processor may have written memory
  // since the last one (within a run it cannot).
  void new_run() { ++run_; }
  u64 write_backs = 0;  // copies encoded into game memory so far
  // Counts the times a texture was bound or deleted here other than by
  // bind: what the caller knows of GL's texture bindings may be stale.
  u64 bindings_changed = 0;

  // Copies held at most: past that the oldest is written back.
  static constexpr size_t kMaxHeld = 64;

 private:
  struct Copy {
    u32 dest = 0;
    GLuint tex = 0;
    u32 w = 0, h = 0, fmt = 0;
    u32 tex_w = 0, tex_h = 0;  // the GL texture's storage
    u64 bytes = 0;
    u64 edge_hash = 0;    // game memory in the copy's first and last page when it was made
    u32 made = 0;         // the write generation begun at the copy
    u64 checked_run = 0;  // the run in which memory was last seen unchanged
    bool opaque = false;
    u32 swizzled = ~0u;  // the swizzle the texture has (fmt, opaque), ~0: unknown
    u64 serial = 0;
    bool overlaps(u32 addr, u64 size) const { return u64(dest) < u64(addr) + size && u64(addr) < u64(dest) + bytes; }
  };
  bool untouched(Copy& c);
  static u64 edge_hash(u32 dest, u64 bytes);
  void store(const Copy& c);
  void make(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque, const std::vector<Part>* parts);
  void zero(GLuint tex);
  std::vector<Copy> copies_;  // oldest first
  std::vector<u8> px_;
  u64 run_ = 1;
  u64 serials_ = 0;
  GLuint zero_fbo_ = 0;  // clears a copy's texture
};

u64 hash_bytes(const u8* p, size_t n);

}  // namespace glr
