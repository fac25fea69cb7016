// Shared test entry: maps game memory before any test runs.
#include <gtest/gtest.h>
#include "sdk/os_arena.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak check's tracking of dynamic thread-local blocks misreads glibc's
// block headers depending on where a block lands (the GL driver's, in
// picture tests) and then crashes at exit after a passed test. Dynamic
// thread-local blocks are left out of the leak check's roots.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  OSInitMemory();
  return RUN_ALL_TESTS();
}
