/*
 * Builds each image by appending records to a byte vector, then runs a check from the ptcl
 * namespace over the finished bytes and throws if it gives a reason. A set is a header, the
 * texture names and, for each effect, its header followed directly by its emitter rows. A texture
 * pack is a header, an entry table and the TPL images, each starting on a multiple of 32.
 */
#include "tools/lib/ptcl_writer.h"
#include <cmath>
#include <cstring>
#include <stdexcept>
#include "sdk/ptcl.h"
#include "sdk/tpl.h"

namespace {
// Copies the record as it lies in memory, in host byte order and with any padding, so the structs
// themselves define the format.
template <class T>
void put(std::vector<u8>& out, const T& rec) {
  const auto* b = reinterpret_cast<const u8*>(&rec);
  out.insert(out.end(), b, b + sizeof rec);
}

void name_into(char* dst, const std::string& name) {
  // A name of exactly kNameSize bytes is refused too, so at least one zero ends it.
  if (name.empty() || name.size() >= ptcl::kNameSize) throw std::invalid_argument("particle name size: " + name);
  std::memset(dst, 0, ptcl::kNameSize);
  std::memcpy(dst, name.data(), name.size());
}

ptcl::EmitterRow row_of(const PtclEmitter& e) {
  ptcl::EmitterRow r{};
  r.start = e.start, r.frames = e.frames, r.rate = e.rate, r.burst = e.burst;
  r.life_min = e.life_min, r.life_max = e.life_max;
  for (int i = 0; i < 3; ++i) {
    r.extent[i] = e.extent[i], r.offset[i] = e.offset[i];
    r.velocity[i] = e.velocity[i], r.accel[i] = e.accel[i];
  }
  r.cone = e.cone, r.speed_min = e.speed_min, r.speed_max = e.speed_max;
  r.gravity = e.gravity, r.drag = e.drag, r.size_start = e.size_start, r.size_end = e.size_end;
  r.spin = e.spin, r.fade_in = e.fade_in, r.fade_out = e.fade_out;
  std::memcpy(r.color_start, e.color_start, 4);
  std::memcpy(r.color_end, e.color_end, 4);
  r.texture = e.texture;
  r.shape = e.shape, r.blend = e.blend, r.billboard = e.billboard;
  return r;
}
}  // namespace

std::vector<u8> ptcl_set_build(const PtclSet& set) {
  std::vector<u8> out;
  ptcl::SetHeader h{};
  h.magic = ptcl::kSetMagic, h.version = ptcl::kVersion;
  h.textures = u32(set.textures.size()), h.effects = u32(set.effects.size());
  put(out, h);
  for (const std::string& t : set.textures) {
    char n[ptcl::kNameSize];
    name_into(n, t);
    out.insert(out.end(), n, n + sizeof n);
  }
  for (const PtclEffect& e : set.effects) {
    ptcl::EffectHeader eh{};
    name_into(eh.name, e.name);
    eh.emitters = u32(e.emitters.size());
    eh.seed = e.seed;
    put(out, eh);
    for (const PtclEmitter& em : e.emitters) put(out, row_of(em));
  }
  if (const char* why = ptcl::check_set(out.data(), u32(out.size())))
    throw std::invalid_argument(std::string("particle set: ") + why);
  return out;
}

std::vector<u8> ptcl_tex_build(const std::vector<PtclTexture>& textures) {
  std::vector<std::vector<u8>> tpls;
  for (const PtclTexture& t : textures) tpls.push_back(tpl_build({TplImage{t.pic, t.format}}, TPL_VERSION));
  const u32 n = u32(textures.size());
  // Offsets are worked out before the images are appended, so this rounding and the padding in the
  // last loop must agree: an image of 100 bytes at 64 ends at 164 and the next starts at 192.
  u32 at = (sizeof(ptcl::TexHeader) + n * sizeof(ptcl::TexEntry) + 31) & ~31u;
  std::vector<u8> out;
  ptcl::TexHeader h{};
  h.magic = ptcl::kTexMagic, h.version = ptcl::kVersion, h.count = n;
  put(out, h);
  for (u32 i = 0; i < n; ++i) {
    ptcl::TexEntry e{};
    name_into(e.name, textures[i].name);
    e.offset = at, e.size = u32(tpls[i].size());
    put(out, e);
    at = (at + u32(tpls[i].size()) + 31) & ~31u;
  }
  for (const auto& t : tpls) {
    out.resize((out.size() + 31) & ~size_t(31));
    out.insert(out.end(), t.begin(), t.end());
  }
  if (const char* why = ptcl::check_textures(out.data(), u32(out.size())))
    throw std::invalid_argument(std::string("particle textures: ") + why);
  return out;
}

TplPicture ptcl_soft_spot(u32 n) {
  TplPicture p;
  p.w = p.h = n;
  p.rgba.resize(size_t(n) * n * 4);
  for (u32 y = 0; y < n; ++y)
    for (u32 x = 0; x < n; ++x) {
      const f32 dx = (f32(x) + 0.5f) / f32(n) * 2 - 1, dy = (f32(y) + 0.5f) / f32(n) * 2 - 1;
      // Alpha falls linearly to 0 at the inscribed circle, and fmax holds the corners at 0. For n
      // = 2 each texel centre is 0.707 from the middle, which gives alpha 75.
      const f32 a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      u8* px = &p.rgba[(size_t(y) * n + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = u8(a * 255.0f + 0.5f);
    }
  return p;
}
