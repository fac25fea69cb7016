// The picture-select test scene "tspicture", on a copy of the sample field
// under its name. 60 frames after its set-up a marker row runs the choice of
// row 4 and then of row 1, the window closed after each, and traces the
// photos recorded: "tspicture photos A B" (members 1 and 2).
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kStartFrames = 60;

void chooser_func(_TsSys*) {
  static s32 wait = kStartFrames;
  if (wait < 0 || --wait > 0) return;
  wait = -1;
  scp_picture_select(4);
  scp_message_close();
  scp_picture_select(1);
  scp_message_close();
  gh_trace("tspicture photos %d %d", GameEnv.ruv_photo_no[0], GameEnv.ruv_photo_no[1]);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 0, .name = "写真係", .type = 1, .model = -1, .func = chooser_func, .pos = {0.0f, 0.0f, 30.0f, 0.0f},
         .talk_r = -1.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
