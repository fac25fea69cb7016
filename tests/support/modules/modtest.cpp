#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "tests/support/modules/modtest.h"

namespace {
int g_counter = MODTEST_START;  // differs per module
char g_name[16];

int count(int step) { return g_counter += step; }
unsigned hash(const char* s) {
  std::strcpy(g_name, s);  // a runtime call the compiler may turn into memcpy
  return calc_crc_code(g_name);
}
int read_flag() { return static_cast<int>(GameFlag); }
void* alloc(unsigned size) { return _vq_malloc(size); }

const ModTestEntry kEntry = {count, hash, read_flag, alloc};
}  // namespace

extern "C" const ModTestEntry* _DLL_ENTRY() { return &kEntry; }
