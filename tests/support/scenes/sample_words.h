// The model words of the sample and test scenes' characters: the party's
// figure under packs of their own ("btl/2181.btl", "btl/2182.btl"), so that
// only the party's packs 2001 to 2003 carry the bonbon's object module.
#pragma once
#include "base/types.h"

constexpr s32 kSampleWord1 = 181;
constexpr s32 kSampleWord2 = 182;
