// What the controller read needs of other parts of the game, in one place.
#pragma once
#include "engine/types.h"

int check_ruv_gps_open();      // menu pages: the GPS card is at hand
void tHOME_KeyProc(int pad_no);
int pad_home_menu_open();      // the home-button menu is open
void SetWarning(u32 bits);
void ClrWarning(u32 bits);
