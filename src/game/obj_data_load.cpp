// The load of one object-data pack: file names by id, the substitutes of a
// missing character, the effect pack, the module, and the hand-over to
// obj_data_init or the release (docs/obj_data.md).
#include <cstdio>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "game/u_resource.h"
#include "base/trace.h"

namespace {
constexpr s32 kFilePhaseMax = 2;
s32 s_file_phase;  // loads reading their files

constexpr s32 kMonsterFirst = 1000, kMonsterLast = 1500, kPartyFirst = 2000, kPartyLast = 2500;
constexpr s32 kVariantMax = 25;  // 'a' + 25 = 'z'
// The playable characters' packs carry the object module that makes their
// bonbons.
constexpr s32 kPlayableFirst = 2001, kPlayableLast = 2003;

s32 number_of(s32 id) { return id & 0xFFFF; }
s32 variant_of(s32 id) { return (id >> 16) & 0xFF; }

// "m%03d", "p%03d" or "ERR": the effect name of a character number.
void effect_name(char (&out)[8], s32 number) {
  if (number >= kMonsterFirst && number <= kMonsterLast)
    std::snprintf(out, sizeof out, "m%03d", number - kMonsterFirst);
  else if (number >= kPartyFirst && number <= kPartyLast)
    std::snprintf(out, sizeof out, "p%03d", number - kPartyFirst);
  else
    std::snprintf(out, sizeof out, "ERR");
}

void pack_name(char (&out)[32], s32 number, s32 variant) {
  if (variant == 0)
    std::snprintf(out, sizeof out, "btl/%04d.btl", number);
  else
    std::snprintf(out, sizeof out, "btl/%04d%c.btl", number, 'a' + variant);
}

// Opens the module and waits frame by frame until it is linked.
_DLL_HANDLE* link_module(const char* name) {
  if (!file_chk(name)) return nullptr;
  _DLL_HANDLE* h = dll_open(name);
  while (dll_sync(h, 0)) TsWait(1);
  return h;
}

struct Load {
  _OBJECT_DATA_PACK* pack;
  void* data;
  void* atb;
  _DLL_HANDLE* dll;
  _RESOURCE_WORK* eff;
  bool released() const { return pack->flag & OBJ_DATA_RELEASE_REQ; }
};

bool read_map_object(Load& l, s32 dll) {
  ObjDataFiles f;
  if (!obj_data_files(l.pack->model_id, &f)) return false;
  if (!file_chk(f.data)) {
    debug_print_addf("map object %d: no model %s", l.pack->model_id, f.data);
    return false;
  }
  gh_trace("obj data read %d type %d %s", l.pack->model_id, l.pack->type, f.data);
  l.data = FsAllocWX(f.data, nullptr);
  if (!l.data) return false;
  if (!l.released() && file_chk(f.atb)) l.atb = FsAllocWX(f.atb, nullptr);
  if (dll) l.dll = link_module(f.dll);
  return true;
}

bool read_character(Load& l, s32 dll) {
  const s32 id = l.pack->model_id;
  s32 number = number_of(id);
  ObjDataFiles f;
  if (!obj_data_files(id, &f) || !file_chk(f.data)) {
    char eff[8];
    effect_name(eff, number);
    const s32 v = variant_of(id);
    debug_print_add("用意されていないキャラクタです");
    if (v == 0 || v > kVariantMax)
      debug_print_addf("%s.btl", eff);
    else
      debug_print_addf("%s%c.btl", eff, 'a' + v);
    const s32 substitute = eff[0] == 'm' ? 1031 : eff[0] == 'p' ? 2001 : number;
    pack_name(f.data, substitute, 0);
    number = substitute;
  }
  gh_trace("obj data read %d type %d %s", id, l.pack->type, f.data);
  s32 size = 0;
  l.data = _FsAllocWX(f.data, &size, 1, FS_WX_CANCELLABLE);
  if (!l.data) return false;
  BtlEntries e;
  if (!btl_check(l.data, u64(size), &e)) {
    debug_print_addf("%s: damaged character pack (%d bytes)", f.data, size);
    return false;
  }
  if (f.effect[0] && file_chk(f.effect)) {
    l.eff = pac_file_read(f.effect, 0, number_of(id) < kPartyFirst ? 0x20000 : 0);
    if (!l.eff || pac_file_find_wait(f.effect, 0) != l.eff) return false;
  }
  if (!l.released() && dll) {
    char module[32];
    std::snprintf(module, sizeof module, "dll/obj_%04d.dll", number);
    l.dll = link_module(module);
    if (!l.dll && number >= kPlayableFirst && number <= kPlayableLast)
      debug_print_addf("%s is missing: character %d has no bonbon", module, number);
  }
  return true;
}

// `failed`: the load failed, rather than being released or left unasked.
void fail(Load& l, bool failed) {
  // Each is cleared as it goes, so the release below frees nothing twice.
  _OBJECT_DATA_PACK* p = l.pack;
  if (l.dll) dll_close(l.dll);
  if (l.data) _vq_free(l.data);
  if (l.atb) _vq_free(l.atb);
  resource_free_res(l.eff);
  p->dll = nullptr;
  p->data = p->atb = p->eff_res = nullptr;
  p->proc = OBJ_DATA_FAILED;
  if (failed) gh_trace("obj data failed %d", p->model_id);
  obj_data_release(p, OBJ_DATA_ALL);
  ObjectDataReadSmf -= 1;
}
}  // namespace

void obj_data_load_test_reset() { s_file_phase = 0; }

bool obj_data_files(s32 model_id, ObjDataFiles* out) {
  std::memset(out, 0, sizeof *out);
  if (model_id < 0) return false;
  if (model_id < 1000) {
    std::snprintf(out->data, sizeof out->data, "map/%03d/%03d.mdl", model_id, model_id);
    std::snprintf(out->atb, sizeof out->atb, "map/%03d/%03d.atb", model_id, model_id);
    std::snprintf(out->dll, sizeof out->dll, "dll/map_%03d.dll", model_id);
    return true;
  }
  const s32 number = number_of(model_id), variant = variant_of(model_id);
  char eff[8];
  effect_name(eff, number);
  if (eff[0] != 'E') std::snprintf(out->effect, sizeof out->effect, "effects/chara/%s.bin", eff);
  std::snprintf(out->dll, sizeof out->dll, "dll/obj_%04d.dll", number);
  pack_name(out->data, number, variant);
  // Past 'z' the name is not a letter: read as a missing pack.
  return variant <= kVariantMax;
}

void _obj_data_read(_OBJECT_DATA_PACK* p, s32 dll) {
  Load l{p, nullptr, nullptr, nullptr, nullptr};
  while (s_file_phase >= kFilePhaseMax && !l.released()) TsWait(1);
  s_file_phase += 1;
  bool read = !l.released() && (p->model_id < 1000 ? read_map_object(l, dll) : read_character(l, dll));
  const bool failed = !read && !l.released();
  // A read-ahead nobody has asked for since only warmed the load cache.
  const bool unasked = p->type & (OBJ_DATA_PRELOAD | OBJ_DATA_PRELOAD_OLD);
  if (!read || unasked || l.released()) {
    fail(l, failed);
  } else {
    p->dll = l.dll;
    p->eff_res = l.eff;
    obj_data_init(p, l.data, l.atb, p->type, p->model_id);
  }
  s_file_phase -= 1;
}
