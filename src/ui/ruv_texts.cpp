// The texts the menu's pages show and the top menu's entries of an
// opening: built from the game state alone, bounded by their buffers.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "menu/ruv_pages.h"
#include "ui/n_easy.h"
#include "ui/ruv_01.h"
#include "ui/ruv_09.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"

// Turns the saved state and the party records into the strings and entry tables that the menu
// draws. Numbers go through ruv_fmt_zen, which bounds them and makes them full-width, while names
// from sheets go through copy_field, which cuts and terminates them. The page functions write into
// buffers their caller owns. ruv_top_tables instead fills the shared init_func_info and
// ruv_font_main_set from story flags and held items, so it has to run again before a change in
// either shows.
const char* const uranai_name[6] = {"？？？", "へいおん", "すがすがしい", "さわやか", "どんより", "あらし"};

namespace {
constexpr s32 kItemHover1 = 120, kItemHover2 = 121;
constexpr u32 kFlagSecretKey = 4, kFlagPoints = 3776;
constexpr s32 kFlagUranai = 8;
constexpr s32 kEntryHover = 3;  // category 1's "のりもの"
constexpr char kNoNext[] = "＊＊＊＊＊＊";

// A fixed-width field of a sheet row into a buffer of N bytes, terminated.
template <size_t N>
void copy_field(char (&dst)[N], const char* src, size_t width) {
  // A field filled to its full width has no terminator, so the scan stops at width or at N - 1,
  // whichever is smaller, leaving room for the zero.
  const size_t n = strnlen(src, width < N - 1 ? width : N - 1);
  std::memcpy(dst, src, n);
  dst[n] = 0;
}
}  // namespace

void ruv_fmt_zen(char* buf, s32 size, const char* fmt, ...) {
  if (!buf || size < 1) return;
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, size_t(size), fmt, ap);
  va_end(ap);
  // Conversion happens in place and full-width characters take more bytes, so it needs the buffer
  // size as well.
  strnum_han2zen(buf, size, 0);
}

s32 ruv_party_holds(s32 item_no) { return check_item_num_all(item_no) > 0; }
s32 ruv_hover_held() { return ruv_party_holds(kItemHover1) || ruv_party_holds(kItemHover2); }

// Closes gaps and zeroes the rest: party entries 0, 5, 2 give ids 5, 2, 0 and a return of 2.
s32 ruv_party_list(s32 ids[3]) {
  s32 n = 0;
  for (s32 i = 0; i < 3; ++i) {
    const s32 id = GameEnv.party_id[i];
    if (id >= 1 && id < PC_PARAM_NUM) ids[n++] = id;
  }
  for (s32 i = n; i < 3; ++i) ids[i] = 0;
  return n;
}

void ruv_top_tables() {
  // Clearing leaves a null function in each unused slot, while unused titles become empty strings
  // rather than null pointers.
  std::memset(init_func_info, 0, sizeof init_func_info);
  for (s32 c = 0; c < RUV_CATS; ++c) {
    ruv_font_main_set[c][0] = _ruv_font_main_set[c][0];
    for (s32 e = 0; e < RUV_ENTRIES; ++e) ruv_font_main_set[c][1 + e] = {"", "", ""};
    s32 n = 0;
    for (s32 e = 0; e < RUV_ENTRIES; ++e) {
      bool take = true;
      // Categories 0 and 2 keep all five rows, even those with a page function but an empty title.
      // The hover entry is the reverse: it has a title, but its function in the source table is
      // null.
      if (c == 1) take = e < 3 || (e == kEntryHover && ruv_hover_held());
      else if (c == 3) take = (e == 0 && flag_bit(kFlagSecretKey)) || (e == 1 && flag_bit(kFlagPoints)) || e == 2;
      else if (c == 4) take = e < 4 && ruv_party_holds(card_item_no[e]);
      if (!take) continue;
      // Function and title must move with the same n to stay paired; titles sit one further on
      // because index 0 is the category's. With only cards 248 and 250 held, source entries 1 and
      // 3 land in 0 and 1.
      init_func_info[c][n] = _init_func_info[c][e];
      ruv_font_main_set[c][1 + n] = _ruv_font_main_set[c][1 + e];
      ++n;
    }
  }
}

const char* ruv_uranai_name(s32 n) { return uranai_name[n >= 1 && n <= 5 ? n : 0]; }

// Everything is emptied first, so a column without a member shows nothing and returns 0. Texts 8
// to 10 stay empty here.
s32 ruv_column_texts(const _RUV_WORK* w, s32 k, char (&name)[33], char (&t)[11][16]) {
  name[0] = 0;
  for (auto& f : t) f[0] = 0;
  const s32 id = k >= 0 && k < 3 && k < w->party_num ? w->party_id[k] : 0;
  const _PC_PARAM_WORK* pc = id ? pc_param_rec(id) : nullptr;
  if (!pc) return 0;
  copy_field(name, pc->chara_tag->name, sizeof pc->chara_tag->name);
  const _PC_SAVE& s = *pc->save;
  // The 0 in sixth place only holds the position; the loop writes the uranai name there instead.
  const s32 vals[8] = {s.lv, s.hp, pc->now.hp_max, s.fp, pc->now.force_max, 0, pc_param_attack(&pc->now),
                       pc_param_defense(&pc->now)};
  for (s32 i = 0; i < 8; ++i) {
    if (i == 5) ruv_fmt_zen(t[i], sizeof t[i], "%s", ruv_uranai_name(GameEnv.int_flag[kFlagUranai]));
    else ruv_fmt_zen(t[i], sizeof t[i], "%d", vals[i]);
  }
  return id;
}

s32 ruv_09_column_texts(RUV_09_WORK* p, s32 k) { return ruv_column_texts(p->w, k, p->name[k], p->fnt_data2[k]); }

// Money and bank are written even without a current map row; in that case map_name is left
// untouched and the result is false.
bool ruv_09_texts(RUV_09_WORK* p) {
  ruv_fmt_zen(p->fnt_data[0], sizeof p->fnt_data[0], "%d", GameEnv.money);
  ruv_fmt_zen(p->fnt_data[1], sizeof p->fnt_data[1], "%d", GameEnv.bank);
  const auto* row = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  if (!row) return false;
  copy_field(p->map_name[0], row->fld_name, sizeof row->fld_name);
  copy_field(p->map_name[1], row->fld_name2, sizeof row->fld_name2);
  return true;
}

// Values 0 to 17 follow the order of v, 18 is the experience still needed and 20 the game day; 19
// is cleared but not filled. An id without a record leaves them all empty.
void ruv_01_texts(RUV_01_WORK* p, s32 id) {
  const _PC_PARAM_WORK* pc = pc_param_rec(id);
  for (auto& t : p->fnt_data) t[0] = 0;
  p->name[0] = 0;
  if (!pc) return;
  copy_field(p->name, pc->chara_tag->name, sizeof pc->chara_tag->name);
  const _PC_SAVE& s = *pc->save;
  const _PC_PARAM_BLOCK& n = pc->now;
  const s32 v[18] = {s.lv,          s.hp,       n.hp_max,          s.fp,       n.force_max,  pc_param_attack(&n),
                     pc_param_defense(&n), n.power, n.speed,         n.attention, n.intelligent, n.luck,
                     n.health,      n.affection, n.sincerity,      n.celebrity, n.artistic,  s.exp};
  for (s32 i = 0; i < 18; ++i) ruv_fmt_zen(p->fnt_data[i], 16, "%d", v[i]);
  // At the top level, or when the next level has no row, the placeholder is shown. Otherwise a row
  // asking 500 with 420 earned gives 80.
  const PC_PARAM_SHEET_LV_TAG* next = s.lv < PC_LV_MAX ? find_PC_PARAM_SHEET_LV(id, s.lv + 1) : nullptr;
  if (next) ruv_fmt_zen(p->fnt_data[18], 16, "%d", s32(next->experience) - s.exp);
  else ruv_fmt_zen(p->fnt_data[18], 16, "%s", kNoNext);
  ruv_fmt_zen(p->fnt_data[20], 16, "%d", s32(game_day(GameEnv.headline)));
}


// Without a rank row the name stays empty and -1 is returned.
s32 ruv_01_rank(RUV_01_WORK* p) {
  p->rank_name[0] = 0;
  const PEOPLE_RANK_PARAM_SHEET_TAG* r = find_PEOPLE_RANK_PARAM_SHEET(GameEnv.people_rank_id[0]);
  if (!r) return -1;
  copy_field(p->rank_name, r->name, sizeof r->name);
  return r->rank;
}
