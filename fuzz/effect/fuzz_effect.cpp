// Fuzzes effect packs: the input is a pack entered as pac_file_entry enters
// one, each file parsed (records checked, converted in place, kept) with a
// loader of our own that makes every element ready with a small body, leaves
// it absent (its load ended without data) or refuses it, as the input's last
// byte says; the pack is then released, which must give back every element.
// Nothing may be read outside the pack (ASan, and the image is placed
// against the end of game memory), and each file's kept records must lie in
// its entry.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "base/trace.h"
#include "effect/effect_bref.h"
#include "effect/effect_res.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/debug_print.h"
#include "game/u_etc.h"
#include "game/u_resource.h"
#include "platform/snd_if.h"

// ---- what parsing takes from other units, reduced to what it needs ----
namespace {
u8* g_image;
u64 g_size;
int g_mode;  // 0 ready, 1 absent, 2 refused
u8 g_body[256];
}  // namespace

u32 vq_file_size(const void* p) {
  if (p == g_image) return u32(g_size);
  return p == g_body ? sizeof g_body : 0;
}
void* _vq_mallocf(u32 size, u8 fill) { return std::memset(std::malloc(size), fill, size); }
void _vq_free(void* p) { std::free(p); }
void _vq_delay_free(void*, u32, s32) {}
void vq_heap_reset_current() {}
void* FsAllocWX(const char*, s32*) { return nullptr; }
_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) { return nullptr; }
void TsDoneOne(_TsSys*) {}
void TsWait(s32) { __builtin_trap(); }  // the loader below never waits
_TsGrp TsCtrlGrp0;
s32 debug_print_add(const char*) { return 0; }
s32 debug_print_addf(const char*, ...) { return 0; }
void gh_trace(const char*, ...) {}
int Crc2SoundId(u32 crc) { return crc & 1 ? -1 : int(crc & 0xFF); }
int SoundIdGroup(int id) { return id < 0 ? -1 : id & 3; }
int slot_smf[4];
int LoadSeSmf(int slot, int, int) {
  if (slot >= 0 && slot < 4) ++slot_smf[slot];
  return 1;
}
int LoadSeSync() { return 0; }
void FreeSeSmf(int slot) {
  if (slot >= 0 && slot < 4 && slot_smf[slot] > 0) --slot_smf[slot];
}
_PS2_MODEL* InitModelData(void*, u32) { return nullptr; }
s32 FreeModelWork(_PS2_MODEL*) { return 0; }
_PS2_MOTION* InitMotionData(_PS2_MOTION*) { return nullptr; }
void local_name_get(char* dst, const char* src, const char* seps) {
  const char* at = src;
  for (const char* p = *src ? src + 1 : src; *p; ++p)
    if (std::strchr(seps, *p)) at = p + 1;
  std::memmove(dst, at, std::strlen(at) + 1);
}
_RESOURCE_WORK g_sets;
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32) {
  if (resource_find(&g_sets, 0, name)) return nullptr;
  return resource_entry(&g_sets, name, 0, name, 0, 0, nullptr, nullptr, 0, nullptr, 0);
}

namespace {
_RESOURCE_WORK* fake_read(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size, s32 flag,
                          ResourceFunc init, ResourceFunc done, s32 opt) {
  if (g_mode == 2) return nullptr;
  if (_RESOURCE_WORK* r = resource_find(head, id, name)) {
    r->smf += 1;
    return r;
  }
  _RESOURCE_WORK* r = resource_create(head, id, name, user_size, flag, init, done, opt);
  if (!r) return nullptr;
  std::strncpy(r->fname, fname, kResourceNameSize - 1);
  if (g_mode == 1) {
    r->flag |= RES_FREE_REQ;  // its load ended without data
    return r;
  }
  r->file = g_body;
  if (init) init(r);
  r->flag |= RES_READY;
  return r;
}
void no_wait() {}
const EffectLoader kLoader{fake_read, no_wait};

void inside(const void* rec, u32 size, const _RESOURCE_WORK* f) {
  const auto* p = static_cast<const u8*>(rec);
  const auto* lo = static_cast<const u8*>(f->file);
  if (p < lo || p + size > lo + f->opt) __builtin_trap();
}
template <class T, size_t N>
void all_inside(T* const (&tags)[N], s32 n, const _RESOURCE_WORK* f) {
  if (n < 0 || size_t(n) > N) __builtin_trap();
  for (s32 i = 0; i < n; ++i) inside(tags[i], sizeof(T), f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  g_mode = data[size - 1] % 3;
  std::memset(g_body, 0, sizeof g_body);
  std::memcpy(g_body + 112, "t.tpl", 5);
  std::memcpy(g_body + 128, "u.tpl", 5);
  g_body[3] = data[size - 1] & 0x40;
  g_image = gh_fuzz_place_image(data, size);
  if (!g_image) return 0;
  g_size = size;
  effect_res_test_reset();
  resource_head_init(&g_sets);
  effect_loader_set(&kLoader);
  const u32 options = u32(data[0] & 0x7) << 15;  // 0x8000, 0x10000, 0x20000 in turn
  _RESOURCE_WORK* p = pac_file_entry("fuzz/pack.bin", g_image, 0, options);
  if (!p) return 0;
  _RESOURCE_WORK* ring = pac_file_ring(p);
  for (_RESOURCE_WORK* f = ring->next; f != ring; f = f->next) {
    auto* w = static_cast<_EFFECT_FILE_WORK*>(f->user);
    all_inside(w->model_tag, w->model_c, f);
    all_inside(w->motion_tag, w->motion_c, f);
    all_inside(w->pos_tag, w->pos_c, f);
    all_inside(w->link_tag, w->link_c, f);
    all_inside(w->tgtz_tag, w->tgtz_c, f);
    all_inside(w->se_data_tag, w->se_data_c, f);
    all_inside(w->se_tag, w->se_c, f);
    all_inside(w->world_tag, w->world_c, f);
  }
  resource_free_res(p);
  for (_RESOURCE_WORK* h : {&pac_res_root, &mdl_res_root, &mot_res_root, &ptc_res_root, &sw_res_root, &tex_res_root})
    if (h->next != h) __builtin_trap();  // everything released with the pack
  for (int s : slot_smf)
    if (s != 0) __builtin_trap();
  resource_all_free(&g_sets);
  return 0;
}
