// STUB TABLE of the save-slot layer: the calls it makes into parts of the
// system that are not built yet, with the names and prototypes their owners
// will give them. Each stub writes a trace line, so tests (and a run with
// --trace) can follow what the save machines hand on.
//
// To replace an entry: define the real function in its own unit, delete the
// entry here and in jx_record_stubs.cpp, and include the owner's header in
// jx_record.cpp. Entries are strong symbols on purpose: a forgotten stub
// shows as a duplicate symbol, never as a silently used stand-in.
#pragma once
#include "base/types.h"

// The message operations are the window's own; the talk-pose unit runs a
// message series.
#include "script/scp_talk.h"
#include "ui/scp_msg.h"
// Save and load pages.
void set_save_count(u32 count);
// Home-button menu: platform/jx_home.h.
