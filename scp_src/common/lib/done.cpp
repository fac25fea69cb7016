// The standard done_func of a scene.
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagSceneLeave = 13;
// Story flags carried when a scene is left: a set source sets its target.
constexpr struct {
  u32 from, to;
} kCarried[] = {{728, 1253}, {731, 1254}, {734, 1255}, {737, 1256}, {742, 1257}};
}  // namespace

SCP_LIB void scp_done_func() {
  init_func_flag = 0;
  flag_bit_clr(kFlagSceneLeave);
  for (const auto& c : kCarried)
    if (flag_bit(c.from)) flag_bit_set(c.to);
}

SCP_LIB void done_func(_TsSys*) { scp_done_func(); }
