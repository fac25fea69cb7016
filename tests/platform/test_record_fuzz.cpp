// Damaged slot files (cut, lengthened, bytes changed) through the listing's
// headline reader, the slot table and the loader: each is classified, loads
// only at exactly 17408 bytes, and nothing reads or writes out of bounds
// (this runs in the sanitizer build too). fuzz/nand/ has the same paths
// under libFuzzer.
#include <cstring>
#include "test_record_fixture.h"

namespace {
struct Rng {
  u32 s = 0x12345678u;
  u32 next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  u32 below(u32 n) { return n ? next() % n : 0; }
};

using RecordFuzz = RecordTest;
}  // namespace

TEST_F(RecordFuzz, DamagedSlotFilesNeverCrashTheReaders) {
  startup();
  save_env_mid_game(GameEnv);
  const auto good = save_image(GameEnv);
  Rng rng;
  for (int round = 0; round < 200; ++round) {
    std::vector<size_t> sizes;
    for (int slot = 0; slot < 8; ++slot) {
      auto b = good;
      switch (rng.below(4)) {
        case 0: b.resize(rng.below(17500)); break;                    // cut or lengthened
        case 1: for (auto& x : b) x = static_cast<u8>(rng.next()); break;  // noise
        case 2: b.resize(rng.below(80)); break;                       // around the headline
        default: break;
      }
      for (u32 k = rng.below(64); k > 0 && !b.empty(); --k) b[rng.below(static_cast<u32>(b.size()))] ^= 0xff;
      put(slot_file(slot), b);
      sizes.push_back(b.size());
    }
    answer({"UA"});  // no: keep the broken files
    ASSERT_EQ(startup(), 1);
    for (int slot = 0; slot < 8; ++slot) {
      SCOPED_TRACE(sizes[slot]);
      s32 lv = tRECORD_slot_tbl[slot].lv;
      EXPECT_EQ(lv, sizes[slot] >= 64 ? TRECORD_VALID : TRECORD_BROKEN);
      if (lv == TRECORD_VALID) {
        // The scene name is always terminated, whatever the file held.
        EXPECT_LT(std::strlen(tRECORD_slot_tbl[slot].headline.fld_fname), 32u);
      }
      EXPECT_EQ(load(slot), sizes[slot] == 17408 ? 1 : -1);
    }
  }
}
