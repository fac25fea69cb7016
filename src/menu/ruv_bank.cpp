// The bank page's working values and their moves.
#include "menu/ruv_bank.h"
#include <algorithm>
#include "base/trace.h"
#include "game/game_env.h"
#include "menu/ruv_shop.h"

namespace {
// Moves money between purse and balance in a working copy. ruv_bank_open limits the two amounts in
// GameEnv and copies them, ruv_bank_move and ruv_bank_digit change the copy, and ruv_bank_write
// stores it, so leaving out that last call drops the moves.
constexpr s32 kPow[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
}

s32 ruv_bank_digits(s32 purse, s32 balance) {
  s32 n = 9;
  // With 1500 and 20 the loop takes off one for each of k = 8 down to 4 and stops at 1000, leaving
  // 4 digits.
  for (s32 k = 8; k >= 1 && purse / kPow[k] == 0 && balance / kPow[k] == 0; --k) --n;
  return n;
}

void ruv_bank_open(RuvBank* b) {
  GameEnv.money = std::clamp(GameEnv.money, 0, RUV_MONEY_MAX);
  GameEnv.bank = std::clamp(GameEnv.bank, 0, RUV_MONEY_MAX);
  *b = {GameEnv.money, GameEnv.bank, GameEnv.money, ruv_bank_digits(GameEnv.money, GameEnv.bank), 0};
}

bool ruv_bank_move(RuvBank* b, s32 dir) {
  if (!dir) return false;
  const s32 a = kPow[std::clamp(b->digit, 0, 8)];
  s32& from = dir > 0 ? b->balance : b->purse;
  s32& to = dir > 0 ? b->purse : b->balance;
  if (from < a) return false;
  // A taker close to the limit gets a part: at 999999995 a step of 10 moves 4.
  const s32 moved = std::min(a, RUV_MONEY_MAX - to);
  if (moved <= 0) return false;
  from -= moved;
  to += moved;
  b->digits = ruv_bank_digits(b->purse, b->balance);
  // Keeps the cursor inside the digits shown.
  b->digit = std::min(b->digit, b->digits - 1);
  return true;
}

bool ruv_bank_digit(RuvBank* b, s32 dir) {
  const s32 d = std::clamp(b->digit + (dir > 0 ? 1 : dir < 0 ? -1 : 0), 0, b->digits - 1);
  if (d == b->digit) return false;
  b->digit = d;
  return true;
}

s32 ruv_bank_change(const RuvBank* b) { return b->money_bak - b->purse; }

void ruv_bank_write(const RuvBank* b) {
  GameEnv.money = b->purse;
  GameEnv.bank = b->balance;
  gh_trace("bank written: money %d bank %d", b->purse, b->balance);
}
