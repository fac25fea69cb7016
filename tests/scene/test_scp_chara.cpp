// The character list's model words, and the stand-ins the player's script
// calls (this program's export list must carry what scene268 links against).
#include <gtest/gtest.h>
#include "game/game_env.h"
#include "game/map_ctrl.h"
#include "script/scp_chara.h"

namespace {
TEST(ScpChara, ModelWordsNameTheirObjectData) {
  struct Case {
    s32 first_party, word, id;
  } const cases[] = {
      {0, 0, 2001},             // word 0 with an empty first slot
      {3, 0, 2003},             // word 0: the leading member
      // An id outside the characters (a damaged save) is character 1's
      // model, never a sum past the model numbers.
      {0x7FFFFFFF, 0, 2001},
      {-0x7FFFFFFF - 1, 0, 2001},
      {-3, 0, 2001},
      {20, 0, 2001},
      {1, 14, 2014},            // a plain model number
      {1, 0x1008d, 2000 + 0x1008d},  // a variant keeps the 2000 base
      {1, 0x1000005, 1000 + 0x1000005},  // top byte set: object data
  };
  for (const Case& c : cases) {
    GameEnv.party_id[0] = c.first_party;
    EXPECT_EQ(scp_model_word_id(c.word), c.id) << c.word;
  }
  GameEnv.party_id[0] = 0;
}

TEST(ScpChara, WhatSceneModulesCallIsLinked) {
  // What scene268 calls, linked into this program (volatile: kept, not folded).
  void* volatile linked[] = {reinterpret_cast<void*>(&scp_chara_list_read), reinterpret_cast<void*>(&scp_chara_list_entry),
                             reinterpret_cast<void*>(&scp_cam_obj), reinterpret_cast<void*>(&scp_start_system_event),
                             reinterpret_cast<void*>(&map_ctrl_func), reinterpret_cast<void*>(&scp_pc_check_obj)};
  for (void* f : linked) EXPECT_NE(f, nullptr);
}
}  // namespace
