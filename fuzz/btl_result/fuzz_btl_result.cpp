// Fuzzes the battle's rewards: the input's bytes become enemy rows
// (experience, money and chance pairs either way round, drop names that
// exist, are missing, empty or begin with '0'), item rows, two characters'
// level rows (experience steps, forces) and a result record (kill count and
// stats, drop and distinct counts in and out of range, saved levels,
// experience, banked experience, money, the party's dead bits). Then the
// rewards run for each recorded enemy and once more for the whole record,
// with fuzzed opt bits. Every count, clamp and bag count is checked.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "battle/btl_result.h"
#include "engine/vq_rand.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tools/lib/param_writer.h"

#include "fuzz/btl_param_stubs.h"
#include "fuzz/param_stubs.h"
#include "fuzz/gh_fuzz_sheets.h"

// The chance checks' float generator.
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }

namespace {
struct Bytes {
  const uint8_t* p;
  size_t n, at = 0;
  int next() { return at < n ? p[at++] : 0; }
  int in(int lo, int hi) { return lo + next() % (hi - lo + 1); }
};

const char* const kNames[] = {"アメ", "ガム", "0アメ", "", "ない", "アメアメアメアメアメアメアメアメ"};

std::string text(Bytes& b) {
  std::string s = "[item_param.bin]\nrow\nid = 0\nrow\nid = 5\nname = アメ\nrow\nid = 255\nname = ガム\n";
  s += "row\nid = 82\nname = 成長チップ\nrow\nid = 127\nexperience_2 = " + std::to_string(b.in(0, 200)) +
       "\nexperience_3 = " + std::to_string(b.in(0, 200)) + "\n";
  s += "[force_param.bin]\nrow\nid = 1\nname = ファイア\n";
  s += "[enemy_param.bin]\n";
  for (int i = 1; i <= 4; ++i) {
    s += "row\nid = " + std::to_string(i) + "\n";
    for (const char* f : {"experience", "money"})
      for (const char* end : {"_2", "_3"}) s += std::string(f) + end + " = " + std::to_string(b.in(0, 255) * 257) + "\n";
    for (const char* f : {"item1", "item2"}) {
      s += std::string(f) + " = " + kNames[b.next() % 6] + "\n";
      for (const char* end : {"_p_2", "_p_3"}) s += std::string(f) + end + " = " + std::to_string(b.in(-128, 127)) + "\n";
    }
  }
  s += "[pc_param.bin]\n";
  for (int id = 1; id <= 2; ++id) {
    s += "row 0\nid = " + std::to_string(id) + "\nname = メイ\n";
    const int levels = b.in(1, 6);
    long exp = 0;
    for (int lv = 1; lv <= levels; ++lv) {
      s += "row 1\nlv = " + std::to_string(lv * b.in(1, 3)) + "\nexperience = " + std::to_string(exp) + "\n";
      s += std::string("force_get = ") + (b.next() & 1 ? "ファイア" : b.next() & 1 ? "ない" : "0") + "\n";
      exp += b.in(0, 255) * 40000L;
    }
  }
  return s;
}

s32 word(Bytes& b) {
  u32 v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | u32(b.next());
  return s32(v);
}

_ENE_PARAM_WORK g_works[4];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b{data, size};
  if (!gh_fuzz_sheets_from_text(text(b))) return 0;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  std::memset(&bsys, 0, sizeof bsys);
  game_srand(u32(b.next()));
  GameFlag = b.next() & 1 ? GAME_FLAG_NO_MONEY : 0;
  GameEnv.money = word(b);
  for (s32 i = 0; i < 2; ++i) {
    GameEnv.party_id[i] = i + 1;
    _PC_PARAM_WORK* pc = pc_param_rec(i + 1);
    if (!pc) continue;
    pc->save->lv = b.next() & 1 ? word(b) : b.in(0, 5);
    pc->save->exp = word(b);
    pc->save->exp2 = word(b);
    if (b.next() & 1) pc->save->equip.btl_item[0][0] = 82;
    pc_param_update(i + 1);
    bsys.pc_stat[i].param = pc;
    bsys.pc_stat[i].ctrl = b.next() & 1 ? btl_ctrl::DEAD : 0;
    bsys.result.lv_old[i] = pc->save->lv;
  }
  for (s32 k = 0; k < 4; ++k) {
    _ENE_PARAM_WORK& w = g_works[k];
    w = {};
    w.tag = find_ENEMY_PARAM_SHEET(k + 1);
    w.now.experience = word(b);
    w.now.money = word(b);
    w.now.item1_p = word(b);
    w.now.item2_p = word(b);
  }
  _BTL_RESULT& r = bsys.result;
  const s32 kills = b.in(0, 80);
  for (s32 k = 0; k < kills; ++k) battle_result_ene_add(b.next() & 1 ? &g_works[k & 3] : nullptr, word(b));
  if (r.ene_c > BTL_RESULT_MAX) std::abort();
  r.item_c = b.next() & 1 ? word(b) : b.in(0, 70);
  r.item_type_c = s16(b.next() & 1 ? word(b) : b.in(0, 70));
  r.experience = word(b);
  const s32 c0 = r.item_c, t0 = r.item_type_c;
  s32 opts = 0;  // the bits any call had
  for (s32 k = 0; k < 4; ++k) {
    const s32 opt = b.in(0, 7);
    opts |= opt;
    _battle_result_one(&r, &g_works[k], word(b), opt);
  }
  const s32 opt = b.in(0, 7);
  battle_result_end(&r, opt);
  opts |= opt;
  // The purse, from a hostile start, is held once money was paid.
  if ((opts & btl_reward::MONEY) && (GameEnv.money < 0 || GameEnv.money > BTL_MONEY_MAX)) std::abort();
  if (r.money < 0 || r.money > BTL_MONEY_MAX) std::abort();
  if (c0 >= 0 && c0 <= BTL_RESULT_MAX && (r.item_c < c0 || r.item_c > BTL_RESULT_MAX)) std::abort();
  if (t0 >= 0 && t0 <= BTL_RESULT_MAX && (r.item_type_c < t0 || r.item_type_c > BTL_RESULT_MAX)) std::abort();
  for (s32 id : {5, 255})
    if (GameEnv.item[id] > ITEM_BAG_MAX) std::abort();
  for (s32 i = 0; i < 2; ++i) {
    const _PC_PARAM_WORK* pc = pc_param_rec(i + 1);
    const bool standing = !(bsys.pc_stat[i].ctrl & btl_ctrl::DEAD);
    if (pc && standing && (pc->save->exp < 0 || pc->save->exp > PC_EXP_MAX)) std::abort();
  }
  for (s32 k = 0; k < 60; ++k) battle_equip_break_add(find_ITEM_PARAM_SHEET(5));
  if (bsys.break_item_c != BTL_BREAK_ITEM_COUNT_MAX) std::abort();
  return 0;
}
