// Fuzzes motion preparation: the input is placed against the end of a bank
// (so that ASan or the page end catches a read past it) and prepared as one
// motion, then, placed again, as a motion list whose motions are copied into
// a created list. Every key, morph weight, name hash and shape key a pose or
// a caller may read is read, and a second preparation must change nothing.
#include <cstdint>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_mot.h"
#include "fuzz/gh_fuzz_image.h"
#include "fuzz/gh_fuzz_face.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_undrawn.h"
#include "sdk/os_arena.h"
#include "sdk/tpl.h"

// What preparation takes from other units.
void fs_dev_line(const char* fmt, ...) {
  if (!std::getenv("GH_FUZZ_SAY")) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
  std::fputc(10, stderr);
}
s32 debug_print_addf(const char*, ...) { return 0; }
// The placed input stands for a file loaded into a heap block rounded up to
// 2048 bytes.
static const void* g_block;
static u32 g_block_size;
u32 vq_block_size(const void* p) { return p == g_block ? (g_block_size + 2047) & ~2047u : 0; }
u32 vq_file_size(const void* p) { return p == g_block ? g_block_size : 0; }
// The heap and the model's linear heap as bump allocators in MEM2; the
// model's part is kept, the rest reset for every input.
static u8* g_inputs;
void* _vq_mallocf(u32 size, u8 fill) { return std::memset(_vq_malloc(size), fill, size); }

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

// The disc's character, loaded once into MEM2 ahead of the inputs' blocks.
static _PS2_MODEL* character() {
  static _PS2_MODEL* m = [] {
    static const uint8_t none = 0;
    gh_fuzz_place_image(&none, 0);  // sets up game memory
    InitMatrixSystem();
    g_next = static_cast<u8*>(OSGetMEM2ArenaLo());
    std::ifstream f(GH_FUZZ_BTL, std::ios::binary);
    const std::vector<u8> btl((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    _PS2_MODEL* r = nullptr;
    u8* pack = g_next;
    g_next += GH_ALIGN_UP(btl.size(), 32u);
    if (!btl.empty()) std::memcpy(pack, btl.data(), btl.size());
    if (!btl.empty() && vqfa_check(pack, btl.size()) && vqfa_nfile(pack) > 0) {
      r = InitModelData(vqfa_data(pack, 0), u32(vqfa_size(pack, 0)));
      if (r->version != 1) r = nullptr;
    }
    g_inputs = g_next;
    if (std::getenv("GH_FUZZ_SAY")) std::fprintf(stderr, "character %p size %zu\n", static_cast<void*>(r), btl.size());
    return r;
  }();
  return m;
}

// Both pose functions at frames taken from the motion's own bytes.
static void pose(_PS2_MOTION* m, const uint8_t* data, size_t size) {
  _PS2_MODEL* c = character();
  if (!c || !m || !motion_prepared(m)) return;
  f32 f = -1.5f;
  if (size >= 4) std::memcpy(&f, data + size - 4, 4);
  CalcMotion(c, m, f);
  CalcMotionLink(c, m, m, f, f * 0.5f, 0.5f);
  CalcMotionLink(c, m, m, 1e9f, f, 0.1f);
  SetRootAnim(m, f);
  DrawOption = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  character();
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  g_next = g_inputs;

  auto* m = InitMotionDataSize(reinterpret_cast<_PS2_MOTION*>(image), size);
  if (size >= 48) {
    read_all(m);
    pose(m, data, size);
  }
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
    pose(GetMotion(ml, i), data, size);
  }
  if (_PS2_MOTION_LIST* copy = CreateMotionList(4, ml)) {
    for (s32 i = 0; i < 4; ++i) read_all(GetMotion(copy, i));
    AddMotionList(copy, nullptr, 1);
    FreeMotionList(copy);
  }
  return 0;
}
