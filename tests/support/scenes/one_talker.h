// The character list of a test scene with one talker: the player at the
// origin and, 30 ahead of it, an unseen character (no model, no talk range)
// whose script is func.
#pragma once
#include "scp_src/common/scene.h"

#define GH_TEST_ONE_TALKER(tag_uid, tag_name, tag_func)                                                          \
  struct chara_list chara_list = {                                                                               \
      .model_max = 1,                                                                                            \
      .model_id = {0},                                                                                           \
      .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}}, \
      .entry_max = 1,                                                                                            \
      .tag = {                                                                                                   \
          {.uid = (tag_uid), .name = (tag_name), .type = 1, .model = -1, .func = (tag_func),                     \
           .pos = {0.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f},                                                   \
      },                                                                                                         \
  }
