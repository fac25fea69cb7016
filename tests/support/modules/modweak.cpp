// A module that refers weakly to a routine nothing defines: its build is
// refused (a call would jump to address 0).
#include "scp_src/common/scene.h"

__attribute__((weak)) void gh_no_such_breakfast_event();

namespace {
void call() { gh_no_such_breakfast_event(); }
const struct {
  void (*f)();
} entry = {call};
}  // namespace

SCP_DLL_ENTRY(entry)
