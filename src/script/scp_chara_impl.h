// Shared by the units of the character list (script/scp_chara*.cpp).
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _TsSys;
struct chara_list;
struct chara_list_tag;

namespace scp_chara {
// Stack sizes asked for (the task system scales them, docs/tasks.md).
inline constexpr s32 kLeaderStack = 0x6000;
inline constexpr s32 kScriptStack = 0x2000;

// The list's counters read as bounds: model_max within 1..63 and entry_max
// within 0..63 (module data may hold anything); a value outside gives a
// development line.
s32 model_count(const chara_list* list);
s32 entry_count(const chara_list* list);
// The model slot of an entry as a word: false for -1, and for a slot at or
// past model_max (development line).
bool slot_word(const chara_list* list, s32 slot, s32* word);

// "Frame_saka" / "Frame_saka2" nodes of the model: the slope tilts.
void slope_nodes(_OBJECT* obj);
// scp_chara_entry with the model word at word, or none when word is null.
_OBJECT* entry(const s32* word, chara_list_tag* tag, s32 index);
// The object's script task running func (a child of TsCtrlGrp2_Dest).
void script_task(_OBJECT* obj, void* func, s32 stack);
}  // namespace scp_chara
