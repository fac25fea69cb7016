// STAND-INS until the catalogue and word registration are built: each
// leaves a trace line.
#include "base/trace.h"
#include "menu/ruv_if.h"

void check_raisonne_msg_id(s32 msg_id) { gh_trace("stub check_raisonne_msg_id %d", msg_id); }
void check_word_msg_id(s32 msg_id) { gh_trace("stub check_word_msg_id %d", msg_id); }
