// Fuzzes the menu data's loading: the input is a big-endian u32 length, the
// menu pack "menu/ruv/ruv.dat" of that many bytes, then the bytes every party
// photo is read from. ruv_data_init loads the pack (decoding it when stored
// SLD, as the file layer does), takes the wallpaper pack out of it and starts
// the photo reads, which run here at once; then every texture name the menus
// look up is searched in the menu and wallpaper packs and each entry found is
// bound in place. The photo's bytes are then read as a wallpaper file of
// the settings page (ruv_wall_pack_read) and its picture bound. Each file
// and block lies in game memory with the bytes after it poisoned, so that
// a read past any of them shows.
#include <sanitizer/asan_interface.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "base/dev_line.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_sys.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "sdk/os_arena.h"
#include "ui/ruv_data.h"

_GAME_ENV GameEnv, LoadGameEnv;
_TsGrp TsCtrlGrp1;
void fs_dev_line(const char*, ...) {}

namespace {
// Game memory as one bump allocator in MEM2 with a poisoned gap after each
// block; every block is given back at the end of an input.
u8* g_base;
u8* g_next;
constexpr u32 kGap = 64;

std::vector<u8> g_pack, g_photo;

// The photo reads: made by _TsCreate, run once the set-up returns.
_TsSys g_tasks[8];
int g_ntask;

// Every texture name the message window and the menu pages look up, and
// the wallpapers.
constexpr const char* kNames[] = {
    "window01.tpl", "yesno.tpl", "yajirusi.tpl", "haikei02.tpl", "hikari.tpl", "icon.tpl", "botton.tpl",
    "green.tpl", "menu_light.tpl", "battle_win.tpl", "bon_qx.tpl", "bon_zk.tpl", "bon_po.tpl", "bon_blue.tpl",
    "f_icon1.tpl", "f_icon2.tpl", "f_icon3.tpl", "f_icon4.tpl", "guard1.tpl", "guard2.tpl", "guard3.tpl",
    "new.tpl", "star.tpl", "ten.tpl", "w_icon1.tpl", "w_icon2.tpl", "w_icon3.tpl", "w_icon4.tpl", "w_icon5.tpl",
    "yajirusi02.tpl", "yajirusi03.tpl", "ruv_item01.tpl", "ruv_item02.tpl", "ruv_item03.tpl", "ruv_item04.tpl",
    "ruv_item05.tpl", "ruv_item06.tpl", "ruv_item07.tpl", "updown.tpl", "name.tpl", "shosai_bg.tpl",
    "scrool_bar.tpl", "bon_coat.tpl", "bon_qx1.tpl", "bon_qx2.tpl", "bon_qx3.tpl", "bon_qx_e.tpl",
    "bon_zk_e.tpl", "bon_po_e.tpl", "wallpaper01.tpl", "wallpaper02.tpl"};

void* copy_in(const std::vector<u8>& bytes) {
  void* p = _vq_malloc(u32(bytes.size()));
  if (p && !bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

// Looks a name up in a pack and binds the entry found, in place.
void bind_named(void* pack, u32 size, const char* name) {
  s32 n = 0;
  void* e = vqfa_search(pack, size, name, &n);
  if (!e) return;
  const auto* b = static_cast<const u8*>(e);
  if (n < 0 || b < static_cast<u8*>(pack) || u64(b - static_cast<u8*>(pack)) + u64(n) > size) __builtin_trap();
  if (n == 0) return;
  _PSI_TEX rec{};
  PsiTexInit(&rec, e, u32(n));
}
}  // namespace

void* _vq_malloc(u32 size) {
  const u64 room = u64(static_cast<u8*>(OSGetMEM2ArenaHi()) - g_next);
  if (u64(size) + kGap + 32 > room) return nullptr;
  u8* p = g_next;
  const u32 span = (size + 31) & ~31u;
  ASAN_POISON_MEMORY_REGION(p + size, span - size + kGap);
  g_next += span + kGap;
  return p;
}
void* _vq_small_alloc(u32 size) { return _vq_malloc(size); }
void _vq_free(void*) {}
void _vq_delay_free(void*, u32, s32) {}
s32 vq_is_heap(const void*) { return 0; }
void* linear_heap_alloc(_LinearHeap*, u32, u32) { return nullptr; }

void* FsAllocWX(const char* name, s32* size) {
  const std::vector<u8>& file = std::strcmp(name, "menu/ruv/ruv.dat") == 0 ? g_pack : g_photo;
  if (file.empty()) return nullptr;
  if (file.size() >= kSldHeaderSize && isSldFile(file.data())) {
    const u32 n = sld_decode_size(file.data());
    if (n > (1u << 22)) return nullptr;
    void* out = _vq_malloc(n);
    if (!out || sld_decode(file.data(), out, file.size(), name) != SldStatus::Ok) return nullptr;
    if (size) *size = s32(n);
    return out;
  }
  if (size) *size = s32(file.size());
  return copy_in(file);
}

// The settings page's wallpaper read: the file is the photo's bytes; the
// read is done at once, so the file queue is always empty.
s32 file_chk(const char*) { return g_photo.empty() ? 0 : 1; }
void* FsAlloc(const char*, s32* size, s32) {
  if (size) *size = s32(g_photo.size());
  return copy_in(g_photo);
}
s32 FsSync(s32) { return 0; }
void fs_task_wait() {}
bool sld_size_ok(const void* data, const char*) { return sld_decode_size(data) <= (1u << 22); }

_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) {
  if (g_ntask >= 8) return nullptr;
  _TsSys* t = &g_tasks[g_ntask++];
  *t = _TsSys{};
  return t;
}
void TsDoneOne(_TsSys*) {}

// Models are fuzzed on their own: here one made is a marker.
_PS2_MODEL* u_mdl_init(void* data) { return static_cast<_PS2_MODEL*>(data); }
void u_mdl_delete(_PS2_MODEL*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    OSInitMemory();
    gh_dev_line_set_sink([](const char*) { return 0; });  // refusals are expected
    g_base = static_cast<u8*>(OSGetMEM2ArenaLo());
    return true;
  }();
  (void)ready;
  if (size < 4 || size > (1u << 21)) return 0;
  const u32 len = std::min<u32>(u32(data[0]) << 24 | u32(data[1]) << 16 | u32(data[2]) << 8 | data[3], u32(size - 4));
  g_pack.assign(data + 4, data + 4 + len);
  g_photo.assign(data + 4 + len, data + size);
  ASAN_UNPOISON_MEMORY_REGION(g_base, size_t(g_next ? g_next - g_base : 0));
  g_next = g_base;
  g_ntask = 0;
  ruv_data = nullptr;
  ruv_data_size = 0;
  ruv_data_mode = -1;
  ruv_wall_data = nullptr;
  ruv_wall_size = 0;
  for (RUV_PHOTO_DATA& r : ruv_photo_data) r = {};
  GameEnv.ruv_photo_no[0] = 1;
  GameEnv.ruv_photo_no[1] = 2;
  GameEnv.ruv_photo_no[2] = 100;  // counts as 1

  ruv_data_init(0);
  for (int i = 0; i < g_ntask; ++i) ruv_photo_read_func(&g_tasks[i]);
  u32 pack_size = 0;
  if (void* pack = get_ruv_data(&pack_size)) {
    if (!vqfa_check(pack, pack_size)) __builtin_trap();  // kept though it is no pack
    for (const char* name : kNames) bind_named(pack, pack_size, name);
    for (s32 i = 0; i < vqfa_nfile(pack); ++i)
      if (std::strstr(vqfa_name(pack, i), ".mdl")) ruv_data_model(vqfa_name(pack, i));
  }
  if (ruv_wall_data) {
    if (!vqfa_check(ruv_wall_data, ruv_wall_size)) __builtin_trap();
    for (const char* name : kNames) bind_named(ruv_wall_data, ruv_wall_size, name);
  }
  for (const RUV_PHOTO_DATA& r : ruv_photo_data) {
    if (r.no && (r.data == nullptr) != (r.failed != 0)) __builtin_trap();  // read, yet neither loaded nor failed
    if (r.data) {
      _PSI_TEX rec{};
      PsiTexInit(&rec, r.data, r.size);
    }
  }
  u32 wall_size = 0;
  if (void* wall = ruv_wall_pack_read(5, &wall_size)) {
    if (!vqfa_check(wall, wall_size)) __builtin_trap();  // handed out though it is no pack
    bind_named(wall, wall_size, "wallpaper05.tpl");
  } else if (wall_size != 0) {
    __builtin_trap();
  }
  ruv_data_init(1);  // another mode: the pack and its models are released
  return 0;
}
