// The TV tests' set-up: a TV sheet written by the sheet writer from a small
// table and prepared as the game prepares it, a fresh game state, and a
// current field whose map-flag row names a region.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "base/dev_line.h"
#include "engine/vq_rand.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_tv.h"
#include "tests/game/test_param_fixture.h"

namespace tvtest {

// One programme row: id, genre, episodes, flag, end link, first region.
struct Prg {
  s32 id, type, story, flag, link;
  const char* region;
};

inline std::string sheet_text(const std::vector<Prg>& rows) {
  std::string t = "[tv_param.bin]\n";
  for (const Prg& r : rows) {
    t += "row\nid = " + std::to_string(r.id) + "\ntype = " + std::to_string(r.type) +
         "\nstory_num = " + std::to_string(r.story) + "\nflag = " + std::to_string(r.flag) +
         "\nend_link = " + std::to_string(r.link) + "\nname = P" + std::to_string(r.id) +
         "\ntxt = T" + std::to_string(r.id) + "\nregional[3] = " + r.region + "\n";
  }
  return t;
}

class TvSheet {
 public:
  // `count` rows in all (ids 1..count-1 are reached): the rows given, then
  // empty rows (id 0); by default the rows given.
  explicit TvSheet(std::vector<Prg> rows, s32 count = -1) {
    param_test::fresh();
    gh_dev_line_set_sink(debug_print_add);  // an earlier test of the binary may have taken it
    while (s32(rows.size()) < count) rows.push_back({0, 0, 0, 0, 0, "none"});
    bytes_ = param_pack_build(param_test::parse_ascii(sheet_text(rows)));
    img_ = std::make_unique<param_test::GuardedImage>(bytes_);
    param_data_prepare(img_->data, u32(bytes_.size()));
  }
  ~TvSheet() { param_data_reset(); }

 private:
  std::vector<u8> bytes_;
  std::unique_ptr<param_test::GuardedImage> img_;
};

// A fresh game state on `day`, the current field in `region`.
struct TvWorld {
  u8 row[sizeof(MAPFLAG_PARAM_SHEET_TAG)]{};
  _FLD_SLOT slot{};
  explicit TvWorld(const char* region = "east", u32 day = 1) {
    std::memset(&GameEnv, 0, sizeof GameEnv);
    game_day_set(GameEnv.headline, day);
    auto* r = reinterpret_cast<MAPFLAG_PARAM_SHEET_TAG*>(row);
    std::strncpy(r->tv_name, region, sizeof r->tv_name);
    slot.map_flag = row;
    CurrentFld = &slot;
    game_srand(7);
  }
  ~TvWorld() { CurrentFld = nullptr; }
  static void day(u32 d) { game_day_set(GameEnv.headline, d); }
  static void air(s32 id, u32 e) { GameEnv.tv_info[id][0] = e; }
  static u32 on(s32 id) { return GameEnv.tv_info[id][0]; }
  static void seen(s32 id, u32 e) { word_bit_set(&GameEnv.tv_info[id][1], e, true); }
};

}  // namespace tvtest
