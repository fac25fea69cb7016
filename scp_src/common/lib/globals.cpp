// The module globals. Module data starts as written at every load, so they
// last one stay in the scene.
#include "scp_src/common/scene.h"

s32 init_func_flag = 0;
s32 func_flag = 0;
s32 sib_petmsg = 1;
s32 sib_petflag = 0;
s32 scp_skip_pet_dashiire_msg = 0;
// stand_start, zenmetsu_tiryoudai and zenmetsu_genYokin live beside the
// save stand (save_stand.cpp), which gamehost carries as well.
