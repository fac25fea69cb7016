// STUB TABLE of the save-slot layer: the calls it makes into parts of the
// system that are not built yet, with the names and prototypes their owners
// will give them. Each stub writes a trace line, so tests (and a run with
// --trace) can follow the notices and questions of the save machines; the
// answers to questions come from a list the tests fill.
//
// To replace an entry: define the real function in its own unit, delete the
// entry here and in jx_record_stubs.cpp, and include the owner's header in
// jx_record.cpp. Entries are strong symbols on purpose: a forgotten stub
// shows as a duplicate symbol, never as a silently used stand-in.
#pragma once
#include <initializer_list>
#include "base/types.h"

// The message operations are the window's own; the talk-pose unit runs a
// message series.
#include "script/scp_talk.h"
#include "ui/scp_msg.h"
// The save machines still step outside a task and cannot wait for the
// window: their notices and questions go through these, with answers from
// the list below.
void record_message(s32 id);
s32 record_message_YN();
s32 record_message_select(const char* word0, const char* word1, const char* word2, const char* word3,
                          const char* word4, const char* word5, const char* word6);
void record_message_close();
void record_message2(s32 first, s32 last);
// Save and load pages.
void set_save_count(u32 count);
// Home-button menu: platform/jx_home.h.

// Test hooks: answers given, in order, by record_message_YN (1 yes, 0 no)
// and record_message_select (the chosen index). An empty list answers 1 and 0.
void record_stub_answers(std::initializer_list<s32> answers);
