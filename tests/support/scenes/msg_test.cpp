// The message test scene, entered as "scp_src/tsmsg": every message
// operation through the export list, one after the other in its main task,
// the answers coming from the run's input:
//   frame 3: Nel's friendship point 3, slot 12 = 3; the sample talk 480001
//            (speaker Nel with hearts, the player's name, slot 12), then
//            centred 480002 (it acknowledges the first on the decide
//            press), sent and acknowledged; 480003 with its third line
//            right-aligned, waited for;
//   a yes/no under 480004;
//   a list of four words under 480005 starting on word 0, cancel off;
//   slots 3 and 4 set; a talk motion without an object (type 2) on 480010;
//   480002 in the centred window without frame; 480011 and 480012 as a
//   series; the close;
//   10 frames later a value slot outside the table (nothing written) and a
//   message 0 with nothing waiting (nothing shown).
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "script/scp_talk.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

namespace {
// The window's pictures come from the menu pack, which the start-up does
// not load yet.
void read_main() { ruv_data_init(0); }

void talk() {
  GameEnv.friend_level[7 - 1] = 4;  // Nel's friendship point 3
  scp_message_val_int_set(12, 3);
  scp_message(480001);
  scp_message_wait();
  scp_message_center(480002);
  scp_message_send_wait();
  scp_message_pro(480003, 0x80);
  scp_message_wait();
  scp_message(480004);
  scp_message_YN();
  scp_message(480005);
  scp_message_set_start_cursor(0);
  scp_message_select_cancel_off();
  scp_message_select("あかい　さお", "あおい　さお", "きいろい　さお", "くろい　さお", nullptr, nullptr, nullptr);
  scp_message_val_int_set(3, -7);
  scp_message_val_str_set(4, "ソ表");
  scp_message_motion(480010, 200, 0, nullptr, 2, 0);
  scp_message_pro(480002, 0x18);
  scp_message_wait();
  scp_message2(480011, 480012);
  scp_message_close();
  TsWait(10);  // the window fades out first
  scp_message_val_int_set(40, 1);
  scp_message(0);
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
    if (frame == 3) talk();
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
