// Source tables of the sheets the game-state operation tests and the party
// fuzz target load (sheet writer format): characters 1..3, forces and items
// the operations name, friends, people ranks, jobs, one-word rows, map flags.
#pragma once
#include <string>
#include "tests/game/party_sheets.h"
#include "tests/support/utf8.h"

namespace state_test {

// Sheet sources are UTF-8; narrow literals here are Shift-JIS.

inline std::string item_row(int id, const std::string& name, const std::string& extra = "") {
  return "row\nid = " + std::to_string(id) + "\nname = " + name + "\n" + extra;
}

// Items: 0 "first"; 1 and 120 key items; 5 "potion" heals everyone 10 HP and
// 4 FP at 100 %; 6 "tonic" heals the leader; 7 "dud" a target type that
// refuses; 8 "blank" names no force; 9 the one-word box; 20..27 the items of
// the full friendships; 30 "coat" a coating.
inline std::string items() {
  std::string s = "[item_param.bin]\n";
  s += item_row(0, "first") + item_row(1, "key one") +
       item_row(5, "potion", "target_type = 3\nforce = heal2\nforce_pow_2 = 100\nforce_pow_3 = 100\n") +
       item_row(6, "tonic", "target_type = 1\nforce = heal2\nforce_pow_2 = 100\nforce_pow_3 = 100\n") +
       item_row(7, "dud", "target_type = 2\nforce = heal2\n") + item_row(8, "blank", "target_type = 3\n") +
       item_row(9, utf8(u8"ひとことボックス"));
  const char8_t* tomo[] = {u8"ダークローグブック", u8"dizのアルバム", u8"スタッカー　１号", u8"アオホタルの薬草",
                           u8"ホバーボード",       u8"ホバージェット", u8"ロックドリル",     u8"紹介状"};
  for (int i = 0; i < 8; ++i) s += item_row(20 + i, utf8(tomo[i]), "type = 3\n");
  s += item_row(30, "coat", "type = 1\n") + item_row(120, "key120");
  return s;
}

// Force 5 "heal2" (appended to party_test's force sheet): 10 HP and 4 FP.
inline std::string heal_force() {
  return "row\nid = 5\nname = heal2\nmotnum = idle\nhp_val_2 = 10\nhp_val_3 = 10\nfp_val_2 = 4\nfp_val_3 = 4\n";
}

inline std::string others() {
  return "[colony_param.bin]\n"
         "row\nid = 1\nname = Mira\ntype = pal\nparam_type = 1\nparam_up = 5\n"
         "row\nid = 2\nname = Bob\ntype = rival\nparam_type = 6\nparam_up = 2\n"
         "row\nid = 3\nname = Kai\nparam_type = 5\nparam_up = -1\n"
         "[people_rank_param.bin]\nrow\nid = 6\nname = chief\nrank = 4\n"
         "[work_param.bin]\n"
         "row\nid = 1\nday_money = 100\nrow\nid = 2\nday_money = 2000000000\nrow\nid = 3\nday_money = 2000000000\n"
         "[map_flag_param.bin]\n"
         "row\ntype2 = field\nfld_file = t01\nf_movepack2 = 3\nf_pet = 0\nsingle_name = port\n"
         "row\ntype2 = city\nfld_file = c01\nf_pet = 1\nsingle_name = 0port\n"
         "row\ntype3 = f07\nfld_file = f07a\n";
}

// One-word rows 3, 1, 2, 4 in that order, all of the region "port"; 2 needs
// day 5 and 4 an affection sum of 1.
inline std::string single_rows() {
  return "row\nid = 3\nregional[0] = port\nmessage = 300003\n"
         "row\nid = 1\nregional[2] = port\nmessage = 300001\n"
         "row\nid = 2\ndays = 5\nregional[7] = port\nmessage = 300002\n"
         "row\nid = 4\naffection = 1\nregional[0] = port\nmessage = 300004\n";
}

// Party characters: party_test's characters 1..3 (levels from the sheet).
inline std::string sheets(const std::string& single = single_rows()) {
  return party_test::forces() + heal_force() + party_test::characters() + party_test::licences() + items() + others() +
         "[single_word_param.bin]\n" + single;
}

}  // namespace state_test
