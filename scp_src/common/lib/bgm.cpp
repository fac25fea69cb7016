// The first set-up step of every scene: how it was entered, the pending
// scene-entry command of the developer tools, and the revival.
#include "base/trace.h"
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kIntCommand = 123;  // then the arguments a1..a4 in 124..127
enum : s16 { kPlaceBy10 = 1, kPlace = 2, kParam = 3, kWork = 4, kFriend = 5 };

// 65536 x degrees / 360 in 64 bits (the words reach 327670 degrees), the
// low 16 bits kept: a facing within one turn.
s32 facing_of(s64 degrees) { return s32((65536 * degrees / 360) & 0xFFFF); }

void place(f32 x, f32 y, f32 z, s64 degrees) {
  const s32 facing = facing_of(degrees);
  gh_trace("entry command place %g %g %g facing %d", x, y, z, facing);
  if (Player1) scp_obj_posi(Player1, facing, x, y, z);
}
}  // namespace

SCP_LIB void scp_init_bgm(s32) {
  init_func_flag = scp_load_check() ? 1 : 2;
  gh_trace("scp_init_bgm entry %d", init_func_flag);
  const s16 a1 = flag_int(kIntCommand + 1), a2 = flag_int(kIntCommand + 2);
  const s16 a3 = flag_int(kIntCommand + 3), a4 = flag_int(kIntCommand + 4);
  switch (flag_int(kIntCommand)) {
    case kPlaceBy10: place(a1 * 10.0f, a2 * 10.0f, a3 * 10.0f, s64(a4) * 10); break;
    case kPlace: place(a1, a2, a3, a4); break;
    case kParam: scp_pc_param_set(a1, a2, a3, a4); break;
    case kWork:
      if (a2 < 0) {
        scp_work_info_off(a1);
      } else {
        scp_work_info_set(a1, a2);
      }
      break;
    case kFriend: {
      friend_point(0, a1, a2);
      const char* name = a1 ? scp_friend_name_get(a1) : nullptr;
      // The console print: a trace line here, in modules and host builds alike.
      gh_trace("tomodachi %d %s %d", a1, name ? name : dummy_name, friend_point(2, a1, 0));
      break;
    }
    default: break;
  }
  flag_int_set(kIntCommand, 0);
  scp_init_func_save_stand();
}
