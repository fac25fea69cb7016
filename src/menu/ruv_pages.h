// What the menu pages provide to the rest of the game outside the menu: the
// item bag page's carried-item counters and the jobs page's day pay.
#pragma once
#include "base/types.h"

// The number of character chara_id's 18 carried-item records holding item
// item_no (fitted ones included); 0 for a character without a record.
s32 check_btl_item_num(s32 chara_id, s32 item_no);
// The bag count of item_no plus the carried count of each member in party
// slots 0..2; an item_no outside 0..255 has no bag count.
s32 check_item_num_all(s32 item_no);
// The day's pay: day_money of every held job whose value is 0, summed in
// 64 bits and held to the money range; jobs without a row add nothing.
s32 get_1day_salary();
