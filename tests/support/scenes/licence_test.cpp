// The licence test scene, entered as "scp_src/tslicence": the shared
// library's licence-desk talk, one desk after the other in its main task,
// the work records and licences written by the scene itself; each talk's
// window is waited for and closed by the scene, as a desk's script does.
//   desk 1 with job 4 worked and licence 3 missing;
//   desk 2 after jobs 20, 21 and 22 (licence 34 held);
//   desk 4 with job 14 worked and licence 44 held, 43 not: nothing to give;
//   desk 1 with jobs 4, 23 and 30 worked and no licence held;
//   desk 4 with job 14's record back at 0 and licence 44 not held: a
//   record of 0 is no work, so nothing to give.
#include <cstring>
#include "scp_src/common/scene.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

namespace {
void talk(s32 desk) {
  talk_chk_new_license(desk);
  scp_message_wait();
  scp_message_close();
  TsWait(40);  // the window fades out before the next desk
}

void read_main() { ruv_data_init(0); }

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  TsWait(3);
  scp_work_info_set(4, 1);
  talk(1);
  for (s32 job : {20, 21, 22}) scp_work_info_set(job, 1);
  scp_license_set(34);
  talk(2);
  scp_work_info_set(14, 1);
  scp_license_set(44);
  talk(4);
  std::memset(GameEnv.license, 0, sizeof GameEnv.license);
  scp_work_info_set(23, 1);
  scp_work_info_set(30, 1);
  talk(1);
  scp_work_info_set(14, 0);
  talk(4);
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
