// The sample scene's menu state: a party of three with their portraits,
// money, a bank balance, a people rank, four cards (the GPS card carried
// by the second member only), ten licences, fourteen jobs, the books'
// kills and registrations, friendships, wallpapers, secret keys and the
// TV's programme, so that the field menu has something to show. Set on
// every entry; the operations leave what is already so as it is.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kMoney = 12345, kBank = 67890, kRank = 7;
constexpr s32 kEnemyBookCard = 249;
constexpr s32 kGpsCard = 247, kWallpaper4 = 240;
constexpr u32 kFlagTvDance = 191;

// The second member carries the GPS card and the fourth wallpaper as
// battle items: the map opens, and the wallpaper is unlocked, through
// them alone.
void carried_state() {
  _PC_EQUIP& eq = GameEnv.pc_param_work[2].save.equip;
  if (eq.btl_item[0][0] != 0) return;
  eq.btl_item[0][0] = u8(kGpsCard);
  eq.btl_item[0][1] = 0;
  eq.btl_item[1][0] = u8(kWallpaper4);
  eq.btl_item[1][1] = 0;
}

// Friends 1..6, 8 and 10 met at levels 0 to 7 (Nel, 7, and ゴロウ, 9, take
// theirs from their talks); the other friends are not met (level -1).
void friends_state() {
  const struct {
    s32 id, level;
  } met[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {10, 7}};
  for (const auto& f : met)
    if (scp_friend_point_get(f.id) < 0) scp_friend_point_set(f.id, f.level);
}

// Wallpapers 2 and 3 in the bag; six kinds of secret key (key 12's row
// offers three items; story flag 4, set by read_main, lists the key page)
// and the TV's dance programme (story flag 191).
void keys_state() {
  for (s32 id : {238, 239})
    if (GameEnv.item[id] == 0) GameEnv.item[id] = 1;
  const struct {
    s32 key, n;
  } keys[] = {{7, 2}, {9, 1}, {10, 3}, {11, 4}, {12, 5}, {13, 1}};
  for (const auto& k : keys)
    if (GameEnv.secret_key[k.key] == 0) GameEnv.secret_key[k.key] = s8(k.n);
  flag_bit_set(kFlagTvDance);
}
}  // namespace

void tst01_menu_state() {
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_party_full_hpfp();
  scp_money_calc(kMoney - scp_get_money());
  GameEnv.bank = kBank;
  scp_people_rank_id_set(1, kRank);
  carried_state();
  if (scp_item_check("ことば辞典カード") == 0) scp_item_calc("ことば辞典カード", 1);
  // The enemy book's card by its number: an earlier row carries its name.
  if (GameEnv.item[kEnemyBookCard] == 0) GameEnv.item[kEnemyBookCard] = 1;
  if (scp_item_check("カタログレゾネ") == 0) scp_item_calc("カタログレゾネ", 1);
  tst01_books_state();
  // Ten licences and fourteen jobs, their values 0 to 4 in turn.
  // The licences' rows grant nothing, so their bits are set as they are.
  for (s32 id : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14}) GameEnv.license[id >> 3] |= u8(1u << (id & 7));
  for (s32 job = 4; job <= 17; ++job) scp_work_info_set(job, job % 5);
  tst01_forces_state();
  tst01_items_state();
  friends_state();
  keys_state();
}

// The books: kills of five sample enemies (くんれんボール past 999: its
// star), the first levels they were met at, works 1 to 3 registered and
// seen by the party, words 1, 3, 7 and 11 known.
void tst01_books_state() {
  const struct {
    s32 id, kills, lv;
  } kills[] = {{1, 3, 1}, {2, 1, 2}, {100, 12, 3}, {114, 1000, 1}, {187, 2, 5}};
  for (const auto& k : kills) {
    if (GameEnv.enemy[k.id] < k.kills) GameEnv.enemy[k.id] = u16(k.kills);
    if (GameEnv.enemy2[k.id] == 0) GameEnv.enemy2[k.id] = u8(k.lv);
  }
  for (s32 n : {1, 2, 3})
    for (s32 row = 0; row < 4; ++row) byte_bit_set(GameEnv.catalog + 16 * row, u32(n), true);
  for (s32 n : {1, 3, 7, 11}) byte_bit_set(GameEnv.word, u32(n), true);
}
