// The selling pages' task (menu/ruv_27.cpp), shared by page 27 (the bag tab)
// and page 26 (a member's tab).
#pragma once
#include "base/types.h"

struct _TsSys;
struct _RUV_WORK;

// The page of tab `member` (-1 the bag) started.
_TsSys* ruv_sell_page(_RUV_WORK* w, s32 member);
