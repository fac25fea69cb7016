// Stand-ins until the menu pages, the home-button menu
// and the warning overlay exist. Tests set the values directly.
#include "game/pad_links.h"

int g_pad_stub_gps_open;
int g_pad_stub_home_open;
u32 g_pad_stub_warning;

int check_ruv_gps_open() { return g_pad_stub_gps_open; }
void tHOME_KeyProc(int) {}
int pad_home_menu_open() { return g_pad_stub_home_open; }
void SetWarning(u32 bits) { g_pad_stub_warning |= bits; }
void ClrWarning(u32 bits) { g_pad_stub_warning &= ~bits; }
