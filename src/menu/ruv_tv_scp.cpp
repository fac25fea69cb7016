// The TV episodes: one table of every filled programme (its kind, its
// pictures and the message range of each episode) and the 146 episode
// scripts, each a thin function running its steps through the one
// interpreter (menu/ruv_tv_run.cpp). How an episode's range is cut into
// pages and which picture each page shows: docs/menu_tv.md.
#include <array>
#include "menu/ruv_tv.h"
#include "menu/ruv_tv_scp.h"

// clang-format off
const TvProgramme tv_programme_tbl[] = {
    {2, TV_PICTURES, "tv_cat_dream", 5, 10, {{2, 11}, {13, 22}, {24, 35}, {37, 47}, {49, 58}, {60, 71}, {73, 84}, {86, 97}, {99, 109}, {111, 124}}},
    {3, TV_PICTURES, "tv_cat_pet", 6, 10, {{2, 9}, {11, 18}, {20, 27}, {29, 36}, {38, 45}, {47, 55}, {57, 65}, {67, 78}, {80, 88}, {90, 101}}},
    {4, TV_PICTURES, "tv_cat_robo", 6, 10, {{2, 14}, {16, 27}, {29, 41}, {43, 52}, {54, 64}, {66, 75}, {77, 87}, {89, 98}, {100, 113}, {115, 127}}},
    {5, TV_PICTURES, "tv_high_tech", 3, 20, {{2, 14}, {16, 28}, {30, 42}, {44, 57}, {59, 70}, {72, 84}, {86, 97}, {99, 114}, {116, 128}, {130, 143}, {145, 156}, {158, 169}, {171, 182}, {184, 196}, {198, 210}, {212, 223}, {225, 236}, {238, 249}, {251, 261}, {263, 277}}},
    {6, TV_PICTURES, "tv_cho-man", 3, 10, {{2, 10}, {12, 20}, {22, 31}, {33, 42}, {44, 52}, {54, 64}, {66, 77}, {79, 90}, {92, 104}, {106, 118}}},
    {7, TV_PICTURES, "tv_alien", 9, 20, {{2, 24}, {26, 45}, {47, 69}, {71, 90}, {92, 111}, {113, 134}, {136, 158}, {160, 181}, {183, 202}, {204, 226}, {228, 250}, {252, 276}, {278, 297}, {299, 315}, {317, 334}, {336, 353}, {355, 377}, {379, 397}, {399, 419}, {421, 444}}},
    {8, TV_PICTURES, "tv_paradiso", 5, 10, {{2, 16}, {18, 31}, {33, 45}, {47, 59}, {61, 74}, {76, 86}, {88, 100}, {102, 112}, {114, 126}, {128, 141}}},
    {11, TV_PICTURES, "tv_mr_a", 1, 10, {{2, 10}, {12, 21}, {23, 34}, {36, 44}, {46, 54}, {56, 66}, {68, 75}, {77, 84}, {86, 94}, {96, 109}}},
    {12, TV_PICTURES, "tv_hobby", 1, 10, {{2, 16}, {18, 29}, {31, 44}, {46, 59}, {61, 72}, {74, 86}, {88, 100}, {102, 113}, {115, 127}, {129, 141}}},
    {13, TV_DANCE, "", 0, 6, {{2, 18}, {21, 35}, {38, 52}, {55, 68}, {71, 84}, {87, 102}}},
    {15, TV_PICTURES, "tv_art", 13, 10, {{2, 12}, {14, 25}, {27, 41}, {43, 61}, {63, 75}, {77, 96}, {98, 117}, {119, 132}, {134, 154}, {156, 177}}},
    {20, TV_MOVIE, "", 0, 5, {{2, 12}, {14, 24}, {26, 36}, {38, 48}, {50, 59}}},
    {21, TV_MOVIE, "", 0, 7, {{2, 12}, {14, 23}, {25, 34}, {36, 47}, {49, 58}, {60, 69}, {71, 86}}},
    {22, TV_MOVIE, "", 0, 1, {{2, 12}}},
    {23, TV_MOVIE, "", 0, 7, {{2, 13}, {15, 27}, {29, 41}, {43, 52}, {54, 66}, {68, 77}, {79, 86}}},
};
// clang-format on
const s32 tv_programme_num = s32(std::size(tv_programme_tbl));

// Pasting a 1 before the two digits and taking 100 off keeps the numbers decimal: 08 and 09 alone
// would be read as malformed octal literals. TV_SCP(05, 08) defines tv_05_scp_08, which passes 105
// - 100 = 5 and 108 - 100 = 8. Both arguments must therefore be written with two digits; a plain 5
// would come out as 15 - 100 = -85.
#define TV_SCP(P, E) \
  void tv_##P##_scp_##E(RUV_29_WORK* p) { tv_scp_run(p, 1##P - 100, 1##E - 100); }
// One definition for each episode counted in tv_programme_tbl. A new episode needs its range and
// count in that table, a line here and an assignment in scp_table(). tv_scp_run() does nothing for
// an episode number above the row's count, so a function added here alone would play nothing.
TV_SCP(02, 01) TV_SCP(02, 02) TV_SCP(02, 03) TV_SCP(02, 04) TV_SCP(02, 05)
TV_SCP(02, 06) TV_SCP(02, 07) TV_SCP(02, 08) TV_SCP(02, 09) TV_SCP(02, 10)
TV_SCP(03, 01) TV_SCP(03, 02) TV_SCP(03, 03) TV_SCP(03, 04) TV_SCP(03, 05)
TV_SCP(03, 06) TV_SCP(03, 07) TV_SCP(03, 08) TV_SCP(03, 09) TV_SCP(03, 10)
TV_SCP(04, 01) TV_SCP(04, 02) TV_SCP(04, 03) TV_SCP(04, 04) TV_SCP(04, 05)
TV_SCP(04, 06) TV_SCP(04, 07) TV_SCP(04, 08) TV_SCP(04, 09) TV_SCP(04, 10)
TV_SCP(05, 01) TV_SCP(05, 02) TV_SCP(05, 03) TV_SCP(05, 04) TV_SCP(05, 05)
TV_SCP(05, 06) TV_SCP(05, 07) TV_SCP(05, 08) TV_SCP(05, 09) TV_SCP(05, 10)
TV_SCP(05, 11) TV_SCP(05, 12) TV_SCP(05, 13) TV_SCP(05, 14) TV_SCP(05, 15)
TV_SCP(05, 16) TV_SCP(05, 17) TV_SCP(05, 18) TV_SCP(05, 19) TV_SCP(05, 20)
TV_SCP(06, 01) TV_SCP(06, 02) TV_SCP(06, 03) TV_SCP(06, 04) TV_SCP(06, 05)
TV_SCP(06, 06) TV_SCP(06, 07) TV_SCP(06, 08) TV_SCP(06, 09) TV_SCP(06, 10)
TV_SCP(07, 01) TV_SCP(07, 02) TV_SCP(07, 03) TV_SCP(07, 04) TV_SCP(07, 05)
TV_SCP(07, 06) TV_SCP(07, 07) TV_SCP(07, 08) TV_SCP(07, 09) TV_SCP(07, 10)
TV_SCP(07, 11) TV_SCP(07, 12) TV_SCP(07, 13) TV_SCP(07, 14) TV_SCP(07, 15)
TV_SCP(07, 16) TV_SCP(07, 17) TV_SCP(07, 18) TV_SCP(07, 19) TV_SCP(07, 20)
TV_SCP(08, 01) TV_SCP(08, 02) TV_SCP(08, 03) TV_SCP(08, 04) TV_SCP(08, 05)
TV_SCP(08, 06) TV_SCP(08, 07) TV_SCP(08, 08) TV_SCP(08, 09) TV_SCP(08, 10)
TV_SCP(11, 01) TV_SCP(11, 02) TV_SCP(11, 03) TV_SCP(11, 04) TV_SCP(11, 05)
TV_SCP(11, 06) TV_SCP(11, 07) TV_SCP(11, 08) TV_SCP(11, 09) TV_SCP(11, 10)
TV_SCP(12, 01) TV_SCP(12, 02) TV_SCP(12, 03) TV_SCP(12, 04) TV_SCP(12, 05)
TV_SCP(12, 06) TV_SCP(12, 07) TV_SCP(12, 08) TV_SCP(12, 09) TV_SCP(12, 10)
TV_SCP(13, 01) TV_SCP(13, 02) TV_SCP(13, 03) TV_SCP(13, 04) TV_SCP(13, 05)
TV_SCP(13, 06)
TV_SCP(15, 01) TV_SCP(15, 02) TV_SCP(15, 03) TV_SCP(15, 04) TV_SCP(15, 05)
TV_SCP(15, 06) TV_SCP(15, 07) TV_SCP(15, 08) TV_SCP(15, 09) TV_SCP(15, 10)
TV_SCP(20, 01) TV_SCP(20, 02) TV_SCP(20, 03) TV_SCP(20, 04) TV_SCP(20, 05)
TV_SCP(21, 01) TV_SCP(21, 02) TV_SCP(21, 03) TV_SCP(21, 04) TV_SCP(21, 05)
TV_SCP(21, 06) TV_SCP(21, 07)
TV_SCP(22, 01)
TV_SCP(23, 01) TV_SCP(23, 02) TV_SCP(23, 03) TV_SCP(23, 04) TV_SCP(23, 05)
TV_SCP(23, 06) TV_SCP(23, 07)
#undef TV_SCP

namespace {
// Turns the 1-based programme and episode into a 0-based index, with TV_EPISODES slots in a row
// for each programme: slot(2, 1) is TV_EPISODES, slot(2, 3) is TV_EPISODES + 2. It checks nothing,
// and an e of TV_EPISODES + 1 gives the next programme's first slot.
constexpr s32 slot(s32 p, s32 e) { return (p - 1) * TV_EPISODES + (e - 1); }
// Fills the table by programme and episode rather than by position, so gaps in the numbering need
// no placeholder entries. It is evaluated at compile time for kScp, where an index outside the
// array stops the build instead of writing past it.
constexpr std::array<TvScpFunc, TV_SCP_SLOTS> scp_table() {
  // The empty braces set the slots to null, and those not assigned below stay so; tv_scp_of()
  // relies on this to report an episode that does not exist.
  std::array<TvScpFunc, TV_SCP_SLOTS> t{};
  // The slot numbers and the digits in the function's name must agree, and the compiler does not
  // check it: the function carries its own numbers, so a wrong pair plays another episode. This
  // first one takes its steps from kDream01 in the interpreter, not from the cutting of its range.
  t[slot(2, 1)] = tv_02_scp_01;
  t[slot(2, 2)] = tv_02_scp_02;
  t[slot(2, 3)] = tv_02_scp_03;
  t[slot(2, 4)] = tv_02_scp_04;
  t[slot(2, 5)] = tv_02_scp_05;
  t[slot(2, 6)] = tv_02_scp_06;
  t[slot(2, 7)] = tv_02_scp_07;
  t[slot(2, 8)] = tv_02_scp_08;
  t[slot(2, 9)] = tv_02_scp_09;
  t[slot(2, 10)] = tv_02_scp_10;
  // An ordinary picture episode: range 2..9 opens on message 2, shows 3..5 with picture 001 and
  // 6..8 with picture 002, and closes on 9.
  t[slot(3, 1)] = tv_03_scp_01;
  t[slot(3, 2)] = tv_03_scp_02;
  t[slot(3, 3)] = tv_03_scp_03;
  t[slot(3, 4)] = tv_03_scp_04;
  t[slot(3, 5)] = tv_03_scp_05;
  t[slot(3, 6)] = tv_03_scp_06;
  t[slot(3, 7)] = tv_03_scp_07;
  t[slot(3, 8)] = tv_03_scp_08;
  t[slot(3, 9)] = tv_03_scp_09;
  t[slot(3, 10)] = tv_03_scp_10;
  t[slot(4, 1)] = tv_04_scp_01;
  t[slot(4, 2)] = tv_04_scp_02;
  t[slot(4, 3)] = tv_04_scp_03;
  t[slot(4, 4)] = tv_04_scp_04;
  t[slot(4, 5)] = tv_04_scp_05;
  t[slot(4, 6)] = tv_04_scp_06;
  t[slot(4, 7)] = tv_04_scp_07;
  t[slot(4, 8)] = tv_04_scp_08;
  t[slot(4, 9)] = tv_04_scp_09;
  t[slot(4, 10)] = tv_04_scp_10;
  // With three pictures the pages wrap round: range 2..14 gives pages 3..5, 6..8, 9..11 and 12..13
  // with pictures 001, 002, 003 and 001 again.
  t[slot(5, 1)] = tv_05_scp_01;
  t[slot(5, 2)] = tv_05_scp_02;
  t[slot(5, 3)] = tv_05_scp_03;
  t[slot(5, 4)] = tv_05_scp_04;
  t[slot(5, 5)] = tv_05_scp_05;
  t[slot(5, 6)] = tv_05_scp_06;
  t[slot(5, 7)] = tv_05_scp_07;
  t[slot(5, 8)] = tv_05_scp_08;
  t[slot(5, 9)] = tv_05_scp_09;
  t[slot(5, 10)] = tv_05_scp_10;
  t[slot(5, 11)] = tv_05_scp_11;
  t[slot(5, 12)] = tv_05_scp_12;
  t[slot(5, 13)] = tv_05_scp_13;
  t[slot(5, 14)] = tv_05_scp_14;
  t[slot(5, 15)] = tv_05_scp_15;
  t[slot(5, 16)] = tv_05_scp_16;
  t[slot(5, 17)] = tv_05_scp_17;
  t[slot(5, 18)] = tv_05_scp_18;
  t[slot(5, 19)] = tv_05_scp_19;
  t[slot(5, 20)] = tv_05_scp_20;
  t[slot(6, 1)] = tv_06_scp_01;
  t[slot(6, 2)] = tv_06_scp_02;
  t[slot(6, 3)] = tv_06_scp_03;
  t[slot(6, 4)] = tv_06_scp_04;
  t[slot(6, 5)] = tv_06_scp_05;
  t[slot(6, 6)] = tv_06_scp_06;
  t[slot(6, 7)] = tv_06_scp_07;
  t[slot(6, 8)] = tv_06_scp_08;
  t[slot(6, 9)] = tv_06_scp_09;
  t[slot(6, 10)] = tv_06_scp_10;
  t[slot(7, 1)] = tv_07_scp_01;
  t[slot(7, 2)] = tv_07_scp_02;
  t[slot(7, 3)] = tv_07_scp_03;
  t[slot(7, 4)] = tv_07_scp_04;
  t[slot(7, 5)] = tv_07_scp_05;
  t[slot(7, 6)] = tv_07_scp_06;
  t[slot(7, 7)] = tv_07_scp_07;
  t[slot(7, 8)] = tv_07_scp_08;
  t[slot(7, 9)] = tv_07_scp_09;
  t[slot(7, 10)] = tv_07_scp_10;
  t[slot(7, 11)] = tv_07_scp_11;
  t[slot(7, 12)] = tv_07_scp_12;
  t[slot(7, 13)] = tv_07_scp_13;
  t[slot(7, 14)] = tv_07_scp_14;
  t[slot(7, 15)] = tv_07_scp_15;
  t[slot(7, 16)] = tv_07_scp_16;
  t[slot(7, 17)] = tv_07_scp_17;
  t[slot(7, 18)] = tv_07_scp_18;
  t[slot(7, 19)] = tv_07_scp_19;
  t[slot(7, 20)] = tv_07_scp_20;
  t[slot(8, 1)] = tv_08_scp_01;
  t[slot(8, 2)] = tv_08_scp_02;
  t[slot(8, 3)] = tv_08_scp_03;
  t[slot(8, 4)] = tv_08_scp_04;
  t[slot(8, 5)] = tv_08_scp_05;
  t[slot(8, 6)] = tv_08_scp_06;
  t[slot(8, 7)] = tv_08_scp_07;
  t[slot(8, 8)] = tv_08_scp_08;
  t[slot(8, 9)] = tv_08_scp_09;
  t[slot(8, 10)] = tv_08_scp_10;
  // Programmes 9 and 10 have no row in the programme table, so their slots are left null.
  t[slot(11, 1)] = tv_11_scp_01;
  t[slot(11, 2)] = tv_11_scp_02;
  t[slot(11, 3)] = tv_11_scp_03;
  t[slot(11, 4)] = tv_11_scp_04;
  t[slot(11, 5)] = tv_11_scp_05;
  t[slot(11, 6)] = tv_11_scp_06;
  t[slot(11, 7)] = tv_11_scp_07;
  t[slot(11, 8)] = tv_11_scp_08;
  t[slot(11, 9)] = tv_11_scp_09;
  t[slot(11, 10)] = tv_11_scp_10;
  t[slot(12, 1)] = tv_12_scp_01;
  t[slot(12, 2)] = tv_12_scp_02;
  t[slot(12, 3)] = tv_12_scp_03;
  t[slot(12, 4)] = tv_12_scp_04;
  t[slot(12, 5)] = tv_12_scp_05;
  t[slot(12, 6)] = tv_12_scp_06;
  t[slot(12, 7)] = tv_12_scp_07;
  t[slot(12, 8)] = tv_12_scp_08;
  t[slot(12, 9)] = tv_12_scp_09;
  t[slot(12, 10)] = tv_12_scp_10;
  // The episode number also picks the row of kLessons in the dance code, which has six rows, so a
  // seventh lesson needs its moves there as well.
  t[slot(13, 1)] = tv_13_scp_01;
  t[slot(13, 2)] = tv_13_scp_02;
  t[slot(13, 3)] = tv_13_scp_03;
  t[slot(13, 4)] = tv_13_scp_04;
  t[slot(13, 5)] = tv_13_scp_05;
  t[slot(13, 6)] = tv_13_scp_06;
  // Programme 15 has no opening step, so its first message already belongs to a page: range 2..12
  // gives 2..4, 5..7, 8..10 and 11, then closes on 12.
  t[slot(15, 1)] = tv_15_scp_01;
  t[slot(15, 2)] = tv_15_scp_02;
  t[slot(15, 3)] = tv_15_scp_03;
  t[slot(15, 4)] = tv_15_scp_04;
  t[slot(15, 5)] = tv_15_scp_05;
  t[slot(15, 6)] = tv_15_scp_06;
  t[slot(15, 7)] = tv_15_scp_07;
  t[slot(15, 8)] = tv_15_scp_08;
  t[slot(15, 9)] = tv_15_scp_09;
  t[slot(15, 10)] = tv_15_scp_10;
  // For programmes 20 to 23 the number selects a pair of movie files, 2 * (id - 20) plus a random
  // 0 or 1, so these four use up the eight names of movie_fname_tbl.
  t[slot(20, 1)] = tv_20_scp_01;
  t[slot(20, 2)] = tv_20_scp_02;
  t[slot(20, 3)] = tv_20_scp_03;
  t[slot(20, 4)] = tv_20_scp_04;
  t[slot(20, 5)] = tv_20_scp_05;
  t[slot(21, 1)] = tv_21_scp_01;
  t[slot(21, 2)] = tv_21_scp_02;
  t[slot(21, 3)] = tv_21_scp_03;
  t[slot(21, 4)] = tv_21_scp_04;
  t[slot(21, 5)] = tv_21_scp_05;
  t[slot(21, 6)] = tv_21_scp_06;
  // The interpreter treats this episode apart: of the range 71..86, message 85 comes just before
  // the movie is started and 86 after it.
  t[slot(21, 7)] = tv_21_scp_07;
  t[slot(22, 1)] = tv_22_scp_01;
  t[slot(23, 1)] = tv_23_scp_01;
  t[slot(23, 2)] = tv_23_scp_02;
  t[slot(23, 3)] = tv_23_scp_03;
  t[slot(23, 4)] = tv_23_scp_04;
  t[slot(23, 5)] = tv_23_scp_05;
  t[slot(23, 6)] = tv_23_scp_06;
  t[slot(23, 7)] = tv_23_scp_07;
  return t;
}
// Being constexpr, its elements are constants, so the array below can be filled from it without
// code running at start-up.
constexpr std::array<TvScpFunc, TV_SCP_SLOTS> kScp = scp_table();
}  // namespace

// The macros write out 6 x 100 + 4 x 10 = 640 entries, indices 0 to 639. If TV_SCP_SLOTS is
// smaller the build fails, but if it grows past 640 the extra slots are silently null whatever
// kScp holds there, so the expansion must grow with it.
const TvScpFunc ruv_tv_scp_func[TV_SCP_SLOTS] = {
#define S(i) kScp[i]
#define S10(i) S(i), S(i + 1), S(i + 2), S(i + 3), S(i + 4), S(i + 5), S(i + 6), S(i + 7), S(i + 8), S(i + 9)
#define S100(i) S10(i), S10(i + 10), S10(i + 20), S10(i + 30), S10(i + 40), S10(i + 50), S10(i + 60), S10(i + 70), \
    S10(i + 80), S10(i + 90)
    S100(0), S100(100), S100(200), S100(300), S100(400), S100(500), S10(600), S10(610), S10(620), S10(630),
#undef S100
#undef S10
#undef S
};

TvScpFunc tv_scp_of(s32 p, s32 e) {
  // Both numbers are checked before slot() is used: an episode past TV_EPISODES could still index
  // inside the array and return another programme's function.
  if (p < 1 || p > TV_IDS || e < 1 || e > TV_EPISODES) return nullptr;
  // Numbers in range can still give null, as for programme 9, so the caller has to test the result
  // before calling it.
  return ruv_tv_scp_func[slot(p, e)];
}
