// Fuzzes TPL binding and the renderer's texture decoder. An input that is a
// pack has each entry taken as a TPL (the disc keeps its pictures in packs);
// any other input is one TPL and, from its first 8 bytes, one texture for
// the decoder alone. A TPL is bound in game memory with its size given, as
// the engine binds it (version word put in); whatever binding accepts must
// then decode: texels and palettes are decoded from copies of exactly the
// bytes left in the file past their address, so ASan catches a read past it.
#include <cstdint>
#include <cstring>
#include <vector>
#include "base/byte_order.h"
#include "engine/vqfa.h"
#include "sdk/gx_texfmt.h"
#include "sdk/os_arena.h"
#include "sdk/tpl.h"

namespace {
// The bytes of the file from p to its end, as a block of exactly that size.
std::vector<u8> rest_of(const u8* file, u64 size, const void* p) {
  const auto* q = static_cast<const u8*>(p);
  if (q < file || q > file + size) __builtin_trap();  // bound outside the file
  return std::vector<u8>(q, file + size);
}

void bind_and_decode(const u8* bytes, u64 size) {
  if (size == 0 || size > (1u << 20)) return;  // 0 would mean "size unknown"
  u8* at = static_cast<u8*>(OSGetMEM2ArenaLo());
  auto* tpl = reinterpret_cast<TPLPalette*>(at);
  std::memcpy(at, bytes, size);
  // The last input was bound at this same address: its record must not make
  // this one look bound unless it is, in every address, a file bound here.
  if (!TPLIsBound(tpl, u32(size))) {
    if (size >= 4) store_be32(at, TPL_VERSION);
    if (!TPLBind(tpl, u32(size))) return;
    if (!TPLIsBound(tpl, u32(size))) __builtin_trap();
  }
  std::vector<u8> scratch;
  for (u32 id = 0; id < tpl->numDescriptors && id < 8; ++id) {
    const TPLDescriptor* d = TPLGet(tpl, id);
    if (!d) __builtin_trap();
    gxtex::Palette pal;
    if (const TPLClutHeader* c = TPLGetClutHeader(d)) {
      const std::vector<u8> lut = rest_of(at, size, TPLGetClutData(c));
      if (lut.size() < u64(c->numEntries) * 2) __builtin_trap();
      gxtex::decode_palette(lut.data(), c->numEntries, c->format, pal);
    }
    if (const TPLHeader* h = TPLGetHeader(d)) {
      const std::vector<u8> texels = rest_of(at, size, TPLGetImageData(h));
      if (!gxtex::decode_chain(texels.data(), texels.size(), h->width, h->height, h->format, 1, &pal, scratch,
                               [](u32, u32, u32, const u8*) {}))
        __builtin_trap();  // binding accepted what the renderer refuses
    }
  }
}

// The decoder alone: width, height (big-endian u16), format, levels, then texels.
void decode_only(const u8* bytes, u64 size) {
  if (size < 8) return;
  const std::vector<u8> texels(bytes + 8, bytes + size);
  std::vector<u8> scratch;
  gxtex::Palette pal;
  pal.rgba.assign(16, 0xFF00FFFFu);
  gxtex::decode_chain(texels.data(), texels.size(), load_be16(bytes), load_be16(bytes + 2), bytes[4], bytes[5],
                      &pal, scratch, [](u32, u32, u32, const u8*) {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (OSInitMemory(), true);
  (void)ready;
  if (vqfa_check(data, size) && vqfa_nfile(data) > 0) {
    for (s32 i = 0; i < vqfa_nfile(data) && i < 4; ++i)
      bind_and_decode(static_cast<const u8*>(vqfa_data(data, i)), u32(vqfa_size(data, i)));
    return 0;
  }
  bind_and_decode(data, size);
  decode_only(data, size);
  return 0;
}
