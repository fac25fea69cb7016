// The sample scene's menu state: a party of three with their portraits,
// money, a bank balance, a people rank, two cards, ten licences and fourteen
// jobs, so that the field menu has something to show. Set on every entry;
// the operations leave what is already so as it is.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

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
  // Ten licences and fourteen jobs, their values 0 to 4 in turn.
  // The licences' rows grant nothing, so their bits are set as they are.
  for (s32 id : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14}) GameEnv.license[id >> 3] |= u8(1u << (id & 7));
  for (s32 job = 4; job <= 17; ++job) scp_work_info_set(job, job % 5);
  tst01_forces_state();
  tst01_items_state();
}
