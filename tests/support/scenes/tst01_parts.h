// The parts of the sample scene tst01 kept in files of their own, each
// called once by tst01.cpp.
#pragma once
#include "base/types.h"
struct chara_list;
// read_main: the talkers by the ramp (tst01_talk.cpp), the board seller
// (tst01_hover.cpp), the wanderers and the patrol (tst01_walk.cpp), the
// camper and the hidden keys' flag (tst01_camp.cpp).
void tst01_talk_rows();
void tst01_hover_read();
void tst01_camp_read();
void tst01_walk_add(struct chara_list* list);
// ... the friend, the licence desk and the job giver (tst01_friends.cpp).
void tst01_friend_rows();
// ... the shopkeeper and the scribe (tst01_shop.cpp).
void tst01_shop_rows();
// ... the trial fighter (tst01_battle.cpp).
void tst01_battle_rows();
// A talk's line: the character turns to the player, says msg, waits for it
// to be read and closes it (tst01_shop.cpp).
void tst01_show(struct _OBJECT* self, s32 msg);
// init_func: the menu's sample state (tst01_menu.cpp).
void tst01_menu_state();
// ... its forces and the coating in the bag (tst01_forces.cpp).
void tst01_forces_state();
// ... its bag, carried items and move packs (tst01_items.cpp).
void tst01_items_state();
// ... its books' kills and registrations (tst01_menu.cpp).
void tst01_books_state();
// read_main and init_func: the bed (tst01_bed.cpp).
void tst01_bed_read();
void tst01_bed_init();
