// Fuzzes particle sets with their texture packs: input = the set's size
// (big-endian u32), the set, then the textures. Both are copied into game
// memory as blocks of exactly their size; whatever the checks accept is
// registered, every effect of the set made (at most 16), run 60 steps and
// drawn into a display list after each, which must walk as a sound stream.
#include <cstdint>
#include <cstring>
#include "base/byte_order.h"
#include "sdk/db.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"
#include "sdk/ptcl.h"

void db_panic(const char*, int, const char*) { __builtin_trap(); }  // the block is always sound here

namespace {
constexpr u32 kListSize = 512 * 1024;

u8* align32(u8* p) { return reinterpret_cast<u8*>((reinterpret_cast<std::uintptr_t>(p) + 31) & ~std::uintptr_t(31)); }

// Effect names of a checked set, in file order.
u32 names(const u8* set, char out[16][ptcl::kNameSize]) {
  const auto* h = reinterpret_cast<const ptcl::SetHeader*>(set);
  u64 at = sizeof(ptcl::SetHeader) + u64(u32(h->textures)) * ptcl::kNameSize;
  u32 n = 0;
  for (u32 i = 0; i < h->effects && n < 16; ++i, ++n) {
    const auto* e = reinterpret_cast<const ptcl::EffectHeader*>(set + at);
    std::memcpy(out[n], e->name, ptcl::kNameSize);
    at += sizeof(ptcl::EffectHeader) + u64(u32(e->emitters)) * sizeof(ptcl::EmitterRow);
  }
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (OSInitMemory(), true);
  (void)ready;
  if (size < 4 || size > (1u << 20)) return 0;
  const u32 set_size = load_be32(data);
  if (set_size > size - 4) return 0;
  const u32 tex_size = u32(size - 4 - set_size);
  u8* at = align32(static_cast<u8*>(OSGetMEM2ArenaLo()));
  u8* block = at;
  u8* list = align32(block + ptcl::kBlockSize);
  u8* set = align32(list + kListSize);
  u8* tex = align32(set + set_size);
  std::memcpy(set, data + 4, set_size);
  std::memcpy(tex, data + 4 + set_size, tex_size);
  if (ptcl::check_pair(set, set_size, tex, tex_size)) return 0;
  ptcl::init(block, ptcl::kBlockSize);
  if (!ptcl::add_set(0, set, set_size)) __builtin_trap();  // the checks passed it
  if (!ptcl::add_textures(0, tex, tex_size)) {              // a damaged TPL inside
    ptcl::forget();
    return 0;
  }
  ptcl::relocate();
  char n[16][ptcl::kNameSize];
  const u32 count = names(set, n);
  for (u32 i = 0; i < count; ++i) {
    const ptcl::Handle h = ptcl::create(n[i], 0);
    if (!ptcl::valid(h)) __builtin_trap();
  }
  Mtx view;
  PSMTXRotRad(view, 'x', 0.5f);
  for (int step = 0; step < 60; ++step) {
    ptcl::calc();
    GXBeginDisplayList(list, kListSize);
    ptcl::draw(view, 0, kListSize);
    const u32 bytes = GXEndDisplayList();
    gxs::VtxState vs;
    if (!gxs::run(list, bytes, nullptr, vs)) __builtin_trap();
  }
  ptcl::forget();
  return 0;
}
