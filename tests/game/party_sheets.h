// Source tables of the character, force, item and licence sheets that the
// party rule tests and the party fuzz target load (sheet writer format).
#pragma once
#include <string>

namespace party_test {

// One level row: `extra` holds further "field = value" lines.
inline std::string lv_row(int lv, long exp, const std::string& force_get, const std::string& extra = "") {
  return "row 1\nlv = " + std::to_string(lv) + "\nexperience = " + std::to_string(exp) +
         "\nforce_get = " + force_get + "\n" + extra;
}

inline std::string forces() {
  return "[force_param.bin]\n"
         "row\nid = 1\nname = fa\nmotnum = idle\n"
         "row\nid = 2\nname = fb\nmotnum = idle\n"
         "row\nid = 3\nname = fc\nmotnum = idle\n"
         "row\nid = 300\nname = big\nmotnum = idle\n";
}

// Character 1: six levels. Level 1 has equal bounds (speed), a reversed
// pair (luck), signed pairs; forces are learned at levels 3, 4 and 6, level
// 5 names a force whose id lies outside the learned set; `eb_size` grows by
// 100 at level 6. Character 2: five levels whose experience falls at level
// 3. Character 3: five levels. Id 4 has no rows.
inline std::string characters() {
  std::string s = "[pc_param.bin]\nrow 0\nid = 1\nname = one\n";
  s += lv_row(1, 0, "0",
              "eb_size_2 = 10\neb_size_3 = 10\nhp_max_2 = 30\nhp_max_3 = 35\nforce_max_2 = 10\n"
              "force_max_3 = 12\nstiff_def_2 = -2\nstiff_def_3 = 3\npower_2 = 5\npower_3 = 7\n"
              "speed_2 = 8\nspeed_3 = 8\nintelligent_2 = 0\nintelligent_3 = 100\nluck_2 = 9\nluck_3 = 4\n"
              "sincerity_2 = 3\nsincerity_3 = 3\nforce_tbl = 2 2\n");
  s += lv_row(2, 100, "0", "hp_max_2 = 40\nhp_max_3 = 40\npower_2 = 6\npower_3 = 6\nforce_tbl = 2 2\n");
  s += lv_row(3, 300, "fa", "hp_max_2 = 50\nhp_max_3 = 50\n");
  s += lv_row(4, 600, "fb", "hp_max_2 = 60\nhp_max_3 = 60\n");
  s += lv_row(5, 1000, "big", "hp_max_2 = 70\nhp_max_3 = 70\n");
  s += lv_row(6, 1500, "fc", "eb_size_2 = 110\neb_size_3 = 110\nhp_max_2 = 80\nhp_max_3 = 80\n");
  s += "row 0\nid = 2\nname = two\n";
  s += lv_row(1, 0, "0", "hp_max_2 = 20\nhp_max_3 = 22\npower_2 = 4\npower_3 = 4\n");
  s += lv_row(2, 100, "0", "hp_max_2 = 25\nhp_max_3 = 25\n");
  s += lv_row(3, 50, "0");
  s += lv_row(4, 400, "0");
  s += lv_row(5, 800, "0");
  s += "row 0\nid = 3\nname = three\n";
  for (int lv = 1; lv <= 5; ++lv)
    s += lv_row(lv, lv == 1 ? 0 : 100L * lv * lv, "0", "hp_max_2 = 10\nhp_max_3 = 10\npower_2 = 1\npower_3 = 1\n");
  return s;
}

// 256 item rows in id order; the rows the tests use:
//  12 plain; 20 breaks always and turns into 12; 21 never breaks; 22 has a
//  breakage class of 10; 30 a coating and 31 a part with negative bonuses;
//  40 raises one of power or luck; 41 raises all and names force fa; 50
//  turns into 51 when used; 82 the growth chip; 127 its percentage.
inline std::string items() {
  std::string s = "[item_param.bin]\n";
  for (int i = 0; i < 256; ++i) {
    s += "row\nid = " + std::to_string(i) + "\nname = item" + std::to_string(i) + "\n";
    switch (i) {
      case 12: s += "type = 2\n"; break;
      case 20: s += "type = 3\nnext_id = 12\nlost_rate_2 = 1\nlost_rate_3 = 1\n"; break;
      case 21: s += "type = 3\n"; break;
      case 22: s += "type = 3\nlost_rate_2 = 10\nlost_rate_3 = 10\n"; break;
      case 30: s += "type = 1\neb_size_2 = 5\neb_size_3 = 5\nhp_max_2 = 10\nhp_max_3 = 10\npower_2 = 2\npower_3 = 2\nforce_tbl = 3 3\n"; break;
      case 31: s += "type = 2\npower_2 = -5\npower_3 = -5\nsincerity_2 = -9\nsincerity_3 = -9\nforce_tbl = -20 -20\n"; break;
      case 40: s += "state_type = 1\nstate_per_2 = 1\nstate_per_3 = 1\npower_2 = 4\npower_3 = 4\nluck_2 = 6\nluck_3 = 6\n"; break;
      case 41:
        s += "state_per_2 = 1\nstate_per_3 = 1\nexperience_2 = 50\nexperience_3 = 50\nforce = fa\n"
             "eb_size_2 = 1\neb_size_3 = 1\nhp_max_2 = 2\nhp_max_3 = 2\npower_2 = 1\npower_3 = 1\nforce_tbl = 1 1\n";
        break;
      case 50: s += "type = 4\nnext_id = 51\nlost_rate_2 = 1\nlost_rate_3 = 1\n"; break;
      case 51: s += "type = 5\n"; break;
      case 127: s += "experience_2 = 10\nexperience_3 = 10\n"; break;
      default: break;
    }
  }
  return s;
}

inline std::string licences() {
  return "[license_param.bin]\n"
         "row\nid = 1\npower = 3\n"
         "row\nid = 4\nhp_max = 7\n"
         "row\nid = 5\neb_size = -2\n"
         "row\nid = 200\npower = 50\n";
}

inline std::string all_sheets() { return forces() + characters() + items() + licences(); }

}  // namespace party_test
