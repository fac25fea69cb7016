// The settings page's read of a wallpaper file (see ruv_data.h): the page
// runs on while the file thread reads.
#include <cstdio>
#include "base/dev_line.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vqfa.h"
#include "game/u_etc.h"
#include "ui/ruv_data.h"

void* ruv_wall_pack_read(s32 no, u32* size) {
  char path[40];
  std::snprintf(path, sizeof path, "menu/ruv/ruv_wall%02d.dat", no);
  *size = 0;
  if (!file_chk(path)) {  // the read itself would stop the program
    gh_dev_line("ruv: %s missing", path);
    return nullptr;
  }
  s32 n = 0;
  void* data = FsAlloc(path, &n, FS_ALLOC_NOWAIT);
  while (FsSync(0)) fs_task_wait();  // the caller's task runs on, a frame at a time
  if (data && n >= s32(kSldHeaderSize) && isSldFile(data)) {
    const u32 m = sld_decode_size(data);
    void* out = m && sld_size_ok(data, path) ? _vq_malloc(m) : nullptr;
    const SldStatus st = out ? sld_decode_mem(static_cast<const u8*>(data), size_t(n), static_cast<u8*>(out), m)
                             : SldStatus::NotSld;
    if (out && st != SldStatus::Ok) {
      gh_dev_line("ruv: %s does not decode (%s)", path, sld_status_text(st));
      _vq_free(out);
      out = nullptr;
    }
    n = out ? s32(m) : 0;
    _vq_free(data);
    data = out;
  }
  if (data && (n <= 0 || !vqfa_check(data, u64(n)))) {
    gh_dev_line("ruv: %s is no pack", path);
    _vq_free(data);
    data = nullptr;
  }
  *size = data ? u32(n) : 0;
  return data;
}
