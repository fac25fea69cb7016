// Story chapters: the chapter derived from the milestone flags, and the
// developer chapter jump that writes the state a chapter implies
// (script/scp_chapter.cpp, its tables in script/scp_chapter_data.cpp).
#pragma once
#include "base/types.h"
#include "script/scp_hashira.h"

inline constexpr s32 kChapterLast = 52;       // chapters 1..52
inline constexpr s32 kChapterTargets = 101;   // chapter_data 0..100 (0 null)
// The chapter names (1..52) and the developer tool's other targets (53..100).
extern const char* const chapter_data[kChapterTargets];

// One milestone: the chapter the story flag starts.
struct ScpChapterMilestone {
  s32 chapter;
  u32 flag;
};
// Newest first: the first set flag decides.
extern const ScpChapterMilestone kChapterMilestones[44];
// The current chapter, 1..52.
s32 get_chapter();

// The developer tool's menu pages: eight {value, text} pairs; 1..100 a
// target (text from chapter_data), -1 the next page, 0 the list's end; a
// page whose first value is -2 ends the pages.
struct ScpPageItem {
  s32 value;
  const char* text;
};
inline constexpr s32 kScpPages = 21;
extern ScpPageItem scp_page[kScpPages][8];


// The base chapter whose presets a target ends in: the target itself for
// 1..53, the named chapter for the side stories 56..90, 49 for "tomo5"
// (99); 0 for the targets without presets (54, 55, 91..98, 100).
s32 scp_chapter_base(s32 target);
// Applies a target's state as the developer tool does after a choice: the
// clean start when the current chapter is not below it, its own settings,
// story flags, people rank, licences, jobs, items, friendships, day and
// party. Answers the chapter get_chapter reports then.
s32 scp_chapter_apply(s32 target);
// The developer chapter jump: a menu of the targets through the message
// window (message 808001); returns when a target was applied or the choice
// was cancelled. The page shown last is kept. Task code.
void setting_scp_flag();
// The page the tool shows next (test hook).
extern s32 scp_page_last;
