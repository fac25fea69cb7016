#include "host/gl_copy.h"
#include <cstring>
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/gx_texfmt.h"

namespace glr {

u64 hash_bytes(const u8* p, size_t n) {
  u64 h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    u64 w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

namespace {
bool channel(u32 fmt) { return fmt == GX_CTF_R8 || fmt == GX_CTF_G8 || fmt == GX_CTF_B8 || fmt == GX_CTF_A8; }

// What a sampler of the copy sees: RGBA8 as copied, an 8-bit channel read
// as 8-bit intensity in all four; alpha of an opaque frame buffer is 255.
void swizzle(u32 fmt, bool opaque) {
  GLint s[4] = {GL_RED, GL_GREEN, GL_BLUE, opaque ? GL_ONE : GL_ALPHA};
  if (channel(fmt)) {
    const GLint c = fmt == GX_CTF_R8 ? GL_RED : fmt == GX_CTF_G8 ? GL_GREEN : fmt == GX_CTF_B8 ? GL_BLUE
                  : opaque ? GL_ONE : GL_ALPHA;
    s[0] = s[1] = s[2] = s[3] = c;
  }
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, s);
}
}  // namespace

bool CopyCache::keeps(u32 fmt, bool mip) { return !mip && (fmt == GX_TF_RGBA8 || channel(fmt)); }

bool CopyCache::untouched(u32 dest, Copy& c) {
  if (c.checked_run == run_) return true;
  if (hash_bytes(from_addr32<const u8>(dest), c.bytes) != c.mem_hash) return false;
  c.checked_run = run_;
  return true;
}

void CopyCache::drop(std::unordered_map<u32, Copy>::iterator it) {
  glDeleteTextures(1, &it->second.tex);
  copies_.erase(it);
}

void CopyCache::store(u32 dest, Copy& c) {
  px_.resize(size_t(c.w) * c.h * 4);
  glBindTexture(GL_TEXTURE_2D, c.tex);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px_.data());
  if (c.opaque)
    for (size_t i = 3; i < px_.size(); i += 4) px_[i] = 255;
  gxtex::encode(px_.data(), c.w, c.h, c.fmt, from_addr32<u8>(dest));
  ++write_backs;
}

void CopyCache::write_back(u32 addr, u64 size) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    auto next = std::next(it);
    const u32 d = it->first;
    if (u64(d) < u64(addr) + size && u64(addr) < u64(d) + it->second.bytes) {
      // Bytes the processor wrote after the copy are its own.
      if (untouched(d, it->second)) store(d, it->second);
      drop(it);
    }
    it = next;
  }
}

void CopyCache::copy(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque) {
  auto it = copies_.find(dest);
  const bool same = it != copies_.end() && it->second.bytes == bytes;
  if (!same) write_back(dest, bytes);  // other copies this one partly covers keep their bytes
  Copy& c = copies_[dest];
  if (!c.tex) glGenTextures(1, &c.tex);
  c.w = w, c.h = h, c.fmt = fmt, c.bytes = bytes, c.opaque = opaque;
  c.mem_hash = hash_bytes(from_addr32<const u8>(dest), bytes);
  c.checked_run = run_;
  glBindTexture(GL_TEXTURE_2D, c.tex);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLint(x), GLint(y), GLsizei(w), GLsizei(h), 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

GLuint CopyCache::texture(u32 image, u32 w, u32 h, u32 fmt) {
  if (copies_.empty()) return 0;
  auto it = copies_.find(image);
  if (it != copies_.end()) {
    Copy& c = it->second;
    const bool layout = c.w == w && c.h == h && (fmt == c.fmt || (channel(c.fmt) && fmt == GX_TF_I8));
    if (layout && untouched(image, c)) {
      glBindTexture(GL_TEXTURE_2D, c.tex);
      swizzle(c.fmt, c.opaque);
      return c.tex;
    }
  }
  write_back(image, gxtex::level_size(w, h, fmt));
  return 0;
}

void CopyCache::clear() {
  for (auto& [d, c] : copies_) glDeleteTextures(1, &c.tex);
  copies_.clear();
}

}  // namespace glr
