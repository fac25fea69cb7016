// Stand-ins for the calls of the save-slot layer into parts not built yet
// (see jx_record_stubs.h).
#include "platform/jx_record_stubs.h"
#include "base/trace.h"

void set_save_count(u32 count) { gh_trace("save count %u", count); }
