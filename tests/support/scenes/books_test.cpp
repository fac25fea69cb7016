// The books' registration test scene, entered as "scp_src/tsbooks": the
// scene's main task shows the messages that register a word and a
// catalogue work, each page waited for and acknowledged by input, and
// prints the party's artistic points (stat 9) before and after.
//   word 1's message twice: registered once;
//   work 1's message with characters 1 and 3 in slots 0 and 1: the work is
//   registered and each gains a point, a 999106 each in slot order;
//   work 1's message again: nothing more;
//   character 2 joins in slot 2, work 1's message: a 999106 for 2 alone.
#include <cstdio>
#include "scp_src/common/scene.h"
#include "script/scp_state.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kWord1 = 400001;
constexpr s32 kWork1 = 100200;
constexpr s32 kStatArtistic = 9;

void show(s32 msg) {
  scp_message(msg);
  scp_message_wait();
  scp_message_close();
  TsWait(40);  // the window fades out before the next message
}

void print_artistic() {
  printf("books artistic %d %d %d", scp_pc_param_get(1, kStatArtistic, 0), scp_pc_param_get(2, kStatArtistic, 0),
         scp_pc_param_get(3, kStatArtistic, 0));
}

void read_main() { ruv_data_init(0); }

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  TsWait(3);
  scp_party_set_add(3, 0);
  print_artistic();
  show(kWord1);
  show(kWord1);
  show(kWork1);
  show(kWork1);
  scp_party_set_add(2, 0);
  show(kWork1);
  print_artistic();
  for (;;) TsWait(1);
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
