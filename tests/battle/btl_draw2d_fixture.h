// The battle's 2D pictures through the packets and the renderer: fresh
// records, tasks, easy objects, the disc's fonts and menu pack, world x, y
// straight to the screen about its centre, the battle running; whole frames
// drawn over a mid-grey ground (the tasks of groups 0 and 1, the objects,
// the draw steps).
#pragma once
#include <cstring>
#include "battle/btl_sys.h"
#include "engine/vq_gs.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "tests/engine/draw2d_fixture.h"
#include "tests/support/btl_fixture.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

namespace gfxtest {
class Battle2D : public Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    std::memset(&GameEnv, 0, sizeof GameEnv);
    easy_test_reset();
    InitVqTsCommonGrp();
    btl_fixture::reset();
    fonts_pinned = load_disc_fonts(3);
    load_disc_menu_pack();
    std::memset(WorldClipMatrix, 0, sizeof(Mtx44));
    WorldClipMatrix[0][0] = 1.0f / 320.0f;
    WorldClipMatrix[1][1] = -1.0f / 240.0f;
    WorldClipMatrix[3][3] = 1.0f;
    GameFlag = GAME_FLAG_BATTLE;  // the battle's 2D pass
  }
  void TearDown() override {
    GameFlag = 0;
    ruv_data = nullptr;
    ruv_data_size = 0;
    Draw2D::TearDown();
  }

 public:
  // n whole frames; the last one's picture.
  const GLPicture& frames(s32 n) {
    for (s32 i = 0; i < n; ++i) {
      objects_frame();
      if (i + 1 < n) end_frame();
    }
    return end_frame();
  }
  bool fonts_pinned = false;
};
}  // namespace gfxtest
