// Bounds of particle sets and texture packs, checked before anything is read.
#include <cmath>
#include <cstring>
#include "sdk/ptcl.h"
#include "sdk/gx.h"
#include "sdk/ptcl_internal.h"
#include "sdk/tpl.h"

namespace ptcl {
namespace {
// The search stops at the field's 32 bytes, so a name that fills them without a zero is refused.
bool terminated(const char* s) { return std::memchr(s, 0, kNameSize) != nullptr; }

bool finite_all(std::initializer_list<f32> v) {
  for (f32 f : v)
    if (!std::isfinite(f)) return false;
  return true;
}

const char* check_row(const EmitterRow& r, u32 textures) {
  // This must come first: comparisons with NaN are false, so a NaN would slip through the range
  // tests below.
  if (!finite_all({r.rate, r.extent[0], r.extent[1], r.extent[2], r.offset[0], r.offset[1], r.offset[2],
                   r.velocity[0], r.velocity[1], r.velocity[2], r.accel[0], r.accel[1], r.accel[2], r.cone,
                   r.speed_min, r.speed_max, r.gravity, r.drag, r.size_start, r.size_end, r.spin, r.fade_in,
                   r.fade_out}))
    return "a value that is not a number";
  if (r.start < 0 || r.frames < -1) return "a negative start or emission length";
  // The upper limits keep the per-step count in step_emitters small enough to convert to u32.
  if (r.rate < 0 || r.rate > f32(kParticles) || r.burst > kParticles) return "a rate or burst out of range";
  // A life of at least 1 is what colour relies on when it divides by it.
  if (r.life_min < 1 || r.life_max < r.life_min) return "a life range out of order";
  if (r.size_start < 0 || r.size_end < 0 || r.extent[0] < 0 || r.extent[1] < 0 || r.extent[2] < 0)
    return "a negative size";
  if (r.speed_min < 0 || r.speed_max < r.speed_min || r.drag < 0 || r.drag > 1 || r.fade_in < 0 || r.fade_out < 0)
    return "a speed, drag or fade out of range";
  // With 2 names, -1, 0 and 1 pass. The count is at most 32, so the signed cast cannot change it.
  if (r.texture < -1 || r.texture >= s32(textures)) return "a texture index out of range";
  if (r.shape > kRing || r.blend > kBlendAdd || r.billboard > kUpright) return "an unknown shape, blend or billboard";
  return nullptr;
}
}  // namespace

// Walks the variable-length records from front to back, proving that each header and row block
// fits before reading it. Bytes left after the last effect are accepted.
const char* walk_set(const void* data, u32 size, SetView* view) {
  if (!data || size < sizeof(SetHeader)) return "shorter than its header";
  const auto* b = static_cast<const u8*>(data);
  const auto* h = reinterpret_cast<const SetHeader*>(b);
  if (h->magic != kSetMagic || h->version != kVersion) return "not a particle set of this version";
  const u32 nt = h->textures, ne = h->effects;
  if (nt > kMaxTextures || ne > kMaxEffectsPerSet) return "counts past the file";
  // 64-bit offsets keep these sums from wrapping past the size test.
  u64 at = sizeof(SetHeader) + u64(nt) * kNameSize;
  if (at > size) return "counts past the file";
  for (u32 i = 0; i < nt; ++i)
    if (!terminated(reinterpret_cast<const char*>(b + sizeof(SetHeader) + i * kNameSize))) return "an unterminated name";
  // Filled before the effects are checked, so the view may be used only when the result is null.
  if (view) {
    view->names = reinterpret_cast<const char*>(b + sizeof(SetHeader));
    view->textures = nt;
    view->effects = ne;
  }
  for (u32 e = 0; e < ne; ++e) {
    if (at + sizeof(EffectHeader) > size) return "counts past the file";
    const auto* eh = reinterpret_cast<const EffectHeader*>(b + at);
    if (!terminated(eh->name)) return "an unterminated name";
    const u32 n = eh->emitters;
    if (n < 1 || n > kMaxEmittersPerEffect) return "an emitter count out of range";
    const u64 rows = at + sizeof(EffectHeader);
    // An effect with 2 emitters at offset 80 has its rows at 120 and needs the file to reach 120 +
    // 256 = 376, where the next effect begins.
    if (rows + u64(n) * sizeof(EmitterRow) > size) return "counts past the file";
    for (u32 i = 0; i < n; ++i)
      if (const char* why = check_row(reinterpret_cast<const EmitterRow*>(b + rows)[i], nt)) return why;
    at = rows + u64(n) * sizeof(EmitterRow);
  }
  return nullptr;
}

const char* check_set(const void* data, u32 size) { return walk_set(data, size, nullptr); }

// Covers the pack's table and the extent of its entries only; the TPL contents are examined in
// bind_textures.
const char* check_textures(const void* data, u32 size) {
  if (!data || size < sizeof(TexHeader)) return "shorter than its header";
  const auto* b = static_cast<const u8*>(data);
  const auto* h = reinterpret_cast<const TexHeader*>(b);
  if (h->magic != kTexMagic || h->version != kVersion) return "not a texture pack of this version";
  const u32 n = h->count;
  if (n > kMaxTextures) return "counts past the file";
  const u64 table_end = sizeof(TexHeader) + u64(n) * sizeof(TexEntry);
  if (table_end > size) return "counts past the file";
  u64 last = table_end;  // images follow the table in order and never overlap it or each other
  for (u32 i = 0; i < n; ++i) {
    const auto& e = reinterpret_cast<const TexEntry*>(b + sizeof(TexHeader))[i];
    if (!terminated(e.name)) return "an unterminated name";
    const u64 off = e.offset, len = e.size;
    // Two entries end the table at 12 + 80 = 92, so the first image can start at 96, the next
    // multiple of 32. Gaps are allowed, and the minimum length lets the TPL's leading record be
    // read.
    if (off < last || off + len > size || len < sizeof(TPLPalette) || off % 32 != 0)
      return "a texture outside the file";
    last = off + len;
  }
  return nullptr;
}

const char* check_pair(const void* set, u32 set_size, const void* tex, u32 tex_size) {
  SetView v{};
  // Both files must pass before the names are looked up, because texture_index does no bounds
  // checks.
  if (const char* why = walk_set(set, set_size, &v)) return why;
  if (const char* why = check_textures(tex, tex_size)) return why;
  for (u32 i = 0; i < v.textures; ++i)
    if (texture_index(tex, v.names + i * kNameSize) < 0) return "a missing texture";
  return nullptr;
}

// The pack must have passed check_textures. When names repeat, the first entry wins.
s32 texture_index(const void* tex, const char* name) {
  const auto* b = static_cast<const u8*>(tex);
  const u32 n = reinterpret_cast<const TexHeader*>(b)->count;
  for (u32 i = 0; i < n; ++i)
    if (std::strncmp(reinterpret_cast<const TexEntry*>(b + sizeof(TexHeader))[i].name, name, kNameSize) == 0)
      return s32(i);
  return -1;
}

const char* bind_textures(void* data, u32 size) {
  if (const char* why = check_textures(data, size)) return why;
  auto* b = static_cast<u8*>(data);
  const u32 n = reinterpret_cast<const TexHeader*>(b)->count;
  for (u32 i = 0; i < n; ++i) {
    const auto& e = reinterpret_cast<const TexEntry*>(b + sizeof(TexHeader))[i];
    auto* tpl = reinterpret_cast<TPLPalette*>(b + u32(e.offset));
    // A file that is already bound is left as it is, so the same pack can be added again. If a
    // later entry fails, those before it stay bound.
    if (!TPLIsBound(tpl, e.size) && !TPLBind(tpl, e.size)) return "a damaged texture";
    const TPLDescriptor* d = TPLGet(tpl, 0);
    const TPLHeader* th = d ? TPLGetHeader(d) : nullptr;
    // add_textures sets up plain texture objects without a palette, so formats that need one are
    // refused here.
    if (!th || th->format > GX_TF_CMPR || TPLGetClutHeader(d)) return "a texture of a palette format";
  }
  return nullptr;
}

}  // namespace ptcl
