// The menu pack, the wallpaper pack and the party portraits.
#include "ui/ruv_data.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "game/u_mdl_made.h"
#include "engine/vq_tex.h"

// Holds the data the menu draws from: one loaded pack, a separate copy of the wallpaper pack found
// inside it, and a picture for each of three slots. Asking for another mode releases the pack with
// its models, loads it again, starts the picture reads and, when no wallpaper is held, takes that
// too. Each picture is read by its own task, which reports through the slot's record; record and
// task share a small work block, through which a later request cancels the read.
void* ruv_data;
u32 ruv_data_size;
s32 ruv_data_mode = -1;
void* ruv_wall_data;
u32 ruv_wall_size;
RUV_PHOTO_DATA ruv_photo_data[3];
const char* const char_photo_name[3] = {"photo_qx", "photo_zk", "photo_po"};

namespace {
constexpr const char* kPackName = "menu/ruv/ruv.dat";
constexpr const char* kWallName = "ruv_wall01.dat";

// Models made from entries of the loaded pack: released with it.
PackModels s_made;

// The photo read's work: `cancelled` first, as the slot's record points here.
struct PhotoRead {
  s32 cancelled;
  s32 no;
  s32 slot;
};

// The wallpaper is its own copy and stays. With the pointer null, a load that fails afterwards is
// tried again on the next ruv_data_init, whatever the mode.
void release_pack() {
  s_made.release();
  _vq_free(ruv_data);
  ruv_data = nullptr;
  ruv_data_size = 0;
  ruv_data_mode = -1;
}

// The wallpaper pack from the menu pack: a copy (decoded when compressed)
// that passes the pack check, else none.
void take_wallpaper() {
  s32 n = 0;
  void* e = vqfa_search(ruv_data, ruv_data_size, kWallName, &n);
  if (!e) {
    gh_dev_line("ruv: no %s in %s", kWallName, kPackName);
    return;
  }
  u32 size = static_cast<u32>(n);
  void* copy = nullptr;
  // The length test comes first so that an entry shorter than the header is not examined as a
  // compressed one.
  if (n >= static_cast<s32>(kSldHeaderSize) && isSldFile(e)) {
    size = sld_decode_size(e);
    copy = size ? _vq_malloc(size) : nullptr;
    if (copy && sld_decode(e, copy, static_cast<size_t>(n), kWallName) != SldStatus::Ok) {
      _vq_free(copy);
      copy = nullptr;
    }
  } else if (n > 0 && (copy = _vq_malloc(size))) {
    std::memcpy(copy, e, size);
  }
  // A null copy here covers an empty entry, a decoded size of 0, a failed allocation and a failed
  // decode.
  if (!copy || !vqfa_check(copy, size)) {
    gh_dev_line("ruv: %s is no pack: none kept", kWallName);
    if (copy) _vq_free(copy);
    return;
  }
  ruv_wall_data = copy;
  ruv_wall_size = size;
  gh_trace("ruv wallpaper %u", size);
}
}  // namespace

void ruv_data_init(s32 mode) {
  if (ruv_data && ruv_data_mode == mode) return;
  if (ruv_data) release_pack();
  s32 n = 0;
  void* pack = FsAllocWX(kPackName, &n);  // compressed packs come decoded
  if (pack && !vqfa_check(pack, static_cast<u64>(n))) {
    gh_dev_line("ruv: %s is no pack: refused", kPackName);
    _vq_free(pack);
    pack = nullptr;
  }
  if (!pack) {
    gh_dev_line("ruv: %s not loaded", kPackName);
    return;
  }
  ruv_data = pack;
  ruv_data_size = static_cast<u32>(n);
  ruv_data_mode = mode;
  gh_trace("ruv pack %d %d", mode, n);
  ruv_photo_data_init(0);
  if (!ruv_wall_data) take_wallpaper();
}

void ruv_data_test_reset() {
  ruv_data = ruv_wall_data = nullptr;
  ruv_data_size = ruv_wall_size = 0;
  ruv_data_mode = -1;
  for (RUV_PHOTO_DATA& rec : ruv_photo_data) rec = {};
  s_made = {};
}

void* get_ruv_data(u32* size) {
  if (size) *size = ruv_data ? ruv_data_size : 0;
  return ruv_data;
}

_PS2_MODEL* ruv_data_model(const char* name) { return s_made.get(ruv_data, ruv_data_size, name); }

s32 ruv_photo_number(s32 no) { return no >= 1 && no <= 99 ? no : 1; }

void ruv_photo_read_func(_TsSys* task) {
  auto* w = static_cast<PhotoRead*>(task->work);
  char path[64];
  // Slot 1 with number 7 reads "menu/ruv/photo/photo_zk07s.tpl".
  std::snprintf(path, sizeof path, "menu/ruv/photo/%s%02ds.tpl", char_photo_name[w->slot], w->no);
  s32 n = 0;
  void* img = FsAllocWX(path, &n);
  // Bound here, in place, as the pages' textures will be; a picture the
  // texture layer finds no image in is refused.
  _PSI_TEX rec_check{};
  if (img && (n <= 0 || !PsiTexInit(&rec_check, img, static_cast<u32>(n)) || rec_check.ntex == 0)) {
    _vq_free(img);
    img = nullptr;
  }
  RUV_PHOTO_DATA& rec = ruv_photo_data[w->slot];
  // A newer request has taken over the slot's record, so this task drops its picture and leaves
  // the record as it is.
  if (w->cancelled) {
    if (img) _vq_free(img);
  } else {
    // Cleared before the work is freed below, or a later request would set the cancel flag in
    // freed memory.
    rec.w = nullptr;
    rec.data = img;
    rec.size = img ? static_cast<u32>(n) : 0;
    rec.failed = img ? 0 : 1;
    if (img) gh_trace("ruv photo %d %d", w->slot, w->no);
    else gh_dev_line("ruv: photo %s missing or damaged", path);
  }
  _vq_free(w);
  task->work = nullptr;
  TsDoneOne(task);
}

void ruv_photo_data_init(s32 from_load) {
  const _GAME_ENV& env = from_load ? LoadGameEnv : GameEnv;
  for (s32 k = 0; k < 3; ++k) {
    const s32 no = ruv_photo_number(env.ruv_photo_no[k]);
    RUV_PHOTO_DATA& rec = ruv_photo_data[k];
    // A record starts at 0, which ruv_photo_number never returns, so the first call requests all
    // three. A failed read keeps its number and is not repeated until the number changes.
    if (no == rec.no) continue;
    rec.no = no;
    if (rec.data) _vq_free(rec.data);
    rec.data = nullptr;
    rec.size = 0;
    rec.failed = 0;
    // The running task still uses its work, so it is only flagged here; the task frees it when its
    // read ends.
    if (rec.w) static_cast<PhotoRead*>(rec.w)->cancelled = 1;
    rec.w = nullptr;
    auto* w = static_cast<PhotoRead*>(_vq_small_alloc(sizeof(PhotoRead)));
    if (!w) {
      rec.failed = 1;
      gh_dev_line("ruv: no room to read photo %d", k);
      continue;
    }
    *w = {0, no, k};
    _TsSys* t = _TsCreate(&TsCtrlGrp1, ruv_photo_read_func, 6144);
    if (!t) {
      _vq_free(w);
      rec.failed = 1;
      gh_dev_line("ruv: no task to read photo %d", k);
      continue;
    }
    t->work = w;
    rec.w = w;
  }
}
