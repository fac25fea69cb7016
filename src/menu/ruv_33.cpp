// The kill records of the enemy book and what makes a book entry known.
#include <algorithm>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "script/scp_state.h"

namespace {
constexpr s32 kLicenceBook = 12, kLicence100 = 13, kLicenceAll = 14;
constexpr u32 kKillMax = 0xFFFF;

PARAM_SHEET* book_sheet(s32 book) {
  return book == RUV_BOOK_ENEMY ? enemy_book_param_sheet : book == RUV_BOOK_CATALOG ? catalog_param_sheet : word_param_sheet;
}

void licences_check() {
  if (!scp_license_get(kLicenceBook)) return;
  if (!scp_license_get(kLicence100)) {
    s32 kinds = 256;
    if (!flag_bit(RUV_BOOK_OPEN_ALL)) kinds = s32(std::count_if(std::begin(GameEnv.enemy), std::end(GameEnv.enemy), [](u16 c) { return c != 0; }));
    if (kinds >= 100) {
      scp_license_set(kLicence100);
      gh_trace("enemy book licence %d", kLicence100);
    }
  }
  if (scp_license_get(kLicence100) && !scp_license_get(kLicenceAll)) {
    const s32 count = ruv_book_count(RUV_BOOK_ENEMY);
    for (s32 n = 1; n <= count; ++n)
      if (!ruv_book_known(RUV_BOOK_ENEMY, n)) return;
    scp_license_set(kLicenceAll);
    gh_trace("enemy book licence %d", kLicenceAll);
  }
}

}  // namespace

s32 ruv_book_enemy_id(s32 n) {
  const ENEMY_BOOK_PARAM_SHEET_TAG* r = find_ENEMY_BOOK_PARAM_SHEET(n);
  return r ? r->enemy_id : 0;
}
u32 ruv_book_kills(s32 enemy_id) { return enemy_id >= 0 && enemy_id < 256 ? GameEnv.enemy[enemy_id] : 0; }

s32 ruv_book_count(s32 book) {
  const PARAM_SHEET* sh = book_sheet(book);
  return sh && sh->tag_max > 0 ? sh->tag_max : 0;
}

bool ruv_book_known(s32 book, s32 n) {
  switch (book) {
    case RUV_BOOK_ENEMY:
      return flag_bit(RUV_BOOK_OPEN_ALL) || ruv_book_kills(ruv_book_enemy_id(n)) != 0;
    case RUV_BOOK_CATALOG:
      return n >= 0 && n <= RUV_CATALOG_MAX && byte_bit(GameEnv.catalog, u32(n));
    default:
      return n >= 0 && n < s32(sizeof GameEnv.word * 8) && byte_bit(GameEnv.word, u32(n));
  }
}

void SetEnemyKillInfo(_BTL_CHARA_STATE* target, _BTL_CHARA_STATE* attacker) {
  if (!target || !attacker || !(target->stat & btl_stat::ENEMY) || (attacker->stat & btl_stat::ENEMY)) return;
  const auto* e = static_cast<const _ENE_PARAM_WORK*>(target->param);
  if (!e) return;
  const s32 id = u16(e->now.id);
  if (id >= 256) {
    gh_dev_line("SetEnemyKillInfo: enemy id %d has no record", id);
    return;
  }
  if (GameEnv.enemy[id] < kKillMax) ++GameEnv.enemy[id];
  if (GameEnv.enemy2[id] == 0) GameEnv.enemy2[id] = u8(GameEnv.pc_param_work[1].save.lv & 0xFF);
  gh_trace("enemy book kill %d count %d first lv %d", id, GameEnv.enemy[id], GameEnv.enemy2[id]);
  licences_check();
}
