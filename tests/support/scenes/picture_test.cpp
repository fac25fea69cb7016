// The picture-select test scene "tspicture", on a copy of the sample field
// under its name. 60 frames after its set-up a marker row runs the choice of
// row 4 and then of row 1, the window closed after each, and traces the
// photos recorded: "tspicture photos A B" (members 1 and 2).
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "tests/support/scenes/one_talker.h"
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

GH_TEST_ONE_TALKER(0, "写真係", chooser_func);

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
