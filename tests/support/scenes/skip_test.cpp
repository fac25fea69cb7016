// The scene-070 skip row's test scene "tsskip": the row alone (uid 2010, no
// model), on the sample field as "map/test/t05/tsskip". Its set-up scenes
// enter it through link 131 (tsst8) or through link 1 with flag 764 (tsst9);
// the decide button then fades out and jumps on.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/one_talker.h"

GH_TEST_ONE_TALKER(2010, "スキップ", skip_event_scene070_func);

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
