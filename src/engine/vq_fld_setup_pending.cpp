// STAND-IN for the field set-up until it lands: no field is ever set up, so
// door sub-fields do not appear and part walls are not created.
#include "engine/vq_fld.h"

void* g_common_mdl;
u32 g_common_mdl_size;

_FLD_ENV* fld_init2(_FLD_HDR*, s32) { return nullptr; }
void fld_term(_FLD_ENV*) {}
void fld_create_common_wall(_FLD_ENV*, _FLD_OBJ*, s32) {}
