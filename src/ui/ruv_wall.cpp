// The wallpaper files "menu/ruv/ruv_wall%02d.dat" (see ruv_data.h).
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vqfa.h"
#include "ui/ruv_data.h"

namespace {
constexpr u32 kLateFreeAttr = 32;
}  // namespace

s32 ruv_wall_number() {
  if (!ruv_wall_data || !vqfa_check(ruv_wall_data, ruv_wall_size)) return 0;
  const s32 n = vqfa_nfile(ruv_wall_data);
  for (s32 i = 0; i < n; ++i) {
    const char* name = vqfa_name(ruv_wall_data, i);
    if (std::strncmp(name, "wallpaper", 9) != 0) continue;
    s32 no = 0;
    return std::sscanf(name, "wallpaper%d.tpl", &no) == 1 ? no : 0;
  }
  return 0;
}

void ruv_wall_set(void* pack, u32 size) {
  // The old pack may still be drawn from in the frames under way.
  if (ruv_wall_data) _vq_delay_free(ruv_wall_data, kLateFreeAttr, 2);
  ruv_wall_data = pack;
  ruv_wall_size = pack ? size : 0;
}

void ruv_wall_read(s32 no) {
  char path[40];
  std::snprintf(path, sizeof path, "menu/ruv/ruv_wall%02d.dat", no);
  s32 n = 0;
  void* pack = FsAllocWX(path, &n);  // read whole, an SLD file decoded
  if (pack && (n <= 0 || !vqfa_check(pack, static_cast<u64>(n)))) {
    gh_dev_line("ruv: %s is no pack: none kept", path);
    _vq_free(pack);
    pack = nullptr;
  }
  ruv_wall_set(pack, pack ? static_cast<u32>(n) : 0);
  gh_trace("ruv wallpaper %s %u", path, ruv_wall_size);
}
