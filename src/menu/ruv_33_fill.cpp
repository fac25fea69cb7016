// What the three book lists show of a page: names, "？？？" and stars.
#include <cstring>
#include "game/game_env.h"
#include "game/p_param.h"
#include "menu/ruv_books.h"
#include "ui/ruv_list.h"

namespace {
constexpr s32 kStarKills = 999;

void clear_entry(RUV_BOOK_WORK* p, s32 k) {
  p->name[k][0] = 0;
  if (_EASY_SPR* s = p->spr_list_ctrl[k]) {
    s->inf.alpha_max = s->inf.alpha_now = 0.0f;
  }
}
}  // namespace

void update_enemy_page(RUV_BOOK_WORK* p, s32 page) {
  for (s32 k = 0; k < RUV_BOOK_PAGE; ++k) {
    clear_entry(p, k);
    const s32 n = page * RUV_BOOK_PAGE + 1 + k;
    if (n > p->count) continue;
    if (!ruv_book_known(RUV_BOOK_ENEMY, n)) {
      std::strcpy(p->name[k], "？？？");
      continue;
    }
    const s32 id = ruv_book_enemy_id(n);
    if (const ENEMY_PARAM_SHEET_TAG* r = find_ENEMY_PARAM_SHEET(id)) ruv_sheet_text(p->name[k], r->name);
    if (ruv_book_kills(id) > kStarKills && p->spr_list_ctrl[k]) p->spr_list_ctrl[k]->inf.alpha_max = p->spr_list_ctrl[k]->inf.alpha_now = 255.0f;
  }
}

void update_raisonne_page(RUV_BOOK_WORK* p, s32 page) {
  for (s32 k = 0; k < RUV_BOOK_PAGE; ++k) {
    clear_entry(p, k);
    const s32 n = page * RUV_BOOK_PAGE + 1 + k;
    if (n > p->count) continue;
    if (!ruv_book_known(RUV_BOOK_CATALOG, n)) std::strcpy(p->name[k], "？？？");
    else if (const CATALOG_PARAM_SHEET_TAG* r = find_CATALOG_PARAM_SHEET(n)) ruv_sheet_text(p->name[k], r->name);
  }
}

void update_word_page(RUV_BOOK_WORK* p, s32 page) {
  for (s32 k = 0; k < RUV_BOOK_PAGE; ++k) {
    clear_entry(p, k);
    const s32 n = page * RUV_BOOK_PAGE + 1 + k;
    if (n > p->count) continue;
    if (!ruv_book_known(RUV_BOOK_WORD, n)) std::strcpy(p->name[k], "？？？");
    else if (const WORD_PARAM_SHEET_TAG* r = find_WORD_PARAM_SHEET(n)) ruv_sheet_text(p->name[k], r->word);
  }
}
