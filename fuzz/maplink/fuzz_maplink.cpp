// Fuzzes the map sheets' lookups over a prepared "system/param.bin": the
// input is the image (placed against the end of a bank, so a read past it
// is caught), and its last 64 bytes also give a path and exit ids. The
// current field takes every map path the link rows name, then that path.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "engine/vq_fs.h"
#include "sdk/os_time.h"
#include "engine/vq_fld_run.h"
#include "script/scp_chapter.h"
#include "script/scp_if.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"
// What the lookups' units reach beyond the sheets.
_FLD_SLOT* CurrentFld;
void TsWait(s32) {}
int PlaySe(int, int) { return -1; }
void scp_fade_set(s32, s32, s32) {}
void scp_map_jump2(const char*, s32, s32, s32) {}
void fld_door_lock(_FLD_ENV*, const f32*, s32) {}
s32 fld_door_open(_FLD_ENV*, const f32*, s32) { return 0; }
s32 get_chapter() { return 0; }
_FS_FILE* FsOpen(const char*, s32) { return nullptr; }
OSTick OSGetTick() { return 0; }

namespace {
using World = MAPLINK_PARAM_SHEET_WORLD_TAG;
using Link = MAPLINK_PARAM_SHEET_LINK_TAG;
_FLD_SLOT g_slot;
const s32 kExits[] = {-1, 0, 1, 2, 99, 100, 150, 199, 200, 201, 250, 255, 256, 257, 299, 300, 900};

void lookups(const s32* extra, int n_extra) {
  char path[128], name[128];
  for (s32 e : kExits) find_maplink(path, name, e);
  for (int i = 0; i < n_extra; ++i) {
    find_maplink(path, name, extra[i]);
    scp_map_exit_sw(extra[i], i & 1);
    scp_map_exit_check(extra[i]);
  }
  get_fld_name_local(path, g_slot.name);
  find_MAPFLAG_PARAM_SHEET(g_slot.name);
}

template <size_t N>
void text(char (&dst)[128], const char (&field)[N]) {
  size_t n = strnlen(field, N);
  std::memcpy(dst, field, n);
  dst[n] = 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  fuzz_param_alloc_reset();
  param_data_reset();
  std::memset(&GameEnv, 0, sizeof GameEnv);
  param_data_prepare(image, static_cast<u32>(size));
  CurrentFld = &g_slot;

  // The input's tail: a path of up to 48 bytes and four exit ids.
  const size_t tail = size < 64 ? size : 64;
  const uint8_t* t = data + size - tail;
  s32 extra[4] = {};
  int n_extra = 0;
  for (size_t i = 0; i + 4 <= tail && n_extra < 4; i += 4) std::memcpy(&extra[n_extra++], t + i, 4);
  std::snprintf(g_slot.name, sizeof g_slot.name, "map/%.*s", static_cast<int>(tail < 48 ? tail : 48), t);
  lookups(extra, n_extra);

  // Every map path the accepted link rows name, and their special partners.
  int budget = 64;
  if (maplink_param_sheet) {
    for (World* m = param_rows<World>(maplink_param_sheet); m && budget > 0; m = static_cast<World*>(m->next.get())) {
      u8* p = reinterpret_cast<u8*>(m) + sizeof(World);
      for (; budget > 0 && p + sizeof(Link) <= param_util::maplink_rows_end; p += sizeof(Link), --budget) {
        auto* l = reinterpret_cast<Link*>(p);
        if (l->id != 1) break;
        char w[128], a[128], n[128];
        text(w, m->name);
        text(a, m->name2);
        text(n, l->name);
        if (a[0]) std::snprintf(g_slot.name, sizeof g_slot.name, "map/%s/%s/%s", w, a, n);
        else std::snprintf(g_slot.name, sizeof g_slot.name, "map/%s/%s", w, n);
        s32 e = l->exit;
        lookups(&e, 1);
        MAPLINK_PAIR pair;
        find_tag_pair(&pair, param_rows<World>(maplink_param_sheet), l);
      }
    }
  }
  init_work_maplink();

  // Entering each map-flag row, and its GPS rows.
  if (mapflag_param_sheet) {
    auto* rows = param_rows<MAPFLAG_PARAM_SHEET_TAG>(mapflag_param_sheet);
    for (s32 i = 0; i < mapflag_param_sheet->tag_max && i < 64; ++i) {
      MAPFLAG_PARAM_SHEET_TAG* r = &rows[i];
      curset_MAPFLAG_PARAM_SHEET(r);
      movepack_learning(r);
      movepack_learning2(r);
      gps_map_point_record(r);
      char key[128];
      text(key, r->fld_file);
      find2_MAPFLAG_PARAM_SHEET(key);
      find_GPS_PARAM_SHEET(key);
      find_GPS_PARAM_SHEET2(key);
    }
  }
  curset_MAPFLAG_PARAM_SHEET(nullptr);
  CurrentFld = nullptr;
  return 0;
}
