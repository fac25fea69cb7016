// Hooks of the run's transcript (docs/transcript.md): what a player could
// follow, written as trace lines (base/trace.h). Every hook first reports
// the changes of the game state since the last line, so a change always
// comes before the line of what followed it. Nothing is done while the
// transcript is not open.
#pragma once
#include "base/types.h"

// The scene change has brought scene `scene` up: `map` is the loaded map
// (null: none), `link` the arrival link (-1: none).
void transcript_scene_entered(const char* scene, const char* map, s32 link);
// A map move or a map jump (`jump`) leaves scene `from` (null: none) for
// `to`, arriving at `link`.
void transcript_map_move(bool jump, const char* from, const char* to, s32 link);
// Called by the talk code when a character's talk begins and when its
// script ends it: the entry's debug name (Shift-JIS) and uid.
void transcript_talk_begin(const char* entry_name, s32 uid);
void transcript_talk_end(const char* entry_name, s32 uid);

// The one hook of the message window: a message shown (`value` its number,
// its text taken from the message table), a yes/no question answered
// (`value` 1 yes, 0 no) or a list choice answered (`value` the chosen
// index, `word` its Shift-JIS text).
enum class TranscriptMsg { shown, yes_no, select };
void transcript_message(TranscriptMsg kind, s32 value, const char* word = nullptr);

// Called at every frame end: scripts change the game state directly.
void transcript_frame_end();
// Compares GameEnv with the shadow kept of it, reports every change as a
// line and takes the new values into the shadow.
void transcript_state_check();
