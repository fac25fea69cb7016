// The bank page's working values (menu page 23): the purse and the balance
// on screen, the purse at opening, the digit count and the cursor digit,
// and the moves between them; nothing reaches GameEnv until it is written.
#pragma once
#include "base/types.h"

struct RuvBank {
  s32 purse, balance;
  s32 money_bak;  // the purse at opening
  s32 digits;     // of the larger of the two, 1..9
  s32 digit;      // the cursor, 0 = ones
};

struct _RUV_WORK;
struct _EASY_SPR;
struct _EASY_FNT;
struct _EASY_LINE;
// The page's work: state 4 reads the input, 5 closes.
struct RUV_23_WORK {
  _RUV_WORK* w;
  f32 alpha_scale;
  _EASY_SPR* spr_ctrl[4];
  _EASY_FNT* fnt_ctrl[6];
  _EASY_LINE* line_ctrl[5];
  char fnt_data[2][32];  // the purse and the balance
  RuvBank b;
  s32 proc;
};

// money and bank held to 0..999999999, then the working values from them.
void ruv_bank_open(RuvBank* b);
// 9 less one for each leading power of ten (10^8 down to 10) under which
// both stay, at least 1.
s32 ruv_bank_digits(s32 purse, s32 balance);
// 10^d withdrawn (dir > 0: the balance pays the purse) or deposited
// (dir < 0), only when the giver holds it, up to the taker's 999999999.
// True when money moved (the digit count then recomputed).
bool ruv_bank_move(RuvBank* b, s32 dir);
// The cursor one digit higher (dir > 0, at most digits - 1) or lower; true
// when it moved.
bool ruv_bank_digit(RuvBank* b, s32 dir);
// money_bak - purse: above 0 a deposit, below 0 a withdrawal.
s32 ruv_bank_change(const RuvBank* b);
// money = purse, bank = balance.
void ruv_bank_write(const RuvBank* b);
