// The force table as data: every filled id with the choreography it runs
// and the columns of its shape (kind, entries and where they play, hit
// timing, lead, lock, fade and scaling). force_tbl is made from these
// rows; every id not listed is empty. Rows of kind FK_OWN keep their
// entries and timing for choreographies of their own.
#include "force/eff_func.h"
#include "force/force_press.h"
#include "force/force_hit.h"

namespace {
// Names the columns in the order _act_force_timing_set2 takes them. T(1, 32, 8, 1, 0, 1, 28, 26)
// is pattern 1, start 32, tempo 8, one hit, dmg_tempo 0, then the second set: type2 1, root2 28,
// start2 26. Rows that leave the second set out get zeros there.
constexpr ForceTiming T(s16 pattern, s16 start, s16 tempo, s16 hits, s16 dmg_tempo, s16 type2 = 0, s16 root2 = 0,
                        s16 start2 = 0) {
  return {pattern, start, tempo, hits, dmg_tempo, type2, root2, start2};
}
// The negative pattern is the mark: timing() in force_shapes.cpp tests it and then sets nothing.
// Pattern 0 is a real one, so zeros alone would not do.
constexpr ForceTiming kNoTiming = {-1, 0, 0, 0, 0, 0, 0, 0};
constexpr u8 L = FO_LOCK, FD = FO_FADE, SC = FO_SCALED;

// The bonbon throws: direction x, y ranges and scale; pow, damage_scl;
// hit_eff, hit_func; sound; trail.
const ForceBonbon kThrow1 = {-1.0f, 1.0f, 0.5f, 1.0f, 2.0f, 0.4f, 0.0f, 0, 1, -1, true};
// The direction is normalised before it is scaled, so 0.01 leaves almost no x or y whatever was
// drawn, where force 1 gets a vector of length 2.
const ForceBonbon kThrow2 = {-1.0f, 1.0f, 0.5f, 1.0f, 0.01f, 0.5f, 0.0f, 0, 1, 121, false};
// The wider x range allows flatter throws: a draw of (1.5, 0.5) normalises to about (0.95, 0.32),
// and the scale halves that.
const ForceBonbon kThrow10 = {-1.5f, 1.5f, 0.5f, 1.0f, 0.5f, 0.6f, 1.0f, 1, 0, 121, false};
const ForceBonbon kThrow11 = {-1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.9f, 1.0f, 1, 0, 121, false};

// Every throw locks. run_bonbon plays the impact entry alone; force 1's trail is played by
// f001_tail from kTrailEntry, which has to agree with the 5 in its row.
constexpr ForceShape B(s16 impact, s16 trail, ForceTiming tm, const ForceBonbon* b) {
  return {FK_BONBON, L, {impact, trail, -1}, {FA_BONBON, FA_NONE}, nullptr, tm, {0, 0}, b};
}
// An enemy actor's entry and place first, any other actor's second.
constexpr ForceShape F2(u8 bits, s16 e_enemy, u8 at_enemy, s16 e_other, u8 at_other, ForceTiming tm) {
  // Entry and place share one index: run_field picks 0 or 1 by the actor's side and reads both
  // columns with it, so the pairs must stay in the same order.
  return {FK_FIELD, bits, {e_enemy, e_other, -1}, {at_enemy, at_other}, nullptr, tm, {0, 0}, nullptr};
}
// Both columns are filled alike, because run_field reads column 1 for an actor that is not an
// enemy and would find no entry there otherwise.
constexpr ForceShape F(u8 bits, s16 e, u8 at, ForceTiming tm) { return F2(bits, e, at, e, at, tm); }
// The main target's entry and lead first, the others' second.
constexpr ForceShape D2(u8 bits, s16 e_main, s16 e_other, u8 at, const char* node, ForceTiming tm, s16 lead_main,
                        s16 lead_other) {
  // Entry and lead are pairs, but there is one place for both, since force_shape_due always reads
  // at[0]. In the row of force 23 the main target gets entry 115 with lead 32 and the others 116
  // with lead 26.
  return {FK_DUE, bits, {e_main, e_other, -1}, {at, FA_NONE}, node, tm, {lead_main, lead_other}, nullptr};
}
constexpr ForceShape D(u8 bits, s16 e, const char* node, ForceTiming tm, s16 lead, u8 at = FA_NODE_TARGET) {
  // The lead is given apart from the timing and nothing here ties the two; a row whose start
  // changes usually needs its lead looked at as well, as in force 27, where both are 25.
  return D2(bits, e, e, at, node, tm, lead, lead);
}
constexpr ForceShape A(s16 e, u8 at, const char* node, ForceTiming tm) {
  // Bits are fixed at 0, so forces of this kind neither lock nor fade.
  return {FK_ALL, 0, {e, -1, -1}, {at, FA_NONE}, node, tm, {0, 0}, nullptr};
}
constexpr ForceShape O(u8 bits, s16 e, u8 at, const char* node, ForceTiming tm) {
  // The place also chooses the combatant: with FA_NODE_ACTOR run_one uses the actor, with any
  // other value the first target.
  return {FK_ONE, bits, {e, -1, -1}, {at, FA_NONE}, node, tm, {0, 0}, nullptr};
}
constexpr ForceShape OWN(u8 bits, s16 e0, s16 e1, s16 e2, ForceTiming tm, s16 lead = 0, const char* node = nullptr,
                         u8 at = FA_NONE) {
  // The shape runner does not play these: given such a row, force_shape_run only applies the force
  // once. The columns are there for the row's own function to read.
  return {FK_OWN, bits, {e0, e1, e2}, {at, FA_NONE}, node, tm, {lead, lead}, nullptr};
}

// Shared by ids 33 and 36, which also share a function. FO_SCL_RESET puts the scale back to 1
// after act_force_eff_scale has run; the next two shapes keep the scale it gave.
constexpr ForceShape k33 = D(SC | FO_SCL_RESET, 165, "Frame_a", T(1, 1, 10, 1, 0), 1);
constexpr ForceShape k34 = D(SC, 170, "Frame_a", T(1, 1, 15, 1, 0), 1);
constexpr ForceShape k35 = D(SC, 175, "Frame_a", T(1, 1, 20, 1, 0), 1);
}  // namespace

// Read a row as id, name, function, shape. Force 7 is F(FD, 35, FA_ORIGIN, T(1, 30, 5, 1, 0)): a
// field that fades, entry 35 at the origin for either side, pattern 1, start 30, tempo 5, one hit.
// Ids must be unique: with a duplicate, force_tbl would keep the last function while force_row_of
// answered the first row. Each id must also lie below FORCE_TBL_SIZE, as it indexes the table
// unchecked. The rows stand in id order for the reader; neither lookup relies on it.
const ForceRow force_rows[] = {
    {1, "f001_func", f001_func, B(6, 5, T(0, 0, 0, 1, 0), &kThrow1)},
    {2, "f002_func", f002_func, B(10, -1, T(0, 0, 0, 1, 0), &kThrow2)},
    {3, "f003_func", f003_func, OWN(L, 15, 16, -1, T(0, 15, 0, 1, 0))},
    {4, "f004_func", f004_func, OWN(0, 20, -1, -1, kNoTiming)},
    {5, "f005_func", f005_func, OWN(0, 25, -1, -1, T(1, 0, 5, 1, 0))},
    {6, "f006_func", f006_func, OWN(0, 30, -1, -1, T(1, 81, 0, 1, 0), 0, nullptr, FA_ORIGIN)},
    {7, "f007_func", f007_func, F(FD, 35, FA_ORIGIN, T(1, 30, 5, 1, 0))},
    {8, "f008_func", f008_func, OWN(0, 40, -1, -1, kNoTiming)},
    {9, "f009_func", f009_func, O(FD, 45, FA_NODE_ACTOR, "Frame_c", T(1, 33, 7, 1, 0))},
    {10, "f010_func", f010_func, B(50, -1, T(0, 13, 0, 3, 13), &kThrow10)},
    {11, "f011_func", f011_func, B(55, -1, T(0, 8, 0, 5, 8), &kThrow11)},
    {12, "f012_func", f012_func, D(L | FD, 60, "Frame_b", T(1, 15, 0, 1, 0), 15, FA_BOX_TARGET)},
    {17, "f017_func", f017_func, OWN(L, 85, 86, -1, T(1, 0, 0, 1, 0))},
    {18, "f018_func", f018_func, F2(0, 91, FA_PARTY0, 90, FA_FIELD, T(1, 20, 8, 1, 0))},
    {19, "f019_func", f019_func, F(0, 95, FA_ORIGIN, T(1, 20, 4, 1, 0))},
    {20, "f020_func", f020_func, F2(L, 101, FA_PARTY0, 100, FA_FIELD, T(2, 20, 15, 1, 0))},
    {21, "f021_func", f021_func, F(0, 105, FA_ORIGIN, T(1, 63, 4, 1, 0))},
    {22, "f022_func", f022_func, OWN(0, 110, -1, -1, kNoTiming)},
    {23, "f023_func", f023_func,
     D2(L, 115, 116, FA_NODE_TARGET, "Frame_c", T(1, 32, 8, 1, 0, 1, 28, 26), 32, 26)},
    {24, "f024_func", f024_func, D2(L, 120, 121, FA_NODE_TARGET, "Frame_b", T(1, 8, 4, 1, 0, 1, 7, 4), 8, 8)},
    {25, "f025_func", f025_func, F2(0, 126, FA_ORIGIN, 125, FA_ORIGIN, T(1, 30, 10, 1, 0))},
    {26, "f026_func", f026_func, OWN(0, 130, -1, -1, T(0, 1, 0, 1, 0))},
    {27, "f027_func", f027_func, D(L, 135, "Frame_b", T(1, 25, 0, 1, 0), 25)},
    {28, "f028_func", f028_func, F2(0, 140, FA_PARTY0, 140, FA_ORIGIN, T(0, 70, 0, 1, 0))},
    {33, "f033_func", f033_func, k33},
    {34, "f034_func", f034_func, k34},
    {35, "f035_func", f035_func, k35},
    {36, "f033_func", f033_func, k33},
    {37, "f034_func", f034_func, k34},
    {38, "f035_func", f035_func, k35},
    {39, "f039_func", f039_func, D(0, 195, "Frame_b", T(1, 1, 15, 1, 0), 1)},
    {40, "f040_func", f040_func, OWN(0, 200, -1, -1, T(1, 47, 5, 1, 0), 47, "Frame_root", FA_NODE_TARGET)},
    {41, "f041_func", f041_func, O(0, 205, FA_NODE_TARGET, "Frame_a", T(0, 20, 0, 1, 0))},
    {42, "f042_func", f042_func, OWN(0, 210, -1, -1, T(1, 47, 5, 1, 0), 47, "Frame_root", FA_NODE_TARGET)},
    {50, "f050_func", f050_func, D(L | FO_OWN_SCALE, 250, "Frame_c", T(1, 30, 0, 1, 0), 30)},
    {52, "f052_func", f052_func, OWN(0, 260, -1, -1, T(1, 0, 0, 1, 0))},
    {53, "f053_func", f053_func, OWN(L, 265, 266, -1, T(1, 0, 0, 1, 0))},
    {54, "f053_func", f053_func, OWN(L, 270, 271, -1, T(1, 0, 0, 1, 0))},
    {55, "f055_func", f055_func, OWN(0, 275, -1, -1, T(1, 0, 0, 1, 0))},
    {56, "f056_func", f056_func, OWN(L, 280, 281, -1, T(1, 0, 0, 1, 0))},
    {57, "f057_func", f057_func, F(0, 285, FA_ORIGIN, T(1, 30, 8, 1, 0))},
    {58, "f058_func", f058_func, A(290, FA_NODE_TARGET, "Frame_kao", T(0, 40, 0, 1, 0))},
    {59, "f059_func", f059_func, A(295, FA_NODE_TARGET, "Frame_kao", T(0, 40, 0, 1, 0))},
    {60, "f060_func", f060_func, A(300, FA_NODE_TARGET, "Frame_kao", T(0, 40, 0, 1, 0))},
    {80, "f080_func", f080_func, D(0, 400, "Frame_a", T(1, 30, 0, 1, 0), 30)},
    {139, "f139_func", f139_func, F(0, 650, FA_ORIGIN, T(1, 30, 10, 1, 0))},
    {140, "f026_func", f026_func, OWN(0, 655, -1, -1, T(0, 1, 0, 1, 0))},
    {141, "f141_func", f141_func, F(0, 660, FA_ORIGIN, T(1, 0, 0, 1, 0))},
    {142, "f142_func", f142_func, D(L, 665, "Frame_b", T(1, 25, 0, 1, 0), 25)},
    {192, "f192_func", f192_func, D(0, 960, "Frame_root", T(1, 4, 0, 1, 0), 4)},
    {193, "f193_func", f193_func, O(0, 965, FA_NODE_ACTOR, "Frame_root", T(1, 17, 4, 1, 0))},
    {194, "f194_func", f194_func, OWN(0, 970, -1, -1, T(1, 0, 0, 1, 0), 0, "Frame_root", FA_NODE_TARGET)},
    {195, "f195_func", f195_func, A(975, FA_NODE_TARGET, "Frame_kao", T(0, 30, 0, 1, 0))},
    {196, "f196_func", f196_func, F(0, 980, FA_ORIGIN, T(1, 40, 4, 1, 0))},
    {197, "f197_func", f197_func, OWN(L, 985, 986, -1, T(1, 30, 0, 1, 0))},
    {198, "f198_func", f198_func, D(0, 990, "Frame_a", T(1, 0, 0, 1, 0), 0)},
    {199, "f199_func", f199_func, A(995, FA_NODE_TARGET, "Frame_root", T(0, 40, 0, 1, 0))},
    {200, "f200_func", f200_func, F(0, 1000, FA_FIELD, T(1, 20, 4, 1, 0))},
    {201, "f201_func", f201_func, F(L, 1005, FA_ORIGIN, T(3, 20, 10, 1, 0))},
    {202, "f202_func", f202_func, F(0, 1010, FA_ORIGIN, T(1, 30, 10, 1, 0))},
    {203, "f203_func", f203_func, A(1015, FA_BOX_TARGET, "Frame_b", T(0, 20, 0, 1, 0))},
    {204, "f204_func", f204_func, F2(L, 1020, FA_PARTY0, 1020, FA_FIELD, T(3, 9, 18, 1, 0))},
    {205, "f205_func", f205_func, F(0, 1025, FA_ORIGIN, T(1, 20, 4, 1, 0))},
    {206, "f206_func", f206_func, F(0, 1030, FA_ORIGIN, T(1, 20, 4, 1, 0))},
    {207, "f207_func", f207_func, F(0, 1035, FA_ORIGIN, T(1, 20, 4, 1, 0))},
    {208, "f208_func", f208_func, F(0, 1040, FA_ORIGIN, T(1, 20, 4, 1, 0))},
    {210, "f210_func", f210_func, OWN(L, 1050, 1051, 1052, T(0, 20, 0, 1, 0))},
    {211, "f211_func", f211_func, D(SC, 1055, "Frame_a", T(1, 20, 0, 1, 0), 20)},
    {212, "f212_func", f212_func,
     OWN(L, 1060, -1, -1, T(0, 25, 0, 1, 0), 0, "Frame_root", FA_BOX_TARGET)},
    {213, "f213_func", f213_func, OWN(L, 1065, 1066, -1, T(0, 40, 0, 1, 0))},
    {214, "f214_func", f214_func, D(0, 1070, "Frame_a", T(1, 0, 0, 1, 0), 0)},
};
const s32 force_rows_c = s32(sizeof force_rows / sizeof force_rows[0]);

// All null from static initialisation, then filled by kFilled below. Initialisers in other units
// may run before that, so they must not count on its contents.
ForceFunc force_tbl[FORCE_TBL_SIZE] = {};

// Clears first, so a repeated call gives the same table and drops anything written in between.
void force_tbl_fill() {
  for (ForceFunc& f : force_tbl) f = nullptr;
  for (const ForceRow& r : force_rows) force_tbl[r.id] = r.func;
}

// A linear search that hands out a pointer into the constant table, valid for the whole run. An
// unlisted id answers null, which callers must test, as force_shape_run does.
const ForceRow* force_row_of(s32 id) {
  for (const ForceRow& r : force_rows)
    if (r.id == id) return &r;
  return nullptr;
}

namespace {
// Filled before main (the rows are constant data in this unit).
[[maybe_unused]] const bool kFilled = (force_tbl_fill(), true);
}  // namespace
