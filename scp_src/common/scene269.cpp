// "scene269": two functions that print their argument on the console.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "scp_src/common/system_scenes.h"

namespace {
s32 dll_test1(s32 n) {
  std::printf("%d =========\n", n);
  return 1;
}
s32 dll_test2(s32 n) {
  std::printf("%d =========\n", n);
  return 2;
}
const DllTestEntry entry = {dll_test1, dll_test2};
}  // namespace

SCP_DLL_ENTRY(entry)
