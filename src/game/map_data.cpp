// Field slots: the current map and the map read ahead, each read by a load
// task into a slot and installed from it (docs/map_fld.md).
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "script/scp_if.h"

_FLD_SLOT* CurrentFld;
_FLD_SLOT* NextFld;

namespace {
constexpr s32 kLoadStack = 0x2000;
constexpr char kFallbackName[] = "map/btl/btl00/btl00";
constexpr char kFallbackMap[] = "map/btl/btl00/btl00.map";
constexpr char kFallbackAtb[] = "map/btl/btl00/btl00.atb";

// The row of a map the map-flag sheet does not know.
const MAPFLAG_PARAM_SHEET_TAG kUnknownRow = [] {
  MAPFLAG_PARAM_SHEET_TAG r{};
  std::memcpy(r.fld_name, "不明", sizeof "不明");
  return r;
}();

_FLD_SLOT*& slot_of(s32 type) { return type ? NextFld : CurrentFld; }

// name + ext into out; false when it does not fit.
template <size_t N>
bool path_with(char (&out)[N], const char* name, const char* ext) {
  const int n = std::snprintf(out, N, "%s%s", name, ext);
  return n > 0 && size_t(n) < N;
}

// The map file: the scripts' redirection of the row's map, else "%s.map".
void map_file_of(const _FLD_SLOT* s, char (&file)[kMapPathMax + 8]) {
  const auto* row = static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(s->map_flag);
  const param_util::FieldText<sizeof row->fld_file> key(row->fld_file);
  char redirect[kMapPathMax] = {};
  if (scp_mapname_change(redirect, key.s)) {
    if (strnlen(redirect, sizeof redirect) < sizeof redirect) {
      std::memcpy(file, redirect, std::strlen(redirect) + 1);
      return;
    }
    debug_print_addf("map %s: redirection too long, not taken", s->name);
  }
  path_with(file, s->name, ".map");  // the name is shorter than kMapPathMax
}

// Reads `file`, or the fallback with its debug lines when it is missing.
void* read_or_fallback(const _FLD_SLOT* s, const char* file, const char* fallback, const char* line, s32 flags) {
  if (!file_chk(file)) {
    debug_print_add(line);
    debug_print_add(s->name);
    file = fallback;
  }
  gh_trace("map read %s", file);
  return _FsAllocWX(file, nullptr, 0, flags);
}

// Sets up the loaded field and attribute map of a slot; what its reader
// refuses stays out, and the slot is installed without it.
void install(_FLD_SLOT* s) {
  void* data = s->fld_data;
  if (data && vq_file_size(data) >= kSldHeaderSize && isSldFile(data)) {
    void* plain = sld_decode_WX(data);
    _vq_free(data);
    s->fld_data = data = plain;
  }
  if (data) {
    s->fld = fld_init2(static_cast<_FLD_HDR*>(data), 1);
    if (!s->fld) debug_print_addf("map %s: field refused, installed without it", s->name);
  } else {
    debug_print_addf("map %s: no field data, installed without it", s->name);
  }
  if (s->atb_data) {
    atb_init(s->atb_data);
    s->atb = g_atb_hd ? s->atb_data : nullptr;
    if (!s->atb) debug_print_addf("map %s: attribute map refused, installed without it", s->name);
  }
}

void release(_FLD_SLOT* s, s32 opt) {
  if (NextFld == s)
    NextFld = nullptr;
  else if (CurrentFld == s)
    CurrentFld = nullptr;
  if (s->proc == 2) {
    atb_term(0);
    if (s->fld)
      fld_term_free(s->fld);  // the image goes with the field
    else if (s->fld_data)
      _vq_free(s->fld_data);
    if (s->atb_data && !opt) _vq_free(s->atb_data);
  } else {
    if (s->fld_data) _vq_free(s->fld_data);
    if (s->atb_data) _vq_free(s->atb_data);
  }
  gh_trace("map freed %s", s->name);
  _vq_free(s);
}
}  // namespace

void map_fld_read(const char* name, s32 type, s32 opt) {
  map_fld_free(slot_of(type), 0);
  if (strnlen(name, kMapPathMax) >= kMapPathMax) {
    debug_print_addf("map_fld_read: name of %zu bytes refused, %s read", std::strlen(name), kFallbackName);
    name = kFallbackName;
  }
  if (type == 0 && NextFld) {
    _FLD_SLOT* next = NextFld;
    if (std::strcmp(next->name, name) == 0 && next->proc == 1 && next->fld_data && next->atb_data) {
      NextFld = nullptr;
      CurrentFld = next;
      gh_trace("map taken over %s", name);
      return;
    }
    map_fld_free(next, 0);
  }
  auto* s = static_cast<_FLD_SLOT*>(_vq_small_alloc(sizeof(_FLD_SLOT)));
  _TsSys* t = s ? _TsCreate(&TsDrawGrp0, map_fld_read_ctrl, kLoadStack) : nullptr;
  if (!t) {
    debug_print_addf("map_fld_read %s: no memory for the load", name);
    if (s) _vq_free(s);
    return;
  }
  std::memset(s, 0, sizeof *s);
  std::memcpy(s->name, name, std::strlen(name) + 1);
  s->proc = 0;
  s->type = type;
  s->opt = opt;
  t->work = s;
  slot_of(type) = s;
}

void map_fld_read_ctrl(_TsSys* task) {
  auto* s = static_cast<_FLD_SLOT*>(task->work);
  const MAPFLAG_PARAM_SHEET_TAG* row = find_MAPFLAG_PARAM_SHEET(s->name);
  s->map_flag = const_cast<MAPFLAG_PARAM_SHEET_TAG*>(row ? row : &kUnknownRow);
  char file[kMapPathMax + 8];
  map_file_of(s, file);
  s->fld_data = read_or_fallback(s, file, kFallbackMap, "指定マップが無いのでbtl00で代用しました",
                                 FS_WX_CANCELLABLE | FS_WX_NO_CACHE);
  if (s->fld_data) {
    path_with(file, s->name, ".atb");
    s->atb_data = read_or_fallback(s, file, kFallbackAtb, "アトリビュートが無いのでbtl00で代用しました",
                                   FS_WX_CANCELLABLE);
  }
  const bool drop = s->proc == 4;
  s->proc = 1;
  gh_trace("map loaded %s", s->name);
  if (drop) map_fld_free(s, 0);
  task->work = nullptr;
  TsDoneOne(task);
}

void map_fld_wait(s32 type) {
  for (_FLD_SLOT* s = slot_of(type); s && s->proc == 0; s = slot_of(type)) TsWait(1);
}

void map_fld_set() {
  _FLD_SLOT* s = CurrentFld;
  if (!s) return;
  if (s->proc != 2) {
    map_fld_wait(0);
    // The slot may have been freed while it loaded.
    s = CurrentFld;
    // A slot marked for freeing is not installed: its load frees it.
    if (!s || s->proc == 4) return;
    if (s->proc == 1) install(s);
  }
  common_obj_restore();
  fld_atb_set(s->fld);
  s->proc = 2;
  s->draw = s->ctrl = 1;
  fld_update(s->fld);
  gh_trace("map installed %s", s->name);
}

_FLD_ENV* map_fld_get(s32 type) {
  _FLD_SLOT* s = slot_of(type);
  return s ? s->fld : nullptr;
}

void map_fld_free(_FLD_SLOT* s, s32 opt) {
  if (!s || s->proc == 4) return;
  if (s->proc == 0) {
    s->proc = 4;
    return;
  }
  release(s, opt);
}
