// The item bag page's carried-count texts: a file of their own, so the
// counters of ruv_menu04.cpp link without the menu's text formatting.
#include "menu/ruv_pages.h"
#include "ui/ruv_04.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

void set_btl_item_num(RUV_04_WORK* p, s32 item_no) {
  for (s32 i = 0; i < 3; ++i) {
    char* t = p->fnt_data[2 + i];
    t[0] = 0;
    if (item_no < 0) continue;
    const s32 n = i < p->w->party_num ? check_btl_item_num(p->w->party_id[i], item_no) : 0;
    ruv_fmt_zen(t, sizeof p->fnt_data[0], "%d", n);
  }
}
