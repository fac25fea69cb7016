// Fuzzes motion preparation: the input is placed against the end of a bank
// (so that ASan or the page end catches a read past it) and prepared as one
// motion, then, placed again, as a motion list whose motions are copied into
// a created list. Every key, morph weight, name hash and shape key a pose or
// a caller may read is read, and a second preparation must change nothing.
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_mot.h"
#include "fuzz/gh_fuzz_image.h"
#include "sdk/os_arena.h"
#include "sdk/tpl.h"

// What preparation takes from other units.
void fs_dev_line(const char*, ...) {}
s32 debug_print_addf(const char*, ...) { return 0; }
u32 tpl_bank_room(const void* p) {
  const auto end = reinterpret_cast<std::uintptr_t>(OSGetMEM1ArenaHi());
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return at < end ? u32(end - at) : 0;
}
// The placed input stands for a heap block of its own size.
static const void* g_block;
static u32 g_block_size;
u32 vq_block_size(const void* p) { return p == g_block ? g_block_size : 0; }
// The heap as a bump allocator in MEM2, reset for every input.
static u8* g_next;
void* _vq_malloc(u32 size) {
  u8* p = g_next;
  g_next += GH_ALIGN_UP(size, 32u);
  return p;
}
void* _vq_mallocf(u32 size, u8 fill) { return std::memset(_vq_malloc(size), fill, size); }
void _vq_free(void*) {}

static volatile u32 g_sink;

static void read_all(const _PS2_MOTION* m) {
  if (!m || !motion_prepared(m)) return;
  u32 s = 0;
  for (s32 t = 0; t < m->nobj; ++t) {
    const _PS2_ANIM& a = m->anim[t];
    if (a.npos) s += u16(a.pos[a.npos - 1].e + a.pos[0].x);
    if (a.nrot) s += u16(a.rot[a.nrot - 1].e + a.rot[0].x);
    if (a.nscl) s += u16(a.scl[a.nscl - 1].e + a.scl[0].x);
    if (a.nopt) s += u32(a.opt[a.nopt - 1].value + a.opt[0].frame);
  }
  if (m->flag & MOT_MORPH)
    for (const _PS2_MORPH_MOTION* r = m->morph_mot; r; r = from_addr32<_PS2_MORPH_MOTION>(r->next))
      if (r->nkey) s += f2u_sat(r->key[r->nkey - 1]);
  if (m->flag & MOT_SHAPE_CHAIN)
    for (const auto* r = static_cast<const _PS2_SHAPE_MOTION*>(m->shape_mot.get()); r; r = r->next)
      if (r->nkey) s += u32(r->shape_key[r->nkey - 1].fno);
  if (m->flag & MOT_NAME_CRC)
    for (s32 i = 0; i < m->nobj; ++i) s += u32(m->ext->name_crc[i].crc);
  if (m->flag & MOT_SE) s += *reinterpret_cast<const volatile u8*>(m->ext->se.get());
  g_sink = s;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  g_next = static_cast<u8*>(OSGetMEM2ArenaLo());

  auto* m = InitMotionDataSize(reinterpret_cast<_PS2_MOTION*>(image), size);
  if (size >= 48) read_all(m);
  const std::vector<u8> once(image, image + size);
  const bool prepared = size >= 48 && motion_prepared(m);
  InitMotionDataSize(m, size);
  if (prepared && std::memcmp(once.data(), image, size) != 0) __builtin_trap();

  // A list head needs its 8 bytes (a heap block always has them).
  if (size < 8) return 0;
  image = gh_fuzz_place_image(data, size);
  g_block = image;
  g_block_size = u32(size);
  auto* ml = InitMotionList(reinterpret_cast<_PS2_MOTION_LIST*>(image));
  for (s32 i = -1; i <= 4; ++i) {
    CheckMotion(ml, i);
    read_all(GetMotion(ml, i));
  }
  if (_PS2_MOTION_LIST* copy = CreateMotionList(4, ml)) {
    for (s32 i = 0; i < 4; ++i) read_all(GetMotion(copy, i));
    AddMotionList(copy, nullptr, 1);
    FreeMotionList(copy);
  }
  return 0;
}
