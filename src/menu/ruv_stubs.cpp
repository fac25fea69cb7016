// STAND-IN for the menu pages until they are built: no load page exists,
// so no scene change ever follows a load made through it.
#include "menu/ruv_if.h"

s32 LoadedFirstMapChangeFunc() { return 0; }
