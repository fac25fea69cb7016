#include "tests/scene/night_saves.h"
#include <cstring>
#include "game/obj.h"
#include "tools/lib/save_writer.h"

namespace {
// The objects' stat words as the scene makes them: the leader from its
// model, the bed a talk marker, the save stand and the pet's watcher
// markers that are never talked to.
constexpr u32 kLeaderStat = OBJ_STAT_VISIBLE | OBJ_STAT_WALL | OBJ_STAT_FLOOR | OBJ_STAT_SOLID | OBJ_STAT_SHADOW |
                            OBJ_STAT_PLACED | OBJ_STAT_ALPHA_SCALE | OBJ_STAT_OUTLINE | OBJ_STAT_NEAR_FADE |
                            OBJ_STAT_LEADER | OBJ_STAT_PARTY;
constexpr _SAVE_OBJ_POS kStand = {0.0f, 0.0f, 0.0f, 0, 2400, 0, {}};
constexpr _SAVE_OBJ_POS kBed = {0.0f, 0.0f, -15.0f, 0, 200, OBJ_STAT_TALK, {}};
constexpr _SAVE_OBJ_POS kPetWatch = {0.0f, 0.0f, 60.0f, 0, 201, 0, {}};

struct Start {
  const char* scene;
  u32 day;                 // on the calendar's last day (999) but for kind 3's
  std::initializer_list<u32> flags;  // besides 210, a later night
  s32 money, bank;
  s32 pet;                 // the pet's kind (int_flag 53) and character in slot 3
  s32 cage;                // pet cages (item 61) in the bag
  s16 command;             // scene-entry command (int_flag 123, with a1 12 and a4 9), 0 none
  std::initializer_list<_SAVE_OBJ_POS> others;  // besides the save stand, in ring order
};

const Start kStarts[] = {
    {"tsstand", 999, {3, 40}, 200, 1000, 0, 0, 0, {}},
    {"tsstand0", 999, {3, 40}, 0, 0, 0, 0, 0, {}},
    {"tsbed", 999, {}, 0, 0, 0, 0, 0, {kBed}},
    {"tsbedrev", 999, {3}, 100, 200, 0, 0, 0, {kBed}},
    {"tsbed693", 10, {3, 693}, 100, 0, 0, 0, 0, {kBed}},
    {"tspet", 999, {}, 0, 0, 1, 0, 0, {kPetWatch}},
    {"tscmd", 999, {}, 0, 0, 0, 0, 1, {}},
    {"tsbedrev0", 999, {3}, 0, 0, 0, 0, 0, {kBed}},
    {"tspetcage", 999, {}, 0, 0, 1, 1, 0, {}},
    {"tscmd7", 999, {}, 0, 0, 0, 0, 7, {}},
};
}  // namespace

std::string night_save(const std::string& scene) {
  for (const Start& s : kStarts) {
    if (scene != s.scene) continue;
    static _GAME_ENV env;
    save_env_started(env, s.scene, kLeaderStat);
    flag_bit_set(210, env);
    for (u32 f : s.flags) flag_bit_set(f, env);
    env.headline.day_time = game_day_time_pack(s.day, 0, 0);
    env.money = s.money;
    env.bank = s.bank;
    if (s.pet) {
      flag_int_set(53, static_cast<s16>(s.pet), env);
      env.party_id[3] = 9;  // kind 1's character
    }
    env.item[61] = static_cast<s8>(s.cage);
    if (s.command) {
      const s16 words[5] = {s.command, 12, 0, 0, 9};
      for (u32 i = 0; i < 5; ++i) flag_int_set(123 + i, words[i], env);
    }
    env.other_obj[0] = kStand;
    u32 k = 1;
    for (const _SAVE_OBJ_POS& o : s.others) env.other_obj[k++] = o;
    const std::vector<u8> image = save_image(env);
    return std::string(image.begin(), image.end());
  }
  return {};
}
