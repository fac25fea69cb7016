// Damaged saves through the game-state operations: a game in progress made by
// the save writer, damaged, read back through the save-image reader, then
// every operation run; the amounts the operations keep stay in their ranges
// (the sanitizer preset sees any read or write outside the records).
#include <gtest/gtest.h>
#include <climits>
#include <vector>
#include "game/obj.h"
#include "tools/lib/save_writer.h"
#include "tests/script/scp_state_fixture.h"
#include "tests/script/state_exercise.h"

using namespace state_test;

namespace {
class StateHostile : public StateTest {};

TEST_F(StateHostile, DamagedSavesKeepEveryAmountInRange) {
  // Each entry damages one group of fields in an otherwise sound mid-game save, so a failure
  // traced by its name points at that group.
  const struct {
    const char* what;
    void (*damage)(_GAME_ENV&);
  } cases[] = {
      {"balances at the ends", [](_GAME_ENV& e) {
         e.money = e.bank = e.coupon = INT_MAX;
         e.money2 = e.bank2 = e.coupon2 = INT_MAX;
       }},
      {"negative balances", [](_GAME_ENV& e) { e.money = e.money2 = e.coupon = e.coupon2 = INT_MIN; }},
      {"bag counts out of range", [](_GAME_ENV& e) {
         // Even slots get 127 and odd slots -128, the two ends of a signed byte.
         for (size_t i = 0; i < 256; ++i) e.item[i] = e.item2[i] = i & 1 ? -128 : 127;
       }},
      {"one-word box overfull", [](_GAME_ENV& e) {
         // The box holds 100 words, so a count of 255 runs past it, and every stored id of 255
         // lies outside 1..127.
         e.single_word_c = 255;
         std::memset(e.single_word, 0xff, sizeof e.single_word);
         std::memset(e.single_word2, 0xff, sizeof e.single_word2);
       }},
      {"per-character records", [](_GAME_ENV& e) {
         for (s32 i = 0; i < 3; ++i) e.people_rank_id[i] = INT_MIN, e.ruv_photo_no[i] = INT_MAX, e.today_job_id[i] = -1;
       }},
      {"full job list of -1", [](_GAME_ENV& e) { std::memset(e.work, 0xff, sizeof e.work); }},
      {"counters at the ends", [](_GAME_ENV& e) {
         std::memset(e.secret_key, 0x80, sizeof e.secret_key);
         std::memset(e.friend_level, 0x7f, sizeof e.friend_level);
       }},
      {"party ids and pet kind", [](_GAME_ENV& e) {
         // Ids beyond both ends surround a duplicate: character 3 stands in the party twice.
         e.party_id[0] = INT_MIN, e.party_id[1] = 3, e.party_id[2] = 3, e.party_id[3] = INT_MAX;
         e.int_flag[53] = SHRT_MIN;
       }},
      {"character records", [](_GAME_ENV& e) {
         for (auto& p : e.pc_param_work) {
           p.save.lv = INT_MIN, p.save.hp = INT_MAX, p.save.fp = INT_MIN;
           std::memset(&p.save.etc_up, 0xff, sizeof p.save.etc_up);
         }
       }},
      {"the last day", [](_GAME_ENV& e) { e.headline.day_time = ~0u; }},
  };
  std::vector<u8> bytes(128);
  // The cast wraps at 256: index 6 gives 233, index 7 gives 270 and so 14. The pattern is fixed,
  // so a failing run repeats exactly.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = u8(i * 37 + 11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(sheets());
    // Built anew for each case, so damage from one never reaches the next.
    _GAME_ENV env{};
    save_env_mid_game(env);
    c.damage(env);
    const std::vector<u8> image = save_image(env);
    // The reader below gets a bare pointer without a length, so the size has to be settled first.
    ASSERT_EQ(image.size(), GAME_ENV_SIZE);
    game_env_from_image(image.data(), GameEnv);
    party_change_end();
    _OBJECT joining{}, leaving{};
    // Each head linked to itself is an empty ring, so following next or prev never meets null.
    joining.next = joining.prev = &joining;
    leaving.next = leaving.prev = &leaving;
    // GameEnv is not read back between seeds: the second and third runs start from whatever the
    // one before left.
    for (u8 seed : {0, 1, 2}) {
      bytes[0] = seed;
      exercise(bytes.data(), bytes.size(), &joining, &leaving);
    }
    EXPECT_GE(GameEnv.money, 0);
    EXPECT_LE(GameEnv.money, 999999999);
    EXPECT_GE(GameEnv.coupon, 0);
    EXPECT_LE(GameEnv.coupon, 99999);
    EXPECT_LE(GameEnv.single_word_c, 100);
    // The 0x80 fill starts these counts negative; a set takes a negative count to 0 and stops at
    // 99.
    for (s32 k = 0; k < 64; ++k) EXPECT_LE(GameEnv.secret_key[k], 99) << k;
  }
}
}  // namespace
