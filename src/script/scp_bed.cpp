// The scene the party wakes in after sleeping or a lost battle: fixed beds
// by story flags, else the revival point's map, else the story's home.
// Names that come from the save are copied with bounds; a name the scene
// change would refuse is not asked for.
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "script/scp_camera.h"
#include "script/scp_map.h"
#include "script/scp_shop.h"

namespace {
constexpr u32 kFlagSleeping = 3;
constexpr u32 kFlagRevival = 38;
constexpr u32 kFlagRevivalName = 39;  // the chosen name has no "scp_src/" in front
constexpr u32 kFlagHome40 = 40;

constexpr const char* kNoRevivalFile[] = {"scene033", "cockpit", "scene118", "scene122", "scene082"};
constexpr const char* kNoRevivalArea[] = {"c06", "f07", "f05", "f06", "c05"};

char g_revival[sizeof GameEnv.headline.fld_fname + 1];

bool revival_allowed(const MAPFLAG_PARAM_SHEET_TAG& row) {
  for (const char* f : kNoRevivalFile)
    if (param_util::text_eq(row.fld_file, f)) return false;
  for (const char* a : kNoRevivalArea)
    if (param_util::text_eq(row.type3, a)) return false;
  return !param_util::text_eq(row.type2, "dungeon");
}
}  // namespace

const char* scp_call_map_name2() {
  if (flag_bit(kFlagRevival)) {
    const char* saved = scp_revival_map_get();
    const size_t n = saved ? strnlen(saved, sizeof GameEnv.headline.fld_fname) : 0;
    std::memcpy(g_revival, saved ? saved : "", n);
    g_revival[n] = 0;
    const MAPFLAG_PARAM_SHEET_TAG* row = n ? find2_MAPFLAG_PARAM_SHEET(g_revival) : nullptr;
    if (row && revival_allowed(*row)) {
      flag_bit_set(kFlagRevivalName);
      return g_revival;
    }
  }
  flag_bit_clr(kFlagRevival);
  if (!flag_bit(279)) return "scp_src/scene052";
  if (!flag_bit(457)) return "scp_src/scene105";
  if (!flag_bit(613)) return "scp_src/scene002";
  if (!flag_bit(791)) {
    flag_bit_set(kFlagHome40);
    return "scp_src/scene089";
  }
  if (!flag_bit(924)) return "scp_src/scene004";
  if (!flag_bit(44)) return "scp_src/scene004";
  flag_bit_set(kFlagHome40);
  return "scp_src/scene148";
}

namespace {
// A bed by a story flag that the wake-up clears.
struct Bed {
  u32 flag;
  const char* scene;
};
constexpr Bed kBeds[] = {{1234, "scp_src/scene012"}, {744, "scp_src/scene012"}, {646, "scp_src/scene021"},
                         {324, "scp_src/scene055"},  {403, "scp_src/scene007"}};

const char* wake_scene() {
  if (!flag_bit(162)) return "scp_src/scene094";
  flag_bit_set(kFlagSleeping);
  for (const Bed& b : kBeds) {
    if (!flag_bit(b.flag)) continue;
    flag_bit_clr(b.flag);
    return b.scene;
  }
  if (flag_bit(1064)) return "scp_src/scene058";
  if (flag_bit(927) || flag_bit(928)) {
    flag_bit_clr(kFlagSleeping);
    return "scp_src/scene054";
  }
  if (flag_bit(178) && !flag_bit(191)) {
    flag_bit_clr(192);
    return "scp_src/scene079";
  }
  return scp_call_map_name2();
}
}  // namespace

void scp_go_bed() {
  const char* name = wake_scene();
  if (flag_bit(kFlagSleeping) && std::strcmp(name, "scp_src/scene052") != 0) scp_roomname_disp_switch(0);
  char scene[64];
  const int n = std::snprintf(scene, sizeof scene, flag_bit(kFlagRevivalName) ? "scp_src/%s" : "%s", name);
  if (n < 0 || n >= static_cast<int>(sizeof scene) || !main_func_name_ok(scene)) {
    gh_dev_line("scp_go_bed: scene %s refused", name);
    return;
  }
  main_func_change2(scene, 3, 30, 50, 1);
}

void scp_go_map_battle_win() {}
