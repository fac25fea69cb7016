#include "host/gl_copy.h"
#include <algorithm>
#include <cstring>
#include "base/byte_order.h"
#include "host/gl_replay.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/gx_texfmt.h"
#include <xxhash.h>

namespace glr {

u64 hash_bytes(const u8* p, size_t n) { return XXH3_64bits(p, n); }

namespace {
bool stamped(u32 dest, u64 bytes) {
  const std::uintptr_t p = reinterpret_cast<std::uintptr_t>(from_addr32<const u8>(dest));
  return p >= gh_written::kBase && p - gh_written::kBase + bytes <= gh_written::kSpan;
}

bool channel(u32 fmt) { return fmt == GX_CTF_R8 || fmt == GX_CTF_G8 || fmt == GX_CTF_B8 || fmt == GX_CTF_A8; }

// What a sampler of the copy sees: RGBA8 as copied, an 8-bit channel read
// as 8-bit intensity in all four; alpha of an opaque frame buffer is 255.
u32 swizzle_key(u32 fmt, bool opaque) { return fmt << 1 | u32(opaque); }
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

// The pages a copy fills whole carry write stamps of their own bytes only;
// its first and last page are compared by content (a stamp there may be of
// a neighbour's write).
// Memory the stamps do not cover is compared whole.
u64 CopyCache::edge_hash(u32 dest, u64 bytes) {
  constexpr u64 kPage = u64(1) << gh_written::kPageShift;
  const u64 end = u64(dest) + bytes;
  if (!stamped(dest, bytes)) return hash_bytes(from_addr32<const u8>(dest), bytes);
  const u64 head_end = std::min(end, (u64(dest) + kPage) & ~(kPage - 1));
  const u64 tail = std::max(head_end, (end - 1) & ~(kPage - 1));
  const u8* p = from_addr32<const u8>(dest);
  return hash_bytes(p, head_end - dest) ^ (hash_bytes(p + (tail - dest), end - tail) * 31);
}

bool CopyCache::untouched(Copy& c) {
  if (c.checked_run == run_) return true;
  constexpr u64 kPage = u64(1) << gh_written::kPageShift;
  const u64 inner = (u64(c.dest) + kPage) & ~(kPage - 1), inner_end = (u64(c.dest) + c.bytes) & ~(kPage - 1);
  if (stamped(c.dest, c.bytes) && inner < inner_end && gh_written_stamp(from_addr32<const u8>(u32(inner)), inner_end - inner) >= c.made)
    return false;
  if (edge_hash(c.dest, c.bytes) != c.edge_hash) return false;
  c.checked_run = run_;
  return true;
}

void CopyCache::store(const Copy& c) {
  px_.resize(size_t(c.w) * c.h * 4);
  ++bindings_changed;
  glBindTexture(GL_TEXTURE_2D, c.tex);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px_.data());
  if (c.opaque)
    for (size_t i = 3; i < px_.size(); i += 4) px_[i] = 255;
  gxtex::encode(px_.data(), c.w, c.h, c.fmt, from_addr32<u8>(c.dest));
  ++write_backs;
}

void CopyCache::write_back(u32 addr, u64 size) {
  // Which copies still match memory is decided before any is written:
  // bytes the processor wrote after a copy are its own.
  for (Copy& c : copies_)
    if (c.overlaps(addr, size) && !untouched(c)) c.bytes = 0;  // forgotten below, unwritten
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->bytes == 0 || it->overlaps(addr, size)) {
      if (it->bytes) store(*it);
      ++bindings_changed;
      glDeleteTextures(1, &it->tex);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void CopyCache::copy(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque) {
  make(dest, x, y, w, h, fmt, bytes, opaque, nullptr);
}
void CopyCache::copy_parts(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque,
                           const std::vector<Part>& parts) {
  make(dest, x, y, w, h, fmt, bytes, opaque, &parts);
}

u64 CopyCache::serial(u32 dest) const {
  for (auto it = copies_.rbegin(); it != copies_.rend(); ++it)
    if (it->dest == dest) return it->serial;
  return 0;
}

// The texture's every texel to 0, through a framebuffer of its own; the
// frame buffer bound for reading is bound for drawing again after.
void CopyCache::zero(GLuint tex) {
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  if (!zero_fbo_) glGenFramebuffers(1, &zero_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, zero_fbo_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  if (GLRecording& rec = gl_render_recording(); rec.on) rec.clear(GL_COLOR_BUFFER_BIT);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(read));
}

void CopyCache::make(u32 dest, u32 x, u32 y, u32 w, u32 h, u32 fmt, u64 bytes, bool opaque,
                     const std::vector<Part>* parts) {
  Copy c;
  // Copies whose bytes this one covers whole are gone; one it covers in
  // part stays beneath it.
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->dest >= dest && u64(it->dest) + it->bytes <= u64(dest) + bytes) {
      if (!c.tex) {
        c.tex = it->tex;
        c.tex_w = it->tex_w, c.tex_h = it->tex_h;
        c.swizzled = it->swizzled;
      } else {
        ++bindings_changed;
        glDeleteTextures(1, &it->tex);
      }
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  if (copies_.size() >= kMaxHeld) write_back(copies_.front().dest, 1);
  const bool reuse = c.tex && c.tex_w == w && c.tex_h == h;
  if (!c.tex) glGenTextures(1, &c.tex);
  c.dest = dest, c.w = w, c.h = h, c.fmt = fmt, c.bytes = bytes, c.opaque = opaque;
  c.serial = ++serials_;
  // Writes from here on, this run's included, are newer than the copy.
  c.made = gh_written_advance();
  c.edge_hash = edge_hash(dest, bytes);
  c.checked_run = run_;
  ++bindings_changed;
  glBindTexture(GL_TEXTURE_2D, c.tex);
  GLRecording& rec = gl_render_recording();
  if (parts) {
    if (!reuse) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    zero(c.tex);
    for (const Part& p : *parts) {
      if (rec.on) rec.copy(false, x + p.x, y + p.y, p.w, p.h, p.x, p.y);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, GLint(p.x), GLint(p.y), GLint(x + p.x), GLint(y + p.y), GLsizei(p.w),
                          GLsizei(p.h));
    }
  } else {
    if (rec.on) rec.copy(!reuse, x, y, w, h);
    if (reuse) {  // the texture's storage is kept: the same size again
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLint(x), GLint(y), GLsizei(w), GLsizei(h));
    } else {
      glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLint(x), GLint(y), GLsizei(w), GLsizei(h), 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
  }
  c.tex_w = w, c.tex_h = h;
  copies_.push_back(c);
}

GLuint CopyCache::bind(u32 image, u32 w, u32 h, u32 fmt) {
  if (copies_.empty()) return 0;
  for (auto it = copies_.rbegin(); it != copies_.rend(); ++it) {
    Copy& c = *it;
    if (c.dest != image) continue;
    const bool layout = c.w == w && c.h == h && (fmt == c.fmt || (channel(c.fmt) && fmt == GX_TF_I8));
    if (!layout || !untouched(c)) break;
    glBindTexture(GL_TEXTURE_2D, c.tex);
    if (c.swizzled != swizzle_key(c.fmt, c.opaque)) {
      swizzle(c.fmt, c.opaque);
      c.swizzled = swizzle_key(c.fmt, c.opaque);
    }
    return c.tex;
  }
  write_back(image, gxtex::level_size(w, h, fmt));
  return 0;
}

void CopyCache::clear() {
  for (Copy& c : copies_) glDeleteTextures(1, &c.tex);
  if (zero_fbo_) glDeleteFramebuffers(1, &zero_fbo_);
  zero_fbo_ = 0;
  ++bindings_changed;
  copies_.clear();
}

}  // namespace glr
