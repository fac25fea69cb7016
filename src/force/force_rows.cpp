// The force table as data: every filled id with the choreography it runs.
// force_tbl is made from these rows; every id not listed is empty.
#include "force/eff_func.h"

const ForceRow force_rows[] = {
    {1, "f001_func", force_stand_in},
    {2, "f002_func", force_stand_in},
    {3, "f003_func", force_stand_in},
    {4, "f004_func", force_stand_in},
    {5, "f005_func", force_stand_in},
    {6, "f006_func", force_stand_in},
    {7, "f007_func", force_stand_in},
    {8, "f008_func", force_stand_in},
    {9, "f009_func", force_stand_in},
    {10, "f010_func", force_stand_in},
    {11, "f011_func", force_stand_in},
    {12, "f012_func", force_stand_in},
    {17, "f017_func", force_stand_in},
    {18, "f018_func", force_stand_in},
    {19, "f019_func", force_stand_in},
    {20, "f020_func", force_stand_in},
    {21, "f021_func", force_stand_in},
    {22, "f022_func", force_stand_in},
    {23, "f023_func", force_stand_in},
    {24, "f024_func", force_stand_in},
    {25, "f025_func", force_stand_in},
    {26, "f026_func", force_stand_in},
    {27, "f027_func", force_stand_in},
    {28, "f028_func", force_stand_in},
    {33, "f033_func", force_stand_in},
    {34, "f034_func", force_stand_in},
    {35, "f035_func", force_stand_in},
    {36, "f033_func", force_stand_in},
    {37, "f034_func", force_stand_in},
    {38, "f035_func", force_stand_in},
    {39, "f039_func", force_stand_in},
    {40, "f040_func", force_stand_in},
    {41, "f041_func", force_stand_in},
    {42, "f042_func", force_stand_in},
    {50, "f050_func", force_stand_in},
    {52, "f052_func", force_stand_in},
    {53, "f053_func", force_stand_in},
    {54, "f053_func", force_stand_in},
    {55, "f055_func", force_stand_in},
    {56, "f056_func", force_stand_in},
    {57, "f057_func", force_stand_in},
    {58, "f058_func", force_stand_in},
    {59, "f059_func", force_stand_in},
    {60, "f060_func", force_stand_in},
    {80, "f080_func", force_stand_in},
    {139, "f139_func", force_stand_in},
    {140, "f026_func", force_stand_in},
    {141, "f141_func", force_stand_in},
    {142, "f142_func", force_stand_in},
    {192, "f192_func", force_stand_in},
    {193, "f193_func", force_stand_in},
    {194, "f194_func", force_stand_in},
    {195, "f195_func", force_stand_in},
    {196, "f196_func", force_stand_in},
    {197, "f197_func", force_stand_in},
    {198, "f198_func", force_stand_in},
    {199, "f199_func", force_stand_in},
    {200, "f200_func", force_stand_in},
    {201, "f201_func", force_stand_in},
    {202, "f202_func", force_stand_in},
    {203, "f203_func", force_stand_in},
    {204, "f204_func", force_stand_in},
    {205, "f205_func", force_stand_in},
    {206, "f206_func", force_stand_in},
    {207, "f207_func", force_stand_in},
    {208, "f208_func", force_stand_in},
    {210, "f210_func", force_stand_in},
    {211, "f211_func", force_stand_in},
    {212, "f212_func", force_stand_in},
    {213, "f213_func", force_stand_in},
    {214, "f214_func", force_stand_in},
};
const s32 force_rows_c = s32(sizeof force_rows / sizeof force_rows[0]);

ForceFunc force_tbl[FORCE_TBL_SIZE] = {};

void force_tbl_fill() {
  for (ForceFunc& f : force_tbl) f = nullptr;
  for (const ForceRow& r : force_rows) force_tbl[r.id] = r.func;
}

namespace {
// Filled before main (the rows are constant data in this unit).
[[maybe_unused]] const bool kFilled = (force_tbl_fill(), true);
}  // namespace
