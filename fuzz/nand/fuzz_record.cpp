// Fuzzes what reads a slot file: the input is a slot file in a flash
// directory; the listing reads its headline (through the headline's layout),
// the loader reads it whole, and a file of exactly the record's size is
// converted to a GameEnv and back, which must give the same bytes. The first
// input byte picks the file: odd = the rest padded or cut to exactly the
// record's size (so the full conversion is reached at once), even = the
// rest as it is.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include "host/options.h"
#include "platform/jx_nand.h"
#include "sdk/nand_host.h"

// The pieces of the service the executors call, without threads or heaps:
// a bump allocator over program data (below 4 GB in this non-PIE build).
namespace {
alignas(32) u8 g_arena[1 << 20];
u32 g_used;
}  // namespace
void* _vq_malloc(u32 size) {
  u32 n = (size + 31) & ~31u;
  if (n > sizeof g_arena - g_used) return nullptr;
  void* p = g_arena + g_used;
  g_used += n;
  return p;
}
void _vq_free(void*) {}
void OSInitSemaphore(OSSemaphore* s, s32 count) { s->count = count; }
s32 OSWaitSemaphore(OSSemaphore* s) { return s->count--; }
s32 OSSignalSemaphore(OSSemaphore* s) { return s->count++; }
s32 tNAND_ErrMsg(s32) { return 0; }
s32 tNAND_CanRead(const NANDStatus*) { return 0; }
void tNAND_Fatal(const char*) { std::abort(); }

static _GAME_ENV g_env;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string home = [] {
    char tmpl[] = "/tmp/gh_fuzz_nand_XXXXXX";
    g_host_options.nand = mkdtemp(tmpl);
    NANDInit();
    return std::string(kNandHomeDir);
  }();
  static char home_path[64], slot_path[64];
  std::strcpy(home_path, home.c_str());
  std::snprintf(slot_path, sizeof slot_path, "%s/tavrin_usr00", home_path);
  if (size == 0) return 0;
  std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) file.resize(GAME_ENV_SIZE);
  size = file.size();
  {
    std::ofstream f(g_host_options.nand + slot_path, std::ios::binary | std::ios::trunc);
    f.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  g_used = 0;

  char* buf = nullptr;
  tNAND_FLIST_INFO* inf = nullptr;
  s32 num = 0;
  tNQUE_CMD_DIRLIST list{};
  list.path_name = home_path;
  list.list_buf = &buf;
  list.list_inf = &inf;
  list.list_num = &num;
  if (tNEXE_DirList(&list.head) != 0 || num != 1) __builtin_trap();
  if (inf[0].record_id != 0 || inf[0].length != size) __builtin_trap();
  if ((inf[0].err_no == 0) != (size >= 64)) __builtin_trap();
  if (std::strlen(inf[0].headline.fld_fname) >= sizeof inf[0].headline.fld_fname) __builtin_trap();

  u8* img = static_cast<u8*>(_vq_malloc(GAME_ENV_SIZE + 1));
  tNQUE_CMD_LOAD load{};
  load.path_name = slot_path;
  load.addr = img;
  load.size = GAME_ENV_SIZE + 1;
  s32 n = tNEXE_Load(&load.head);
  if (n != static_cast<s32>(size < GAME_ENV_SIZE + 1 ? size : GAME_ENV_SIZE + 1)) __builtin_trap();
  if (n == static_cast<s32>(GAME_ENV_SIZE)) {
    static u8 again[GAME_ENV_SIZE];
    game_env_from_image(img, g_env);
    game_env_to_image(g_env, again);
    if (std::memcmp(again, img, GAME_ENV_SIZE) != 0) __builtin_trap();
  }
  return 0;
}
