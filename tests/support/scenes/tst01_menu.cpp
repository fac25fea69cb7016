// The sample scene's menu state: a party of three with their portraits,
// money, a bank balance, a people rank and two cards, so that the field
// menu has something to show. Set on every entry; the operations leave
// what is already so as it is.
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kMoney = 12345, kBank = 67890, kRank = 7;
}  // namespace

void tst01_menu_state() {
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_party_full_hpfp();
  scp_money_calc(kMoney - scp_get_money());
  GameEnv.bank = kBank;
  scp_people_rank_id_set(1, kRank);
  if (scp_item_check("ＧＰＳカード") == 0) scp_item_calc("ＧＰＳカード", 1);
  if (scp_item_check("ことば辞典カード") == 0) scp_item_calc("ことば辞典カード", 1);
}
